/*
 * Builds a fixed-size message box from a DlgBoxLayout: a bold, coloured message on a white panel,
 * then label, edit or password rows, then one row of buttons. The message is wrapped twice. It is
 * first wrapped at 260 pixels to place the rows, then again at the final width, and the rows shift
 * by the height difference. Each button records whether it confirms before it accepts or rejects,
 * and resultText turns that and the edits' texts into one string.
 */
#include "dlgboxdialog.h"

#include "texts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 25;
constexpr int kEditHeight = 23;

QColor messageColour(const QString &name)
{
    if (name == "red")
        return Qt::red;
    if (name == "blue")
        return Qt::blue;
    if (name == "green")
        return QColor(0, 128, 0);
    // Any other colour name, empty included, gives navy.
    return QColor(0, 0, 128); // navy
}

int wrappedHeight(QLabel *label, int width)
{
    // Fixing the width first keeps the label at the width its height was measured for.
    label->setFixedWidth(width);
    return label->heightForWidth(width);
}
} // namespace

DlgBoxDialog::DlgBoxDialog(const QString &message, const DlgBoxLayout &box, QWidget *owner)
    : QDialog(owner)
{
    setObjectName("DlgBox");
    setWindowTitle(box.caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // With an owner, the dialog takes the owner's window colour.
    if (owner) {
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, owner->palette().color(QPalette::Window));
        setPalette(pal);
    }

    // The message stands on a white panel at the top, laid out first at the default width.
    auto *panel = new QWidget(this);
    panel->setObjectName("pMsg");
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);
    m_message = new QLabel(message, panel);
    m_message->setObjectName("lbMsg");
    m_message->setWordWrap(true);
    QFont font = m_message->font(); // the platform's own UI font
    font.setPointSize(10);
    font.setBold(true);
    m_message->setFont(font);
    QPalette msgPal = m_message->palette();
    msgPal.setColor(QPalette::WindowText, messageColour(box.colour));
    m_message->setPalette(msgPal);
    const int initialPanelWidth = 260;
    int labelHeight = wrappedHeight(m_message, initialPanelWidth - 6);
    int panelHeight = labelHeight + 8;
    panel->setGeometry(0, 0, initialPanelWidth, panelHeight);
    m_message->move(3, 4);

    // The first row starts 16 pixels below the message panel.
    int y = panelHeight + 16;
    for (const DlgBoxRow &row : box.rows) {
        y += row.extraGap;
        QWidget *w = nullptr;
        if (row.kind == DlgBoxRow::Kind::Label) {
            auto *label = new QLabel(row.text, this);
            label->setWordWrap(true);
            label->setGeometry(box.margin, y, box.contentWidth,
                               wrappedHeight(label, box.contentWidth));
            w = label;
        } else {
            auto *edit = new QLineEdit(row.text, this);
            if (row.kind == DlgBoxRow::Kind::Password)
                edit->setEchoMode(QLineEdit::Password);
            edit->setGeometry(box.margin, y, box.contentWidth, kEditHeight);
            m_edits.append(edit);
            w = edit;
        }
        m_rows.append(w);
        // QRect::bottom is one less than top plus height, hence the +1; each row then starts 3
        // pixels below the previous one.
        y = w->geometry().bottom() + 1 + 3;
    }
    y += box.trailingGap;

    // The message is laid out again over the final width; the rows follow its growth.
    int clientWidth = box.clientWidth;
    // With margin 8 and three buttons, this is 8+2+300+8 = 318, so the client is at least 318
    // wide.
    const int buttonsRight = box.margin + 2 + int(box.buttons.size()) * kButtonWidth + box.margin;
    clientWidth = std::max(clientWidth, buttonsRight); // never cut a button off
    labelHeight = wrappedHeight(m_message, clientWidth - 6);
    const int newPanelHeight = labelHeight + 8;
    panel->setGeometry(0, 0, clientWidth, newPanelHeight);
    // A message 40 high at 254 pixels and 20 high at the final width shrinks the panel from 48 to
    // 28, and every row moves up 20.
    const int delta = newPanelHeight - panelHeight;
    if (delta != 0) {
        for (QWidget *w : m_rows)
            w->move(w->x(), w->y() + delta);
        y += delta;
    }

    // With rows, y-3 takes back the spacing left after the last row. Without rows, the buttons sit
    // where the first row would have started, plus the trailing gap. Either way they get a further
    // 6 pixels.
    const int buttonTop = (m_rows.isEmpty() ? newPanelHeight + 16 + box.trailingGap : y - 3) + 6;
    int x = box.margin + 2;
    for (const QString &kind : box.buttons) {
        addButton(kind, x, buttonTop);
        x += kButtonWidth;
    }
    // The height leaves 10 pixels below the buttons.
    setFixedSize(clientWidth, buttonTop + kButtonHeight + 10);
    // The dialog is centred over its owner.
    if (owner)
        move(owner->geometry().center() - rect().center());
    if (!m_edits.isEmpty())
        m_edits.first()->setFocus();
}

void DlgBoxDialog::addButton(const QString &kind, int x, int y)
{
    QString caption;
    bool confirms = false;
    bool isDefault = false;
    // Any kind not named here, "can" included, becomes Cancel, which rejects.
    if (kind == "ok") {
        caption = QStringLiteral("OK");
        confirms = isDefault = true;
    } else if (kind == "yes") {
        caption = Tr("yes", "Ja");
        confirms = isDefault = true;
    } else if (kind == "dis") {
        // Discarding confirms but is never what Enter does.
        caption = Tr("discard", "Verwerfen");
        confirms = true;
    } else if (kind == "no") {
        caption = Tr("no", "Nein");
    } else {
        caption = Tr("cancel", "Abbrechen");
    }
    auto *b = new QPushButton(caption, this);
    b->setObjectName("bt" + kind);
    b->setGeometry(x, y, kButtonWidth, kButtonHeight);
    b->setDefault(isDefault);
    b->setAutoDefault(isDefault);
    // m_confirmed is set before accept or reject, so resultText read afterwards reflects the
    // button clicked. Closing with Escape or the title bar leaves it false.
    connect(b, &QPushButton::clicked, this, [this, confirms] {
        m_confirmed = confirms;
        if (confirms)
            accept();
        else
            reject();
    });
    m_buttons.append(b);
    // This finds Discard only when "dis" was listed before "can" in the buttons.
    if (kind == "can" && findChild<QPushButton *>("btdis"))
        b->setFocus(); // beside "Verwerfen", keeping is what a stray key does
}

QString DlgBoxDialog::resultText() const
{
    // The Escape character (27) marks a dialog that was not confirmed.
    if (!m_confirmed)
        return QString(QChar(27));
    if (m_edits.isEmpty())
        return QStringLiteral("ok");
    QStringList texts;
    for (const QLineEdit *e : m_edits)
        texts.append(e->text());
    // Several edits are joined with CR LF in row order.
    return texts.join("\r\n");
}
