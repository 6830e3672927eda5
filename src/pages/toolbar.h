#pragma once
// The tool bar of a page: a strip of gradient buttons with captions, left to right.

#include <QString>

class QWidget;
class TKButton;

QWidget *MakeToolBar(QWidget *parent);
TKButton *AddToolButton(QWidget *bar, const QString &name, const QString &caption);
// The look of the pages' gradient buttons, with that caption (also its accessible name).
void StyleToolButton(TKButton *button, const QString &caption);
