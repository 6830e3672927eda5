/*
 * Reads and writes single field values of a dataset by field name or index. The getters answer
 * defaults instead of failing when the dataset is closed or the field unknown, and dbFieldText and
 * dbGetText give the text used by exports. dbSetValue parses text by the field's one-letter type
 * before putting the record into edit through dbAct. Binary fields are read through blobOf and
 * written from hex, pictures or files; dbLookup scans a two-column table, and dbAddress builds a
 * postal block from fixed field names.
 */
#include "fieldvalues.h"

#include "dates.h"
#include "dbact.h"
#include "encoding.h"
#include "errors.h"
#include "fieldlists.h"
#include "files.h"
#include "numbers.h"
#include "textfields.h"
#include "textsearch.h"
#include "userformats.h"


using db::Dataset;
using db::Field;
using db::FieldKind;

namespace {
// Answers null for a missing or closed dataset or an unknown field, so each getter below falls
// back to its default.
const Field *readable(const Dataset *ds, const QString &field)
{
    if (!ds || !ds->active())
        return nullptr;
    return dbField(ds, field);
}

// Answers empty for non-binary and null fields, so callers treat an empty array as no blob.
QByteArray blobOf(const Dataset *ds, const QString &field)
{
    const Field *f = readable(ds, field);
    if (!f || !isBinaryKind(f->kind()) || f->isNull())
        return {};
    return f->value().toByteArray();
}

// Strips only spaces, CR and LF at both ends; tabs stay.
QString trimBlock(const QString &text)
{
    qsizetype start = 0, end = text.size();
    auto junk = [](QChar c) { return c == ' ' || c == '\r' || c == '\n'; };
    while (start < end && junk(text[start]))
        ++start;
    while (end > start && junk(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}
} // namespace

QString dbGetStr(const Dataset *ds, const QString &field)
{
    const Field *f = readable(ds, field);
    return f ? f->asString() : QString();
}

qlonglong dbGetInt(const Dataset *ds, const QString &field)
{
    const Field *f = readable(ds, field);
    return f ? f->asInteger() : 0;
}

double dbGetFloat(const Dataset *ds, const QString &field)
{
    const Field *f = readable(ds, field);
    return f ? f->asFloat() : 0.0;
}

// A null field answers a typed zero: 0 for numbers and dates, false for booleans, and an empty
// string otherwise; an unknown field also answers an empty string.
QVariant dbGetValue(const Dataset *ds, const QString &field)
{
    const Field *f = readable(ds, field);
    if (!f)
        return QString();
    if (!f->isNull())
        return f->value();
    const QString type = dbFieldType(ds, field);
    if (type == "n" || type == "d")
        return 0;
    if (type == "b")
        return false;
    return QString();
}

QString dbFieldText(const Field *f)
{
    if (!f || f->isNull())
        return {};
    if (isBinaryKind(f->kind())) {
        const QByteArray bytes = f->value().toByteArray();
        return bytes.isEmpty() ? QString() : "0x" + HexOf(bytes, int(bytes.size()));
    }
    if (f->kind() == FieldKind::Currency)
        return AmountText(f->asFloat(), true, true);
    // Fixed decimals, then the user's decimal separator: 1234.5 at precision 2 becomes "1234.50",
    // or "1234,50" with a comma separator.
    if (f->kind() == FieldKind::Float && f->precision() > 0)
        return QString::number(f->asFloat(), 'f', f->precision()).replace('.', userFormats().decimalSeparator);
    return f->onGetText ? f->displayText() : f->asString();
}

QString dbGetText(const Dataset *ds, const QString &field, const QString &quote)
{
    const Field *f = readable(ds, field);
    // Only text types ("t": strings and memos) are quoted, each quote inside doubled, so quote "
    // and a"b give "a""b". Null values and other types take dbFieldText.
    if (f && !f->isNull() && !quote.isEmpty() && dbIsType(ds, field, "t")) {
        const QString text = f->onGetText ? f->displayText() : f->asString();
        return quote + QString(text).replace(quote, quote + quote) + quote;
    }
    return dbFieldText(f);
}

bool dbSetValue(Dataset *ds, const QString &field, const QString &text)
{
    try {
        const QString k = dbFieldType(ds, field);
        // Formatted memos and the other kinds without a letter answer false before anything is
        // changed.
        if (!QStringList{"s", "n", "b", "d", "m", "x"}.contains(k))
            return false;
        Field *f = dbField(ds, field);
        const QString t = Unquoted(text);
        // A field with its own text handler gets the unquoted text in edit mode, and the call
        // answers false either way.
        if (f->onSetText) {
            if (dbAct(ds, "edit"))
                f->onSetText(*f, t);
            return false;
        }
        QVariant value = t;
        if (k == "n") {
            value = ParseFloatLocal(t);
        } else if (k == "b") {
            value = IsYes(t);
        } else if (k == "d") {
            // A birth date lies behind us: a two-digit year never makes it one ahead.
            const bool past = f->name().startsWith("Geburt", Qt::CaseInsensitive);
            const QDateTime dt = ParseDateTime(t, past ? TwoDigitYears::Past : TwoDigitYears::Cutoff);
            value = dt.isValid() ? QVariant(dt) : QVariant(QString());
        } else if (k == "m") {
            // The detected delimiter turns into CRLF line breaks. A detected comma or semicolon is
            // kept as text, and a tab or "|" breaks the lines instead.
            QString d = DetectDelimiter(t);
            if (d == ",")
                d = "\t";
            else if (d == ";")
                d = "|";
            value = QString(t).replace(d, "\r\n");
        }
        // Edit mode starts only after the text is parsed, and an unknown type has already answered
        // false above.
        if (!dbAct(ds, "edit"))
            return false;
        // Empty input clears the field, and so does a date that did not parse, since it was turned
        // into an empty string above.
        if (t.isEmpty() || (value.typeId() == QMetaType::QString && value.toString().isEmpty())) {
            f->clear();
        } else if (k == "x" && t.startsWith("0x")) {
            dbBlobFromHex(t, ds, field);
        } else if (k == "n" && isIntegerKind(f->kind())) {
            // Integer kinds take the parsed number rounded half away from zero: 2.5 becomes 3 and
            // -2.5 becomes -3.
            f->setValue(qlonglong(std::llround(value.toDouble())));
        } else {
            f->setValue(value);
        }
        return true;
    } catch (const Error &) {
        return false;
    }
}

int dbBlobSize(const Dataset *ds, const QString &field)
{
    return int(blobOf(ds, field).size());
}

QString dbBlobKind(const Dataset *ds, const QString &field)
{
    return FileKindOf(blobOf(ds, field).left(12));
}

QString dbBlobHex(const Dataset *ds, const QString &field)
{
    const QByteArray b = blobOf(ds, field);
    return b.isEmpty() ? QString() : HexOf(b, int(b.size()));
}

// Stores only the n bytes that BytesOfHex reports as decoded. It calls no dbAct itself; dbSetValue
// calls it after its own edit step.
bool dbBlobFromHex(const QString &text, Dataset *ds, const QString &field)
{
    Field *f = dbField(ds, field);
    if (!f || !isBinaryKind(f->kind()))
        return false;
    QByteArray bytes;
    const int n = BytesOfHex(text, bytes);
    try {
        f->setValue(bytes.left(n));
        return true;
    } catch (const Error &) {
        return false;
    }
}

QString dbLoadPicture(const Dataset *ds, const QString &field, Picture &picture)
{
    // The picture is reset first, so it is empty whenever nothing loads; an empty blob answers an
    // empty kind, and a blob that is not one of the five image kinds raises Error.
    picture = Picture();
    const QByteArray bytes = blobOf(ds, field);
    if (bytes.isEmpty())
        return {};
    const QString kind = FileKindOf(bytes.left(12));
    if (kind != "bmp" && kind != "jpg" && kind != "png" && kind != "gif" && kind != "ico")
        throw Error("Das Feld enthält kein Bild.");
    picture = Picture::fromData(bytes);
    return kind;
}

bool dbSavePicture(const Picture &picture, Dataset *ds, const QString &field)
{
    Field *f = dbField(ds, field);
    if (!f || !isBinaryKind(f->kind()))
        return false;
    // A non-empty picture is stored and an empty one clears the field; the call answers true
    // whenever no Error was raised, whatever dbAct answered.
    try {
        if (!picture.isEmpty()) {
            if (dbAct(ds, "editadd"))
                f->setValue(picture.data());
            return true;
        }
        if (dbAct(ds, "edit"))
            f->clear();
        return true;
    } catch (const Error &) {
        return false;
    }
}

bool dbBlobToFile(const Dataset *ds, const QString &field, const QString &fileName)
{
    const QByteArray bytes = blobOf(ds, field);
    // Nothing is written for an empty blob or an empty file name, and a failed write answers false
    // instead of raising.
    if (bytes.isEmpty() || fileName.isEmpty())
        return false;
    try {
        WriteFileAtomically(fileName, bytes);
        return true;
    } catch (const IoError &) {
        return false;
    }
}

bool dbBlobFromFile(Dataset *ds, const QString &field, const QString &fileName)
{
    Field *f = dbField(ds, field);
    if (!f || !isBinaryKind(f->kind()))
        return false;
    try {
        // An empty file name clears the field and answers true.
        if (fileName.isEmpty()) {
            if (dbAct(ds, "Edit"))
                f->clear();
            return true;
        }
        const QByteArray bytes = ReadWholeFile(fileName);
        if (dbAct(ds, "EditAdd"))
            f->setValue(bytes);
    } catch (const Error &) {
    }
    return false;
}

QString dbLookup(Dataset *table, const QString &key, const QString &def)
{
    if (!table)
        return def;
    try {
        if (!table->active())
            table->open();
        // The filter is switched off and left off, so every record is searched.
        table->setFiltered(false);
        if (table->fieldCount() < 2)
            return def;
        // A linear scan compares column 0 without regard to case, and the first match answers
        // column 1 as text. Fewer than two columns, no match, or an Error answer def.
        for (int r = 0; r < table->recordCount(); ++r)
            if (table->valueAt(r, 0).toString().compare(key, Qt::CaseInsensitive) == 0)
                return db::Field::toText(table->valueAt(r, 1), table->field(1)->kind());
    } catch (const Error &) {
    }
    return def;
}

QString dbAddress(const Dataset *ds, bool withSalutation)
{
    QStringList lines;
    const QString anrede = withSalutation ? dbGetStr(ds, "Anrede") : QString();
    const QString firma = dbGetStr(ds, "Firma");
    if (!firma.isEmpty())
        lines.append(firma);
    QString prefix;
    if (!anrede.isEmpty()) {
        // A salutation takes its own line when there is no company or it is longer than 6
        // characters ("Herrn und Frau"); a short one such as "Herr" prefixes the name line.
        if (firma.isEmpty() || anrede.size() > 6)
            lines.append(anrede);
        else
            prefix = anrede + " ";
    }
    const QString vorname = dbGetStr(ds, "Vorname");
    const QString nameLine = vorname + (vorname.isEmpty() ? "" : " ") + dbGetStr(ds, "Name");
    // An empty name line fails this comparison, and then a salutation prefix still gets a line of
    // its own.
    if (nameLine > " ")
        lines.append(prefix + nameLine);
    else if (!prefix.isEmpty())
        lines.append(prefix.trimmed());
    const QString zusatz = dbGetStr(ds, "Zusatz");
    // A supplement in which PosText finds "postfach" moves below the street; any other supplement
    // goes above it.
    const bool postfach = PosText("postfach", zusatz) > 0;
    if (!zusatz.isEmpty() && !postfach)
        lines.append(zusatz);
    const QString strasse = dbGetStr(ds, "Strasse");
    if (!strasse.isEmpty())
        lines.append(strasse);
    if (postfach)
        lines.append(zusatz);
    QString place = dbGetStr(ds, "PLZ") + " " + dbGetStr(ds, "Ort");
    const QString land = dbGetStr(ds, "Land");
    // A country longer than 3 characters takes its own line; a short code prefixes the place, so
    // "D" gives "D-12345 Berlin".
    if (land.size() > 3) {
        lines.append(place);
        lines.append(land);
    } else {
        if (!land.isEmpty())
            place = land + "-" + place;
        lines.append(place);
    }
    // Trimming drops blank text at both ends, such as the lone space left on the last line when
    // PLZ, Ort and Land are all empty.
    return trimBlock(lines.join("\r\n"));
}
