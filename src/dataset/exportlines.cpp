#include "exportlines.h"

#include "dates.h"
#include "dbact.h"
#include "codepages.h"
#include "errors.h"
#include "fieldlists.h"
#include "fieldvalues.h"
#include "recordcopy.h"
#include "textfields.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

using db::Dataset;

namespace {
const QString kMark = QStringLiteral("¦");

// Repaints of bound controls are held back while the cursor walks the records.
class ControlsHeld {
public:
    explicit ControlsHeld(Dataset &ds) : m_ds(ds) { m_ds.disableControls(); }
    ~ControlsHeld() { m_ds.enableControls(); }
    ControlsHeld(const ControlsHeld &) = delete;
    ControlsHeld &operator=(const ControlsHeld &) = delete;

private:
    Dataset &m_ds;
};
} // namespace

QString LineBreaksToMark(const QString &value)
{
    if (!value.contains('\n') && !value.contains('\r'))
        return value;
    return QString(value).replace("\r\n", kMark).replace('\n', kMark).replace('\r', kMark);
}

QString MarksToLineBreaks(const QString &value)
{
    return QString(value).replace(kMark, "\r\n");
}

QList<ExportColumn> dbExportColumns(const Dataset *dataset, const QString &fieldList)
{
    QList<ExportColumn> columns;
    if (!dataset)
        return columns;
    for (const QString &item : dbFields(dataset, fieldList, "\n").split('\n', Qt::SkipEmptyParts)) {
        const CopyItem c = CopyItem::parse(item);
        columns.append({c.source, c.target.isEmpty() ? c.source : c.target, dbField(dataset, c.source)});
    }
    return columns;
}

int dbWalkRecords(Dataset *dataset, int count, const std::function<bool()> &each)
{
    if (!dataset || !dataset->active())
        return 0;
    ControlsHeld held(*dataset);
    int written = 0;
    if (count == 0)
        dataset->first();
    while (!dataset->isEmpty() && !dataset->eof() && (count == 0 || written < count)) {
        if (!each())
            break;
        ++written;
        dataset->next();
    }
    return written;
}

QString DelimitedValue(const QString &value, const QString &delimiter)
{
    const bool holdsDelimiter = delimiter.size() == 1 ? value.contains(delimiter[0])
                                                      : !delimiter.isEmpty() && value.contains(delimiter);
    if (!holdsDelimiter && !value.contains('"'))
        return value;
    return '"' + QString(value).replace("\"", "\"\"") + '"';
}

QStringList SplitDelimited(const QString &line, const QString &delimiter, bool *open)
{
    QStringList values;
    QString value;
    bool quoted = false;   // inside a quoted value
    bool atStart = true;   // nothing of the value read yet
    const qsizetype dl = delimiter.size();
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c != '"') {
                value += c;
            } else if (i + 1 < line.size() && line[i + 1] == '"') {
                value += c;
                ++i;
            } else {
                quoted = false;
            }
        } else if (dl > 0 && QStringView(line).mid(i, dl) == delimiter) {
            values.append(value);
            value.clear();
            atStart = true;
            i += dl - 1;
            continue;
        } else if (c == '"' && atStart) {
            quoted = true;
        } else {
            value += c;
        }
        atStart = false;
    }
    values.append(value);
    if (open)
        *open = quoted;
    return values;
}

int dbWriteDelimited(Dataset *dataset, const QString &fieldList, bool withHeader, int count,
                     const QString &delimiter, const LineSink &out)
{
    if (!dataset || !dataset->active())
        return 0;
    const QList<ExportColumn> columns = dbExportColumns(dataset, fieldList);
    if (columns.isEmpty())
        return 0;
    if (withHeader) {
        QStringList titles;
        for (const ExportColumn &c : columns)
            titles.append(DelimitedValue(c.title, delimiter));
        out(titles.join(delimiter));
    }
    const Dataset::BookmarkPtr here = dataset->bookmark();
    const int written = dbWalkRecords(dataset, count, [&] {
        QStringList values;
        for (const ExportColumn &c : columns)
            values.append(DelimitedValue(LineBreaksToMark(dbFieldText(c.f)), delimiter));
        out(values.join(delimiter));
        return true;
    });
    if (here && dataset->bookmarkValid(here))
        dataset->gotoBookmark(here);
    return written;
}

int dbExportLines(Dataset *dataset, QStringList &lines, const QString &fieldList, bool withHeader, int count,
                  const QString &delimiter)
{
    lines.clear();
    return dbWriteDelimited(dataset, fieldList, withHeader, count, delimiter,
                            [&](const QString &line) { lines.append(line); });
}

QStringList dbLoadLines(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw IoError(QString("Die Datei %1 kann nicht gelesen werden.").arg(fileName));
    const QByteArray bytes = f.readAll();
    QString text;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        text = QStringDecoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE)
                   .decode(bytes.mid(2));
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8.decode(bytes);
        if (utf8.hasError())
            text = FromWestern(bytes);
        else if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
    }
    text.replace("\r\n", "\n").replace('\r', '\n');
    if (text.endsWith('\n'))
        text.chop(1);
    return text.isEmpty() ? QStringList() : text.split('\n');
}

