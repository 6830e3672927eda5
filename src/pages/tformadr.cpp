/*
 * Builds the address page on top of ListPage over DBM->dbAdresse. The constructor lays out the
 * tool bar and grid through buildList, then fills pEdit with the address block on the left and a
 * three-tab widget on the right. Last, it registers field action buttons with the shared BtDlg.
 * Every control is bound to a dbAdresse field, so the panel follows the grid's current record. The
 * copy, VCard and zoom buttons run inside RunGuarded and act on dataset().
 */
#include "tformadr.h"

#include "dbcontrols.h"
#include "editrows.h"
#include "errors.h"
#include "fieldvalues.h"
#include "panelcontrols.h"
#include "tbtdlg.h"
#include "tdbmemoform.h"
#include "tdbvcf.h"
#include "tdbm.h"
#include "tkbutton.h"
#include "toolbar.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TFormAdr *FormAdr = nullptr;

namespace {
// Two sheets, one over the other: the picture of copying.
QIcon copyIcon()
{
    // The back sheet is drawn first, so the white front sheet, offset 4 pixels right and 3 down,
    // covers its lower right part.
    QPixmap pic(16, 16);
    pic.fill(Qt::transparent);
    QPainter p(&pic);
    p.setPen(QColor(60, 70, 90));
    p.setBrush(QColor(230, 236, 245));
    p.drawRect(1, 1, 9, 10);
    p.setBrush(Qt::white);
    p.drawRect(5, 4, 9, 10);
    return QIcon(pic);
}
} // namespace

TFormAdr::TFormAdr(QWidget *parent) : ListPage("TFormAdr", parent)
{
    // The panel height comes from row 8's top, the row after the last one (7) that
    // buildAddressBlock fills, plus 4 pixels.
    buildList(&DBM->dbAdresse, "AdrNr,Anrede,Firma,Name,Vorname,Zusatz,Strasse,Land,PLZ,Ort", "w+,Dup",
              "Neue Adresse", "Adresse löschen", RowTop(8) + 4);
    // Added after buildList, so the VCard button comes after the new and delete buttons in the
    // tool bar.
    btVCard = AddToolButton(pTool, "btVCard", "VCard");
    connect(btVCard, &TKButton::clicked, this, [this] { RunGuarded([this] { btVCardClick(); }); });
    // Must follow buildList, which creates pEdit, the parent of every control placed here.
    buildAddressBlock();
    PageControl1 = new QTabWidget(pEdit);
    PageControl1->setObjectName("PageControl1");
    // At x = 388 the tabs start right of the address block, whose widest rows end at 110 + 250 =
    // 360.
    PageControl1->setGeometry(388, 2, 402, RowTop(8) - 2);
    buildContactTab();
    buildNotesTab();
    buildCodeTab();
    PageControl1->setCurrentIndex(0);
    // Runs last because it attaches buttons to eDate, eKontakt, eEMail and eURL, which must
    // already exist.
    addFieldButtons();
}

