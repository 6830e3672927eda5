// Copying records by field lists, duplicating, and table snapshots in files.
#include "dbact.h"
#include "dberror.h"
#include "recordcopy.h"
#include "sandbox.h"
#include "scriptedprompter.h"
#include "snapshot.h"
#include "testtables.h"

#include <QFileInfo>
#include <QTest>

using namespace db;

namespace {
// Ten rows numbered 1 to 10 with the names N1 to N10, the same town, a price of i * 1.5 and an
// amount of i * 10.0, so row 3 has the amount 30.0 that the duplicate test checks.
QList<QVariantList> tenRows()
{
    QList<QVariantList> rows;
    for (int i = 1; i <= 10; ++i)
        rows.append({i, QString("N%1").arg(i), "Bern", i * 1.5, i * 10.0});
    return rows;
}

// A target whose Nr is a plain integer, so that copies keep the numbers.
std::unique_ptr<Dataset> plainTarget()
{
    // Opened empty with five fields and no Ort field, so a copy that names Ort finds no target.
    auto ds = std::make_unique<Dataset>("aZiel");
    ds->setFieldDefs({fieldDef("Nr", FieldKind::Integer), fieldDef("Name", FieldKind::String, 30),
                      fieldDef("Kunde", FieldKind::String, 30), fieldDef("Preis", FieldKind::Float),
                      fieldDef("Betrag", FieldKind::Currency)});
    ds->open();
    return ds;
}
} // namespace

class TstRecordCopy : public QObject {
    Q_OBJECT
private slots:
    void init() { useGermanFormats(); }
    void copyField();
    void copyRecordsMerge();
    void constants();
    void currentOnlyLeftUnposted();
    void duplicate();
    void recordErrorsLogged();
    void snapshotRoundTrip();
    void snapshotMissingAndDamaged_data();
    void snapshotMissingAndDamaged();
    void snapshotSaveFails();
    void snapshotLoadStopsAtPendingRecordRefused();
};

void TstRecordCopy::copyField()
{
    auto src = makeTable(tenRows());
    auto dst = plainTarget();
    // The single-field copies write into the current target record, so one is appended first and
    // posted at the end.
    dst->append();
    // "A->B" copies source A into target B, and a bare name copies into the field of the same
    // name; a missing name on either side makes the call return false.
    QVERIFY(dbCopyField(src.get(), dst.get(), "Name->Kunde"));
    QVERIFY(dbCopyField(src.get(), dst.get(), "Preis"));
    QVERIFY(!dbCopyField(src.get(), dst.get(), "Fehlt->Kunde"));
    QVERIFY(!dbCopyField(src.get(), dst.get(), "Name->Fehlt"));
    QCOMPARE(dst->fieldByName("Kunde")->asString(), QString("N1"));
    // dbCopyFields returns how many named fields were copied: Nr and Name are copied and Ort is
    // skipped, giving 2.
    QCOMPARE(dbCopyFields(src.get(), dst.get(), "Nr,Name,Ort"), 2); // Ort has no target
    dst->post();
}

void TstRecordCopy::copyRecordsMerge()
{
    auto src = makeTable(tenRows());
    src->setRecNo(4);
    auto dst = plainTarget();
    int posts = 0;
    // Counting the posts proves that unchanged records are not posted at all, not only left out of
    // the returned count.
    dst->afterPost = [&](Dataset &) { ++posts; };
    // With no key fields and a count of 0, every source record is appended and posted, so the
    // result is 10.
    QCOMPARE(dbCopyRecords(src.get(), dst.get(), "Nr,Name,Preis", {}, 0), 10);
    QCOMPARE(dst->recordCount(), 10);
    QCOMPARE(src->recNo(), 4); // the source is back where it was
    posts = 0;
    // With Nr as the key, each source record is located in the target instead of being appended,
    // and a record whose copied values already match is left alone.
    QCOMPARE(dbCopyRecords(src.get(), dst.get(), "Nr,Name,Preis", "Nr", 0), 0);
    QCOMPARE(posts, 0); // every located record unchanged: nothing posted
    QCOMPARE(dst->recordCount(), 10);
    src->setRecNo(2);
    src->edit();
    src->fieldByName("Name")->setValue("Neu");
    src->post();
    // Only record 2 differs after its name changed, so exactly one record is posted and the target
    // still holds 10.
    QCOMPARE(dbCopyRecords(src.get(), dst.get(), "Nr,Name,Preis", "Nr", 0), 1);
    QVERIFY(dst->locate("Nr", {2}));
    QCOMPARE(dst->fieldByName("Name")->asString(), QString("Neu"));
    QCOMPARE(dbCopyRecords(src.get(), dst.get(), "Nr,Name", "Nr,Name", 0), 0); // two keys together
}

