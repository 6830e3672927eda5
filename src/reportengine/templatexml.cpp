/*
 * Parses template XML into a ReportTemplate with one QXmlStreamReader, walked by recursive
 * descent. read handles the root, band handles the bands and their child chains, object handles
 * each placed object, and page handles the page setup. Each element's attributes are checked
 * against an allowed list and converted by the Attributes helpers, with ranges and fallbacks. Its
 * expressions and routines are checked for syntax and, when a TemplateNames is given, for names.
 * Any fault throws TemplateError at the reader's position, so the template being built is dropped.
 */
#include "templatexml.h"

#include "expression.h"
#include "numbers.h"

#include <QXmlStreamReader>
#include <functional>

namespace report {

// Column 0 is raised to 1, both in the message and in column().
TemplateError::TemplateError(qint64 line, qint64 column, const QString &what)
    : Error(QString("Die Vorlage ist fehlerhaft (Zeile %1, Spalte %2): %3").arg(line).arg(std::max<qint64>(column, 1)).arg(what)),
      m_line(line), m_column(std::max<qint64>(column, 1))
{
}

namespace {

// Default bound in mm for coordinates, sizes and band height.
constexpr double kMaxMm = 10000;
// Deepest band nesting that band() accepts.
constexpr int kMaxNesting = 20;

class Reader {
public:
    Reader(const QByteArray &xml, const TemplateNames *names) : m_xml(xml), m_names(names) {}

