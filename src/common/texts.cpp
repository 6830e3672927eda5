/*
 * Always returns def; the key is accepted but not looked up.
 */
#include "texts.h"

QString Tr(const QString &key, const QString &def)
{
    Q_UNUSED(key);
    return def;
}
