/*
 * Turns expression text into an immutable tree of shared nodes and evaluates that tree against an
 * EvalContext. A hand-written tokenizer keeps one token of lookahead. A recursive-descent parser
 * builds nodes with this precedence, from loosest to tightest: or, and, not, comparison, + and -,
 * * and /, unary minus, primary. Evaluation walks the tree, asks the context for fields,
 * variables, sums and functions it does not know, and applies loose QVariant rules for comparing,
 * adding and truth. TextTemplate cuts bracketed text into literal and expression segments, and
 * each expression segment is parsed by Expression::parse; copies of an Expression share one tree.
 */
#include "expression.h"

#include "decimal.h"
#include "numbers.h"
#include "valueformat.h"

#include <QDate>
#include <QDateTime>

namespace report {

namespace {
// Deeper nesting than any template needs is refused, so hostile text cannot exhaust the stack.
constexpr int kMaxDepth = 100;
} // namespace

enum class Op { Literal, Field, Variable, Call, Sum, Not, Neg, And, Or, Eq, Ne, Lt, Gt, Le, Ge, Add, Sub, Mul, Div };

// One tree node; only the members its op uses are set. args hold operands and call arguments as
// const shared pointers, so no node changes after parsing and copies share subtrees.
struct Node {
    Op op = Op::Literal;
    QVariant value;       // literal
    QString name, member; // dataset and field, variable, function, band of a sum
    QList<std::shared_ptr<const Node>> args;
    Expression sumExpression; // Sum: what is summed
};

using NodePtr = std::shared_ptr<const Node>;

// The message shows the position 1-based while position() keeps it 0-based: an error at offset 4
// reads "Stelle 5".
ExpressionError::ExpressionError(const QString &text, qsizetype position, const QString &what)
    : Error(QString("Fehler im Ausdruck \"%1\" an Stelle %2: %3").arg(text).arg(position + 1).arg(what)),
      m_position(position)
{
}

namespace {

enum class Tok { End, Number, String, Ident, Op };

struct Token {
    Tok kind = Tok::End;
    QString text;
    qsizetype pos = 0;
};

bool isIdentStart(QChar c)
{
    return c.isLetter() || c == '_';
}

bool isIdentChar(QChar c)
{
    // '#' is allowed after the first character, so "Page#" is one identifier. An identifier cannot
    // begin with '#' or with a digit.
    return c.isLetterOrNumber() || c == '_' || c == '#';
}

class Parser {
public:
    // Reads the first token at once, so m_tok always holds the next unconsumed token. A bad first
    // character already throws here.
    explicit Parser(const QString &text) : m_text(text) { advance(); }

    NodePtr parseAll()
    {
        NodePtr n = parseOr(0);
        // Tokens left over after a complete expression are an error, e.g. the "2" in "1 2".
        if (m_tok.kind != Tok::End)
            fail(m_tok.pos, QString("unerwartet: \"%1\"").arg(m_tok.text));
        return n;
    }

private:
    [[noreturn]] void fail(qsizetype pos, const QString &what) const { throw ExpressionError(m_text, pos, what); }

    // Reads one token starting at m_pos and leaves m_pos just after it. The End token carries the
    // position after any trailing spaces, and error messages use that position.
    void advance()
    {
        qsizetype i = m_pos;
        const qsizetype n = m_text.size();
        while (i < n && m_text[i].isSpace())
            ++i;
        m_tok = Token{Tok::End, {}, i};
        if (i >= n) {
            m_pos = i;
            return;
        }
        const QChar c = m_text[i];
        if (c.isDigit()) {
            qsizetype j = i;
            while (j < n && m_text[j].isDigit())
                ++j;
            // A fraction is taken only when a digit follows the dot: "1.5" is one number, while
            // "1." is the number 1 followed by the operator ".". Signs are not part of numbers;
            // "-" is parsed as unary minus.
            if (j + 1 < n && m_text[j] == '.' && m_text[j + 1].isDigit()) {
                ++j;
                while (j < n && m_text[j].isDigit())
                    ++j;
            }
            m_tok = Token{Tok::Number, m_text.mid(i, j - i), i};
            m_pos = j;
        } else if (c == '\'' || c == '"') {
            QString s;
            qsizetype j = i + 1;
            for (;;) {
                // An unclosed string is reported at the position of its opening quote.
                if (j >= n)
                    fail(i, "das schließende Anführungszeichen fehlt");
                if (m_text[j] == c) {
                    // A doubled quote of the same kind stands for one quote, so 'it''s' reads as
                    // it's. The other kind of quote is plain text inside the string.
                    if (j + 1 < n && m_text[j + 1] == c) {
                        s += c;
                        j += 2;
                        continue;
                    }
                    break;
                }
                s += m_text[j++];
            }
            m_tok = Token{Tok::String, s, i};
            m_pos = j + 1;
        } else if (isIdentStart(c)) {
            qsizetype j = i;
            while (j < n && isIdentChar(m_text[j]))
                ++j;
            m_tok = Token{Tok::Ident, m_text.mid(i, j - i), i};
            m_pos = j;
        } else {
            static const QStringList twoChar = {"<>", "<=", ">="};
            const QString two = m_text.mid(i, 2);
            // Two-character operators are tried first, so "<=" is not read as "<" followed by "=".
            if (twoChar.contains(two)) {
                m_tok = Token{Tok::Op, two, i};
                m_pos = i + 2;
            } else if (QString("=<>+-*/(),.").contains(c)) {
                m_tok = Token{Tok::Op, QString(c), i};
                m_pos = i + 1;
            } else {
                fail(i, QString("unbekanntes Zeichen \"%1\"").arg(c));
            }
        }
    }