namespace {
// A value written with quotes around it loses one pair in dbSetValue; a quoted CSV value has
// had its quotes taken off already, so a pair that belongs to the value is kept.
QString keepOwnQuotes(const QString &value)
{
    return value.size() >= 2 && value.startsWith('"') && value.endsWith('"') ? '"' + value + '"' : value;
}

// Whether the text is a value of the field's kind: the converters read a text that is no number
// as 0 and one that is no date as empty, so such a value would vanish without a word.
bool fitsField(const Dataset *ds, const QString &field, const QString &text)
{
    static const QRegularExpression number(R"(^\s*[+-]?[0-9.,' ]*[0-9][0-9.,' ]*([eE][+-]?[0-9]+)?\s*$)");
    const QString k = dbFieldType(ds, field);
    if (k == "n")
        return number.match(text).hasMatch();
    if (k == "d")
        return ParseDateTime(text).isValid();
    return true;
}
} // namespace

int dbImportLines(const QStringList &lines, Dataset *dataset, const QString &fieldList, bool postEach,
                  const ImportWrite &together)
{
    if (!dataset || !dataset->canModify() || lines.isEmpty())
        return 0;
    const QString d = DetectDelimiter(lines.first());
    QStringList names = SplitDelimited(lines.first(), d);
    if (!fieldList.isEmpty()) {
        QString rest = fieldList;
        const QString fd = DetectDelimiter(fieldList);
        for (QString &name : names)
            name = rest.isEmpty() ? QString() : CutField(rest, fd);
    }
    QStringList targets; // the field of each column, or empty
    bool any = false;
    for (const QString &n : names) {
        QString name = n.trimmed().remove('"');
        if (const qsizetype arrow = name.indexOf("->"); arrow >= 0)
            name = name.mid(arrow + 2).trimmed();
        const db::Field *f = name.isEmpty() ? nullptr : dataset->findField(name);
        targets.append(f ? f->name() : QString());
        any = any || f;
    }
    if (!any)
        return 0;
    // A record still being edited is posted first: when that fails, the paste stops with its
    // reason, instead of every line failing on it unlogged.
    dataset->checkBrowseMode();
    int posted = 0;
    bool leftOpen = false;
    const auto importAll = [&] {
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype lineNo = i + 1;
            QString line = lines[i];
            bool open = false;
            QStringList values = SplitDelimited(line, d, &open);
            const qsizetype first = i;
            while (open && i + 1 < lines.size()) { // a quoted value with line breaks in it
                line += "\r\n" + lines[++i];
                values = SplitDelimited(line, d, &open);
            }
            if (open) {
                // A quote never closed would swallow every line after it: the line is taken as
                // it stands, and the lines after it stay records of their own.
                i = first;
                line = lines[i];
                values = line.split(d);
                dbErrorLog().append(QString("Zeile %1: ein Anführungszeichen wird nicht geschlossen; die Zeile ist so "
                                            "übernommen, wie sie steht.").arg(lineNo));
            }
            if (line.trimmed().isEmpty())
                continue;
            if (!dbAct(dataset, "new")) {
                dbErrorLog().append(line);
                continue;
            }
            for (qsizetype c = 0; c < targets.size() && c < values.size(); ++c) {
                if (targets[c].isEmpty() || values[c].isEmpty())
                    continue;
                const QString value = MarksToLineBreaks(values[c]);
                if (!fitsField(dataset, targets[c], value) || !dbSetValue(dataset, targets[c], keepOwnQuotes(value))) {
                    dbErrorLog().append(QString("Zeile %1, Feld %2: der Wert \"%3\" passt nicht.")
                                            .arg(lineNo)
                                            .arg(targets[c], values[c]));
                } else if (const db::Field *f = dataset->findField(targets[c]);
                           f->kind() == db::FieldKind::String && f->size() > 0 && value.size() > f->size()) {
                    dbErrorLog().append(QString("Zeile %1, Feld %2: der Wert \"%3\" ist länger als %4 Zeichen und "
                                                "wurde gekürzt.")
                                            .arg(lineNo)
                                            .arg(targets[c], values[c])
                                            .arg(f->size()));
                }
            }
            if (!postEach) {
                leftOpen = true;
                return;
            }
            bool ok = false;
            bool stop = false;
            try {
                dataset->post();
                ok = dataset->state() == db::DatasetState::Browse;
            } catch (const WriteLockError &) {
                if (together)
                    throw;
                stop = true; // told once; every further line would wait for the same lock
            } catch (const Error &) {
                // In the caller's transaction a post that reached the cache failed in the file:
                // the whole import is taken back, not this record alone.
                if (together && dataset->state() == db::DatasetState::Browse)
                    throw;
            }
            if (ok) {
                ++posted;
            } else {
                try {
                    dataset->cancel();
                } catch (const Error &) {
                }
                dbErrorLog().append(line);
                if (stop)
                    return;
            }
        }
    };
    if (together && postEach)
        together(importAll);
    else
        importAll();
    return leftOpen ? 1 : posted;
}
