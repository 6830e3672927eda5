/*
 * Builds an .xlsx file with libxlsxwriter, which writes to a file on disk. The workbook is created
 * in a temporary folder, filled from the cell grid, closed, checked by reading it back, and then
 * read into memory before the folder is removed. fill sets the page, column widths and row
 * heights; then it writes each grid cell as a number or a string with a format from Formats, blank
 * cells where only a border or fill stands, pictures and horizontal page breaks. Formats hands out
 * one lxw_format per distinct key, so repeated looks reuse a format instead of adding another to
 * the workbook.
 */
#include "xlsxexport.h"

#include "causes.h"
#include "cellgrid.h"
#include "errors.h"
#include "numericlocale.h"
#include "xlsxcheck.h"

#include <cerrno>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <tuple>
#include <xlsxwriter.h>

namespace report {

namespace {

// Uses the same thresholds as the .xls export: below 0.4 mm thin, below 0.8 mm medium, otherwise
// thick; a width of zero or less gives no border.
uint8_t borderStyle(const CellEdge &edge)
{
    if (edge.widthMm <= 0)
        return LXW_BORDER_NONE;
    return edge.widthMm < 0.4 ? LXW_BORDER_THIN : edge.widthMm < 0.8 ? LXW_BORDER_MEDIUM : LXW_BORDER_THICK;
}

// Keeps only the 24 RGB bits, the 0xRRGGBB form libxlsxwriter takes, and drops alpha.
lxw_color_t colorOf(const QColor &c)
{
    return c.rgb() & 0xFFFFFF;
}

QString lookKey(const CellLook &look)
{
    // The key is the fill's name (or "-" when there is no fill), followed by style and colour for
    // top, bottom, left and right; two looks share a key only when all of these agree.
    QString key = look.fill.isValid() ? look.fill.name() : QString("-");
    for (const CellEdge *e : {&look.top, &look.bottom, &look.left, &look.right})
        key += QString("|%1:%2").arg(borderStyle(*e)).arg(e->color.name());
    return key;
}

void setLook(lxw_format *format, const CellLook &look)
{
    // Only a set fill and edges that have a line change the format; everything else stays at the
    // library's defaults.
    if (look.fill.isValid()) {
        format_set_pattern(format, LXW_PATTERN_SOLID);
        format_set_bg_color(format, colorOf(look.fill));
    }
    using SetStyle = void (*)(lxw_format *, uint8_t);
    using SetColor = void (*)(lxw_format *, lxw_color_t);
    // Each edge is paired with its style and colour setters so that one loop handles all four
    // edges alike.
    const std::tuple<const CellEdge &, SetStyle, SetColor> edges[] = {
        {look.top, format_set_top, format_set_top_color},
        {look.bottom, format_set_bottom, format_set_bottom_color},
        {look.left, format_set_left, format_set_left_color},
        {look.right, format_set_right, format_set_right_color}};
    for (const auto &[edge, setStyle, setColor] : edges)
        if (const uint8_t style = borderStyle(edge)) {
            setStyle(format, style);
            setColor(format, colorOf(edge.color));
        }
}

class Formats {
public:
    explicit Formats(lxw_workbook *book) : m_book(book) {}
    lxw_format *of(const TextFrame &f, const QString &numberFormat, const CellLook &look)
    {
        // The key covers every attribute set below; the last two placeholders take the number
        // format and the look key in a single arg call.
        const QString key = QString("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                                .arg(f.font.family())
                                .arg(f.font.pointSizeF())
                                .arg(f.font.bold())
                                .arg(f.font.italic())
                                .arg(f.color.rgb())
                                .arg(int(f.align))
                                .arg(f.lines.size() > 1)
                                .arg(numberFormat, lookKey(look));
        // A key seen before returns the format already added to the workbook.
        if (lxw_format *known = m_formats.value(key))
            return known;
        lxw_format *format = workbook_add_format(m_book);
        format_set_font_name(format, f.font.family().toUtf8().constData());
        format_set_font_size(format, f.font.pointSizeF());
        if (f.font.bold())
            format_set_bold(format);
        if (f.font.italic())
            format_set_italic(format);
        format_set_font_color(format, colorOf(f.color));
        format_set_align(format, f.align == HAlign::Right ? LXW_ALIGN_RIGHT
                                 : f.align == HAlign::Center ? LXW_ALIGN_CENTER : LXW_ALIGN_LEFT);
        // The second call sets the vertical alignment, which libxlsxwriter keeps separate from the
        // horizontal one set just above.
        format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
        if (f.lines.size() > 1)
            format_set_text_wrap(format);
        if (!numberFormat.isEmpty())
            format_set_num_format(format, numberFormat.toUtf8().constData());
        setLook(format, look);
        m_formats.insert(key, format);
        return format;
    }
    // A cell that only a line or a box gives a look.
    lxw_format *of(const CellLook &look)
    {
        // Blank cells use a cache of their own, keyed by the look alone, so they never take on a
        // text format's font or alignment.
        const QString key = lookKey(look);
        if (lxw_format *known = m_blanks.value(key))
            return known;
        lxw_format *format = workbook_add_format(m_book);
        setLook(format, look);
        m_blanks.insert(key, format);
        return format;
    }

private:
    lxw_workbook *m_book;
    QHash<QString, lxw_format *> m_formats;
    QHash<QString, lxw_format *> m_blanks;
};

void check(lxw_error error, const char *)
{
    // Any libxlsxwriter error becomes an Error carrying the library's message and the current
    // errno.
    if (error != LXW_NO_ERROR)
        throw Error("Die Excel-Datei kann nicht erstellt werden: " + CauseText(lxw_strerror(error), errno));
}

// The paper, its margins and a fixed scale; the sheet is not fitted to the paper, since a
// spreadsheet drops its page breaks then.
void setPage(lxw_worksheet *sheet, const CellGrid &grid)
{
    // Without a paper size the sheet keeps the library's page defaults.
    if (grid.paperMm.isEmpty())
        return;
    worksheet_set_paper(sheet, uint8_t(spreadsheetPaper(grid.paperMm)));
    if (grid.paperMm.width() > grid.paperMm.height())
        worksheet_set_landscape(sheet);
    const QMarginsF &m = grid.marginsMm;
    // Margins are passed to libxlsxwriter in inches.
    worksheet_set_margins(sheet, m.left() / 25.4, m.right() / 25.4, m.top() / 25.4, m.bottom() / 25.4);
    worksheet_set_print_scale(sheet, uint16_t(spreadsheetPrintScale(grid)));
}

void fill(lxw_workbook *book, lxw_worksheet *sheet, const CellGrid &grid, QList<QByteArray> &pngs)
{
    setPage(sheet, grid);
    // Columns and rows are sized through the same spreadsheet helpers as the other export, and
    // they get no format of their own.
    for (qsizetype c = 0; c < grid.columnWidthsMm.size(); ++c)
        check(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), spreadsheetColumnWidth(grid.columnWidthsMm[c]), nullptr), "Spalte");
    for (qsizetype r = 0; r < grid.rowHeightsMm.size(); ++r)
        check(worksheet_set_row(sheet, lxw_row_t(r), spreadsheetRowHeight(grid.rowHeightsMm[r]), nullptr), "Zeile");
    Formats formats(book);
    QSet<std::pair<int, int>> written;
    for (const GridCell &cell : grid.cells) {
        const QString numberFormat = spreadsheetFormat(cell.frame.value, cell.frame.format);
        lxw_format *format = formats.of(cell.frame, numberFormat, grid.looks.value({cell.row, cell.column}));
        const auto row = lxw_row_t(cell.row);
        const auto column = lxw_col_t(cell.column);
        // A cell wider than one column is first merged with an empty string; the number or text
        // written next into its first cell replaces that content, using the same format.
        if (cell.lastColumn > cell.column)
            check(worksheet_merge_range(sheet, row, column, row, lxw_col_t(cell.lastColumn), "", format), "Zellbereich");
        // Every covered column is noted so that the looks loop below does not overwrite it with a
        // blank.
        for (int c = cell.column; c <= cell.lastColumn; ++c)
            written.insert({cell.row, c});
        if (!numberFormat.isEmpty())
            check(worksheet_write_number(sheet, row, column, cell.frame.value.toDouble(), format), "Zahl");
        else
            check(worksheet_write_string(sheet, row, column, cell.frame.text().toUtf8().constData(), format), "Text");
    }
    // Positions that only a line or box gives a look become blank cells, so their borders and
    // fills still show.
    for (auto it = grid.looks.cbegin(); it != grid.looks.cend(); ++it)
        if (!written.contains(it.key()))
            check(worksheet_write_blank(sheet, lxw_row_t(it.key().first), lxw_col_t(it.key().second), formats.of(it.value())),
                  "Rahmen");
    for (const GridPicture &p : grid.pictures) {
        // Each picture is encoded as PNG and appended to pngs, and the buffer handed to the
        // library is the last entry of that list.
        pngs.append(pngBytes(*p.picture));
        lxw_image_options options{};
        // Offsets in millimetres from the anchor cell become pixels at 96 per inch, so 25.4 mm
        // gives 96.
        options.x_offset = int32_t(p.offsetMm.x() / 25.4 * 96);
        options.y_offset = int32_t(p.offsetMm.y() / 25.4 * 96);
        options.x_scale = options.y_scale = 1;
        options.description = nullptr;
        check(worksheet_insert_image_buffer_opt(sheet, lxw_row_t(p.row), lxw_col_t(p.column),
                                                reinterpret_cast<const unsigned char *>(pngs.last().constData()),
                                                size_t(pngs.last().size()), &options),
              "Bild");
    }
    if (!grid.pageStartRows.isEmpty()) {
        QList<lxw_row_t> breaks;
        for (int r : grid.pageStartRows)
            breaks.append(lxw_row_t(r));
        // libxlsxwriter reads the break list up to a terminating 0.
        breaks.append(0);
        check(worksheet_set_h_pagebreaks(sheet, breaks.data()), "Seitenumbruch");
    }
}

} // namespace

