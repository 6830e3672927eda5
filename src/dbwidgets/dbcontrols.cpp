/*
 * Binds one widget to one field of a data source: load copies the field into the widget, the
 * user's first change puts the dataset into edit, and store writes the widget back through the
 * field. The widget's kind, found by qobject_cast in a fixed order, decides both which signal
 * counts as a user change and how values move each way. m_loading keeps changes that load or
 * fillLookup make from counting as the user's, and m_modified marks typed text not yet stored, so
 * field updates arriving meanwhile do not overwrite it. The source calls store through the
 * registered updater, leaving the control stores too, and line edits warn when a paste would be
 * cut to the field's size.
 */
#include "dbcontrols.h"

#include "datasetmodel.h"
#include "errors.h"
#include "messages.h"
#include "numbers.h"
#include "numberstyle.h"
#include "radiogroup.h"
#include "rtfreader.h"
#include "rtfwriter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <memory>

using db::DatasetState;

DbControlBinding::DbControlBinding(QWidget *control, db::DataSource *source, const QString &fieldName)
    : QObject(control), m_control(control), m_source(source), m_fieldName(fieldName)
{
    // The handle is kept so the destructor can remove this updater from the source.
    m_updater = source->addUpdater([this] { store(); });
    connect(source, &db::DataSource::dataChanged, this, [this](db::Field *f) {
        // A change to another field is ignored; a change to this field reloads only when nothing
        // typed is pending, and a null field always reloads, dropping unstored text.
        if (!f || f == field())
            if (!m_modified || f == nullptr)
                load();
    });
    // Back in Browse state, typed text is either in the record or given up, so the flag is cleared
    // and the stored value shown.
    connect(source, &db::DataSource::stateChanged, this, [this] {
        if (m_source && m_source->dataset() && m_source->dataset()->state() == DatasetState::Browse) {
            m_modified = false;
            load();
        }
    });
    control->installEventFilter(this);
    // Text widgets only mark the change and store later (on leaving or when the source asks);
    // check boxes, radio groups and combo choices store at once, as one click is a whole value.
    if (auto *e = qobject_cast<QLineEdit *>(control))
        connect(e, &QLineEdit::textEdited, this, &DbControlBinding::userChanged);
    else if (auto *m = qobject_cast<QPlainTextEdit *>(control))
        connect(m, &QPlainTextEdit::textChanged, this, &DbControlBinding::userChanged);
    else if (auto *r = qobject_cast<QTextEdit *>(control))
        connect(r, &QTextEdit::textChanged, this, &DbControlBinding::userChanged);
    else if (auto *c = qobject_cast<QCheckBox *>(control))
        connect(c, &QCheckBox::clicked, this, [this] {
            userChanged();
            RunGuarded([this] { store(); });
        });
    else if (auto *g = qobject_cast<RadioGroup *>(control))
        connect(g, &RadioGroup::itemIndexChanged, this, [this] {
            // m_loading is set while load sets the group's index, and such a change must not count
            // as the user's.
            if (m_loading)
                return;
            userChanged();
            RunGuarded([this] { store(); });
        });
    else if (auto *sp = qobject_cast<QSpinBox *>(control))
        connect(sp, &QSpinBox::valueChanged, this, &DbControlBinding::userChanged);
    else if (auto *cb = qobject_cast<QComboBox *>(control)) {
        connect(cb, &QComboBox::activated, this, [this] {
            userChanged();
            RunGuarded([this] { store(); });
        });
        // Typing in an editable combo only marks it modified; the text is stored later, as a line
        // edit's is.
        if (cb->isEditable())
            connect(cb, &QComboBox::editTextChanged, this, [this] { userChanged(); });
    }
    // Shows the current value at once.
    load();
}

DbControlBinding::~DbControlBinding()
{
    // While the source still exists, its updater for this binding is removed, so it is not called
    // after the binding is gone.
    if (m_source)
        m_source->removeUpdater(m_updater);
}

