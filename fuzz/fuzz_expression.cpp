// libFuzzer target: the expression language and the value formats. A text either parses or is
// refused with ExpressionError; a parsed one evaluates against fixed data, raising at most the
// program's Error (an unknown function, a division by 0); the text as a format never fails.

#include "expression.h"
#include "valueformat.h"

#include <QDateTime>
#include <QString>
#include <cstddef>
#include <cstdint>

using namespace report;

namespace {
class Context : public EvalContext {
public:
    QVariant field(const QString &, const QString &field) override
    {
        switch (field.size() % 4) {
        case 0: return 1234.5;
        case 1: return QString("Text");
        case 2: return QDateTime(QDate(2020, 6, 8), QTime(0, 0));
        default: return QVariant();
        }
    }
    QVariant variable(const QString &) override { return 3; }
    QVariant call(const QString &function, const QVariantList &) override
    {
        if (function.size() % 2)
            throw Error("Unbekannte Funktion");
        return true;
    }
    QVariant sum(const QString &, const Expression &expr) override { return expr.evaluate(*this); }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    Context context;
    for (const QVariant &v : {QVariant(0.0), QVariant(-1234567.891), QVariant(QString("x")), QVariant(QDate(2020, 1, 2))}) {
        formatValue(v, text, true);
        formatValue(v, text, false);
    }
    try {
        Expression::parse(text).evaluate(context);
    } catch (const ExpressionError &) {
    } catch (const Error &) {
    }
    try {
        const TextTemplate t = TextTemplate::parse(text);
        for (const TextTemplate::Segment &s : t.segments())
            s.expression.evaluate(context);
    } catch (const Error &) {
    }
    return 0;
}
