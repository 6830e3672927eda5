#include "exportxlsx.h"

#include "causes.h"
#include "errors.h"
#include "exportlines.h"
#include "fieldlists.h"
#include "fieldvalues.h"
#include "files.h"
#include "numericlocale.h"
#include "xlsxcheck.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>

using db::Dataset;
using db::FieldKind;

namespace {

constexpr int kMaxCellText = 32767;

struct Column {
    QString field;
    const db::Field *f = nullptr;
    lxw_format *format = nullptr;
};

// The workbook and its formats; the workbook is always closed (freed), once. Its scratch files
// go into tmpdir.
class Workbook {
public:
    Workbook(const QByteArray &path, const QByteArray &tmpdir)
    {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = const_cast<char *>(tmpdir.constData());
        m_book = workbook_new_opt(path.constData(), &options);
        if (!m_book)
            return;
        m_sheet = workbook_add_worksheet(m_book, "Table");
        title = font();
        format_set_bold(title);
        titleRight = font();
        format_set_bold(titleRight);
        format_set_align(titleRight, LXW_ALIGN_RIGHT);
        text = font();
        amount = font();
        format_set_num_format(amount, "#,##0.00");
        date = font();
        format_set_num_format(date, "dd.mm.yyyy");
        dateTime = font();
        format_set_num_format(dateTime, "dd.mm.yyyy hh:mm:ss");
        time = font();
        format_set_num_format(time, "hh:mm:ss");
    }
    ~Workbook() { close(); }
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    bool ok() const { return m_book && m_sheet; }
    lxw_worksheet *sheet() const { return m_sheet; }
    lxw_format *font()
    {
        lxw_format *f = workbook_add_format(m_book);
        format_set_font_name(f, "Arial");
        format_set_font_size(f, 10);
        return f;
    }
    lxw_error close()
    {
        if (!m_book)
            return LXW_NO_ERROR;
        const lxw_error e = workbook_close(m_book);
        m_book = nullptr;
        return e;
    }
    // Every cell written goes through here, so the workbook can be checked for all of them.
    void count(lxw_error e)
    {
        if (e == LXW_NO_ERROR)
            ++cells;
        else if (firstError == LXW_NO_ERROR)
            firstError = e;
    }

    long long cells = 0;
    lxw_error firstError = LXW_NO_ERROR;
    lxw_format *title = nullptr, *titleRight = nullptr, *text = nullptr, *amount = nullptr, *date = nullptr,
               *dateTime = nullptr, *time = nullptr;

private:
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
};

lxw_datetime lxwDate(const QDateTime &dt)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
}

lxw_format *floatFormat(Workbook &book, int precision)
{
    lxw_format *f = book.font();
    format_set_num_format(f, ("0." + QByteArray(precision, '0')).constData());
    return f;
}

constexpr const char *kScratchWorkbook = "workbook.xlsx";

// Scratch folders that an interrupted export (the program ended, the power gone) left beside
// the target go once they are an hour old: a younger one may be another export's, still running.
// Only a folder named as ours and holding nothing but our workbook is removed.
void sweepScratchFolders(const QString &folder, const QString &prefix)
{
    const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
    for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (f.isSymLink() || f.fileName().size() != prefix.size() + 6 || !f.fileName().startsWith(prefix) ||
            f.lastModified() > hourAgo)
            continue;
        const QStringList held = QDir(f.absoluteFilePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        if (held.isEmpty() || held == QStringList{kScratchWorkbook})
            QDir(f.absoluteFilePath()).removeRecursively();
    }
}

// A folder beside the target for the workbook and libxlsxwriter's scratch files: the system's
// temporary folder may be small, and the finished workbook is renamed within one file system.
// Its name is the target's, shortened where the file system would not take it with the marks.
QTemporaryDir scratchFolder(const QString &fileName)
{
    const QFileInfo target(fileName);
    QString base = target.fileName();
    while (QFile::encodeName(base).size() > 240)
        base.chop(1);
    sweepScratchFolders(target.absolutePath(), "." + base + "-");
    QTemporaryDir dir(target.absolutePath() + "/." + base + "-XXXXXX");
    if (!dir.isValid())
        throw IoError(QString("Die Datei %1 kann nicht angelegt werden: %2").arg(fileName, dir.errorString()));
    return dir;
}

} // namespace

