#include "tdbm.h"

#include "dberror.h"
#include "dbfiles.h"
#include "dbrepair.h"
#include "files.h"
#include "folders.h"
#include "invoicemath.h"
#include "leftovers.h"
#include "messages.h"
#include "numbers.h"
#include "paths.h"
#include "schema.h"
#include "schemastep.h"
#include "texts.h"
#include "settingsfile.h"
#include "tableprovider.h"
#include "userstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <cmath>

TDBM *DBM = nullptr;

using db::Dataset;
using db::DbError;
using db::TableProvider;

TDBM::TDBM()
    : m_tables{{&aIni, "Ini", "Ini", StoreTable::Opening::Always, true},
               {&aFirma, "Firma", "Firma", StoreTable::Opening::Always, true},
               {&aAuftrag, "Auftrag", "Auftrag", StoreTable::Opening::Large, false},
               {&aPos, "AufPos", "Pos", StoreTable::Opening::Large, false},
               {&aMwst, "MwSt", "MwSt", StoreTable::Opening::Always, false},
               // Titles have no key of their own: a row is found again by all its values.
               {&aTitel, "Titel", "Titel", StoreTable::Opening::Always, false, TableProvider::Locate::ByAllFields},
               {&aArtikel, "Artikel", "Artikel", StoreTable::Opening::Large, false},
               {&aAdresse, "Adresse", "Adresse", StoreTable::Opening::Large, false},
               {&aKontxt, "Kontxt", "Kontxt", StoreTable::Opening::Never, false}}
{
    for (const StoreTable &t : m_tables)
        if (t.opening == StoreTable::Opening::Large)
            m_largeDatasets.append(t.dataset);
    DataModuleCreate();
    wireEvents();
}

TDBM::~TDBM()
{
    CloseDB();
}

void TDBM::DataModuleCreate()
{
    m_defaultFileName = ExpandFilePath("auftrag.auf", {});
    m_fileName = m_defaultFileName;
    QDir().mkpath(QFileInfo(m_defaultFileName).absolutePath());
    for (const StoreTable &t : m_tables)
        if (!t.direct)
            t.dataset->setFilterCaseInsensitive(true);
    aPos.setFetchByFilter(true); // only the positions of the current invoice are held
    aPos.setFilter("AuftrNr=0");
    aPos.setFiltered(true);
    aPos.setIndexFieldNames("AuftrNr;SortNr");
}

const StoreTable *TDBM::openedTable(const QString &word) const
{
    for (const StoreTable &t : m_tables)
        if (t.opening != StoreTable::Opening::Never && (t.dataset->name().compare(word, Qt::CaseInsensitive) == 0 ||
                                                        t.word.compare(word, Qt::CaseInsensitive) == 0))
            return &t;
    return nullptr;
}

void TDBM::wireEvents()
{
    const Dataset::Event apply = [this](Dataset &ds) { ApplyUpdates(ds); };
    // Direct tables are written at once; a refused write is taken back and raised.
    const Dataset::Event applyDirect = [this](Dataset &ds) { writeBack(ds, {}, false); };
    aAuftrag.onNewRecord = [this](Dataset &ds) { aAuftragNewRecord(ds); };
    aAuftrag.afterPost = apply;
    aAuftrag.afterDelete = [this](Dataset &ds, const db::RecordValues &deleted) {
        deleteInvoiceWithPositions(ds, deleted);
    };
    aPos.beforeInsert = [this](Dataset &ds) { aPosBeforeInsert(ds); };
    aPos.onNewRecord = [this](Dataset &ds) { aPosNewRecord(ds); };
    aPos.beforePost = [this](Dataset &ds) { aPosBeforePost(ds); };
    aPos.afterPost = [this](Dataset &ds) { aPosAfterPost(ds); };
    aPos.afterDelete = [this](Dataset &ds, const db::RecordValues &deleted) { aPosAfterDelete(ds, deleted); };
    for (const StoreTable &t : m_tables) {
        if (t.dataset == &aAuftrag || t.dataset == &aPos)
            continue; // the invoice rules write these
        const Dataset::Event write = t.direct ? applyDirect : apply;
        t.dataset->afterPost = write;
        t.dataset->afterDelete = [write](Dataset &ds, const db::RecordValues &) { write(ds); };
    }
    aAdresse.onNewRecord = [this](Dataset &ds) { aAdresseNewRecord(ds); };
    // A position being edited belongs to the invoice that is still current: it is posted (or
    // an insert nothing was typed into is dropped) before the invoice cursor moves.
    aAuftrag.beforeScroll = [this](Dataset &) {
        if (aPos.active())
            aPos.checkBrowseMode();
    };
    // Invoices read again: their positions too (the filter stays on the same invoice).
    aAuftrag.afterRefresh = [this](Dataset &) {
        if (aPos.active())
            aPos.refresh();
    };
    dbAuftrag.onDataChange = [this](db::Field *) {
        const auto state = aAuftrag.state();
        if ((state == db::DatasetState::Browse || state == db::DatasetState::Insert) && aPos.active())
            PosRefresh();
    };
}

