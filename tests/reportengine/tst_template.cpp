// Reading templates: what the format expresses, and faults told with line and column.

#include "templatexml.h"

#include <QTest>

using namespace report;

// Three checks of loadTemplate: one full template read into bands, children and objects; faulty
// input that must throw a TemplateError carrying line and column; and names that are checked
// against a TemplateNames list only when one is passed.
class TstTemplate : public QObject {
    Q_OBJECT
private slots:
    void readsBandsChildrenAndObjects();
    void faultsCarryLineAndColumn_data();
    void faultsCarryLineAndColumn();
    void namesOutsideTheOfferedOnes_data();
    void namesOutsideTheOfferedOnes();
};

void TstTemplate::readsBandsChildrenAndObjects()
{
    // Attribute values use the XML escapes &lt;, &gt; and &quot;, which must come back as plain
    // characters in the rules, as the visible checks below show.
    const QByteArray xml = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<report name="Auftrag" startOfPage="applyLayout" font="Arial" size="10">
  <page width="210" height="297" left="15" right="10" top="10" bottom="5"/>
  <pageHeader name="Kopf" height="35" grows="true" beforePrint="setPage(Page#)">
    <richtext name="Briefkopf" x="0" y="0" w="127" h="35" grows="true">[DBFirma."Briefkopf"]</richtext>
    <picture name="Logo" x="128" y="0" w="57" h="35" fit="stretch" transparent="true">[DBFirma."Logo"]</picture>
    <child name="Adresse" height="60" visible="Page# &lt; 2">
      <text name="Titel" x="0" y="44" size="16" bold="true">[DBAuftrag."Titel"]</text>
    </child>
    <child name="TextOben" grows="true" visible="Page# &lt; 2 and DBVar.&quot;TextOben&quot; &lt;&gt; ''"/>
  </pageHeader>
  <columnHeader height="13" bold="true">
    <text x="0" y="0" w="40" anchor="right" bold="false">Seite: [Page#]</text>
    <rect x="0" y="5" w="185" h="6" fill="#c0c0c0" frame="top,bottom"/>
  </columnHeader>
  <masterData name="MasterData1" dataset="DBPos" height="4.5" grows="true">
    <text name="Preis" x="145" w="17" align="right" format="%2.2n" hideZero="true">[DBPos."Preis"]</text>
    <child visible="DBPos.&quot;Text&quot; &lt;&gt; ''"><text x="23" w="122" html="true" grows="true">[DBPos."Text"]</text></child>
  </masterData>
  <pageFooter height="17" size="9"><line x="0" y="0" w="185" h="0" lineWidth="0.3"/></pageFooter>
</report>)xml";
    const ReportTemplate t = loadTemplate(xml);
    QCOMPARE(t.name, QString("Auftrag"));
    QCOMPARE(t.startOfPage, QString("applyLayout"));
    // The printable width is the width less both side margins: 210 - 15 - 10 = 185.
    QCOMPARE(t.page.printableWidth(), 185.0);
    // Only pageHeader, columnHeader, masterData and pageFooter count as bands here; the page
    // element and the nested child elements do not.
    QCOMPARE(t.bands.size(), 4);
    const Band &head = t.bands[0];
    QCOMPARE(head.kind, BandKind::PageHeader);
    QVERIFY(head.grows);
    QCOMPARE(head.beforePrint, QString("setPage(Page#)"));
    // The two child elements go into children, not objects, so the richtext and the picture are
    // the band's only objects.
    QCOMPARE(head.objects.size(), 2);
    QCOMPARE(head.objects[1].kind, ObjectKind::Picture);
    QCOMPARE(head.objects[1].fit, PictureFit::Stretch);
    QVERIFY(head.objects[1].transparent);
    QCOMPARE(head.children.size(), 2);
    QCOMPARE(head.children[0].visible, QString("Page# < 2"));
    QCOMPARE(head.children[0].objects[0].font.size, 16.0);
    QCOMPARE(head.children[1].visible, QString("Page# < 2 and DBVar.\"TextOben\" <> ''"));
    const Band &ch = t.bands[1];
    // Font fields are optional: bold set on the band is true, and an unset field is left to be
    // filled from outer levels.
    QCOMPARE(ch.font.bold, std::optional<bool>(true));
    QVERIFY(ch.objects[0].rightAnchored);
    // The text's own bold="false" must survive being filled from the band (true) and then from the
    // report (bold unset), so the innermost explicit value wins.
    QCOMPARE(ch.objects[0].font.inherit(ch.font.inherit(t.font)).bold, std::optional<bool>(false));
    // The hex colour "#c0c0c0" reads as 192, 192, 192.
    QCOMPARE(ch.objects[1].fill, QColor(192, 192, 192));
    // frame="top,bottom" sets exactly the listed sides; left stays off.
    QVERIFY(ch.objects[1].frame.top && ch.objects[1].frame.bottom && !ch.objects[1].frame.left);
    const Band &rows = t.bands[2];
    QCOMPARE(rows.dataset, QString("DBPos"));
    QCOMPARE(rows.objects[0].format, QString("%2.2n"));
    QVERIFY(rows.objects[0].hideZero);
    QCOMPARE(rows.objects[0].align, HAlign::Right);
    QVERIFY(rows.children[0].objects[0].html);
    QCOMPARE(t.bands[3].objects[0].kind, ObjectKind::Line);
    QCOMPARE(t.bands[3].objects[0].lineWidth, 0.3);
}