    ReportTemplate read()
    {
        ReportTemplate t;
        // Skips what comes before the root start tag (declaration, comments, whitespace); running
        // out of input first is a fault.
        while (m_xml.readNext() != QXmlStreamReader::StartElement) {
            if (m_xml.atEnd())
                xmlFault();
        }
        if (m_xml.name() != QLatin1String("report"))
            fail(QString("das oberste Element muss <report> sein, nicht <%1>").arg(m_xml.name()));
        // Unknown root attributes fail, and the start-of-page routine is checked against the
        // offered routines.
        Attributes a = attributes({"name", "startOfPage", "font", "size", "bold", "italic", "underline", "strike"});
        t.name = a.text("name");
        t.startOfPage = a.text("startOfPage");
        checkRoutine(t.startOfPage);
        // Given font attributes override the built-in Arial 10 plain font; those not given keep
        // the defaults.
        t.font = font(a).inherit(t.font);
        // The page element is optional; without it the PageSetup defaults stay.
        bool pageSeen = false;
        while (nextChild()) {
            const QStringView n = m_xml.name();
            if (n == QLatin1String("page")) {
                if (pageSeen)
                    fail("<page> steht mehrfach in der Vorlage");
                pageSeen = true;
                t.page = page();
            } else {
                // Any other child must be a band element; bandKind refuses the rest, so <child> is
                // not allowed directly under the root.
                t.bands.append(band(bandKind(n), 0));
            }
        }
        // Steps past the root's end tag and reads on to the end, so content after the root makes
        // the stream error; only an error other than a premature end is raised.
        m_xml.readNext();
        while (!m_xml.atEnd() && m_xml.tokenType() != QXmlStreamReader::Invalid)
            m_xml.readNext();
        if (m_xml.hasError() && m_xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            xmlFault();
        return t;
    }

private:
    // Holds a copy of the element's attributes and a back pointer for faults. Each helper returns
    // its fallback when the attribute is absent, and raises through fail when the value is bad.
    struct Attributes {
        Reader *reader;
        QXmlStreamAttributes attrs;
        bool has(const char *name) const { return attrs.hasAttribute(QLatin1String(name)); }
        QString text(const char *name) const { return attrs.value(QLatin1String(name)).toString(); }
        // Unparsable text, or a value outside min..max, fails; the fallback itself is not range
        // checked. Example: size="500" with range 1..400 fails.
        double number(const char *name, double fallback, double min = -kMaxMm, double max = kMaxMm) const
        {
            if (!has(name))
                return fallback;
            bool ok = false;
            const double v = text(name).trimmed().toDouble(&ok);
            if (!ok || v < min || v > max)
                reader->fail(QString("%1=\"%2\" ist keine Zahl von %3 bis %4").arg(name, text(name)).arg(min).arg(max));
            return v;
        }
        // Accepts true/1/ja and false/0/nein, trimmed and in any case; anything else fails.
        bool flag(const char *name, bool fallback) const
        {
            if (!has(name))
                return fallback;
            const QString v = text(name).trimmed().toLower();
            if (v == "true" || v == "1" || v == "ja")
                return true;
            if (v == "false" || v == "0" || v == "nein")
                return false;
            reader->fail(QString("%1=\"%2\" muss true oder false sein").arg(name, text(name)));
        }
        // Absent stays unset so the font inherits; a given value is read as a flag, so an explicit
        // false overrides a parent's true.
        std::optional<bool> optionalFlag(const char *name) const
        {
            if (!has(name))
                return std::nullopt;
            return flag(name, false);
        }
        // A plain integer is a colour number of the settings; any other text goes through
        // QColor::fromString, for example "#336699" or a colour name.
        QColor color(const char *name, QColor fallback) const
        {
            if (!has(name))
                return fallback;
            const QString v = text(name).trimmed();
            bool isNumber = false;
            const int n = v.toInt(&isNumber);
            if (isNumber) { // a colour number of the settings: red in the low byte
                const Rgb c = SplitColor(n);
                return QColor(c.red, c.green, c.blue);
            }
            QColor c = QColor::fromString(v);
            if (!c.isValid())
                reader->fail(QString("%1=\"%2\" ist keine Farbe").arg(name, v));
            return c;
        }
        // Matches words ignoring case, so align="Center" is accepted; when nothing matches, the
        // message lists every allowed word.
        template <typename E>
        E choice(const char *name, E fallback, const QList<std::pair<const char *, E>> &options) const
        {
            if (!has(name))
                return fallback;
            const QString v = text(name).trimmed();
            QStringList names;
            for (const auto &[word, value] : options) {
                if (v.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
                    return value;
                names << word;
            }
            reader->fail(QString("%1=\"%2\" ist nicht erlaubt (erlaubt: %3)").arg(name, v, names.join(", ")));
        }
    };

    // The position is wherever the stream stands, which is just after the current start tag while
    // its attributes are being checked.
    [[noreturn]] void fail(const QString &what) const
    {
        throw TemplateError(m_xml.lineNumber(), m_xml.columnNumber(), what);
    }

    // Maps the stream's error kind to a German message; with no error recorded, the template is
    // reported as empty.
    [[noreturn]] void xmlFault() const
    {
        QString what;
        switch (m_xml.error()) {
        case QXmlStreamReader::PrematureEndOfDocumentError: what = "die Vorlage endet vorzeitig"; break;
        case QXmlStreamReader::NotWellFormedError: what = "kein gültiges XML (" + m_xml.errorString() + ")"; break;
        case QXmlStreamReader::UnexpectedElementError: what = "unerwartetes Element (" + m_xml.errorString() + ")"; break;
        default: what = m_xml.hasError() ? "kein gültiges XML (" + m_xml.errorString() + ")" : "die Vorlage ist leer";
        }
        fail(what);
    }

    // Moves to the next child element of the current one; false at its end tag. Text between
    // elements must be blank.
    bool nextChild()
    {
        // Comments, processing instructions and whitespace are skipped. An end tag reached here
        // belongs to the current element and is consumed, so callers loop until false.
        for (;;) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::StartElement: return true;
            case QXmlStreamReader::EndElement: return false;
            case QXmlStreamReader::Characters:
                // Only the first 40 characters of the stray text are quoted.
                if (!m_xml.isWhitespace())
                    fail(QString("Text \"%1\" an dieser Stelle ist nicht erlaubt").arg(m_xml.text().toString().trimmed().left(40)));
                break;
            case QXmlStreamReader::Invalid: xmlFault();
            default: break;
            }
        }
    }

    // Attribute names are compared case-sensitively, so a misspelt or wrongly cased attribute
    // fails instead of being ignored.
    Attributes attributes(const QStringList &allowed)
    {
        const QXmlStreamAttributes attrs = m_xml.attributes();
        for (const QXmlStreamAttribute &a : attrs)
            if (!allowed.contains(a.name().toString()))
                fail(QString("<%1> kennt das Attribut \"%2\" nicht").arg(m_xml.name(), a.name()));
        return Attributes{this, attrs};
    }

    // Absent attributes leave the fields unset (size 0, flags empty) so that inherit later fills
    // them from the band or the report.
    FontSpec font(const Attributes &a)
    {
        FontSpec f;
        f.family = a.text("font").trimmed();
        f.size = a.number("size", 0, 1, 400);
        f.bold = a.optionalFlag("bold");
        f.italic = a.optionalFlag("italic");
        f.underline = a.optionalFlag("underline");
        f.strike = a.optionalFlag("strike");
        return f;
    }

