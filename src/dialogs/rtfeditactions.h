#pragma once
// What the rich-text editor does to its text, without the window: character formats on the
// selection, alignment, bullets and indents of the selected paragraphs, the test for an empty
// letterhead, and the files it accepts, the pictures among them.

#include "rtfruler.h"

#include <QByteArray>
#include <QFont>
#include <QTextCharFormat>

class QTextEdit;

namespace rtfedit {

// The editor's default font: Arial at 13 pixels of a 96 dpi screen, converted to points once
// (rounded to the half points RTF keeps), so that the letterhead prints at the size seen.
QFont defaultFont();

// Style bits as the tool bar sets them: bold 1, italic 2, underline 4.
enum Style { Bold = 1, Italic = 2, Underline = 4 };
void setStyle(QTextEdit &e, Style style, bool on);
void setFontSize(QTextEdit &e, int points);
void setFontFamily(QTextEdit &e, const QString &family);
// Alignment by the buttons' numbers: left 0, right 1, centre 2.
void setAlignment(QTextEdit &e, int alignment);
int alignment(const QTextEdit &e);
void setBullets(QTextEdit &e, bool on);
bool bullets(const QTextEdit &e);

// The current paragraph's indents in whole points, and setting them on every selected one.
RulerIndents indents(const QTextEdit &e);
void setIndents(QTextEdit &e, const RulerIndents &indents);

// Empty, or only blanks and line breaks (a picture is content).
bool isBlank(const QString &text);

// Files larger than this are not taken into a letterhead.
constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;
// The bytes of a letterhead file: RTF (starting with "{\rtf") or plain text. Anything else,
// a file too large or one that cannot be read raises an Error with a German message.
QByteArray readLetterheadFile(const QString &fileName);

// The file dialog's entry for the pictures insertPicture takes.
extern const char *const kPictureFilter;
// Inserts a picture file (PNG, JPEG, BMP or GIF, known by its content) at the cursor, at the
// size its resolution gives (96 dpi when it names none), no wider than a page's text. It is
// kept as PNG or JPEG, the kinds RTF readers take, with no more pixels than 300 dpi at that
// size need. Another kind of file, a file or picture too large or one that cannot be read
// raises an Error with a German message, and the text stays as it was.
void insertPicture(QTextEdit &e, const QString &fileName);

} // namespace rtfedit
