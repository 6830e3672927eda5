/*
 * Keeps one background colour number for the program and lets this dialog pick it. A click in the
 * list or a move of a slider ends in recolour, which stores the number in m_colour and paints only
 * this dialog; the other windows change only when btSaveClick writes FormColor and calls
 * ColorizeForms. execute restores the earlier number when the dialog is not accepted. The flag
 * m_loading keeps the sliders from reporting back while loadColour sets them.
 */
#include "tskin.h"

#include "dialogdriver.h"
#include "errors.h"
#include "numbers.h"
#include "settingsfile.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSlider>
#include <QToolBar>
#include <QVBoxLayout>

TSkin *Skin = nullptr;

// Built once, on the first call; ListBox1Click indexes it by list row, so the rows the constructor
// adds must keep this order.
const QList<NamedColour> &TSkin::namedColours()
{
    static const QList<NamedColour> colours = {
        {"Klassisch (hellgrau)", kButtonFaceColour}, {"Hellblau", 16769495}, {"Hellrot", 13820159},
        {"Hellgrün", 14024661}, {"Hellbraun", 12772065}, {"Hellbraun II", 6538997}, {"Blau", 16756883},
        {"Gelb", 10223615}, {"Orange", 4760831}, {"Rot", 5916927}, {"Grün", 12253225}, {"Gras", 8454016},
        {"Sand", 13302015}, {"Braun", 10992086}, {"Grau", 14342874}, {"Pink", 14862079},
        {"Grünblau", 15389113}, {"Himmelblau", 15780518}, {"Mischgrün", 12639424}, {"Weiss", 16777215}};
    return colours;
}

QColor ColourOf(int number)
{
    const Rgb rgb = SplitColor(number);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

namespace {
// Without auto-fill, the Window colour of the palette would not be painted behind the widget.
void paintBackground(QWidget *w, const QColor &c)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// Children are handled before their parent; of all widgets only toolbars and windows get a colour,
// and toolbars also keep it in the property gradientEndColor.
void colorize(QWidget *w, int colour)
{
    for (QObject *child : w->children())
        if (auto *cw = qobject_cast<QWidget *>(child))
            colorize(cw, colour);
    if (auto *bar = qobject_cast<QToolBar *>(w)) {
        // A gradient bar ends in the colour; the button face becomes a light grey for it.
        const QColor end = colour == kButtonFaceColour ? QColor(214, 214, 214) : ColourOf(colour);
        paintBackground(bar, end);
        bar->setProperty("gradientEndColor", end);
    } else if (w->isWindow()) {
        paintBackground(w, ColourOf(colour));
    }
}
} // namespace

// With a null root, every top-level widget of the application is coloured.
void ColorizeForms(int colour, QWidget *root)
{
    if (root) {
        colorize(root, colour);
        return;
    }
    for (QWidget *w : QApplication::topLevelWidgets())
        colorize(w, colour);
}

TSkin::TSkin(QWidget *parent) : QDialog(parent)
{
    setObjectName("TSkin");
    setWindowTitle("Skin");
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    bar->setObjectName("ToolBar1");
    bar->addAction("Speichern", this, [this] { RunGuarded([this] { btSaveClick(); }); })->setObjectName("btSave");
    bar->addAction("Abbrechen", this, &QDialog::reject)->setObjectName("btCancel");
    layout->addWidget(bar);
    auto *heading = new QLabel("Hintergrundfarbe wählen", this);
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);
    layout->addWidget(heading);

    auto *row = new QHBoxLayout;
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    // The items are added in namedColours order, so a row number is also the index into that list.
    for (const NamedColour &c : namedColours()) {
        auto *item = new QListWidgetItem(QString::fromUtf8(c.caption), ListBox1);
        item->setBackground(ColourOf(c.number));
        item->setForeground(palette().color(QPalette::WindowText));
        item->setSizeHint(QSize(180, 18));
    }
    ListBox1->setFixedWidth(200);
    row->addWidget(ListBox1);

    auto *white = new QWidget(this);
    white->setAutoFillBackground(true);
    QPalette wp = white->palette();
    wp.setColor(QPalette::Window, Qt::white);
    white->setPalette(wp);
    auto *right = new QVBoxLayout(white);
    pColWahl = new QLabel(white);
    pColWahl->setObjectName("pColWahl");
    pColWahl->setAlignment(Qt::AlignCenter);
    pColWahl->setMinimumSize(160, 80);
    pColWahl->setAutoFillBackground(true);
    right->addWidget(pColWahl);
    auto addSlider = [&](const char *name, const char *caption) {
        auto *line = new QHBoxLayout;
        line->addWidget(new QLabel(caption, white));
        auto *s = new QSlider(Qt::Horizontal, white);
        s->setObjectName(name);
        // A component below 120 cannot be shown; loadColour raises it to 120 on the slider only.
        s->setRange(120, 255);
        s->setValue(200);
        connect(s, &QSlider::valueChanged, this, &TSkin::sliderChanged);
        line->addWidget(s);
        right->addLayout(line);
        return s;
    };
    sliderR = addSlider("tr", "R");
    sliderG = addSlider("tg", "G");
    sliderB = addSlider("tb", "B");
    row->addWidget(white, 1);
    layout->addLayout(row);
    // Clicked or chosen with Enter; the list's own selection of a first row when it takes the
    // focus is no choice of the user's.
    auto picked = [this](QListWidgetItem *item) { ListBox1Click(ListBox1->row(item)); };
    connect(ListBox1, &QListWidget::itemClicked, this, picked);
    connect(ListBox1, &QListWidget::itemActivated, this, picked);
    // This call goes through recolour, so m_colour starts as 200 * 65536 + 200 * 256 + 200 =
    // 13158600, not as the member's initial value.
    sliderChanged(); // the preview starts at 200, 200, 200
    resize(460, 420);
}

