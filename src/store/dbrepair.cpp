#include "dbrepair.h"

#include "causes.h"
#include "dberror.h"
#include "dbfiles.h"
#include "instancelock.h"
#include "messages.h"
#include "sqlconnection.h"
#include "tableprovider.h"
#include "userformats.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <sqlite3.h>

using db::DbError;

namespace {

QString native(const QString &fileName)
{
    return QDir::toNativeSeparators(fileName);
}

struct SchemaObject {
    QString type, name, sql;
};

// Copies what can be read of a damaged file into a fresh one and notes what could not be taken
// over.
class Rebuild {
public:
    Rebuild(const QString &damaged, const QString &fresh) : m_damaged(damaged), m_fresh(fresh) {}
    void run();
    QStringList lost;

private:
    QList<SchemaObject> readSchema();
    void createAndCopy(const SchemaObject &object);
    void copyTable(const QString &table);
    qint64 copyRange(QSqlQuery &range, qint64 low, qint64 high, qint64 &unreadable);
    bool attempt(QSqlQuery &query) { return query.exec() || failed(query); }
    bool attempt(const QString &sql);
    bool failed(const QSqlQuery &query);
    QVariant readValue(const QString &sql);

    QString m_damaged, m_fresh;
    db::SqlConnection m_out{"Neuaufbau"};
};

void Rebuild::run()
{
    if (QFileInfo::exists(m_fresh) && !QFile::remove(m_fresh))
        throw DbError(QString("Die Datei \"%1\" kann nicht ersetzt werden.").arg(native(m_fresh)));
    m_out.open(m_fresh, true);
    try {
        m_out.exec("ATTACH DATABASE ? AS alt", {m_damaged});
    } catch (const Error &e) {
        throw DbError("Die beschädigte Datei kann nicht gelesen werden: " + e.message());
    }
    // Each statement commits on its own: after the engine met a damaged page, it refuses every
    // further write of a transaction that was open at that moment.
    for (const SchemaObject &o : readSchema())
        createAndCopy(o);
    const QString check = m_out.queryValue("pragma main.integrity_check").toString();
    if (check != "ok")
        throw DbError("Die neu aufgebaute Datei ist nicht in Ordnung: " + check);
    m_out.exec("DETACH DATABASE alt");
    m_out.close();
}

// Without a readable schema holding the program's tables nothing can be rebuilt: an empty file
// must never take the place of the database.
QList<SchemaObject> Rebuild::readSchema()
{
    QSqlQuery q(m_out.database());
    q.setForwardOnly(true);
    QList<SchemaObject> objects;
    if (q.exec("select type, name, sql from alt.sqlite_master where sql is not null and name not like 'sqlite_%' "
               "order by case type when 'table' then 0 else 1 end, rowid")) {
        while (q.next())
            objects.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    }
    if (q.lastError().isValid())
        throw DbError("Der Aufbau der beschädigten Datei kann nicht gelesen werden: " + db::SqlCause(q.lastError()));
    q.finish();
    QStringList missing;
    for (const QString &table : RequiredTables())
        if (std::none_of(objects.begin(), objects.end(), [&](const SchemaObject &o) {
                return o.type == "table" && o.name.compare(table, Qt::CaseInsensitive) == 0;
            }))
            missing.append(table);
    if (!missing.isEmpty())
        throw DbError("In der beschädigten Datei fehlen die Tabellen " + missing.join(", ") + ".");
    return objects;
}

void Rebuild::createAndCopy(const SchemaObject &object)
{
    static const QHash<QString, QString> kinds = {
        {"table", "Tabelle"}, {"index", "Index"}, {"trigger", "Trigger"}, {"view", "Sicht"}};
    if (!attempt(object.sql)) {
        lost.append(QString("%1 %2: kann nicht angelegt werden").arg(kinds.value(object.type, object.type), object.name));
        return;
    }
    if (object.type == "table")
        copyTable(object.name);
}

// A table that cannot be read whole is copied in ranges of row ids, halving a range that fails
// down to single rows, so every readable row is kept and the unreadable ones are counted.
void Rebuild::copyTable(const QString &table)
{
    const QString name = db::QuoteName(table);
    const QString copy = "insert into main." + name + " select * from alt." + name;
    if (attempt(copy))
        return;
    const QVariant count = readValue("select count(*) from alt." + name); // an intact index may still count
    const QVariant low = readValue("select min(rowid) from alt." + name);
    const QVariant high = readValue("select max(rowid) from alt." + name);
    if (!low.isValid() || !high.isValid() || low.isNull() || high.isNull()) {
        lost.append(count.isValid() ? QString("Tabelle %1: nicht lesbar, %2 Zeilen verloren").arg(table).arg(count.toLongLong())
                                    : QString("Tabelle %1: nicht lesbar, keine Zeile gerettet").arg(table));
        return;
    }
    QSqlQuery range(m_out.database());
    if (!range.prepare(copy + " where rowid between ? and ?"))
        throw DbError("Der Neuaufbau ist fehlgeschlagen: " + db::SqlCause(range.lastError()));
    qint64 unreadable = 0;
    const qint64 rescued = copyRange(range, low.toLongLong(), high.toLongLong(), unreadable);
    if (count.isValid() && count.toLongLong() >= rescued) {
        if (const qint64 missing = count.toLongLong() - rescued; missing > 0)
            lost.append(QString("Tabelle %1: %2 von %3 Zeilen nicht lesbar").arg(table).arg(missing).arg(count.toLongLong()));
    } else if (unreadable > 0) {
        // Without a count, every row id that could not be read is counted, gaps included.
        lost.append(QString("Tabelle %1: bis zu %2 Zeilen nicht lesbar, %3 gerettet").arg(table).arg(unreadable).arg(rescued));
    }
}

qint64 Rebuild::copyRange(QSqlQuery &range, qint64 low, qint64 high, qint64 &unreadable)
{
    range.bindValue(0, low);
    range.bindValue(1, high);
    if (attempt(range))
        return range.numRowsAffected();
    if (low == high) {
        ++unreadable;
        return 0;
    }
    const qint64 middle = low + qint64((quint64(high) - quint64(low)) / 2);
    return copyRange(range, low, middle, unreadable) + copyRange(range, middle + 1, high, unreadable);
}

// False when the statement could not take over the damaged data (unreadable or inconsistent
// rows). A failure of the fresh file itself (full disk, write error, lock, ...) ends the
// rebuild: it must not pass for lost rows.
bool Rebuild::failed(const QSqlQuery &query)
{
    const int code = query.lastError().nativeErrorCode().toInt() & 0xff;
    static const QList<int> fatal = {SQLITE_PERM,      SQLITE_ABORT,  SQLITE_BUSY,  SQLITE_LOCKED, SQLITE_NOMEM,
                                     SQLITE_READONLY,  SQLITE_INTERRUPT, SQLITE_IOERR, SQLITE_FULL, SQLITE_CANTOPEN};
    if (fatal.contains(code))
        throw DbError("Der Neuaufbau ist fehlgeschlagen: " + db::SqlCause(query.lastError()));
    return false;
}

bool Rebuild::attempt(const QString &sql)
{
    QSqlQuery q(m_out.database());
    return q.exec(sql) || failed(q);
}

QVariant Rebuild::readValue(const QString &sql)
{
    QSqlQuery q(m_out.database());
    q.setForwardOnly(true);
    if (!(q.exec(sql) || failed(q)) || !q.next())
        return {};
    return q.value(0);
}

QString keptName(const QString &fileName)
{
    const QString stem = fileName + "." + Now().toString("yyyyMMdd-HHmmss");
    QString name = stem + ".defekt";
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = QString("%1-%2.defekt").arg(stem).arg(n);
    return name;
}

} // namespace

