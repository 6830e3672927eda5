// A second program instance for the reliability tests: opens a database with the data module
// and writes to it.
//   dbworker post <file> <count> <price>   appends count positions to the first invoice
//   dbworker loop <file>                   posts positions until it is killed
//   dbworker hold <file>                   keeps the file open until a line arrives on stdin
//   dbworker holdwrite <file>              the same, in the middle of a write transaction
// Prints "ok" when done; any error goes to the standard error stream with exit code 1.

#include "errors.h"
#include "folders.h"
#include "invoicedata.h"
#include "prompter.h"
#include "tdbm.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <optional>

namespace {
// Every box becomes an error: a worker never waits for a person.
class FailingPrompter : public Prompter {
public:
    BoxAnswer ask(const BoxRequest &request) override
    {
        std::fprintf(stderr, "asked: %s\n", qPrintable(request.text));
        std::exit(1);
    }
    QString askFile(const FileRequest &) override { return {}; }
};

void addPosition(TDBM &dbm, double price)
{
    testdata::postPosition(dbm, {{"Menge", 1}, {"Preis", price}, {"Bezeichnung", "Worker"}});
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    setPrompter(std::make_shared<FailingPrompter>());
    const QString file = args[2];
    setFolderBases({QFileInfo(file).absolutePath(), QFileInfo(file).absolutePath(), QFileInfo(file).absolutePath() + "/w"});
    ResolveFolders(false);
    try {
        TDBM dbm;
        dbm.setFileName(file);
        if (!dbm.SetActive())
            return 1;
        dbm.aAuftrag.first();
        if (args[1] == "post") {
            const int count = args.value(3).toInt();
            const double price = args.value(4).toDouble();
            for (int i = 0; i < count; ++i)
                addPosition(dbm, price);
        } else if (args[1] == "hold" || args[1] == "holdwrite") {
            std::optional<db::SqlConnection::WriteTransaction> writing;
            if (args[1] == "holdwrite") {
                writing.emplace(dbm.ABSDatabase1);
                dbm.ABSDatabase1.exec("update Auftrag set Name = 'halb geschrieben'");
            }
            std::printf("open\n");
            std::fflush(stdout);
            char line[16];
            if (!std::fgets(line, sizeof line, stdin))
                return 1;
        } else {
            std::printf("started\n");
            std::fflush(stdout);
            for (int i = 0;; ++i)
                addPosition(dbm, 1.0);
        }
        std::printf("ok\n");
        return 0;
    } catch (const Error &e) {
        std::fprintf(stderr, "error: %s\n", qPrintable(e.message()));
        return 1;
    }
}
