#include "schema.h"

#include "codepages.h"
#include "files.h"
#include "numbers.h"

#include <QStringDecoder>

namespace {
QString scriptText(const char *name)
{
    const QByteArray bytes = LoadResourceText(name);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? FromWestern(bytes) : text;
}
} // namespace

QString SchemaScript()
{
    return scriptText("crea_db.sql");
}

QString UpgradeScript()
{
    return scriptText("db_up_4.1.sql");
}

bool NeedsUpgrade(const QString &versionText)
{
    return ParseFloat(versionText) < 4.09;
}
