/*
 * Runs a report template against its data and fills the pages. run registers every sum, opens the
 * first page, prints the master data chain once for each row, then prints the column footer and
 * the summary, and finishes the last page. startPage opens a page: it prints the page and column
 * headers and lays out the page footer in advance. finishPage closes it. placeBand moves a band to
 * a new page, or splits it, when it does not fit above limit(). Expressions and text templates are
 * parsed once and cached by their text, and bands are looked up again after any program routine
 * runs.
 */
#include "reportlayout.h"

#include "layoutrun.h"
#include "reportfonts.h"

namespace report {

namespace {
// Tolerance for rounding when a band's bottom is compared with the limit.
constexpr double kEpsilon = 0.001; // mm
// Less room than this between the headers and the footers cannot take any text.
constexpr double kMinimumRoom = 1.0;
} // namespace

PreparedReport prepareReport(const ReportTemplate &report, ReportData &data)
{
    registerReportFonts();
    LayoutRun run(report, data);
    return run.run();
}

PreparedReport prepareReport(const ReportTemplate &report, ReportData &data, const PageSink &sink)
{
    registerReportFonts();
    LayoutRun run(report, data, sink);
    return run.run();
}

LayoutRun::LayoutRun(const ReportTemplate &report, ReportData &data, const PageSink &sink)
    : m_report(report), m_data(data), m_sink(sink)
{
    m_out.name = report.name;
}

// ---- evaluation

const Expression &LayoutRun::expression(const QString &text)
{
    // The cache is keyed by the exact text, so "a+b" and "a + b" are parsed and stored separately.
    auto it = m_expressions.find(text);
    if (it == m_expressions.end())
        it = m_expressions.insert(text, Expression::parse(text));
    return *it;
}

const TextTemplate &LayoutRun::textTemplate(const QString &text)
{
    auto it = m_texts.find(text);
    if (it == m_texts.end())
        it = m_texts.insert(text, TextTemplate::parse(text));
    return *it;
}

bool LayoutRun::rule(const QString &text)
{
    // An empty or blank rule counts as true, so a band without a visibility rule is always
    // printed.
    return text.trimmed().isEmpty() || isTrue(expression(text).evaluate(*this));
}

QVariant LayoutRun::evaluate(const QString &text)
{
    return expression(text).evaluate(*this);
}

// Found by the name as the template spells it, so that reading a field costs no lower-case copy.
ReportDataset *LayoutRun::dataset(const QString &name)
{
    // Only names that are found are cached, so an unknown name throws again on every lookup.
    if (ReportDataset *known = m_datasets.value(name))
        return known;
    ReportDataset *ds = m_data.datasets.value(name.toLower());
    if (ds)
        m_datasets.insert(name, ds);
    if (!ds)
        throw Error(QString("Die Vorlage nennt die Datenquelle \"%1\", die es nicht gibt.").arg(name));
    return ds;
}

QVariant LayoutRun::field(const QString &datasetName, const QString &fieldName)
{
    return dataset(datasetName)->value(fieldName);
}

QVariant LayoutRun::variable(const QString &name)
{
    // The engine answers Page# itself, in any case, before asking the program's variable callback.
    if (name.compare("Page#", Qt::CaseInsensitive) == 0)
        return m_page;
    if (m_data.variable)
        return m_data.variable(name);
    throw Error(QString("Die Vorlage nennt die Variable \"%1\", die es nicht gibt.").arg(name));
}

QVariant LayoutRun::call(const QString &function, const QVariantList &args)
{
    const auto it = m_data.functions.constFind(function.toLower());
    if (it == m_data.functions.constEnd())
        throw Error(QString("Die Vorlage ruft die Funktion \"%1\" auf, die es nicht gibt.").arg(function));
    return (*it)(args);
}

void LayoutRun::runAction(const QString &name)
{
    // A blank name means no routine. Names are matched trimmed and ignoring case, but the message
    // quotes the name as written.
    if (name.trimmed().isEmpty())
        return;
    const auto it = m_data.actions.constFind(name.trimmed().toLower());
    if (it == m_data.actions.constEnd())
        throw Error(QString("Unbekannte Routine \"%1\" in der Vorlage.").arg(name));
    (*it)(*this);
}

namespace {
QString sumKey(const QString &band, const Expression &e)
{
    // For example, band "Data" and expression " Price " give the key "data", then 0x1F, then
    // "Price".
    return band.toLower() + QChar(0x1F) + e.text().trimmed();
}
} // namespace

QVariant LayoutRun::sum(const QString &band, const Expression &expr)
{
    const QString key = sumKey(band, expr);
    auto it = m_sums.find(key);
    if (it == m_sums.end())
        it = m_sums.insert(key, Accumulator{band.toLower(), expr, Decimal()});
    // The first call creates an accumulator at zero and returns 0; later calls read the running
    // total.
    return it->total.toDouble();
}

// Every sum of the template counts from the first row, even one that is first shown on a
// later page.
void LayoutRun::registerSums()
{
    // sum is called here only to create the accumulators; the values it returns are dropped.
    auto add = [this](const QString &band, const Expression &e) { sum(band, e); };
    std::function<void(const Band &)> visit = [&](const Band &b) {
        expression(b.visible).forEachSum(add);
        expression(b.beforePrint).forEachSum(add);
        for (const ReportObject &o : b.objects) {
            expression(o.visible).forEachSum(add);
            for (const TextTemplate::Segment &s : textTemplate(o.text).segments())
                s.expression.forEachSum(add);
        }
        for (const Band &c : b.children)
            visit(c);
    };
    for (const Band &b : m_report.bands)
        visit(b);
}

void LayoutRun::addToSums(const QString &bandName)
{
    if (bandName.isEmpty())
        return;
    // Every accumulator tied to this band adds its expression's value on the current row. For
    // example, rows with Price 2.5 and 1.5 give a total of 4.
    for (Accumulator &a : m_sums)
        if (a.band.compare(bandName, Qt::CaseInsensitive) == 0)
            a.total += Decimal::fromDouble(toNumber(a.expression.evaluate(*this)));
}

// ---- pages

double LayoutRun::limit() const
{
    // For example, a footer top of 280 mm and a column footer reserve of 10 mm give a limit of 270
    // mm.
    return m_footerTop - m_reserve;
}

void LayoutRun::emitBand(LaidBand band)
{
    // Shifting by the left margin and the cursor turns band-relative positions into positions on
    // the paper.
    PreparedPage &page = m_out.pages.last();
    for (PageItem &item : band.items) {
        moveItem(item, QPointF(m_report.page.left, m_cursor));
        page.items.append(std::move(item));
    }
    m_cursor += band.height;
}

void LayoutRun::startPage()
{
    // The check comes before the count goes up, so with maxPages 5000 exactly 5000 pages can be
    // made.
    if (m_page >= m_data.maxPages)
        throw Error(QString("Der Bericht hätte mehr als %1 Seiten; er wird nicht erstellt.").arg(m_data.maxPages));
    ++m_page;
    // The previous page goes to the sink before the new page is appended.
    handOverPage();
    m_out.pages.append(PreparedPage{QSizeF(m_report.page.width, m_report.page.height), {}});
    // Pages of a report hold about as many items as the one before.
    m_out.pages.last().items.reserve(m_lastPageItems);
    runAction(m_report.startOfPage);
    m_cursor = m_report.page.top;
    m_pageHasContent = false;

    printChain(BandKind::PageHeader, Section::Header);
    printChain(BandKind::ColumnHeader, Section::Header);

    // The page footer's rules are decided at the start of the page (after the page header, which
    // may tell the program the page number); it sits on the bottom margin.
    m_pageFooterShown = false;
    m_pageFooter = LaidBand();
    if (const Band *footer = chainBand(BandKind::PageFooter, -1)) {
        runAction(footer->action);
        footer = chainBand(BandKind::PageFooter, -1);
        if (!footer->beforePrint.isEmpty())
            evaluate(footer->beforePrint);
        if (rule(footer->visible)) {
            m_pageFooter = layoutBand(*footer);
            m_pageFooterShown = true;
        }
    }
    // For example, a paper height of 297, a bottom margin of 10 and a 15 mm footer put the footer
    // top at 272 mm.
    m_footerTop = m_report.page.height - m_report.page.bottom - m_pageFooter.height;
    const Band *columnFooter = m_report.band(BandKind::ColumnFooter);
    // Room for the column footer is kept only while master rows are printing.
    m_reserve = (m_inData && columnFooter) ? columnFooter->height : 0;

    if (limit() - m_cursor < kMinimumRoom)
        throw Error("Kopf- und Fußbereiche der Vorlage lassen auf der Seite keinen Platz für den Inhalt.");
}

void LayoutRun::handOverPage()
{
    if (m_out.pages.isEmpty())
        return;
    // The item count is recorded before the page is handed on; with a sink, m_out then holds only
    // the current page.
    m_lastPageItems = m_out.pages.last().items.size();
    if (m_sink) {
        m_sink(std::move(m_out.pages.last()));
        m_out.pages.clear();
    }
}

void LayoutRun::finishPage()
{
    // The reserve is cleared so that the column footer fits into the room that was kept for it.
    if (m_inData) {
        m_reserve = 0;
        printChain(BandKind::ColumnFooter, Section::Header);
    }
    if (m_pageFooterShown) {
        // The footer goes at m_footerTop wherever the content ended, so it always sits on the
        // bottom margin.
        m_cursor = m_footerTop;
        emitBand(m_pageFooter);
    }
}

void LayoutRun::newPage()
{
    finishPage();
    startPage();
}

// A band is found again after anything that may run a routine of the program: a routine may
// change the template, and the template's lists are shared until they are written to.
const Band *LayoutRun::chainBand(BandKind kind, qsizetype child) const
{
    const Band *head = m_report.band(kind);
    if (!head || child < 0)
        return head;
    // A child index past the end gives null, which ends printChain.
    return child < head->children.size() ? &head->children[child] : nullptr;
}

void LayoutRun::placeBand(BandKind kind, qsizetype child, Section section)
{
    LaidBand laid = layoutBand(*chainBand(kind, child));
    // Header sections are emitted without a fit check and do not count as page content.
    if (section != Section::Header) {
        // A band that does not fit moves to a new page only when the current page already has
        // content; on an empty page it is split instead. It is laid out again after newPage,
        // because the page number and the program's state may have changed.
        if (m_cursor + laid.height > limit() + kEpsilon && m_pageHasContent) {
            newPage();
            laid = layoutBand(*chainBand(kind, child));
        }
        // Taller than all the room a page has: split, page by page.
        while (m_cursor + laid.height > limit() + kEpsilon) {
            // For example, with the cursor at 250, a limit of 270 and a 50 mm band, a 20 mm head
            // is emitted here and the rest goes to the next page.
            auto [head, rest] = splitBand(laid, limit() - m_cursor);
            emitBand(std::move(head));
            m_pageHasContent = true;
            newPage();
            laid = std::move(rest);
        }
        m_pageHasContent = true;
    }
    emitBand(std::move(laid));
    // Sums are added after the band is emitted, so a band that shows its own sum shows the total
    // without its current row.
    addToSums(chainBand(kind, child)->name);
}

void LayoutRun::printChain(BandKind kind, Section section)
{
    // Child -1 is the head band; its children follow until chainBand returns null.
    for (qsizetype child = -1;; ++child) {
        const Band *b = chainBand(kind, child);
        if (!b)
            return;
        runAction(b->action);
        // The routine may have removed the band, so it is looked up again.
        if (!(b = chainBand(kind, child)))
            return;
        if (!b->beforePrint.isEmpty())
            evaluate(b->beforePrint);
        if (rule(chainBand(kind, child)->visible))
            placeBand(kind, child, section);
    }
}

PreparedReport LayoutRun::run()
{
    registerSums();
    const Band *master = m_report.band(BandKind::MasterData);
    // Without a master band no rows are read; only the headers, the summary and the footers are
    // printed.
    ReportDataset *rows = master ? dataset(master->dataset) : nullptr;
    if (rows)
        rows->first();
    m_inData = rows != nullptr;
    startPage();
    if (rows) {
        while (!rows->eof()) {
            printChain(BandKind::MasterData, Section::Data);
            rows->next();
        }
        m_reserve = 0; // the column footer's room was kept free
        printChain(BandKind::ColumnFooter, Section::Header);
        m_inData = false;
    }
    // Summary bands get the same fit check and page break as data bands.
    printChain(BandKind::Summary, Section::Summary);
    finishPage();
    handOverPage();
    return std::move(m_out);
}

} // namespace report
