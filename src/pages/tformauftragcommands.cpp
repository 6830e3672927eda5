// The invoice page's handlers: what each button, the article-number edit and the state of the
// invoice do. The work itself lives in the take-over and invoice command units.
#include "tformauftrag.h"

#include "addresstakeover.h"
#include "articletakeover.h"
#include "calculator.h"
#include "commandtable.h"
#include "dbact.h"
#include "errors.h"
#include "extrafields.h"
#include "invoicecommands.h"
#include "lookupcombo.h"
#include "tdbform.h"
#include "tdbframe.h"
#include "tdbm.h"
#include "tdbmemoform.h"
#include "tdbvcf.h"
#include "tformsearch.h"
#include "tkbutton.h"
#include "tkpanel.h"
#include "slidepanel.h"
#include "vcardexchange.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>

// Extra fields are shown by the company's captions, and their presence decides the strip's height.
// The title and VAT lookups are reloaded, the grid gets its first layout once, and the navigator,
// total and OK/Cancel buttons are brought in line with the data as it is now.
void TFormAuftrag::init()
{
    const bool anyExtra = ShowExtraFields(lFeld, eFeld);
    pField->hide();
    // The strip keeps a row for the extra fields only when one is named.
    const int textHeight = (anyExtra ? 3 : 2) * kExtraStep - 2;
    // With an extra field named the text edit is 3*23-2 = 67 pixels high, else 2*23-2 = 44; the
    // strip ends 4 pixels below the edit, and the grid's top panel takes the strip's height so the
    // two stay level.
    ePosText1->setFixedHeight(textHeight);
    pAufPos->setFixedHeight(ePosText1->y() + textHeight + 4);
    fPos->PanelTop->setFixedHeight(pAufPos->height());
    for (QComboBox *combo : {dbTitelCom1, edMwSt})
        RefreshLookupCombo(combo);
    // Runs once per page and only when the positions table is open; a later init keeps whatever
    // layout is in place.
    if (!m_layoutSet && DBM->aPos.active()) {
        // Room for the description, until the user's own layout (read after it) says otherwise.
        m_layoutSet = true;
        fPos->setPos("Menge:55,Einheit:55,ArtikelNr:85,MwStC:50,Bezeichnung:230,Preis:85,Total:95", 0);
        fPos->LoadPos();
    }
    fPos->DBNavi->setRecNo();
    eTotalChange();
    dsAuftragStateChange();
}

void TFormAuftrag::form_exit()
{
    // The layout is saved first, so it is kept whatever the posting then does.
    fPos->SavePos();
    PostOnLeaving(*DBM);
}

void TFormAuftrag::leaveBeforeClosing()
{
    fPos->SavePos();
    PostKeepingRefused(*DBM);
}

void TFormAuftrag::dsAuftragStateChange()
{
    // OK and Cancel are visible only while the invoice is being edited.
    const bool editing = InvoiceEditing(*DBM);
    btOk->setVisible(editing);
    btCancel->setVisible(editing);
}

