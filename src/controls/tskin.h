#pragma once
// The colour scheme: one background colour for every window of the program, chosen in the
// dialog "Skin" from named colours or with three sliders, kept in the setting FormColor.

#include <QDialog>
#include <QList>

class QLabel;
class QListWidget;
class QSlider;

struct NamedColour {
    const char *caption;
    int number; // blue * 65536 + green * 256 + red; the first is the system's button face
};

// The system colour of button faces, as settings store it.
constexpr int kButtonFaceColour = int(0xFF00000Fu);

class TSkin : public QDialog {
    Q_OBJECT
public:
    explicit TSkin(QWidget *parent = nullptr);

    static const QList<NamedColour> &namedColours();

    // Reads FormColor (default c) and applies it to the whole program.
    void Ini(int c);
    int colour() const { return m_colour; }

    // Shows the dialog modally with the current colour.
    void execute();
    void ListBox1Click(int row);
    void sliderChanged();
    void btSaveClick();

    QLabel *preview() const { return pColWahl; }
    QSlider *slider(int i) const { return i == 0 ? sliderR : i == 1 ? sliderG : sliderB; }

private:
    void loadColour(int colour);
    void recolour(int colour);

    QListWidget *ListBox1;
    QLabel *pColWahl;
    QSlider *sliderR, *sliderG, *sliderB; // the sliders "tr", "tg", "tb"
    int m_colour = 15780518;
    bool m_loading = false;
};

// The colour of a colour number (system colours resolved).
QColor ColourOf(int number);
// Applies the colour below root (every window of the program when root is null).
void ColorizeForms(int colour, QWidget *root = nullptr);

extern TSkin *Skin;