void TFormAdr::buildAddressBlock()
{
    db::DataSource *src = &DBM->dbAdresse;
    QWidget *p = pEdit;
    // lw is the label width and x the left edge of the edit column; each row's edits end at x +
    // 250 = 360.
    const int lw = 100, x = 110;
    PlaceLabel(p, "lAdrNr", "AdrNr/ Anrede", 8, RowTop(0), lw);
    DBText1 = new QLabel(p);
    DBText1->setObjectName("DBText1");
    DBText1->setGeometry(x, RowTop(0), 50, kRowHeight);
    DBText1->setFrameShape(QFrame::StyledPanel);
    // The address number is shown in a bound label, so it can be seen but not typed over.
    BindDbControl(DBText1, src, "Adrnr");
    // x + 55 = 165 leaves 5 pixels after the 50-pixel number.
    eAnrede = PlaceDbEdit(p, "eAnrede", src, "Anrede", x + 55, RowTop(0), 160);
    btAdrCopy = new QPushButton(p);
    btAdrCopy->setIcon(copyIcon());
    btAdrCopy->setObjectName("btAdrCopy");
    btAdrCopy->setToolTip("Adresse in Zwischenablage");
    btAdrCopy->setAccessibleName("Adresse in Zwischenablage");
    // The copy button at x + 220 ends at 360, the right edge of the other rows.
    btAdrCopy->setGeometry(x + 220, RowTop(0), 30, kRowHeight);
    connect(btAdrCopy, &QPushButton::clicked, this, [this] { RunGuarded([this] { btAdrCopyClick(); }); });

    PlaceLabel(p, "lFirma", "Firma", 8, RowTop(1), lw);
    eFirma = PlaceDbEdit(p, "eFirma", src, "Firma", x, RowTop(1), 250);
    PlaceLabel(p, "lName", "Name/ Vorname", 8, RowTop(2), lw);
    eName = PlaceDbEdit(p, "eName", src, "Name", x, RowTop(2), 130);
    eVorname = PlaceDbEdit(p, "eVorname", src, "Vorname", x + 135, RowTop(2), 115);
    PlaceLabel(p, "lZusatz", "Zusatz", 8, RowTop(3), lw);
    eZusatz = PlaceDbEdit(p, "eZusatz", src, "Zusatz", x, RowTop(3), 250);
    PlaceLabel(p, "lStrasse", "Strasse", 8, RowTop(4), lw);
    eStrasse = PlaceDbEdit(p, "eStrasse", src, "Strasse", x, RowTop(4), 250);
    PlaceLabel(p, "lLand", "Land/ PLZ/ Ort", 8, RowTop(5), lw);
    eLand = PlaceDbEdit(p, "eLand", src, "Land", x, RowTop(5), 40);
    ePLZ = PlaceDbEdit(p, "ePLZ", src, "PLZ", x + 45, RowTop(5), 60);
    DBEdit15 = PlaceDbEdit(p, "DBEdit15", src, "Ort", x + 110, RowTop(5), 140);
    // The date fields leave room for their action buttons on both sides.
    PlaceLabel(p, "lDate", "erster Kontakt", 8, RowTop(6), lw);
    eDate = PlaceDbEdit(p, "eDate", src, "Datum", x + 22, RowTop(6), 120);
    PlaceLabel(p, "lKontakt", "letzter Kontakt", 8, RowTop(7), lw);
    eKontakt = PlaceDbEdit(p, "eKontakt", src, "Kontakt", x + 22, RowTop(7), 120);
}

void TFormAdr::buildContactTab()
{
    db::DataSource *src = &DBM->dbAdresse;
    auto *t = new QWidget;
    t->setObjectName("tabKontakt");
    PageControl1->addTab(t, "Kontakt");
    // Two edits per row: the first at 118 and the second at 118 + 125 + 5 = 248, ending at 373.
    const int lw = 110, x = 118, w = 125;
    PlaceLabel(t, "lTel", "Telefon P/ G", 6, RowTop(0), lw);
    eTelP = PlaceDbEdit(t, "eTelP", src, "TelefonP", x, RowTop(0), w);
    eTelG = PlaceDbEdit(t, "eTelG", src, "TelefonG", x + w + 5, RowTop(0), w);
    PlaceLabel(t, "lMobile", "Mobile/ Fax", 6, RowTop(1), lw);
    eMobile = PlaceDbEdit(t, "eMobile", src, "Mobile", x, RowTop(1), w);
    eFax = PlaceDbEdit(t, "eFax", src, "Fax", x + w + 5, RowTop(1), w);
    PlaceLabel(t, "lEMail", "EMail", 6, RowTop(2), lw);
    // 2 * w - 17 = 233 pixels, 22 less than a full row (255), which leaves room on the right, the
    // side addFieldButtons gives the mail and web buttons.
    eEMail = PlaceDbEdit(t, "eEMail", src, "EMail", x, RowTop(2), 2 * w - 17);
    PlaceLabel(t, "lURL", "URL", 6, RowTop(3), lw);
    eURL = PlaceDbEdit(t, "eURL", src, "URL", x, RowTop(3), 2 * w - 17);
    PlaceLabel(t, "lBemerkung", "Bemerkung", 6, RowTop(4), lw);
    // 2 * w + 5 = 255 spans both columns.
    DBEdit24 = PlaceDbEdit(t, "DBEdit24", src, "Bemerkung", x, RowTop(4), 2 * w + 5);
    PlaceLabel(t, "lUST", "USt Nr. / Geb. Dat.", 6, RowTop(5), lw);
    eUST = PlaceDbEdit(t, "eUST", src, "UST", x, RowTop(5), w);
    DBEdit10 = PlaceDbEdit(t, "DBEdit10", src, "Geburtsdat", x + w + 5, RowTop(5), w);
}

void TFormAdr::buildNotesTab()
{
    auto *t = new QWidget;
    t->setObjectName("tabNotizen");
    PageControl1->addTab(t, "Notizen");
    // Unlike the other tabs, notes use a layout, so the memo grows with the tab; the empty
    // rectangle handed to PlaceDbMemo is replaced by the layout's geometry.
    auto *layout = new QVBoxLayout(t);
    layout->setContentsMargins(4, 4, 4, 4);
    eAdrNotiz = PlaceDbMemo(t, "eAdrNotiz", &DBM->dbAdresse, "Notizen", {});
    eAdrNotiz->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    eAdrNotiz->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // No wrapping, with both scroll bars always shown, keeps long note lines as typed.
    eAdrNotiz->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(eAdrNotiz, 1);
    bZoom = new QPushButton("&Zoom (Notizen)", t);
    bZoom->setObjectName("bZoom");
    connect(bZoom, &QPushButton::clicked, this, [this] { RunGuarded([this] { bZoomClick(); }); });
    layout->addWidget(bZoom, 0, Qt::AlignLeft);
}

