/*
 * Prepares fixture invoices, exports them, runs outside programs and compares PDFs word by word
 * for the export tests. addInvoice and addLongInvoice fill the fixture's datasets before exportTo
 * writes the file; addLongInvoice starts with addInvoice's positions. runTool underlies runPython
 * and convertWithLibreOffice. lineMissing groups our PDF's words into lines with pdfLines, then
 * looks for each line on the same page of theirs with near and holds.
 */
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
    // With manyPages, 60 positions of 1 × 10 are added after the two above.
    for (int i = 0; manyPages && i < 60; ++i)
        f.addPosition(1, 10);
}

void addLongInvoice(InvoiceFixture &f)
{
    // The VAT code "D" with 19 % is appended and posted before the positions that use it.
    db::Dataset &vat = f.dbm->aMwst;
    vat.append();
    vat.fieldByName("MwStC")->setValue("D");
    vat.fieldByName("Satz")->setValue(19);
    vat.fieldByName("MwStText")->setValue("Deutschland");
    vat.post();
    addInvoice(f);
    db::Dataset &p = f.dbm->aPos;
    // Indices 3 to 150 add 148 positions to addInvoice's two. Example i = 5: quantity 5 % 9 + 1 =
    // 6, price 10 + 5 × 0.25 = 11.25, text "Montage vor Ort, Tag 1", and code "N" because 5 % 3 is
    // not 0.
    for (int i = 3; i <= 150; ++i) {
        f.addPosition(i % 9 + 1, 10 + i * 0.25, i % 5 ? QString() : QString("Montage vor Ort, Tag %1").arg(i / 5),
                      i % 3 ? "N" : "D");
        // The row just added is edited for the fields addPosition does not take: odd i gets "Std",
        // even i "Stunde", and the numbers run from A-103 to A-250.
        p.edit();
        p.fieldByName("Einheit")->setValue(i % 2 ? "Std" : "Stunde");
        p.fieldByName("ArtikelNr")->setValue(QString("A-%1").arg(100 + i));
        p.post();
    }
}

namespace {
// The words of a page in lines (tops within 1 mm), each line's words from left to right.
QList<QList<PdfWord>> pdfLines(const QString &pdf, int page)
{
    // Stable sorts keep the reader's order for equal tops. A word joins the current line only
    // within 1 mm of that line's first word, so tops 10.0, 10.8 and 11.3 give two lines.
    QList<PdfWord> words = pdfWords(pdf, page);
    std::stable_sort(words.begin(), words.end(), [](const PdfWord &a, const PdfWord &b) { return a.yMin < b.yMin; });
    QList<QList<PdfWord>> lines;
    for (const PdfWord &w : words) {
        if (lines.isEmpty() || w.yMin - lines.last().first().yMin > 1.0)
            lines.append(QList<PdfWord>());
        lines.last().append(w);
    }
    for (QList<PdfWord> &line : lines)
        std::stable_sort(line.begin(), line.end(), [](const PdfWord &a, const PdfWord &b) { return a.xMin < b.xMin; });
    return lines;
}

bool near(const PdfWord &a, const PdfWord &b)
{
    return std::abs(a.xMin - b.xMin) < 1.5 && std::abs(a.yMin - b.yMin) < 1.5;
}

// Whether their words hold the line's words in its order, each in its place when asked.
bool holds(const QList<PdfWord> &theirs, const QList<PdfWord> &line, bool samePlace)
{
    // Their extra words may lie between ours, but ours must appear in order: theirs "A X B" holds
    // "A B", not "B A".
    qsizetype at = 0;
    for (const PdfWord &w : theirs)
        if (at < line.size() && w.text == line[at].text && (!samePlace || near(w, line[at])))
            ++at;
    return at == line.size();
}
} // namespace

