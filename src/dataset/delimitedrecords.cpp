#include "delimitedrecords.h"

namespace {
// Walks one line as the delimited format reads it, starting inside a quoted value or not.
// values, when given, receives the values; answers whether the line ends inside quotes.
bool walkLine(QStringView line, QStringView delimiter, bool quoted, QStringList *values)
{
    QString value;
    bool atStart = !quoted; // nothing of the value read yet
    const qsizetype dl = delimiter.size();
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c != '"') {
                if (values)
                    value += c;
            } else if (i + 1 < line.size() && line[i + 1] == '"') {
                if (values)
                    value += c;
                ++i;
            } else {
                quoted = false;
            }
        } else if (dl > 0 && line.mid(i, dl) == delimiter) {
            if (values)
                values->append(value);
            value.clear();
            atStart = true;
            i += dl - 1;
            continue;
        } else if (c == '"' && atStart) {
            quoted = true;
        } else if (values) {
            value += c;
        }
        atStart = false;
    }
    if (values)
        values->append(value);
    return quoted;
}
} // namespace

QStringList SplitDelimited(const QString &line, const QString &delimiter, bool *open)
{
    QStringList values;
    const bool quoted = walkLine(line, delimiter, false, &values);
    if (open)
        *open = quoted;
    return values;
}

DelimitedRecords::DelimitedRecords(const QStringList &lines, QString delimiter, qsizetype first)
    : m_lines(lines), m_delimiter(std::move(delimiter)), m_at(first), m_closing(size_t(lines.size()), -2)
{
}

qsizetype DelimitedRecords::closingLine(qsizetype from)
{
    // Lines that end still inside the value pass it on; each line is walked once for this.
    qsizetype j = from;
    while (j < m_lines.size() && m_closing[size_t(j)] == -2 && walkLine(m_lines[j], m_delimiter, true, nullptr))
        ++j;
    qsizetype answer = -1;
    if (j < m_lines.size())
        answer = m_closing[size_t(j)] == -2 ? j : m_closing[size_t(j)];
    for (qsizetype k = from; k <= j && k < m_lines.size(); ++k)
        m_closing[size_t(k)] = answer;
    return answer;
}

bool DelimitedRecords::next(Record &record)
{
    if (m_at >= m_lines.size())
        return false;
    record = Record();
    record.line = m_at;
    record.text = m_lines[m_at];
    bool open = false;
    record.values = SplitDelimited(record.text, m_delimiter, &open);
    if (!open) {
        ++m_at;
        return true;
    }
    const qsizetype last = closingLine(m_at + 1);
    if (last < 0) {
        // A quote never closed would swallow every line after it: the line stays one record.
        record.values = record.text.split(m_delimiter);
        record.unclosed = true;
        ++m_at;
        return true;
    }
    for (qsizetype k = m_at + 1; k <= last; ++k)
        record.text += "\r\n" + m_lines[k];
    record.values = SplitDelimited(record.text, m_delimiter);
    m_at = last + 1;
    return true;
}
