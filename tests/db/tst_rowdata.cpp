// The compact row store: values set, replaced and cleared in any order read back exactly.
#include "rowdata.h"

#include <QRandomGenerator>
#include <QTest>

using db::RowData;

// Checks RowData against a plain QVector<QVariant> of the same width, and how its size follows its
// last valid value.
class TstRowData : public QObject {
    Q_OBJECT
private slots:
    void matchesDenseModel_data();
    void matchesDenseModel();
    void assignAndDense();
    void wideRowKeepsOnlyItsValues_data();
    void wideRowKeepsOnlyItsValues();
};

// Widths sit below, on and past 64 and 128; wideRowKeepsOnlyItsValues shows rows up to 128 fields
// keeping only their valid values and wider rows keeping every value.
void TstRowData::matchesDenseModel_data()
{
    QTest::addColumn<int>("fields");
    QTest::newRow("narrow") << 5;
    QTest::newRow("invoice header") << 48;
    QTest::newRow("first word's edge") << 64;
    QTest::newRow("invoice header with the seller's data") << 70;
    QTest::newRow("mask edge") << 128;
    QTest::newRow("wider than the mask") << 140;
}

void TstRowData::matchesDenseModel()
{
    QFETCH(int, fields);
    // A fixed seed makes the 2000 steps the same on every run, so a failing step can be replayed.
    QRandomGenerator rng(42);
    RowData row;
    QVector<QVariant> model(fields);
    for (int step = 0; step < 2000; ++step) {
        const int i = int(rng.bounded(fields));
        // One draw in three (bounded(3) == 0) writes an invalid QVariant, so values are cleared
        // about as often as they are replaced.
        const QVariant v = rng.bounded(3) == 0 ? QVariant() : QVariant(qlonglong(rng.bounded(1000)));
        row.set(i, v);
        model[i] = v;
        const int j = int(rng.bounded(fields));
        // A random read after each write, often of an index never set, which must read as invalid
        // just like the model's default.
        QCOMPARE(row.value(j), model[j]);
    }
    QCOMPARE(row.dense(fields), model);
    QVERIFY(!row.value(fields + 3).isValid());
}

void TstRowData::assignAndDense()
{
    RowData row;
    row.assign({QVariant(), QString("a"), QVariant(), 2.5});
    QCOMPARE(row.size(), 4);
    QCOMPARE(row[1], QVariant(QString("a")));
    QVERIFY(!row[0].isValid());
    QCOMPARE(row.dense(6).size(), 6);
    // Size is one past the last valid value: clearing index 1 leaves 2.5 at index 3, so size stays
    // 4; clearing index 3 leaves nothing, so size becomes 0.
    row.set(1, QVariant());
    QCOMPARE(row.size(), 4);
    row.set(3, QVariant());
    QCOMPARE(row.size(), 0);
}

void TstRowData::wideRowKeepsOnlyItsValues_data()
{
    QTest::addColumn<int>("fields");
    QTest::addColumn<int>("kept");
    QTest::newRow("invoice header with the seller's data") << 70 << 3;
    QTest::newRow("as wide as the mask") << 128 << 3;
    QTest::newRow("wider than the mask: every value") << 129 << 129;
}

void TstRowData::wideRowKeepsOnlyItsValues()
{
    QFETCH(int, fields);
    QFETCH(int, kept);
    QVector<QVariant> dense(fields);
    dense[0] = 1;
    dense[63] = QString("Meier");
    dense[fields - 1] = 2.5;
    RowData row;
    row.assign(dense);
    QCOMPARE(row.keptValues(), kept);
    QCOMPARE(row.size(), fields);
    QCOMPARE(row.dense(fields), dense);
    if (kept < fields) { // a compact row ends at its last value
        // With values at 0, 63 and fields - 1, clearing the last leaves index 63 as the last
        // value, so the size drops to 64.
        row.set(fields - 1, QVariant());
        QCOMPARE(row.size(), 64);
    }
}

QTEST_GUILESS_MAIN(TstRowData)
#include "tst_rowdata.moc"
