/*
 * Runs the invoice-to-PDF command line. It reads the --pdf, --invoice and --db values, opens the
 * database and finds the order by AuftrNr. It then has the report runner write that invoice to the
 * file. Each failure returns the result of CommandFailed as the exit status.
 */
#include "pdfcommand.h"

#include "commanddatabase.h"
#include "errors.h"
#include "paths.h"
#include "tdbm.h"
#include "tfpr.h"
#include "tfrep.h"

#include <QFileInfo>

namespace {

QString option(const QStringList &args, const QString &name)
{
    // Returns the word after name, or an empty string when name is missing or is the last word.
    // For example, "--invoice" as the last argument leaves the number empty, so the usage message
    // follows.
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : QString();
}

} // namespace

bool isPdfCommand(const QStringList &arguments)
{
    return arguments.contains("--pdf");
}

int runPdfCommand(const QStringList &arguments)
{
    const QString pdf = option(arguments, "--pdf");
    const QString invoice = option(arguments, "--invoice");
    const QString dbFile = option(arguments, "--db");
    bool numeric = false;
    const qlonglong auftrNr = invoice.toLongLong(&numeric);
    if (pdf.isEmpty() || !numeric)
        return CommandFailed("Aufruf: kolvane --pdf <Datei.pdf> --invoice <Auftragsnummer> [--db <Datenbank>]");
    try {
        TDBM dbm;
        if (const QString reason = OpenCommandDatabase(dbm, dbFile); !reason.isEmpty())
            return CommandFailed(reason);
        if (!dbm.aAuftrag.locate("AuftrNr", {auftrNr}))
            return CommandFailed(QString("Den Auftrag %1 gibt es nicht.").arg(auftrNr));
        TFPr runner;
        runner.ExportFile = QFileInfo(pdf).absoluteFilePath();
        TfRep rep(dbm, runner);
        if (!rep.Pr("e"))
            return CommandFailed(QString("Die Rechnung %1 wurde nicht als PDF geschrieben.").arg(auftrNr));
    } catch (const Error &e) {
        return CommandFailed(e.message());
    }
    return 0;
}
