// Records as delimited lines for the clipboard, and those lines back into a table.
#include "dbact.h"
#include "errors.h"
#include "exportlines.h"
#include "progress.h"
#include "sandbox.h"
#include "scriptedprompter.h"
#include "testtables.h"

#include <QElapsedTimer>
#include <QTest>

using namespace db;

namespace {
std::unique_ptr<Dataset> threeRows()
{
    return makeTable({{1, "Meier", "Bern", 1.5, 10.0, true, QVariant(), "Zeile1\r\nZeile2"},
                      {2, "O'Neil", "Thun", 2.25, 20.0, false},
                      {3, "Huber", "Biel", 3.0, 30.0}});
}
} // namespace

class TstExportLines : public QObject {
    Q_OBJECT
private slots:
    void init() { useGermanFormats(); }
    void exportAllWithTitles();
    void exportCountFromCurrentKeepsCursor();
    void roundTripMemoThroughMark();
    void importPairsAndIgnoresUnpaired();
    void importFailedLineLogged();
    void importWithoutPostEachLeavesOneOpen();
    void importNothingToPair();
    void importStopsAtPendingRecordRefused();
    void importTellsWhatItChanged();
    void importKeepsFreeNumbers();
    void importTakesNoReadOnlyColumn();
    void importRefusesShiftedLine();
    void importLinearInFileSize_data();
    void importLinearInFileSize();
    void importStoppedTakesRecordsBack();
};

namespace {
const char *kNumbered = R"(
CREATE TABLE Kunde (Nr INTEGER PRIMARY KEY AUTOINCREMENT, Name VARCHAR(30), Ort VARCHAR(30));
INSERT INTO Kunde (Name, Ort) VALUES ('Alt1', 'Bern'), ('Alt2', 'Thun');
)";
} // namespace

void TstExportLines::exportAllWithTitles()
{
    auto ds = threeRows();
    ds->last();
    QStringList lines{"alt"};
    QCOMPARE(dbExportLines(ds.get(), lines, "Name->Kunde,Ort", true, 0, ";"), 3);
    QCOMPARE(lines, QStringList({"Kunde;Ort", "Meier;Bern", "O'Neil;Thun", "Huber;Biel"}));
    QCOMPARE(ds->recNo(), 3);
}

void TstExportLines::exportCountFromCurrentKeepsCursor()
{
    auto ds = threeRows();
    ds->setRecNo(2);
    QStringList lines;
    QCOMPARE(dbExportLines(ds.get(), lines, "Name,Preis,Betrag", false, 1, "\t"), 1);
    QCOMPARE(lines, QStringList({"O'Neil\t2,25\t20,00"}));
    QCOMPARE(ds->recNo(), 2);
    QCOMPARE(dbExportLines(ds.get(), lines, "Name", false, 5, "\t"), 2); // to the end only
    Dataset closed("x");
    QCOMPARE(dbExportLines(&closed, lines, "Name", true, 0, "\t"), 0);
    QVERIFY(lines.isEmpty());
}

void TstExportLines::roundTripMemoThroughMark()
{
    auto ds = threeRows();
    QStringList lines;
    QCOMPARE(dbExportLines(ds.get(), lines, "Name,Notiz", true, 1, "\t"), 1);
    QCOMPARE(lines.at(1), QString("Meier\tZeile1¦Zeile2"));
    auto target = makeTable({});
    QCOMPARE(dbImportLines(lines, target.get(), {}, true), 1);
    QCOMPARE(target->recordCount(), 1);
    target->first();
    QCOMPARE(target->fieldByName("Name")->asString(), QString("Meier"));
    QCOMPARE(target->fieldByName("Notiz")->asString(), QString("Zeile1\r\nZeile2"));
    // The mark itself has no escape: a "¦" typed in a value comes back as a line break, and a
    // lone line feed or carriage return travels like CR LF.
    QCOMPARE(LineBreaksToMark("a¦b\nc\rd"), QString("a¦b¦c¦d"));
    QCOMPARE(MarksToLineBreaks("a¦b"), QString("a\r\nb"));
    QCOMPARE(dbImportLines({"Name\tOrt", "x¦y\tBern"}, target.get(), {}, true), 1);
    QCOMPARE(target->fieldByName("Name")->asString(), QString("x\r\ny"));
}