void TSkin::Ini(int c)
{
    m_colour = ParseInt(IniRead({}, "FormColor", QString::number(c)));
    ColorizeForms(m_colour);
}

void TSkin::recolour(int colour)
{
    m_colour = colour;
    paintBackground(this, ColourOf(colour));
}

// With m_loading set, the three setValue calls return early in sliderChanged, which would
// otherwise replace the colour with the clamped slider values: a red of 40 shows the slider at
// 120, but m_colour keeps 40. The text is cleared because only slider colours get a hex label.
void TSkin::loadColour(int colour)
{
    m_loading = true;
    pColWahl->setText({});
    QPalette p = pColWahl->palette();
    p.setColor(QPalette::Window, ColourOf(colour));
    pColWahl->setPalette(p);
    const Rgb rgb = SplitColor(colour);
    sliderR->setValue(std::max<int>(rgb.red, 120));
    sliderG->setValue(std::max<int>(rgb.green, 120));
    sliderB->setValue(std::max<int>(rgb.blue, 120));
    m_loading = false;
    recolour(colour); // the sliders never alter a picked colour
}

void TSkin::execute()
{
    const int before = m_colour;
    loadColour(m_colour);
    if (RunDialog(*this) != QDialog::Accepted)
        m_colour = before; // a colour only picked is not the program's
}

// A row outside the list, such as -1 for no item, is ignored.
void TSkin::ListBox1Click(int row)
{
    if (row < 0 || row >= namedColours().size())
        return;
    loadColour(namedColours()[row].number);
}

void TSkin::sliderChanged()
{
    if (m_loading)
        return;
    const int r = sliderR->value(), g = sliderG->value(), b = sliderB->value();
    // The packing is the same as in NamedColour::number: r 200, g 150, b 120 give 120 * 65536 +
    // 150 * 256 + 200 = 7902920, labelled #C89678.
    const int colour = b * 65536 + g * 256 + r;
    pColWahl->setText(QString::asprintf("#%2.2X%2.2X%2.2X", r, g, b));
    QPalette p = pColWahl->palette();
    p.setColor(QPalette::Window, QColor(r, g, b));
    pColWahl->setPalette(p);
    recolour(colour);
}

void TSkin::btSaveClick()
{
    IniWrite({}, "FormColor", m_colour); // first: a colour that cannot be kept is not applied
    ColorizeForms(m_colour);
    accept();
}
