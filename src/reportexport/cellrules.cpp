/*
 * Turns a page's line and box items into the CellLook entries of the grid, keyed by grid row and
 * column. addPageRules walks the items in order: a line counts only when both its ends share a y
 * or share an x, so slanted lines are skipped, and a box gives a fill and up to four frame sides.
 * PageRules maps each of these onto the indexes of the page's rows and the shared columns and
 * writes into grid.looks, creating entries as needed. A later item overwrites the same side or
 * fill set by an earlier one.
 */
#include "cellrules.h"

#include <algorithm>

namespace report {

namespace {

// The indexes of the edges from `from` (less the snap) up to `to` (less the snap).
QList<int> edgesWithin(const QList<double> &edges, double from, double to)
{
    // With edges 10, 20, 30, a span from 10 to 30 gives 0 and 1: the cell starting at the span's
    // end is outside it, while an edge up to 1.5 mm before the start is inside.
    QList<int> out;
    for (qsizetype i = 0; i < edges.size(); ++i)
        if (edges[i] >= from - kCellSnapMm && edges[i] < to - kCellSnapMm)
            out.append(int(i));
    return out;
}

// The first edge at or after v, or -1.
int edgeFrom(const QList<double> &edges, double v)
{
    // An edge up to kCellSnapMm before v counts as at v: with edges 10 and 18.6, v 20 gives 1.
    const auto it = std::lower_bound(edges.cbegin(), edges.cend(), v - kCellSnapMm);
    return it == edges.cend() ? -1 : int(it - edges.cbegin());
}

class PageRules {
public:
    PageRules(CellGrid &grid, const QList<double> &rows, const QList<double> &columns, int firstRow)
        : m_grid(grid), m_rows(rows), m_columns(columns), m_firstRow(firstRow)
    {
    }

    // The line becomes the top border of the first row starting at or just above y in each column
    // it spans; below the page's last row it becomes that row's bottom border instead. A page
    // without rows takes nothing.
    void horizontal(double y, double x1, double x2, const CellEdge &edge)
    {
        if (m_rows.isEmpty())
            return;
        const int below = edgeFrom(m_rows, y);
        for (int c : edgesWithin(m_columns, std::min(x1, x2), std::max(x1, x2)))
            if (below >= 0)
                look(below, c).top = edge;
            else
                look(int(m_rows.size()) - 1, c).bottom = edge;
    }

    // The same for columns: the left border of the first column at or after x, otherwise the right
    // border of the last column.
    void vertical(double x, double y1, double y2, const CellEdge &edge)
    {
        if (m_columns.isEmpty())
            return;
        const int right = edgeFrom(m_columns, x);
        for (int r : edgesWithin(m_rows, std::min(y1, y2), std::max(y1, y2)))
            if (right >= 0)
                look(r, right).left = edge;
            else
                look(r, int(m_columns.size()) - 1).right = edge;
    }

    // Fills every cell whose top left corner lies within the area, by the same rule as
    // edgesWithin.
    void fill(const QRectF &area, const QColor &color)
    {
        for (int r : edgesWithin(m_rows, area.top(), area.bottom()))
            for (int c : edgesWithin(m_columns, area.left(), area.right()))
                look(r, c).fill = color;
    }

private:
    // The map's operator[] creates a default look for a cell not yet in it; the row is made a grid
    // row by adding firstRow.
    CellLook &look(int row, int column) { return m_grid.looks[{m_firstRow + row, column}]; }

    CellGrid &m_grid;
    const QList<double> &m_rows;
    const QList<double> &m_columns;
    int m_firstRow;
};

} // namespace

void addPageRules(CellGrid &grid, const PreparedPage &page, const QList<double> &rows, const QList<double> &columns,
                  int firstRow)
{
    PageRules rules(grid, rows, columns, firstRow);
    for (const PageItem &item : page.items) {
        if (const auto *l = std::get_if<LineItem>(&item)) {
            const CellEdge edge{l->width, l->color};
            const QLineF &line = l->line;
            // Adding 1 lets coordinates of 0 compare, since qFuzzyCompare fails when one value is
            // zero.
            if (qFuzzyCompare(line.y1() + 1, line.y2() + 1))
                rules.horizontal(line.y1(), line.x1(), line.x2(), edge);
            else if (qFuzzyCompare(line.x1() + 1, line.x2() + 1))
                rules.vertical(line.x1(), line.y1(), line.y2(), edge);
        } else if (const auto *box = std::get_if<RectItem>(&item)) {
            const QRectF &r = box->rect;
            // A missing or fully transparent fill leaves the cells as they are.
            if (box->fill.isValid() && box->fill.alpha() > 0)
                rules.fill(r, box->fill);
            const CellEdge edge{box->frame.width, box->frame.color};
            // Each side of the frame is its own flag, and all sides share one width and colour.
            if (box->frame.top)
                rules.horizontal(r.top(), r.left(), r.right(), edge);
            if (box->frame.bottom)
                rules.horizontal(r.bottom(), r.left(), r.right(), edge);
            if (box->frame.left)
                rules.vertical(r.left(), r.top(), r.bottom(), edge);
            if (box->frame.right)
                rules.vertical(r.right(), r.top(), r.bottom(), edge);
        }
    }
}

} // namespace report
