#pragma once
// The texts and pictures of prepared pages on a grid of cells, for the spreadsheet exports:
// a column starts at each left edge the texts share, a row at each top, as high as the texts
// beginning in it need; the pages follow one another, each beginning a new printed page. Lines and boxes become the borders and fills of
// the cells they run along or cover (cellrules).

#include "pagetexts.h"

#include <QMap>
#include <QMarginsF>
#include <utility>

namespace report {

constexpr int kMaxPageBreaks = 1023;

// A sheet's name: at most 31 characters, none of those Excel refuses.
QString sheetName(const QString &reportName);

// Edges closer than this share a column or a row.
constexpr double kCellSnapMm = 1.5;

struct GridCell {
    int row = 0, column = 0;
    int lastColumn = 0; // the columns the text's frame reaches over while they are free
    TextFrame frame;    // texts meeting in one cell are joined, their value dropped
};

struct GridPicture {
    int row = 0, column = 0;
    QPointF offsetMm; // from the cell's top left
    const PictureItem *picture = nullptr;
};

struct CellEdge {
    double widthMm = 0; // 0: no line
    QColor color;
    bool operator==(const CellEdge &) const = default;
};

struct CellLook {
    QColor fill; // invalid: not filled
    CellEdge top, bottom, left, right;
    bool operator==(const CellLook &) const = default;
};

struct CellGrid {
    QSizeF paperMm;      // the first page's
    QMarginsF marginsMm; // from the paper's edges to the grid; below, what the first page leaves (at most 10 mm)
    QList<double> columnWidthsMm;
    QList<double> rowHeightsMm;
    QList<int> pageStartRows; // the first row of each page after the first, rising, at most kMaxPageBreaks
    QList<GridCell> cells;
    QList<GridPicture> pictures;
    QMap<std::pair<int, int>, CellLook> looks; // by row and column; cells without text among them
};

CellGrid cellGrid(const PreparedReport &report);

// A column's width in characters of a spreadsheet's default font (seven pixels at 96 dpi, with
// five pixels of room beside them), and a row's height in points.
double spreadsheetColumnWidth(double mm);
// The same as the Excel 97 file stores it: with the five pixels of room (the .xlsx writer adds
// them itself).
double spreadsheetStoredColumnWidth(double mm);
double spreadsheetRowHeight(double mm);
// The print scale in percent that fits the grid's columns and each page's rows into the paper in the
// spreadsheet programs, whose columns are a little wider or narrower than their widths say.
int spreadsheetPrintScale(const CellGrid &grid);
// The spreadsheet's number of a paper size (A4 9, Letter 1, A5 11), in either orientation; 0
// for any other.
int spreadsheetPaper(const QSizeF &mm);

// A number format of the report ("%2.2n", "%g%%") as a spreadsheet's ("#,##0.00", "General\%");
// empty when the value is not to be kept as a number.
QString spreadsheetFormat(const QVariant &value, const QString &format);

} // namespace report
