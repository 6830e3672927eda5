// The expression language and the value formats, as tables of cases.

#include "expression.h"
#include "userformats.h"
#include "valueformat.h"

#include <QTest>

using namespace report;

namespace {
// Answers fields from a fixed row, variables from a table, and counts how often DBVar is read
// (variables are computed when asked, never cached).
class Context : public EvalContext {
public:
    int varReads = 0;
    QVariant field(const QString &dataset, const QString &field) override
    {
        // DBVar is matched in any case, counted, and answers any field. Every dataset other than
        // DBVar and DBPos throws, which is how an unknown source is reported.
        if (dataset.compare("DBVar", Qt::CaseInsensitive) == 0) {
            ++varReads;
            return field == "ifEof" ? QVariant(false) : QVariant(QString("V:%1").arg(field));
        }
        if (dataset.compare("DBPos", Qt::CaseInsensitive) != 0)
            throw Error("Unbekannte Datenquelle " + dataset);
        // Preis 0.1 plus Total 0.2 must come out as 0.3, not the binary-double sum
        // 0.30000000000000004.
        static const QVariantMap row = {{"Menge", 2.0},  {"Preis", 0.1}, {"Total", 0.2}, {"Text", QString("  x  ")},
                                        {"Leer", QString()}, {"Datum", QDateTime(QDate(2020, 6, 8), QTime(0, 0))}};
        return row.value(field);
    }
    QVariant variable(const QString &name) override
    {
        // Page# is fixed at 3. Any other variable echoes its name after "?", so a table row shows
        // when a bare name was taken as a variable.
        if (name == "Page#")
            return 3;
        return QString("?%1").arg(name);
    }
    QVariant call(const QString &function, const QVariantList &args) override
    {
        if (function.compare("Doppelt", Qt::CaseInsensitive) == 0)
            return toNumber(args.value(0)) * 2;
        throw Error("Unbekannte Funktion " + function);
    }
    // Returns text naming the expression and band rather than a number, so the tables see how
    // SUM's arguments were parsed.
    QVariant sum(const QString &band, const Expression &expr) override
    {
        return QString("sum(%1|%2)").arg(expr.text(), band);
    }
};

QString textOf(const QVariant &v)
{
    // Booleans are written as true or false so the tables can state them as text.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? "true" : "false";
    return v.toString();
}
} // namespace

class TstExpression : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void evaluates_data();
    void evaluates();
    void refusesWithPlace_data();
    void refusesWithPlace();
    void textTemplates_data();
    void textTemplates();
    void variablesAreAskedEveryTime();
    void formats_data();
    void formats();
};

void TstExpression::initTestCase()
{
    // German-style separators and date format, so the format rows expect "1.234,50" and
    // "08.06.2020".
    UserFormats f;
    f.decimalSeparator = ',';
    f.thousandSeparator = '.';
    f.shortDateFormat = "dd.MM.yyyy";
    setUserFormats(f);
}