XlsxExportResult dbExportXlsx(Dataset *dataset, const QString &fileName, const QString &fieldList,
                              const ExportProgress &progress)
{
    XlsxExportResult result;
    if (!dataset || !dataset->active() || fileName.isEmpty())
        return result;
    const CNumericScope cNumbers; // libxlsxwriter writes numbers with the C library's printf
    // The file replaced is treated as a saved text file is: a link is written through, a
    // write-protected file is refused, and the old file's permissions stay.
    const QString target = LinkResolved(fileName);
    const QFileInfo existing(target);
    if (existing.exists() && (existing.isDir() || !existing.isWritable()))
        throw IoError(QString("Die Datei %1 kann nicht geschrieben werden: %2")
                          .arg(fileName, existing.isDir() ? "Unter diesem Namen steht ein Ordner."
                                                          : "Die Datei ist schreibgeschützt."));
    const QTemporaryDir scratch = scratchFolder(target);
    const QString part = scratch.filePath(kScratchWorkbook);
    Workbook book(QFile::encodeName(part), QFile::encodeName(scratch.path()));
    if (!book.ok())
        throw IoError(QString("Die Datei %1 kann nicht angelegt werden.").arg(fileName));
    lxw_worksheet *sheet = book.sheet();
    QList<Column> columns;
    for (const ExportColumn &c : dbExportColumns(dataset, fieldList)) {
        const db::Field *f = dbField(dataset, c.field);
        if (!f || !f->visible())
            continue;
        const int col = int(columns.size());
        const FieldKind k = f->kind();
        lxw_format *format = book.text;
        if (k == FieldKind::Currency)
            format = book.amount;
        else if (k == FieldKind::Float && f->precision() > 0)
            format = floatFormat(book, f->precision());
        else if (k == FieldKind::Date)
            format = book.date;
        else if (k == FieldKind::DateTime)
            format = book.dateTime;
        else if (k == FieldKind::Time)
            format = book.time;
        columns.append({c.field, f, format});
        const int width = f->displayWidth() >= 51 ? 50 : f->displayWidth() + 2;
        worksheet_set_column(sheet, lxw_col_t(col), lxw_col_t(col), width, nullptr);
        const bool right = k == FieldKind::Float || k == FieldKind::Currency || isDateKind(k);
        const QString title = c.title == c.field ? f->displayLabel() : c.title;
        book.count(worksheet_write_string(sheet, 0, lxw_col_t(col), title.toUtf8().constData(),
                                          right ? book.titleRight : book.title));
    }
    int row = 0;
    result.records = dbWalkRecords(dataset, 0, [&] {
        ++row;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const Column &c = columns[i];
            const auto col = lxw_col_t(i);
            if (c.f->isNull() || isBinaryKind(c.f->kind()))
                continue;
            const FieldKind k = c.f->kind();
            if (isNumberKind(k)) {
                book.count(worksheet_write_number(sheet, lxw_row_t(row), col, c.f->asFloat(), c.format));
            } else if (isDateKind(k)) {
                lxw_datetime dt = lxwDate(c.f->asDateTime());
                if (k == FieldKind::Time)
                    dt.year = 1899, dt.month = 12, dt.day = 31;
                book.count(worksheet_write_datetime(sheet, lxw_row_t(row), col, &dt, c.format));
            } else {
                QString t = dbFieldText(c.f).replace("\r\n", "\n"); // a cell's line break
                if (t.size() > kMaxCellText) {
                    t.truncate(kMaxCellText);
                    ++result.textsCut;
                }
                book.count(worksheet_write_string(sheet, lxw_row_t(row), col, t.toUtf8().constData(), c.format));
            }
        }
        if (row % 100 == 0 && progress && !progress(row)) {
            result.cancelled = true;
            return false;
        }
        return true;
    });
    if (result.cancelled)
        return result; // the scratch folder goes with the unfinished workbook
    const lxw_error e = book.close();
    const int error = errno; // the system's reason behind the writer's zip errors
    const lxw_error first = e != LXW_NO_ERROR ? e : book.firstError;
    if (first != LXW_NO_ERROR)
        throw IoError(QString("Die Datei %1 kann nicht geschrieben werden: %2").arg(fileName, CauseText(lxw_strerror(first), error)));
    const QString fault = CheckWorkbook(part, book.cells);
    if (!fault.isEmpty())
        throw IoError(QString("Die Datei %1 wurde nicht geschrieben: %2 (ist der Speicherplatz erschöpft?). "
                              "Eine vorhandene Datei bleibt, wie sie war.")
                          .arg(fileName, fault));
    if (existing.exists() && !QFile::setPermissions(part, existing.permissions()))
        throw IoError(QString("Die Datei %1 kann nicht geschrieben werden.").arg(fileName));
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0)
        throw IoError(QString("Die Datei %1 kann nicht geschrieben werden.").arg(fileName));
    return result;
}
