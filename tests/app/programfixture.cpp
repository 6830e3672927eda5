/*
 * Makes the program's windows on a sandbox with German formats and a scripted prompter, and can
 * show them, create a database and post one invoice with one position.
 */
#include "programfixture.h"

#include "files.h"
#include "globals.h"
#include "invoicedata.h"
#include "tauftragmain.h"
#include "tdbm.h"

#include <QCoreApplication>

ProgramFixture::ProgramFixture()
{
    QCoreApplication::setApplicationName("Kolvane");
    box = std::make_unique<Sandbox>();
    useGermanFormats();
    script = std::make_unique<ScriptedPrompter>();
    CreateWindows();
}

ProgramFixture::~ProgramFixture()
{
    closeWindows();
}

void ProgramFixture::closeWindows()
{
    // Returns early when AuftragMain is null, as after the windows are already gone.
    if (!AuftragMain)
        return;
    setShellOpenHandler({});
    DestroyWindows();
}

void ProgramFixture::openWithInvoice()
{
    AuftragMain->show();
    script->yes(); // create the database
    AuftragMain->DbOpen();
    testdata::postInvoice(*DBM, {{"Rechnung", 2017}, {"Name", "Meier"}});
    testdata::postPosition(*DBM, {{"Menge", 2}, {"Preis", 21.5}, {"ArtikelNr", "A-77"}, {"Bezeichnung", "Beratung"}});
}