void TstExpression::evaluates_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("result");
    QTest::newRow("field quoted") << "DBPos.\"Menge\"" << "2";
    // Dataset and field names match in any case, and the quotes are optional.
    QTest::newRow("field bare") << "dbpos.Menge" << "2";
    QTest::newRow("field angled") << "<DBPos.\"Preis\">" << "0.1";
    QTest::newRow("page") << "Page#" << "3";
    QTest::newRow("page 1 test") << "Page# < 2" << "false";
    QTest::newRow("exact sum") << "DBPos.\"Preis\" + DBPos.\"Total\"" << "0.3";
    QTest::newRow("product") << "DBPos.Menge * DBPos.Preis" << "0.2";
    QTest::newRow("texts joined") << "'Seite ' + Page#" << "Seite 3";
    QTest::newRow("text quote") << "'it''s'" << "it's";
    QTest::newRow("trim") << "Trim(DBPos.\"Text\")" << "x";
    QTest::newRow("trim joined") << "Trim(DBVar.\"FussL\" + DBVar.\"FussM\")" << "V:FussLV:FussM";
    QTest::newRow("not empty") << "DBPos.\"Text\" <> ''" << "true";
    QTest::newRow("empty") << "DBPos.\"Leer\" = ''" << "true";
    QTest::newRow("missing is empty") << "DBPos.\"Gibtsnicht\" = ''" << "true";
    QTest::newRow("not") << "not DBVar.\"ifEof\"" << "true";
    QTest::newRow("and or") << "Page# > 2 and (1 = 2 or 'a' < 'b')" << "true";
    // Evaluated as (not 1 = 2) and (2 >= 2), which is true and true.
    QTest::newRow("precedence") << "not 1 = 2 and 2 >= 2" << "true";
    // Unary minus, then subtraction: −2 − 1 = −3.
    QTest::newRow("minus") << "-DBPos.Menge - 1" << "-3";
    QTest::newRow("division") << "7 / 2" << "3.5";
    // A number compares equal to text that holds the same number.
    QTest::newRow("number vs text") << "DBPos.Menge = '2'" << "true";
    QTest::newRow("user function") << "doppelt(21)" << "42";
    QTest::newRow("iif") << "IIF(Page# = 3, 'drei', 'nicht')" << "drei";
    QTest::newRow("sum") << "SUM(<DBPos.\"Total\">, MasterData1)" << "sum(<DBPos.\"Total\">|MasterData1)";
    QTest::newRow("variable") << "Firmenname" << "?Firmenname";
    QTest::newRow("keywords any case") << "NOT false AND TRUE" << "true";
    QTest::newRow("dates compare") << "DBPos.Datum = DBPos.Datum" << "true";
}

void TstExpression::evaluates()
{
    QFETCH(QString, expression);
    QFETCH(QString, result);
    Context ctx;
    QCOMPARE(textOf(Expression::parse(expression).evaluate(ctx)), result);
}

// place counts from 1, while position() counts from 0, hence the +1 below. "1 +" fails at 4, one
// past its end. The 500 nested parentheses are refused at the 51st.
void TstExpression::refusesWithPlace_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<int>("place");
    QTest::newRow("open string") << "'abc" << 1;
    QTest::newRow("dangling op") << "1 +" << 4;
    QTest::newRow("missing paren") << "(1 + 2" << 7;
    QTest::newRow("unknown char") << "1 ? 2" << 3;
    QTest::newRow("field name") << "DBPos.+" << 7;
    // SUM's second argument must be a band name, so the 2 at place 8 is refused.
    QTest::newRow("sum band") << "SUM(1, 2)" << 8;
    QTest::newRow("trailing") << "1 2" << 3;
    QTest::newRow("deep") << QString(500, '(') << 51;
}

void TstExpression::refusesWithPlace()
{
    QFETCH(QString, expression);
    QFETCH(int, place);
    try {
        Expression::parse(expression);
        QFAIL("accepted");
    } catch (const ExpressionError &e) {
        QCOMPARE(int(e.position()) + 1, place);
        QVERIFY(e.message().startsWith("Fehler im Ausdruck"));
        QVERIFY(e.message().contains(QString("an Stelle %1:").arg(place)));
    }
}

void TstExpression::textTemplates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("segments"); // literals as they are, expressions as {text}
    QTest::newRow("literal") << "Übertrag" << QStringList{"Übertrag"};
    QTest::newRow("page") << "Seite: [Page#]" << QStringList{"Seite: ", "{Page#}"};
    QTest::newRow("two") << "[DBFirma.\"Ort\"], [DBAuftrag.\"Datum\"]"
                         << QStringList{"{DBFirma.\"Ort\"}", ", ", "{DBAuftrag.\"Datum\"}"};
    // A ] inside quotes does not close the expression.
    QTest::newRow("bracket in quotes") << "[' ] ']!" << QStringList{"{' ] '}", "!"};
    QTest::newRow("empty") << "" << QStringList{};
}

void TstExpression::textTemplates()
{
    QFETCH(QString, text);
    QFETCH(QStringList, segments);
    QStringList got;
    const TextTemplate parsed = TextTemplate::parse(text);
    for (const TextTemplate::Segment &s : parsed.segments())
        got << (s.expression.isEmpty() ? s.literal : "{" + s.expression.text() + "}");
    QCOMPARE(got, segments);
}