    // Starts from the PageSetup defaults and range checks each given value; then at least 1 mm
    // must remain across and down. Example: width 100 with left 50 and right 50 leaves 0, so it
    // fails.
    PageSetup page()
    {
        Attributes a = attributes({"width", "height", "left", "right", "top", "bottom"});
        PageSetup p;
        p.width = a.number("width", p.width, 10, 2000);
        p.height = a.number("height", p.height, 10, 2000);
        p.left = a.number("left", p.left, 0, 500);
        p.right = a.number("right", p.right, 0, 500);
        p.top = a.number("top", p.top, 0, 500);
        p.bottom = a.number("bottom", p.bottom, 0, 500);
        if (p.printableWidth() < 1 || p.height - p.top - p.bottom < 1)
            fail("die Ränder lassen auf der Seite keinen Platz");
        // The page element must be empty; nextChild consumes its end tag.
        if (nextChild())
            fail("<page> hat keine Unterelemente");
        return p;
    }

    // Element names are matched exactly, case included.
    BandKind bandKind(QStringView n)
    {
        static const QList<std::pair<const char *, BandKind>> kinds = {
            {"pageHeader", BandKind::PageHeader},     {"columnHeader", BandKind::ColumnHeader},
            {"masterData", BandKind::MasterData},     {"columnFooter", BandKind::ColumnFooter},
            {"summary", BandKind::Summary},           {"pageFooter", BandKind::PageFooter}};
        for (const auto &[name, kind] : kinds)
            if (n == QLatin1String(name))
                return kind;
        fail(QString("unbekanntes Element <%1>").arg(n));
    }

    // The fault of a text with [expressions]: its syntax, then the names it uses.
    QString textFault(const QString &text) const
    {
        // Returns the message instead of throwing, so object() can raise it at the position saved
        // before the text was read. Segments are checked in order and the first fault wins;
        // without names only the syntax is checked.
        try {
            const TextTemplate parsed = TextTemplate::parse(text);
            if (m_names)
                for (const TextTemplate::Segment &s : parsed.segments())
                    if (const QString fault = m_names->faultOf(s.expression); !fault.isEmpty())
                        return fault;
        } catch (const ExpressionError &e) {
            return e.message();
        }
        return {};
    }

    // Raises at the current start tag for a syntax error or, with names, for the first unknown
    // name.
    void checkExpression(const QString &text)
    {
        try {
            const Expression e = Expression::parse(text);
            if (m_names)
                if (const QString fault = m_names->faultOf(e); !fault.isEmpty())
                    fail(fault);
        } catch (const ExpressionError &e) {
            fail(e.message());
        }
    }

    // A blank name passes, since routineFault accepts it.
    void checkRoutine(const QString &name)
    {
        if (m_names)
            if (const QString fault = m_names->routineFault(name); !fault.isEmpty())
                fail(fault);
    }

    // Attributes are read and checked before any child is parsed, so their faults point at the
    // band's own start tag.
    Band band(BandKind kind, int nesting)
    {
        if (nesting > kMaxNesting)
            fail("zu viele Bereiche ineinander");
        Attributes a = attributes({"name", "height", "grows", "visible", "beforePrint", "action", "dataset", "font", "size",
                                   "bold", "italic", "underline", "strike"});
        Band b;
        b.kind = kind;
        b.name = a.text("name");
        b.height = a.number("height", 0, 0, kMaxMm);
        b.grows = a.flag("grows", false);
        b.visible = a.text("visible");
        b.beforePrint = a.text("beforePrint");
        b.action = a.text("action");
        b.dataset = a.text("dataset");
        b.font = font(a);
        checkExpression(b.visible);
        checkExpression(b.beforePrint);
        checkRoutine(b.action);
        // Only a top-level masterData needs a dataset; a child band may omit it.
        if (kind == BandKind::MasterData && b.dataset.isEmpty() && nesting == 0)
            fail("<masterData> braucht dataset=\"...\"");
        if (m_names && !b.dataset.isEmpty())
            if (const QString fault = m_names->datasetFault(b.dataset); !fault.isEmpty())
                fail(fault);
        while (nextChild()) {
            const QStringView n = m_xml.name();
            // Children take the parent's kind. A child inside a child fails, so each chain is a
            // flat list of bands printed after the parent.
            if (n == QLatin1String("child")) {
                if (nesting > 0)
                    fail("<child> steht direkt im Bereich, dessen Kette es fortsetzt");
                b.children.append(band(kind, nesting + 1));
            } else {
                // Any other element is taken as an object; object() refuses unknown element names.
                b.objects.append(object(n));
            }
        }
        return b;
    }