db::Field *DbControlBinding::field() const
{
    // Null while the dataset is missing or closed, or when it has no field of that name; callers
    // take null as nothing to show or store.
    if (!m_source || !m_source->dataset() || !m_source->dataset()->active())
        return nullptr;
    return m_source->dataset()->findField(m_fieldName);
}

void DbControlBinding::userChanged()
{
    // Changes made by load itself are ignored.
    if (m_loading || !m_source || !m_source->dataset())
        return;
    db::Dataset *ds = m_source->dataset();
    // The first typed change puts a browsing dataset into edit; when that fails, the widget shows
    // the stored value again and nothing counts as modified.
    const bool started = RunGuarded([ds] {
        if (ds->state() == DatasetState::Browse)
            ds->edit();
    });
    if (!started) {
        load(); // the dataset cannot be edited: show its value again
        return;
    }
    m_modified = true;
}

void DbControlBinding::setLookup(db::Dataset *lookup, const QString &keyField, const QString &listField)
{
    m_lookup = lookup;
    m_keyField = keyField;
    m_listField = listField;
    fillLookup();
    load();
}

void DbControlBinding::fillLookup()
{
    // Only a combo box gets a list; other widgets ignore the lookup.
    auto *cb = qobject_cast<QComboBox *>(m_control.data());
    if (!cb || !m_lookup || !m_lookup->active())
        return;
    const db::Field *key = m_lookup->findField(m_keyField);
    QList<const db::Field *> list;
    // The list field may name several fields separated by semicolons; an item's text joins their
    // cell texts with two spaces, e.g. values x and y give "x  y", and names the lookup lacks are
    // skipped.
    for (const QString &name : m_listField.split(';', Qt::SkipEmptyParts))
        if (const db::Field *f = m_lookup->findField(name.trimmed()))
            list.append(f);
    // Without the key field or any list field the combo stays as it was.
    if (!key || list.isEmpty())
        return;
    // m_loading keeps userChanged from reacting while the combo is refilled.
    m_loading = true;
    cb->clear();
    for (int r = 0; r < m_lookup->recordCount(); ++r) {
        QStringList texts;
        for (const db::Field *f : list)
            texts.append(DatasetModel::cellText(*f, m_lookup->valueAt(r, f->index())));
        // The item's data is the key value, which store writes to the field and load finds again
        // with findData.
        cb->addItem(texts.join("  "), m_lookup->valueAt(r, key->index()));
    }
    m_loading = false;
    // Selects the field's value among the new items.
    load();
}

void DbControlBinding::setItemValues(const QStringList &values)
{
    m_itemValues = values;
    load();
}

void DbControlBinding::setAmount(bool on)
{
    m_amount = on;
    load();
}

