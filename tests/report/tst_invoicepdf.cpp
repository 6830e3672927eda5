// Fixture invoices printed through the program's own path into real PDFs and read back with
// poppler's tools: every object of both layouts where its template (and, for the integrated
// layout, the company's parameters) puts it; a page filled to its last millimetre; the totals
// of each VAT mode; a letterhead written by LibreOffice; a JPEG logo; fonts and document
// information.
#include "integratedlayout.h"
#include "invoicefixture.h"
#include "reportdata.h"
#include "reporttemplate.h"
#include "templatexml.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTest>

using namespace report;

namespace {

const char *const kLayouts[] = {"AuftragIntern", "Auftrag1"};

// A band's height before its data: a growing band holds its growing objects where they stand.
double designHeight(const Band &b)
{
    double h = b.height;
    if (b.grows)
        for (const ReportObject &o : b.objects)
            if (o.grows && o.visible != "false")
                h = std::max(h, o.y + o.h);
    return h;
}

// One column of the integrated layout as the company's parameter says (caption; position from
// the paper's edge; length; alignment; visibility).
struct ColumnParam {
    QString caption;
    double pos = 0, len = 0;
    int orient = 0, vis = 0;
};

ColumnParam columnParam(const QHash<QString, QString> &params, const QString &name)
{
    const QStringList f = params.value(name).split(';');
    return {f.value(0), f.value(1).toDouble(), f.value(2).toDouble(), f.value(3).toInt(), f.value(4).toInt()};
}

// Two words printed over each other, as a reader of the paper would see them: the first such
// pair is told and counts as a fault.
bool wordsOverlap(const QString &pdf, int pages)
{
    for (int page = 1; page <= pages; ++page) {
        const QList<PdfWord> words = pdfWords(pdf, page);
        for (qsizetype i = 0; i < words.size(); ++i)
            for (qsizetype j = i + 1; j < words.size(); ++j) {
                const PdfWord &a = words[i], &b = words[j];
                if (std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin) > 0.2 &&
                    std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin) > 0.5) {
                    qWarning().noquote() << QString("page %1: \"%2\" and \"%3\" overlap").arg(page).arg(a.text, b.text);
                    return true;
                }
            }
    }
    return false;
}

} // namespace

class TstInvoicePdf : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void objectsAtTheirPlaces_data();
    void objectsAtTheirPlaces();
    void pageFilledExactly_data();
    void pageFilledExactly();
    void totals_data();
    void totals();
    void letterheadFromLibreOffice();
    void jpegLogo_data();
    void jpegLogo();
    void columnsOfTheIntegratedLayout_data();
    void columnsOfTheIntegratedLayout();
    void cellsFitTheirColumns_data();
    void cellsFitTheirColumns();

private:
    void useLayout(const QString &layout);
    void setPosition(const char *field, const QVariant &value);
    QString exportPdf(int pages);
    ReportTemplate layoutTemplate(const QString &layout);
    std::unique_ptr<InvoiceFixture> m_f;
};

void TstInvoicePdf::init()
{
    if (const QString tool = missingPdfTool(); !tool.isEmpty())
        QSKIP(qPrintable(tool + " is not installed (poppler-utils)"));
    m_f = std::make_unique<InvoiceFixture>();
}

void TstInvoicePdf::cleanup()
{
    if (!m_f)
        return;
    const int unexpected = m_f->script->unexpected();
    m_f.reset();
    QCOMPARE(unexpected, 0);
}

void TstInvoicePdf::useLayout(const QString &layout)
{
    m_f->dbm->VarForm.ReportIndex = layout == "Auftrag1" ? 1 : 0;
    m_f->dbm->SaveParam();
}

void TstInvoicePdf::setPosition(const char *field, const QVariant &value)
{
    m_f->dbm->aPos.edit();
    m_f->dbm->aPos.fieldByName(field)->setValue(value);
    m_f->dbm->aPos.post();
}

