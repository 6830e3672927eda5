#include "startup.h"

#include "folders.h"
#include "globals.h"
#include "platformtexts.h"
#include "taboutbox.h"
#include "tauftragmain.h"
#include "tstart.h"
#include "widgetprompter.h"

#include <QApplication>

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
    AboutBox = new TAboutBox(AuftragMain);
}

int RunProgram(QApplication &app)
{
    InitApplication(app);
    if (!Start)
        Start = new TStart();
    Start->show();
    QCoreApplication::processEvents();

    CreateWindows();
    QCoreApplication::processEvents();
    AuftragMain->show();
    const int code = app.exec();
    delete AuftragMain; // owns the other windows
    AuftragMain = nullptr;
    AboutBox = nullptr;
    return code;
}