QString RepairReport::text(const QString &done) const
{
    if (!rebuilt)
        return done;
    const QString kept = "\n\nDie alte Datei liegt daneben: " + native(keptFile);
    if (complete())
        return done + ": die Datei war beschädigt und wurde neu aufgebaut." + kept;
    return "Die Datenbank war beschädigt und wurde nur teilweise gerettet. Verloren ist:\n- " + lost.join("\n- ") + kept;
}

RepairReport ReorganiseFile(const QString &fileName)
{
    // Compacting rewrites the file and a rebuild moves it: neither under another instance.
    ExclusiveUse alone(fileName);
    {
        db::SqlConnection c("Reorganisation");
        bool sound = false;
        try {
            c.open(fileName);
            sound = c.queryValue("pragma integrity_check").toString() == "ok";
        } catch (const Error &) {
            // A file that cannot even be opened or checked is damaged: the rebuild tells what it
            // can read.
        }
        if (sound) {
            for (const QString &table : RequiredTables())
                if (!c.tableExists(table))
                    throw DbError(QString("Die Datei \"%1\" ist keine Datenbank dieses Programms (die Tabelle %2 "
                                          "fehlt).").arg(native(fileName), table));
            c.exec("VACUUM");
            return {};
        }
    }
    RepairReport report;
    report.rebuilt = true;
    const QString fresh = fileName + ".neu";
    const auto dropFresh = qScopeGuard([&] { QFile::remove(fresh); });
    try {
        Rebuild rebuild(fileName, fresh);
        rebuild.run();
        report.lost = rebuild.lost;
    } catch (const Error &e) {
        throw DbError(QString("Die Datenbank \"%1\" kann nicht neu aufgebaut werden; sie bleibt unverändert.\n\n%2")
                          .arg(native(fileName), e.message()));
    }
    report.keptFile = keptName(fileName);
    if (!MoveDatabaseFile(fileName, report.keptFile))
        throw DbError(QString("Die Datei \"%1\" kann nicht ersetzt werden.").arg(native(fileName)));
    if (!MoveDatabaseFile(fresh, fileName)) {
        MoveDatabaseFile(report.keptFile, fileName);
        throw DbError(QString("Die Datei \"%1\" kann nicht ersetzt werden.").arg(native(fileName)));
    }
    return report;
}

bool AskAndRepair(const QString &fileName, const QString &problem)
{
    // The first sentence says the file is damaged: a problem saying no more is not repeated.
    const bool saysMore = !problem.isEmpty() && problem != SqliteCause(SQLITE_CORRUPT, {})
                          && problem != SqliteCause(SQLITE_NOTADB, {});
    const QString question =
        QString("Die Datenbank \"%1\" ist beschädigt und kann nicht geöffnet werden.\n\n%2"
                "Datenbank reparieren? Was noch lesbar ist, kommt in eine neue Datei; die beschädigte "
                "Datei bleibt daneben erhalten.")
            .arg(native(fileName), saysMore ? problem + "\n\n" : QString());
    if (!Msg(question, "q"))
        return false;
    const RepairReport report = ReorganiseFile(fileName);
    Msg(report.text("Datenbank repariert"), report.complete() ? "i" : "w");
    return true;
}