// Each row gives input, the line the fault must be reported on, and a text the message must hold;
// an empty text matches any message.
void TstTemplate::faultsCarryLineAndColumn_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("contains");
    QTest::newRow("not xml") << QByteArray("<report>\n<page/>\n</rep>") << 3 << "kein gültiges XML";
    QTest::newRow("cut off") << QByteArray("<report>\n<pageHeader>") << 2 << "vorzeitig";
    QTest::newRow("empty") << QByteArray("") << 1 << "";
    QTest::newRow("other root") << QByteArray("<template/>") << 1 << "<report>";
    QTest::newRow("unknown band") << QByteArray("<report>\n\n<header/></report>") << 3 << "<header>";
    // The misspelt attribute name must be quoted back in the message.
    QTest::newRow("unknown attribute") << QByteArray("<report>\n<summary hieght=\"3\"/></report>") << 2 << "hieght";
    QTest::newRow("bad number") << QByteArray("<report>\n<summary height=\"drei\"/></report>") << 2 << "drei";
    QTest::newRow("bad colour") << QByteArray("<report><summary>\n<rect fill=\"grün\"/></summary></report>") << 2 << "Farbe";
    QTest::newRow("bad choice") << QByteArray("<report><summary>\n<text align=\"middle\"/></summary></report>") << 2
                                << "left, center, right";
    // The rule in visible is parsed while loading, so "Page# <" with no right side is refused.
    QTest::newRow("bad rule") << QByteArray("<report>\n<summary visible=\"Page# &lt;\"/></report>") << 2 << "unvollständig";
    QTest::newRow("bad text") << QByteArray("<report><summary>\n\n<text>Seite [Page#</text></summary></report>") << 3
                              << "Klammer ]";
    QTest::newRow("data without set") << QByteArray("<report>\n<masterData/></report>") << 2 << "dataset";
    QTest::newRow("nested child") << QByteArray("<report><summary><child>\n<child/></child></summary></report>") << 2
                                  << "<child>";
    QTest::newRow("stray text") << QByteArray("<report>\nHallo</report>") << 2 << "Hallo";
    // Margins of 15 + 10 leave no printable width on a page 20 wide, so the page is refused.
    QTest::newRow("margins") << QByteArray("<report>\n<page width=\"20\" left=\"15\" right=\"10\"/></report>") << 2
                             << "Ränder";
}

