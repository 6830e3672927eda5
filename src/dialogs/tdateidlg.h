#pragma once
// The source/target file dialog of backup and restore: two file names, each chosen with its
// own button when the option string allows it ("<" the source, ">" the target).

#include <QDialog>

class QLabel;
class QPushButton;
class PathLabel;

class TDateiDlg : public QDialog {
    Q_OBJECT
public:
    explicit TDateiDlg(QWidget *parent = nullptr);

    // True when the user confirmed two different files; then d1 and d2 hold them.
    bool exec(const QString &tit, QString &d1, QString &d2, const QString &opt);

    bool ok = false;
    QString df;     // default extension of both file dialogs
    QString filter; // filter of both file dialogs ("Auftrag (*.auf)|*.auf")

    // The buttons' work, callable directly.
    void btQuelleClick();
    void btZielClick();
    void btOkClick();

private:
    // The open (or save) dialog proposing the label's file; the chosen file goes into the label.
    void chooseInto(PathLabel *label, bool save, const QString &caption);
    QLabel *Panel1;
    PathLabel *lbQuelle;
    PathLabel *lbZiel;
    QPushButton *btQuelle;
    QPushButton *btZiel;
    QPushButton *btOk;
};

extern TDateiDlg *DateiDlg;
