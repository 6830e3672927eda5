#pragma once
// The about box: title with version, build date, and a link to the maker's home page.

#include <QDialog>

class QLabel;

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent = nullptr);
    // Shows the box modally (refreshing its texts first).
    void execute();

private:
    void refresh();
    QLabel *lTitle;
    QLabel *lBuild;
    QLabel *lLink;
};

extern TAboutBox *AboutBox;
