/*
 * Builds a page's tool bar as a horizontal layout that ends in a stretch. It adds gradient buttons
 * one by one, each inserted before that stretch, so they stay packed to the left in the order they
 * were added.
 */
#include "toolbar.h"

#include "tkbutton.h"

#include <QHBoxLayout>

QWidget *MakeToolBar(QWidget *parent)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName("pTool");
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(4, 3, 4, 3);
    layout->setSpacing(4);
    layout->addStretch(1);
    return bar;
}

TKButton *AddToolButton(QWidget *bar, const QString &name, const QString &caption)
{
    auto *b = new TKButton(bar);
    b->setObjectName(name);
    StyleToolButton(b, caption);
    b->OnFocusedShow = true;
    // The width is 24 pixels beyond the caption's text width, and the height is fixed at 25.
    b->setFixedSize(b->getTextWidth(caption) + 24, 25);
    auto *layout = static_cast<QHBoxLayout *>(bar->layout());
    layout->insertWidget(layout->count() - 1, b); // before the closing stretch
    return b;
}

void StyleToolButton(TKButton *b, const QString &caption)
{
    b->ButtonKind = TKButtonKind::kkRounded;
    b->Color2[0] = QColor(255, 255, 255);
    b->Gradient[0] = b->Gradient[1] = b->Gradient[2] = TKGradient::kgBottomToTop;
    b->PenColor[0] = b->PenColor[1] = b->PenColor[2] = QColor(90, 110, 140);
    b->OnDefaultShow = false;
    b->setCaption(caption);
    b->setAccessibleName(QString(caption).remove('&'));
}
