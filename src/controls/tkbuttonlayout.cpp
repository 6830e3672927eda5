// Copying attributes between buttons, placing a button beside another, chaining buttons in rows.
#include "placebeside.h"
#include "tkbutton.h"

// Copies groups of attributes selected by letters in attr: s size, margins and caption layout; c
// colours, gradients and frame colours; f fonts and the press offset; b brushes; p pen; k shape; i
// image list and picture placement. An 'x' or '*' selects all of them. Captions, pictures, Default
// and ReadOnly are never copied.
void TKButton::Clone(TKButton *bt, const QString &attr) const
{
    if (!bt)
        return;
    const QString a = (attr.contains('x') || attr.contains('*')) ? QStringLiteral("scfbpki") : attr;
    if (a.contains('s')) {
        bt->resize(size());
        bt->setContentsMargins(contentsMargins());
        bt->CaptionX = CaptionX;
        bt->AutoWidth = AutoWidth;
    }
    if (a.contains('c')) {
        // Together with the test after the loop, this leaves bt with this button's ParentColor.
        // When that is true, the copied Color[0] is replaced by the parent colour at bt's next
        // paint.
        if (!ParentColor)
            bt->ParentColor = false;
        for (int s = 0; s < 3; ++s) {
            bt->Color[s] = Color[s];
            bt->Color2[s] = Color2[s];
            bt->Gradient[s] = Gradient[s];
        }
        bt->ColorOverDark = ColorOverDark;
        bt->ColorDownDark = ColorDownDark;
        bt->ColorOnlyOne = ColorOnlyOne;
        bt->OnDefaultShow = OnDefaultShow;
        bt->OnDefaultColor = OnDefaultColor;
        bt->OnFocusedShow = OnFocusedShow;
        bt->OnFocusedColor = OnFocusedColor;
        if (ParentColor)
            bt->ParentColor = true;
    }
    if (a.contains('f')) {
        if (!ParentFont)
            bt->ParentFont = false;
        for (int s = 0; s < 3; ++s)
            bt->Font[s] = Font[s];
        bt->DownOnClick = DownOnClick;
        bt->FontOnlyOne = FontOnlyOne;
        if (ParentFont)
            bt->ParentFont = true;
    }
    if (a.contains('b')) {
        for (int s = 0; s < 3; ++s)
            bt->BrushStyle[s] = BrushStyle[s];
        bt->BrushOnlyOne = BrushOnlyOne;
    }
    if (a.contains('p')) {
        for (int s = 0; s < 3; ++s)
            bt->PenColor[s] = PenColor[s];
        bt->PenWidth = PenWidth;
    }
    if (a.contains('k')) {
        bt->ButtonKind = ButtonKind;
        bt->RoundedWidth = RoundedWidth;
        bt->RoundedHeight = RoundedHeight;
    }
    if (a.contains('i')) {
        bt->ImageList = ImageList;
        bt->PicCenter = PicCenter;
        bt->PicX = PicX;
        bt->PicY = PicY;
    }
    bt->update();
}

void TKButton::Clip(QWidget *c, const QString &attr, int spacing)
{
    if (!c)
        return;
    // With 'p' the button moves into c's parent, so both geometries share one coordinate system.
    if (attr.contains('p') && c->parentWidget() != parentWidget())
        setParent(c->parentWidget());
    // Margins are handed on only when there is no spacing.
    const QMargins m = spacing == 0 ? contentsMargins() : QMargins();
    setGeometry(PlaceBeside(geometry(), c->geometry(), attr, spacing, m));
}

void TKButton::ClipAll(const QString &attr, int spacing)
{
    // A lone "a" expands to "ayr". The loop walks the Next chain and skips hidden buttons. Each
    // button is placed beside the last visible one. With 'a', a button that overhangs its parent's
    // right edge is placed instead against the first button of the row with "xb", and it begins a
    // new row.
    const QString a = attr == "a" ? QStringLiteral("ayr") : attr;
    TKButton *previous = this;
    TKButton *rowStart = this;
    for (TKButton *b = Next; b; b = b->Next) {
        if (b->isHidden())
            continue;
        b->Clip(previous, a, spacing);
        if (a.contains('a') && b->parentWidget() && b->x() + b->width() > b->parentWidget()->width()) {
            b->Clip(rowStart, "xb", spacing);
            rowStart = b;
        }
        previous = b;
    }
}
