#pragma once
// Data-aware controls: a line edit, memo, rich-text edit (its field holds RTF), check box, spin
// box, radio group, lookup combo box or label bound to a field of a data source. Typing puts the dataset into edit state;
// leaving the control (or posting) writes the text into the field and shows the value as read;
// a value the field cannot take shows the field's error and keeps the control's text. An edit
// bound to a text field takes no more characters than the field's size.

#include "datasource.h"

#include <QObject>
#include <QPointer>

class QAction;
class QComboBox;
class QContextMenuEvent;
class QWidget;

class DbControlBinding : public QObject {
    Q_OBJECT
public:
    // The binding belongs to the control and ends with it.
    DbControlBinding(QWidget *control, db::DataSource *source, const QString &fieldName);
    ~DbControlBinding() override;

    // Shows the field's value in the control.
    void load();
    // Writes the control's value into the field; raises the field's error.
    void store();
    bool modified() const { return m_modified; }
    db::DataSource *source() const { return m_source; }
    const QString &fieldName() const { return m_fieldName; }

    // A lookup combo box lists the values of listField from the lookup dataset and stores the
    // keyField of the chosen row. Several list fields ("MwStC;Satz;MwStText") are shown side by
    // side. Filling again takes what the lookup dataset holds now.
    void setLookup(db::Dataset *lookup, const QString &keyField, const QString &listField);
    void fillLookup();
    db::Dataset *lookup() const { return m_lookup; }
    // A radio group stores values[i] for item i instead of the item index.
    void setItemValues(const QStringList &values);
    // A line edit shows the field's number as an amount with two decimals (no thousands
    // separators, so the text reads back as it stands). Fields named as amounts or unit prices
    // (numberstyle.h) are shown so without it; a unit price keeps its decimals either way.
    void setAmount(bool on);
    // The most characters an edit bound to the field takes: a text field's size.
    static int textLimit(const db::Field *f);
    // An edit whose field keeps a shorter form of the typed text (an IBAN without its spaces,
    // a country code for its name) takes up to this many characters; the field's own check
    // sees that the stored form fits.
    void setTypedLimit(int limit) { m_typedLimit = limit; load(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    db::Field *field() const;
    void userChanged();
    // A paste the edit must cut is told (the edit takes the part that fits).
    // What the user is told when the clipboard's text is longer than the room the edit has
    // (the edit takes only the beginning); empty when it fits. Asked before the paste.
    QString pasteWouldCut() const;
    void tellAfterPaste(const QString &message);
    void showContextMenu(QContextMenuEvent *event);
    QString controlText() const;

    QPointer<QWidget> m_control;
    QPointer<db::DataSource> m_source;
    QString m_fieldName;
    int m_updater = 0;
    bool m_loading = false;
    bool m_modified = false;
    bool m_amount = false;
    int m_typedLimit = 0;
    db::Dataset *m_lookup = nullptr;
    QString m_keyField, m_listField;
    QStringList m_itemValues;
};

// What the user reads when a paste into an edit of a text field had to be cut.
QString CutPasteMessage(qsizetype pasted, const QString &fieldLabel, int limit);

// The "Einfügen" of an edit's own context menu.
QAction *EditMenuPasteAction(const QWidget *menu);
DbControlBinding *BindDbControl(QWidget *control, db::DataSource *source, const QString &fieldName);
DbControlBinding *BindDbLookupCombo(QComboBox *combo, db::DataSource *source, const QString &fieldName,
                                    db::Dataset *lookup, const QString &keyField, const QString &listField);