void TstRecordCopy::constants()
{
    auto src = makeTable(tenRows());
    auto dst = plainTarget();
    // "Betrag=0" writes a constant instead of a source value, and "Nr->Kunde" stores the number as
    // text; the count 3 stops after the first three source records.
    QCOMPARE(dbCopyRecords(src.get(), dst.get(), "Name,Betrag=0,Nr->Kunde", {}, 3), 3);
    for (int r = 0; r < 3; ++r) {
        QCOMPARE(dst->valueAt(r, dst->fieldByName("Betrag")->index()).toDouble(), 0.0);
        QCOMPARE(dst->valueAt(r, dst->fieldByName("Kunde")->index()).toString(), QString::number(r + 1));
    }
}

void TstRecordCopy::currentOnlyLeftUnposted()
{
    auto src = makeTable(tenRows());
    auto dst = plainTarget();
    // A count of -1 copies only the current record into a new target record and leaves it unposted
    // in Insert, which is why nothing is counted.
    QCOMPARE(dbCopyRecords(src.get(), dst.get(), "Name", {}, -1), 0);
    QCOMPARE(dst->state(), DatasetState::Insert);
    QCOMPARE(dst->fieldByName("Name")->asString(), QString("N1"));
}

void TstRecordCopy::duplicate()
{
    auto ds = makeTable(tenRows());
    ds->setRecNo(3);
    // dbDuplicate appends a copy of the current record as record 11 and returns the number of
    // fields copied; the counter Nr stays NULL.
    QCOMPARE(dbDuplicate(ds.get()), 9); // every field but the counter
    QCOMPARE(ds->state(), DatasetState::Insert);
    QCOMPARE(ds->recNo(), 11);
    QVERIFY(ds->fieldByName("Nr")->isNull());
    QCOMPARE(ds->fieldByName("Name")->asString(), QString("N3"));
    QCOMPARE(ds->fieldByName("Betrag")->asFloat(), 30.0);
    // The copy is never posted, so cancelling it leaves the ten records.
    ds->cancel();
    QCOMPARE(ds->recordCount(), 10);
}

void TstRecordCopy::recordErrorsLogged()
{
    auto src = makeTable(tenRows());
    auto dst = plainTarget();
    dst->beforePost = [](Dataset &d) {
        if (d.fieldByName("Name")->asString() == "N2")
            throw DbError("N2 abgelehnt");
    };
    dbErrorLog().clear();
    // The refused record's message goes to the error log and copying goes on: 9 of 10 are posted,
    // and the target is back in Browse rather than stuck on the refused insert.
    QCOMPARE(dbCopyRecords(src.get(), dst.get(), "Nr,Name", {}, 0), 9);
    QCOMPARE(dbErrorLog(), QStringList({"N2 abgelehnt"}));
    QCOMPARE(dst->recordCount(), 9);
    QCOMPARE(dst->state(), DatasetState::Browse);
}

void TstRecordCopy::snapshotRoundTrip()
{
    Sandbox box;
    ScriptedPrompter script;
    script.ok();
    // The first row fills every field with values that need care: umlauts, a line break, bytes
    // with a zero, a date and a flag. The short rows leave the remaining fields NULL.
    QList<QVariantList> rows = {{1, "Müller", "Zürich", 1.5, 2.25, true, QDate(2020, 3, 5), "Zeile 1\r\nZeile 2",
                                 QByteArray("\x00\x01\x02", 3)},
                                {2, "O'Neil"},
                                {3, "Leer"}};
    auto ds = makeTable(rows);
    const QString file = box.path("adressen.cds");
    // The last argument true shows a confirmation with the file name, and no leftover file ending
    // in .tmp may remain beside the snapshot.
    QVERIFY(dbSnapshotSave(ds.get(), nullptr, file, true));
    QCOMPARE(script.texts(), QStringList({"Backup erstellt: " + file}));
    QVERIFY(!QFileInfo::exists(file + ".tmp"));

    auto target = makeTable({{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}, {5, "e"}});
    // Loading appends the three saved records to the five already present, 8 in all, and returns
    // how many were appended.
    QCOMPARE(dbSnapshotLoad(file, target.get()), 3);
    QCOMPARE(target->recordCount(), 8);
    QVERIFY(target->locate("Name", {"Müller"}));
    QCOMPARE(target->fieldByName("Nr")->asInteger(), 0LL); // counters are not written
    QCOMPARE(target->fieldByName("Notiz")->asString(), QString("Zeile 1\r\nZeile 2"));
    QCOMPARE(target->fieldByName("Bild")->value().toByteArray(), QByteArray("\x00\x01\x02", 3));
    QCOMPARE(target->fieldByName("Datum")->asDateTime().date(), QDate(2020, 3, 5));
    QVERIFY(target->fieldByName("Bezahlt")->asBoolean());

    // Read on its own, the snapshot keeps the saved counter values in an Integer field.
    auto snapshot = ReadSnapshotFile(file);
    QCOMPARE(snapshot->recordCount(), 3);
    QCOMPARE(snapshot->fieldByName("Nr")->kind(), FieldKind::Integer); // counters saved as integers
    QCOMPARE(snapshot->fieldByName("Nr")->asInteger(), 1LL);
}

