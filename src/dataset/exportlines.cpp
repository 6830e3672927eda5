#include "exportlines.h"

#include "dbact.h"
#include "errors.h"
#include "fieldlists.h"
#include "fieldvalues.h"
#include "recordcopy.h"
#include "textfields.h"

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
    return QString(value).replace("\r\n", kMark).replace('\n', kMark).replace('\r', kMark);
}

QString MarksToLineBreaks(const QString &value)
{
    return QString(value).replace(kMark, "\r\n");
}

int dbExportLines(Dataset *dataset, QStringList &lines, const QString &fieldList, bool withHeader, int count,
                  const QString &delimiter)
{
    lines.clear();
    if (!dataset || !dataset->active())
        return 0;
    QList<CopyItem> items;
    for (const QString &item : dbFields(dataset, fieldList, "\n").split('\n', Qt::SkipEmptyParts)) {
        CopyItem c = CopyItem::parse(item);
        if (c.target.isEmpty())
            c.target = c.source;
        items.append(c);
    }
    if (items.isEmpty())
        return 0;
    if (withHeader) {
        QStringList titles;
        for (const CopyItem &c : items)
            titles.append(c.target);
        lines.append(titles.join(delimiter));
    }
    ControlsHeld held(*dataset);
    const Dataset::BookmarkPtr here = dataset->bookmark();
    int written = 0;
    if (count == 0)
        dataset->first();
    while (!dataset->isEmpty() && !dataset->eof() && (count == 0 || written < count)) {
        QStringList values;
        for (const CopyItem &c : items)
            values.append(LineBreaksToMark(dbGetText(dataset, c.source)));
        lines.append(values.join(delimiter));
        ++written;
        dataset->next();
    }
    if (here && dataset->bookmarkValid(here))
        dataset->gotoBookmark(here);
    return written;
}

int dbImportLines(const QStringList &lines, Dataset *dataset, const QString &fieldList, bool postEach)
{
    if (!dataset || !dataset->canModify() || lines.isEmpty())
        return 0;
    const QString d = DetectDelimiter(lines.first());
    QStringList names = lines.first().split(d);
    if (!fieldList.isEmpty()) {
        QString rest = fieldList;
        const QString fd = DetectDelimiter(fieldList);
        for (QString &name : names)
            name = rest.isEmpty() ? QString() : CutField(rest, fd);
    }
    QStringList targets; // the field of each column, or empty
    bool any = false;
    for (const QString &n : names) {
        QString name = n.trimmed();
        if (const qsizetype arrow = name.indexOf("->"); arrow >= 0)
            name = name.mid(arrow + 2).trimmed();
        const db::Field *f = name.isEmpty() ? nullptr : dataset->findField(name);
        targets.append(f ? f->name() : QString());
        any = any || f;
    }
    if (!any)
        return 0;
    // A record still being edited is posted first: when that fails, the paste stops with its
    // reason, instead of every line failing on it unlogged.
    dataset->checkBrowseMode();
    int posted = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.trimmed().isEmpty())
            continue;
        if (!dbAct(dataset, "new")) {
            dbErrorLog().append(line);
            continue;
        }
        const QStringList values = line.split(d);
        for (qsizetype c = 0; c < targets.size() && c < values.size(); ++c)
            if (!targets[c].isEmpty() && !values[c].isEmpty())
                dbSetValue(dataset, targets[c], MarksToLineBreaks(values[c]));
        if (!postEach)
            return 1;
        const RunPost result = dbPostInRun(*dataset);
        if (result == RunPost::Posted) {
            ++posted;
        } else {
            dbErrorLog().append(line);
            if (result == RunPost::Stop)
                break;
        }
    }
    return posted;
}
