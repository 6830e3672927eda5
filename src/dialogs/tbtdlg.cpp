/*
 * Attaches small tool buttons beside labels and line edits, each doing a job by its kind: picking
 * a date from a calendar, writing today's date, or opening a web or mail address. Add creates an
 * entry holding the control, its button, a name and a kind, and makes it the current entry in
 * Data. setOpt, rText, wText, rIni and wIni all act on that current entry, so a caller selects one
 * first with Add or rData. Clicks arrive at BtClick, where handlers may stop them before the
 * kind's action runs. The dialog itself is the calendar window that CalExec shows.
 */
#include "tbtdlg.h"

#include "dbcontrols.h"
#include "dialogdriver.h"
#include "errors.h"
#include "files.h"
#include "messages.h"
#include "numbers.h"
#include "settingsfile.h"
#include "textfields.h"
#include "userformats.h"
#include "dates.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TBtDlg *BtDlg = nullptr;

namespace {
// Maps an entry's kind to the Glyph number drawn on its button; -1 leaves the button without an
// icon.
int glyphOfKind(const QString &kind)
{
    if (kind == "web")
        return 14;
    if (kind == "mail")
        return 15;
    if (kind == "cal")
        return 9;
    if (kind == "date")
        return 10;
    return -1;
}

DbControlBinding *bindingOf(QWidget *c)
{
    // Only a binding that is a direct child counts; a control without one yields null.
    return c ? c->findChild<DbControlBinding *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}
} // namespace

QPixmap TBtDlg::Glyph(int n)
{
    QPixmap pic(16, 16);
    pic.fill(Qt::transparent);
    QPainter p(&pic);
    p.setRenderHint(QPainter::Antialiasing);
    switch (n) {
    case 9: // a month calendar
        p.setPen(QColor(60, 60, 60));
        p.setBrush(Qt::white);
        p.drawRect(1, 2, 13, 12);
        p.fillRect(2, 3, 12, 3, QColor(200, 40, 40));
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                p.fillRect(3 + c * 3, 7 + r * 2, 1, 1, QColor(40, 40, 40));
        break;
    case 10: // a calendar sheet
        p.setPen(QColor(60, 60, 60));
        p.setBrush(Qt::white);
        p.drawRect(3, 1, 10, 13);
        p.fillRect(4, 2, 9, 3, QColor(200, 40, 40));
        p.setFont(QFont("Liberation Sans", 6, QFont::Bold));
        p.drawText(QRect(3, 5, 11, 9), Qt::AlignCenter, "1");
        break;
    case 14: // a globe
        p.setPen(QColor(20, 70, 150));
        p.setBrush(QColor(120, 180, 240));
        p.drawEllipse(1, 1, 13, 13);
        p.drawLine(8, 1, 8, 14);
        p.drawLine(1, 8, 14, 8);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(4, 1, 7, 13);
        break;
    case 15: // a written page
        p.setPen(QColor(60, 60, 60));
        p.setBrush(Qt::white);
        p.drawRect(3, 1, 10, 13);
        for (int y = 4; y < 13; y += 2)
            p.drawLine(5, y, 11, y);
        break;
    default: break;
    }
    return pic;
}

TBtDlg::TBtDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName("TBtDlg");
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    auto *layout = new QVBoxLayout(this);
    Calendar = new QCalendarWidget(this);
    Calendar->setObjectName("Calendar");
    Calendar->setGridVisible(true);
    Calendar->setLocale(QLocale(QLocale::German, QLocale::Germany)); // the program speaks German
    Calendar->installEventFilter(this);
    // Double clicks land on the calendar's inner widgets, so the filter goes on each child that
    // exists at this point.
    for (QWidget *w : Calendar->findChildren<QWidget *>())
        w->installEventFilter(this);
    layout->addWidget(Calendar);
    auto *row = new QHBoxLayout;
    row->addStretch();
    btOk = new QPushButton("&Ok", this);
    btOk->setObjectName("btOk");
    btCancel = new QPushButton("&Abbruch", this);
    btCancel->setObjectName("btCancel");
    row->addWidget(btOk);
    row->addWidget(btCancel);
    layout->addLayout(row);
    connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TBtDlg::~TBtDlg()
{
    // The buttons belong to the controls' parent widgets, not to this dialog, so they are deleted
    // here.
    Clear();
}

void TBtDlg::placeButton(TBtDlgData &e, bool right)
{
    if (!e.Bt || !e.Ctr)
        return;
    const QRect c = e.Ctr->geometry();
    // Right places the button directly after the control; left leaves one pixel between them. The
    // vertical position is kept.
    e.Bt->move(right ? c.x() + c.width() : c.x() - e.Bt->width() - 1, e.Bt->y());
}