void DbControlBinding::load()
{
    if (!m_control)
        return;
    const db::Field *f = field();
    const QVariant v = f ? f->value() : QVariant();
    const QString text = f ? f->displayText() : QString();
    m_loading = true;
    if (auto *e = qobject_cast<QLineEdit *>(m_control)) {
        // A longer value stored before stays whole in the edit.
        e->setMaxLength(std::max({textLimit(f), m_typedLimit, f ? int(f->asString().size()) : 0}));
        // A number style from the field's name comes first; setAmount gives the amount style only
        // to fields that have none.
        NumberStyle style = f ? numberStyleOf(f->name()) : NumberStyle::Plain;
        if (style == NumberStyle::Plain && m_amount)
            style = NumberStyle::Amount;
        // Styled text only for a number field that is not null; anything else shows the field's
        // string.
        if (f && !f->isNull() && db::isNumberKind(f->kind()) && style != NumberStyle::Plain)
            e->setText(styledNumberText(style, f->asFloat(), true));
        else
            e->setText(f ? f->asString() : QString());
        // Cleared so the edit's modified flag reflects only typing after this load.
        e->setModified(false);
    } else if (auto *m = qobject_cast<QPlainTextEdit *>(m_control)) {
        // Replaced only when different, so the cursor and undo history survive a reload of the
        // same text.
        if (m->toPlainText() != (f ? f->asString() : QString()))
            m->setPlainText(f ? f->asString() : QString());
    } else if (auto *r = qobject_cast<QTextEdit *>(m_control)) {
        // Rich text is kept as RTF (plain text in the field is shown as it is).
        loadRichText(*r->document(), f ? f->asString().toUtf8() : QByteArray(), r->font());
    } else if (auto *c = qobject_cast<QCheckBox *>(m_control)) {
        c->setChecked(f && f->asBoolean());
    } else if (auto *sp = qobject_cast<QSpinBox *>(m_control)) {
        sp->setValue(f ? int(f->asInteger()) : 0);
    } else if (auto *g = qobject_cast<RadioGroup *>(m_control)) {
        // Null selects nothing; with item values the stored string picks the item (not found gives
        // -1), otherwise the stored number is the index.
        if (!f || f->isNull())
            g->setItemIndex(-1);
        else if (!m_itemValues.isEmpty())
            g->setItemIndex(int(m_itemValues.indexOf(f->asString())));
        else
            g->setItemIndex(int(f->asInteger()));
    } else if (auto *cb = qobject_cast<QComboBox *>(m_control)) {
        if (m_lookup) {
            // The item whose data equals the field's value is selected; null selects none.
            int i = f && !f->isNull() ? cb->findData(v) : -1;
            if (i < 0 && f && !f->isNull()) { // a value the list lacks (a title typed elsewhere) still shows
                cb->addItem(f->asString(), v);
                i = cb->count() - 1;
            }
            cb->setCurrentIndex(i);
        } else {
            if (cb->lineEdit())
                cb->lineEdit()->setMaxLength(textLimit(f));
            cb->setCurrentText(f ? f->asString() : QString());
        }
    } else if (auto *l = qobject_cast<QLabel *>(m_control)) {
        l->setText(text);
    }
    m_loading = false;
}

int DbControlBinding::textLimit(const db::Field *f)
{
    // A text field takes no more than its size: the edit stops there instead of the post
    // cutting the text silently.
    constexpr int unlimited = 32767; // QLineEdit's own default
    // Only a String field with a positive size is limited, e.g. size 40 gives 40; any other field
    // gets 32767.
    return f && f->kind() == db::FieldKind::String && f->size() > 0 ? f->size() : unlimited;
}

QString DbControlBinding::controlText() const
{
    if (auto *e = qobject_cast<QLineEdit *>(m_control))
        return e->text();
    // Lines are stored with CRLF breaks.
    if (auto *m = qobject_cast<QPlainTextEdit *>(m_control))
        return m->toPlainText().replace('\n', "\r\n");
    if (auto *r = qobject_cast<QTextEdit *>(m_control))
        return QString::fromLatin1(saveRtf(*r->document())); // RTF is plain ASCII
    if (auto *cb = qobject_cast<QComboBox *>(m_control))
        return cb->currentText();
    return {};
}

void DbControlBinding::store()
{
    // Nothing typed since the last load or store: the record is left untouched.
    if (!m_modified || !m_control)
        return;
    db::Field *f = field();
    if (!f)
        return;
    if (auto *c = qobject_cast<QCheckBox *>(m_control)) {
        f->setValue(c->isChecked());
    } else if (auto *sp = qobject_cast<QSpinBox *>(m_control)) {
        f->setValue(sp->value());
    } else if (auto *g = qobject_cast<RadioGroup *>(m_control)) {
        const int i = g->itemIndex();
        if (i < 0)
            f->setValue(QVariant());
        else if (i < m_itemValues.size())
            f->setAsString(m_itemValues[i]);
        else
            f->setValue(i);
    } else if (auto *cb = qobject_cast<QComboBox *>(m_control); cb && m_lookup) {
        f->setValue(cb->currentIndex() < 0 ? QVariant() : cb->currentData());
    } else if (qobject_cast<QLabel *>(m_control)) {
        // Labels only display; nothing is stored and the flag stays.
        return;
    } else {
        f->setAsString(controlText()); // a bad value raises here and the text stays
    }
    // Reached only when the field took the value; a raised error leaves the flag set, so the next
    // focus-out or updater call tries again.
    m_modified = false;
}

