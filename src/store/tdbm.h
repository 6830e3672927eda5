#pragma once
// The data module: the connection to "auftrag.auf", a cached dataset per edited table with its
// data source, the direct tables Firma and Ini, and the invoice and position rules that run in
// the datasets' events.

#include "dataset.h"
#include "datasource.h"
#include "decimal.h"
#include "instancelock.h"
#include "paramtext.h"
#include "sqlconnection.h"
#include "tableprovider.h"
#include "writeunit.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

struct VatLine {
    QString code;
    Decimal rate;
    QString text;
    Decimal total; // the sum of the code's position totals
};

// One table of the file as the data module holds it.
struct StoreTable {
    enum class Opening {
        Always,  // small: opened by every SetActive
        Large,   // opened when named among the large datasets (all of them for the program)
        Never,   // held, but opened by nothing
    };
    db::Dataset *dataset;
    QString table; // in the file
    QString word;  // on the command line: the dataset's name without its "a"
    Opening opening;
    bool direct; // written at once, not through the cached write-back
    db::TableProvider::Locate locate = db::TableProvider::Locate::ByKey;
};

class TDBM {
public:
    TDBM();
    ~TDBM();

    // The connection and the file it opens.
    db::SqlConnection ABSDatabase1{"Database"};
    QString DefaultFileName() const { return m_defaultFileName; }
    QString FileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }
    bool Connected() const { return ABSDatabase1.isOpen(); }

    // Cached datasets (write-back after every post and delete).
    db::Dataset aAuftrag{"aAuftrag"}, aPos{"aPos"}, aArtikel{"aArtikel"}, aMwst{"aMwst"},
        aAdresse{"aAdresse"}, aTitel{"aTitel"}, aKontxt{"aKontxt"};
    // Direct tables (written at once).
    db::Dataset aFirma{"aFirma"}, aIni{"aIni"};
    // The external address book, when one is configured and can be opened.
    db::Dataset ADOAdresse{"ADOAdresse"};

    db::DataSource dbAuftrag{&aAuftrag}, dbPos{&aPos}, dbArtikel{&aArtikel}, dbAdresse{&aAdresse},
        dbMwSt{&aMwst}, dbFirma{&aFirma}, dbTitel{&aTitel}, dbKontxt{&aKontxt};

    // The invoice parameters of Firma.Param.
    TVarForm VarForm;

    // VAT summary lines of the current invoice (getMwst), one line per code.
    QString MwstCx, MwstSx, MwstNx, MwstBx, Mwstx;

    // Every table of the file the module holds, in the order SetActive opens them.
    const QList<StoreTable> &tables() const { return m_tables; }
    // The table SetActive can open whose dataset's name or word is given, in any letter case
    // ("Adresse" or "aAdresse"); null when there is none.
    const StoreTable *openedTable(const QString &word) const;

    // The large cached datasets SetActive opens besides the small ones (Ini, Firma, MwSt, Titel,
    // always opened): all of them for the program; a command without a window names only what
    // it needs.
    void setLargeDatasets(const QList<db::Dataset *> &datasets) { m_largeDatasets = datasets; }

    // Operations of the module
    bool SetActive();
    bool CreaDB();
    void UpdateDB();
    void CloseDB();
    int exec(const QString &sql);
    // The after-post and after-delete handler of the cached datasets: writes the dataset's
    // pending changes; on failure the error box says "Fehler update" and ReportedError stops
    // the action (see writeBack).
    void ApplyUpdates(db::Dataset &dataset);
    // Writes a dataset's pending changes, and whatever `more` writes, as one write unit (see
    // writeunit.h: read back on success, everything taken back and the typed values offered
    // again on failure). Then, with report, the error box says "Fehler update" and
    // ReportedError is raised; without, DbError. Inside another write-back it only writes: the
    // outer one commits or takes everything back.
    void writeBack(db::Dataset &dataset, const std::function<void(db::WriteUnit &)> &more, bool report);
    // Runs work (posts of cached datasets) as one write-back: all of it is written, or, when
    // any part fails, none of it, with "Fehler update" and ReportedError as above.
    void writeTogether(const std::function<void()> &work);
    void setAufFilter(const QString &f = {});
    void LoadParam();
    // Whether a column of the layout is still being edited (its title was refused when a page
    // was left): the pages then keep the parameters as the user left them rather than read
    // them again over it.
    bool ParamBeingEdited() const;
    // Whether a record holds typed values not yet written (a post that was refused): closing
    // the file now would drop them.
    bool HasUnsavedEdits();
    // Drops what every record being edited holds (the user chose to discard it).
    void CancelEdits();
    void SaveParam();

    // Single values of the fixed statements; 0 without a connection.
    int maxRechnung();
    int countAuftrag();
    Decimal sumPositions(qlonglong auftrNr);
    int maxSortNr(qlonglong auftrNr);
    QList<VatLine> vatSummary(qlonglong auftrNr);

    // Invoice and position rules
    bool autoNumber = false; // the setting RechNr
    bool inclusiveMode();
    Decimal positionStep();
    int nextInvoiceNumber();
    void PosRefresh();
    void recomputeHeader();
    Decimal vatTotal();
    void getMwst();
    int movePosition(const QString &t);
    qlonglong currentAuftrNr() const;
    // The company's settings as the company page shows them (an unsaved change counts).
    std::function<bool()> companyRound05;
    std::function<int()> companyVatMode;

    // The dataset events of the rules
    void aAuftragNewRecord(db::Dataset &ds);
    void aPosBeforeInsert(db::Dataset &ds);
    void aPosNewRecord(db::Dataset &ds);
    void aPosBeforePost(db::Dataset &ds);
    void aPosAfterPost(db::Dataset &ds);
    void aPosAfterDelete(db::Dataset &ds, const db::RecordValues &deleted);
    void aAdresseNewRecord(db::Dataset &ds);
    // After an invoice header was deleted in the cache: the header and its positions go from
    // the table in one transaction.
    void deleteInvoiceWithPositions(db::Dataset &ds, const db::RecordValues &deleted);

private:
    void DataModuleCreate();
    void wireEvents();
    void checkFileIsOurs();
    void openExternalAddressBook();
    db::SqlConnection &connectionOf(const db::Dataset &dataset);
    // Writes a posted or deleted position of invoice nr with that invoice's new amounts.
    void writePosition(db::Dataset &ds, qlonglong nr);
    // Brings the stored amounts of invoice nr up to its stored positions, inside the write
    // unit; the cached header joins it and follows the file.
    void recomputeInvoice(db::WriteUnit &unit, qlonglong nr);
    struct StoredAmounts {
        double total, netto, vat;
    };
    // What invoice nr should store, from its stored positions; none when it is gone.
    std::optional<StoredAmounts> amountsOf(qlonglong nr);
    bool amountsStored(qlonglong nr, const StoredAmounts &amounts);
    Decimal vatTotalOf(qlonglong nr, bool inclusive);
    bool inclusiveFor(int invoiceMode);

    const QList<StoreTable> m_tables;
    QList<db::Dataset *> m_largeDatasets;
    QString m_defaultFileName;
    QString m_fileName;
    InstanceLock m_instanceLock; // shared while the file is open: no other instance moves it away
    qlonglong m_posFilterNr = 0;
    std::unique_ptr<db::SqlConnection> m_external;
};

extern TDBM *DBM;