TBtDlgData *TBtDlg::Add(QWidget *c, const QString &opt)
{
    QString rest = opt;
    const QString kind = CutField(rest, ";");
    auto e = std::make_unique<TBtDlgData>();
    e->Kind = kind;
    e->Ctr = c;
    e->Name = c ? c->objectName() : QString();
    // Parented like the control, so the control's geometry and the button's position use the same
    // coordinates.
    auto *bt = new QToolButton(c ? c->parentWidget() : nullptr);
    bt->setAutoRaise(true);
    bt->resize(20, 20);
    if (c) {
        int top = c->y();
        const int diff = c->height() - bt->height();
        // This centres the 20-pixel button on the control: a height of 25 moves it 3 down, a
        // height of 17 moves it 2 up.
        if (diff > 0)
            top += (diff + 1) / 2;
        else if (diff < 0)
            top += (diff - 1) / 2; // toward zero for negative numbers
        bt->move(c->x() - bt->width() - 1, top);
        bt->show();
    }
    const int glyph = glyphOfKind(kind);
    if (glyph >= 0) {
        bt->setIcon(QIcon(Glyph(glyph)));
        bt->setIconSize(QSize(16, 16));
    }
    connect(bt, &QToolButton::clicked, this, [this, bt] { RunGuarded([&] { BtClick(bt); }); });
    e->Bt = bt;
    // The new entry becomes current before setOpt, which acts on Data; Id is the entry's index at
    // creation.
    Data = e.get();
    m_entries.push_back(std::move(e));
    Data->Id = int(m_entries.size()) - 1;
    setOpt(rest);
    return Data;
}

void TBtDlg::setOpt(const QString &opt)
{
    if (!Data || !Data->Ctr)
        return;
    // Several options separated by ';' are applied in order, each one through this same function.
    if (opt.contains(';')) {
        QString rest = opt;
        while (!rest.isEmpty())
            setOpt(CutField(rest, ";"));
        return;
    }
    if (opt.isEmpty())
        return;
    QString value = opt;
    const QString key = CutField(value, ":");
    TBtDlgData &e = *Data;
    if (key == "l")
        placeButton(e, false);
    else if (key == "r")
        placeButton(e, true);
    else if (key == "h")
        e.Bt->setToolTip(value);
    else if (key == "n")
        e.Name = value;
    else if (key == "btn")
        e.Bt->setObjectName(value);
    else if (key == "click") {
        // Only labels and line edits get the filter; a mouse release on them then runs BtClick,
        // just as a click on the button would.
        if (qobject_cast<QLabel *>(e.Ctr) || qobject_cast<QLineEdit *>(e.Ctr))
            e.Ctr->installEventFilter(this);
    } else if (key == "e" || key == "E") {
        // Lower-case e or v disables or hides both the control and its button; upper-case enables
        // or shows them.
        e.Ctr->setEnabled(key == "E");
        e.Bt->setEnabled(key == "E");
    } else if (key == "v" || key == "V") {
        e.Ctr->setVisible(key == "V");
        e.Bt->setVisible(key == "V");
    } else if (key == "btx") {
        e.Bt->move(e.Bt->x() + ParseInt(value), e.Bt->y());
    } else if (key == "bty") {
        e.Bt->move(e.Bt->x(), e.Bt->y() + ParseInt(value));
    } else if (key == "img") {
        e.Bt->setIcon(QIcon(Glyph(ParseInt(value))));
    }
}

TBtDlgData *TBtDlg::rData(const QString &n, const QString &kind)
{
    Data = nullptr;
    for (const auto &e : m_entries)
        if (e->Name == n && (kind.isEmpty() || e->Kind == kind)) {
            Data = e.get();
            break;
        }
    return Data;
}

TBtDlgData *TBtDlg::rData(QObject *obj, const QString &kind)
{
    Data = nullptr;
    for (const auto &e : m_entries)
        if (obj && (e->Bt == obj || e->Ctr == obj) && (kind.isEmpty() || e->Kind == kind)) {
            Data = e.get();
            break;
        }
    return Data;
}

QString TBtDlg::rText() const
{
    if (!Data || !Data->Ctr)
        return {};
    if (auto *l = qobject_cast<QLabel *>(Data->Ctr))
        return l->text();
    if (auto *e = qobject_cast<QLineEdit *>(Data->Ctr))
        return e->text();
    return {};
}

