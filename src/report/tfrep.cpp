/*
 * Supplies the invoice print with its data. Each run checks that an invoice is current, posts
 * pending edits of the company, position and order datasets and recomputes the header, then reads
 * a snapshot of the invoice. It registers the snapshot with the report engine as datasets,
 * together with computed variables, two layout actions and a setPage function. Pr runs the chosen
 * template through the runner and PrText runs a given template text; both go through run, which
 * resets the reported page and counts the run. Variables are computed when the template asks for
 * them, from the snapshot and the tax values TDBM holds after getMwst.
 */
#include "tfrep.h"

#include "dbact.h"
#include "errors.h"
#include "fieldvalues.h"
#include "integratedlayout.h"
#include "invoicenames.h"
#include "invoicetexts.h"
#include "reportlayout.h"
#include "messages.h"
#include "tdbm.h"
#include "tfpr.h"
#include "userformats.h"

#include <QDir>
#include <QFileInfo>

using namespace report;

TfRep *fRep = nullptr;

TfRep::TfRep(TDBM &dbm, TFPr &runner) : m_dbm(dbm), m_runner(runner)
{
    m_runner.Names = &invoiceTemplateNames();
}

QString TfRep::company(const QString &field) const
{
    // Gives an empty text while no snapshot has been read, as before the first run.
    return m_snapshot.company ? m_snapshot.company->value(field).toString() : QString();
}

bool TfRep::postAndRecompute()
{
    // An invoice never prints without what is on screen: a failed post stops the print.
    for (db::Dataset *ds : {&m_dbm.aFirma, &m_dbm.aPos, &m_dbm.aAuftrag})
        if (ds->active() && !dbAct(ds, "post", OnErrorShow))
            return false;
    // A ReportedError has already been shown to the user, so only other errors are shown here;
    // both stop the print.
    try {
        m_dbm.recomputeHeader();
    } catch (const ReportedError &) {
        return false;
    } catch (const Error &e) {
        ShowError(e.message());
        return false;
    }
    return true;
}

QString TfRep::templateName() const
{
    // ReportIndex 1 selects the company's external report; any other value prints with the
    // built-in AuftragIntern.
    if (m_dbm.VarForm.ReportIndex == 1) {
        const QString external = m_dbm.VarForm.value("Report").trimmed();
        if (!external.isEmpty()) {
            // A relative name is read in the report folder, whatever the working folder is.
            const QString file = m_runner.fileInReportFolder(external);
            if (QFileInfo(file).isFile())
                return file;
            MsgBox(QString("Der Bericht %1 fehlt; die Rechnung wird mit der Vorlage Auftrag1 gedruckt.").arg(file), "i");
        }
        // An empty report name falls back to Auftrag1 without a message; a missing file is
        // reported above first.
        return "Auftrag1";
    }
    return "AuftragIntern";
}

void TfRep::prepareData(ReportData &data)
{
    // The engine gets raw pointers into m_snapshot and m_variables, which own the datasets, so
    // they stay valid until the next prepareData replaces them.
    m_snapshot = readInvoice(m_dbm.ABSDatabase1.database(), m_dbm.currentAuftrNr());
    m_dbm.getMwst();
    data.addDataset("DBAuftrag", m_snapshot.invoice.get());
    data.addDataset("DBPos", m_snapshot.positions.get());
    data.addDataset("DBFirma", m_snapshot.company.get());
    auto *vars = new VariableDataset([this](const QString &name) { return variable(name); });
    m_variables.reset(vars);
    data.addDataset("DBVar", vars);
    data.addAction("applyLayout", [this](ReportRun &run) {
        // Both actions read Params when the template calls them, not when the data is prepared.
        applyLayoutParameters(run.report(), parameterTable(variable("Params").toString()), variable("FussLines").toInt());
    });
    data.addAction("placeAddress", [this](ReportRun &run) {
        placeAddress(run.report(), parameterTable(variable("Params").toString()), run.bandTop());
    });
    data.addFunction("setPage", [this](const QVariantList &args) {
        // A call without an argument sets 0, which the footers treat as page 1.
        PageNr = args.isEmpty() ? 0 : args.first().toInt();
        return QVariant(true);
    });
}

QVariant TfRep::variable(const QString &name) const
{
    // Names are matched without regard to case.
    const QString n = name.toLower();
    const ReportDataset &inv = *m_snapshot.invoice;
    if (n == "titel")
        return RepTitel;
    if (n == "auftragnr")
        return invoiceNumberText(m_dbm.VarForm.value("RgNrDisp"), inv);
    if (n == "nrlist")
        return numberList(inv);
    if (n == "adresse")
        return dbAddress(&m_dbm.aAuftrag, true);
    if (n == "adrlist")
        return addressLine(inv);
    if (n == "waehrung") {
        const QString w = inv.value("Waehrung").toString();
        return w.isEmpty() ? company("Waehrung") : w;
    }
    if (n == "fussl" || n == "fussm" || n == "fussr") {
        const QString field = n == "fussl" ? "FussL" : n == "fussm" ? "FussC" : "FussR";
        return footerText(company(field), PageNr > 0 ? PageNr : 1, Now());
    }
    if (n == "fusslines")
        return std::max({lineCount(company("FussL")), lineCount(company("FussC")), lineCount(company("FussR"))});
    if (n == "mwstcode")
        return m_dbm.MwstCx;
    if (n == "mwstsatz")
        return m_dbm.MwstSx;
    if (n == "mwst")
        return m_dbm.Mwstx;
    if (n == "netto")
        return m_dbm.MwstNx;
    if (n == "brutto")
        return m_dbm.MwstBx;
    if (n == "ifeof")
        return m_snapshot.positions->eof();
    if (n == "ifbrutto")
        return m_dbm.inclusiveMode() || inv.value("BetrMwst").toDouble() == 0;
    if (n == "sumf1" || n == "sumf2" || n == "sumf3")
        return m_snapshot.positions->fieldSum(n.right(1).toInt());
    if (n == "params")
        return paramLines(company("Param"));
    return QString();
}

bool TfRep::Pr(const QString &command)
{
    // templateName is called only once run has posted and read the data, so a missing external
    // file is reported only for runs that get that far.
    return run([&](ReportData &data) { return m_runner.exec(templateName(), command, data); });
}

bool TfRep::PrText(const QString &command, const QByteArray &templateText, const QString &fileName)
{
    return run([&](ReportData &data) { return m_runner.execText(templateText, fileName, command, data); });
}

bool TfRep::run(const std::function<bool(ReportData &)> &start)
{
    if (m_dbm.currentAuftrNr() < 1) {
        ShowError("Auftrag fehlt!");
        return false;
    }
    if (!postAndRecompute())
        return false;
    PageNr = 0;
    // PrCt counts each run that passed the post, including one whose data could not be read.
    ++PrCt;
    ReportData data;
    try {
        prepareData(data);
    } catch (const Error &e) {
        ShowError(e.message());
        return false;
    }
    return start(data);
}