// Built on the first call and shared after it. Only btTool and btNew keep the panels; every other
// command has both panels slid in by btClick before it runs.
const CommandTable<TFormAuftrag::Command> &TFormAuftrag::buttonCommands()
{
    using Page = TFormAuftrag;
    static const CommandTable<Command> table = {
        // The two panels' buttons: each slides its panel out, or in again.
        {{"btTool"}, {[](Page &p) { p.togglePanel(p.pTools, p.pNewPanel, p.btTool); }, true}},
        {{"btNew"}, {[](Page &p) { p.togglePanel(p.pNewPanel, p.pTools, p.btNew); }, true}},
        {{"btExit"},
         {[](Page &p) {
              if (p.onExit)
                  p.onExit();
          }}},
        {{"btOk"}, {[](Page &) { PostInvoiceAndPosition(*DBM); }}},
        {{"btCancel"}, {[](Page &) { CancelInvoiceAndPosition(*DBM); }}},
        {{"btRefresh"},
         {[](Page &) {
              dbAct(&DBM->aAuftrag, "refresh", OnErrorRaise);
              dbAct(&DBM->aPos, "refresh", OnErrorRaise);
          }}},
        {{"btSumme"}, {[](Page &) { DBM->recomputeHeader(); }}},
        {{"btDel"}, {[](Page &) { dbAct(&DBM->aAuftrag, "del", OnErrorRaise); }}},
        {{"btRechNr"}, {[](Page &) { InsertInvoiceNumber(*DBM); }}},
        {{"btAdrCopy"},
         {[](Page &) {
              // An empty address block leaves the clipboard as it was.
              if (const QString block = InvoiceAddressBlock(*DBM); !block.isEmpty())
                  QApplication::clipboard()->setText(block);
          }}},
        {{"btTitle"},
         {[](Page &p) {
              // The combo is reloaded after the title list is edited, so a new or changed title
              // can be picked at once.
              DBForm->execModal("Titel", &DBM->aTitel, "Text", false);
              RefreshLookupCombo(p.dbTitelCom1);
          }}},
        {{"btSearch"},
         {[](Page &p) {
              if (p.SearAuftr)
                  p.SearAuftr->showSearch();
          }}},
        {{"btPrint", "btPrintX"}, {[](Page &p) { p.report("p"); }}},
        {{"btPreview", "btPreviewX"}, {[](Page &p) { p.report("v"); }}},
        {{"btPDF", "btPDFX"}, {[](Page &p) { p.report("e"); }}},
        {{"btPrSetup"},
         {[](Page &p) {
              if (p.onPrinterSetup)
                  p.onPrinterSetup();
          }}},
        {{"btCalc"}, {[](Page &) { StartCalculator(); }}},
        {{"btVCard"},
         {[](Page &) {
              if (dbVcf)
                  dbVcf->exec(&DBM->aAuftrag, InvoiceVCardMap(), true);
          }}},
        {{"btAufToAdr"}, {[](Page &) { InvoiceToAddressBook(*DBM); }}},
        {{"btAdrToAuf"},
         {[](Page &p) {
              // The address is copied only when the user took one in the record window.
              if (p.chooseAddress())
                  AddressToInvoice(*DBM, *DBM->dbAdresse.dataset());
          }}},
        {{"btPosNew"}, {[](Page &p) { p.btPosNewClick(); }}},
        {{"btPosArt"}, {[](Page &p) { p.btPosArtClick(); }}},
        {{"btPosChg"}, {[](Page &p) { p.btPosChgClick(); }}},
        {{"btPosToArt"}, {[](Page &p) { p.btPosToArtClick(); }}},
    };
    return table;
}

QStringList TFormAuftrag::buttonWords()
{
    return buttonCommands().words();
}

// An unknown name still slides both panels in and runs nothing. For example "btPrint" slides both
// in, then reports "p"; "btTool" leaves them to togglePanel.
void TFormAuftrag::btClick(const QString &name)
{
    const Command *command = buttonCommands().find(name);
    if (!command || !command->keepsPanels) {
        SlideIn(pNewPanel);
        SlideIn(pTools);
    }
    if (command)
        command->run(*this);
}

// The other panel always slides in first, so at most one is out afterwards: with pTools out, btNew
// slides pTools in and pNewPanel out below btNew; a second click slides pNewPanel in.
void TFormAuftrag::togglePanel(TKPanel *panel, TKPanel *other, QWidget *button)
{
    SlideIn(other);
    if (panel->DrivenOut())
        SlideIn(panel);
    else
        SlideOutBelow(panel, button);
}

void TFormAuftrag::report(const QString &command)
{
    if (onReport)
        onReport(command);
}

bool TFormAuftrag::chooseAddress()
{
    // No address table, or a closed one, gives false without showing the record window.
    db::Dataset *addresses = DBM->dbAdresse.dataset();
    if (!addresses || !addresses->active())
        return false;
    dbAct(addresses, "refresh", OnErrorShow); // what others added since the address page was shown
    DBForm->LoadPosVers = "Adr";
    return DBForm->wahl("Adresse", addresses, kAddressToInvoice, true);
}

// Both panels slide in for either choice. btNewLeer sets the invoice filter, then appends an empty
// invoice; btNewAdr appends one only when an address was taken. Any other name does nothing more.
void TFormAuftrag::btNewClick(const QString &name)
{
    SlideIn(pNewPanel);
    SlideIn(pTools);
    if (name == "btNewLeer") {
        DBM->setAufFilter();
        if (edRech->isVisible())
            edRech->setFocus();
        dbAct(&DBM->aAuftrag, "new", OnErrorRaise);
    } else if (name == "btNewAdr") {
        if (chooseAddress())
            NewInvoiceFromAddress(*DBM, *DBM->dbAdresse.dataset());
    }
}

