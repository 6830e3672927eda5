#include "programfixture.h"

#include "files.h"
#include "globals.h"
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
    db::Dataset &a = DBM->aAuftrag;
    a.append();
    a.fieldByName("Rechnung")->setValue(2017);
    a.fieldByName("Name")->setValue("Meier");
    a.post();
    db::Dataset &p = DBM->aPos;
    p.append();
    p.fieldByName("Menge")->setValue(2);
    p.fieldByName("Preis")->setValue(21.5);
    p.fieldByName("ArtikelNr")->setValue("A-77");
    p.fieldByName("Bezeichnung")->setValue("Beratung");
    p.post();
}
