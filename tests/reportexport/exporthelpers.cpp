#include "exporthelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

void addInvoice(InvoiceFixture &f, bool manyPages)
{
    f.setCompany("Logo", logoJpeg());
    f.dbm->VarForm.ReportIndex = 0; // the integrated layout
    f.dbm->SaveParam();
    f.addInvoice(2017, "Meier");
    f.addPosition(2, 500, QString::fromUtf8("Lieferung frei Haus – Łódź €"));
    f.addPosition(1, 40.5);
    for (int i = 0; manyPages && i < 60; ++i)
        f.addPosition(1, 10);
}

void addLetterhead(InvoiceFixture &f)
{
    QFile rtf(QFINDTESTDATA("../report/data/letterhead-libreoffice.rtf"));
    QVERIFY(rtf.open(QIODevice::ReadOnly));
    f.setCompany("Briefkopf", rtf.readAll());
}

bool exportTo(InvoiceFixture &f, const QString &file)
{
    f.runner->ExportFile = file;
    const bool written = f.rep->Pr("e");
    // KOLVANE_KEEP_EXPORTS=<folder> keeps what was written, to look at.
    if (written && qEnvironmentVariableIsSet("KOLVANE_KEEP_EXPORTS")) {
        const QFileInfo chosen(file);
        for (const QFileInfo &written : chosen.dir().entryInfoList({chosen.completeBaseName() + "*"}, QDir::Files))
            QFile::copy(written.filePath(), qEnvironmentVariable("KOLVANE_KEEP_EXPORTS") + "/" + QTest::currentTestFunction() +
                                                "-" + QString(QTest::currentDataTag()) + "-" + written.fileName());
    }
    return written;
}

ToolResult runTool(const QString &program, const QStringList &args, const QString &locale)
{
    QProcess p;
    if (!locale.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LC_ALL", locale);
        p.setProcessEnvironment(environment);
    }
    p.start(program, args);
    ToolResult r;
    r.ok = p.waitForFinished(180000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    r.outBytes = p.readAllStandardOutput();
    r.out = QString::fromUtf8(r.outBytes);
    r.err = QString::fromUtf8(p.readAllStandardError());
    if (!r.ok)
        qWarning().noquote() << program << "failed:" << r.err;
    return r;
}

ToolResult runPython(const QString &script, const QStringList &args)
{
    return runTool("/usr/bin/python3", QStringList{"-c", script} + args);
}

QString convertWithLibreOffice(const QString &file, const QString &format, const QString &folder, const QString &locale)
{
    QTemporaryDir profile;
    runTool("soffice",
            {"-env:UserInstallation=file://" + profile.path(), "--headless", "--convert-to", format, "--outdir", folder, file},
            locale);
    const QString converted = QDir(folder).filePath(QFileInfo(file).completeBaseName() + "." + format.section(':', 0, 0));
    return QFileInfo::exists(converted) ? converted : QString();
}

QStringList invoiceTexts()
{
    return {"Muster AG", "Meier", "Nr. 2017/", QString::fromUtf8("Stück 1"),
            QString::fromUtf8("Lieferung frei Haus – Łódź €"), "1.000,00", "40,50"};
}