void TFormAuftrag::btPosNewClick()
{
    // Moving focus to the quantity before the new record lets the article or address number edit
    // lose focus first, so its typed number is taken over into the current record; focus is set
    // again after it for typing.
    edMenge->setFocus();
    dbAct(&DBM->aPos, "new", OnErrorRaise);
    edMenge->setFocus();
}

void TFormAuftrag::btPosArtClick()
{
    db::Dataset *articles = &DBM->aArtikel;
    dbAct(articles, "refresh", OnErrorShow);
    DBForm->LoadPosVers = "Art";
    if (!DBForm->wahl("Artikel", articles, kArticleChoiceColumns, true))
        return;
    // Reached only when the user took an article; the position is made from the article the
    // catalogue is on.
    NewPositionFromArticle(*DBM, *articles);
    edMenge->setFocus();
}

void TFormAuftrag::btPosChgClick()
{
    MovePositionAsked(*DBM);
}

void TFormAuftrag::btPosToArtClick()
{
    PositionToArticle(*DBM);
}

void TFormAuftrag::btUpClick()
{
    // The offset is passed as signed text: "-1" moves the current position one place up, "+1" one
    // place down.
    DBM->movePosition("-1");
}

void TFormAuftrag::btDownClick()
{
    DBM->movePosition("+1");
}

void TFormAuftrag::btAdrToAufNrClick()
{
    AddressToInvoiceByNumber(*DBM, edAdrNr->text());
}

void TFormAuftrag::edArtNrEnter()
{
    m_artNr.note(edArtNr->text());
}

void TFormAuftrag::edArtNrExit()
{
    takeOverTypedArticle(false);
}

// Nothing happens while a take-over runs, so focus events it causes cannot start another. Example:
// noted "100"; leaving with "100" does nothing, leaving with "101" takes it over and notes "101",
// so leaving again does nothing. Before a post, an untyped number is skipped.
void TFormAuftrag::takeOverTypedArticle(bool onPost)
{
    const QString typed = edArtNr->text();
    if (m_takingOver || !m_artNr.take(typed, onPost))
        return;
    // m_takingOver returns to false when the scope ends, also when the take-over raises.
    const QScopedValueRollback guard(m_takingOver, true);
    db::Dataset &pos = DBM->aPos;
    if (pos.isEditing())
        pos.updateRecord(); // the typed number goes into the position before the article's values
    ArticleToPositionByNumber(*DBM, typed, shownExtraFields());
}

void TFormAuftrag::edAdrNrEnter()
{
    m_adrNr.note(edAdrNr->text());
}

void TFormAuftrag::edAdrNrExit()
{
    takeOverTypedAddress(false);
}

void TFormAuftrag::takeOverTypedAddress(bool onPost)
{
    const QString typed = edAdrNr->text();
    // An empty or unchanged number, or one not typed before a post, is skipped, as for the article
    // number.
    if (m_takingOver || !m_adrNr.take(typed, onPost))
        return;
    const QScopedValueRollback guard(m_takingOver, true);
    AddressToInvoiceByNumber(*DBM, typed);
}

void TFormAuftrag::llTextClick()
{
    // The memo window edits the position's text edit only when that window exists.
    if (dbMemoForm)
        dbMemoForm->exec(ePosText1, "Text", false);
}

bool TFormAuftrag::eventFilter(QObject *watched, QEvent *event)
{
    // Entering a number edit notes its text; leaving it takes the number over, inside RunGuarded
    // as the buttons' handlers are.
    if (watched == edArtNr && event->type() == QEvent::FocusIn)
        edArtNrEnter();
    else if (watched == edArtNr && event->type() == QEvent::FocusOut)
        RunGuarded([this] { edArtNrExit(); });
    else if (watched == edAdrNr && event->type() == QEvent::FocusIn)
        edAdrNrEnter();
    else if (watched == edAdrNr && event->type() == QEvent::FocusOut)
        RunGuarded([this] { edAdrNrExit(); });
    else if (watched == edMwSt && event->type() == QEvent::KeyPress &&
             static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        // Delete on the VAT combo puts the position in edit mode and sets MwstC to null, only when
        // that edit could start.
        RunGuarded([] {
            if (dbAct(&DBM->aPos, "editadd", OnErrorRaise))
                DBM->aPos.fieldByName("MwstC")->setValue(QVariant());
        });
        // The key is consumed, so the combo itself never handles Delete; other events go on to
        // PageForm.
        return true;
    }
    return PageForm::eventFilter(watched, event);
}
