#pragma once
// The expression language of templates, parsed by hand (no script engine):
//   DS."Field"  DS.Field  <DS."Field">     a field of a named dataset's current row
//   Page#  Name                             a variable of the engine or of the program
//   12  1.5  'text'  "text"  true  false    literals ('' inside quotes is one quote)
//   = <> < > <= >=   + - * /   not and or  ( )
//   Trim(x)  IIF(c, a, b)  SUM(expr, Band)  any function the program registers
// "+" adds numbers and joins texts; numbers are added exactly in decimal. Names of functions,
// keywords and datasets ignore case. Values are QVariants: null, bool, double, qlonglong,
// QString, QDate, QDateTime, QByteArray.

#include "errors.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace report {

struct Node;

// A syntax error: German message with the place in the text (0-based character offset).
class ExpressionError : public Error {
public:
    ExpressionError(const QString &text, qsizetype position, const QString &what);
    qsizetype position() const { return m_position; }

private:
    qsizetype m_position;
};

class Expression;

// What a name in an expression stands for.
enum class NameKind { Field, Variable, Function };

// What an expression reads while it is evaluated; the layout engine answers.
class EvalContext {
public:
    virtual ~EvalContext() = default;
    virtual QVariant field(const QString &dataset, const QString &field) = 0;
    virtual QVariant variable(const QString &name) = 0;
    virtual QVariant call(const QString &function, const QVariantList &args) = 0;
    // The running sum of expr over the printed instances of the band so far.
    virtual QVariant sum(const QString &band, const Expression &expr) = 0;
};

class Expression {
public:
    Expression() = default;
    static Expression parse(const QString &text); // raises ExpressionError
    bool isEmpty() const { return !m_root; }
    QVariant evaluate(EvalContext &context) const; // an empty expression gives null
    const QString &text() const { return m_text; }
    // Calls f for every SUM(expression, Band) inside, with the band and what it adds.
    void forEachSum(const std::function<void(const QString &band, const Expression &summed)> &f) const;
    // Calls f for every field (name is the dataset), variable and function call inside, also
    // inside sums; arguments is the number of a call's arguments.
    void forEachName(const std::function<void(NameKind kind, const QString &name, const QString &member,
                                              qsizetype arguments)> &f) const;

private:
    std::shared_ptr<const Node> m_root;
    QString m_text;
};

// Literal text with [expressions] inside: "Seite: [Page#]".
class TextTemplate {
public:
    struct Segment {
        QString literal;
        Expression expression; // empty for a literal segment
    };
    static TextTemplate parse(const QString &text); // raises ExpressionError
    const QList<Segment> &segments() const { return m_segments; }
    // The whole text is one expression: its value is what the text stands for.
    bool isSingleExpression() const { return m_segments.size() == 1 && !m_segments[0].expression.isEmpty(); }

private:
    QList<Segment> m_segments;
};

// Truth of a value: false for null, false, 0, an empty text, "0" and "false".
bool isTrue(const QVariant &value);
bool isNumber(const QVariant &value);
double toNumber(const QVariant &value); // texts read with ParseFloat; null and others 0

} // namespace report