void TFormAdr::buildCodeTab()
{
    db::DataSource *src = &DBM->dbAdresse;
    auto *t = new QWidget;
    t->setObjectName("tabCode");
    PageControl1->addTab(t, "Code");
    gFlags = new QGroupBox("Flags", t);
    gFlags->setObjectName("gFlags");
    // The height of 4 * 26 + 28 = 132 fits four rows of check boxes under the group title.
    gFlags->setGeometry(6, 4, 220, 4 * kRowStep + 28);
    const struct {
        const char *name, *text, *field;
    } flags[] = {{"cbInteressent", "Interessent", "Interessent"}, {"cbKunde", "Kunde", "Kunde"},
                 {"cbReferenz", "Referenz", "Referenz"},          {"cbLieferant", "Lieferant", "Lieferant"},
                 {"cbPrivat", "Privat", "Privat"},                {"cbUngueltig", "ungültig", "ungültig"},
                 {"cbSel", "Selektiert", "Sel"}};
    int i = 0;
    for (const auto &f : flags) {
        // Flag i goes into column i / 4 and row i % 4, so the seven flags fill 4 + 3. For example,
        // cbUngueltig (i = 5) lands at x = 10 + 105 = 115, y = 22 + 26 = 48. fromUtf8 keeps the
        // "ü" of "ungültig" in both the caption and the field name.
        PlaceDbCheck(gFlags, f.name, QString::fromUtf8(f.text), src, QString::fromUtf8(f.field),
                     10 + (i / 4) * 105, 22 + (i % 4) * kRowStep, 100);
        ++i;
    }
    gCode = new QGroupBox("Code", t);
    gCode->setObjectName("gCode");
    // Starts at 232 = 6 + 220 + 6, right of the flags, and is 3 * 26 + 28 = 106 pixels high for
    // three rows.
    gCode->setGeometry(232, 4, 160, 3 * kRowStep + 28);
    const struct {
        const char *name, *field;
    } codes[] = {{"eSprache", "Sprache"}, {"eStatus", "Status"}, {"eCode", "Code"}};
    i = 0;
    for (const auto &c : codes) {
        // The label is named "l" plus the field, for example "lSprache", and shows the field name
        // as its text.
        PlaceLabel(gCode, QString("l") + c.field, c.field, 8, 22 + i * kRowStep, 55);
        PlaceDbEdit(gCode, c.name, src, c.field, 65, 22 + i * kRowStep, 85);
        ++i;
    }
}

void TFormAdr::addFieldButtons()
{
    // The buttons belong to the one option dialog of the program; a page made again must not
    // add a second set.
    if (!BtDlg || BtDlg->rData("eKontakt"))
        return;
    // eKontakt gets two buttons, one on each side, while eDate gets only the calendar button on
    // the right.
    BtDlg->Add(eDate, "cal;r");
    BtDlg->Add(eKontakt, "date;l");
    BtDlg->Add(eKontakt, "cal;r");
    BtDlg->Add(eEMail, "mail;r");
    BtDlg->Add(eURL, "web;r");
}

QWidget *TFormAdr::firstEdit() const
{
    // Focus goes to the salutation because the address number before it is a label.
    return eAnrede;
}

void TFormAdr::form_exit()
{
    // With false, a post that fails is shown and the edit stays pending.
    postOnExit(false);
}

void TFormAdr::btAdrCopyClick()
{
    db::Dataset *ds = dataset();
    // Without an open dataset or with an empty table, the clipboard is left untouched.
    if (!ds || !ds->active() || ds->isEmpty())
        return;
    // Replaces the clipboard's text with the address block that dbAddress builds from the current
    // record.
    QApplication::clipboard()->setText(dbAddress(ds, false));
}

void TFormAdr::btVCardClick()
{
    // Nothing happens when the vCard form is not there.
    if (dbVcf)
        dbVcf->exec(dataset(), AddressVCardMap(), true);
}

void TFormAdr::bZoomClick()
{
    // The memo control itself is handed over, together with the caption "Notizen".
    if (dbMemoForm)
        dbMemoForm->exec(eAdrNotiz, "Notizen", false);
}
