/*
 * Picks the command line or the windowed program from the arguments, leaving out argv[0]. Command
 * lines run on a QGuiApplication, which uses the offscreen platform unless one is already set.
 */
#include "commandline.h"
#include "startup.h"

#include <QApplication>
#include <QGuiApplication>

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (isCommandLine(arguments)) {
        // No window is shown, so no display is needed.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        app.setApplicationName("Kolvane");
        app.setOrganizationName("Ostravik");
        return runCommandLine(arguments);
    }
    QApplication app(argc, argv);
    return RunProgram(app);
}
