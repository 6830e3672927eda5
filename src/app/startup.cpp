#include "startup.h"

#include "folders.h"
#include "globals.h"
#include "platformtexts.h"
#include "taboutbox.h"
#include "tauftragmain.h"
#include "tdateidlg.h"
#include "tdbmemoform.h"
#include "tdbrtfform.h"
#include "tdbvcf.h"
#include "templateeditor.h"
#include "tdbm.h"
#include "tdbform.h"
#include "tdbtool.h"
#include "tformadr.h"
#include "tformarticle.h"
#include "tformauftrag.h"
#include "tformfirma.h"
#include "tformlay.h"
#include "tformmwst.h"
#include "tformres.h"
#include "tformsearch.h"
#include "tfpr.h"
#include "tfrep.h"
#include "idlewindows.h"
#include "messages.h"
#include "tbtdlg.h"
#include "tfoption.h"
#include "errors.h"
#include "tpathform.h"
#include "tkbtform.h"
#include "tskin.h"
#include "twebinfo.h"
#include "tstart.h"
#include "widgetprompter.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

namespace {

// For the start-up benchmark (environment KOLVANE_READY_EXIT set): "ready" on the standard
// output once a part of the invoice page of an open database has been painted, then the program
// ends as after "Beenden".
class ReadyExit : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (event->type() == QEvent::Paint && widget && FormAuftrag && DBM && DBM->Connected() &&
            (widget == FormAuftrag || FormAuftrag->isAncestorOf(widget))) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, qApp, [] {
                std::printf("ready\n");
                std::fflush(stdout);
                AuftragMain->close();
                QCoreApplication::quit();
            });
        }
        return false;
    }
};

} // namespace

void InitApplication(QApplication &app)
{
    app.setApplicationName("Kolvane");
    app.setOrganizationName("Ostravik");
    StartupInit(true);

    InstallGermanPlatformTexts();

    setPrompter(std::make_shared<WidgetPrompter>());
}

void CreateWindows()
{
    AuftragMain = new TAuftragMain();
    setMainWindow(AuftragMain);
    BtDlg = new TBtDlg(AuftragMain);
    kbtForm = new TkbtForm(AuftragMain);
    FormRes = new TFormRes(AuftragMain);
    AboutBox = new TAboutBox(AuftragMain);
    DBM = new TDBM();
    DBM->autoNumber = AuftragMain->property("RechNr").toBool();
    TextList = new TTextList(AuftragMain);
    fOption = new TfOption(AuftragMain);
    ItemWahl = new TItemWahl(AuftragMain);
    PathForm = new TPathForm(AuftragMain);
    dbMemoForm = new TdbMemoForm(AuftragMain);
    dbRtfForm = new TDBRtfForm(AuftragMain);
    dbKalForm = new TdbKalForm(AuftragMain);
    DateiDlg = new TDateiDlg(AuftragMain);
    Skin = new TSkin(AuftragMain);
    dbTool = new TdbTool(AuftragMain);
    // An import into the program's file is one write; the external address book has its own
    // file, outside the data module's transaction, and is written record by record.
    dbTool->importWrite = [](db::Dataset &ds) -> ImportWrite {
        if (&ds == &DBM->ADOAdresse)
            return {};
        return [](const std::function<void()> &posts) { DBM->writeTogether(posts); };
    };
    DBForm = new TDBForm(AuftragMain);
    FPr = new TFPr();
    fRep = new TfRep(*DBM, *FPr);
    // The pages read the data module and the company page while they are made.
    FormFirma = new TFormFirma();
    FormAdr = new TFormAdr();
    FormArticle = new TFormArticle();
    FormMwSt = new TFormMwSt();
    FormAuftrag = new TFormAuftrag();
    FormAuftrag->onReport = [](const QString &command) { fRep->Pr(command); };
    FormAuftrag->onPrinterSetup = [] { AuftragMain->PrinterSetup(); };
    FormAuftrag->onExit = [] { AuftragMain->close(); };
    FormLay = new TFormLay();
    FormLay->onPreview = [] { fRep->Pr("v"); };
    FormLay->onRestoreReport = [] {
        // An editor of the file would keep the old text and write it back with its next save.
        if (!CloseTemplateEditors(FPr->fileInReportFolder("Auftrag1.fr3")))
            return 0;
        QStringList failures;
        const int written = FPr->SaveAllRep({}, 1, "Auftrag1.fr3", &failures);
        FPr->forgetLoaded(); // the next run reads the file again
        if (!failures.isEmpty())
            ShowError("Die Vorlage wurde nicht wiederhergestellt; die Datei bleibt, wie sie war.\n" + failures.join('\n'));
        return written;
    };
    FormLay->reportFile = [](const QString &name) { return FPr->fileInReportFolder(name); };
    FormLay->onEditReport = [](const QString &file) { EditReport(file, AuftragMain); };
    dbVcf = new TdbVcf(AuftragMain);
    AuftragMain->setPageForm("tabAuftrag", FormAuftrag);
    AuftragMain->setPageForm("tabArticle", FormArticle);
    AuftragMain->setPageForm("tabAdresse", FormAdr);
    AuftragMain->setPageForm("tabMwst", FormMwSt);
    AuftragMain->setPageForm("tabFirma", FormFirma);
    AuftragMain->setPageForm("tabLay", FormLay);
    // The invoice search works on the invoices themselves; a record taken there is the invoice
    // the invoice page shows.
    FormSearch = new TFormSearch(AuftragMain);
    FormSearch->configure(&DBM->aAuftrag);
    FormAuftrag->SearAuftr = FormSearch; // the page's search window
    FormSearch->act = [](TdbSearchForm &, const QString &word) {
        if (word == "ok")
            AuftragMain->showPage("tabAuftrag");
    };
    fOption->onNumberingChanged = [](bool on) { DBM->autoNumber = on; };
    fOption->onAddressBookChanged = [] {
        if (DBM->Connected())
            RunGuarded([] { DBM->SetActive(); });
    };
}

void DestroyWindows()
{
    delete AuftragMain; // owns the other windows
    AuftragMain = nullptr;
    AboutBox = nullptr;
    FormRes = nullptr;
    PathForm = nullptr;
    dbMemoForm = nullptr;
    dbRtfForm = nullptr;
    dbVcf = nullptr;
    DateiDlg = nullptr;
    Skin = nullptr;
    kbtForm = nullptr;
    BtDlg = nullptr;
    fOption = nullptr;
    WebInfo = nullptr;
    TextList = nullptr;
    ItemWahl = nullptr;
    dbKalForm = nullptr;
    dbTool = nullptr;
    DBForm = nullptr;
    FormFirma = nullptr;
    FormLay = nullptr;
    FormAdr = nullptr;
    FormArticle = nullptr;
    FormMwSt = nullptr;
    FormAuftrag = nullptr;
    delete fRep;
    fRep = nullptr;
    delete FPr;
    FPr = nullptr;
    FormSearch = nullptr;
    delete DBM;
    DBM = nullptr;
}

int RunProgram(QApplication &app)
{
    InitApplication(app);
    if (!Start)
        Start = new TStart();
    Start->show();
    QCoreApplication::processEvents();

    ReadyExit ready;
    if (qEnvironmentVariableIsSet("KOLVANE_READY_EXIT"))
        app.installEventFilter(&ready);
    CreateWindows();
    QCoreApplication::processEvents();
    AuftragMain->show();
    const int code = app.exec();
    DestroyWindows();
    return code;
}
