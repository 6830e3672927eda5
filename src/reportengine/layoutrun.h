#pragma once
// The state of one report run (internal to the engine): evaluation against the data, bands
// laid out into items, pages filled.

#include "decimal.h"
#include "expression.h"
#include "reportlayout.h"

#include <QHash>

namespace report {

// A band instance laid out: its height and its items, in mm from the band's top left corner.
struct LaidBand {
    double height = 0;
    QList<PageItem> items;
};

// An object laid out in its band, before the growing ones push it down.
struct PlacedObject {
    qsizetype firstItem = 0, itemCount = 0; // the object and its frame, in the band's item list
    double top = 0, designBottom = 0, growth = 0;
    bool grows = false; // may grow: a growing band is at least as tall as it
};

double itemTop(const PageItem &item);
double itemBottom(const PageItem &item);
void moveItem(PageItem &item, QPointF by);
// Cuts a band at `cut` mm from its top: texts between lines, everything else by position; the
// first part takes at least one line of a text that starts at its top, so a split always
// makes progress.
std::pair<LaidBand, LaidBand> splitBand(const LaidBand &band, double cut);

class LayoutRun : public EvalContext, public ReportRun {
public:
    LayoutRun(const ReportTemplate &report, ReportData &data, const PageSink &sink = {});
    PreparedReport run();

    QVariant field(const QString &dataset, const QString &field) override;
    QVariant variable(const QString &name) override;
    QVariant call(const QString &function, const QVariantList &args) override;
    QVariant sum(const QString &band, const Expression &expr) override;

    ReportTemplate &report() override { return m_report; }
    int page() const override { return m_page; }
    double bandTop() const override { return m_cursor; }
    QVariant evaluate(const QString &expression) override;

    LaidBand layoutBand(const Band &band); // bandlayout.cpp

private:
    enum class Section { Header, Data, Summary };
    struct Accumulator {
        QString band;
        Expression expression;
        Decimal total;
    };

    const Expression &expression(const QString &text);
    const TextTemplate &textTemplate(const QString &text);
    bool rule(const QString &text);
    void runAction(const QString &name);
    ReportDataset *dataset(const QString &name);
    void registerSums();
    void addToSums(const QString &bandName);

    FontSpec shrunk(const TextItem &t, FontSpec spec, double floor, double width);
    void layoutObject(const ReportObject &o, const FontSpec &bandFont, double bandWidth, QList<PageItem> &items,
                      QList<PlacedObject> &placed);
    QString evaluateText(const ReportObject &o, QVariant *value);
    QVariant evaluateValue(const ReportObject &o);
    QImage picture(const QVariant &value, bool transparent);
    std::shared_ptr<QTextDocument> richText(const QByteArray &value, const QFont &font, double widthMm);
    const QFont &font(const FontSpec &spec);

    void startPage();
    void finishPage();
    void handOverPage(); // the finished last page to the sink, when there is one
    void newPage();
    double limit() const;
    void emitBand(LaidBand band);
    const Band *chainBand(BandKind kind, qsizetype child) const; // child -1: the band itself
    void placeBand(BandKind kind, qsizetype child, Section section);
    void printChain(BandKind kind, Section section);

    ReportTemplate m_report;
    ReportData &m_data;
    PreparedReport m_out;
    PageSink m_sink;           // when set, gets each finished page; m_out keeps only the current one
    qsizetype m_lastPageItems = 0;
    int m_page = 0;
    double m_cursor = 0;       // mm from the paper's top
    double m_footerTop = 0;    // where the page footer begins
    double m_reserve = 0;      // the column footer's room, while rows are printed
    bool m_pageHasContent = false;
    bool m_inData = false;
    LaidBand m_pageFooter;
    bool m_pageFooterShown = false;
    QHash<QString, ReportDataset *> m_datasets; // by the template's spelling
    QHash<QString, Expression> m_expressions;
    QHash<QString, TextTemplate> m_texts;
    QHash<QString, Accumulator> m_sums;
    QHash<QByteArray, QImage> m_pictures;
    QHash<QByteArray, std::shared_ptr<QTextDocument>> m_richTexts;
    QList<std::pair<FontSpec, QFont>> m_fonts; // the few fonts of a template
};

} // namespace report
