#pragma once
// The folder chooser: a title, an edit with the folder and a button that opens the folder
// picker.

#include <QDialog>

class QLabel;
class QLineEdit;
class QToolButton;

class TPathForm : public QDialog {
    Q_OBJECT
public:
    explicit TPathForm(QWidget *parent = nullptr);
    // True on OK with a folder; then Ordner holds it with a trailing separator.
    bool exec(const QString &t, QString &Ordner);
    void btPathClick();
    QLineEdit *edit() const { return edPath; }

private:
    QLabel *lTitel;
    QLineEdit *edPath;
    QToolButton *btPath;
    bool m_ok = false;
};

extern TPathForm *PathForm;
