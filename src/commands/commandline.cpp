/*
 * Turns the arguments into a CommandLine and runs it. Missing option values are found first, then
 * QCommandLineParser reads the options, and repeated options and anything other than exactly one
 * command are refused. Each command then checks its own arguments. The first problem becomes the
 * fault text, and runCommandLine turns it into exit status 2.
 */
#include "commandline.h"

#include "commanddatabase.h"
#include "exportcommand.h"
#include "pdfcommand.h"
#include "reportexport.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace {

// These usage lines are appended to refusals that concern one command.
const QString pdfUsage = "Aufruf: kolvane --pdf <Datei.pdf> --invoice <Auftragsnummer> [--db <Datenbank>]";
const QString reportUsage = "Aufruf: kolvane --report-export <Datei> --invoice <Auftragsnummer> [--db <Datenbank>]";
const QString exportUsage = "Aufruf: kolvane --export <Tabelle> <Datei> [--db <Datenbank>]";

QList<QCommandLineOption> commandOptions()
{
    // Each option takes a value, and the third field is the value name that missingValue shows
    // inside angle brackets.
    return {{"pdf", {}, "Datei.pdf"},
            {"report-export", {}, "Datei"},
            {"invoice", {}, "Auftragsnummer"},
            {"export", {}, "Tabelle"},
            {"db", {}, "Datenbank"}};
}

// Qt takes the argument after an option as its value even when it is the next option
// ("--pdf --invoice 1" would write a file named "--invoice"), so a missing value is found here.
QString missingValue(const QStringList &arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        // Scanning stops at "--", where the parser also stops reading options.
        if (a == "--")
            break;
        for (const QCommandLineOption &o : commandOptions()) {
            const QString name = o.names().constFirst();
            if (a != "--" + name && a != "-" + name)
                continue;
            // A following argument counts as a value unless it starts with '-' and is longer than
            // one character. For example, "--pdf --invoice 1" gives "Nach --pdf fehlt
            // <Datei.pdf>.", and "--invoice -3" is reported the same way. A trailing "--db" has
            // nothing after it at all.
            const bool follows = i + 1 < arguments.size() && !(arguments.at(i + 1).startsWith('-') && arguments.at(i + 1).size() > 1);
            if (!follows)
                return QString("Nach --%1 fehlt <%2>.").arg(name, o.valueName());
        }
    }
    return {};
}

QString absolute(const QString &path)
{
    // An empty path stays empty, so an unset --db still means the usual database.
    return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}

// Only fault is set, and callers test it before reading any other field.
CommandLine refused(const QString &fault)
{
    CommandLine c;
    c.fault = fault;
    return c;
}

} // namespace

// Only arguments starting with two dashes switch to command mode.
bool isCommandLine(const QStringList &arguments)
{
    for (const QString &a : arguments)
        if (a.startsWith("--"))
            return true;
    return false;
}

CommandLine parseCommandLine(const QStringList &arguments)
{
    if (const QString fault = missingValue(arguments); !fault.isEmpty())
        return refused(fault);
    QCommandLineParser parser;
    // "-pdf" is read like "--pdf", matching the single-dash form that missingValue accepts.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(commandOptions());
    // The parser skips the first entry as the program name, so one is put in front.
    if (!parser.parse(QStringList{"kolvane"} + arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        return refused(unknown.isEmpty() ? QString("Die Befehlszeile kann nicht gelesen werden.")
                                         : QString("Unbekannte Option --%1.").arg(unknown.constFirst()));
    }
    // A repeated option is refused because value() would otherwise quietly pick one of its values.
    for (const QCommandLineOption &o : commandOptions())
        if (parser.values(o).size() > 1)
            return refused(QString("Die Option --%1 ist mehrfach angegeben.").arg(o.names().constFirst()));

    CommandLine c;
    int given = 0;
    for (const char *name : {"pdf", "report-export", "export"})
        given += parser.isSet(name) ? 1 : 0;
    if (given != 1)
        return refused(given == 0 ? QString("Es fehlt der Befehl: --pdf, --report-export oder --export.")
                                  : QString("Nur einer der Befehle --pdf, --report-export und --export ist möglich."));
    c.dbFile = absolute(parser.value("db"));
    const QStringList extra = parser.positionalArguments();

    if (parser.isSet("export")) {
        c.kind = CommandLine::Kind::Export;
        c.table = parser.value("export");
        if (parser.isSet("invoice"))
            return refused("Die Option --invoice gilt nicht für --export. " + exportUsage);
        // --export needs exactly one positional argument, the target file. When there are more,
        // the second one is named as unexpected.
        if (extra.size() != 1)
            return refused((extra.isEmpty() ? QString("Die Zieldatei fehlt. ")
                                            : QString("Unerwartetes Argument %1. ").arg(extra.at(1))) +
                           exportUsage);
        c.file = absolute(extra.constFirst());
        return c;
    }

    const bool pdf = parser.isSet("pdf");
    c.kind = pdf ? CommandLine::Kind::Pdf : CommandLine::Kind::ReportExport;
    const QString usage = pdf ? pdfUsage : reportUsage;
    c.file = absolute(parser.value(pdf ? "pdf" : "report-export"));
    if (!extra.isEmpty())
        return refused(QString("Unerwartetes Argument %1. ").arg(extra.constFirst()) + usage);
    if (!parser.isSet("invoice"))
        return refused("Die Auftragsnummer fehlt. " + usage);
    bool numeric = false;
    // The number must parse and be at least 1. "0" and "12a" both get the not-a-number message.
    c.invoice = parser.value("invoice").toLongLong(&numeric);
    if (!numeric || c.invoice < 1)
        return refused(QString("Die Auftragsnummer %1 ist keine Zahl. ").arg(parser.value("invoice")) + usage);
    // suffix() gives the part after the last dot, lower-cased, so "R.PDF" passes the --pdf check.
    const QString extension = QFileInfo(c.file).suffix().toLower();
    if (pdf && extension != "pdf")
        return refused(QString("--pdf schreibt nur PDF-Dateien; %1 endet nicht auf .pdf (andere Formate: "
                               "--report-export).")
                           .arg(parser.value("pdf")));
    if (!pdf && !report::isExportFormat(extension))
        return refused(QString("Das Format .%1 kann nicht geschrieben werden (%2).")
                           .arg(extension, QFileInfo(c.file).fileName()));
    return c;
}

int runCommandLine(const QStringList &arguments)
{
    const CommandLine c = parseCommandLine(arguments);
    // Faults in the arguments exit with 2. Failures while a command runs come back from the
    // command itself.
    if (!c.fault.isEmpty()) {
        CommandSays(c.fault);
        return 2;
    }
    if (c.kind == CommandLine::Kind::Export)
        return runExportCommand(c.table, c.file, c.dbFile);
    return runInvoiceCommand(c.file, c.invoice, c.dbFile);
}
