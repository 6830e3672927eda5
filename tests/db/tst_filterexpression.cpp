// The filter language: what it accepts, what it rejects, and what records it lets through.
#include "dberror.h"
#include "filterexpression.h"
#include "sandbox.h"

#include <QTest>

using namespace db;

namespace {
// The record every case is tested against.
const QStringList kNames = {"Name", "Firma", "AuftrNr", "Total", "Bezahlt", "Datum", "DatErl", "ungültig"};
// Kinds match kNames by index: AuftrNr is AutoInc, and DatErl is a DateTime that sampleRecord
// leaves null.
const QList<FieldKind> kKinds = {FieldKind::String, FieldKind::String,  FieldKind::AutoInc,
                                 FieldKind::Float,  FieldKind::Boolean, FieldKind::DateTime,
                                 FieldKind::DateTime, FieldKind::Boolean};

// One value per field in kNames order; DatErl is an invalid QVariant (null), and ungültig is
// false.
QVariantList sampleRecord()
{
    return {QString::fromUtf8("Müller"), QString("Meier & Co"), qlonglong(17), 107.7, true,
            QDateTime(QDate(2020, 3, 5), QTime(0, 0)), QVariant(), false};
}

// Looks up a field name ignoring case and returns its index and kind. An unknown name gives
// nullopt, which parse must reject.
std::optional<FilterField> resolve(const QString &name)
{
    for (int i = 0; i < kNames.size(); ++i)
        if (kNames[i].compare(name, Qt::CaseInsensitive) == 0)
            return FilterField{i, kKinds[i]};
    return std::nullopt;
}

// Parses the text and evaluates it on sampleRecord; the accessor returns null for an index outside
// the record.
bool evaluate(const QString &text, bool caseInsensitive)
{
    const QVariantList rec = sampleRecord();
    return FilterExpression::parse(text, resolve)
        .matches([&](int i) { return i >= 0 && i < rec.size() ? &rec[i] : nullptr; }, caseInsensitive);
}
} // namespace

class TstFilterExpression : public QObject {
    Q_OBJECT
private slots:
    // Date literals such as '05.03.2020' are read with the German formats.
    void initTestCase() { useGermanFormats(); }
    void matches_data();
    void matches();
    void rejects_data();
    void rejects();
    void likePatterns_data();
    void likePatterns();
    void equalities();
};

void TstFilterExpression::matches_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("caseInsensitive");
    QTest::addColumn<bool>("expected");
    // An empty filter lets the record through.
    QTest::newRow("empty") << "" << false << true;
    QTest::newRow("number equal") << "AuftrNr=17" << false << true;
    QTest::newRow("number not equal") << "AuftrNr=18" << false << false;
    QTest::newRow("brackets") << "[AuftrNr] >= 17" << false << true;
    QTest::newRow("less") << "Total < 100" << false << false;
    QTest::newRow("float equal") << "Total = 107.7" << false << true;
    QTest::newRow("not equal") << "[Total] <> 5" << false << true;
    QTest::newRow("like prefix") << "[Name] like 'Mü%'" << false << true;
    QTest::newRow("like case sensitive") << "[Name] like 'mü%'" << false << false;
    QTest::newRow("like unicode fold") << "[Name] like 'MÜ%'" << true << true;
    QTest::newRow("equal ignoring case") << "Name = 'MÜLLER'" << true << true;
    QTest::newRow("equal with case") << "Name = 'MÜLLER'" << false << false;
    QTest::newRow("or") << "Firma like '%x%' or Name like 'M%'" << false << true;
    QTest::newRow("and") << "Firma like '%Co' and AuftrNr = 18" << false << false;
    // "and" binds tighter than "or", so the expression is true through Bezahlt alone; with
    // parentheses the "and" fails on AuftrNr.
    QTest::newRow("precedence") << "AuftrNr = 1 and Total = 0 or Bezahlt = -1" << false << true;
    QTest::newRow("parentheses") << "AuftrNr = 1 and (Total = 0 or Bezahlt = -1)" << false << false;
    QTest::newRow("not") << "not (AuftrNr = 17)" << false << false;
    QTest::newRow("is null") << "DatErl is Null" << false << true;
    QTest::newRow("is not null") << "Datum IS NOT NULL" << false << true;
    // "= NULL" behaves like "is null".
    QTest::newRow("equal null") << "[DatErl] = NULL" << false << true;
    // Boolean fields compare true with -1 or true, and false with 0.
    QTest::newRow("bool -1") << "[Bezahlt] = -1" << false << true;
    QTest::newRow("bool true") << "Bezahlt = true" << false << true;
    QTest::newRow("bool 0") << "[ungültig] = 0" << false << true;
    QTest::newRow("date user format") << "[Datum] = '05.03.2020'" << false << true;
    QTest::newRow("date less") << "[Datum] < '6.3.2020'" << false << true;
    // A doubled quote inside a literal stands for one quote, so the value is Meier's.
    QTest::newRow("doubled quote") << "Firma = 'Meier''s'" << false << false;
    // A null field fails an ordinary comparison.
    QTest::newRow("null never compares") << "DatErl < '01.01.2030'" << false << false;
    QTest::newRow("not like") << "Name not like 'X%'" << false << true;
}