void TstExportLines::importPairsAndIgnoresUnpaired()
{
    auto target = makeTable({});
    // The pairing of the column dialog: the second column is left unpaired.
    const QStringList lines{"Kunde\tStadt\tPreis", "Keller\tOlten\t4,5", "", "Frei\tChur\t1"};
    QCOMPARE(dbImportLines(lines, target.get(), "Kunde->Name\t\tPreis->Preis", true), 2);
    target->first();
    QCOMPARE(target->fieldByName("Name")->asString(), QString("Keller"));
    QVERIFY(target->fieldByName("Ort")->isNull());
    QCOMPARE(target->fieldByName("Preis")->asFloat(), 4.5);
    // Header names match fields themselves, letter case ignored.
    QCOMPARE(dbImportLines({"NAME;ort", "Wyss;Genf"}, target.get(), {}, true), 1);
    QCOMPARE(target->fieldByName("Ort")->asString(), QString("Genf"));
}

void TstExportLines::importFailedLineLogged()
{
    auto target = makeTable({});
    target->fieldByName("Name")->setRequired(true);
    dbErrorLog().clear();
    const QStringList lines{"Name\tOrt", "Meier\tBern", "\tOhne Namen", "Huber\tBiel"};
    QCOMPARE(dbImportLines(lines, target.get(), {}, true), 2);
    QCOMPARE(target->recordCount(), 2);
    QCOMPARE(target->state(), DatasetState::Browse);
    QVERIFY(dbErrorLog().contains("\tOhne Namen"));
}

void TstExportLines::importWithoutPostEachLeavesOneOpen()
{
    auto target = makeTable({});
    QCOMPARE(dbImportLines({"Name", "A", "B"}, target.get(), {}, false), 1);
    QCOMPARE(target->state(), DatasetState::Insert);
    QCOMPARE(target->fieldByName("Name")->asString(), QString("A"));
    target->cancel();
    QCOMPARE(target->recordCount(), 0);
}

void TstExportLines::importNothingToPair()
{
    auto target = makeTable({});
    QCOMPARE(dbImportLines({"Foo\tBar", "1\t2"}, target.get(), {}, true), 0);
    QCOMPARE(dbImportLines({}, target.get(), {}, true), 0);
    target->setReadOnly(true);
    QCOMPARE(dbImportLines({"Name", "A"}, target.get(), {}, true), 0);
    QCOMPARE(target->recordCount(), 0);
}

void TstExportLines::importStopsAtPendingRecordRefused()
{
    // A record being edited that cannot be posted is not dropped silently line by line: the
    // paste stops with its reason before any line is taken, and the typed values stay.
    auto target = threeRows();
    target->fieldByName("Name")->setRequired(true);
    target->edit();
    target->fieldByName("Name")->clear();
    target->fieldByName("Ort")->setAsString("Olten");
    dbErrorLog().clear();
    QVERIFY_THROWS_EXCEPTION(Error, dbImportLines({"Name", "A", "B"}, target.get(), {}, true));
    QCOMPARE(target->state(), DatasetState::Edit);
    QCOMPARE(target->fieldByName("Ort")->asString(), QString("Olten"));
    QCOMPARE(target->recordCount(), 3);
    QCOMPARE(target->changeCount(), 0);
}