QString lineMissing(const QString &ours, const QString &theirs, bool samePlace)
{
    const int pages = pdfPageCount(ours);
    if (pdfPageCount(theirs) != pages)
        return QString("%1 pages, not %2").arg(pdfPageCount(theirs)).arg(pages);
    int lines = 0;
    for (int page = 1; page <= pages; ++page) {
        const QList<PdfWord> theirWords = pdfWords(theirs, page);
        for (const QList<PdfWord> &line : pdfLines(ours, page)) {
            // Their line is the one through a word like the line's first.
            QList<PdfWord> through;
            bool found = false;
            // The first word's text may appear several times on their page, so each candidate is
            // tried in turn until one whose words at that height hold the whole line.
            for (const PdfWord &first : theirWords) {
                if (first.text != line.first().text || (samePlace && !near(first, line.first())))
                    continue;
                through.clear();
                for (const PdfWord &w : theirWords)
                    if (std::abs(w.yMin - first.yMin) < 1.0)
                        through.append(w);
                std::stable_sort(through.begin(), through.end(),
                                 [](const PdfWord &a, const PdfWord &b) { return a.xMin < b.xMin; });
                if ((found = holds(through, line, samePlace)))
                    break;
            }
            if (!found) {
                QStringList texts, beside;
                for (const PdfWord &w : line)
                    texts << w.text;
                for (const PdfWord &w : theirWords)
                    if (std::abs(w.yMin - line.first().yMin) < 3)
                        beside << w.text;
                return QString("page %1: \"%2\" (theirs beside it: \"%3\")").arg(page).arg(texts.join(' '), beside.join(' '));
            }
            ++lines;
        }
    }
    // A PDF without a single line, including one with no pages, is reported rather than passing.
    return lines > 0 ? QString() : "no lines";
}

void addLetterhead(InvoiceFixture &f)
{
    QFile rtf(QFINDTESTDATA("../report/data/letterhead-libreoffice.rtf"));
    // QVERIFY returns from this function on failure, so the company is left unchanged.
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
        // Every file whose name starts with the chosen base name is copied, so the page files of a
        // per-page export are kept too, each prefixed with the test function and data tag.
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
    // A program still running after 180000 ms, three minutes, counts as failed, as does a crash or
    // a nonzero exit code.
    r.ok = p.waitForFinished(180000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    r.outBytes = p.readAllStandardOutput();
    // The raw bytes are kept beside the decoded text for output that is not UTF-8.
    r.out = QString::fromUtf8(r.outBytes);
    r.err = QString::fromUtf8(p.readAllStandardError());
    if (!r.ok)
        qWarning().noquote() << program << "failed:" << r.err;
    return r;
}

ToolResult runPython(const QString &script, const QStringList &args)
{
    // The script runs from -c, so the args reach it as sys.argv[1] onwards.
    return runTool("/usr/bin/python3", QStringList{"-c", script} + args);
}

QString convertWithLibreOffice(const QString &file, const QString &format, const QString &folder, const QString &locale)
{
    // Each call uses a fresh temporary user profile, removed when this function returns.
    QTemporaryDir profile;
    runTool("soffice",
            {"-env:UserInstallation=file://" + profile.path(), "--headless", "--convert-to", format, "--outdir", folder, file},
            locale);
    // The result is found by name, not by the tool's outcome: "pdf:writer_pdf_Export" gives base
    // name plus ".pdf"; an empty string means no such file appeared.
    const QString converted = QDir(folder).filePath(QFileInfo(file).completeBaseName() + "." + format.section(':', 0, 0));
    return QFileInfo::exists(converted) ? converted : QString();
}

QStringList invoiceTexts()
{
    // These match addInvoice: "1.000,00" is 2 × 500 and "40,50" is 1 × 40.5, written with German
    // separators.
    return {"Muster AG", "Meier", "Nr. 2017", QString::fromUtf8("Stück 1"),
            QString::fromUtf8("Lieferung frei Haus – Łódź €"), "1.000,00", "40,50"};
}
