#include "pdfcommand.h"

#include "errors.h"
#include "folders.h"
#include "paths.h"
#include "tdbm.h"
#include "tfpr.h"
#include "tfrep.h"

#include <QFileInfo>
#include <cstdio>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    return 1;
}

QString option(const QStringList &args, const QString &name)
{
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
        return fail("Aufruf: kolvane --pdf <Datei.pdf> --invoice <Auftragsnummer> [--db <Datenbank>]");
    try {
        StartupInit(true);
        TDBM dbm;
        if (!dbFile.isEmpty()) {
            if (!QFileInfo(dbFile).isFile())
                return fail(QString("Die Datenbank %1 gibt es nicht.").arg(dbFile));
            dbm.setFileName(QFileInfo(dbFile).absoluteFilePath());
        }
        // Without a window every question is answered no, so a missing database is not created.
        if (!dbm.SetActive())
            return fail(QString("Die Datenbank %1 kann nicht geöffnet werden.").arg(dbm.FileName()));
        if (!dbm.aAuftrag.locate("AuftrNr", {auftrNr}))
            return fail(QString("Den Auftrag %1 gibt es nicht.").arg(auftrNr));
        TFPr runner;
        runner.ExportFile = QFileInfo(pdf).absoluteFilePath();
        TfRep rep(dbm, runner);
        if (!rep.Pr("e"))
            return fail(QString("Die Rechnung %1 wurde nicht als PDF geschrieben.").arg(auftrNr));
    } catch (const Error &e) {
        return fail(e.message());
    }
    return 0;
}
