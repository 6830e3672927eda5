#pragma once
// A colour box: a drop-down list of named colours, each with its swatch, and "Andere Farbe..."
// for any other colour. Its value is the stored colour number, red in the low byte and blue in
// the high byte (0x00BBGGRR).

#include <QColor>
#include <QComboBox>

class ColorBox : public QComboBox {
    Q_OBJECT
public:
    explicit ColorBox(QWidget *parent = nullptr);

    int colorValue() const;
    // Selects the colour; one that is not in the list is added as an entry of its own.
    void setColorValue(int value);

    static QColor toColor(int value);
    static int fromColor(const QColor &color);

signals:
    // The user chose a colour (not emitted by setColorValue).
    void colorChosen(int value);

private:
    void chosen(int index);
    int addColor(const QString &name, int value);
    int m_value = 0;
    int m_otherIndex = -1; // the entry that opens the colour dialog
};
