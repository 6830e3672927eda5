// Saving a table to a snapshot file and appending a snapshot file's records to it.
#include "tdbnavi.h"

#include "dbact.h"
#include "errors.h"
#include "messages.h"
#include "snapshot.h"
#include "tdbtool.h"
#include "texts.h"

namespace {
const QString kSnapshotFilter = QStringLiteral("Tab. Backup (cds,tab)|*.cds;*.tab");

// The backup holds the whole table, so the filter is off while it is written; whatever
// happens, the table shows what it showed before (a page limited to one invoice's positions
// must never go on showing, or deleting, every position).
class FilterOff {
public:
    explicit FilterOff(TDBNavi &navi)
        : m_navi(navi), m_ds(*navi.dataset()), m_text(m_ds.filter()), m_on(m_ds.filtered())
    {
        m_ds.setFiltered(false);
    }
    ~FilterOff()
    {
        try {
            m_ds.setFilter(m_text);
            m_ds.setFiltered(m_on);
            m_navi.reapplyBaseFilter();
        } catch (const Error &e) {
            ShowError(e.message());
        }
    }
    FilterOff(const FilterOff &) = delete;
    FilterOff &operator=(const FilterOff &) = delete;

private:
    TDBNavi &m_navi;
    db::Dataset &m_ds;
    QString m_text;
    bool m_on;
};
} // namespace

void TDBNavi::actBackup()
{
    if (!tableOpen())
        return;
    FilterOff off(*this);
    FileRequest r;
    r.kind = FileRequest::Kind::Save;
    r.caption = "Tab. Backup";
    r.filter = kSnapshotFilter;
    r.defaultExtension = "cds";
    r.fileName = dataset()->name() + ".cds";
    const QString file = AskFile(r);
    if (!file.isEmpty())
        dbSnapshotSave(dataset(), nullptr, file, true);
}

void TDBNavi::actRestore()
{
    if (!tableOpen())
        return;
    FileRequest r;
    r.kind = FileRequest::Kind::Open;
    r.caption = "Tab. Restore";
    r.filter = kSnapshotFilter;
    r.defaultExtension = "cds";
    const QString file = AskFile(r);
    if (file.isEmpty())
        return;
    dbErrorLog().clear();
    dbLastError().clear();
    const int n = dbSnapshotLoad(file, dataset());
    if (n < 0)
        Msg("Datei nicht gefunden: " + file, "e");
    else if (n > 0 || dbLastError().isEmpty()) // a refused file has had its box
        Msg(QString::number(n) + " " + Tr("insert", "erstellt"), "i");
    if (!dbErrorLog().isEmpty())
        dbTool->Dok(dbErrorLog());
}
