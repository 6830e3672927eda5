/*
 * Creates panel controls at absolute positions, gives each its object name, and binds the data
 * controls to one field of a data source through BindDbControl.
 */
#include "panelcontrols.h"

#include "dbcontrols.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

QLabel *PlaceLabel(QWidget *parent, const QString &name, const QString &text, int x, int y, int width)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    // A label sits 3 pixels below its row's top so it lines up with a kRowHeight-high edit. A
    // positive width gives it kRowHeight - 4 = 17 pixels of height; the default width of 0 sizes
    // it to its text instead.
    l->move(x, y + 3);
    if (width > 0)
        l->resize(width, kRowHeight - 4);
    else
        l->adjustSize();
    return l;
}

QLineEdit *PlaceDbEdit(QWidget *parent, const QString &name, db::DataSource *source,
                       const QString &field, int x, int y, int width)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    // Edits take exactly one row's height, kRowHeight (21), at the given place.
    e->setGeometry(x, y, width, kRowHeight);
    BindDbControl(e, source, field);
    return e;
}

QCheckBox *PlaceDbCheck(QWidget *parent, const QString &name, const QString &text,
                        db::DataSource *source, const QString &field, int x, int y, int width)
{
    auto *c = new QCheckBox(text, parent);
    c->setObjectName(name);
    c->setGeometry(x, y, width, kRowHeight);
    BindDbControl(c, source, field);
    return c;
}

QPlainTextEdit *PlaceDbMemo(QWidget *parent, const QString &name, db::DataSource *source,
                            const QString &field, const QRect &place)
{
    auto *m = new QPlainTextEdit(parent);
    m->setObjectName(name);
    m->setGeometry(place);
    // Tab moves on to the next control instead of being typed into the memo, so the panel's tab
    // order passes through it.
    m->setTabChangesFocus(true);
    BindDbControl(m, source, field);
    return m;
}
