// Laying templates out into prepared pages, checked on the pages (no painting).

#include "decimal.h"
#include "reportfixture.h"
#include "reporttesthelpers.h"
#include "textblock.h"
#include "userformats.h"

#include <QTest>
#include <QTextDocument>

using namespace report;

namespace {
// 297 mm page minus 5 bottom margin, 17 footer and 8 kept for the carry-over gives 267 mm, the
// lowest point a row may reach.
constexpr double kLimit = 297 - 5 - 17 - 8; // page footer on the bottom margin, carry-over room
// 297 - 5 - 17 = 275 mm, where the page footer starts.
constexpr double kFooterTop = 297 - 5 - 17;

// Totals are compared as Decimal values made from the printed item values, so the sums are not
// added up in double arithmetic.
Decimal totalOf(const TextItem *t)
{
    return Decimal::fromDouble(t->value.toDouble());
}

// All objects go into a single summary band without a header. On page 1 its top is at 10 mm and
// its left edge at 15 mm, which the tests add to the design positions.
QByteArray bandTemplate(const QByteArray &objects, const QByteArray &bandAttributes = "height=\"20\" grows=\"true\"")
{
    return "<report><summary " + bandAttributes + ">" + objects + "</summary></report>";
}
} // namespace

class TstLayout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void pagination_data();
    void pagination();
    void carryOverIsTheSumOfThePagesSoFar();
    void pagesHandedOverAsTheyAreDone();
    void chainsAndHiddenBands();
    void growingTextsPushAndBandsGrow();
    void bandTallerThanAPageIsSplit();
    void pageCountIsCapped();
    void anchoringCentringAndNegativePositions();
    void actionsChangeTheTemplateForTheRest();
    void wrapAndClipping();
    void richTextGrows();
    void variablesAreAskedOnEveryPage();
    void picturesFitted_data();
    void picturesFitted();
    void transparentPictureBackground();
    void unknownNamesAreTold_data();
    void unknownNamesAreTold();
};

void TstLayout::initTestCase()
{
    UserFormats f;
    f.decimalSeparator = '.';
    // The apostrophe thousands separator and the decimal point fix how the amounts are formatted
    // on the pages checked here.
    f.thousandSeparator = '\'';
    setUserFormats(f);
}

void TstLayout::pagination_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");
    // Page 1 has 42 rows of room (below the address), the others 46.
    QTest::newRow("one row") << 1 << 1;
    // 42 rows fill page 1 exactly; the 43rd opens page 2. 42 + 46 = 88 rows fit on two pages, so
    // 98 rows need a third.
    QTest::newRow("page filled exactly") << 42 << 1;
    QTest::newRow("one more") << 43 << 2;
    QTest::newRow("two full pages") << 88 << 2;
    QTest::newRow("three pages") << 98 << 3;
    // Even with no rows the report has one page, with its headers and the final sum.
    QTest::newRow("no rows") << 0 << 1;
}

void TstLayout::pagination()
{
    QFETCH(int, rows);
    QFETCH(int, pages);
    ReportFixture f;
    f.addPositions(rows);
    const PreparedReport r = f.prepare(invoiceTemplate());
    QCOMPARE(r.pages.size(), pages);
    // The count runs across all pages, so any row that is skipped, repeated or out of order breaks
    // the comparison.
    int expected = 1;
    for (int p = 0; p < r.pages.size(); ++p) {
        const PreparedPage &page = r.pages[p];
        QCOMPARE(page.size, QSizeF(210, 297));
        QCOMPARE(findText(page, "Seite")->text, QString("Seite: %1").arg(p + 1));
        // The address child with Ort prints on page 1 only.
        QCOMPARE(textsNamed(page, "Ort").size(), p == 0 ? 1 : 0);
        QCOMPARE(findText(page, "Fusstext")->rect.top(), kFooterTop + 1);
        QCOMPARE(findText(page, "Fusstext")->text, QString("Fuss %1").arg(p + 1));
        for (const TextItem *t : textsNamed(page, "Menge")) {
            QCOMPARE(t->text, QString::number(expected++));
            // The 0.001 mm allowance absorbs rounding in the added band heights.
            QVERIFY2(t->rect.bottom() <= kLimit + 0.001, qPrintable(t->text));
            // Rows start below the address, at 78 mm, on page 1, and at 58 mm on later pages.
            QVERIFY(t->rect.top() >= (p == 0 ? 78 : 58) - 0.001);
        }
    }
    // After the loop the count must be one past the last row, so every row printed exactly once.
    QCOMPARE(expected, rows + 1);
    QCOMPARE(textsNamed(r.pages.last(), "Endsumme").size(), 1);
}