// The invoice as the customer gets it, checked as every file the program writes must be:
// fonts embedded and none drawn as Type 3, the title and creator, A4, the page count.
QString TstInvoicePdf::exportPdf(int pages)
{
    const QString file = m_f->box->path(QString("%1.pdf").arg(QTest::currentTestFunction()));
    m_f->runner->ExportFile = file;
    if (!m_f->rep->Pr("e"))
        return {};
    if (qEnvironmentVariableIsSet("KOLVANE_KEEP_PDF"))
        QFile::copy(file, qEnvironmentVariable("KOLVANE_KEEP_PDF") + "/" + QTest::currentTestFunction() + "-" +
                              QString(QTest::currentDataTag()).replace(' ', '_') + ".pdf");
    const QStringList fonts = toolOutput("pdffonts", {file}).split('\n', Qt::SkipEmptyParts).mid(2);
    if (fonts.isEmpty())
        qWarning("no fonts");
    for (const QString &row : fonts)
        if (row.contains("Type 3") || !row.contains(QRegularExpression(R"(\syes\s+(yes|no)\s+(yes|no)\s+\d+\s+\d+$)")))
            qWarning() << "font not embedded:" << row;
    const QString info = toolOutput("pdfinfo", {file});
    const bool ok = !fonts.isEmpty() && !toolOutput("pdffonts", {file}).contains("Type 3") &&
                    info.contains(QRegularExpression(R"(Title:\s+Auftrag\n)")) &&
                    info.contains(QRegularExpression(R"(Creator:\s+\S.*\(https?://)")) &&
                    info.contains(QRegularExpression(R"(Page size:\s+595(\.\d+)? x 842(\.\d+)? pts \(A4\))")) &&
                    pdfPageCount(file) == pages;
    if (!ok)
        qWarning().noquote() << info << fonts;
    return ok && !wordsOverlap(file, pages) ? file : QString();
}

ReportTemplate TstInvoicePdf::layoutTemplate(const QString &layout)
{
    return loadTemplate(TFPr::resourceTemplate(layout + ".fr3"));
}

// ---- every object where its template puts it

void TstInvoicePdf::objectsAtTheirPlaces_data()
{
    QTest::addColumn<QString>("layout");
    for (const char *layout : kLayouts)
        QTest::newRow(layout) << QString(layout);
}

