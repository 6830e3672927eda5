// Field lists and field-type letters.
#include "fieldlists.h"
#include "testtables.h"

#include <QTest>

using namespace db;

namespace {
// Builds an open dataset named "aKurz" whose four fields stand in the order Nr, Name, Bild, Ort;
// the "empty" and "star" rows expect exactly this order back, so adding or reordering fields here
// changes those expectations.
std::unique_ptr<Dataset> fourFields()
{
    auto ds = std::make_unique<Dataset>("aKurz");
    ds->setFieldDefs({fieldDef("Nr", FieldKind::Integer), fieldDef("Name", FieldKind::String),
                      fieldDef("Bild", FieldKind::Blob), fieldDef("Ort", FieldKind::String)});
    // Left open on purpose: the fieldNames test shows a closed dataset yields an empty name list.
    ds->open();
    return ds;
}
} // namespace

class TstFieldLists : public QObject {
    Q_OBJECT
private slots:
    void expand_data();
    void expand();
    void fieldNames();
    void types_data();
    void types();
    void isType();
    void typeFilter();
};

// Duplicates keep their first place, "*" adds every dataset field not yet listed in definition
// order, and "-X" drops entries. Names the dataset lacks, such as Vorname or Datum, pass through
// unchanged. Entries are split at "," or ";" and rejoined with the given delimiter.
void TstFieldLists::expand_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<QString>("expected");
    QTest::newRow("duplicate") << "Name,Vorname,Name" << "," << "Name,Vorname";
    QTest::newRow("all but") << "*,-Bild" << "," << "Nr,Name,Ort";
    QTest::newRow("first stays first") << "Ort,*" << "," << "Ort,Nr,Name,Bild";
    QTest::newRow("semicolons out as commas") << "Datum;Name" << "," << "Datum,Name";
    // "|" is not a separator, so "A|B" stays one entry and only the ";" splits.
    QTest::newRow("split at ; only") << "A|B;C" << "\n" << "A|B\nC";
    QTest::newRow("one name") << "Name" << "," << "Name";
    QTest::newRow("empty") << "" << "," << "Nr,Name,Bild,Ort";
    QTest::newRow("star") << "*" << ";" << "Nr;Name;Bild;Ort";
    // The exclusion matches a whole entry, so "-Bild" removes neither itself nor the mapped
    // "Bild->Foto"; plain "Bild" was never listed.
    QTest::newRow("exclusion exact") << "Bild->Foto,-Bild" << "," << "Bild->Foto";
    QTest::newRow("mapping kept") << "Name->Kunde,Total=0" << "," << "Name->Kunde,Total=0";
    // Once a tab is present, only tabs split the list, so the commas and semicolons stay inside
    // the two entries.
    QTest::newRow("tabs win") << "a,b\tc;d" << "|" << "a,b|c;d";
}

void TstFieldLists::expand()
{
    QFETCH(QString, list);
    QFETCH(QString, delimiter);
    QFETCH(QString, expected);
    auto ds = fourFields();
    QCOMPARE(dbFields(ds.get(), list, delimiter), expected);
}

// An open dataset yields its names joined by the separator; a closed dataset or a null pointer
// yields an empty string rather than failing.
void TstFieldLists::fieldNames()
{
    auto ds = fourFields();
    QCOMPARE(dbFieldNames(ds.get(), ";"), QString("Nr;Name;Bild;Ort"));
    ds->close();
    QCOMPARE(dbFieldNames(ds.get(), ";"), QString());
    QCOMPARE(dbFieldNames(nullptr, ";"), QString());
}

// makeTable lays out the full test table. Autoincrement, float and currency all collapse to "n";
// the 64-bit kind and unknown names give an empty letter. A purely numeric name is read as a
// zero-based field index.
void TstFieldLists::types_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("letter");
    QTest::newRow("autoinc") << "Nr" << "n";
    QTest::newRow("text") << "Name" << "s";
    QTest::newRow("float") << "Preis" << "n";
    QTest::newRow("currency") << "Betrag" << "n";
    QTest::newRow("bool") << "Bezahlt" << "b";
    QTest::newRow("date") << "Datum" << "d";
    QTest::newRow("memo") << "Notiz" << "m";
    QTest::newRow("blob") << "Bild" << "x";
    QTest::newRow("64-bit") << "Gross" << "";
    QTest::newRow("missing") << "Fehlt" << "";
    QTest::newRow("by index") << "3" << "n"; // the fourth field, Preis
    QTest::newRow("index past end") << "99" << "";
}

void TstFieldLists::types()
{
    QFETCH(QString, field);
    QFETCH(QString, letter);
    auto ds = makeTable({});
    QCOMPARE(dbFieldType(ds.get(), field), letter);
}

// dbIsType accepts finer letters than dbFieldType reports: the currency field answers to "i", "f",
// "c", "n" and "C". "t" covers both memo and plain text. The float field is not "i", and an
// unknown field matches nothing.
void TstFieldLists::isType()
{
    auto ds = makeTable({});
    for (const char *l : {"i", "f", "c", "n", "C"})
        QVERIFY2(dbIsType(ds.get(), "Betrag", l), l);
    QVERIFY(!dbIsType(ds.get(), "Betrag", "t"));
    QVERIFY(dbIsType(ds.get(), "Notiz", "t"));
    QVERIFY(dbIsType(ds.get(), "Name", "t"));
    QVERIFY(dbIsType(ds.get(), "Nr", "a"));
    QVERIFY(!dbIsType(ds.get(), "Preis", "i"));
    QVERIFY(dbIsType(ds.get(), "1", "s")); // index 1: Name
    QVERIFY(!dbIsType(ds.get(), "Fehlt", "s"));
}

// The items come from dbFields split at newlines. Filtering by "s,n,b,d" keeps them in their order
// but drops the memo and blob fields, while "*" keeps every item.
void TstFieldLists::typeFilter()
{
    auto ds = makeTable({});
    const QStringList items = dbFields(ds.get(), "*,Name->Kunde", "\n").split('\n');
    QCOMPARE(dbFilterByType(ds.get(), items, "s,n,b,d"),
             QStringList({"Nr", "Name", "Ort", "Preis", "Betrag", "Bezahlt", "Datum"}));
    QCOMPARE(dbFilterByType(ds.get(), items, "*").size(), items.size());
}

QTEST_GUILESS_MAIN(TstFieldLists)
#include "tst_fieldlists.moc"
