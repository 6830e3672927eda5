#pragma once
// vCard exchange: the current record or all records of a dataset as vCards in a message, on
// the clipboard or in a file, and vCards from the clipboard or a file as new records. A map
// names the field of each vCard item, so the one window serves the address book and invoices.

#include "vcardexchange.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QMimeData;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

class TdbVcf : public QDialog {
    Q_OBJECT
public:
    explicit TdbVcf(QWidget *parent = nullptr);

    // Remembers the dataset; a map that is not empty replaces the one before; the reading
    // buttons are shown only with imp. Shows the window modally.
    void exec(db::Dataset *ds, const QString &map, bool imp);
    // The same without showing the window (the buttons' work can then be called directly).
    void prepare(db::Dataset *ds, const QString &map, bool imp);

    // The buttons' work.
    void btShowClick();
    void btCopyClick(bool all);
    void btExpClick(bool all);
    void btPastClick();
    void btImpClick();

    QStringList VCard; // the text last written or read
    int ct = 0;        // cards written or read by the last action
    QStringList Log;   // what the last reading cut or could not store, shown in the window

    QPushButton *btShow, *btCopy, *btCopyx, *btExp, *btExpx, *btPast, *btImp, *btClose;
    QLabel *lLog;
    QPlainTextEdit *lbLog;

private:
    void mkVCard(const QString &fileName, bool all);
    // Reads the text's cards into new records and tells how many.
    void readCards(const QString &text);
    QPushButton *addButton(const QString &caption, const QString &name, const std::function<void()> &work);
    void showLog();

    QVBoxLayout *m_buttons;
    db::Dataset *m_ds = nullptr;
    VCardMap m_map;
};

// The clipboard content of vCards: the text, and the same as "text/vcard" and "text/x-vcard".
QMimeData *VCardMimeData(const QString &text);
// vCard text from clipboard content: "text/vcard", else "text/x-vcard", else the plain text.
QString VCardTextOfMime(const QMimeData *mime);

extern TdbVcf *dbVcf;