// What the import cannot take as it stands is logged: a value longer than its field is cut, and
// a quote that is never closed leaves its line as it stands instead of swallowing the rest.
void TstExportLines::importTellsWhatItChanged()
{
    auto target = makeTable({});
    dbErrorLog().clear();
    const QString longName = "Schreinerei und Zimmerei Abderhalden-Mueller GmbH";
    const QStringList lines{"Name;Ort", longName + ";Bern", "\"Huber AG;Thun", "Arni;Biel", "Zaugg;Genf"};
    QCOMPARE(dbImportLines(lines, target.get(), {}, true), 4);
    QStringList names;
    for (target->first(); !target->eof(); target->next())
        names << target->fieldByName("Name")->asString() + "/" + target->fieldByName("Ort")->asString();
    QCOMPARE(names, QStringList({longName.left(30) + "/Bern", "\"Huber AG/Thun", "Arni/Biel", "Zaugg/Genf"}));
    QCOMPARE(dbErrorLog().size(), 2);
    QVERIFY2(dbErrorLog().at(0).startsWith(QString::fromUtf8("Zeile 2, Feld Name: der Wert \"") + longName +
                                           QString::fromUtf8("\" ist länger als 30 Zeichen und wurde gekürzt.")),
             qPrintable(dbErrorLog().join('\n')));
    QCOMPARE(dbErrorLog().at(1), QString::fromUtf8("Zeile 3: ein Anführungszeichen wird nicht geschlossen; die Zeile ist so "
                                                   "übernommen, wie sie steht."));
}

// Records that bring their numbers (an exported table read back) keep those no record holds, so
// what points to them still does; the others get new numbers, each named in the log.
void TstExportLines::importKeepsFreeNumbers()
{
    SqliteTable t(kNumbered, "Kunde");
    dbErrorLog().clear();
    const QStringList lines{"Nr;Name", "5;Neu5", "1;Neu1", "7;Neu7", "5;Doppelt", "x;Ohne", ";Leer"};
    QCOMPARE(dbImportLines(lines, &t.dataset(), "Nr->Nr;Name->Name", true), 6);
    QCOMPARE(t.column("select Nr || '|' || Name from Kunde order by Nr"),
             QStringList({"1|Alt1", "2|Alt2", "5|Neu5", "6|Neu1", "7|Neu7", "8|Doppelt", "9|Ohne", "10|Leer"}));
    QCOMPARE(dbErrorLog(), QStringList({
                               "Zeile 3, Feld Nr: die Nummer 1 ist schon vergeben; der Datensatz hat die Nummer 6 erhalten.",
                               "Zeile 5, Feld Nr: die Nummer 5 ist schon vergeben; der Datensatz hat die Nummer 8 erhalten.",
                               "Zeile 6, Feld Nr: der Wert \"x\" passt nicht.",
                           }));
    // The cache holds what the file holds, and the next new record continues after the highest.
    QVERIFY(t->locate("Nr", {7}));
    QCOMPARE(t->fieldByName("Name")->asString(), QString("Neu7"));
    t->append();
    t->fieldByName("Name")->setValue("Danach");
    t->post();
    QCOMPARE(t->fieldByName("Nr")->asInteger(), 11);
}

// A field nobody may write takes no column, also when a column has its name.
void TstExportLines::importTakesNoReadOnlyColumn()
{
    auto target = makeTable({});
    target->fieldByName("Ort")->setReadOnly(true);
    dbErrorLog().clear();
    QCOMPARE(dbImportLines({"Name;Ort", "Meier;Bern"}, target.get(), {}, true), 1);
    QCOMPARE(dbErrorLog(), QStringList());
    QVERIFY(target->fieldByName("Ort")->isNull());
    QCOMPARE(dbImportLines({"Ort", "Bern"}, target.get(), {}, true), 0); // nothing to pair
}

