/*
 * Keeps a list of TKButton objects and a current one, Bt, with its index Bti, which most calls set
 * and later calls act on. Add creates a button, makes it current, copies settings from BtClone and
 * chains the previous button to it through Next. The picture and colour calls then work on Bt.
 * Lookups by name or object leave their result current, and the name-list operations run rBt for
 * each comma-separated name.
 */
#include "tkbtform.h"

#include "files.h"
#include "textfields.h"

#include <QApplication>
#include <QRandomGenerator>

TkbtForm *kbtForm = nullptr;

TkbtForm::TkbtForm(QObject *parent) : QObject(parent)
{
    setObjectName("TkbtForm");
}

TKButton *TkbtForm::Add(const QString &n, const QString &caption, QWidget *parent, int img)
{
    BtOld = Bt;
    if (!parent && BtClone)
        parent = BtClone->parentWidget();
    auto *b = new TKButton(SetOwner ? parent : nullptr);
    if (!SetOwner && parent)
        b->setParent(parent); // shown inside the parent all the same
    Bt = b;
    b->setObjectName(n);
    m_list.append(b);
    Bti = int(m_list.size()) - 1;
    if (BtClone)
        BtClone->Clone(b, "x");
    // An empty caption falls back to the Captions entry under the button's name.
    b->setCaption(caption.isEmpty() ? ArrValue(Captions, n) : caption);
    if (onBtClick)
        connect(b, &TKButton::clicked, this, [this, b] { onBtClick(b); });
    if (UseAutoColor)
        AutoColor();
    if (img >= 0)
        AddImg(img, nullptr);
    // Only buttons that share a parent are chained.
    if (BtOld && BtOld->parentWidget() == b->parentWidget())
        BtOld->Next = b;
    return b;
}

void TkbtForm::AddImg(int i, const QList<QPixmap> *iList)
{
    if (!Bt)
        return;
    const QList<QPixmap> *list = iList ? iList : ImgList;
    if (!list)
        return;
    // In mono-colour mode the picture is copied from the list and recoloured, and BtMonoColor sets
    // ImageIndex to -1. An out-of-range index recolours the existing picture.
    if (UseMonoColor) {
        if (i >= 0 && i < list->size())
            Bt->Picture[0] = list->at(i);
        BtMonoColor(MonoColor, MonoToleranz);
        Bt->update();
        return;
    }
    Bt->ImageList = list;
    Bt->ImageIndex = i;
    Bt->update();
}

void TkbtForm::AddResImg(const QString &n)
{
    if (!Bt)
        return;
    QPixmap pic;
    if (!pic.loadFromData(LoadResourceText(n)))
        return;
    Bt->setPicture(pic);
    if (UseMonoColor)
        BtMonoColor(MonoColor, MonoToleranz);
}

TKButton *TkbtForm::rBt(const QString &n)
{
    // Otherwise Bt and Bti are reset, so a failed lookup leaves no current button. The first
    // button with the name wins.
    if (Bt && Bt->objectName() == n)
        return Bt;
    Bt = nullptr;
    Bti = -1;
    for (int i = 0; i < m_list.size(); ++i)
        if (m_list[i] && m_list[i]->objectName() == n) {
            Bt = m_list[i];
            Bti = i;
            break;
        }
    return Bt;
}

TKButton *TkbtForm::rBt(QObject *obj)
{
    if (obj && obj == Bt)
        return Bt;
    Bt = nullptr;
    Bti = -1;
    if (!obj)
        return nullptr;
    for (int i = 0; i < m_list.size(); ++i)
        if (m_list[i] == obj) {
            Bti = i;
            Bt = m_list[i];
        }
    return Bt;
}

TKButton *TkbtForm::NextBt(QObject *obj)
{
    Bt = nullptr;
    Bti = -1;
    if (!obj)
        return nullptr;
    // The search starts after obj's last position and skips null entries. With [A, null, C],
    // NextBt(A) gives C; an obj not in the list starts the search at the first button.
    int start = 0;
    for (int i = 0; i < m_list.size(); ++i)
        if (m_list[i] == obj)
            start = i + 1;
    for (int i = start; i < m_list.size(); ++i)
        if (m_list[i]) {
            Bt = m_list[i];
            Bti = i;
            return Bt;
        }
    return nullptr;
}

template <typename F> void TkbtForm::forNames(const QString &names, F f)
{
    QString rest = names;
    // Each name goes through rBt, so afterwards Bt is the last name's button, or null if that name
    // was not found.
    while (!rest.isEmpty()) {
        const QString n = CutField(rest, ",");
        if (!n.isEmpty() && rBt(n))
            f(Bt.data());
    }
}

void TkbtForm::setVisible(const QString &names, bool visible)
{
    forNames(names, [visible](TKButton *b) { b->setVisible(visible); });
}

void TkbtForm::setEnabled(const QString &names, bool enabled)
{
    forNames(names, [enabled](TKButton *b) { b->setEnabled(enabled); });
}

void TkbtForm::delBt(const QString &names)
{
    // Otherwise each named button is removed at Bti, which rBt has just set, and then deleted.
    if (names == "*") {
        Clear();
        return;
    }
    forNames(names, [this](TKButton *b) {
        m_list.removeAt(Bti);
        delete b;
        Bt = nullptr;
        Bti = -1;
    });
}

void TkbtForm::getButtons(QObject *co, const TGetKBtProc &setBt)
{
    const TGetKBtProc &proc = setBt ? setBt : getBtProc;
    if (!proc)
        return;
    // Children are visited before their parent. The code argument is always empty here.
    std::function<void(QObject *)> visit = [&](QObject *o) {
        for (QObject *child : o->children())
            visit(child);
        if (auto *b = qobject_cast<TKButton *>(o))
            proc(b, QString());
    };
    if (co) {
        visit(co);
        return;
    }
    for (QWidget *w : QApplication::topLevelWidgets())
        visit(w);
}

void TkbtForm::getButtons(const QString &names, const TGetKBtProc &setBt, const QString &code)
{
    if (!setBt)
        return;
    if (names == "*") {
        for (const auto &b : m_list)
            if (b)
                setBt(b, code);
        return;
    }
    forNames(names, [&](TKButton *b) { setBt(b, code); });
}

void TkbtForm::BtMonoColor(const QColor &c, int toleranz)
{
    if (!Bt || Bt->Picture[0].isNull())
        return;
    const QImage grey = TKButton::PicGray(Bt->Picture[0].toImage());
    Bt->Picture[0] = QPixmap::fromImage(TKButton::PicMonoColor(grey, c, toleranz));
    Bt->ImageIndex = -1;
}

void TkbtForm::AutoColor()
{
    if (!Bt)
        return;
    auto *rng = QRandomGenerator::global();
    // bounded(125) gives 0 to 124, so each channel is 125 to 249 and the colour is always light.
    const int r = 125 + int(rng->bounded(125)), g = 125 + int(rng->bounded(125)), b = 125 + int(rng->bounded(125));
    Bt->setColor(QColor(r, g, b));
}

void TkbtForm::Clear()
{
    for (const auto &b : m_list)
        delete b.data();
    m_list.clear();
    Bt = nullptr;
    BtOld = nullptr;
    Bti = -1;
}
