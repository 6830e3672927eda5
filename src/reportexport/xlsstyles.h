#pragma once
// The cell formats of a binary Excel workbook (the ".xls" export): the fonts, number formats,
// colours and cell formats its cells use, collected while the cells are written and then
// written as the workbook's records.

#include "cellgrid.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

namespace report {

class XlsStyles {
public:
    // The index of the cell format for a text frame's font and alignment, a spreadsheet number
    // format (empty: none) and what lines and boxes give the cell; frame null: a cell only a
    // line or a box gives a look.
    int cellFormat(const TextFrame *frame, const QString &numberFormat, const CellLook &look);
    // The palette, font, number format, cell format and style records, in the order the
    // workbook's global part takes them.
    QByteArray records() const;

    // The cell format of a cell that has none of its own.
    static constexpr int kDefaultFormat = 15;

private:
    int font(const TextFrame &frame);
    int numberFormat(const QString &format);
    int color(const QColor &color);

    QList<QByteArray> m_fonts;      // FONT records after the four every workbook has
    QHash<QString, int> m_fontIndex;
    QList<QString> m_numberFormats; // custom formats, numbered from kFirstCustomFormat
    QList<QByteArray> m_cellFormats; // XF records after the default ones
    QHash<QByteArray, int> m_cellFormatIndex;
    QList<QRgb> m_colors;           // palette entries from kFirstColor
};

} // namespace report
