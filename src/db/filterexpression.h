#pragma once
// The filter language that the whole program types and builds:
//   [Name] like 'Mei%' or Firma like '%x%'     DatErl is Null     AuftrNr=17
//   Status=1 and (Name='A')     [Bezahlt] = -1     [Datum] = '05.03.2020'     not (...)
// Parsed once when the filter is set (an invalid text raises DbError) and evaluated in memory:
// no filter text ever reaches the database as SQL.

#include "fieldkind.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace db {

struct FilterField {
    int index = -1;
    FieldKind kind = FieldKind::String;
};

// Resolves a field name (ignoring case); nothing when the field does not exist.
using FieldResolver = std::function<std::optional<FilterField>(const QString &name)>;
// The value of a field of the record being tested: a pointer to it, or null for a null value.
// A pointer so that a filter over a large table copies no value, and so that a reader giving a
// value by copy does not compile (a reference to it would dangle).
using FieldReader = std::function<const QVariant *(int index)>;

class FilterExpression {
public:
    FilterExpression();
    ~FilterExpression();
    FilterExpression(FilterExpression &&) noexcept;
    FilterExpression &operator=(FilterExpression &&) noexcept;

    // An empty text gives an expression that every record passes.
    static FilterExpression parse(const QString &text, const FieldResolver &resolve);

    bool isEmpty() const;
    bool matches(const FieldReader &read, bool caseInsensitive) const;
    // When the expression is only "field = constant" conditions joined by "and": those pairs,
    // with the constants converted to the fields' kinds. Lets a dataset fetch just those rows.
    std::optional<QList<QPair<int, QVariant>>> equalities() const;

    struct Node;

private:
    std::unique_ptr<Node> m_root;
};

// Compares two field values of one kind as the filter and ordering do: null first, texts by
// Unicode case folding when asked, numbers numerically, dates chronologically.
int CompareValues(const QVariant &a, const QVariant &b, FieldKind kind, bool caseInsensitive);
// "like" with % (any run) and _ (one character).
bool LikeMatch(QStringView text, QStringView pattern, bool caseInsensitive);

} // namespace db