bool TDBM::SetActive()
{
    CloseDB();
    const QString folder = QFileInfo(m_fileName).absolutePath();
    if (!QDir().mkpath(folder)) {
        MsgBox("Der Ordner (" + folder + ") kann nicht erstellt werden!", "e");
        return false;
    }
    // What an interrupted restore or repair left beside the file goes, unless it may be the
    // only copy of the data: then the user is told, and no new file is made over it.
    const Leftovers leftovers = SweepLeftovers(m_fileName);
    if (!leftovers.kept.isEmpty()) {
        Msg(leftovers.message(m_fileName), "w");
        return false;
    }
    if (!QFileInfo(m_fileName).isFile()) {
        if (!Msg("Datenbank neu erstellen\n\n" + QDir::toNativeSeparators(m_fileName), "q"))
            return false;
        if (!CreaDB())
            return false;
    }
    CloseDB();
    // Another instance's sweep of leftovers holds the file alone for a moment: that is waited
    // for; a restore or repair is not.
    InstanceLock::Outcome shared = m_instanceLock.acquire(m_fileName, InstanceLock::Kind::Shared);
    for (int wait = 0; shared == InstanceLock::Outcome::InUse && wait < 20; ++wait) {
        QThread::msleep(100);
        shared = m_instanceLock.acquire(m_fileName, InstanceLock::Kind::Shared);
    }
    if (shared == InstanceLock::Outcome::InUse)
        throw DbError(QString("Die Datenbank \"%1\" wird gerade in einem anderen Programmfenster oder an einem "
                              "anderen Arbeitsplatz zurückgeladen, reorganisiert oder neu erstellt. Versuchen Sie es "
                              "gleich noch einmal.")
                          .arg(QDir::toNativeSeparators(m_fileName)));
    // Without a lock file (a folder the user may not write) the file is opened all the same:
    // nothing of this program can replace it there either.
    try {
        ABSDatabase1.open(m_fileName);
        checkFileIsOurs();
        UpdateDB();
        for (const StoreTable &t : m_tables)
            t.dataset->setProvider(std::make_shared<TableProvider>(ABSDatabase1, t.table, t.locate));
        aAuftrag.setIndexFieldNames("AuftrNr");
        for (const StoreTable &t : m_tables)
            if (t.opening == StoreTable::Opening::Always ||
                (t.opening == StoreTable::Opening::Large && m_largeDatasets.contains(t.dataset)))
                t.dataset->open();
        if (aAuftrag.active())
            aAuftrag.last();
    } catch (const Error &e) {
        // The box names the file once: a failure to open the file gives its cause alone.
        const auto *open = dynamic_cast<const db::OpenError *>(&e);
        const QString detail = open ? open->cause() : e.message();
        CloseDB();
        // A damaged file can only be repaired from here, as nothing else works without an open
        // database. The rebuilt file passes the integrity check, so this is offered once.
        if (IsDamagedDatabase(m_fileName))
            return AskAndRepair(m_fileName, detail) && SetActive();
        if (open)
            throw DbError(QString("Die Datenbank \"%1\" kann nicht geöffnet werden: %2")
                              .arg(QDir::toNativeSeparators(m_fileName), detail));
        throw DbError(QString("Die Datenbank \"%1\" kann nicht geöffnet werden. Sie ist beschädigt oder "
                              "keine Datenbank dieses Programms.\n\n%2")
                          .arg(QDir::toNativeSeparators(m_fileName), detail));
    }
    openExternalAddressBook();
    LoadParam();
    dbAdresse.setDataset(ADOAdresse.active() ? &ADOAdresse : &aAdresse);
    return Connected();
}

