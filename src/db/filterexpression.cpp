/*
 * Parses a filter text such as [Kunde] like 'M%' and not [Betrag] < 100 into a tree of nodes and
 * tests records against it. The Lexer yields one token at a time. The recursive-descent Parser
 * resolves each field once through the caller's FieldResolver and converts each literal to that
 * field's kind. matches walks the tree with a FieldReader that returns a pointer to a record's
 * value by field index. equalities pulls out the field = value conditions of a pure and-chain.
 * Syntax and conversion errors raise DbError with a 1-based position.
 */
#include "filterexpression.h"

#include "dates.h"
#include "dberror.h"

#include <cmath>

namespace db {

// And and Or use left and right, Not uses left only. Compare, Like and IsNull test one field, and
// True, the default, matches everything.
struct FilterExpression::Node {
    enum class Type { And, Or, Not, Compare, Like, IsNull, True };
    enum class Op { Eq, Ne, Lt, Gt, Le, Ge };
    Type type = Type::True;
    Op op = Op::Eq;
    // Also set for "<> null", which the parser turns into a negated null test.
    bool negate = false; // "is not null", "not like"
    FilterField field;
    QVariant value;
    QString pattern; // of "like", kept as text so that no record converts it again
    std::unique_ptr<Node> left, right;
};

namespace {
using Node = FilterExpression::Node;

// pos is the offset of the token's first character. For End, it is the offset past the trailing
// blanks.
struct Token {
    enum class Kind { End, LParen, RParen, Field, Ident, String, Number, Op } kind = Kind::End;
    QString text;
    int pos = 0;
};

// Offsets are shown counting from 1: an error at offset 0 reads Stelle 1.
[[noreturn]] void fail(const QString &what, int pos)
{
    throw DbError(QString("Ungültiger Filter: %1 (Stelle %2)").arg(what).arg(pos + 1));
}

// Holds one token of lookahead. The constructor reads the first token, and take returns it and
// reads the next, so a lexing error is raised when the token before it is taken.
class Lexer {
public:
    explicit Lexer(const QString &text) : m_text(text) { advance(); }
    const Token &peek() const { return m_current; }
    Token take()
    {
        Token t = m_current;
        advance();
        return t;
    }

private:
    // Points and digits belong to names, so qualified names stay one token. A token starting with
    // a digit is still a number, because that branch is tested first.
    static bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == '_' || c == '.'; }

