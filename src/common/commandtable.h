#pragma once
// A table of command words: each row names the words of one command (aliases beside each other)
// and what it does. A dispatcher looks its word up here and knows the words of its table, so
// the words it accepts and the words it handles are one list.

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <vector>

template <typename Handler> class CommandTable
{
public:
    struct Row {
        QStringList words;
        Handler handler;
    };

    CommandTable(std::initializer_list<Row> rows) : m_rows(rows) {}

    // The handler of a word (compared exactly: the dispatcher settles case and prefixes), or
    // null for a word the table does not know.
    const Handler *find(const QString &word) const
    {
        for (const Row &row : m_rows)
            if (row.words.contains(word)) return &row.handler;
        return nullptr;
    }

    // Every word of the table, in the order of its rows.
    QStringList words() const
    {
        QStringList all;
        for (const Row &row : m_rows)
            all += row.words;
        return all;
    }

private:
    std::vector<Row> m_rows;
};