void TstInvoicePdf::objectsAtTheirPlaces()
{
    QFETCH(QString, layout);
    useLayout(layout);
    m_f->setCompany("FussC", "www.muster.ch");
    m_f->addInvoice(2017, "Meier");
    m_f->addPosition(2, 500, "Lieferung frei Haus");
    setPosition("Einheit", "Stk");
    setPosition("ArtikelNr", "A-100");
    setPosition("Rabatt", 10);
    const QString pdf = exportPdf(1);
    QVERIFY(!pdf.isEmpty());
    const QList<PdfWord> words = pdfWords(pdf, 1);

    // Where each band starts on page 1 of a one-page invoice, from the template alone.
    ReportTemplate r = layoutTemplate(layout);
    const QHash<QString, QString> params = parameterTable(m_f->rep->variable("Params").toString());
    const bool intern = layout == "AuftragIntern";
    const double left = r.page.left, width = r.page.printableWidth();
    const Band &header = *r.band(BandKind::PageHeader);
    const Band &address = header.children.at(0);
    double headerHeight = designHeight(header);
    if (intern) // the letterhead stands where the parameters say and the header holds it
        headerHeight = std::max(header.height, params.value("AbsPosY").toDouble() - r.page.top +
                                                   params.value("AbsPosH").toDouble());
    const double addressTop = r.page.top + headerHeight;
    const double columnTop = addressTop + designHeight(address);
    const Band &columns = *r.band(BandKind::ColumnHeader);
    const Band &rows = *r.band(BandKind::MasterData);
    const double rowTop = columnTop + columns.height;
    const double textTop = rowTop + rows.height;
    const double summaryTop = textTop + rows.children.at(0).height;
    const Band &footer = *r.band(BandKind::PageFooter);
    const double footerTop = r.page.height - r.page.bottom - footer.height;

    int checked = 0;
    auto expectAt = [&](const ReportObject &o, double bandTop, const QString &where) {
        if (o.kind != ObjectKind::Text && o.kind != ObjectKind::RichText)
            return;
        if (o.visible == "false" || o.text.isEmpty() || o.name == "TextUntenText")
            return;
        double x = o.x, w = o.w, y = o.y;
        HAlign align = o.align;
        if (intern && (where == "caption" || where == "row") && params.contains(o.name) &&
            !(o.name == "Total")) {
            const ColumnParam c = columnParam(params, o.name);
            if (c.vis < 0)
                return;
            x = c.pos - left;
            if (c.len > 0)
                w = c.len;
            align = c.orient > 0 ? HAlign::Left : c.orient < 0 ? HAlign::Right : HAlign::Center;
        }
        if (intern && o.name == "PosTextText")
            x = columnParam(params, "Bezeichnung").pos - left;
        if (intern && o.name == "Briefkopf") {
            x = params.value("AbsPosX").toDouble() - left;
            y = params.value("AbsPosY").toDouble() - r.page.top;
        }
        if (o.rightAnchored)
            x = width - w;
        x += left;
        y += bandTop;
        if (intern && o.name == "AdrBlock") {
            x = params.value("AdrPosX").toDouble();
            y = params.value("AdrPosY").toDouble();
        }
        const QString label = QString("%1 %2").arg(where, o.name.isEmpty() ? o.text : o.name);
        const double anchor = align == HAlign::Right ? x + w : align == HAlign::Center ? x + w / 2 : x;
        bool found = false;
        for (const PdfWord &word : words) {
            const double edge = align == HAlign::Right    ? word.xMax
                                : align == HAlign::Center ? (word.xMin + word.xMax) / 2
                                                          : word.xMin;
            if (std::abs(edge - anchor) > 0.3)
                continue;
            if (o.valign == VAlign::Center) {
                // Centred in its box: the middle of all its lines at the middle of the box.
                double top = 1e9, bottom = 0;
                for (const PdfWord &line : words)
                    if (std::abs(line.xMin - word.xMin) < 0.01 && line.yMin >= y && line.yMax <= y + o.h) {
                        top = std::min(top, line.yMin);
                        bottom = std::max(bottom, line.yMax);
                    }
                found = std::abs((top + bottom) / 2 - (y + o.h / 2)) < 0.3;
            } else {
                found = std::abs(word.yMin - y) < 0.3;
            }
            if (found)
                break;
        }
        QVERIFY2(found, qPrintable(QString("%1: no word at x %2, y %3 mm").arg(label).arg(anchor).arg(y)));
        ++checked;
    };
    auto expectBand = [&](const Band &b, double top, const QString &where) {
        for (const ReportObject &o : b.objects) {
            expectAt(o, top, where);
            if (QTest::currentTestFailed())
                return;
        }
    };
    expectBand(header, r.page.top, "header");
    expectBand(address, addressTop, "address");
    expectBand(columns, columnTop, "caption");
    expectBand(rows, rowTop, "row");
    expectBand(rows.children.at(0), textTop, "text");
    double top = summaryTop;
    for (const Band &b : r.band(BandKind::Summary)->children) {
        if (b.name == "BruttoBlock") // the invoice adds VAT: the net block prints
            continue;
        expectBand(b, top, "summary");
        top += b.height;
    }
    expectBand(footer, footerTop, "footer");
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(checked >= 40, qPrintable(QString::number(checked)));
}

// ---- a page filled to its last millimetre

void TstInvoicePdf::pageFilledExactly_data()
{
    QTest::addColumn<bool>("summaryOnPage");
    QTest::addColumn<int>("more");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("lastPositionPage");
    // No VAT code: the totals are the gross block alone. The positions and the totals end
    // exactly at the page footer; one more position goes to page 2 with a carry-over on page 1.
    QTest::newRow("totals end at the footer") << true << 0 << 1 << 1;
    QTest::newRow("one position more") << true << 1 << 2 << 2;
    // With VAT: the positions end exactly where the carry-over's room begins; they all stay on
    // page 1 and the totals go to page 2; one more position is the first of page 2.
    QTest::newRow("positions end at the carry-over") << false << 0 << 2 << 1;
    QTest::newRow("one position more than fit") << false << 1 << 2 << 2;
}

