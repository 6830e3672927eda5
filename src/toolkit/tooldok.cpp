// The document tab: lines to read, print, copy or save (a record listing or the error log).
#include "tdbtool.h"
#include "tooltabs.h"

#include "listing.h"
#include "messages.h"
#include "texts.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace tooltabs;

// The title edit supplies the print title. The fixed font and NoWrap keep column-aligned listing
// lines in line and on one row each.
void TdbTool::buildDokTab()
{
    QWidget *tab = page("tabDok");
    auto *layout = new QVBoxLayout(tab);
    auto *title = new QHBoxLayout;
    eDokTit = new QLineEdit(tab);
    eDokTit->setObjectName("eDokTit");
    title->addWidget(new QLabel("Titel:", tab));
    title->addWidget(eDokTit, 1);
    layout->addLayout(title);
    lbDok = new QPlainTextEdit(tab);
    lbDok->setObjectName("lbDok");
    lbDok->setReadOnly(true);
    lbDok->setLineWrapMode(QPlainTextEdit::NoWrap);
    lbDok->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(lbDok, 1);
    QHBoxLayout *row = buttonRow(layout);
    addButton(row, "&Drucken", "btDokDrucken", [this] { printDok(); });
    addButton(row, "&Copy", "btDokCopy", [this] { copyDok(); });
    addButton(row, "&Speichern..", "btDokSpeichern", [this] { saveDok(); });
    addButton(row, "Abbrechen", "btDokAbbrechen", [this] { reject(); });
}

namespace {
// This splits on '\n' to undo the join in Dok. A text ending in a newline gives an empty last
// line.
QStringList linesOf(const QPlainTextEdit *edit)
{
    return edit->toPlainText().split('\n');
}

} // namespace

// Resu is set only when printing reports success. Dok returns Resu after the tab closes, so any
// successful action taken while the tab was open counts.
void TdbTool::printDok()
{
    if (printLines(linesOf(lbDok), eDokTit->text(), "c"))
        Resu = true;
}

void TdbTool::copyDok()
{
    QApplication::clipboard()->setText(lbDok->toPlainText());
    Msg(Tr("i_copy", "Kopiert"), "i");
    Resu = true;
}

void TdbTool::saveDok()
{
    // An empty name returned by saveLinesAs means nothing was saved, and Resu stays as it was.
    if (!saveLinesAs(linesOf(lbDok), {}).isEmpty())
        Resu = true;
}

// Only typ "l", in either case, fills the page with a listing of the dataset. Any other typ shows
// an empty page.
bool TdbTool::Dok(db::Dataset *dataset, const QString &typ, const QString &Felder)
{
    QStringList lines;
    if (typ.compare("l", Qt::CaseInsensitive) == 0)
        dbListing(dataset, lines, Felder, 90, 0);
    eDokTit->clear();
    lbDok->setPlainText(lines.join('\n'));
    // The tab's dialog result is not used; the return value is whatever print, copy or save set in
    // Resu.
    showTab(page("tabDok"));
    return Resu;
}

bool TdbTool::Dok(const QStringList &lines)
{
    eDokTit->clear();
    lbDok->setPlainText(lines.join('\n'));
    showTab(page("tabDok"));
    return Resu;
}