void TstRecordCopy::snapshotMissingAndDamaged_data()
{
    // Three kinds of bad content: semicolon-separated text that is no snapshot, an empty file, and
    // a real snapshot cut short.
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("foreign") << QByteArray("Name;Ort\r\nMeier;Bern\r\n");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("truncated") << QByteArray("truncate");
}

void TstRecordCopy::snapshotMissingAndDamaged()
{
    QFETCH(QByteArray, content);
    Sandbox box;
    auto target = makeTable({{1, "a"}});
    // A missing file gives -1, which keeps it apart from the 0 of a file that exists but cannot be
    // read.
    QCOMPARE(dbSnapshotLoad(box.path("fehlt.cds"), target.get()), -1);
    QByteArray bytes = content;
    if (content == "truncate") {
        auto ds = makeTable(tenRows());
        dbSnapshotSave(ds.get(), nullptr, box.path("full.cds"), false);
        bytes = box.readFile("full.cds");
        // Chopping off the last third keeps the start of a valid snapshot but cuts its records.
        bytes.chop(bytes.size() / 3);
    }
    box.writeFile("kaputt.cds", bytes);
    ScriptedPrompter script;
    script.ok();
    // A damaged file is reported by a message and returns 0 without appending a single record.
    QCOMPARE(dbSnapshotLoad(box.path("kaputt.cds"), target.get()), 0);
    QCOMPARE(target->recordCount(), 1); // nothing changed
    QVERIFY(script.texts().first().contains("kein Tabellen-Schnappschuss"));
}

void TstRecordCopy::snapshotSaveFails()
{
    Sandbox box;
    // A plain file named blocker cannot serve as a directory, so saving to blocker/x.cds fails,
    // and the message starts with that path.
    box.writeFile("blocker", "x");
    auto ds = makeTable(tenRows());
    ScriptedPrompter script;
    script.ok();
    QVERIFY(!dbSnapshotSave(ds.get(), nullptr, box.path("blocker/x.cds"), true));
    QVERIFY(script.texts().first().startsWith("Fehler Backup: " + box.path("blocker/x.cds")));
    ds->close();
    // A closed dataset cannot be saved either, here without a message.
    QVERIFY(!dbSnapshotSave(ds.get(), nullptr, box.path("y.cds"), false));
}

void TstRecordCopy::snapshotLoadStopsAtPendingRecordRefused()
{
    // The record being edited cannot be posted: the restore says why and appends nothing, and
    // what was typed stays instead of being cancelled unseen.
    Sandbox box;
    auto ds = makeTable({{1, "x"}});
    const QString file = box.path("t.cds");
    QVERIFY(dbSnapshotSave(ds.get(), nullptr, file, false));
    auto target = makeTable({{1, "a"}});
    target->fieldByName("Name")->setRequired(true);
    target->edit();
    target->fieldByName("Name")->clear();
    ScriptedPrompter script;
    script.ok();
    QCOMPARE(dbSnapshotLoad(file, target.get()), 0);
    QCOMPARE(script.texts().size(), 1);
    QVERIFY(script.texts().first().contains("muss einen Wert haben"));
    QVERIFY(!dbLastError().isEmpty()); // the navigator adds no "0 erstellt"
    QCOMPARE(target->state(), DatasetState::Edit);
    QVERIFY(target->fieldByName("Name")->isNull());
    target->cancel();
    QCOMPARE(target->recordCount(), 1);
}

QTEST_GUILESS_MAIN(TstRecordCopy)
#include "tst_recordcopy.moc"
