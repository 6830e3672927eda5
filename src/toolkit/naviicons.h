#pragma once
// The small pictures of the navigator's buttons, drawn at run time so that they stay sharp and
// need no image files.

#include <QPixmap>
#include <QString>

// The picture of a command word ("first", "insert", "filterdel", ...); null for none.
QPixmap NaviIcon(const QString &command);