    bool isOp(const char *op) const { return m_tok.kind == Tok::Op && m_tok.text == QLatin1String(op); }
    bool isWord(const char *word) const
    {
        // Keywords match in any case, so AND, And and and are the same keyword.
        return m_tok.kind == Tok::Ident && m_tok.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    void expectOp(const char *op)
    {
        if (!isOp(op))
            fail(m_tok.pos, QString("\"%1\" erwartet").arg(op));
        advance();
    }
    // Only the levels that recurse call this. Chains such as a + b + c are loops and do not deepen
    // the nesting.
    void enter(int depth) const
    {
        if (depth > kMaxDepth)
            fail(m_tok.pos, "zu tief verschachtelt");
    }

    static NodePtr binary(Op op, NodePtr a, NodePtr b)
    {
        auto n = std::make_shared<Node>();
        n->op = op;
        n->args = {std::move(a), std::move(b)};
        return n;
    }

    NodePtr parseOr(int depth)
    {
        enter(depth);
        NodePtr left = parseAnd(depth + 1);
        while (isWord("or")) {
            advance();
            left = binary(Op::Or, left, parseAnd(depth + 1));
        }
        return left;
    }

    NodePtr parseAnd(int depth)
    {
        NodePtr left = parseNot(depth);
        while (isWord("and")) {
            advance();
            left = binary(Op::And, left, parseNot(depth));
        }
        return left;
    }

    NodePtr parseNot(int depth)
    {
        enter(depth);
        if (isWord("not")) {
            advance();
            auto n = std::make_shared<Node>();
            n->op = Op::Not;
            n->args = {parseNot(depth + 1)};
            return n;
        }
        return parseComparison(depth);
    }

    NodePtr parseComparison(int depth)
    {
        NodePtr left = parseSum(depth);
        // A comparison takes only one operator. In "a = b = c" the second "=" is left over, and
        // parseAll or the closing ")" reports it.
        static const QList<std::pair<const char *, Op>> ops = {{"=", Op::Eq}, {"<>", Op::Ne}, {"<", Op::Lt},
                                                               {">", Op::Gt}, {"<=", Op::Le}, {">=", Op::Ge}};
        // Tokens are whole, so a "<=" token never matches "<" here, even though "<" comes earlier
        // in the list.
        for (const auto &[text, op] : ops)
            if (isOp(text)) {
                advance();
                return binary(op, left, parseSum(depth));
            }
        return left;
    }

    NodePtr parseSum(int depth)
    {
        NodePtr left = parseProduct(depth);
        // The loops make + and - (and * and /) left-associative: 10 - 3 - 2 is (10 - 3) - 2 = 5.
        while (isOp("+") || isOp("-")) {
            const Op op = isOp("+") ? Op::Add : Op::Sub;
            advance();
            left = binary(op, left, parseProduct(depth));
        }
        return left;
    }

    NodePtr parseProduct(int depth)
    {
        NodePtr left = parseUnary(depth);
        while (isOp("*") || isOp("/")) {
            const Op op = isOp("*") ? Op::Mul : Op::Div;
            advance();
            left = binary(op, left, parseUnary(depth));
        }
        return left;
    }

    NodePtr parseUnary(int depth)
    {
        enter(depth);
        if (isOp("-")) {
            advance();
            auto n = std::make_shared<Node>();
            n->op = Op::Neg;
            n->args = {parseUnary(depth + 1)};
            return n;
        }
        return parsePrimary(depth);
    }

    // Consumes the current token; the caller has already read its value from m_tok.
    NodePtr literal(QVariant v)
    {
        auto n = std::make_shared<Node>();
        n->value = std::move(v);
        advance();
        return n;
    }

    // After "DS": ."Field" or .Field
    NodePtr fieldOf(const QString &dataset)
    {
        expectOp(".");
        // A quoted field name may hold spaces and other characters that an identifier cannot.
        if (m_tok.kind != Tok::String && m_tok.kind != Tok::Ident)
            fail(m_tok.pos, "Feldname erwartet");
        auto n = std::make_shared<Node>();
        n->op = Op::Field;
        n->name = dataset;
        n->member = m_tok.text;
        advance();
        return n;
    }

    NodePtr parsePrimary(int depth)
    {
        switch (m_tok.kind) {
        // fail does not return, so no case falls through to the next.
        case Tok::End:
            fail(m_tok.pos, "der Ausdruck ist unvollständig");
        case Tok::Number:
            return literal(m_tok.text.toDouble());
        case Tok::String:
            return literal(m_tok.text);
        case Tok::Op:
            if (isOp("(")) {
                advance();
                NodePtr n = parseOr(depth + 1);
                expectOp(")");
                return n;
            }
            // In <DS."Field"> the closing ">" is consumed by expectOp, so it is never taken for a
            // comparison.
            if (isOp("<")) { // <DS."Field">
                advance();
                if (m_tok.kind != Tok::Ident)
                    fail(m_tok.pos, "Datenquelle erwartet");
                const QString ds = m_tok.text;
                advance();
                NodePtr n = fieldOf(ds);
                expectOp(">");
                return n;
            }
            fail(m_tok.pos, QString("unerwartet: \"%1\"").arg(m_tok.text));
        case Tok::Ident:
            break;
        }
        // true and false are checked before names, so no variable can be named either of them, in
        // any case.
        if (isWord("true"))
            return literal(true);
        if (isWord("false"))
            return literal(false);
        const Token name = m_tok;
        advance();
        // A name followed by "." is a dataset, one followed by "(" is a function, and any other
        // name is a variable.
        if (isOp("."))
            return fieldOf(name.text);
        if (!isOp("(")) {
            auto n = std::make_shared<Node>();
            n->op = Op::Variable;
            n->name = name.text;
            return n;
        }
        advance();
        // SUM is recognised in any case, and its second argument is a band name rather than an
        // expression.
        if (name.text.compare("SUM", Qt::CaseInsensitive) == 0)
            return parseSumCall(depth);
        auto n = std::make_shared<Node>();
        n->op = Op::Call;
        n->name = name.text;
        // An empty argument list, as in f(), is allowed.
        if (!isOp(")")) {
            n->args.append(parseOr(depth + 1));
            while (isOp(",")) {
                advance();
                n->args.append(parseOr(depth + 1));
            }
        }
        expectOp(")");
        return n;
    }

    // SUM(expression, Band): the inner expression keeps its own text, so the engine can tell
    // sums apart by what they add and over which band.
    NodePtr parseSumCall(int depth)
    {
        // start is where the first token of the summed expression begins, and end is where the ","
        // token begins. The text between them is parsed again as its own Expression. Example:
        // SUM(Qty * Price, Detail) sums "Qty * Price" over the band Detail.
        const qsizetype start = m_tok.pos;
        parseOr(depth + 1); // checks the summed expression and moves past it
        const qsizetype end = m_tok.pos;
        expectOp(",");
        if (m_tok.kind != Tok::Ident)
            fail(m_tok.pos, "SUM braucht den Namen eines Bereichs");
        auto n = std::make_shared<Node>();
        n->op = Op::Sum;
        n->name = m_tok.text;
        advance();
        expectOp(")");
        n->sumExpression = Expression::parse(m_text.mid(start, end - start));
        return n;
    }

    // The text is held by reference and must outlive the parser; Expression::parse passes in its
    // own argument.
    const QString &m_text;
    qsizetype m_pos = 0;
    Token m_tok;
};

bool isDateLike(const QVariant &v)
{
    const int t = v.typeId();
    return t == QMetaType::QDate || t == QMetaType::QDateTime;
}

// Texts joined and compared as they would print without a format.
QString plainText(const QVariant &v)
{
    return formatValue(v, {}, false);
}

int compareValues(const QVariant &a, const QVariant &b)
{
    // Numbers compare numerically when neither side is a date and the other side is a number, null
    // or invalid; toNumber reads null or invalid as 0, so 5 against null gives 1. A number against
    // a text falls through to comparing printed texts.
    if ((isNumber(a) || isNumber(b)) && !isDateLike(a) && !isDateLike(b)) {
        const bool aNum = isNumber(a) || a.isNull() || !a.isValid();
        const bool bNum = isNumber(b) || b.isNull() || !b.isValid();
        if (aNum && bNum) {
            const double x = toNumber(a), y = toNumber(b);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
    }
    // Two date values are both converted to QDateTime, so a QDate can be compared with a
    // QDateTime.
    if (isDateLike(a) && isDateLike(b)) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Any other pair compares printed texts with QString::compare, which is case-sensitive. The
    // result is reduced to -1, 0 or 1.
    const int c = plainText(a).compare(plainText(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

QVariant arithmetic(Op op, const QVariant &a, const QVariant &b)
{
    // "+" joins texts when either side is a text and the two sides are not both numbers, e.g. 'Nr.
    // ' + 'A' gives 'Nr. A'.
    if (op == Op::Add && !(isNumber(a) && isNumber(b)) && (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString))
        return plainText(a) + plainText(b);
    // Other arithmetic converts both sides with toNumber and computes through Decimal before
    // converting back to double, so a text operand counts as whatever toNumber reads from it.
    const Decimal x = Decimal::fromDouble(toNumber(a)), y = Decimal::fromDouble(toNumber(b));
    switch (op) {
    case Op::Add: return (x + y).toDouble();
    case Op::Sub: return (x - y).toDouble();
    case Op::Mul: return (x * y).toDouble();
    // Only Div reaches this branch. A zero divisor raises a plain Error rather than an
    // ExpressionError, because the failure happens during evaluation. The quotient is computed in
    // double, not in Decimal.
    default:
        if (y.isZero())
            throw Error("Division durch 0 in einem Ausdruck der Vorlage");
        return toNumber(a) / toNumber(b);
    }
}

QVariant eval(const Node &n, EvalContext &ctx)
{
    switch (n.op) {
    case Op::Literal: return n.value;
    case Op::Field: return ctx.field(n.name, n.member);
    case Op::Variable: return ctx.variable(n.name);
    case Op::Sum: return ctx.sum(n.name, n.sumExpression);
    case Op::Not: return !isTrue(eval(*n.args[0], ctx));
    case Op::Neg: return -toNumber(eval(*n.args[0], ctx));
    // && and || short-circuit, so the right operand is not evaluated when the left one decides the
    // result, and any call inside it is not made.
    case Op::And: return isTrue(eval(*n.args[0], ctx)) && isTrue(eval(*n.args[1], ctx));
    case Op::Or: return isTrue(eval(*n.args[0], ctx)) || isTrue(eval(*n.args[1], ctx));
    case Op::Call: {
        // IIF with exactly three arguments evaluates only the chosen branch. With any other number
        // of arguments it goes to the context like any other function.
        if (n.name.compare("IIF", Qt::CaseInsensitive) == 0 && n.args.size() == 3)
            return eval(*n.args[isTrue(eval(*n.args[0], ctx)) ? 1 : 2], ctx);
        QVariantList args;
        for (const NodePtr &a : n.args)
            args.append(eval(*a, ctx));
        // Trim with one argument is built in. Other names and argument counts go to the context,
        // with the arguments already evaluated from left to right.
        if (n.name.compare("Trim", Qt::CaseInsensitive) == 0 && args.size() == 1)
            return plainText(args[0]).trimmed();
        return ctx.call(n.name, args);
    }
    default: break;
    }
    // Only the comparisons and the four arithmetic ops reach here. Both operands are evaluated,
    // the left one first.
    const QVariant a = eval(*n.args[0], ctx), b = eval(*n.args[1], ctx);
    switch (n.op) {
    case Op::Eq: return compareValues(a, b) == 0;
    case Op::Ne: return compareValues(a, b) != 0;
    case Op::Lt: return compareValues(a, b) < 0;
    case Op::Gt: return compareValues(a, b) > 0;
    case Op::Le: return compareValues(a, b) <= 0;
    case Op::Ge: return compareValues(a, b) >= 0;
    default: return arithmetic(n.op, a, b);
    }
}

} // namespace

Expression Expression::parse(const QString &text)
{
    Expression e;
    e.m_text = text;
    // Blank text gives an empty expression that evaluates to null but keeps its text.
    if (text.trimmed().isEmpty())
        return e;
    Parser p(text);
    e.m_root = p.parseAll();
    return e;
}

namespace {
void visitSums(const Node &n, const std::function<void(const QString &, const Expression &)> &f)
{
    // Reports each node before its arguments.
    if (n.op == Op::Sum)
        f(n.name, n.sumExpression);
    for (const NodePtr &a : n.args)
        visitSums(*a, f);
}
} // namespace

namespace {
void visitNames(const Node &n, const std::function<void(NameKind, const QString &, const QString &, qsizetype)> &f)
{
    // The last argument passed to f is the argument count for calls and 0 otherwise. IIF and Trim
    // are reported as functions too, because they are ordinary Call nodes.
    if (n.op == Op::Field)
        f(NameKind::Field, n.name, n.member, 0);
    else if (n.op == Op::Variable)
        f(NameKind::Variable, n.name, {}, 0);
    else if (n.op == Op::Call)
        f(NameKind::Function, n.name, {}, n.args.size());
    else if (n.op == Op::Sum)
        n.sumExpression.forEachName(f);
    for (const NodePtr &a : n.args)
        visitNames(*a, f);
}
} // namespace

void Expression::forEachName(
    const std::function<void(NameKind, const QString &, const QString &, qsizetype)> &f) const
{
    // An empty expression reports nothing.
    if (m_root)
        visitNames(*m_root, f);
}

void Expression::forEachSum(const std::function<void(const QString &, const Expression &)> &f) const
{
    if (m_root)
        visitSums(*m_root, f);
}

QVariant Expression::evaluate(EvalContext &context) const
{
    return m_root ? eval(*m_root, context) : QVariant();
}

TextTemplate TextTemplate::parse(const QString &text)
{
    TextTemplate t;
    QString literal;
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Characters outside brackets collect in literal and are flushed as one segment before each
    // expression, so no two literal segments are adjacent. A "]" with no "[" before it is plain
    // text.
    while (i < n) {
        if (text[i] != '[') {
            literal += text[i++];
            continue;
        }
        // The closing bracket is the first one outside quotes.
        qsizetype j = i + 1;
        QChar quote;
        // A quote opens a string that only the same quote closes, so in [IIF(x, ']', '')] the
        // expression ends at the last bracket.
        while (j < n && (text[j] != ']' || !quote.isNull())) {
            if (quote.isNull() && (text[j] == '\'' || text[j] == '"'))
                quote = text[j];
            else if (text[j] == quote)
                quote = QChar();
            ++j;
        }
        // An unclosed "[" is reported at its own position.
        if (j >= n)
            throw ExpressionError(text, i, "die schließende Klammer ] fehlt");
        if (!literal.isEmpty())
            t.m_segments.append({literal, {}});
        literal.clear();
        Segment s;
        try {
            s.expression = Expression::parse(text.mid(i + 1, j - i - 1));
        } catch (const ExpressionError &e) {
            // The inner position is shifted past the "[" so that the error points into the whole
            // template. Example: "Seite: [1 +]" fails at the end of "1 +", offset 3, which becomes
            // 7 + 1 + 3 = 11, the "]".
            throw ExpressionError(text, i + 1 + e.position(), e.message().section(": ", 1));
        }
        // "[]" or "[ ]" holds no expression and is rejected.
        if (s.expression.isEmpty())
            throw ExpressionError(text, i, "leerer Ausdruck in [ ]");
        t.m_segments.append(s);
        i = j + 1;
    }
    if (!literal.isEmpty())
        t.m_segments.append({literal, {}});
    return t;
}

bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    // Bool is not a number here; toNumber and isTrue handle it separately.
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

double toNumber(const QVariant &v)
{
    // A null QVariant of a numeric type is a number and reads as 0. Dates, byte arrays and invalid
    // values give 0.
    if (isNumber(v))
        return v.toDouble();
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    if (v.typeId() == QMetaType::QString)
        return ParseFloat(v.toString());
    return 0;
}

bool isTrue(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (isNumber(v))
        return v.toDouble() != 0;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        // Among texts that look numeric, only the exact text "0" is false: "0.0" and " 0" are
        // true. Valid, non-null values of other types, such as dates, are true.
        return !s.isEmpty() && s != "0" && s.compare("false", Qt::CaseInsensitive) != 0;
    }
    return true;
}

} // namespace report
