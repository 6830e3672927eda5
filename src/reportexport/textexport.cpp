/*
 * Lays each page's texts onto a character grid. Lines are grouped into rows by their vertical
 * middles and put into columns by their place on the paper; right-aligned texts end at their right
 * edge. Columns that no row of any page uses are then closed up across all pages together, so
 * columns stay aligned from page to page. Finally the pages are joined into one UTF-8 text.
 */
#include "textexport.h"

#include "pagetexts.h"

#include <algorithm>
#include <cmath>

namespace report {

namespace {

// The grid: a column is about the width of an average letter of a 10-point text.
constexpr double kColumnMm = 1.9;

struct Placed {
    QRectF rect;
    QString text;
    // Set for lines of right-aligned frames, whose end rather than start is snapped to the grid.
    bool right;
};

// Lines whose middles lie within half a line of the row's first one share its row.
QList<QList<Placed>> rowsOf(QList<Placed> lines)
{
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Placed &a, const Placed &b) { return a.rect.center().y() < b.rect.center().y(); });
    QList<QList<Placed>> rows;
    double rowMiddle = 0, rowHeight = 0;
    for (const Placed &l : lines) {
        // Example: a row starts with a middle at 10 mm and a height of 4 mm. A line with its
        // middle at 11.5 mm joins it; one at 12.5 mm starts a new row. Comparing with the row's
        // first line keeps a row from creeping downwards.
        if (rows.isEmpty() || l.rect.center().y() - rowMiddle > rowHeight / 2) {
            rows.append(QList<Placed>());
            rowMiddle = l.rect.center().y();
            rowHeight = l.rect.height();
        }
        rows.last().append(l);
    }
    return rows;
}

QString rowText(QList<Placed> row)
{
    std::stable_sort(row.begin(), row.end(), [](const Placed &a, const Placed &b) { return a.rect.left() < b.rect.left(); });
    QString text;
    for (const Placed &l : row) {
        // A right-aligned line ending at 57 mm ends in column 30, so "12,50" starts in column 25.
        qsizetype column = l.right ? std::lround(l.rect.right() / kColumnMm) - l.text.size()
                                   : std::lround(l.rect.left() / kColumnMm);
        if (!text.isEmpty())
            column = std::max(column, text.size() + 1); // never over the text before it
        // A column left of the row's current end, negative ones included, adds no padding.
        text += QString(std::max<qsizetype>(0, column - text.size()), ' ') + l.text;
    }
    return text;
}

QStringList pageRows(const PreparedPage &page)
{
    QList<Placed> lines;
    for (const TextFrame &f : pageTexts(page))
        for (const TextLine &l : f.lines) {
            QString text = l.text;
            text.replace('\t', ' ');
            // Tabs would break the grid, so they become spaces. Lines left blank are dropped, so
            // no empty rows arise.
            text = text.trimmed();
            if (!text.isEmpty())
                lines.append({l.rect, text, f.align == HAlign::Right});
        }
    QStringList rows;
    for (const QList<Placed> &row : rowsOf(lines))
        rows.append(rowText(row));
    return rows;
}

// Columns blank in every row: the leading ones go, each other run of them becomes one.
void closeUpColumns(QList<QStringList> &pages)
{
    qsizetype width = 0;
    for (const QStringList &rows : pages)
        for (const QString &r : rows)
            width = std::max(width, r.size());
    QList<bool> used(width, false);
    for (const QStringList &rows : pages)
        for (const QString &r : rows)
            for (qsizetype i = 0; i < r.size(); ++i)
                if (r[i] != ' ')
                    used[i] = true;
    QList<bool> keep(width, false);
    bool seenText = false;
    for (qsizetype i = 0; i < width; ++i) {
        // A run of unused columns keeps only its first, and unused leading columns all go. used[i
        // - 1] is read only once seenText is set, so never at column 0. Example: used columns
        // "--XX---X" keep "XX-X".
        keep[i] = used[i] || (seenText && used[i - 1]);
        seenText = seenText || used[i];
    }
    for (QStringList &rows : pages)
        for (QString &r : rows) {
            QString kept;
            for (qsizetype i = 0; i < r.size(); ++i)
                if (keep[i])
                    kept += r[i];
            r = kept;
        }
}

} // namespace

QByteArray textExport(const PreparedReport &report)
{
    QList<QStringList> pages;
    for (const PreparedPage &page : report.pages)
        pages.append(pageRows(page));
    closeUpColumns(pages);
    QString text;
    for (qsizetype p = 0; p < pages.size(); ++p) {
        // A form feed goes before each page but the first, and every row ends with CR LF.
        if (p > 0)
            text += '\f';
        for (const QString &row : pages[p])
            text += row + "\r\n";
    }
    // The UTF-8 byte-order mark goes in front of the text.
    return "\xEF\xBB\xBF" + text.toUtf8();
}

} // namespace report
