/*
 * Writes one invoice to a file without a window: the order dataset is narrowed to the one AuftrNr
 * before the database opens, the record is located, and TfRep prints it to the TFPr's ExportFile.
 */
#include "pdfcommand.h"

#include "commanddatabase.h"
#include "errors.h"
#include "tdbm.h"
#include "tfpr.h"
#include "tfrep.h"

#include <QFileInfo>

int runInvoiceCommand(const QString &file, qlonglong auftrNr, const QString &dbFile)
{
    try {
        TDBM dbm;
        // The one invoice is fetched by its number; its positions follow it.
        dbm.aAuftrag.setFetchByFilter(true);
        dbm.aAuftrag.setFilter(QString("AuftrNr=%1").arg(auftrNr));
        dbm.aAuftrag.setFiltered(true);
        dbm.setLargeDatasets({&dbm.aAuftrag, &dbm.aPos});
        OpenCommandDatabase(dbm, dbFile);
        if (!dbm.aAuftrag.locate("AuftrNr", {auftrNr}))
            return CommandFailed(QString("Den Auftrag %1 gibt es nicht.").arg(auftrNr));
        TFPr runner;
        runner.ExportFile = file;
        TfRep rep(dbm, runner);
        // A false result goes to CommandFailed, and the message names the format by the file's
        // suffix, so rechnung.pdf gives PDF.
        if (!rep.Pr("e"))
            return CommandFailed(QString("Die Rechnung %1 wurde nicht als %2 geschrieben.")
                                     .arg(auftrNr)
                                     .arg(QFileInfo(file).suffix().toUpper()));
    } catch (const Error &e) {
        return CommandFailed(e.message());
    }
    return 0;
}
