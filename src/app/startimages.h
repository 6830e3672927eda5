#pragma once
// The main window's image list: small pictures drawn by the program itself (24 by 24 pixels
// on a transparent ground). 1: open folder, 3: the letter i in a circle, 6: exit sign.

#include <QList>
#include <QPixmap>

QList<QPixmap> MakeStartImages();
