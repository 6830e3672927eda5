#pragma once
// The texts and pictures of prepared pages on a grid of cells, for the spreadsheet exports:
// a column starts at each left edge the texts share, a row at each top; the pages follow one
// another, each beginning a new printed page.

#include "pagetexts.h"

namespace report {

struct GridCell {
    int row = 0, column = 0;
    TextFrame frame; // texts meeting in one cell are joined, their value dropped
};

struct GridPicture {
    int row = 0, column = 0;
    QPointF offsetMm; // from the cell's top left
    const PictureItem *picture = nullptr;
};

struct CellGrid {
    QList<double> columnWidthsMm;
    QList<double> rowHeightsMm;
    QList<int> pageStartRows; // the first row of each page after the first
    QList<GridCell> cells;
    QList<GridPicture> pictures;
};

CellGrid cellGrid(const PreparedReport &report);

// A number format of the report ("%2.2n", "%g%%") as a spreadsheet's ("#,##0.00", "General\%");
// empty when the value is not to be kept as a number.
QString spreadsheetFormat(const QVariant &value, const QString &format);

} // namespace report
