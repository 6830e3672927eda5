/*
 * Builds the article page on top of ListPage over DBM->dbArtikel: a four-row edit panel, a VAT
 * code lookup combo, a remark memo, and three extra fields on a fifth row. init decides whether
 * that fifth row is shown, then reloads the articles and the VAT list. The address button lets the
 * user choose a supplier and writes its number into the article's AdrNr. An event filter makes
 * Delete in the VAT combo clear the article's code.
 */
#include "tformarticle.h"

#include "dbact.h"
#include "dbcontrols.h"
#include "editrows.h"
#include "errors.h"
#include "extrafields.h"
#include "fieldvalues.h"
#include "lookupcombo.h"
#include "panelcontrols.h"
#include "tdbform.h"
#include "tdbm.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

TFormArticle *FormArticle = nullptr;

namespace {
// The columns the address chooser shows; they match the address page's grid.
const QString kAddressColumns = "AdrNr,Anrede,Firma,Name,Vorname,Zusatz,Strasse,Land,PLZ,Ort";
// Five rows of panel; init shrinks it by kRowStep to 114 when no extra field is shown.
const int kPanelHeight = 140;
}

TFormArticle::TFormArticle(QWidget *parent) : ListPage("TFormArticle", parent)
{
    buildList(&DBM->dbArtikel, "ArtikelNr,ArtikelGruppe,Einheit,MwStC,Bezeichnung,Preis", "w+",
              "Neuer Artikel", "Artikel löschen", kPanelHeight);
    buildPanel();
}

void TFormArticle::buildPanel()
{
    db::DataSource *src = &DBM->dbArtikel;
    QWidget *p = pEdit;

    PlaceLabel(p, "lArtNr", "ArtikelNr", 8, RowTop(0), 95);
    eArtNr = PlaceDbEdit(p, "eArtNr", src, "ArtikelNr", 105, RowTop(0), 150);
    PlaceLabel(p, "lArtikelGruppe", "ArtikelGruppe", 8, RowTop(1), 95);
    DBEdit11 = PlaceDbEdit(p, "DBEdit11", src, "ArtikelGruppe", 105, RowTop(1), 150);
    PlaceLabel(p, "lEinheit", "Einheit", 8, RowTop(2), 95);
    DBEdit12 = PlaceDbEdit(p, "DBEdit12", src, "Einheit", 105, RowTop(2), 150);
    PlaceLabel(p, "lMwStC", "MwStC", 8, RowTop(3), 95);
    DBLookupComboBox4 = new QComboBox(p);
    DBLookupComboBox4->setObjectName("DBLookupComboBox4");
    DBLookupComboBox4->setGeometry(105, RowTop(3), 150, kRowHeight);
    // The popup is wider (160) than the box (150) so the code, rate and text columns fit.
    DBLookupComboBox4->view()->setMinimumWidth(160);
    // Key presses in the combo go first to eventFilter below, which handles Delete.
    DBLookupComboBox4->installEventFilter(this);
    // The article's "MwstC" field is chosen from aMwst's "MwStC", and the list shows code, rate
    // and text.
    BindDbLookupCombo(DBLookupComboBox4, src, "MwstC", &DBM->aMwst, "MwStC", "MwStC;Satz;MwStText");

    PlaceLabel(p, "lBezeichnung", "Bezeichnung", 270, RowTop(0), 125);
    DBEdit13 = PlaceDbEdit(p, "DBEdit13", src, "Bezeichnung", 395, RowTop(0), 200);
    PlaceLabel(p, "lPreis", "Preis", 270, RowTop(1), 125);
    DBEdit14 = PlaceDbEdit(p, "DBEdit14", src, "Preis", 395, RowTop(1), 100);
    PlaceLabel(p, "lEinkauf", "Einkaufs-Preis", 270, RowTop(2), 125);
    DBEdit16 = PlaceDbEdit(p, "DBEdit16", src, "Einkauf", 395, RowTop(2), 100);
    PlaceLabel(p, "lArtAdr", "AdressNr (Lieferant)", 270, RowTop(3), 125);
    eArtAdr = PlaceDbEdit(p, "eArtAdr", src, "AdrNr", 395, RowTop(3), 100);
    Button17 = new QPushButton("Adresse ->", p);
    Button17->setObjectName("Button17");
    Button17->setGeometry(500, RowTop(3) - 1, 95, kRowHeight + 2);
    Button17->setFocusPolicy(Qt::ClickFocus); // not a tab stop
    connect(Button17, &QPushButton::clicked, this, [this] { RunGuarded([this] { Button17Click(); }); });

    // The height runs from row 0's top to the bottom of row 3: RowTop(3) + kRowHeight - RowTop(0).
    DBMemo3 = PlaceDbMemo(p, "DBMemo3", src, "Bemerkung", QRect(605, RowTop(0), 185, RowTop(3) + kRowHeight - RowTop(0)));
    DBMemo3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // Column i has its label at labelX[i] and its edit at editX[i]; for i = 1 the label is 395 -
    // 270 - 4 = 121 wide and the edit is 200 wide at 395.
    const int labelX[3] = {8, 270, 605}, editX[3] = {105, 395, 680}, editW[3] = {150, 200, 110};
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        lFeld[i] = PlaceLabel(p, "lFeld" + n, "Feld" + n, labelX[i], RowTop(4), editX[i] - labelX[i] - 4);
        eFeld[i] = PlaceDbEdit(p, "eFeld" + n, src, "Feld" + n, editX[i], RowTop(4), editW[i]);
    }
}

QWidget *TFormArticle::firstEdit() const
{
    return eArtNr;
}

void TFormArticle::init()
{
    // Returns whether any of the three extra fields is to be shown; it receives the label and edit
    // arrays.
    const bool anyExtra = ShowExtraFields(lFeld, eFeld);
    pEdit->setFixedHeight(anyExtra ? kPanelHeight : kPanelHeight - kRowStep); // no empty row
    ListPage::init();
    // Read again after the article list is refreshed, so VAT codes added elsewhere can be chosen.
    RefreshLookupCombo(DBLookupComboBox4);
}

void TFormArticle::form_exit()
{
    postOnExit(false);
}

void TFormArticle::Button17Click()
{
    db::Dataset *ds = dataset();
    // Without an open article table, neither the chooser nor the edit is started.
    if (!ds || !ds->active())
        return;
    db::Dataset *addresses = DBM->dbAdresse.dataset();
    dbAct(addresses, "refresh", OnErrorShow); // what others added since the address page was shown
    // When wahl returns false, the article is left unchanged.
    if (!DBForm->wahl("Adresse", addresses, kAddressColumns, true, dbGetStr(ds, "AdrNr")))
        return;
    // The number is taken from the address dataset's current record after the choice, before the
    // article is put into editing.
    const QString nr = dbGetStr(addresses, "AdrNr");
    // When dbAct reports failure, the field is not written.
    if (!dbAct(ds, "editadd", OnErrorRaise))
        return;
    ds->fieldByName("AdrNr")->setAsString(nr);
}

bool TFormArticle::eventFilter(QObject *watched, QEvent *event)
{
    // Only the Delete key in the VAT combo is handled here; all other events go to ListPage.
    if (watched == DBLookupComboBox4 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        RunGuarded([this] {
            db::Dataset *ds = dataset();
            if (dbAct(ds, "editadd", OnErrorRaise))
                ds->fieldByName("MwstC")->setValue(QVariant());
        });
        // The key is consumed even when editing failed, so the combo never acts on Delete itself.
        return true;
    }
    return ListPage::eventFilter(watched, event);
}