void TstLayout::carryOverIsTheSumOfThePagesSoFar()
{
    ReportFixture f;
    f.addPositions(120, 7, 2);
    const PreparedReport r = f.prepare(invoiceTemplate());
    QVERIFY(r.pages.size() >= 3);
    Decimal sofar;
    for (int p = 0; p < r.pages.size(); ++p) {
        const PreparedPage &page = r.pages[p];
        // The page's own totals are added before the check, so the carry-over must equal every row
        // up to and including this page.
        for (const TextItem *t : textsNamed(page, "Total"))
            sofar += totalOf(t);
        const TextItem *carry = findText(page, "Uebertrag");
        if (p + 1 < r.pages.size()) {
            QVERIFY2(carry, qPrintable(QString("page %1").arg(p + 1)));
            QCOMPARE(totalOf(carry), sofar);
            // The carry-over keeps its format string unchanged in the prepared item.
            QCOMPARE(carry->format, QString("%2.2n"));
            QCOMPARE(findText(page, "UebertragText")->text, QString("Übertrag"));
            // The carry-over follows the last row of its page, in the room kept for it.
            QVERIFY(carry->rect.bottom() <= kFooterTop + 0.001);
        } else {
            QVERIFY(!carry);
            // The last page has no carry-over, and its Endsumme equals the sum of all rows.
            QCOMPARE(totalOf(findText(page, "Endsumme")), sofar);
        }
    }
}

// A writer that takes each page as it is finished gets the same pages, in order, as a run that
// keeps them all.
void TstLayout::pagesHandedOverAsTheyAreDone()
{
    ReportFixture f;
    f.addPositions(120, 7, 2);
    const PreparedReport kept = f.prepare(invoiceTemplate());
    QVERIFY(kept.pages.size() >= 3);
    QList<PreparedPage> handed;
    // With a callback, each finished page is moved to the callback, and the returned report holds
    // no pages but still has its name.
    const PreparedReport streamed = prepareReport(loadTemplate(invoiceTemplate()), f.data,
                                                  [&handed](PreparedPage &&page) { handed.append(std::move(page)); });
    QVERIFY(streamed.pages.isEmpty());
    QCOMPARE(streamed.name, kept.name);
    QCOMPARE(handed.size(), kept.pages.size());
    for (qsizetype p = 0; p < handed.size(); ++p) {
        QCOMPARE(handed[p].items.size(), kept.pages[p].items.size());
        for (qsizetype i = 0; i < handed[p].items.size(); ++i) {
            // Items are compared only where both are texts; for the other kinds the check is that
            // both sides have the same kind at the same index.
            const auto *a = std::get_if<TextItem>(&handed[p].items[i]);
            const auto *b = std::get_if<TextItem>(&kept.pages[p].items[i]);
            QCOMPARE(bool(a), bool(b));
            if (a) {
                QCOMPARE(a->text, b->text);
                QCOMPARE(a->rect, b->rect);
            }
        }
    }
}

