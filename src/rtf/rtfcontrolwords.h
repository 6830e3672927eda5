#pragma once
// The control words the reader acts on, looked up once per word.

#include <QByteArray>
#include <QChar>

namespace rtf {

enum class Word {
    Unknown,
    // document
    Rtf, Ansi, Mac, Pc, Pca, AnsiCpg, Deff, Uc, U,
    // destinations
    FontTable, ColorTable, Pict, ShpPict, ShpInst, ShapeProperty, ShapeName, ShapeValue, ListText, PnText, Pn,
    SkippedDestination,
    // font and colour tables
    Font, Charset, CodePage, Red, Green, Blue,
    // character formats
    Plain, Bold, Italic, Underline, UnderlineDotted, UnderlineDashed, UnderlineWave, UnderlineNone,
    Strike, FontSize, Color, Highlight, Background, Super, Sub, NoSuperSub, Hidden,
    // paragraph formats
    Pard, Par, Line, Tab, Cell, Row, LeftAlign, Center, RightAlign, Justify,
    LeftIndent, RightIndent, FirstIndent, SpaceBefore, SpaceAfter, LineSpacing, LineMultiple,
    TabStop, TabRight, TabCenter, TabDecimal, ListOverride, ListLevel,
    // paragraph numbering (inside \pn)
    PnBullet, PnDecimal, PnLowerAlpha, PnUpperAlpha, PnLowerRoman, PnUpperRoman,
    // special characters
    Character,
};

struct WordInfo {
    Word word = Word::Unknown;
    char16_t character = 0; // Word::Character: the character it stands for
};

WordInfo lookupWord(const QByteArray &name);

// The character a control symbol stands for (\~, \-, \_, \{, \}, \\), 0 for others.
char16_t symbolCharacter(char symbol);

} // namespace rtf
