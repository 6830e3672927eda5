#include "cellgrid.h"

#include "expression.h"

#include <QRegularExpression>
#include <algorithm>

namespace report {

namespace {

// Edges closer than this share a column or a row.
constexpr double kSnapMm = 1.5;

QList<double> snapped(QList<double> edges)
{
    std::sort(edges.begin(), edges.end());
    QList<double> out;
    for (double e : edges)
        if (out.isEmpty() || e - out.last() > kSnapMm)
            out.append(e);
    return out;
}

int indexOf(const QList<double> &edges, double v)
{
    const auto it = std::upper_bound(edges.cbegin(), edges.cend(), v + kSnapMm);
    return std::max(0, int(it - edges.cbegin()) - 1);
}

} // namespace

CellGrid cellGrid(const PreparedReport &report)
{
    CellGrid grid;
    QList<QList<TextFrame>> texts;
    QList<double> lefts;
    double right = 0;
    for (const PreparedPage &page : report.pages) {
        texts.append(pageTexts(page));
        for (const TextFrame &f : texts.last()) {
            lefts.append(f.rect.left());
            right = std::max(right, f.rect.right());
        }
        for (const PageItem &item : page.items)
            if (const auto *p = std::get_if<PictureItem>(&item))
                lefts.append(pictureArea(*p).left());
    }
    const QList<double> columns = snapped(lefts);
    for (qsizetype c = 0; c < columns.size(); ++c)
        grid.columnWidthsMm.append((c + 1 < columns.size() ? columns[c + 1] : std::max(right, columns[c] + 10)) - columns[c]);

    int firstRow = 0;
    for (qsizetype p = 0; p < report.pages.size(); ++p) {
        const PreparedPage &page = report.pages[p];
        QList<double> tops;
        for (const TextFrame &f : texts[p])
            tops.append(f.rect.top());
        QList<const PictureItem *> pictures;
        for (const PageItem &item : page.items)
            if (const auto *pic = std::get_if<PictureItem>(&item)) {
                pictures.append(pic);
                tops.append(pictureArea(*pic).top());
            }
        const QList<double> rows = snapped(tops);
        if (p > 0)
            grid.pageStartRows.append(firstRow);
        for (qsizetype r = 0; r < rows.size(); ++r) {
            double bottom = r + 1 < rows.size() ? rows[r + 1] : rows[r];
            for (const TextFrame &f : texts[p])
                if (indexOf(rows, f.rect.top()) == r && r + 1 == rows.size())
                    bottom = std::max(bottom, f.rect.bottom());
            grid.rowHeightsMm.append(std::max(bottom - rows[r], 4.0));
        }
        for (const TextFrame &f : texts[p]) {
            const int row = firstRow + indexOf(rows, f.rect.top()), column = indexOf(columns, f.rect.left());
            auto same = std::find_if(grid.cells.begin(), grid.cells.end(),
                                     [&](const GridCell &c) { return c.row == row && c.column == column; });
            if (same == grid.cells.end()) {
                grid.cells.append({row, column, f});
                continue;
            }
            same->frame.lines += f.lines; // two texts in one cell: the text of both, no number
            same->frame.value = QVariant();
        }
        for (const PictureItem *pic : pictures) {
            const QRectF area = pictureArea(*pic);
            const int row = indexOf(rows, area.top()), column = indexOf(columns, area.left());
            grid.pictures.append({firstRow + row, column, QPointF(area.left() - columns[column], area.top() - rows[row]), pic});
        }
        firstRow += int(rows.size());
    }
    return grid;
}

QString spreadsheetFormat(const QVariant &value, const QString &format)
{
    if (!isNumber(value))
        return {};
    static const QRegularExpression part(R"(%(\d*)(?:\.(\d+))?([nfgd])|%%|[^%])");
    QString out;
    qsizetype at = 0;
    bool number = false;
    for (auto it = part.globalMatch(format); it.hasNext();) {
        const auto m = it.next();
        if (m.capturedStart() != at)
            return {};
        at = m.capturedEnd();
        const QString kind = m.captured(3);
        if (kind.isEmpty()) {
            out += m.captured() == "%%" ? QString("\\%") : "\"" + m.captured() + "\"";
            continue;
        }
        if (number)
            return {};
        number = true;
        const int places = m.captured(2).isEmpty() ? 2 : m.captured(2).toInt();
        const QString decimals = places > 0 ? "." + QString(places, '0') : QString();
        if (kind == "n")
            out += "#,##0" + decimals;
        else if (kind == "f")
            out += "0" + decimals;
        else if (kind == "d")
            out += "0";
        else
            out += "General";
    }
    if (format.isEmpty())
        return "General";
    return number && at == format.size() ? out : QString();
}

} // namespace report
