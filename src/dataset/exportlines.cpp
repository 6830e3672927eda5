#include "exportlines.h"

#include "dates.h"
#include "dbact.h"
#include "codepages.h"
#include "errors.h"
#include "fieldlists.h"
#include "fieldvalues.h"
#include "files.h"
#include "progress.h"
#include "recordcopy.h"
#include "textfields.h"

#include <QRegularExpression>
#include <QStringDecoder>

using db::Dataset;

namespace {
const QString kMark = QStringLiteral("¦");

// Repaints of bound controls are held back while the cursor walks the records.
class ControlsHeld {
public:
    explicit ControlsHeld(Dataset &ds) : m_ds(ds) { m_ds.disableControls(); }
    ~ControlsHeld() { m_ds.enableControls(); }
    ControlsHeld(const ControlsHeld &) = delete;
    ControlsHeld &operator=(const ControlsHeld &) = delete;

private:
    Dataset &m_ds;
};
} // namespace

QString LineBreaksToMark(const QString &value)
{
    if (!value.contains('\n') && !value.contains('\r'))
        return value;
    return QString(value).replace("\r\n", kMark).replace('\n', kMark).replace('\r', kMark);
}

QString MarksToLineBreaks(const QString &value)
{
    return QString(value).replace(kMark, "\r\n");
}

QList<ExportColumn> dbExportColumns(const Dataset *dataset, const QString &fieldList)
{
    QList<ExportColumn> columns;
    if (!dataset)
        return columns;
    for (const QString &item : dbFields(dataset, fieldList, "\n").split('\n', Qt::SkipEmptyParts)) {
        const CopyItem c = CopyItem::parse(item);
        columns.append({c.source, c.target.isEmpty() ? c.source : c.target, dbField(dataset, c.source)});
    }
    return columns;
}

int dbWalkRecords(Dataset *dataset, int count, const std::function<bool()> &each)
{
    if (!dataset || !dataset->active())
        return 0;
    ControlsHeld held(*dataset);
    int written = 0;
    if (count == 0)
        dataset->first();
    const int available = dataset->isEmpty() ? 0 : dataset->recordCount() - dataset->recNo() + 1;
    const int total = count == 0 ? available : std::min(count, available);
    while (!dataset->isEmpty() && !dataset->eof() && (count == 0 || written < count)) {
        ReportProgress(written, total);
        if (!each())
            break;
        ++written;
        dataset->next();
    }
    return written;
}

QString DelimitedValue(const QString &value, const QString &delimiter)
{
    const bool holdsDelimiter = delimiter.size() == 1 ? value.contains(delimiter[0])
                                                      : !delimiter.isEmpty() && value.contains(delimiter);
    if (!holdsDelimiter && !value.contains('"'))
        return value;
    return '"' + QString(value).replace("\"", "\"\"") + '"';
}

int dbWriteDelimited(Dataset *dataset, const QString &fieldList, bool withHeader, int count,
                     const QString &delimiter, const LineSink &out)
{
    if (!dataset || !dataset->active())
        return 0;
    const QList<ExportColumn> columns = dbExportColumns(dataset, fieldList);
    if (columns.isEmpty())
        return 0;
    if (withHeader) {
        QStringList titles;
        for (const ExportColumn &c : columns)
            titles.append(DelimitedValue(c.title, delimiter));
        out(titles.join(delimiter));
    }
    const Dataset::BookmarkPtr here = dataset->bookmark();
    const int written = dbWalkRecords(dataset, count, [&] {
        QStringList values;
        for (const ExportColumn &c : columns)
            values.append(DelimitedValue(LineBreaksToMark(dbFieldText(c.f)), delimiter));
        out(values.join(delimiter));
        return true;
    });
    if (here && dataset->bookmarkValid(here))
        dataset->gotoBookmark(here);
    return written;
}

int dbExportLines(Dataset *dataset, QStringList &lines, const QString &fieldList, bool withHeader, int count,
                  const QString &delimiter)
{
    lines.clear();
    return dbWriteDelimited(dataset, fieldList, withHeader, count, delimiter,
                            [&](const QString &line) { lines.append(line); });
}