void TBtDlg::wText(const QString &s)
{
    // Nothing is written when the text is unchanged or the control is disabled or hidden.
    if (!Data || !Data->Ctr || s == rText() || !Data->Ctr->isEnabled() || Data->Ctr->isHidden())
        return;
    if (auto *l = qobject_cast<QLabel *>(Data->Ctr)) {
        l->setText(s);
        return;
    }
    auto *edit = qobject_cast<QLineEdit *>(Data->Ctr);
    if (!edit)
        return;
    DbControlBinding *binding = bindingOf(edit);
    if (!binding) {
        edit->setText(s);
        return;
    }
    // A data-aware edit is written through its dataset.
    db::Dataset *ds = binding->source() ? binding->source()->dataset() : nullptr;
    if (!ds || !ds->canModify())
        return;
    // The record is opened for editing only from browse state: an empty dataset gets a new record,
    // otherwise the current record is edited.
    if (ds->state() == db::DatasetState::Browse) {
        if (ds->isEmpty())
            ds->append();
        else
            ds->edit();
    }
    ds->fieldByName(binding->fieldName())->setAsString(s);
}

QString TBtDlg::rIni(const QString &n, const QString &v) const
{
    if (!Data)
        return v;
    const QString value = ArrValue(Data->sl, n);
    // An empty stored value reads as the default, the same as a missing one.
    return value.isEmpty() ? v : value;
}

void TBtDlg::wIni(const QString &n, const QString &v)
{
    if (Data)
        ListValue(Data->sl, n, {}, 1, v);
}

void TBtDlg::Click(const QString &n, const QString &kind)
{
    // The click goes through the button's clicked connection, and so through BtClick.
    if (rData(n, kind) && Data->Bt)
        Data->Bt->click();
}

void TBtDlg::Del(const QString &n, const QString &kind)
{
    if (!rData(n, kind))
        return;
    TBtDlgData *gone = Data;
    delete gone->Bt.data();
    std::erase_if(m_entries, [gone](const auto &e) { return e.get() == gone; });
    // Data pointed into the erased entry, so it is cleared.
    Data = nullptr;
}

void TBtDlg::Clear()
{
    for (const auto &e : m_entries)
        delete e->Bt.data();
    m_entries.clear();
    Data = nullptr;
}

void TBtDlg::BtClick(QObject *sender)
{
    // Ok is reset on every click; only a double click in the calendar sets it again.
    Ok = false;
    if (!rData(sender, {}))
        return;
    TBtDlgData &e = *Data;
    // A handler that returns false stops the click. The entry's own handler runs first, then the
    // dialog's.
    if (e.onBtClick && !e.onBtClick(e))
        return;
    if (onBtClick && !onBtClick(e))
        return;
    const QString text = rText();
    if (e.Kind == "cal") {
        // The calendar opens on the date in the control. The chosen date is written back in the
        // user's short date format only when CalExec returns true.
        if (CalExec(ParseDate(text)))
            wText(dat.toString(userFormats().shortDateFormat));
    } else if (e.Kind == "date") {
        wText(Today().toString(userFormats().shortDateFormat));
    } else if (e.Kind == "web") {
        if (!text.isEmpty())
            OpenAddress(text);
    } else if (e.Kind == "mail") {
        if (!text.isEmpty())
            OpenAddress("mailto:" + text);
    }
}

bool TBtDlg::CalExec(QDate d)
{
    // A click while the calendar is showing closes it, and reports no date.
    if (isVisible()) {
        close();
        return false;
    }
    setWindowTitle(AppTitle());
    Calendar->setSelectedDate(d.isValid() ? d : Today());
    const int w = ParseInt(rIni("x", "0")), h = ParseInt(rIni("y", "0"));
    // A stored size of 10 pixels or less falls back to 200 by 240.
    resize(w > 10 ? w : 200, h > 10 ? h : 240);
    if (QWidget *owner = parentWidget())
        move(owner->geometry().center() - rect().center());
    Ok = false;
    const int result = RunDialog(*this);
    // The selected date is read even after a cancel; callers use dat only when true is returned.
    dat = Calendar->selectedDate();
    return result == QDialog::Accepted || Ok;
}

void TBtDlg::calendarDoubleClick(int yFromTop)
{
    // Double clicks on the month title and the arrows (the top 40 pixels) do nothing.
    if (yFromTop < 40)
        return;
    Ok = true;
    accept();
}

bool TBtDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && (w == Calendar || Calendar->isAncestorOf(w))) {
            // Mapped into the calendar's coordinates, so the 40-pixel title test measures from the
            // calendar's top, whichever child was hit.
            const QPoint p = w->mapTo(Calendar, static_cast<QMouseEvent *>(event)->position().toPoint());
            calendarDoubleClick(p.y());
        }
    }
    // The check on Data->Ctr limits this to the control itself, not to its button.
    if (event->type() == QEvent::MouseButtonRelease && rData(watched, {}) && Data->Ctr == watched)
        RunGuarded([&] { BtClick(watched); });
    // The event is passed on, so the control and the calendar still handle it themselves.
    return QDialog::eventFilter(watched, event);
}
