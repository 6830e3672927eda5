/*
 * Prints plain text in a 9-point monospaced font on the default printer. PaginateText splits the
 * text into pages of 70 lines, each starting with a header block in which date, time and page
 * markers are expanded. PrintTextTo draws each page's lines and starts a new sheet whenever a
 * line's index is a multiple of what fits on one. PrintText first checks that a default printer
 * exists.
 */
#include "printtext.h"

#include "messages.h"
#include "strarray.h"
#include "userformats.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace {
constexpr int kLinesPerPage = 70;

QString expandHeader(const QString &header, int page)
{
    QString h = header;
    const QDateTime now = Now();
    // "#d" and "#t" use the program's own formats, not the locale's, and share one Now() reading.
    h.replace("#d", now.date().toString(userFormats().shortDateFormat));
    h.replace("#t", now.time().toString(userFormats().timeFormat));
    h.replace("#p", QString::number(page));
    return h;
}
} // namespace

QList<QStringList> PaginateText(const QString &text, const QString &header, int lineWidth,
                                int indent)
{
    StrArray lines;
    ArrFromText(lines, text);
    const QString pad(std::max(indent, 0), ' ');
    QList<QStringList> pages;
    QStringList current;
    int counter = 0;
    int page = 0;
    for (const QString &line : lines) {
        // With a positive line width, the counter restarts every 70 text lines and a new header
        // follows; otherwise only one header is written.
        if (lineWidth > 0 && counter == kLinesPerPage)
            counter = 0;
        if (counter == 0 && !header.isEmpty() && (lineWidth > 0 || page == 0)) {
            ++page;
            if (page > 1) {
                // The finished page is stored before the next header starts a fresh list.
                pages.append(current); // form feed
                current.clear();
            }
            current << QString() << QString() << pad + expandHeader(header, page)
                    << pad + QString(std::max(lineWidth, 0), '-');
        }
        current.append(pad + line);
        ++counter;
    }
    // The last page is always appended, so the result has at least one page.
    pages.append(current);
    return pages;
}

QString PrintFontName(const QString &font)
{
    const QString f = font.toUpper();
    if (f == "A")
        return QStringLiteral("Arial");
    if (f == "C")
        return QStringLiteral("Courier New");
    if (f == "T")
        return QStringLiteral("Times New Roman");
    // Any other name is used as the font family as given.
    return font;
}

bool PrintTextTo(QPrinter &printer, const QString &text, const QString &header,
                 const QString &font, int lineWidth, int indent)
{
    printer.setDocName(AppTitle());
    QPainter painter;
    if (!painter.begin(&printer)) {
        ShowError("Der Drucker kann nicht geöffnet werden.");
        return false;
    }
    QFont f = font.isEmpty() ? QFont("Courier New") : QFont(PrintFontName(font));
    f.setPointSize(9);
    f.setFixedPitch(true);
    f.setStyleHint(QFont::Monospace);
    painter.setFont(f);
    const QFontMetrics fm(f, &printer);
    const int lineHeight = fm.lineSpacing();
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    // At least one line per sheet, even when a line is taller than the printable area.
    const int linesPerSheet = std::max(1, area.height() / lineHeight);

    // A page of the text that is longer than a sheet (no header) continues on the next sheet.
    bool first = true;
    for (const QStringList &page : PaginateText(text, header, lineWidth, indent)) {
        for (qsizetype i = 0; i < page.size(); ++i) {
            // A new sheet comes before every sheet except the first, including at each page's
            // index 0.
            if ((i % linesPerSheet) == 0 && !first)
                printer.newPage();
            first = false;
            // Lines are drawn at their baseline, so the font's ascent is added to each line's top.
            const int y = int(i % linesPerSheet) * lineHeight + fm.ascent();
            painter.drawText(0, y, page[i]);
        }
    }
    painter.end();
    Msg("Druck beendet", "i");
    return true;
}

bool PrintText(const QString &text, const QString &header, const QString &font, int lineWidth,
               int indent)
{
    // Printing is refused when no printers exist or none is the default.
    if (QPrinterInfo::availablePrinterNames().isEmpty() || QPrinterInfo::defaultPrinter().isNull()) {
        ShowError("Es ist kein Drucker eingerichtet. Bitte richten Sie zuerst einen Drucker ein.");
        return false;
    }
    // High resolution makes the font metrics and paint rectangle use the printer's own resolution.
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    return PrintTextTo(printer, text, header, font, lineWidth, indent);
}