QString DbControlBinding::pasteWouldCut() const
{
    auto *e = qobject_cast<QLineEdit *>(m_control.data());
    const db::Field *f = field();
    if (!e || !f || e->isReadOnly())
        return {};
    // Room is what the edit can still take once the selection is replaced: limit 40, text 30 with
    // 5 selected gives 15, and a longer clipboard text gets the message.
    const qsizetype room = e->maxLength() - (e->text().size() - e->selectedText().size());
    const qsizetype pasted = QGuiApplication::clipboard()->text().size();
    return pasted <= room ? QString() : CutPasteMessage(pasted, f->displayLabel(), e->maxLength());
}

// The edit takes what fits; the user is told once the paste is done.
void DbControlBinding::tellAfterPaste(const QString &message)
{
    // Deferred to the event loop, so the message appears after the edit has inserted the text.
    if (!message.isEmpty())
        QTimer::singleShot(0, this, [message] { Msg(message, "w"); });
}

// The edit's own menu, whose "Einfügen" is told of as the key's is.
void DbControlBinding::showContextMenu(QContextMenuEvent *event)
{
    auto *e = qobject_cast<QLineEdit *>(m_control.data());
    // The menu belongs to this function and is deleted when exec returns.
    std::unique_ptr<QMenu> menu(e->createStandardContextMenu());
    const QString message = pasteWouldCut(); // measured before the menu's paste changes the text
    // The message is tied to the menu's paste action only when one is found.
    if (QAction *paste = EditMenuPasteAction(menu.get()))
        connect(paste, &QAction::triggered, this, [this, message] { tellAfterPaste(message); });
    menu->exec(event->globalPos());
}

QAction *EditMenuPasteAction(const QWidget *menu)
{
    // Named so by later versions of Qt; before, only its shortcut, shown after a tab, tells it.
    const QString key = "\t" + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    // Matched by object name, else by a text ending in a tab and the native paste shortcut.
    for (QAction *a : menu->findChildren<QAction *>())
        if (a->objectName() == "edit-paste" || (!key.isEmpty() && a->text().endsWith(key)))
            return a;
    return nullptr;
}

bool DbControlBinding::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees the key before the edit, so the room is measured before the paste; the event
    // still goes on to the edit.
    if (watched == m_control && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste))
        tellAfterPaste(pasteWouldCut());
    // Only a line edit bound to an existing field gets this menu; returning true keeps the edit's
    // standard menu from opening as well.
    if (watched == m_control && event->type() == QEvent::ContextMenu && qobject_cast<QLineEdit *>(m_control)
        && field()) {
        showContextMenu(static_cast<QContextMenuEvent *>(event));
        return true;
    }
    if (watched == m_control && event->type() == QEvent::FocusOut && m_modified) {
        // Leaving the control writes its text and shows the value as it was read ("19.90"
        // typed as a price shows "19,90"); a value the field cannot take is reported and the
        // text stays for the user to correct.
        if (RunGuarded([this] { store(); }) && qobject_cast<QLineEdit *>(m_control))
            load();
    }
    return QObject::eventFilter(watched, event);
}

QString CutPasteMessage(qsizetype pasted, const QString &fieldLabel, int limit)
{
    // The limit passed is the edit's maximum length, which load may have raised above the field's
    // size.
    return QString("Der eingefügte Text hat %1 Zeichen, das Feld \"%2\" fasst nur %3. Eingefügt ist nur der Anfang.")
        .arg(pasted)
        .arg(fieldLabel)
        .arg(limit);
}

DbControlBinding *BindDbControl(QWidget *control, db::DataSource *source, const QString &fieldName)
{
    // The binding is a child of the control and is deleted with it.
    return new DbControlBinding(control, source, fieldName);
}

DbControlBinding *BindDbLookupCombo(QComboBox *combo, db::DataSource *source, const QString &fieldName,
                                    db::Dataset *lookup, const QString &keyField, const QString &listField)
{
    auto *b = new DbControlBinding(combo, source, fieldName);
    // setLookup fills the combo and loads again, now that the lookup items are there.
    b->setLookup(lookup, keyField, listField);
    return b;
}
