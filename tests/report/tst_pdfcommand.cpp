// The command line "kolvane --pdf <file> --invoice <nr> --db <path>", run as its own process on
// a real database: the PDF a customer receives, and a German message with a non-zero exit status
// when it cannot be made.
#include "commandrun.h"
#include "invoicefixture.h"

#include <QTest>

// Each test gets a fresh fixture from init: a database with layout index 1 and one invoice for
// Meier in 2017, closed so that only its path reaches the command. run starts the program
// executable as a separate process with the given arguments and hands it err, from which the tests
// read its message. writesTheInvoice checks the text, metadata and fonts of the PDF it writes.
// failures runs each data row and expects a non-zero status, the row's message and no PDF file.
// cleanup drops the fixture after each test.
class TstPdfCommand : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { m_f.reset(); }
    void writesTheInvoice();
    void failures_data();
    void failures();

private:
    int run(const QStringList &args, QString *err = nullptr);
    std::unique_ptr<InvoiceFixture> m_f;
    QString m_db;
};

void TstPdfCommand::init()
{
    m_f = std::make_unique<InvoiceFixture>();
    m_f->dbm->VarForm.ReportIndex = 1;
    m_f->dbm->SaveParam();
    m_f->addInvoice(2017, "Meier");
    m_f->addPosition(3, 19.95, "Mit <i>Garantie</i>");
    // Seventy positions at 1.05 push the invoice onto a second page; with 3 × 19.95 = 59.85 before
    // them, the total is 59.85 + 73.50 = 133.35.
    for (int i = 0; i < 70; ++i)
        m_f->addPosition(1, 1.05);
    m_db = m_f->dbm->FileName();
    m_f->dbm->CloseDB();
}

int TstPdfCommand::run(const QStringList &args, QString *err)
{
    return RunCommandLine(KOLVANE_EXE, args, err, true);
}

void TstPdfCommand::writesTheInvoice()
{
    const QString pdf = m_f->box->path("Meier 2017.pdf");
    QString err;
    QCOMPARE(run({"--pdf", pdf, "--invoice", "1", "--db", m_db}, &err), 0);
    if (qEnvironmentVariableIsSet("KOLVANE_KEEP_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("KOLVANE_KEEP_PDF") + "/command.pdf");
    const QString text = pdfText(pdf);
    // The amounts use a decimal comma, and "Übertrag" is only expected because the positions run
    // onto page 2.
    for (const char *expected : {"Muster AG", "Nr. 2017/", "Seite: 1", "Seite: 2", "Übertrag", "59,85",
                                 "Mit Garantie", "Summe CHF", "133,35", "Seite 2, "})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    const QString info = toolOutput("pdfinfo", {pdf});
    QVERIFY(info.contains(QRegularExpression(R"(Title:\s+Auftrag)")));
    QVERIFY(info.contains(QRegularExpression(R"(Pages:\s+2\n)")));
    QVERIFY(info.contains(QRegularExpression(R"(PDF version:\s+1.7)")));
    QVERIFY(!toolOutput("pdffonts", {pdf}).contains("Type 3"));
    // The printed date is today's, so the expectation is built at run time.
    QVERIFY(text.contains(QDate::currentDate().toString("dd.MM.yyyy")));
}

void TstPdfCommand::failures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("no such invoice") << QStringList{"--invoice", "99"} << "Den Auftrag 99 gibt es nicht.";
    QTest::newRow("no number") << QStringList{"--invoice", "x"} << "Aufruf: kolvane";
    QTest::newRow("no database") << QStringList{"--invoice", "1", "--db", "/nirgends/auftrag.auf"}
                                 << "Die Datenbank /nirgends/auftrag.auf gibt es nicht.";
}

void TstPdfCommand::failures()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const QString pdf = m_f->box->path("x.pdf");
    // A row without its own --db runs against the fixture's real file, so only its own argument
    // can fail.
    if (!args.contains("--db"))
        args << "--db" << m_db;
    QString err;
    QVERIFY(run(QStringList{"--pdf", pdf} + args, &err) != 0);
    QVERIFY2(err.contains(message), qPrintable(err));
    // A failed run leaves no PDF behind.
    QVERIFY(!QFile::exists(pdf));
}

QTEST_MAIN(TstPdfCommand)
#include "tst_pdfcommand.moc"
