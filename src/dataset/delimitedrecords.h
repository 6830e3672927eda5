#pragma once
// Delimited lines read back into records. A value in double quotes may hold the delimiter, a
// doubled quote and line breaks, so one record may run over several lines; a quote that is
// never closed leaves its line as it stands. Every line is read a bounded number of times,
// so reading a file is linear in its size however many quotes stay open.

#include <QString>
#include <QStringList>
#include <vector>

// A delimited line into values (quotes taken off, doubled quotes made single). open is set
// when the line ends inside a quoted value.
QStringList SplitDelimited(const QString &line, const QString &delimiter, bool *open = nullptr);

class DelimitedRecords {
public:
    struct Record {
        QStringList values;
        qsizetype line = 0;    // where it starts, counted from 0
        QString text;          // the lines it was read from, joined by CR LF
        bool unclosed = false; // a quote never closed: the line was split as it stands
    };
    // Reads lines from first on; lines must outlive the reader.
    DelimitedRecords(const QStringList &lines, QString delimiter, qsizetype first);
    // The next record, skipping nothing; false after the last line.
    bool next(Record &record);
    // The line the next record starts on.
    qsizetype position() const { return m_at; }

private:
    // The line at whose end a value still open when line `from` starts is closed; -1 when none.
    qsizetype closingLine(qsizetype from);

    const QStringList &m_lines;
    QString m_delimiter;
    qsizetype m_at;
    std::vector<qsizetype> m_closing; // per line, what closingLine answered; -2 not known yet
};
