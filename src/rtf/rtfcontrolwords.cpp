/*
 * Maps RTF control-word names to the Word values the reader switches on, and control symbols to
 * the characters they stand for. The name table is built on the first lookup and kept in a
 * function-local static, so each later lookup is one hash lookup by exact name. Several names
 * share one Word, for example the underline variants of one kind, or \par, \sect and \page, so
 * callers treat them alike. A name not in the table comes back as a default WordInfo:
 * Word::Unknown with character 0.
 */
#include "rtfcontrolwords.h"

#include <QHash>

namespace rtf {

namespace {
// Two helpers fill the table. add stores a Word with character 0, and chr stores Word::Character
// with the UTF-16 character the word stands for. QHash::insert replaces an existing key, so a name
// added twice keeps its last entry.
QHash<QByteArray, WordInfo> buildTable()
{
    QHash<QByteArray, WordInfo> t;
    auto add = [&t](const char *name, Word w) { t.insert(name, WordInfo{w, 0}); };
    auto chr = [&t](const char *name, char16_t c) { t.insert(name, WordInfo{Word::Character, c}); };

    add("rtf", Word::Rtf);
    add("ansi", Word::Ansi);
    add("mac", Word::Mac);
    add("pc", Word::Pc);
    add("pca", Word::Pca);
    add("ansicpg", Word::AnsiCpg);
    add("deff", Word::Deff);
    add("uc", Word::Uc);
    add("u", Word::U);

    add("fonttbl", Word::FontTable);
    add("colortbl", Word::ColorTable);
    add("pict", Word::Pict);
    add("shppict", Word::ShpPict);
    add("shpinst", Word::ShpInst);
    add("sp", Word::ShapeProperty);
    add("sn", Word::ShapeName);
    add("sv", Word::ShapeValue);
    add("listtext", Word::ListText);
    add("pntext", Word::PnText);
    // \pn, \shppict and \shpinst are the only words the parser still acts on after \*; every other
    // starred destination is skipped.
    add("pn", Word::Pn);
    // Destinations whose text is not part of the document.
    for (const char *name :
         {"stylesheet", "info", "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr",
          "footerf", "footnote", "annotation", "atnid", "atnauthor", "listtable", "listoverridetable",
          "revtbl", "rsidtbl", "filetbl", "pgdsctbl", "nonshppict", "fldinst", "xe", "tc", "txe", "template",
          "pntxta", "pntxtb", "generator", "themedata", "colorschememapping", "latentstyles", "datastore",
          "xmlnstbl", "mmathPr", "userprops", "docvar", "bkmkstart", "bkmkend", "objdata", "shprslt",
          "shptxt",
          "ftnsep", "ftnsepc", "aftnsep", "aftnsepc", "falt", "panose", "fchars", "lchars", "title",
          "subject", "author", "operator", "keywords", "comment", "doccomm", "company", "category",
          "hlinkbase", "defchp", "defpap", "wgrffmtfilter", "pgptbl", "protusertbl", "passwordhash"})
        add(name, Word::SkippedDestination);

    // The same Word::Font serves both cases: inside the font table it starts an entry, and in body
    // text it selects the run's font.
    add("f", Word::Font);
    add("fcharset", Word::Charset);
    add("cpg", Word::CodePage);
    add("red", Word::Red);
    add("green", Word::Green);
    add("blue", Word::Blue);

    add("plain", Word::Plain);
    // ulw, uldb and ulth fold into Word::Underline, which becomes a single underline.
    // QTextCharFormat has no word-only or double underline style.
    add("b", Word::Bold);
    add("i", Word::Italic);
    add("ul", Word::Underline);
    add("ulw", Word::Underline);
    add("uldb", Word::Underline);
    add("ulth", Word::Underline);
    add("uld", Word::UnderlineDotted);
    add("ulthd", Word::UnderlineDotted);
    add("uldash", Word::UnderlineDashed);
    add("ulthdash", Word::UnderlineDashed);
    add("ulldash", Word::UnderlineDashed);
    add("ulwave", Word::UnderlineWave);
    add("ulhwave", Word::UnderlineWave);
    add("ululdbwave", Word::UnderlineWave);
    add("ulnone", Word::UnderlineNone);
    add("strike", Word::Strike);
    add("striked", Word::Strike);
    add("fs", Word::FontSize);
    add("cf", Word::Color);
    // \highlight, \cb and \chcbpat all land in the same background field, so the last one read
    // wins.
    add("highlight", Word::Highlight);
    add("cb", Word::Background);
    add("chcbpat", Word::Background);
    add("super", Word::Super);
    add("sub", Word::Sub);
    add("nosupersub", Word::NoSuperSub);
    add("v", Word::Hidden);

    add("pard", Word::Pard);
    add("par", Word::Par);
    // \sect and \page only end a paragraph; no section or page break is kept.
    add("sect", Word::Par);
    add("page", Word::Par);
    add("line", Word::Line);
    add("tab", Word::Tab);
    add("cell", Word::Cell);
    // Nested table words are read like their outer forms: the parser turns cells into tabs and
    // rows into paragraph ends.
    add("nestcell", Word::Cell);
    add("row", Word::Row);
    add("nestrow", Word::Row);
    add("ql", Word::LeftAlign);
    add("qc", Word::Center);
    add("qr", Word::RightAlign);
    add("qj", Word::Justify);
    add("li", Word::LeftIndent);
    add("lin", Word::LeftIndent);
    add("ri", Word::RightIndent);
    add("rin", Word::RightIndent);
    add("fi", Word::FirstIndent);
    add("sb", Word::SpaceBefore);
    add("sa", Word::SpaceAfter);
    add("sl", Word::LineSpacing);
    add("slmult", Word::LineMultiple);
    add("tx", Word::TabStop);
    add("tqr", Word::TabRight);
    add("tqc", Word::TabCenter);
    add("tqdec", Word::TabDecimal);
    add("ls", Word::ListOverride);
    add("ilvl", Word::ListLevel);

    // These numbering words take effect only inside a \pn group. \pnlvlbody counts as decimal
    // numbering.
    add("pnlvlblt", Word::PnBullet);
    add("pndec", Word::PnDecimal);
    add("pnlvlbody", Word::PnDecimal);
    add("pnlcltr", Word::PnLowerAlpha);
    add("pnucltr", Word::PnUpperAlpha);
    add("pnlcrm", Word::PnLowerRoman);
    add("pnucrm", Word::PnUpperRoman);

    // These words insert their character as text instead of changing any format.
    chr("emdash", u'\x2014');
    chr("endash", u'\x2013');
    chr("bullet", u'\x2022');
    chr("lquote", u'\x2018');
    chr("rquote", u'\x2019');
    chr("ldblquote", u'\x201C');
    chr("rdblquote", u'\x201D');
    chr("enspace", u'\x2002');
    chr("emspace", u'\x2003');
    chr("qmspace", u'\x2005');
    chr("zwj", u'\x200D');
    chr("zwnj", u'\x200C');
    return t;
}
} // namespace

// The static is initialised once, on first use, and C++ guarantees that this initialisation runs
// only once even across threads. QHash::value returns a default WordInfo for a missing name, which
// is Word::Unknown.
WordInfo lookupWord(const QByteArray &name)
{
    static const QHash<QByteArray, WordInfo> table = buildTable();
    return table.value(name);
}

// The return value 0 means "not a character". Callers drop such symbols; \* and \'hh are handled
// before this function is reached.
char16_t symbolCharacter(char symbol)
{
    switch (symbol) {
    case '~': return u'\x00A0';  // non-breaking space
    case '-': return u'\x00AD';  // optional hyphen
    case '_': return u'\x2011';  // non-breaking hyphen
    case '{': return u'{';
    case '}': return u'}';
    case '\\': return u'\\';
    default: return 0;
    }
}

} // namespace rtf
