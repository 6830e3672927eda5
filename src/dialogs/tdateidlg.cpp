/*
 * Builds and runs the source/target file dialog: a title label, two buttons each paired with a
 * path label, and OK and cancel buttons. exec fills in the title and both paths, enables each
 * chooser button from the option string, runs the dialog, and copies the labels back only when
 * btOkClick has set ok after its checks. Both chooser buttons go through chooseInto, which asks
 * for a file using the shared filter and default extension.
 */
#include "tdateidlg.h"

#include "dialogdriver.h"
#include "messages.h"
#include "pathlabel.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TDateiDlg *DateiDlg = nullptr;

TDateiDlg::TDateiDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName("TDateiDlg");
    setWindowTitle(AppTitle());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize); // grows with a longer path, never cuts it
    Panel1 = new QLabel(this);
    Panel1->setObjectName("Panel1");
    QFont title = bold;
    title.setPointSize(title.pointSize() + 3);
    Panel1->setFont(title);
    layout->addWidget(Panel1);

    auto *frame = new QGroupBox(this);
    auto *grid = new QGridLayout(frame);
    btQuelle = new QPushButton("&Quell-Datei", frame);
    btQuelle->setObjectName("btQuelle");
    btZiel = new QPushButton("&Ziel-Datei", frame);
    btZiel->setObjectName("btZiel");
    lbQuelle = new PathLabel(frame);
    lbQuelle->setObjectName("lbQuelle");
    lbZiel = new PathLabel(frame);
    lbZiel->setObjectName("lbZiel");
    grid->addWidget(btQuelle, 0, 0);
    grid->addWidget(lbQuelle, 0, 1);
    grid->addWidget(btZiel, 1, 0);
    grid->addWidget(lbZiel, 1, 1);
    layout->addWidget(frame);

    auto *buttons = new QDialogButtonBox(this);
    btOk = buttons->addButton("&OK", QDialogButtonBox::AcceptRole);
    btOk->setObjectName("btOk");
    buttons->addButton("Abbrechen", QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(btQuelle, &QPushButton::clicked, this, &TDateiDlg::btQuelleClick);
    connect(btZiel, &QPushButton::clicked, this, &TDateiDlg::btZielClick);
    connect(btOk, &QPushButton::clicked, this, &TDateiDlg::btOkClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool TDateiDlg::exec(const QString &tit, QString &d1, QString &d2, const QString &opt)
{
    // Reset first so that a dialog closed by cancel, which only rejects, returns false and leaves
    // d1 and d2 untouched.
    ok = false;
    Panel1->setText(tit);
    // With option "<>" both buttons are enabled; with ">" only the target button is. The labels
    // show their paths either way.
    btQuelle->setEnabled(opt.contains('<'));
    btZiel->setEnabled(opt.contains('>'));
    lbQuelle->setPath(d1);
    lbZiel->setPath(d2);
    RunDialog(*this);
    if (ok) {
        d1 = lbQuelle->path();
        d2 = lbZiel->path();
    }
    return ok;
}

void TDateiDlg::chooseInto(PathLabel *label, bool save, const QString &caption)
{
    FileRequest r;
    r.kind = save ? FileRequest::Kind::Save : FileRequest::Kind::Open;
    // The button text carries the mnemonic ampersand, so "&Ziel-Datei" becomes the caption
    // "Ziel-Datei"; a df of ".auf" becomes the extension "auf".
    r.caption = QString(caption).remove('&');
    r.fileName = label->path();
    r.filter = filter;
    r.defaultExtension = QString(df).remove('.');
    const QString chosen = AskFile(r);
    // An empty answer keeps the path the label already had.
    if (!chosen.isEmpty())
        label->setPath(chosen);
}

void TDateiDlg::btQuelleClick()
{
    chooseInto(lbQuelle, false, btQuelle->text());
}

void TDateiDlg::btZielClick()
{
    chooseInto(lbZiel, true, btZiel->text());
}

void TDateiDlg::btOkClick()
{
    const QString source = lbQuelle->path(), target = lbZiel->path();
    if (source.isEmpty()) {
        ShowError("Keine Quelldatei ausgewählt");
        return;
    }
    if (target.isEmpty()) {
        ShowError("Keine Zieldatei ausgewählt");
        return;
    }
    // The comparison ignores case, so "A.auf" and "a.AUF" count as the same file; only the text of
    // the paths is compared.
    if (source.toLower() == target.toLower()) {
        ShowError("Quell- und Zieldatei sind gleich");
        return;
    }
    // ok becomes true only here, after all three checks pass; exec reads it once RunDialog
    // returns.
    ok = true;
    accept();
}