void TstInvoicePdf::pageFilledExactly()
{
    QFETCH(bool, summaryOnPage);
    QFETCH(int, more);
    QFETCH(int, pages);
    QFETCH(int, lastPositionPage);
    // The integrated layout: its letterhead parameters set the page header's height, so that
    // the room below is a whole number of position rows.
    ReportTemplate r = layoutTemplate("AuftragIntern");
    const Band &header = *r.band(BandKind::PageHeader);
    const Band &rows = *r.band(BandKind::MasterData);
    const double footerTop = r.page.height - r.page.bottom - r.band(BandKind::PageFooter)->height;
    const double end = summaryOnPage ? footerTop - r.findBand("BruttoBlock")->height
                                     : footerTop - r.band(BandKind::ColumnFooter)->height;
    const double belowHeader = header.children.at(0).height + r.band(BandKind::ColumnHeader)->height;
    const double room = end - r.page.top - header.height - belowHeader;
    const int fit = int(room / rows.height);
    const double headerHeight = end - r.page.top - belowHeader - fit * rows.height;
    const double letterheadHeight = 30;
    m_f->dbm->VarForm.setValue("AbsPosY", QString::number(r.page.top + headerHeight - letterheadHeight));
    m_f->dbm->VarForm.setValue("AbsPosH", QString::number(letterheadHeight));
    useLayout("AuftragIntern");

    m_f->addInvoice(2017, "Meier");
    for (int i = 1; i <= fit + more; ++i)
        m_f->addPosition(1, 10, {}, summaryOnPage ? "" : "N");
    const QString pdf = exportPdf(pages);
    QVERIFY(!pdf.isEmpty());
    const QString last = QString::fromUtf8("Stück %1").arg(fit + more);
    const QStringList text = pdfText(pdf).split('\f');
    QVERIFY(text.at(lastPositionPage - 1).contains(QRegularExpression(last + "\\s")));
    QVERIFY(!text.at(0).contains(QRegularExpression(QString::fromUtf8("Stück %1\\s").arg(fit + 2))));
    // The last page holds the totals, not the column captions alone.
    QVERIFY2(text.at(pages - 1).contains(QRegularExpression("Total CHF +[\\d.]+,\\d\\d")), qPrintable(text.at(pages - 1)));
    // A carry-over only where positions continue on the next page.
    const bool carried = more == 1;
    QCOMPARE(text.at(0).contains(QString::fromUtf8("Übertrag")), carried);
    if (carried) {
        const QList<PdfWord> words = pdfWords(pdf, 1);
        const ReportObject *label = r.findObject("UebertragText");
        const auto it = std::find_if(words.begin(), words.end(), [](const PdfWord &w) { return w.text == QString::fromUtf8("Übertrag"); });
        QVERIFY(it != words.end());
        QVERIFY(std::abs(it->xMin - r.page.left - label->x) < 0.3);
        QVERIFY(std::abs(it->yMin - end - label->y) < 0.3);
        QVERIFY(text.at(0).contains(QRegularExpression(QString::fromUtf8("Übertrag\\s+%1,00").arg(fit * 10))));
    }
}

// ---- the totals of each VAT mode

void TstInvoicePdf::totals_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("absent");
    // 2 x 500.00 + 40.50 = 1 040.50 at 7.7 %
    QTest::newRow("VAT added") << 1 << "N" << QStringList{"Summe CHF +1.040,50", "MwSt +80,12", "Total CHF +1.120,62", "7,70%"}
                               << QStringList{};
    QTest::newRow("VAT included") << 2 << "N"
                                  << QStringList{"Total CHF +1.040,50", "N +7,70% +966,11 +74,39 +1.040,50"}
                                  << QStringList{"Summe CHF"};
    QTest::newRow("no VAT code") << 1 << "" << QStringList{"Total CHF +1.040,50"}
                                 << QStringList{"Summe CHF", "MwSt", "Satz", "%"};
}