void TstLayout::chainsAndHiddenBands()
{
    ReportFixture f;
    f.addPositions(3, 2, 1);
    const PreparedReport r = f.prepare(invoiceTemplate());
    QCOMPARE(r.pages.size(), 1);
    const PreparedPage &page = r.pages[0];
    // Hiding a band does not stop its later children.
    QVERIFY(!findText(page, "Versteckt")); // the summary band itself is hidden
    QVERIFY(findText(page, "Endsumme"));   // its child after a hidden child prints
    QCOMPARE(textsNamed(page, "PosText").size(), 1);
    // Only the second row has a text, so its child prints once.
    QCOMPARE(findText(page, "PosText")->text, QString("Text 2 Zeile 1"));
    // The address child prints on page 1, below the header
    QCOMPARE(findText(page, "Ort")->rect.top(), 10 + 35 + 3.0);
    // rows follow each other, the text child after its row
    const auto menge = textsNamed(page, "Menge");
    // The rows are 4.5 mm apart. The text child of row 2 starts at 78 + 9, right after row 2, and
    // row 3 comes below the child.
    QCOMPARE(menge[0]->rect.top(), 78.0);
    QCOMPARE(menge[1]->rect.top(), 78 + 4.5);
    QCOMPARE(findText(page, "PosText")->rect.top(), 78 + 9.0);
    QVERIFY(menge[2]->rect.top() >= findText(page, "PosText")->rect.bottom() - 0.001);
}