void TstFilterExpression::matches()
{
    QFETCH(QString, filter);
    QFETCH(bool, caseInsensitive);
    QFETCH(bool, expected);
    QCOMPARE(evaluate(filter, caseInsensitive), expected);
}

void TstFilterExpression::rejects_data()
{
    // Each row must throw DbError whose message starts with "Ungültiger Filter"; this includes
    // text left over after a complete expression.
    QTest::addColumn<QString>("filter");
    QTest::newRow("unknown field") << "Strasse = 'x'";
    QTest::newRow("open quote") << "Name = 'abc";
    QTest::newRow("open bracket") << "[Name = 'x'";
    QTest::newRow("missing paren") << "(Name = 'x'";
    QTest::newRow("extra paren") << "Name = 'x')";
    QTest::newRow("no operator") << "Name 'x'";
    QTest::newRow("no value") << "Name =";
    QTest::newRow("number field text") << "AuftrNr = 'abc'";
    QTest::newRow("bad date") << "Datum = '31.02.2020'";
    QTest::newRow("bad bool") << "Bezahlt = 'vielleicht'";
    QTest::newRow("dangling and") << "Name = 'x' and";
    QTest::newRow("sql injection") << "Name = 'x'; drop table Auftrag";
    QTest::newRow("is without null") << "DatErl is 5";
}

void TstFilterExpression::rejects()
{
    QFETCH(QString, filter);
    try {
        FilterExpression::parse(filter, resolve);
        QFAIL("accepted");
    } catch (const DbError &e) {
        QVERIFY(e.message().startsWith("Ungültiger Filter"));
    }
}

void TstFilterExpression::likePatterns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("expected");
    // In LikeMatch, % matches any run of characters, including none, and _ matches exactly one.
    QTest::newRow("all") << "abc" << "%" << true;
    QTest::newRow("empty text") << "" << "%" << true;
    QTest::newRow("underscore") << "abc" << "a_c" << true;
    QTest::newRow("underscore needs one") << "ac" << "a_c" << false;
    QTest::newRow("inner") << "Meierhof" << "%ier%" << true;
    QTest::newRow("suffix") << "Meierhof" << "%hof" << true;
    // If the first % takes as much as possible, it must give characters back for b and c to match.
    QTest::newRow("backtracking") << "aXbXc" << "a%b%c" << true;
    QTest::newRow("no match") << "abc" << "%d%" << false;
}

void TstFilterExpression::likePatterns()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(bool, expected);
    QCOMPARE(LikeMatch(text, pattern, false), expected);
}

void TstFilterExpression::equalities()
{
    // equalities returns field index and value pairs when the filter consists only of "field =
    // value" tests joined by "and". AuftrNr is index 2 and its value a qlonglong.
    auto eq = FilterExpression::parse("AuftrNr=17", resolve).equalities();
    QVERIFY(eq);
    QCOMPARE(eq->size(), 1);
    QCOMPARE(eq->first().first, 2);
    QCOMPARE(eq->first().second, QVariant(qlonglong(17)));
    QVERIFY(FilterExpression::parse("AuftrNr=17 and Bezahlt=-1", resolve).equalities());
    // "or", empty filters and text comparisons give no equalities.
    QVERIFY(!FilterExpression::parse("AuftrNr=17 or Total=1", resolve).equalities());
    QVERIFY(!FilterExpression::parse("Name='x'", resolve).equalities()); // text compares ignore case
    QVERIFY(!FilterExpression::parse("", resolve).equalities());
}

QTEST_GUILESS_MAIN(TstFilterExpression)
#include "tst_filterexpression.moc"
