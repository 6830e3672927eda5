/*
 * A combo box whose items carry a colour number as item data and a painted swatch as icon, with a
 * last item that opens QColorDialog. The numbers are 0x00BBGGRR, and toColor and fromColor convert
 * them to and from QColor. addColor inserts before the "Andere Farbe..." item once it exists and
 * shifts m_otherIndex, so that item stays last. setColorValue adds an item for a number not yet
 * listed.
 */
#include "colorbox.h"

#include "dialogdriver.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

namespace {
struct NamedColor {
    const char *name;
    int value; // 0x00BBGGRR
};

// The values are in 0x00BBGGRR, so "Rot" is 0x0000FF and "Blau" is 0xFF0000.
constexpr NamedColor kColors[] = {
    {"Schwarz", 0x000000},   {"Kastanienbraun", 0x000080}, {"Grün", 0x008000},    {"Oliv", 0x008080},
    {"Marineblau", 0x800000}, {"Violett", 0x800080},       {"Petrol", 0x808000},  {"Grau", 0x808080},
    {"Silber", 0xC0C0C0},    {"Rot", 0x0000FF},            {"Hellgrün", 0x00FF00}, {"Gelb", 0x00FFFF},
    {"Blau", 0xFF0000},      {"Fuchsia", 0xFF00FF},        {"Türkis", 0xFFFF00},  {"Weiss", 0xFFFFFF},
};

QIcon swatch(const QColor &color)
{
    QPixmap pixmap(24, 14);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    p.setBrush(color);
    // The outline ends at 23,13, so it stays inside the 24 by 14 pixmap, the icon size set in the
    // constructor.
    p.drawRect(0, 0, 23, 13);
    return QIcon(pixmap);
}
} // namespace

ColorBox::ColorBox(QWidget *parent) : QComboBox(parent)
{
    setIconSize(QSize(24, 14));
    for (const NamedColor &c : kColors)
        addColor(QString::fromUtf8(c.name), c.value);
    addItem("Andere Farbe...");
    // This is set only after the named colours were added; while they were added m_otherIndex was
    // -1, so addColor appended them.
    m_otherIndex = count() - 1;
    connect(this, &QComboBox::activated, this, &ColorBox::chosen);
    setColorValue(0xC0C0C0);
}

QColor ColorBox::toColor(int value)
{
    // Traced example: 0x0080FF gives red 0xFF, green 0x80 and blue 0x00.
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

int ColorBox::fromColor(const QColor &color)
{
    return color.red() | color.green() << 8 | color.blue() << 16;
}

int ColorBox::colorValue() const
{
    return m_value;
}

int ColorBox::addColor(const QString &name, int value)
{
    const int at = m_otherIndex < 0 ? count() : m_otherIndex;
    insertItem(at, swatch(toColor(value)), name, value);
    if (m_otherIndex >= 0)
        ++m_otherIndex;
    return at;
}

void ColorBox::setColorValue(int value)
{
    // Bits above the low 24 are dropped so the value matches stored items. An unlisted colour is
    // named by its upper-case #RRGGBB text: 0x0080FF becomes "#FF8000".
    m_value = value & 0xFFFFFF;
    int i = findData(m_value);
    if (i < 0)
        i = addColor(toColor(m_value).name().toUpper(), m_value);
    setCurrentIndex(i);
}

void ColorBox::chosen(int index)
{
    // Any named or added entry sets the value directly from its item data.
    if (index != m_otherIndex) {
        m_value = itemData(index).toInt();
        emit colorChosen(m_value);
        return;
    }
    QColorDialog dialog(toColor(m_value), this);
    dialog.setWindowTitle("Farbe");
    if (RunDialog(dialog) == QDialog::Accepted && dialog.currentColor().isValid()) {
        setColorValue(fromColor(dialog.currentColor()));
        emit colorChosen(m_value);
    } else {
        // The box now shows "Andere Farbe...", so the item of the old value is selected again; no
        // signal is emitted.
        setColorValue(m_value); // back to the colour before
    }
}