    void advance()
    {
        const qsizetype n = m_text.size();
        while (m_pos < n && m_text[m_pos].isSpace())
            ++m_pos;
        Token t;
        t.pos = int(m_pos);
        if (m_pos >= n) {
            m_current = t;
            return;
        }
        const QChar c = m_text[m_pos];
        if (c == '(' || c == ')') {
            t.kind = c == '(' ? Token::Kind::LParen : Token::Kind::RParen;
            ++m_pos;
        } else if (c == '[') {
            // A bracketed name may hold spaces or operators. Its text is trimmed, so [ Name ]
            // looks up Name.
            const qsizetype end = m_text.indexOf(']', m_pos + 1);
            if (end < 0)
                fail("fehlende ]", int(m_pos));
            t.kind = Token::Kind::Field;
            t.text = m_text.mid(m_pos + 1, end - m_pos - 1).trimmed();
            m_pos = end + 1;
        } else if (c == '\'' || c == '"') {
            t.kind = Token::Kind::String;
            ++m_pos;
            for (;;) {
                if (m_pos >= n)
                    fail("fehlendes Anführungszeichen", t.pos);
                if (m_text[m_pos] == c) {
                    // A doubled quote of the same kind stands for one: 'O''Brien' reads O'Brien.
                    // The other quote kind needs no doubling.
                    if (m_pos + 1 < n && m_text[m_pos + 1] == c) {
                        t.text += c;
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                t.text += m_text[m_pos++];
            }
        } else if (c.isDigit() || ((c == '-' || c == '+') && m_pos + 1 < n &&
                                   (m_text[m_pos + 1].isDigit() || m_text[m_pos + 1] == '.'))) {
            t.kind = Token::Kind::Number;
            const qsizetype start = m_pos++;
            while (m_pos < n && (m_text[m_pos].isDigit() || m_text[m_pos] == '.'))
                ++m_pos;
            // e is an exponent only when digits follow, with an optional sign. Otherwise "1e" is
            // the number 1 followed by the name e.
            if (m_pos < n && (m_text[m_pos] == 'e' || m_text[m_pos] == 'E')) {
                qsizetype k = m_pos + 1;
                if (k < n && (m_text[k] == '+' || m_text[k] == '-'))
                    ++k;
                if (k < n && m_text[k].isDigit()) {
                    m_pos = k;
                    while (m_pos < n && m_text[m_pos].isDigit())
                        ++m_pos;
                }
            }
            t.text = m_text.mid(start, m_pos - start);
        } else if (c == '=' || c == '<' || c == '>') {
            t.kind = Token::Kind::Op;
            t.text = c;
            ++m_pos;
            // Only <=, >=, == and <> are formed as pairs. Any other neighbour starts a new token.
            if (m_pos < n && (m_text[m_pos] == '=' || (c == '<' && m_text[m_pos] == '>')))
                t.text += m_text[m_pos++];
        } else if (isIdentChar(c)) {
            t.kind = Token::Kind::Ident;
            const qsizetype start = m_pos;
            while (m_pos < n && isIdentChar(m_text[m_pos]))
                ++m_pos;
            t.text = m_text.mid(start, m_pos - start);
        } else {
            fail(QString("unerwartetes Zeichen '%1'").arg(c), int(m_pos));
        }
        m_current = t;
    }

    // A reference, so the text must outlive the Lexer. In parse, the Parser lives only during the
    // call.
    const QString &m_text;
    qsizetype m_pos = 0;
    Token m_current;
};

// Keywords are names compared without case, so AND and and are alike. A quoted 'and' is a String
// and never matches.
bool isWord(const Token &t, const char *word)
{
    return t.kind == Token::Kind::Ident && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// An unquoted null gives an invalid value. = null and <> null never get here; a comparison such as
// < null does, and evaluate rejects every record for it.
QVariant convertLiteral(const Token &t, FieldKind kind)
{
    if (isWord(t, "null"))
        return {};
    if (t.kind != Token::Kind::String && t.kind != Token::Kind::Number && t.kind != Token::Kind::Ident)
        fail("Wert erwartet", t.pos);
    const QString text = t.text;
    if (isTextKind(kind))
        return text;
    if (kind == FieldKind::Boolean) {
        const QString l = text.toLower();
        // Unlike Field::fromText, only true/false and -1/1/0 are read, without the German words.
        if (l == "true" || l == "-1" || l == "1")
            return true;
        if (l == "false" || l == "0")
            return false;
        fail(QString("'%1' ist kein Ja/Nein-Wert").arg(text), t.pos);
    }
    if (isNumberKind(kind)) {
        bool ok = false;
        const double v = text.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(v))
            fail(QString("'%1' ist keine Zahl").arg(text), t.pos);
        // A whole value within the bound for an integer field becomes qlonglong. Anything else
        // stays a double, which CompareValues handles, so [Menge] > 2.5 still works.
        if (isIntegerKind(kind) && v == std::floor(v) && std::fabs(v) < 9e15)
            return qlonglong(v);
        return v;
    }
    if (isDateKind(kind)) {
        if (kind == FieldKind::Time) {
            const QTime time = ParseTime(text);
            if (!time.isValid())
                fail(QString("'%1' ist keine Zeit").arg(text), t.pos);
            return WallClock(QDate(1899, 12, 30), time);
        }
        const QDateTime dt = ParseDateTime(text);
        if (!dt.isValid())
            fail(QString("'%1' ist kein Datum").arg(text), t.pos);
        return dt;
    }
    // Only Graphic and Blob fields reach this point.
    fail("Dieses Feld kann nicht gefiltert werden", t.pos);
}

// From loosest to tightest: or, and, not, then a parenthesised expression or one condition. Chains
// build left-associatively: a or b or c is (a or b) or c.
class Parser {
public:
    Parser(const QString &text, const FieldResolver &resolve) : m_lex(text), m_resolve(resolve) {}

    std::unique_ptr<Node> parseAll()
    {
        auto root = parseOr();
        if (m_lex.peek().kind != Token::Kind::End)
            fail(QString("unerwartet '%1'").arg(m_lex.peek().text), m_lex.peek().pos);
        return root;
    }

private:
    std::unique_ptr<Node> binary(Node::Type type, std::unique_ptr<Node> l, std::unique_ptr<Node> r)
    {
        auto n = std::make_unique<Node>();
        n->type = type;
        n->left = std::move(l);
        n->right = std::move(r);
        return n;
    }

    std::unique_ptr<Node> parseOr()
    {
        auto left = parseAnd();
        while (isWord(m_lex.peek(), "or")) {
            m_lex.take();
            left = binary(Node::Type::Or, std::move(left), parseAnd());
        }
        return left;
    }

    std::unique_ptr<Node> parseAnd()
    {
        auto left = parseNot();
        while (isWord(m_lex.peek(), "and")) {
            m_lex.take();
            left = binary(Node::Type::And, std::move(left), parseNot());
        }
        return left;
    }

    std::unique_ptr<Node> parseNot()
    {
        if (isWord(m_lex.peek(), "not")) {
            m_lex.take();
            auto n = std::make_unique<Node>();
            n->type = Node::Type::Not;
            // Recursive, so not not x is a double negation.
            n->left = parseNot();
            return n;
        }
        return parsePrimary();
    }

    std::unique_ptr<Node> parsePrimary()
    {
        if (m_lex.peek().kind == Token::Kind::LParen) {
            m_lex.take();
            auto inner = parseOr();
            if (m_lex.peek().kind != Token::Kind::RParen)
                fail("fehlende )", m_lex.peek().pos);
            m_lex.take();
            return inner;
        }
        return parseCondition();
    }

    // Fields may be bare or bracketed. The resolver's answer is copied into the node, so matching
    // never consults the resolver.
    FilterField fieldOf(const Token &t)
    {
        if (t.kind != Token::Kind::Field && t.kind != Token::Kind::Ident)
            fail("Feldname erwartet", t.pos);
        const auto f = m_resolve(t.text);
        if (!f)
            fail(QString("Feld '%1' nicht gefunden").arg(t.text), t.pos);
        return *f;
    }

    std::unique_ptr<Node> parseCondition()
    {
        // A condition must start with a field; a literal here fails in fieldOf with Feldname
        // erwartet.
        const Token fieldToken = m_lex.take();
        auto n = std::make_unique<Node>();
        n->field = fieldOf(fieldToken);
        const Token t = m_lex.take();
        if (isWord(t, "is")) {
            n->type = Node::Type::IsNull;
            if (isWord(m_lex.peek(), "not")) {
                m_lex.take();
                n->negate = true;
            }
            // After is comes an optional not, then null is required.
            if (!isWord(m_lex.take(), "null"))
                fail("null erwartet", t.pos);
            return n;
        }
        if (isWord(t, "not") || isWord(t, "like")) {
            if (isWord(t, "not")) {
                n->negate = true;
                if (!isWord(m_lex.take(), "like"))
                    fail("like erwartet", t.pos);
            }
            n->type = Node::Type::Like;
            const Token v = m_lex.take();
            // The pattern is kept verbatim, so like abc equals like 'abc'.
            if (v.kind != Token::Kind::String && v.kind != Token::Kind::Number && v.kind != Token::Kind::Ident)
                fail("Muster erwartet", v.pos);
            n->pattern = v.text;
            return n;
        }
        if (t.kind != Token::Kind::Op)
            fail("Vergleich erwartet", t.pos);
        static const QHash<QString, Node::Op> ops = {
            {"=", Node::Op::Eq}, {"==", Node::Op::Eq}, {"<>", Node::Op::Ne}, {"<", Node::Op::Lt},
            {">", Node::Op::Gt}, {"<=", Node::Op::Le}, {">=", Node::Op::Ge}, {"=>", Node::Op::Ge},
            {"=<", Node::Op::Le}};
        if (!ops.contains(t.text))
            fail(QString("unbekannter Vergleich '%1'").arg(t.text), t.pos);
        n->op = ops.value(t.text);
        const Token v = m_lex.take();
        if (isWord(v, "null") && (n->op == Node::Op::Eq || n->op == Node::Op::Ne)) {
            n->type = Node::Type::IsNull; // "= null" and "<> null" test for null
            n->negate = n->op == Node::Op::Ne;
            return n;
        }
        n->type = Node::Type::Compare;
        // Converted once here for the field's kind, so evaluate compares stored forms without
        // reparsing.
        n->value = convertLiteral(v, n->field.kind);
        return n;
    }

    Lexer m_lex;
    const FieldResolver &m_resolve;
};

// In text fields an empty string counts as null, so is null finds both NULL and empty text.
bool isNullValue(const QVariant &v, FieldKind kind)
{
    if (!v.isValid() || v.isNull())
        return true;
    return isTextKind(kind) && v.toString().isEmpty();
}

// ci reaches every like and comparison unchanged. And and or stop early as && and || do.
bool evaluate(const Node &n, const FieldReader &read, bool ci)
{
    switch (n.type) {
    case Node::Type::True: return true;
    case Node::Type::And: return evaluate(*n.left, read, ci) && evaluate(*n.right, read, ci);
    case Node::Type::Or: return evaluate(*n.left, read, ci) || evaluate(*n.right, read, ci);
    case Node::Type::Not: return !evaluate(*n.left, read, ci);
    case Node::Type::IsNull: {
        // A null pointer from the reader is treated like a null value.
        const QVariant *v = read(n.field.index);
        return (!v || isNullValue(*v, n.field.kind)) != n.negate;
    }
    case Node::Type::Like: {
        const QVariant *v = read(n.field.index);
        // Null matches neither like nor not like: negation applies only to non-null values.
        if (!v || !v->isValid() || v->isNull())
            return false;
        // Reads the stored QString through constData without a copy. Other types are turned to
        // text first.
        if (v->typeId() == QMetaType::QString) // the usual case: matched in place
            return LikeMatch(*static_cast<const QString *>(v->constData()), n.pattern, ci) != n.negate;
        return LikeMatch(v->toString(), n.pattern, ci) != n.negate;
    }
    case Node::Type::Compare: {
        const QVariant *v = read(n.field.index);
        // A null on either side makes every operator false, <> included, so a record with a null
        // field fails [x] <> 5.
        if (!v || !v->isValid() || v->isNull() || !n.value.isValid())
            return false;
        const int c = CompareValues(*v, n.value, n.field.kind, ci);
        switch (n.op) {
        case Node::Op::Eq: return c == 0;
        case Node::Op::Ne: return c != 0;
        case Node::Op::Lt: return c < 0;
        case Node::Op::Gt: return c > 0;
        case Node::Op::Le: return c <= 0;
        case Node::Op::Ge: return c >= 0;
        }
    }
    }
    return false;
}

// Succeeds only when the whole tree is an and-chain of = comparisons on non-text fields. Any or,
// not, like, null test or text comparison fails it, and equalities then returns nullopt.
bool collectEqualities(const Node &n, QList<QPair<int, QVariant>> &out)
{
    if (n.type == Node::Type::And)
        return collectEqualities(*n.left, out) && collectEqualities(*n.right, out);
    if (n.type == Node::Type::Compare && n.op == Node::Op::Eq && !isTextKind(n.field.kind)) {
        out.append({n.field.index, n.value});
        return true;
    }
    return false;
}
} // namespace

FilterExpression::FilterExpression() = default;
FilterExpression::~FilterExpression() = default;
FilterExpression::FilterExpression(FilterExpression &&) noexcept = default;
FilterExpression &FilterExpression::operator=(FilterExpression &&) noexcept = default;

// Blank text gives an empty expression: it matches every record and has no equalities.
FilterExpression FilterExpression::parse(const QString &text, const FieldResolver &resolve)
{
    FilterExpression e;
    if (text.trimmed().isEmpty())
        return e;
    Parser p(text, resolve);
    e.m_root = p.parseAll();
    return e;
}

bool FilterExpression::isEmpty() const
{
    return !m_root;
}

bool FilterExpression::matches(const FieldReader &read, bool caseInsensitive) const
{
    return !m_root || evaluate(*m_root, read, caseInsensitive);
}

std::optional<QList<QPair<int, QVariant>>> FilterExpression::equalities() const
{
    QList<QPair<int, QVariant>> out;
    if (!m_root || !collectEqualities(*m_root, out))
        return std::nullopt;
    return out;
}

// Null sorts before any value and equals null: (null, 5) gives -1, (null, null) gives 0.
int CompareValues(const QVariant &a, const QVariant &b, FieldKind kind, bool caseInsensitive)
{
    const bool an = !a.isValid() || a.isNull(), bn = !b.isValid() || b.isNull();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    if (isTextKind(kind))
        return a.toString().compare(b.toString(), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    if (kind == FieldKind::Boolean)
        return int(a.toBool()) - int(b.toBool());
    if (isIntegerKind(kind)) {
        const qlonglong x = a.toLongLong(), y = b.toLongLong();
        // Against a double literal the integer is widened, so 3 against 2.5 gives 1 instead of
        // comparing with 2.
        if (b.typeId() == QMetaType::Double) {
            const double d = b.toDouble();
            return double(x) < d ? -1 : (double(x) > d ? 1 : 0);
        }
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (isNumberKind(kind)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (isDateKind(kind)) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Remaining kinds compare by their bytes.
    const QByteArray x = a.toByteArray(), y = b.toByteArray();
    return x < y ? -1 : (x > y ? 1 : 0);
}

// _ takes one character and % any run, including none. Only the last % is remembered for
// backtracking. For 'a%c' against 'abc': a matches, % is noted, c fails on b, so % takes b and c
// matches c.
bool LikeMatch(QStringView t, QStringView p, bool caseInsensitive)
{
    // Characters are folded one by one as they are compared: no copy of the text is made, since
    // a filter runs this for every record.
    auto same = [caseInsensitive](QChar a, QChar b) {
        return a == b || (caseInsensitive && a.toCaseFolded() == b.toCaseFolded());
    };
    qsizetype ti = 0, pi = 0, starP = -1, starT = 0;
    while (ti < t.size()) {
        if (pi < p.size() && (p[pi] == '_' || same(p[pi], t[ti]))) {
            ++ti;
            ++pi;
        } else if (pi < p.size() && p[pi] == '%') {
            starP = pi++;
            starT = ti;
        } else if (starP >= 0) {
            pi = starP + 1;
            ti = ++starT;
        } else {
            return false;
        }
    }
    // Trailing % signs match the empty rest, so 'ab%' matches 'ab'. Empty text matches only an
    // empty pattern or one made of % signs.
    while (pi < p.size() && p[pi] == '%')
        ++pi;
    return pi == p.size();
}

} // namespace db
