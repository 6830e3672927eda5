/*
 * Builds the about dialog's labels and OK button once, in the constructor. refresh() fills in the
 * title with version, the build date in the user's short date format, and the home-page link. It
 * runs at construction and again each time execute() shows the box, so the texts hold the values
 * current when the box is shown.
 */
#include "taboutbox.h"

#include "dates.h"
#include "dialogdriver.h"
#include "files.h"
#include "folders.h"
#include "makerinfo.h"
#include "messages.h"
#include "userformats.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TAboutBox *AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName("TAboutBox");
    setWindowTitle("Info");
    auto *layout = new QVBoxLayout(this);
    lTitle = new QLabel(this);
    lTitle->setObjectName("lTitle");
    QFont f = lTitle->font();
    f.setPointSize(14);
    f.setBold(true);
    lTitle->setFont(f);
    lBuild = new QLabel(this);
    lBuild->setObjectName("lBuild");
    lLink = new QLabel(this);
    lLink->setObjectName("lLink");
    // Following a link goes through the connected slot, which hands the activated address to
    // OpenAddress; QLabel does not open it itself.
    lLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(lLink, &QLabel::linkActivated, this, [](const QString &url) { OpenAddress(url); });
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("btOk");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(lTitle);
    layout->addWidget(lBuild);
    layout->addSpacing(8);
    layout->addWidget(lLink);
    layout->addStretch();
    layout->addWidget(buttons);
    setMinimumWidth(340);
    refresh();
}

void TAboutBox::refresh()
{
    lTitle->setText(AppTitle() + " " + FileVersion());
    lBuild->setText("Erstellt am " + BuildDate().date().toString(userFormats().shortDateFormat));
    const QString home = MakerHomePage();
    // The escaped address serves both as the href and as the visible text.
    lLink->setText(QString("<a href=\"%1\">%1</a>").arg(home.toHtmlEscaped()));
}

void TAboutBox::execute()
{
    refresh();
    RunDialog(*this); // centred on its parent when shown, at the size its layout gives it
}
