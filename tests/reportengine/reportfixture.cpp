/*
 * Builds the in-memory data behind the layout tests: a positions table, a one-row company table,
 * and a variable dataset whose values are computed by a lambda each time one is read. The three
 * are registered in data as DBPos, DBFirma and DBVar, the names the template's expressions use.
 * prepare loads a template from XML and lays it out against that data. textsNamed and findText
 * then pick text items by name off one prepared page.
 */
#include "reportfixture.h"

#include "decimal.h"

using namespace report;

ReportFixture::ReportFixture()
    : variables([this](const QString &name) -> QVariant {
          // The counter goes up before any answer, so Aufruf includes its own read: the first read
          // of Aufruf gives 1.
          ++variableReads;
          if (name == "ifEof")
              return positions.eof();
          if (name == "Waehrung")
              return QString("CHF");
          if (name == "Aufruf") // how often variables were asked for so far
              return variableReads;
          return QVariant();
      })
{
    data.addDataset("DBPos", &positions);
    data.addDataset("DBFirma", &company);
    data.addDataset("DBVar", &variables);
}

void ReportFixture::addPositions(int n, int textEvery, int textLines)
{
    for (int i = 1; i <= n; ++i) {
        QStringList lines;
        // With textEvery 3, positions 3, 6, 9 and so on get textLines lines of text; a textEvery
        // of 0 or less gives none.
        if (textEvery > 0 && i % textEvery == 0)
            for (int l = 1; l <= textLines; ++l)
                lines << QString("Text %1 Zeile %2").arg(i).arg(l);
        // Position i has quantity i and total Decimal(i × 11, 1): for i = 3, 33 with one decimal,
        // i.e. 3.3. Text lines are joined with CRLF.
        positions.appendRow({double(i), Decimal(i * 11, 1).toDouble(), lines.join("\r\n")});
    }
}

PreparedReport ReportFixture::prepare(const QByteArray &xml)
{
    return prepareReport(loadTemplate(xml), data);
}

QByteArray invoiceTemplate()
{
    // Adresse shows only while Page# < 2. The Uebertrag footer shows while ifEof is false, i.e. on
    // pages the positions do not end on. The Summe band's own visible attribute is false.
    return R"xml(<?xml version="1.0" encoding="UTF-8"?>
<report name="Test">
  <page width="210" height="297" left="15" right="10" top="10" bottom="5"/>
  <pageHeader name="Kopf" height="35">
    <text name="Kopftext" x="0" y="0" w="100" h="5">Briefkopf</text>
    <child name="Adresse" height="20" visible="Page# &lt; 2">
      <text name="Ort" x="100" y="3" w="85" h="5">[DBFirma."Ort"]</text>
    </child>
  </pageHeader>
  <columnHeader height="13" bold="true">
    <text name="Seite" x="0" y="0" w="40" h="5" anchor="right" align="right" bold="false">Seite: [Page#]</text>
    <rect x="0" y="5" w="185" h="6" fill="silver" frame="top,bottom"/>
  </columnHeader>
  <masterData name="MasterData1" dataset="DBPos" height="4.5" grows="true">
    <text name="Menge" x="0" y="0" w="11" h="4.5" hideZero="true">[DBPos."Menge"]</text>
    <text name="Total" x="0" y="0" w="22" h="4.5" anchor="right" align="right" format="%2.2n">[DBPos."Total"]</text>
    <child name="PosText" grows="true" visible="DBPos.&quot;Text&quot; &lt;&gt; ''">
      <text name="PosText" x="23" y="0" w="122" h="0" grows="true">[DBPos."Text"]</text>
    </child>
  </masterData>
  <columnFooter name="Uebertrag" height="8" visible="not DBVar.&quot;ifEof&quot;">
    <line x="0" y="1" w="185" h="0"/>
    <text name="UebertragText" x="23" y="2" w="40" h="5">Übertrag</text>
    <text name="Uebertrag" x="0" y="2" w="44" h="5" anchor="right" align="right" format="%2.2n">[SUM(DBPos."Total", MasterData1)]</text>
  </columnFooter>
  <summary name="Summe" height="10" visible="false">
    <text name="Versteckt" x="0" y="0" w="40" h="5">nie</text>
    <child name="Leer" height="3" visible="false"/>
    <child name="Total" height="6">
      <text name="Endsumme" x="0" y="1" w="44" h="5" anchor="right" align="right" format="%2.2n">[SUM(DBPos."Total", MasterData1)]</text>
    </child>
  </summary>
  <pageFooter name="Fuss" height="17" size="9">
    <text name="Fusstext" x="0" y="1" w="185" h="5" align="center">Fuss [Page#]</text>
  </pageFooter>
</report>)xml";
}

// Collects, in page order, every text item with this name; other item kinds in the variant are
// skipped.
QList<const TextItem *> textsNamed(const PreparedPage &page, const QString &name)
{
    QList<const TextItem *> found;
    for (const PageItem &item : page.items)
        if (const auto *t = std::get_if<TextItem>(&item))
            if (t->name == name)
                found.append(t);
    return found;
}

const TextItem *findText(const PreparedPage &page, const QString &name)
{
    const auto all = textsNamed(page, name);
    // nullptr when no text item has the name.
    return all.isEmpty() ? nullptr : all.first();
}
