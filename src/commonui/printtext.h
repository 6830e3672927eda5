#pragma once
// Printing a plain text list on the default printer: a header with page number on each page,
// a rule of hyphens, 70 lines a page.

#include <QString>
#include <QStringList>

class QPrinter;

// The text as it goes to the printer, page by page (each a list of lines).
QList<QStringList> PaginateText(const QString &text, const QString &header, int lineWidth,
                                int indent);
// "A" Arial, "C" Courier New, "T" Times; another text is a font name; empty the default font.
QString PrintFontName(const QString &font);
// Prints on the default printer; with no printer installed the user is told so. True when
// the job was printed.
bool PrintText(const QString &text, const QString &header, const QString &font = {},
               int lineWidth = 0, int indent = 0);
// The same on a given printer (a PDF file, for instance).
bool PrintTextTo(QPrinter &printer, const QString &text, const QString &header,
                 const QString &font, int lineWidth, int indent);