void TstInvoicePdf::totals()
{
    QFETCH(int, mode);
    QFETCH(QString, code);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, absent);
    useLayout("Auftrag1");
    m_f->addInvoice(2017, "Meier");
    m_f->dbm->aAuftrag.edit();
    m_f->dbm->aAuftrag.fieldByName("MwStArt")->setValue(mode);
    m_f->dbm->aAuftrag.post();
    m_f->addPosition(2, 500, {}, code);
    m_f->addPosition(1, 40.5, {}, code);
    const QString pdf = exportPdf(1);
    QVERIFY(!pdf.isEmpty());
    const QString text = pdfText(pdf);
    for (const QString &s : shown)
        QVERIFY2(text.contains(QRegularExpression(s)), qPrintable(s + "\n" + text));
    const QString below = text.section(QString::fromUtf8("Stück 2"), 1); // the totals, below the positions
    for (const QString &s : absent)
        QVERIFY2(!below.contains(s), qPrintable(s + "\n" + text));
}

// ---- a letterhead written by LibreOffice

void TstInvoicePdf::letterheadFromLibreOffice()
{
    QFile rtf(QFINDTESTDATA("data/letterhead-libreoffice.rtf"));
    QVERIFY(rtf.open(QIODevice::ReadOnly));
    m_f->setCompany("Briefkopf", rtf.readAll());
    useLayout("Auftrag1");
    m_f->addInvoice(2017, "Meier");
    m_f->addPosition(1, 10);
    const QString pdf = exportPdf(1);
    QVERIFY(!pdf.isEmpty());
    const QString text = pdfText(pdf);
    for (const char *expected : {"Holzwerk Brunner", "Schreinerei und Innenausbau", "Sägestrasse 12, 6300 Zug"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    QVERIFY(!text.contains("rtf1") && !text.contains("pngblip"));
    ReportTemplate r = layoutTemplate("Auftrag1");
    const ReportObject *box = r.findObject("Briefkopf");
    const QList<PdfWord> words = pdfWords(pdf, 1);
    auto word = [&words](const QString &t) {
        const auto it = std::find_if(words.begin(), words.end(), [&t](const PdfWord &w) { return w.text == t; });
        return it == words.end() ? PdfWord{} : *it;
    };
    QVERIFY(std::abs(word("Holzwerk").xMin - 15 - box->x) < 0.3);
    // The centred paragraph in the middle of the letterhead's box.
    const double middle = (word("Schreinerei").xMin + word("Innenausbau").xMax) / 2;
    QVERIFY2(std::abs(middle - 15 - box->x - box->w / 2) < 0.3, qPrintable(QString::number(middle)));
    // The name in its colour, the picture beside the street.
    QVERIFY(toolOutput("pdfimages", {"-list", pdf}).contains("image"));
    toolOutput("pdftoppm", {"-r", "100", "-png", "-singlefile", pdf, m_f->box->path("briefkopf")});
    const QImage page(m_f->box->path("briefkopf.png"));
    const PdfWord name = word("Holzwerk");
    bool blue = false;
    for (double y = name.yMin; y < name.yMax && !blue; y += 0.2)
        for (double x = name.xMin; x < name.xMax && !blue; x += 0.2) {
            const QColor c = page.pixelColor(int(x / 25.4 * 100), int(y / 25.4 * 100));
            blue = c.blue() > c.red() + 60 && c.blue() < 200;
        }
    QVERIFY(blue);
}

// ---- a JPEG logo where the template puts it

void TstInvoicePdf::jpegLogo_data()
{
    objectsAtTheirPlaces_data();
}

void TstInvoicePdf::jpegLogo()
{
    QFETCH(QString, layout);
    m_f->setCompany("Logo", logoJpeg());
    useLayout(layout);
    m_f->addInvoice(2017, "Meier");
    m_f->addPosition(1, 10);
    const QString pdf = exportPdf(1);
    QVERIFY(!pdf.isEmpty());
    QVERIFY(toolOutput("pdfimages", {"-list", pdf}).contains(QRegularExpression(R"(\n\s*1\s+\d+\s+image)")));
    toolOutput("pdftoppm", {"-r", "100", "-png", "-singlefile", pdf, m_f->box->path("logo")});
    const QImage page(m_f->box->path("logo.png"));
    QVERIFY(!page.isNull());
    // The 2:1 picture keeps its aspect in the logo's box, at the box's top left corner.
    ReportTemplate r = layoutTemplate(layout);
    const ReportObject &o = *r.findObject("Logo");
    const double w = std::min(o.w, o.h * 2), h = w / 2;
    const double x = r.page.left + o.x, y = r.page.top + o.y;
    auto pixel = [&page](double xmm, double ymm) { return page.pixelColor(int(xmm / 25.4 * 100), int(ymm / 25.4 * 100)); };
    auto isLogo = [](const QColor &c) { return c.red() > 150 && c.green() < 80 && c.blue() < 80; };
    QVERIFY(isLogo(pixel(x + 1, y + 1)));
    QVERIFY(isLogo(pixel(x + w - 1, y + h * 0.85)));
    QVERIFY(!isLogo(pixel(x + w / 2, y + h + 1)));
    QVERIFY(!isLogo(pixel(x + w + 1, y + h / 2)));
    if (!o.transparent)
        return;
    // Drawn transparent: its white foot is the paper, with no trace of the compression left.
    toolOutput("pdftoppm", {"-r", "200", "-png", "-singlefile", pdf, m_f->box->path("foot")});
    const QImage foot(m_f->box->path("foot.png"));
    auto dots = [](double mm) { return int(mm / 25.4 * 200); };
    int traces = 0;
    for (int row = dots(y + h * 0.92); row < dots(y + h - 0.2); ++row)
        for (int px = dots(x + 1); px < dots(x + w - 1); ++px)
            traces += foot.pixelColor(px, row) != QColor(Qt::white);
    QCOMPARE(traces, 0);
}

// ---- the integrated layout's columns

void TstInvoicePdf::columnsOfTheIntegratedLayout_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("line");   // Text;Pos;Len;Orient;Vis
    QTest::addColumn<QString>("caption"); // printed caption, empty: none
    QTest::addColumn<QString>("value");   // the value of the position, empty: not printed
    QTest::addColumn<int>("align");       // 1 left, 0 centred, -1 right
    QTest::addColumn<double>("anchor");   // mm from the paper's left edge
    QTest::newRow("moved") << "ArtNr" << "ArtikelNr;40;0;1;0" << "ArtikelNr" << "A-100" << 1 << 40.0;
    QTest::newRow("renamed, right") << "Menge" << "Anzahl;15;12;-1;0" << "Anzahl" << "2" << -1 << 27.0;
    QTest::newRow("hidden") << "MwStC" << "C;146;0;0;-1" << "" << "" << 0 << 0.0;
    QTest::newRow("extra, centred") << "Feld2" << "Lager;120;20;0;1" << "Lager" << "Regal" << 0 << 130.0;
    QTest::newRow("total keeps its caption") << "Total" << "Betrag;190;30;-1;0" << "CHF" << "900,00" << -1 << 200.0;
}

void TstInvoicePdf::columnsOfTheIntegratedLayout()
{
    QFETCH(QString, column);
    QFETCH(QString, line);
    QFETCH(QString, caption);
    QFETCH(QString, value);
    QFETCH(int, align);
    QFETCH(double, anchor);
    const QStringList f = line.split(';');
    db::Dataset &l = m_f->dbm->VarForm.aLayout;
    QVERIFY(l.locate("Name", {column}));
    l.edit();
    for (int i = 0; i < 5; ++i)
        l.fieldByName(QStringList{"Text", "Pos", "Len", "Orient", "Vis"}.at(i))->setValue(f.at(i));
    l.post();
    useLayout("AuftragIntern");
    m_f->addInvoice(2017, "Meier");
    m_f->addPosition(2, 500);
    setPosition("ArtikelNr", "A-100");
    setPosition("Rabatt", 10);
    setPosition("Feld2", "Regal");
    const QString pdf = exportPdf(1);
    QVERIFY(!pdf.isEmpty());
    const QList<PdfWord> words = pdfWords(pdf, 1);
    const auto find = [&words](const QString &t) {
        const auto it = std::find_if(words.begin(), words.end(), [&t](const PdfWord &w) { return w.text == t; });
        return it == words.end() ? nullptr : &*it;
    };
    const PdfWord *page = find("Seite:");
    QVERIFY(page);
    for (const QString &t : {caption, value}) {
        if (t.isEmpty())
            continue;
        const PdfWord *w = find(t);
        QVERIFY2(w, qPrintable(t));
        const double at = align > 0 ? w->xMin : align < 0 ? w->xMax : (w->xMin + w->xMax) / 2;
        QVERIFY2(std::abs(at - anchor) < 0.3, qPrintable(QString("%1 at %2").arg(t).arg(at)));
    }
    if (column == "MwStC") // no caption, no code in the row; the VAT table keeps its code
        QVERIFY(!find("C") && std::count_if(words.begin(), words.end(), [](const PdfWord &w) { return w.text == "N"; }) == 1);
    QVERIFY(!find("Menge") || column != "Menge");
    QVERIFY(find("Betrag") == nullptr); // the total's caption stays "Total" and the currency
}

// What is wider than its column is drawn smaller and then wrapped: every character printed,
// inside its column, over no other word.
void TstInvoicePdf::cellsFitTheirColumns_data()
{
    QTest::addColumn<QString>("field"); // of the position
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("column"); // of the layout, renamed to caption
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("printed"); // read in the column, top to bottom
    QTest::addColumn<double>("from");     // the column, mm from the paper's left edge
    QTest::addColumn<double>("to");
    QTest::newRow("article number of 16") << "ArtikelNr" << QVariant("HP-CF259X-BLK-XL") << "" << "" << "HP-CF259X-BLK-XL"
                                          << 35.0 << 61.0;
    QTest::newRow("16 wide letters") << "ArtikelNr" << QVariant("WWWWWWWWWWWWWWWW") << "" << "" << "WWWWWWWWWWWWWWWW" << 35.0
                                     << 61.0;
    QTest::newRow("unit of six letters") << "Einheit" << QVariant("Stunde") << "" << "" << "Stunde" << 27.0 << 35.0;
    QTest::newRow("renamed caption") << "" << QVariant() << "MwStC" << "USt" << "USt" << 146.0 << 153.0;
    QTest::newRow("long caption") << "" << QVariant() << "Einheit" << "Einheit" << "Einheit" << 27.0 << 35.0;
    QTest::newRow("price in millions") << "Preis" << QVariant(1234567.5) << "" << "" << "1.234.567,50" << 162.0 << 179.0;
}

void TstInvoicePdf::cellsFitTheirColumns()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QString, column);
    QFETCH(QString, caption);
    QFETCH(QString, printed);
    QFETCH(double, from);
    QFETCH(double, to);
    if (!column.isEmpty()) {
        db::Dataset &l = m_f->dbm->VarForm.aLayout;
        QVERIFY(l.locate("Name", {column}));
        l.edit();
        l.fieldByName("Text")->setValue(caption);
        l.post();
    }
    useLayout("AuftragIntern");
    m_f->addInvoice(2017, "Meier");
    m_f->addPosition(1, 80, "Montage");
    setPosition("ArtikelNr", "A-143");
    setPosition("Einheit", "Std");
    if (!field.isEmpty())
        setPosition(field.toLatin1().constData(), value);
    const QString pdf = exportPdf(1); // no two words over each other
    QVERIFY(!pdf.isEmpty());
    QList<PdfWord> inColumn;
    for (const PdfWord &w : pdfWords(pdf, 1))
        if (w.xMin >= from - 0.3 && w.xMax <= to + 0.3)
            inColumn << w;
    std::stable_sort(inColumn.begin(), inColumn.end(), [](const PdfWord &a, const PdfWord &b) {
        return std::abs(a.yMin - b.yMin) > 0.5 ? a.yMin < b.yMin : a.xMin < b.xMin;
    });
    QString text;
    for (const PdfWord &w : inColumn)
        text += w.text;
    QVERIFY2(text.contains(printed), qPrintable(text));
}

QTEST_MAIN(TstInvoicePdf)
#include "tst_invoicepdf.moc"
