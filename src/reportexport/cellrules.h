#pragma once
// The lines and boxes of a page as the borders and fills of the grid's cells: a horizontal
// line becomes the top border of the cells below it (the bottom border of the last row when
// nothing follows on its page), a vertical one the left border of the cells right of it, a
// filled box fills the cells whose top left corner it covers, and its frame borders them.

#include "cellgrid.h"

namespace report {

// rows: the page's row tops; columns: the grid's column lefts (mm from the paper's edge);
// firstRow: the page's first row in the grid.
void addPageRules(CellGrid &grid, const PreparedPage &page, const QList<double> &rows, const QList<double> &columns,
                  int firstRow);

} // namespace report
