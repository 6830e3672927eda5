#pragma once
// A field of a dataset: its definition, and its value in the dataset's current record (the edit
// buffer while a record is being edited or inserted).

#include "fieldkind.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>

namespace db {

class Dataset;

struct FieldDef {
    QString name;
    FieldKind kind = FieldKind::String;
    int size = 0; // characters of a string field; 0 = unbounded
    bool required = false;
    bool readOnly = false;
    QString displayLabel;
    int displayWidth = 0;
    bool visible = true;
    int precision = 0;
};

inline FieldDef fieldDef(const QString &name, FieldKind kind, int size = 0, bool required = false)
{
    FieldDef d;
    d.name = name;
    d.kind = kind;
    d.size = size;
    d.required = required;
    return d;
}

class Field {
public:
    Field(Dataset *dataset, int index, FieldDef def);

    const QString &name() const { return m_def.name; }
    FieldKind kind() const { return m_def.kind; }
    int size() const { return m_def.size; }
    bool required() const { return m_def.required; }
    bool readOnly() const { return m_def.readOnly; }
    QString displayLabel() const { return m_def.displayLabel.isEmpty() ? m_def.name : m_def.displayLabel; }
    int displayWidth() const;
    bool visible() const { return m_def.visible; }
    int precision() const { return m_def.precision; }
    const FieldDef &def() const { return m_def; }
    void setRequired(bool on) { m_def.required = on; }
    void setReadOnly(bool on) { m_def.readOnly = on; }
    void setDisplayLabel(const QString &label) { m_def.displayLabel = label; }
    void setDisplayWidth(int width) { m_def.displayWidth = width; }
    void setVisible(bool on) { m_def.visible = on; }
    int index() const { return m_index; }
    Dataset &dataset() const { return *m_dataset; }

    QVariant value() const;
    // Converts to the field's kind; a value the field cannot take raises DbError. Needs the
    // dataset in edit or insert state.
    void setValue(const QVariant &value);
    bool isNull() const;
    void clear();
    QString asString() const;
    qlonglong asInteger() const;
    double asFloat() const;
    bool asBoolean() const;
    QDateTime asDateTime() const;
    // Typed text (through the text-setting handler when there is one).
    void setAsString(const QString &text);
    // The text a grid or label shows (through the display handler when there is one).
    QString displayText() const;

    std::function<QString(const Field &)> onGetText;
    std::function<void(Field &, const QString &)> onSetText;

    // The stored form of a value of this kind: QString, qlonglong, double, bool, QDateTime or
    // QByteArray; null stays null. Raises DbError when the value cannot be converted.
    static QVariant convert(const QVariant &value, FieldKind kind, const QString &fieldName);
    // Reads typed text as a value of the kind (user's formats); empty text is null.
    static QVariant fromText(const QString &text, FieldKind kind, const QString &fieldName);
    // The plain text of a stored value.
    static QString toText(const QVariant &value, FieldKind kind);

private:
    Dataset *m_dataset;
    int m_index;
    FieldDef m_def;
};

} // namespace db
