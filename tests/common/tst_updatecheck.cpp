// The description of the installation sent with the update check.
#include "files.h"
#include "folders.h"
#include "sandbox.h"
#include "settingsfile.h"
#include "updatecheck.h"
#include "userstore.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTest>

// Each test builds a Sandbox first, so the settings it reads and writes belong to that test alone.
class TstUpdateCheck : public QObject {
    Q_OBJECT
private slots:
    void queryKeysInOrder();
    void commandAddress();
    void identifierStays();
    void titleBlanks();
    void opensVersionPage();
};

void TstUpdateCheck::queryKeysInOrder()
{
    Sandbox box;
    QCoreApplication::setApplicationName("Kolvane");
    const QString q = BuildInfoQuery("param");
    // The pattern fixes the key order id, e, v, d, t, o, g: a four-part version, a year-month-day
    // date, and g as a braced identifier of 36 hex digits and dashes.
    static const QRegularExpression re(
        R"(^id=KVN&e=kolvane&v=\d+\.\d+\.\d+\.\d+&d=\d{4}-\d\d-\d\d&t=Kolvane&o=\d+\.\d+&g=\{[0-9A-F-]{36}\}$)");
    QVERIFY2(re.match(q).hasMatch(), qPrintable(q));
}

void TstUpdateCheck::commandAddress()
{
    Sandbox box;
    IniWrite("Maker", "Server", "https://updates.example");
    // Any command other than "param" puts the Server value from the Maker section in front,
    // followed by /gw/?cmd=, the command, "&" and the param query.
    QCOMPARE(BuildInfoQuery("info"), "https://updates.example/gw/?cmd=info&" + BuildInfoQuery("param"));
}

void TstUpdateCheck::identifierStays()
{
    Sandbox box;
    const QString first = BuildInfoQuery("param");
    QCOMPARE(BuildInfoQuery("param"), first);
    // A second call gives the same query, and it ends with the value RegRead returns for empty
    // arguments, so the identifier is stored and reused rather than made anew.
    QVERIFY(first.endsWith("&g=" + RegRead({}, {})));
}

void TstUpdateCheck::titleBlanks()
{
    Sandbox box;
    QCoreApplication::setApplicationName("Kolvane Rechnungen");
    // A blank in the application name is sent as %20.
    QVERIFY(BuildInfoQuery("param").contains("&t=Kolvane%20Rechnungen&"));
    QCoreApplication::setApplicationName("Kolvane");
}

void TstUpdateCheck::opensVersionPage()
{
    Sandbox box;
    QString opened;
    setShellOpenHandler([&](const QString &t) {
        opened = t;
        return true;
    });
    // The handler catches the address that CheckForUpdate opens, so no browser starts; it is
    // cleared afterwards so later code gets the normal behaviour.
    CheckForUpdate();
    setShellOpenHandler({});
    QCOMPARE(opened, "https://www.kolvane.example/ver.php?" + BuildInfoQuery("param"));
}

QTEST_GUILESS_MAIN(TstUpdateCheck)
#include "tst_updatecheck.moc"