QStringList dbLoadLines(const QString &fileName)
{
    const QByteArray bytes = ReadWholeFile(fileName, "Die Datei %1 kann nicht gelesen werden.");
    QString text;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        text = QStringDecoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE)
                   .decode(bytes.mid(2));
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8.decode(bytes);
        if (utf8.hasError())
            text = FromWestern(bytes);
        else if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
    }
    text.replace("\r\n", "\n").replace('\r', '\n');
    if (text.endsWith('\n'))
        text.chop(1);
    return text.isEmpty() ? QStringList() : text.split('\n');
}

namespace {
// A value written with quotes around it loses one pair in dbSetValue; a quoted CSV value has
// had its quotes taken off already, so a pair that belongs to the value is kept.
QString keepOwnQuotes(const QString &value)
{
    return value.size() >= 2 && value.startsWith('"') && value.endsWith('"') ? '"' + value + '"' : value;
}

// Whether the text is a value of the field's kind: the converters read a text that is no number
// as 0 and one that is no date as empty, so such a value would vanish without a word.
bool fitsField(const Dataset *ds, const QString &field, const QString &text)
{
    static const QRegularExpression number(R"(^\s*[+-]?[0-9.,' ]*[0-9][0-9.,' ]*([eE][+-]?[0-9]+)?\s*$)");
    const QString k = dbFieldType(ds, field);
    if (k == "n")
        return number.match(text).hasMatch();
    if (k == "d")
        return ParseDateTime(text).isValid();
    return true;
}
} // namespace

namespace {
// A line with more values than the header has columns: a value holding the delimiter without
// quotes around it shifts every value after it. Empty values at the end shift nothing.
bool surplusValues(const QStringList &values, qsizetype columns)
{
    for (qsizetype i = columns; i < values.size(); ++i)
        if (!values[i].trimmed().isEmpty())
            return true;
    return false;
}

// The column's field: one the import may write, or the counter that numbers the records (its
// number is kept when free). Other read-only fields take no column.
const db::Field *importTarget(const Dataset *ds, QString name)
{
    name = name.trimmed().remove('"');
    if (const qsizetype arrow = name.indexOf("->"); arrow >= 0)
        name = name.mid(arrow + 2).trimmed();
    const db::Field *f = name.isEmpty() ? nullptr : ds->findField(name);
    return f && (!f->readOnly() || f->kind() == db::FieldKind::AutoInc) ? f : nullptr;
}

// Records posted one by one are deleted again when the user stops the import.
void deletePosted(Dataset *ds, const std::vector<Dataset::BookmarkPtr> &posted)
{
    for (auto it = posted.rbegin(); it != posted.rend(); ++it) {
        try {
            if (ds->bookmarkValid(*it) && ds->gotoBookmark(*it))
                ds->del();
        } catch (const Error &e) {
            dbErrorLog().append(QString("Ein schon geschriebener Datensatz konnte nicht gelöscht werden: %1")
                                    .arg(e.message()));
        }
    }
}
} // namespace

