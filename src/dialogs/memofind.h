#pragma once
// The find and the replace dialog of the editors: the text to find, the options,
// and for replacing the new text. Not modal: the editor acts on each button's signal.

#include "memotext.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class MemoFindDialog : public QDialog {
    Q_OBJECT
public:
    MemoFindDialog(bool replace, QWidget *parent);

    MemoFind find() const;
    QString replacement() const;
    void setFindText(const QString &text);

    QLineEdit *eFind, *eReplace = nullptr;
    QCheckBox *cbCase, *cbWord;
    QRadioButton *rbUp, *rbDown;
    QPushButton *btNext, *btReplace = nullptr, *btReplaceAll = nullptr;

signals:
    void findNext();
    void replaceOne();
    void replaceAll();
};