QByteArray xlsxExport(const PreparedReport &report, const QString &creator)
{
    const CellGrid grid = cellGrid(report);
    const CNumericScope cNumbers; // libxlsxwriter writes numbers with the C library's printf
    // The folder holds both the workbook and the library's scratch files, and it is removed
    // together with its contents when it goes out of scope at the end of the function.
    QTemporaryDir folder;
    if (!folder.isValid())
        throw IoError("Für die Excel-Datei kann kein Ordner angelegt werden: " + CauseText(folder.errorString()));
    const QByteArray path = QFile::encodeName(folder.filePath("export.xlsx"));
    const QByteArray tmp = QFile::encodeName(folder.path());
    lxw_workbook_options options{};
    // Not the constant-memory mode, which takes rows strictly in order; fill writes merges, blank
    // cells and pictures after the texts.
    options.constant_memory = LXW_FALSE;
    options.tmpdir = const_cast<char *>(tmp.constData());
    lxw_workbook *book = workbook_new_opt(path.constData(), &options);
    if (!book)
        throw Error("Die Excel-Datei konnte nicht erstellt werden.");
    QList<QByteArray> pngs; // the workbook reads the pictures when it is closed
    try {
        const QByteArray name = sheetName(report.name).toUtf8();
        // An empty sheet name passes null, so the library chooses its default name.
        lxw_worksheet *sheet = workbook_add_worksheet(book, name.isEmpty() ? nullptr : name.constData());
        if (!sheet)
            throw Error("Die Excel-Datei konnte nicht erstellt werden (Blatt).");
        const QByteArray title = report.name.toUtf8(), author = creator.toUtf8();
        lxw_doc_properties properties{};
        properties.title = const_cast<char *>(title.constData());
        // The creator is stored in the document's comments property.
        properties.comments = const_cast<char *>(author.constData());
        workbook_set_properties(book, &properties);
        fill(book, sheet, grid, pngs);
    } catch (...) {
        workbook_close(book);
        throw;
    }
    check(workbook_close(book), "Schließen");
    // A failed write into the scratch files goes unseen by the library: read the workbook back.
    if (const QString fault = CheckWorkbook(QString::fromLocal8Bit(path)); !fault.isEmpty())
        throw IoError(QString("Die Excel-Datei konnte nicht erstellt werden: %1 (ist der Speicherplatz erschöpft?).").arg(fault));
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        throw IoError("Die Excel-Datei kann nicht gelesen werden: " + FileCause(file));
    // The whole file is read into memory before QTemporaryDir removes the folder.
    return file.readAll();
}

} // namespace report