void TstExpression::variablesAreAskedEveryTime()
{
    Context ctx;
    const Expression e = Expression::parse("DBVar.\"AuftragNr\"");
    // Two evaluations of one parsed expression read DBVar twice.
    e.evaluate(ctx);
    e.evaluate(ctx);
    QCOMPARE(ctx.varReads, 2);
    // "and" does not ask its right side when the left is false
    Expression::parse("1 = 2 and DBVar.x = ''").evaluate(ctx);
    QCOMPARE(ctx.varReads, 2);
}

// %2.2n groups thousands and keeps two decimals. %2.4p keeps two to four decimals as the value
// needs, %0.3f is fixed without grouping, %d drops the fraction (12.9 gives 12), and %5.0n pads to
// width 5. hideZero blanks numbers that are zero at the shown decimals: 0.001 is "0,00", so it is
// hidden, while 0.01 stays.
void TstExpression::formats_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("hideZero");
    QTest::addColumn<QString>("text");
    QTest::newRow("amount") << QVariant(1234.5) << "%2.2n" << false << "1.234,50";
    QTest::newRow("amount millions") << QVariant(-1234567.891) << "%2.2n" << false << "-1.234.567,89";
    // 4.975 at two decimals gives 4,98.
    QTest::newRow("amount half even") << QVariant(4.975) << "%2.2n" << false << "4,98";
    QTest::newRow("amount small") << QVariant(0.5) << "%2.2n" << false << "0,50";
    // -0.001 rounds to zero and loses its minus sign.
    QTest::newRow("negative zero") << QVariant(-0.001) << "%2.2n" << false << "0,00";
    QTest::newRow("zero shown") << QVariant(0.0) << "%2.2n" << false << "0,00";
    QTest::newRow("zero hidden") << QVariant(0.0) << "%2.2n" << true << "";
    QTest::newRow("rounds to zero hidden") << QVariant(0.001) << "%2.2n" << true << "";
    QTest::newRow("not zero kept") << QVariant(0.01) << "%2.2n" << true << "0,01";
    QTest::newRow("percent") << QVariant(7.5) << "%g%%" << false << "7,5%";
    QTest::newRow("percent hidden") << QVariant(0) << "%g%%" << true << "";
    QTest::newRow("fixed") << QVariant(1234.5) << "%0.3f" << false << "1234,500";
    QTest::newRow("price own decimals") << QVariant(0.335) << "%2.4p" << false << "0,335";
    QTest::newRow("price at least two") << QVariant(1234.5) << "%2.4p" << false << "1.234,50";
    QTest::newRow("price at most four") << QVariant(0.123456) << "%2.4p" << false << "0,1235";
    // 0.00001 at four decimals is 0,0000, so it is hidden.
    QTest::newRow("price zero hidden") << QVariant(0.00001) << "%2.4p" << true << "";
    QTest::newRow("whole") << QVariant(12.9) << "%d Stk." << false << "12 Stk.";
    QTest::newRow("width") << QVariant(3) << "%5.0n" << false << "    3";
    QTest::newRow("plain number") << QVariant(2.5) << "" << false << "2,5";
    QTest::newRow("plain zero hidden") << QVariant(0) << "" << true << "";
    QTest::newRow("text under number format") << QVariant(QString("Stück")) << "%2.2n" << false << "Stück";
    // hideZero blanks only numbers; the text "0" stays.
    QTest::newRow("text zero not hidden") << QVariant(QString("0")) << "" << true << "0";
    QTest::newRow("null") << QVariant() << "%2.2n" << false << "";
    QTest::newRow("date") << QVariant(QDateTime(QDate(2020, 6, 8), QTime(0, 0))) << "" << false << "08.06.2020";
    QTest::newRow("date with time") << QVariant(QDateTime(QDate(2020, 6, 8), QTime(9, 5))) << "" << false
                                    << "08.06.2020 09:05:00";
    QTest::newRow("date pattern") << QVariant(QDate(2020, 6, 8)) << "date:yyyy-MM" << false << "2020-06";
    // A lone % at the end of the format prints itself.
    QTest::newRow("trailing percent") << QVariant(5) << "%" << false << "%";
}

void TstExpression::formats()
{
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(bool, hideZero);
    QFETCH(QString, text);
    QCOMPARE(formatValue(value, format, hideZero), text);
}

QTEST_GUILESS_MAIN(TstExpression)
#include "tst_expression.moc"