void TDBM::checkFileIsOurs()
{
    // An empty file or another program's database must not be changed by the upgrade.
    for (const QString &table : RequiredTables())
        if (!ABSDatabase1.tableExists(table))
            throw DbError(QString("Die Tabelle %1 fehlt.").arg(table));
}

void TDBM::openExternalAddressBook()
{
    ADOAdresse.close();
    m_external.reset();
    if (!IsYes(IniRead({}, "AdrDB")))
        return;
    const QString path = RegRead({}, "AdrDB");
    if (path.isEmpty())
        return;
    // Another database of this kind can stand in for the address book; anything else (a file
    // of another database engine, which has no driver here) is ignored, as is any failure here.
    try {
        auto conn = std::make_unique<db::SqlConnection>("External");
        conn->open(ExpandFilePath(path));
        if (!conn->tableExists("Adresse"))
            return;
        ADOAdresse.setProvider(std::make_shared<TableProvider>(*conn, "Adresse"));
        ADOAdresse.afterPost = [this](Dataset &ds) { ApplyUpdates(ds); };
        ADOAdresse.afterDelete = [this](Dataset &ds, const db::RecordValues &) { ApplyUpdates(ds); };
        ADOAdresse.setFilterCaseInsensitive(true);
        ADOAdresse.open();
        m_external = std::move(conn);
    } catch (const Error &) {
        ADOAdresse.close();
    }
}

bool TDBM::CreaDB()
{
    const QString file = m_fileName;
    const QString folder = QFileInfo(file).absolutePath();
    if (!ForceFolder(folder, 2))
        return false;
    // Built beside the target and renamed at the end, so that a failure leaves no half file;
    // never while another instance has a file of that name open.
    ExclusiveUse alone(file);
    // Another instance may have put a database there while the question waited for its answer:
    // that one is opened, never replaced by an empty one.
    if (QFileInfo::exists(file))
        return true;
    const QString building = file + ".neu";
    QFile::remove(building);
    try {
        ABSDatabase1.open(building, true);
        ABSDatabase1.runScript("BEGIN;\n" + SchemaScript() + "\nCOMMIT;");
        RunSchemaStep(ABSDatabase1); // a new file gets the columns an upgraded one gets
        aFirma.setProvider(std::make_shared<TableProvider>(ABSDatabase1, "Firma"));
        aFirma.open();
        LoadParam();
        SaveParam();
        CloseDB();
    } catch (...) {
        CloseDB();
        QFile::remove(building);
        throw;
    }
    if (!QFile::rename(building, file)) {
        QFile::remove(building);
        throw DbError(QString("Die Datenbank \"%1\" kann nicht angelegt werden.").arg(file));
    }
    return true;
}

void TDBM::UpdateDB()
{
    aIni.close(); // the step may make the table anew
    RunSchemaStep(ABSDatabase1);
}

void TDBM::CloseDB()
{
    for (const StoreTable &t : m_tables)
        t.dataset->close();
    ADOAdresse.close();
    m_external.reset();
    ABSDatabase1.close();
    m_instanceLock.release();
    dbAdresse.setDataset(&aAdresse);
    m_posFilterNr = 0;
    aPos.setFilter("AuftrNr=0");
}

int TDBM::exec(const QString &sql)
{
    return ABSDatabase1.exec(sql);
}

