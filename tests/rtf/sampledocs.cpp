/*
 * Builds the sample content the RTF tests write and read: a shared default font, helpers that turn
 * point values into character and block formats, a half-red, half-blue test picture with its JPEG
 * bytes, and two document builders. Block lengths pass through px, so the tests can state indents
 * in points and compare them with what a reader reports in points. Each builder writes through one
 * cursor in insertion order, so a paragraph's index is the count of insertBlock calls before it.
 */
#include "sampledocs.h"

#include "rtfreader.h"

#include <QBuffer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

namespace samples {

const QFont kDefault = [] {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(10);
    return f;
}();

// Converts with the factor the RTF reader uses, so 36 pt becomes 36 × rtfLayoutUnitsPerPoint()
// layout units.
qreal px(qreal points) { return points * rtfLayoutUnitsPerPoint(); }

QTextCharFormat chars(const char *family, qreal size, bool bold, bool italic, bool underline)
{
    QTextCharFormat f;
    f.setFontFamilies({QString::fromLatin1(family)});
    f.setFontPointSize(size);
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(italic);
    f.setFontUnderline(underline);
    return f;
}

QTextBlockFormat para(Qt::Alignment align, qreal left, qreal right, qreal first)
{
    QTextBlockFormat f;
    f.setAlignment(align);
    f.setLeftMargin(px(left));
    f.setRightMargin(px(right));
    f.setTextIndent(px(first));
    return f;
}

QImage picture(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::blue);
    // Integer halving: for w = 30, columns 0 to 14 turn red and 15 to 29 stay blue; an odd width
    // leaves the extra column blue.
    for (int x = 0; x < w / 2; ++x)
        for (int y = 0; y < h; ++y)
            img.setPixel(x, y, qRgb(255, 0, 0));
    return img;
}

QByteArray jpegBytes()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The result of save is not checked; the function returns whatever the buffer holds.
    picture(30, 10).save(&buffer, "JPEG");
    return bytes;
}

void letterhead(QTextDocument &doc)
{
    QTextCursor c(&doc);
    // setBlockFormat formats the document's existing first block rather than adding one, so the
    // title stays paragraph 0.
    c.setBlockFormat(para(Qt::AlignHCenter));
    QTextCharFormat title = chars("Liberation Serif", 16, true);
    title.setForeground(QColor(0x1f, 0x4e, 0x79));
    c.insertText(QStringLiteral("Kolvane GmbH"), title);
    c.insertBlock(para(Qt::AlignRight, 0, 36));
    c.insertText(QStringLiteral("kursiv"), chars("Liberation Sans", 10, false, true));
    c.insertText(QStringLiteral(" "), chars("Liberation Sans", 10));
    c.insertText(QStringLiteral("unterstrichen"), chars("Liberation Sans", 12, false, false, true));
    QTextCharFormat strike = chars("Liberation Sans", 9);
    strike.setFontStrikeOut(true);
    strike.setForeground(Qt::red);
    c.insertText(QStringLiteral(" weg"), strike);
    c.insertBlock(para(Qt::AlignLeft, 54, 18, 27));
    c.insertText(QStringLiteral("Eingerückter Absatz: äöüß € {Klammern} \\ Schrägstrich"), chars("Liberation Sans", 10));
    // A negative first-line indent hangs: the first line starts at 18 − 9 = 9 pt, the following
    // lines at 18 pt.
    c.insertBlock(para(Qt::AlignJustify, 18, 0, -9));
    c.insertText(QStringLiteral("Blocksatz mit hängender Zeile"), chars("Liberation Mono", 8));
}

void lists(QTextDocument &doc)
{
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("Vorher"), chars("Liberation Sans", 10));
    c.insertBlock(para(Qt::AlignLeft));
    c.insertText(QStringLiteral("Erster Punkt"), chars("Liberation Sans", 10));
    // The block holding "Erster Punkt" becomes the first item, and the plain insertBlock below
    // inherits the list, giving the second bullet.
    c.createList(QTextListFormat::ListDisc);
    c.insertBlock();
    c.insertText(QStringLiteral("Zweiter Punkt"), chars("Liberation Sans", 10, true));
    // A fresh block format carries no list, so this block leaves the bullet list and the
    // createList below starts a separate numbered one.
    c.insertBlock(para(Qt::AlignLeft));
    c.insertText(QStringLiteral("Eins"), chars("Liberation Sans", 10));
    c.createList(QTextListFormat::ListDecimal);
    c.insertBlock();
    c.insertText(QStringLiteral("Zwei"), chars("Liberation Sans", 10));
    c.insertBlock(para(Qt::AlignLeft));
    c.insertText(QStringLiteral("Nachher"), chars("Liberation Sans", 10));
}

} // namespace samples