    ReportObject object(QStringView n)
    {
        static const QList<std::pair<const char *, ObjectKind>> kinds = {{"text", ObjectKind::Text},
                                                                         {"richtext", ObjectKind::RichText},
                                                                         {"picture", ObjectKind::Picture},
                                                                         {"line", ObjectKind::Line},
                                                                         {"rect", ObjectKind::Rect}};
        ReportObject o;
        bool known = false;
        // kind starts as Text and is replaced on a match; known records whether any name matched.
        for (const auto &[name, kind] : kinds)
            if (n == QLatin1String(name)) {
                o.kind = kind;
                known = true;
            }
        if (!known)
            fail(QString("unbekanntes Element <%1>").arg(n));
        Attributes a = attributes({"name", "x", "y", "w", "h", "anchor", "visible", "font", "size", "bold", "italic",
                                   "underline", "strike", "color", "align", "valign", "wrap", "grows", "html", "format",
                                   "hideZero", "shrink", "fit", "transparent", "lineWidth", "fill", "frame", "frameWidth",
                                   "frameColor"});
        o.name = a.text("name");
        o.x = a.number("x", 0);
        o.y = a.number("y", 0);
        o.w = a.number("w", 0);
        o.h = a.number("h", 0);
        // Only a line may have a negative size, since it runs from (x, y) to (x + w, y + h) and
        // may point up or left.
        if (o.kind != ObjectKind::Line && (o.w < 0 || o.h < 0))
            fail("Breite und Höhe dürfen nicht negativ sein");
        // anchor="right" sets rightAnchored; "left", or no anchor, clears it.
        o.rightAnchored = a.choice<bool>("anchor", false, {{"left", false}, {"right", true}});
        o.visible = a.text("visible");
        o.font = font(a);
        o.color = a.color("color", Qt::black);
        o.align = a.choice("align", HAlign::Left, {{"left", HAlign::Left}, {"center", HAlign::Center},
                                                   {"right", HAlign::Right}, {"justify", HAlign::Justify}});
        o.valign = a.choice("valign", VAlign::Top, {{"top", VAlign::Top}, {"center", VAlign::Center},
                                                    {"bottom", VAlign::Bottom}});
        o.wordWrap = a.flag("wrap", true);
        o.grows = a.flag("grows", false);
        o.html = a.flag("html", false);
        o.format = a.text("format");
        o.hideZero = a.flag("hideZero", false);
        o.shrink = a.number("shrink", 0, 0, 400);
        o.fit = a.choice("fit", PictureFit::Aspect, {{"none", PictureFit::None}, {"stretch", PictureFit::Stretch},
                                                     {"aspect", PictureFit::Aspect}});
        o.transparent = a.flag("transparent", false);
        o.lineWidth = a.number("lineWidth", o.lineWidth, 0, 50);
        o.fill = a.color("fill", QColor());
        // Sides are separated by commas and matched in any case: frame="left, bottom" sets those
        // two, and "all" sets all four. An empty value frames no side.
        const QString frame = a.text("frame").trimmed().toLower();
        for (const QString &side : frame.split(',', Qt::SkipEmptyParts)) {
            const QString s = side.trimmed();
            if (s == "all")
                o.frame.left = o.frame.top = o.frame.right = o.frame.bottom = true;
            else if (s == "left")
                o.frame.left = true;
            else if (s == "top")
                o.frame.top = true;
            else if (s == "right")
                o.frame.right = true;
            else if (s == "bottom")
                o.frame.bottom = true;
            else
                fail(QString("frame=\"%1\": erlaubt sind left, top, right, bottom und all").arg(frame));
        }
        o.frame.width = a.number("frameWidth", o.frame.width, 0, 50);
        o.frame.color = a.color("frameColor", Qt::black);
        // Checked before the element text is read, while the stream still stands at the start tag.
        checkExpression(o.visible);
        // Saved because readElementText moves the stream to the end tag, and a fault in the text
        // should point at the start tag.
        const qint64 line = m_xml.lineNumber(), column = m_xml.columnNumber();
        // Reads up to and including the end tag; a nested element makes the stream error, which
        // xmlFault reports.
        o.text = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (m_xml.hasError())
            xmlFault();
        if (const QString fault = textFault(o.text); !fault.isEmpty())
            throw TemplateError(line, column, fault);
        return o;
    }

    QXmlStreamReader m_xml;
    const TemplateNames *m_names;
};

} // namespace

// A fresh reader for each call; any fault throws out of it, so nothing half-read is returned.
ReportTemplate loadTemplate(const QByteArray &xml, const TemplateNames *names)
{
    return Reader(xml, names).read();
}

} // namespace report