void TstTemplate::faultsCarryLineAndColumn()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, line);
    QFETCH(QString, contains);
    try {
        loadTemplate(xml);
        // Reaching this line means the row's input was accepted, which fails the row.
        QFAIL("accepted");
    } catch (const TemplateError &e) {
        QCOMPARE(e.line(), line);
        // Columns count from 1, so 0 or less means no position was set.
        QVERIFY2(e.column() >= 1, qPrintable(e.message()));
        // Every fault message starts with the same German prefix carrying the line, whatever the
        // fault.
        QVERIFY2(e.message().startsWith(QString("Die Vorlage ist fehlerhaft (Zeile %1, Spalte ").arg(line)),
                 qPrintable(e.message()));
        QVERIFY2(e.message().contains(contains), qPrintable(e.message()));
    }
}

void TstTemplate::namesOutsideTheOfferedOnes_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("contains");
    const QByteArray head = "<report startOfPage=\"Anfang\">\n<masterData dataset=\"Pos\">\n";
    // Fields match whether quoted or not and in any case ("pos.menge"); Trim with one argument,
    // IIF, Page# and the offered F and V all pass.
    QTest::newRow("offered") << head + "<text>[Pos.\"Menge\"] [pos.menge] [Trim(V)] [IIF(Page# > 1, F(1), '')]</text></masterData></report>"
                             << 0 << "";
    QTest::newRow("field") << head + "\n<text>[&lt;Pos.\"Totl\"&gt;]</text></masterData></report>" << 4 << "\"Pos\" hat kein Feld \"Totl\"";
    // A band's dataset attribute is checked against the offered datasets too.
    QTest::newRow("dataset of a band") << QByteArray("<report>\n<masterData dataset=\"Poss\"/></report>") << 2
                                       << "Datenquelle \"Poss\" gibt es nicht";
    // Field names inside visible rules are checked as well as those in texts.
    QTest::newRow("rule") << head + "<child visible=\"Pos.Mnge = 1\"/></masterData></report>" << 3 << "kein Feld \"Mnge\"";
    // The field given to SUM is checked even though SUM itself is not offered.
    QTest::newRow("sum") << head + "<text>[SUM(Pos.Mnge, B)]</text></masterData></report>" << 3 << "kein Feld \"Mnge\"";
    QTest::newRow("variable") << head + "<text>[W]</text></masterData></report>" << 3 << "Variable \"W\"";
    QTest::newRow("function") << head + "<text>[G(1)]</text></masterData></report>" << 3 << "Funktion \"G\"";
    // Trim passes with one argument above, so with two it is refused by its argument count.
    QTest::newRow("trim with two") << head + "<text>[Trim(V, V)]</text></masterData></report>" << 3 << "Funktion \"Trim\"";
    QTest::newRow("routine") << QByteArray("<report startOfPage=\"Anfang\">\n<summary action=\"Ende\"/></report>") << 2
                             << "Routine \"Ende\"";
    QTest::newRow("start of page") << QByteArray("<report\nstartOfPage=\"Anfnag\"/>") << 2 << "Routine \"Anfnag\"";
}

void TstTemplate::namesOutsideTheOfferedOnes()
{
    QFETCH(QByteArray, xml);
    QFETCH(int, line);
    QFETCH(QString, contains);
    // Only these names are offered: dataset Pos with Menge and Total, variable V, function F and
    // routine Anfang.
    TemplateNames names;
    names.addDataset("Pos", {"Menge", "Total"});
    names.addVariable("V");
    names.addFunction("F");
    names.addRoutine("Anfang");
    loadTemplate(xml); // without names, any name is taken
    try {
        loadTemplate(xml, &names);
        QVERIFY2(line == 0, "accepted");
    } catch (const TemplateError &e) {
        QVERIFY2(line > 0, qPrintable(e.message()));
        QCOMPARE(e.line(), line);
        QVERIFY2(e.message().contains(contains), qPrintable(e.message()));
    }
}

QTEST_GUILESS_MAIN(TstTemplate)
#include "tst_template.moc"