int dbImportLines(const QStringList &lines, Dataset *dataset, const QString &fieldList, bool postEach,
                  const ImportWrite &together)
{
    if (!dataset || !dataset->canModify() || lines.isEmpty())
        return 0;
    const QString d = DetectDelimiter(lines.first());
    QStringList names = SplitDelimited(lines.first(), d);
    if (!fieldList.isEmpty()) {
        QString rest = fieldList;
        const QString fd = DetectDelimiter(fieldList);
        for (QString &name : names)
            name = rest.isEmpty() ? QString() : CutField(rest, fd);
    }
    QList<const db::Field *> targets; // the field of each column, or null
    bool any = false;
    for (const QString &n : names) {
        targets.append(importTarget(dataset, n));
        any = any || targets.last();
    }
    if (!any)
        return 0;
    // A record still being edited is posted first: when that fails, the paste stops with its
    // reason, instead of every line failing on it unlogged.
    dataset->checkBrowseMode();
    int posted = 0;
    bool leftOpen = false;
    std::vector<Dataset::BookmarkPtr> postedAlone; // written outside a caller's transaction
    const auto importAll = [&] {
        DelimitedRecords records(lines, d, 1);
        DelimitedRecords::Record r;
        while (records.next(r)) {
            ReportProgress(r.line, lines.size());
            const qsizetype lineNo = r.line + 1;
            const QString &line = r.text;
            if (r.unclosed)
                dbErrorLog().append(QString("Zeile %1: ein Anführungszeichen wird nicht geschlossen; die Zeile ist so "
                                            "übernommen, wie sie steht.").arg(lineNo));
            if (line.trimmed().isEmpty())
                continue;
            if (surplusValues(r.values, targets.size())) {
                dbErrorLog().append(QString("Zeile %1: %2 Werte, die Kopfzeile hat %3 Spalten; die Zeile wurde nicht "
                                            "übernommen (ein Wert enthält wohl das Trennzeichen ohne "
                                            "Anführungszeichen): %4")
                                        .arg(lineNo)
                                        .arg(r.values.size())
                                        .arg(targets.size())
                                        .arg(line));
                continue;
            }
            if (!dbAct(dataset, "new")) {
                dbErrorLog().append(line);
                continue;
            }
            QList<std::pair<const db::Field *, qlonglong>> numbers; // counters the line brings
            for (qsizetype c = 0; c < targets.size() && c < r.values.size(); ++c) {
                const db::Field *f = targets[c];
                if (!f || r.values[c].isEmpty())
                    continue;
                const QString value = MarksToLineBreaks(r.values[c]);
                const QString notFitting = QString("Zeile %1, Feld %2: der Wert \"%3\" passt nicht.")
                                               .arg(lineNo)
                                               .arg(f->name(), r.values[c]);
                if (f->kind() == db::FieldKind::AutoInc) {
                    bool ok = false;
                    const qlonglong number = value.trimmed().toLongLong(&ok);
                    if (!ok || number <= 0) {
                        dbErrorLog().append(notFitting);
                        continue;
                    }
                    dataset->setCounterValue(f->index(), number);
                    numbers.append({f, number});
                } else if (!fitsField(dataset, f->name(), value) || !dbSetValue(dataset, f->name(), keepOwnQuotes(value))) {
                    dbErrorLog().append(notFitting);
                } else if (f->kind() == db::FieldKind::String && f->size() > 0 && value.size() > f->size()) {
                    dbErrorLog().append(QString("Zeile %1, Feld %2: der Wert \"%3\" ist länger als %4 Zeichen und "
                                                "wurde gekürzt.")
                                            .arg(lineNo)
                                            .arg(f->name(), r.values[c])
                                            .arg(f->size()));
                }
            }
            if (!postEach) {
                leftOpen = true;
                return;
            }
            bool ok = false;
            bool stop = false;
            try {
                dataset->post();
                ok = dataset->state() == db::DatasetState::Browse;
            } catch (const WriteLockError &) {
                if (together)
                    throw;
                stop = true; // told once; every further line would wait for the same lock
            } catch (const Error &) {
                // In the caller's transaction a post that reached the cache failed in the file:
                // the whole import is taken back, not this record alone.
                if (together && dataset->state() == db::DatasetState::Browse)
                    throw;
            }
            if (ok) {
                ++posted;
                if (!together)
                    postedAlone.push_back(dataset->bookmark());
                for (const auto &[f, number] : numbers)
                    if (f->asInteger() != number)
                        dbErrorLog().append(QString("Zeile %1, Feld %2: die Nummer %3 ist schon vergeben; der "
                                                    "Datensatz hat die Nummer %4 erhalten.")
                                                .arg(lineNo)
                                                .arg(f->name())
                                                .arg(number)
                                                .arg(f->asInteger()));
            } else {
                try {
                    dataset->cancel();
                } catch (const Error &) {
                }
                dbErrorLog().append(line);
                if (stop)
                    return;
            }
        }
        ReportProgress(lines.size(), lines.size());
    };
    // When the user stops the import nothing of it stays, so neither does what it logged.
    const qsizetype logged = dbErrorLog().size();
    try {
        if (together && postEach)
            together(importAll);
        else
            importAll();
    } catch (const Cancelled &) {
        dbErrorLog().resize(logged);
        deletePosted(dataset, postedAlone);
        throw;
    }
    return leftOpen ? 1 : posted;
}
