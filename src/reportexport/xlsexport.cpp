/*
 * Writes the report as one binary Excel 97 workbook stream and packs it into a compound file under
 * the name Workbook. The worksheet's records are built first from the cell grid, and while they
 * are built XlsStyles collects every font, number format, colour and cell format the cells ask
 * for. Only after that are the global records assembled, because they must list those styles and
 * give the byte offset at which the sheet starts. Cells become text or number records, and grid
 * positions that only a border or fill reaches become blank cells carrying that format.
 */
#include "xlsexport.h"

#include "cellgrid.h"
#include "compoundfile.h"
#include "errors.h"
#include "xlsrecords.h"
#include "xlsstyles.h"

#include <QSet>

namespace report {

namespace {

// Record type numbers, passed to xls::record together with each record's data.
constexpr int kCodePage = 0x0042, kWindow1 = 0x003D, kSheet = 0x0085, kDimensions = 0x0200, kColumn = 0x007D,
              kRow = 0x0208, kPageBreaks = 0x001B, kWindow2 = 0x023E, kSheetFlags = 0x0081, kLeftMargin = 0x0026,
              kRightMargin = 0x0027, kTopMargin = 0x0028, kBottomMargin = 0x0029, kPageSetup = 0x00A1,
              kMergedCells = 0x00E5;
// One MERGEDCELLS record holds at most this many ranges; further ranges go into more records.
constexpr int kMergesPerRecord = 1024;
// The most rows and columns a sheet of this format can address; sheetRecords raises Error for
// larger grids.
constexpr int kMaxRows = 65536, kMaxColumns = 256;
// The characters of a text cell that fit into one record.
constexpr int kMaxText = (xls::kMaxRecordData - 9) / 2;

// Opens a substream; kind is 0x0005 for the workbook globals and 0x0010 for a worksheet, as the
// two callers pass it.
QByteArray bof(int kind)
{
    QByteArray d;
    xls::put16(d, 0x0600); // the workbook format of Excel 97 and later
    xls::put16(d, kind);
    xls::put16(d, 0x0DBB); // the build and year of the writer, as Excel writes them
    xls::put16(d, 0x07CC);
    xls::put32(d, 0);
    xls::put32(d, 0x0006);
    return xls::record(xls::kBof, d);
}

QByteArray textCell(int row, int column, int format, QString text)
{
    // Windows line ends become a single newline, so "a\r\nb" stores three characters. A text over
    // the limit is then cut, and if the last kept unit would be the first half of a surrogate pair
    // the cut moves one unit earlier.
    text.replace("\r\n", "\n");
    if (text.size() > kMaxText)
        text.truncate(text.at(kMaxText - 1).isHighSurrogate() ? kMaxText - 1 : kMaxText); // never half a character
    // The string body: a 16-bit length in UTF-16 units, the flag byte for two-byte characters,
    // then the units themselves.
    QByteArray t;
    xls::put16(t, int(text.size()));
    xls::put8(t, 1); // two bytes per character
    for (QChar c : text)
        xls::put16(t, c.unicode());
    return xls::labelCell(row, column, format, t);
}

// The paper, its orientation, margins and a fixed scale; the sheet is not fitted to the paper,
// since a spreadsheet drops its page breaks then.
QByteArray pageRecords(const CellGrid &grid)
{
    QByteArray out;
    const QMarginsF &m = grid.marginsMm;
    // Margins are stored in inches as doubles: 25.4 mm becomes 1.0, and 20 mm about 0.787.
    const std::pair<int, double> margins[] = {
        {kLeftMargin, m.left()}, {kRightMargin, m.right()}, {kTopMargin, m.top()}, {kBottomMargin, m.bottom()}};
    for (const auto &[type, mm] : margins) {
        QByteArray d;
        xls::putDouble(d, mm / 25.4);
        out += xls::record(type, d);
    }
    QByteArray setup;
    // After the paper code and the fixed scale come the first page number, the two fit-to-page
    // counts, the orientation flags, two resolutions, header and footer margins in inches and the
    // copy count.
    xls::put16(setup, spreadsheetPaper(grid.paperMm));
    xls::put16(setup, spreadsheetPrintScale(grid));
    xls::put16(setup, 1);   // first page number
    xls::put16(setup, 1);   // fit to width and height: unused
    xls::put16(setup, 1);
    // Paper wider than tall gives 0 and so a landscape sheet; 210 × 297 mm gives 0x0002.
    xls::put16(setup, grid.paperMm.width() > grid.paperMm.height() ? 0 : 0x0002); // portrait
    xls::put16(setup, 600);
    xls::put16(setup, 600);
    xls::putDouble(setup, 0.3); // header and footer margins
    xls::putDouble(setup, 0.3);
    xls::put16(setup, 1); // copies
    return out + xls::record(kPageSetup, setup);
}

QByteArray mergeRecords(const CellGrid &grid)
{
    // Only cells spanning more than one column produce a range, stored as the same row twice
    // followed by the first and last column.
    QList<QByteArray> ranges;
    for (const GridCell &cell : grid.cells)
        if (cell.lastColumn > cell.column) {
            QByteArray r;
            for (int v : {cell.row, cell.row, cell.column, cell.lastColumn})
                xls::put16(r, v);
            ranges.append(r);
        }
    QByteArray out;
    // Ranges go out in chunks of kMergesPerRecord, each record prefixed with its count: 2500
    // ranges give records of 1024, 1024 and 452.
    for (qsizetype at = 0; at < ranges.size(); at += kMergesPerRecord) {
        const QList<QByteArray> part = ranges.mid(at, kMergesPerRecord);
        QByteArray d;
        xls::put16(d, int(part.size()));
        for (const QByteArray &r : part)
            d += r;
        out += xls::record(kMergedCells, d);
    }
    return out;
}

// The sheet's own records: page set-up and breaks, column widths, extent, row heights, cells,
// window, merged cells.
QByteArray sheetRecords(const CellGrid &grid, XlsStyles &styles)
{
    // The check comes before any record is written, so a grid that is too large raises Error
    // instead of producing row or column numbers that overflow their 16-bit fields.
    const int rows = int(grid.rowHeightsMm.size()), columns = int(grid.columnWidthsMm.size());
    if (rows > kMaxRows || columns > kMaxColumns)
        throw Error(QString("Der Bericht hat zu viele Zeilen oder Spalten für das Excel-97-Format (%1 × %2).")
                        .arg(rows)
                        .arg(columns));
    QByteArray out = bof(0x0010);
    QByteArray flags;
    xls::put16(flags, 0x04C1); // outline symbols and automatic page breaks shown, as Excel writes it
    out += xls::record(kSheetFlags, flags);
    // Each page start row becomes one break spanning columns 0 to 255; no break record is written
    // when there are no page starts.
    if (!grid.pageStartRows.isEmpty()) {
        QByteArray d;
        xls::put16(d, int(grid.pageStartRows.size()));
        for (int r : grid.pageStartRows) {
            xls::put16(d, r);
            xls::put16(d, 0);
            xls::put16(d, kMaxColumns - 1);
        }
        out += xls::record(kPageBreaks, d);
    }
    out += pageRecords(grid);
    for (int c = 0; c < columns; ++c) {
        QByteArray d;
        xls::put16(d, c);
        xls::put16(d, c);
        // Widths are stored in 1/256 of a character and clamped to 0xFFFF so they fit the 16-bit
        // field.
        xls::put16(d, std::min(0xFFFF, int(spreadsheetStoredColumnWidth(grid.columnWidthsMm[c]) * 256))); // 1/256 of a character
        xls::put16(d, XlsStyles::kDefaultFormat);
        xls::put16(d, 0);
        xls::put16(d, 0);
        out += xls::record(kColumn, d);
    }
    QByteArray dimensions;
    // The used extent: rows from 0 up to but not including rows, columns from 0 up to but not
    // including columns.
    xls::put32(dimensions, 0);
    xls::put32(dimensions, quint32(rows));
    xls::put16(dimensions, 0);
    xls::put16(dimensions, columns);
    xls::put16(dimensions, 0);
    out += xls::record(kDimensions, dimensions);
    for (int r = 0; r < rows; ++r) {
        QByteArray d;
        xls::put16(d, r);
        xls::put16(d, 0);
        xls::put16(d, columns);
        // Heights are stored in twentieths of a point and clamped to 0x7FFF, so a 15-point row
        // stores 300.
        xls::put16(d, std::min(0x7FFF, int(spreadsheetRowHeight(grid.rowHeightsMm[r]) * 20))); // twentieths of a point
        xls::put32(d, 0);
        xls::put32(d, 0x0140); // the height is the row's own
        out += xls::record(kRow, d);
    }
    // Every position a text or number covers, including the further columns of a merged cell, is
    // noted so that the looks loop below writes no second record there.
    QSet<std::pair<int, int>> written;
    for (const GridCell &cell : grid.cells) {
        // An empty number format writes the cell as text; any other format writes its value as a
        // number carrying that format.
        const QString numberFormat = spreadsheetFormat(cell.frame.value, cell.frame.format);
        // The look at the cell's first column alone decides its borders and fill.
        const int format = styles.cellFormat(&cell.frame, numberFormat, grid.looks.value({cell.row, cell.column}));
        out += numberFormat.isEmpty() ? textCell(cell.row, cell.column, format, cell.frame.text())
                                      : xls::numberCell(cell.row, cell.column, format, cell.frame.value.toDouble());
        for (int c = cell.column; c <= cell.lastColumn; ++c)
            written.insert({cell.row, c});
    }
    // Positions that only a line or box gives a look become blank cells with a font-less format,
    // so their borders and fills still show.
    for (auto it = grid.looks.cbegin(); it != grid.looks.cend(); ++it)
        if (!written.contains(it.key()))
            out += xls::blankCell(it.key().first, it.key().second, styles.cellFormat(nullptr, {}, it.value()));
    QByteArray window;
    xls::put16(window, 0x06B6); // grid lines, headers, zeros shown; the sheet selected
    xls::put16(window, 0);
    xls::put16(window, 0);
    xls::put32(window, 0x40);
    xls::put16(window, 0);
    xls::put16(window, 0);
    xls::put32(window, 0);
    out += xls::record(kWindow2, window);
    // The merged ranges follow the window record, and the EOF record closes the sheet substream.
    return out + mergeRecords(grid) + xls::record(xls::kEof, {});
}

// The BOUNDSHEET record: the stream offset of the sheet's BOF, a visibility word, then the name as
// a one-byte length, the two-byte-character flag and its UTF-16 units.
QByteArray sheetEntry(quint32 offset, const QString &name)
{
    QByteArray d;
    xls::put32(d, offset);
    xls::put16(d, 0); // a visible worksheet
    xls::put8(d, int(name.size()));
    xls::put8(d, 1);
    for (QChar c : name)
        xls::put16(d, c.unicode());
    return xls::record(kSheet, d);
}

} // namespace

QByteArray xlsExport(const PreparedReport &report)
{
    const CellGrid grid = cellGrid(report);
    XlsStyles styles;
    // The sheet has to be built first: styles.records() can only list the formats once every cell
    // has asked for its own.
    const QByteArray sheet = sheetRecords(grid, styles);

    QByteArray globals = bof(0x0005);
    QByteArray codePage;
    xls::put16(codePage, 1200); // texts are UTF-16
    globals += xls::record(kCodePage, codePage);
    QByteArray window;
    // WINDOW1 fields in order: window position and size, option flags, the active sheet, the first
    // visible tab, one selected sheet and the tab bar ratio.
    for (int v : {0, 0, 0x4000, 0x2000, 0x0038, 0, 0, 1, 0x0258})
        xls::put16(window, v);
    globals += xls::record(kWindow1, window);
    globals += styles.records();
    const QString name = sheetName(report.name);
    // The BOUNDSHEET record must hold the offset of the sheet that follows it, so a trial record
    // of the same length is measured first. The offset is the globals so far, plus that record,
    // plus the 4-byte EOF with no data. For example, 1000 bytes of globals and a 30-byte
    // BOUNDSHEET put the sheet at 1034.
    const qsizetype sheetAt = globals.size() + sheetEntry(0, name).size() + 4;
    globals += sheetEntry(quint32(sheetAt), name);
    globals += xls::record(xls::kEof, {});
    return compoundFile("Workbook", globals + sheet);
}

} // namespace report