void TstLayout::growingTextsPushAndBandsGrow()
{
    ReportFixture f;
    const PreparedReport r = f.prepare(bandTemplate(R"(
        <text name="A" x="0" y="2" w="30" h="5" grows="true">eins zwei drei vier fünf sechs sieben acht neun zehn</text>
        <text name="Below" x="0" y="8" w="30" h="5">unten</text>
        <text name="Beside" x="40" y="8" w="30" h="5">daneben</text>
        <text name="BelowBelow" x="0" y="14" w="30" h="5">ganz unten</text>
        <text name="Cut" x="100" y="0" w="10" h="5">kein Wachsen bei einem langen Text</text>
        <text name="Last" x="100" y="30" w="10" h="5">[Page#]</text>)"));
    const PreparedPage &page = r.pages[0];
    const TextItem *a = findText(page, "A");
    // The growth is the height beyond the 5 mm design height. Every object below A's design bottom
    // (2 + 5 = 7 mm) moves down by exactly this amount.
    const double growth = a->rect.height() - 5;
    QVERIFY2(growth > 5, qPrintable(QString::number(growth)));
    QCOMPARE(a->rect.height(), a->textHeight());
    QCOMPARE(findText(page, "Below")->rect.top(), 10 + 8 + growth);
    // Beside is not under A horizontally, but it still moves, because its top lies below A's
    // design bottom.
    QCOMPARE(findText(page, "Beside")->rect.top(), 10 + 8 + growth); // below A's design bottom: pushed too
    // BelowBelow moves by A's growth once, not by the growth plus the shift of Below.
    QCOMPARE(findText(page, "BelowBelow")->rect.top(), 10 + 14 + growth);
    // not growing: keeps its height and is cut there
    QCOMPARE(findText(page, "Cut")->rect.height(), 5.0);
    QCOMPARE(findText(page, "Cut")->lineBottoms.size(), 1); // the lines cut off are not drawn at all
    QCOMPARE(findText(page, "Cut")->endLine, 1);
    // Last holds [Page#] and is pushed like the others.
    QCOMPARE(findText(page, "Last")->rect.top(), 10 + 30 + growth);

    // A band that does not grow keeps its height; one that grows follows its pushed objects.
    ReportFixture g;
    const QByteArray objects = R"(<text x="0" y="0" w="20" h="4" grows="true">a b c d e f g h i j k l m n o p</text>)";
    const QByteArray twoBands = "<report><summary height=\"5\" grows=\"true\">" + objects +
                                "<child name=\"next\" height=\"5\"><text name=\"N\" w=\"5\" h=\"5\">n</text></child>"
                                "</summary></report>";
    const PreparedReport grown = g.prepare(twoBands);
    // The growing summary is pushed past its 5 mm, so the child starts later than 10 + 5 + 5.
    QVERIFY(findText(grown.pages[0], "N")->rect.top() > 10 + 10);
    ReportFixture h;
    QByteArray fixed = twoBands;
    // Without grows the summary stays 5 mm high, and the child starts right below it, at 10 + 5.
    fixed.replace("height=\"5\" grows=\"true\"", "height=\"5\"");
    const PreparedReport kept = h.prepare(fixed);
    QCOMPARE(findText(kept.pages[0], "N")->rect.top(), 10 + 5.0);
}

void TstLayout::bandTallerThanAPageIsSplit()
{
    ReportFixture f;
    f.positions.appendRow({1.0, 1.0, QString()});
    QStringList lines;
    for (int i = 1; i <= 150; ++i)
        lines << QString("Zeile %1").arg(i);
    // The middle row's text has 150 lines, more than a page holds, so the band must be split.
    f.positions.appendRow({2.0, 2.0, lines.join("\n")});
    f.positions.appendRow({3.0, 3.0, QString()});
    const PreparedReport r = f.prepare(invoiceTemplate());
    QVERIFY2(r.pages.size() >= 3 && r.pages.size() <= 5, qPrintable(QString::number(r.pages.size())));
    int nextLine = 0;
    for (const PreparedPage &page : r.pages)
        for (const TextItem *t : textsNamed(page, "PosText")) {
            QCOMPARE(t->firstLine, nextLine);
            nextLine = t->endLine < 0 ? 150 : t->endLine;
            // Each piece fits above the lowest allowed point of the page.
            QVERIFY(t->rect.top() + t->textHeight() <= kLimit + 0.001);
        }
    QCOMPARE(nextLine, 150);
    // The row after the split band still prints, after the rest of the text.
    QCOMPARE(textsNamed(r.pages.last(), "Menge").last()->text, QString("3"));

    // A text cut at its lower edge stays cut when its band is split: its hidden lines never
    // show on the next page.
    ReportFixture c;
    const QString many = lines.join("\n");
    const PreparedReport split = c.prepare(bandTemplate(
        QString(R"(<text name="Long" x="0" y="0" w="50" h="5" grows="true">%1</text>
                   <text name="Clipped" x="60" y="0" w="50" h="5">%1</text>)").arg(many).toUtf8()));
    QVERIFY(split.pages.size() >= 3);
    QCOMPARE(textsNamed(split.pages[0], "Clipped").size(), 1);
    // The clipped text shows its one line on the first page only, and none of its cut-off lines on
    // later pages.
    QCOMPARE(textsNamed(split.pages[0], "Clipped")[0]->lineBottoms.size(), 1);
    for (int p = 1; p < split.pages.size(); ++p)
        QVERIFY(textsNamed(split.pages[p], "Clipped").isEmpty());

    // Without room for any content the report is refused rather than looping.
    ReportFixture g;
    g.addPositions(1);
    QByteArray crowded = invoiceTemplate();
    // A 250 mm footer leaves no room for rows. The run must throw an Error that mentions the
    // missing room instead of adding pages without end.
    crowded.replace("<pageFooter name=\"Fuss\" height=\"17\"", "<pageFooter name=\"Fuss\" height=\"250\"");
    try {
        g.prepare(crowded);
        QFAIL("prepared");
    } catch (const Error &e) {
        QVERIFY2(e.message().contains("keinen Platz"), qPrintable(e.message()));
    }
}

void TstLayout::pageCountIsCapped()
{
    ReportFixture f;
    f.addPositions(200);
    // 200 rows need 42 + 4 x 46 = 226 rows of room, that is 5 pages, so a cap of 3 must refuse the
    // report.
    f.data.maxPages = 3;
    try {
        f.prepare(invoiceTemplate());
        QFAIL("prepared");
    } catch (const Error &e) {
        QCOMPARE(e.message(), QString("Der Bericht hätte mehr als 3 Seiten; er wird nicht erstellt."));
    }
    f.data.maxPages = 5;
    // The positions are moved back to their first row before the second run reads them again.
    f.positions.first();
    // With a cap of 5, the 5 pages pass.
    QCOMPARE(f.prepare(invoiceTemplate()).pages.size(), 5);
}

void TstLayout::anchoringCentringAndNegativePositions()
{
    ReportFixture f;
    const PreparedReport r = f.prepare(bandTemplate(R"(
        <text name="Right" x="3" y="0" w="40" h="5" anchor="right">rechts</text>
        <text name="Centre" x="0" y="5" w="40" h="20" valign="center">mitte</text>
        <text name="Bottom" x="50" y="5" w="40" h="20" valign="bottom">unten</text>
        <text name="Above" x="-5" y="-3" w="40" h="5">darüber</text>
        <line x="0" y="30" w="185" h="0"/>)"));
    const PreparedPage &page = r.pages[0];
    // With anchor right, the text sits at the band's right edge: 15 + 185 = 200, minus the width
    // 40, gives a left edge of 160. The x of 3 does not shift it.
    QCOMPARE(findText(page, "Right")->rect, QRectF(15 + 185 - 40, 10, 40, 5));
    const TextItem *c = findText(page, "Centre");
    // Centred text starts half the free height down; text aligned to the bottom starts the whole
    // free height down.
    QCOMPARE(textOffset(*c), (20 - c->textHeight()) / 2);
    const TextItem *b = findText(page, "Bottom");
    QCOMPARE(textOffset(*b), 20 - b->textHeight());
    // Negative positions are not clamped: -5 and -3 give 10 and 7 mm from the page's top left.
    QCOMPARE(findText(page, "Above")->rect.topLeft(), QPointF(10, 7));
    const auto *line = std::get_if<LineItem>(&page.items.last());
    QVERIFY(line);
    // The line at design y 30 comes out at 10 + 30 = 40, across the 185 mm width from 15 to 200.
    QCOMPARE(line->line, QLineF(15, 40, 200, 40));
}

void TstLayout::actionsChangeTheTemplateForTheRest()
{
    ReportFixture f;
    f.addPositions(60);
    QList<int> pagesSeen;
    // The template's startOfPage names this action as Layout. It runs once per page, with
    // pagesSeen becoming 1 and 2.
    f.data.addAction("layout", [&](ReportRun &run) {
        pagesSeen << run.page();
        if (run.page() == 2)
            run.report().findObject("Kopftext")->x = 50;
        QCOMPARE(run.evaluate("Page# * 2").toInt(), run.page() * 2);
    });
    QList<int> addressPages;
    f.data.addAction("placeAddress", [&](ReportRun &run) {
        addressPages << run.page();
        // The routine runs before the band is placed, so Ort is printed at 10 + 35 + 10 on page 1.
        run.report().findObject("Ort")->y = 10;
    });
    QList<int> setPages;
    // beforePrint calls setPage(Page#) on each page header, so the page numbers 1 and 2 arrive
    // here.
    f.data.addFunction("setPage", [&](const QVariantList &args) {
        setPages << args.value(0).toInt();
        return QVariant(true);
    });
    QByteArray xml = invoiceTemplate();
    xml.replace("<report name=\"Test\">", "<report name=\"Test\" startOfPage=\"Layout\">");
    xml.replace("<pageHeader name=\"Kopf\" height=\"35\">", "<pageHeader name=\"Kopf\" height=\"35\" beforePrint=\"setPage(Page#)\">");
    xml.replace("<child name=\"Adresse\" height=\"20\"", "<child name=\"Adresse\" height=\"20\" action=\"placeAddress\"");
    const PreparedReport r = f.prepare(xml);
    QCOMPARE(r.pages.size(), 2);
    QCOMPARE(pagesSeen, (QList<int>{1, 2}));
    QCOMPARE(setPages, (QList<int>{1, 2}));
    QCOMPARE(findText(r.pages[0], "Kopftext")->rect.left(), 15.0);
    QCOMPARE(findText(r.pages[1], "Kopftext")->rect.left(), 65.0);
    // a band's routine runs before its rule, on every page, and what it moved prints there
    QCOMPARE(addressPages, (QList<int>{1, 2}));
    QCOMPARE(findText(r.pages[0], "Ort")->rect.top(), 10 + 35 + 10.0);
}

void TstLayout::variablesAreAskedOnEveryPage()
{
    ReportFixture f;
    f.addPositions(100);
    QByteArray xml = invoiceTemplate();
    // The footer now shows a variable that the run asks again on each page. Three different texts
    // prove that it is not read once and reused.
    xml.replace("Fuss [Page#]", "[DBVar.\"Aufruf\"]");
    const PreparedReport r = f.prepare(xml);
    QCOMPARE(r.pages.size(), 3);
    QStringList seen;
    for (const PreparedPage &page : r.pages)
        seen << findText(page, "Fusstext")->text;
    seen.removeDuplicates();
    QCOMPARE(seen.size(), 3);
}

void TstLayout::richTextGrows()
{
    ReportFixture f;
    QStringList lines;
    for (int i = 1; i <= 20; ++i)
        lines << QString("Briefkopf Zeile %1").arg(i);
    // The letterhead comes as UTF-8 bytes with 20 lines.
    f.company = MemoryDataset({"Briefkopf"}, {{lines.join('\n').toUtf8()}});
    const PreparedReport r = f.prepare(bandTemplate(R"(
        <richtext name="Kopf" x="0" y="0" w="100" h="10" grows="true">[DBFirma."Briefkopf"]</richtext>
        <text name="Below" x="0" y="12" w="50" h="5">darunter</text>)",
                                                    "height=\"20\" grows=\"true\""));
    const auto *rich = std::get_if<RichTextItem>(&r.pages[0].items.first());
    QVERIFY(rich);
    // 20 lines of 10 pt come to more than 60 mm.
    QVERIFY2(rich->rect.height() > 60, qPrintable(QString::number(rich->rect.height()))); // 20 lines of 10 pt
    QCOMPARE(rich->document->toPlainText(), lines.join('\n'));
    // The richtext grows from 10 mm to its full height, and Below, at design y 12, moves down by
    // the same amount.
    QCOMPARE(findText(r.pages[0], "Below")->rect.top(), 10 + 12 + rich->rect.height() - 10);
}

void TstLayout::wrapAndClipping()
{
    ReportFixture f;
    const PreparedReport r = f.prepare(bandTemplate(R"(
        <text name="Wrapped" x="0" y="0" w="20" h="5" grows="true">ein langer Text, der umbricht</text>
        <text name="Unwrapped" x="0" y="10" w="20" h="5" wrap="false" grows="true">ein langer Text, der nicht umbricht
zweite Zeile</text>
        <text name="Kept" x="0" y="20" w="100" h="5">zwei  Blanks</text>)"));
    const PreparedPage &page = r.pages[0];
    // Wrapping at a width of 20 mm breaks the sentence into three lines or more, and the growing
    // item takes their full height.
    QVERIFY(findText(page, "Wrapped")->lineBottoms.size() >= 3);
    QCOMPARE(findText(page, "Wrapped")->rect.height(), findText(page, "Wrapped")->textHeight());
    // Without wrapping, the only break is the newline in the text, which gives exactly two lines.
    QCOMPARE(findText(page, "Unwrapped")->lineBottoms.size(), 2);
    // Two spaces in a row are kept.
    QCOMPARE(findText(page, "Kept")->text, QString("zwei  Blanks"));
}

void TstLayout::picturesFitted_data()
{
    QTest::addColumn<QString>("fit");
    QTest::addColumn<QRectF>("drawn"); // for a 200 x 100 picture at 96 dpi in a 40 x 40 mm area
    // 200 px at 96 dpi are 200 x 25.4 / 96, about 52.92 mm wide and 26.46 mm high.
    const double natural = 200 * 25.4 / 96;
    // Keeping the 2:1 shape in a 40 x 40 area gives 40 x 20. Stretch fills the area, and none
    // keeps the natural size, larger than the area.
    QTest::newRow("aspect") << "aspect" << QRectF(15, 10, 40, 20);
    QTest::newRow("stretch") << "stretch" << QRectF(15, 10, 40, 40);
    QTest::newRow("none") << "none" << QRectF(15, 10, natural, natural / 2);
}

void TstLayout::picturesFitted()
{
    QFETCH(QString, fit);
    QFETCH(QRectF, drawn);
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::green);
    // 96 dpi is about 3779.5 dots per metre, which + 0.5 and truncation round to 3780.
    image.setDotsPerMeterX(int(96 / 0.0254 + 0.5));
    image.setDotsPerMeterY(int(96 / 0.0254 + 0.5));
    const QByteArray png = imageBytes(image, "PNG");
    ReportFixture f;
    f.company = MemoryDataset({"Logo"}, {{png}});
    const PreparedReport r = f.prepare(
        bandTemplate(QString("<picture x=\"0\" y=\"0\" w=\"40\" h=\"40\" fit=\"%1\">[DBFirma.\"Logo\"]</picture>").arg(fit).toUtf8()));
    const auto *pic = std::get_if<PictureItem>(&r.pages[0].items.first());
    QVERIFY(pic);
    QVERIFY2(std::abs(pic->rect.width() - drawn.width()) < 0.01 && std::abs(pic->rect.height() - drawn.height()) < 0.01 &&
                 pic->rect.topLeft() == drawn.topLeft(),
             qPrintable(QString("%1 %2 %3 %4").arg(pic->rect.x()).arg(pic->rect.y()).arg(pic->rect.width()).arg(pic->rect.height())));
    // The clip stays the 40 x 40 design area, so a picture drawn at its natural size is cut there.
    QCOMPARE(pic->clip, QRectF(15, 10, 40, 40));
}

void TstLayout::transparentPictureBackground()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(1, 1, qRgb(255, 0, 0));
    const QByteArray png = imageBytes(image, "PNG");
    ReportFixture f;
    f.company = MemoryDataset({"Logo"}, {{png}});
    const PreparedReport r = f.prepare(bandTemplate(
        R"(<picture x="0" y="0" w="4" h="4" transparent="true">[DBFirma."Logo"]</picture><picture x="10" w="4" h="4">[DBFirma."Logo"]</picture>)"));
    const auto *clear = std::get_if<PictureItem>(&r.pages[0].items[0]);
    const auto *solid = std::get_if<PictureItem>(&r.pages[0].items[1]);
    QVERIFY(clear && solid);
    // With transparent set, the white background pixel gets alpha 0 while the red pixel keeps its
    // colour. Without it the background stays opaque.
    QCOMPARE(qAlpha(clear->image.pixel(0, 0)), 0);
    QCOMPARE(clear->image.pixel(1, 1), qRgb(255, 0, 0));
    QCOMPARE(qAlpha(solid->image.pixel(0, 0)), 255);
}

void TstLayout::unknownNamesAreTold_data()
{
    QTest::addColumn<QByteArray>("objects");
    QTest::addColumn<QString>("message");
    QTest::newRow("dataset") << QByteArray("<text>[DBX.\"a\"]</text>") << "Datenquelle \"DBX\"";
    QTest::newRow("function") << QByteArray("<text>[Gibts(1)]</text>") << "Funktion \"Gibts\"";
    // Division by zero is reported through the same Error as unknown names.
    QTest::newRow("division") << QByteArray("<text>[1 / 0]</text>") << "Division durch 0";
}

void TstLayout::unknownNamesAreTold()
{
    QFETCH(QByteArray, objects);
    QFETCH(QString, message);
    ReportFixture f;
    try {
        f.prepare(bandTemplate(objects));
        // Reaching this line means prepare did not throw, which is itself a failure.
        QFAIL("prepared");
    } catch (const Error &e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
}

QTEST_MAIN(TstLayout)
#include "tst_layout.moc"
