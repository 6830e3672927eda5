#pragma once
// The template model: a page, bands in their kinds with child chains, and objects placed in
// millimetres from the band's top left corner. Expressions and rules are kept as written; the
// layout parses them (once per distinct text) when the report runs, so a start-of-page action
// may change any of them between pages.

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

namespace report {

// Unset fields inherit: object from its band, band from the report.
struct FontSpec {
    QString family;
    double size = 0; // points
    std::optional<bool> bold, italic, underline, strike;

    // This font with every unset field taken from parent.
    FontSpec inherit(const FontSpec &parent) const;
    bool operator==(const FontSpec &) const = default;
};

enum class ObjectKind { Text, RichText, Picture, Line, Rect };
enum class HAlign { Left, Center, Right, Justify };
enum class VAlign { Top, Center, Bottom };
enum class PictureFit { None, Stretch, Aspect };

struct FrameSides {
    bool left = false, top = false, right = false, bottom = false;
    double width = 0.2; // mm
    QColor color = Qt::black;
    bool any() const { return left || top || right || bottom; }
};

struct ReportObject {
    ObjectKind kind = ObjectKind::Text;
    QString name;
    double x = 0, y = 0, w = 0, h = 0; // mm; a line runs from (x, y) to (x + w, y + h)
    bool rightAnchored = false;        // its right side at the band's right end, whatever x says
    QString visible;                   // rule (an expression); empty: always
    QString text;                      // text: literal text with [expressions]; others: one expression

    // Text
    FontSpec font;
    QColor color = Qt::black;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    bool wordWrap = true;
    bool grows = false;
    bool html = false;
    QString format;
    bool hideZero = false;
    // Above 0: a line wider than the object is drawn smaller, down to this size in points,
    // before it wraps.
    double shrink = 0;

    // Picture
    PictureFit fit = PictureFit::Aspect;
    bool transparent = false;

    // Line width, rectangle fill, frame sides of any object
    double lineWidth = 0.2; // mm
    QColor fill;            // invalid: not filled
    FrameSides frame;
};

enum class BandKind { PageHeader, ColumnHeader, MasterData, ColumnFooter, Summary, PageFooter };

struct Band {
    BandKind kind = BandKind::MasterData;
    QString name;
    double height = 0; // mm
    bool grows = false;
    QString visible;     // rule; empty: always
    QString beforePrint; // expression evaluated just before the band is laid out (e.g. a user function)
    QString action;      // routine of the program run just before the band is laid out
    QString dataset;     // master data: the dataset it runs over
    FontSpec font;
    QList<ReportObject> objects;
    QList<Band> children; // the chain printed after the band, in order; each has its own rule
};

struct PageSetup {
    double width = 210, height = 297;                  // mm
    double left = 15, right = 10, top = 10, bottom = 5; // margins, mm
    double printableWidth() const { return width - left - right; }
};

struct ReportTemplate {
    QString name;
    PageSetup page;
    FontSpec font{"Arial", 10, false, false, false, false};
    QString startOfPage; // routine of the program run at the start of every page
    QList<Band> bands;

    // The first band of that kind (children not searched), or null.
    const Band *band(BandKind kind) const;
    // A band or child band, or an object, by name (ignoring case); null when there is none.
    Band *findBand(const QString &name);
    ReportObject *findObject(const QString &name);
};

QString bandKindName(BandKind kind);

} // namespace report
