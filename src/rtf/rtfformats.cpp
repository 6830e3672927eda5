/*
 * Holds the two steps between RTF control words and Qt formats. applyCharWord and
 * applyParagraphWord change a plain CharState or ParaState for one word and report whether they
 * knew it, so a caller can try them in turn and stop at the first that accepts. toCharFormat and
 * toBlockFormat later turn that state into QTextCharFormat and QTextBlockFormat: they resolve font
 * and colour indices and convert lengths. Lengths stay in twips, clamped, until that conversion,
 * where each is scaled by points and then by the caller's units per point.
 */
#include "rtfformats.h"

namespace rtf {

namespace {
// Lengths beyond 22 inches are cut there; no page is wider.
constexpr int kMaxTwips = 31680;
// Tab stops past 64 in one paragraph are dropped.
constexpr int kMaxTabs = 64;
constexpr double kTwipsPerPoint = 20.0;

// Example: 40000 becomes 31680, and -40000 becomes -31680.
int twips(int param) { return qBound(-kMaxTwips, param, kMaxTwips); }
// "\b" and "\b1" switch on, "\b0" switches off.
bool switchedOn(const Token &t) { return !t.hasParam || t.param != 0; }
} // namespace

bool applyCharWord(CharState &c, Word w, const Token &t, int defaultHalfPoints)
{
    switch (w) {
    // \plain resets every character property. The size goes back to the document's default, not to
    // CharState's own 24.
    case Word::Plain:
        c = CharState();
        c.halfPoints = defaultHalfPoints;
        break;
    case Word::Font: c.font = t.param; break;
    case Word::Bold: c.bold = switchedOn(t); break;
    case Word::Italic: c.italic = switchedOn(t); break;
    case Word::Strike: c.strike = switchedOn(t); break;
    case Word::Hidden: c.hidden = switchedOn(t); break;
    case Word::Underline:
        c.underline = switchedOn(t) ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline;
        break;
    case Word::UnderlineDotted: c.underline = QTextCharFormat::DotLine; break;
    case Word::UnderlineDashed: c.underline = QTextCharFormat::DashUnderline; break;
    case Word::UnderlineWave: c.underline = QTextCharFormat::WaveUnderline; break;
    case Word::UnderlineNone: c.underline = QTextCharFormat::NoUnderline; break;
    // \fs with no positive parameter means 24 half-points (12 pt), not the document's default.
    // Larger sizes are capped at 3000 half-points. Example: \fs0 gives 24.
    case Word::FontSize: c.halfPoints = t.hasParam && t.param > 0 ? qMin(t.param, 3000) : 24; break;
    case Word::Color: c.color = t.param; break;
    case Word::Highlight:
    case Word::Background: c.background = t.param; break;
    case Word::Super: c.vertical = QTextCharFormat::AlignSuperScript; break;
    case Word::Sub: c.vertical = QTextCharFormat::AlignSubScript; break;
    case Word::NoSuperSub: c.vertical = QTextCharFormat::AlignNormal; break;
    default: return false;
    }
    return true;
}

bool applyParagraphWord(ParaState &p, Word w, const Token &t, qreal unitsPerPoint)
{
    switch (w) {
    // \pard resets everything, tab stops and list settings included.
    case Word::Pard: p = ParaState(); break;
    case Word::LeftAlign: p.alignment = Qt::AlignLeft; break;
    case Word::Center: p.alignment = Qt::AlignHCenter; break;
    case Word::RightAlign: p.alignment = Qt::AlignRight; break;
    case Word::Justify: p.alignment = Qt::AlignJustify; break;
    case Word::LeftIndent: p.leftIndent = twips(t.param); break;
    case Word::RightIndent: p.rightIndent = twips(t.param); break;
    case Word::FirstIndent: p.firstIndent = twips(t.param); break;
    case Word::SpaceBefore: p.spaceBefore = twips(t.param); break;
    case Word::SpaceAfter: p.spaceAfter = twips(t.param); break;
    case Word::LineSpacing: p.lineSpacing = twips(t.param); break;
    case Word::LineMultiple: p.lineMultiple = switchedOn(t); break;
    // These only set the kind of the next tab stop, which the next \tx uses.
    case Word::TabRight: p.nextTabType = QTextOption::RightTab; break;
    case Word::TabCenter: p.nextTabType = QTextOption::CenterTab; break;
    case Word::TabDecimal: p.nextTabType = QTextOption::DelimiterTab; break;
    // Example: \tqr\tx720 gives 720 / 20 = 36 pt times unitsPerPoint, as a right tab. The kind is
    // reset to left even when the stop is dropped for being non-positive or beyond the limit.
    case Word::TabStop:
        if (p.tabs.size() < kMaxTabs && t.param > 0) {
            QTextOption::Tab tab(twips(t.param) / kTwipsPerPoint * unitsPerPoint, p.nextTabType);
            // A decimal tab aligns on a comma.
            if (p.nextTabType == QTextOption::DelimiterTab)
                tab.delimiter = QLatin1Char(',');
            p.tabs.append(tab);
        }
        p.nextTabType = QTextOption::LeftTab;
        break;
    case Word::ListOverride: p.listOverride = t.param; break;
    // Levels are clamped to 0..8.
    case Word::ListLevel: p.listLevel = qBound(0, t.param, 8); break;
    default: return false;
    }
    return true;
}

QTextListFormat::Style pnListStyle(Word w)
{
    switch (w) {
    case Word::PnBullet: return QTextListFormat::ListDisc;
    case Word::PnDecimal: return QTextListFormat::ListDecimal;
    case Word::PnLowerAlpha: return QTextListFormat::ListLowerAlpha;
    case Word::PnUpperAlpha: return QTextListFormat::ListUpperAlpha;
    case Word::PnLowerRoman: return QTextListFormat::ListLowerRoman;
    case Word::PnUpperRoman: return QTextListFormat::ListUpperRoman;
    default: return QTextListFormat::ListStyleUndefined;
    }
}

QTextCharFormat toCharFormat(const CharState &c, const QString &family, const QList<QColor> &colors)
{
    QTextCharFormat f;
    // A family is always set; the caller passes the default font's family when the run names no
    // known font.
    f.setFontFamilies(QStringList{family});
    // Example: 24 half-points give a 12 pt font.
    f.setFontPointSize(c.halfPoints / 2.0);
    f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(c.italic);
    f.setFontStrikeOut(c.strike);
    f.setUnderlineStyle(c.underline);
    // Normal alignment is left unset, so the format carries no vertical-alignment property.
    if (c.vertical != QTextCharFormat::AlignNormal)
        f.setVerticalAlignment(c.vertical);
    // Index 0 and entries without a colour stand for the automatic colour.
    const QColor fg = c.color > 0 ? colors.value(c.color) : QColor();
    // QList::value returns an invalid QColor for an index out of range, so a bad index also means
    // the automatic colour.
    if (fg.isValid())
        f.setForeground(fg);
    const QColor bg = c.background > 0 ? colors.value(c.background) : QColor();
    if (bg.isValid())
        f.setBackground(bg);
    return f;
}

QTextBlockFormat toBlockFormat(const ParaState &p, bool listItem, qreal indentUnitsPerPoint, qreal unitsPerPoint)
{
    // Indents and the other lengths have separate scales, because the caller may measure them in
    // different units.
    const auto indent = [indentUnitsPerPoint](int tw) { return tw / kTwipsPerPoint * indentUnitsPerPoint; };
    const auto units = [unitsPerPoint](int tw) { return tw / kTwipsPerPoint * unitsPerPoint; };
    QTextBlockFormat f;
    f.setAlignment(p.alignment);
    // The clamped left indent also bounds the first line: with left 720 and first -1000, the text
    // indent becomes -720.
    const int left = qMax(0, p.leftIndent);
    f.setLeftMargin(indent(left));
    f.setRightMargin(indent(qMax(0, p.rightIndent)));
    // A list item's marker takes the hanging first line; other first lines never start left of
    // the paper's edge.
    if (!listItem)
        f.setTextIndent(indent(qMax(p.firstIndent, -left)));
    f.setTopMargin(units(qMax(0, p.spaceBefore)));
    f.setBottomMargin(units(qMax(0, p.spaceAfter)));
    // With \slmult1, the value is 240ths of a line: \sl360 gives 150 % proportional height.
    // Without it, \sl240 means at least 12 pt, and \sl-240 means exactly 12 pt.
    if (p.lineSpacing > 0 && p.lineMultiple)
        f.setLineHeight(p.lineSpacing * 100.0 / 240, QTextBlockFormat::ProportionalHeight);
    else if (p.lineSpacing > 0)
        f.setLineHeight(units(p.lineSpacing), QTextBlockFormat::MinimumHeight);
    else if (p.lineSpacing < 0)
        f.setLineHeight(units(-p.lineSpacing), QTextBlockFormat::FixedHeight);
    // Tab positions are set only when the paragraph defines any.
    if (!p.tabs.isEmpty())
        f.setTabPositions(p.tabs);
    return f;
}

} // namespace rtf