void TDBM::setAufFilter(const QString &)
{
    if (!aAuftrag.filtered())
        return;
    const auto here = aAuftrag.bookmark();
    aAuftrag.setFiltered(false);
    if (here)
        aAuftrag.gotoBookmark(here);
}

void TDBM::LoadParam()
{
    VarForm.LoadParam(aFirma.active() ? aFirma.fieldByName("Param")->asString() : QString());
}

bool TDBM::HasUnsavedEdits()
{
    for (const StoreTable &t : m_tables)
        if (const db::Dataset *ds = t.dataset; ds->active() && ds->state() != db::DatasetState::Browse && ds->modified())
            return true;
    return false;
}

void TDBM::CancelEdits()
{
    for (const StoreTable &t : m_tables)
        if (t.dataset->active() && t.dataset->state() != db::DatasetState::Browse)
            t.dataset->cancel();
}

bool TDBM::ParamBeingEdited() const
{
    return VarForm.aLayout.state() != db::DatasetState::Browse;
}

void TDBM::SaveParam()
{
    const QString text = VarForm.SaveParam();
    if (!aFirma.active())
        return;
    if (!aFirma.isEmpty() && aFirma.fieldByName("Param")->asString() == text)
        return;
    if (aFirma.isEmpty())
        aFirma.append();
    else
        aFirma.edit();
    aFirma.fieldByName("Param")->setValue(text);
    aFirma.post();
}

// ---- the fixed statements ----------------------------------------------------------------

int TDBM::maxRechnung()
{
    return Connected() ? ABSDatabase1.queryValue("select max(Rechnung) as Ct from Auftrag").toInt() : 0;
}

int TDBM::countAuftrag()
{
    return Connected() ? ABSDatabase1.queryValue("select count(*) as Ct from Auftrag").toInt() : 0;
}

// The positions' totals are added one by one as decimals: SQL's sum() adds them in binary,
// which gives 14.999999999999995 for 25 × 0.60.
Decimal TDBM::sumPositions(qlonglong auftrNr)
{
    Decimal sum;
    if (!Connected())
        return sum;
    QSqlQuery q(ABSDatabase1.database());
    q.setForwardOnly(true);
    q.prepare("select Total from AufPos where AuftrNr=?");
    q.addBindValue(auftrNr);
    if (!q.exec())
        throw DbError("Die Positionen des Auftrags können nicht gelesen werden: " + db::SqlCause(q.lastError()));
    while (q.next())
        sum += invoicemath::storedAmount(q.value(0).toDouble());
    q.finish();
    return sum;
}

int TDBM::maxSortNr(qlonglong auftrNr)
{
    return Connected() ? ABSDatabase1.queryValue("select max(SortNr) as Nr from AufPos where AuftrNr=?", {auftrNr}).toInt() : 0;
}

QList<VatLine> TDBM::vatSummary(qlonglong auftrNr)
{
    QList<VatLine> lines;
    if (!Connected())
        return lines;
    QSqlQuery q(ABSDatabase1.database());
    q.setForwardOnly(true);
    // The rows of a code come together and their totals are added as decimals, as in
    // sumPositions.
    q.prepare("select m.MwStC, m.Satz, m.MwStText, p.Total from AufPos p, MwSt m\n"
              "where p.AuftrNr = :Nr and p.MwStC = m.MwStC\n"
              "order by m.MwStC, m.Satz, m.MwStText;");
    q.bindValue(":Nr", auftrNr);
    if (!q.exec())
        throw DbError("Die Mehrwertsteuer des Auftrags kann nicht gelesen werden: " + db::SqlCause(q.lastError()));
    while (q.next()) {
        VatLine row{q.value(0).toString(), Decimal::fromDouble(q.value(1).toDouble()), q.value(2).toString(), {}};
        if (lines.isEmpty() || lines.last().code != row.code || lines.last().rate != row.rate
            || lines.last().text != row.text)
            lines.append(row);
        lines.last().total += invoicemath::storedAmount(q.value(3).toDouble());
    }
    q.finish();
    return lines;
}