// A value holding the delimiter, written without quotes, shifts the values after it: such a line
// is named in the log and not taken, and the count says so. Empty values beyond the header's
// columns shift nothing.
void TstExportLines::importRefusesShiftedLine()
{
    auto target = makeTable({});
    dbErrorLog().clear();
    const QStringList lines{"Name;Ort;Preis", "Meier;Bern;1", "Huber; Söhne;Thun;2", "Arni;Biel;3;", "Zaugg;Genf"};
    QCOMPARE(dbImportLines(lines, target.get(), {}, true), 3);
    QStringList rows;
    for (target->first(); !target->eof(); target->next())
        rows << target->fieldByName("Name")->asString() + "/" + target->fieldByName("Ort")->asString();
    QCOMPARE(rows, QStringList({"Meier/Bern", "Arni/Biel", "Zaugg/Genf"}));
    QCOMPARE(dbErrorLog(), QStringList({"Zeile 3: 4 Werte, die Kopfzeile hat 3 Spalten; die Zeile wurde nicht "
                                        "übernommen (ein Wert enthält wohl das Trennzeichen ohne "
                                        "Anführungszeichen): Huber; Söhne;Thun;2"}));
}

void TstExportLines::importLinearInFileSize_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("one quote never closed") << "one";
    QTest::newRow("a quoted value over two lines on every record") << "multiline";
}

// Reading costs the same, within a small factor, whatever the quotes in the file: a quote never
// closed is not read to the end of the file again and again.
void TstExportLines::importLinearInFileSize()
{
    QFETCH(QString, fault);
    constexpr int kLines = 6000;
    QStringList clean{"Name;Ort"}, faulty{"Name;Ort"};
    for (int i = 0; i < kLines; ++i) {
        const QString name = QString("Kunde %1 mit einem längeren Namen").arg(i);
        clean.append(name + ";Ort " + QString::number(i));
        if (fault == "multiline")
            faulty.append(name + ";\"Ort " + QString::number(i)), faulty.append("zweite Zeile\"");
        else
            faulty.append((i == 1 ? "\"" : "") + name + ";Ort " + QString::number(i));
    }
    const auto timed = [](const QStringList &lines, int expected) {
        auto target = makeTable({});
        QElapsedTimer timer;
        timer.start();
        const int n = dbImportLines(lines, target.get(), {}, true);
        const qint64 ms = timer.elapsed();
        return n == expected ? ms : -1;
    };
    dbErrorLog().clear();
    const qint64 cleanMs = timed(clean, kLines);
    const qint64 faultyMs = timed(faulty, kLines);
    QVERIFY(cleanMs >= 0);
    QVERIFY2(faultyMs >= 0, qPrintable(dbErrorLog().mid(0, 3).join('\n')));
    qDebug() << fault << "clean" << cleanMs << "ms, with the fault" << faultyMs << "ms";
    QVERIFY2(faultyMs <= 3 * cleanMs + 300, qPrintable(QString("%1 ms against %2 ms").arg(faultyMs).arg(cleanMs)));
}

// The user stops an import: the records written so far are deleted again, the table is as it
// was; the progress was told line by line.
void TstExportLines::importStoppedTakesRecordsBack()
{
    SqliteTable t(kNumbered, "Kunde");
    ScriptedPrompter script;
    script.stopProgressAt(3);
    QStringList lines{"Name;Ort"};
    for (int i = 0; i < 5; ++i)
        lines.append(QString("Neu%1;Chur").arg(i));
    lines[2] += ";verschoben"; // logged, then taken back with the import
    dbErrorLog().clear();
    {
        const ProgressScope progress("Import");
        QVERIFY_THROWS_EXCEPTION(Cancelled, dbImportLines(lines, &t.dataset(), {}, true));
    }
    QCOMPARE(script.progressShown(), QStringList{"Import"});
    QCOMPARE(script.progressDone(), QList<qint64>{3});
    QCOMPARE(t.column("select Name from Kunde order by Nr"), QStringList({"Alt1", "Alt2"}));
    QCOMPARE(t->recordCount(), 2);
    QCOMPARE(t->state(), DatasetState::Browse);
    QCOMPARE(dbErrorLog(), QStringList());
    // Without a progress window nothing stops it.
    QCOMPARE(dbImportLines(lines, &t.dataset(), {}, true), 4);
}

QTEST_GUILESS_MAIN(TstExportLines)
#include "tst_exportlines.moc"
