/*
 * Turns bytes into QTextDocument content: isRtf looks for the RTF opening, and loadRichText then
 * routes to loadRtf or to plain-text loading. loadRtf clears the document, sets its default font
 * and runs the parser with two scales: indents per point from the layout's paint device (the
 * default resolution without one), and every other length per point from rtfLayoutUnitsPerPoint.
 */
#include "rtfreader.h"

#include "codepages.h"
#include "rtfparser.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QScreen>
#include <QStringDecoder>
#include <QTextDocument>

bool isRtf(const QByteArray &value)
{
    qsizetype i = 0;
    // Only spaces, tabs, CR and LF are skipped, so "  {\rtf1" counts as RTF; input shorter than
    // five bytes after the blanks gives a shorter slice that never matches.
    while (i < value.size() && (value[i] == ' ' || value[i] == '\t' || value[i] == '\r' || value[i] == '\n'))
        ++i;
    return value.mid(i, 5) == "{\\rtf";
}

qreal rtfLayoutUnitsPerPoint()
{
    // Without a paint device, a QTextDocument lays out in pixels of the default resolution, the
    // one its point-sized fonts are converted with.
    int dpi = 100;
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        dpi = 96;
    else if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) && QGuiApplication::primaryScreen())
        dpi = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
    // For example, 96 dpi gives 96 / 72 = 1.333 layout units per point.
    return dpi / 72.0;
}

void loadRtf(QTextDocument &doc, const QByteArray &rtf, const QFont &defaultFont)
{
    // Undo is turned off while loading and restored afterwards.
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    doc.clear();
    doc.setDefaultFont(defaultFont);
    const QPaintDevice *device = doc.documentLayout()->paintDevice();
    const qreal screen = rtfLayoutUnitsPerPoint();
    rtf::Parser parser(doc, defaultFont, {device ? device->logicalDpiX() / 72.0 : screen, screen});
    parser.parse(rtf);
    doc.setUndoRedoEnabled(undo);
}

void loadRichText(QTextDocument &doc, const QByteArray &value, const QFont &defaultFont)
{
    if (isRtf(value)) {
        loadRtf(doc, value, defaultFont);
        return;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(value);
    if (utf8.hasError())
        text = FromWestern(value);
    doc.clear();
    doc.setDefaultFont(defaultFont);
    doc.setPlainText(text);
}
