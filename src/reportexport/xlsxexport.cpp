#include "xlsxexport.h"

#include "cellgrid.h"
#include "errors.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <xlsxwriter.h>

namespace report {

namespace {

// A column's width in characters of the default font, a row's height in points.
double columnWidth(double mm)
{
    return mm / 1.9;
}

double rowHeight(double mm)
{
    return mm * 72 / 25.4;
}

class Formats {
public:
    explicit Formats(lxw_workbook *book) : m_book(book) {}
    lxw_format *of(const TextFrame &f, const QString &numberFormat)
    {
        const QString key = QString("%1|%2|%3|%4|%5|%6|%7")
                                .arg(f.font.family())
                                .arg(f.font.pointSizeF())
                                .arg(f.font.bold())
                                .arg(f.font.italic())
                                .arg(f.color.rgb())
                                .arg(int(f.align))
                                .arg(numberFormat);
        if (lxw_format *known = m_formats.value(key))
            return known;
        lxw_format *format = workbook_add_format(m_book);
        format_set_font_name(format, f.font.family().toUtf8().constData());
        format_set_font_size(format, f.font.pointSizeF());
        if (f.font.bold())
            format_set_bold(format);
        if (f.font.italic())
            format_set_italic(format);
        format_set_font_color(format, f.color.rgb() & 0xFFFFFF);
        format_set_align(format, f.align == HAlign::Right ? LXW_ALIGN_RIGHT
                                 : f.align == HAlign::Center ? LXW_ALIGN_CENTER : LXW_ALIGN_LEFT);
        format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
        if (f.lines.size() > 1)
            format_set_text_wrap(format);
        if (!numberFormat.isEmpty())
            format_set_num_format(format, numberFormat.toUtf8().constData());
        m_formats.insert(key, format);
        return format;
    }

private:
    lxw_workbook *m_book;
    QHash<QString, lxw_format *> m_formats;
};

void check(lxw_error error, const char *what)
{
    if (error != LXW_NO_ERROR)
        throw Error(QString("Die Excel-Datei konnte nicht erstellt werden (%1: %2).").arg(what, lxw_strerror(error)));
}

void fill(lxw_workbook *book, lxw_worksheet *sheet, const CellGrid &grid, QList<QByteArray> &pngs)
{
    for (qsizetype c = 0; c < grid.columnWidthsMm.size(); ++c)
        check(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), columnWidth(grid.columnWidthsMm[c]), nullptr), "Spalte");
    for (qsizetype r = 0; r < grid.rowHeightsMm.size(); ++r)
        check(worksheet_set_row(sheet, lxw_row_t(r), rowHeight(grid.rowHeightsMm[r]), nullptr), "Zeile");
    Formats formats(book);
    for (const GridCell &cell : grid.cells) {
        const QString numberFormat = spreadsheetFormat(cell.frame.value, cell.frame.format);
        lxw_format *format = formats.of(cell.frame, numberFormat);
        if (!numberFormat.isEmpty())
            check(worksheet_write_number(sheet, lxw_row_t(cell.row), lxw_col_t(cell.column), cell.frame.value.toDouble(), format), "Zahl");
        else
            check(worksheet_write_string(sheet, lxw_row_t(cell.row), lxw_col_t(cell.column),
                                         cell.frame.text().toUtf8().constData(), format),
                  "Text");
    }
    for (const GridPicture &p : grid.pictures) {
        pngs.append(pngBytes(*p.picture));
        lxw_image_options options{};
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
        breaks.append(0);
        check(worksheet_set_h_pagebreaks(sheet, breaks.data()), "Seitenumbruch");
    }
}

} // namespace

QByteArray xlsxExport(const PreparedReport &report, const QString &creator)
{
    const CellGrid grid = cellGrid(report);
    QTemporaryDir folder;
    if (!folder.isValid())
        throw IoError(QString("Für die Excel-Datei kann kein Ordner angelegt werden: %1").arg(folder.errorString()));
    const QByteArray path = QFile::encodeName(folder.filePath("export.xlsx"));
    const QByteArray tmp = QFile::encodeName(folder.path());
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    options.tmpdir = const_cast<char *>(tmp.constData());
    lxw_workbook *book = workbook_new_opt(path.constData(), &options);
    if (!book)
        throw Error("Die Excel-Datei konnte nicht erstellt werden.");
    QList<QByteArray> pngs; // the workbook reads the pictures when it is closed
    try {
        const QByteArray name = report.name.left(31).toUtf8();
        lxw_worksheet *sheet = workbook_add_worksheet(book, name.isEmpty() ? nullptr : name.constData());
        if (!sheet)
            throw Error("Die Excel-Datei konnte nicht erstellt werden (Blatt).");
        const QByteArray title = report.name.toUtf8(), author = creator.toUtf8();
        lxw_doc_properties properties{};
        properties.title = const_cast<char *>(title.constData());
        properties.comments = const_cast<char *>(author.constData());
        workbook_set_properties(book, &properties);
        fill(book, sheet, grid, pngs);
    } catch (...) {
        workbook_close(book);
        throw;
    }
    check(workbook_close(book), "Schließen");
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        throw IoError(QString("Die Excel-Datei kann nicht gelesen werden: %1").arg(file.errorString()));
    return file.readAll();
}

} // namespace report
