/*
 * Builds the query string that describes this installation and opens the maker's version page with
 * it. BuildInfoQuery also serves gateway commands.
 */
#include "updatecheck.h"

#include "dates.h"
#include "encoding.h"
#include "files.h"
#include "folders.h"
#include "makerinfo.h"
#include "messages.h"
#include "userstore.h"

#include <QFileInfo>
#include <QSysInfo>

QString OsVersionText()
{
    // Missing parts are filled with "0": "11" gives "11.0", and "10.0.19045" gives "10.0".
    QStringList parts = QSysInfo::productVersion().split('.');
    while (parts.size() < 2)
        parts.append("0");
    return parts[0] + "." + parts[1];
}

QString BuildInfoQuery(const QString &command)
{
    // Only the part before the first dot is kept: "app.exe" gives "app".
    const QString exe = QFileInfo(ProgramFile()).fileName().section('.', 0, 0);
    const QString query = "id=" + ProductCode() + "&e=" + UrlEncode(exe, false) + "&v=" + FileVersion() +
                          "&d=" + BuildDate().date().toString("yyyy-MM-dd") + "&t=" + UrlEncode(AppTitle(), false) +
                          "&o=" + OsVersionText() + "&g=" + InstallId();
    if (command == "param")
        return query;
    return MakerServerBase() + "/gw/?cmd=" + command + "&" + query;
}

void CheckForUpdate()
{
    OpenAddress(MakerServerBase() + "/ver.php?" + BuildInfoQuery("param"));
}
