// The invoice as RTF and as DOCX, read by LibreOffice: converted to PDF (its text export leaves
// frames out) each holds every line of a six-page invoice's words and amounts on its page at
// its place, each whole where the
// invoice's own PDF puts it, the logo and the letterhead's picture as PNG pictures, and the
// lines and boxes where the PDF draws them. unrtf and python3-docx read the same words.
#include "docxexport.h"
#include "exporthelpers.h"

#include <QDir>
#include <QImage>
#include <QStandardPaths>
#include <QTest>

class TstWordExport : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void readersFindTheTexts_data();
    void readersFindTheTexts();
    void looksLikeThePdf_data();
    void looksLikeThePdf();
    void charactersXmlRefusesAreLeftOut();

private:
    // Our PDF and LibreOffice's of the export of a one-page invoice; false when one failed.
    bool ourPdfAndTheirs(const QString &extension, bool letterhead, QString *ours, QString *theirs);

    std::unique_ptr<InvoiceFixture> m_f;
};

void TstWordExport::init()
{
    if (QStandardPaths::findExecutable("soffice").isEmpty())
        QSKIP("LibreOffice is not installed (libreoffice-writer-nogui)");
    m_f = std::make_unique<InvoiceFixture>();
}

void TstWordExport::cleanup()
{
    const int unexpected = m_f->script->unexpected();
    m_f.reset();
    QCOMPARE(unexpected, 0);
}

void TstWordExport::readersFindTheTexts_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("reader");
    QTest::newRow("rtf") << "rtf" << "unrtf";
    QTest::newRow("docx") << "docx" << "python3-docx";
}

void TstWordExport::looksLikeThePdf_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("letterhead");
    QTest::newRow("rtf") << "rtf" << false;
    QTest::newRow("docx") << "docx" << false;
    QTest::newRow("rtf letterhead") << "rtf" << true;
    QTest::newRow("docx letterhead") << "docx" << true;
}

bool TstWordExport::ourPdfAndTheirs(const QString &extension, bool letterhead, QString *ours, QString *theirs)
{
    if (letterhead)
        addLetterhead(*m_f);
    addInvoice(*m_f);
    *ours = m_f->box->path("Rechnung.pdf");
    if (!exportTo(*m_f, *ours) || !exportTo(*m_f, m_f->box->path("Rechnung." + extension)))
        return false;
    *theirs = convertWithLibreOffice(m_f->box->path("Rechnung." + extension), "pdf", m_f->box->path("out"));
    return !theirs->isEmpty() && pdfPageCount(*theirs) == 1;
}

// The text another project's reader finds in the file.
QString readerText(const QString &reader, const QString &file)
{
    if (reader == "unrtf")
        return QString::fromLatin1(runTool("unrtf", {"--text", file}).outBytes);
    return runPython("import sys, docx\n"
                     "print('\\n'.join(p.text for p in docx.Document(sys.argv[1]).paragraphs))",
                     {file})
        .out;
}

// A page of a PDF as a grey picture at dpi.
QImage greyPage(const QString &pdf, int dpi)
{
    const QString base = pdf + QString("-%1").arg(dpi);
    if (!runTool("pdftoppm", {"-r", QString::number(dpi), "-gray", "-png", "-singlefile", "-f", "1", "-l", "1", pdf, base}).ok)
        return {};
    return QImage(base + ".png").convertToFormat(QImage::Format_Grayscale8);
}

int px(double mm, int dpi)
{
    return qRound(mm / 25.4 * dpi);
}

// Whether the picture has ink (a grey darker than limit) in the area, in mm.
bool inked(const QImage &page, const QRectF &mm, int dpi, int limit)
{
    for (int y = px(mm.top(), dpi); y <= px(mm.bottom(), dpi); ++y)
        for (int x = px(mm.left(), dpi); x <= px(mm.right(), dpi); ++x)
            if (page.valid(x, y) && qGray(page.pixel(x, y)) < limit)
                return true;
    return false;
}

// The picture is PNG: in RTF a PNG blip, in DOCX a PNG file of the package.
bool hasPngPicture(const QString &file, const QString &extension)
{
    if (extension == "rtf") {
        QFile rtf(file);
        return rtf.open(QIODevice::ReadOnly) && rtf.readAll().contains("{\\pict\\pngblip");
    }
    return runPython("import sys, zipfile\n"
                     "z = zipfile.ZipFile(sys.argv[1])\n"
                     "assert z.read('word/media/image1.png').startswith(b'\\x89PNG')\n"
                     "assert b'r:embed=\"rIdImage1\"' in z.read('word/document.xml')",
                     {file})
        .ok;
}

void TstWordExport::readersFindTheTexts()
{
    QFETCH(QString, extension);
    QFETCH(QString, reader);
    addLongInvoice(*m_f);
    const QString file = m_f->box->path("Rechnung." + extension);
    QVERIFY(exportTo(*m_f, file));
    QVERIFY(hasPngPicture(file, extension));
    const QString converted = convertWithLibreOffice(file, "pdf", m_f->box->path("out"));
    QVERIFY(!converted.isEmpty());
    QVERIFY(exportTo(*m_f, m_f->box->path("Rechnung.pdf")));
    QCOMPARE(pdfPageCount(m_f->box->path("Rechnung.pdf")), 6);
    // Every position, carry-over and footer of the six pages, on its page and at its place.
    const QString line = lineMissing(m_f->box->path("Rechnung.pdf"), converted, true);
    QVERIFY2(line.isEmpty(), qPrintable(line));
    const QString text = pdfText(converted);
    for (const QString &expected : invoiceTexts() + QStringList{QString::fromUtf8("Stück 62")})
        QVERIFY2(text.contains(expected), qPrintable(expected + "\n" + text));
    // Every word and amount of our PDF's pages, read by the reader of another project. unrtf's
    // text output is Latin-1 and has "?" for every other character, so it is asked only for the
    // words written in Latin-1.
    const QString read = readerText(reader, file);
    int words = 0;
    for (int page = 1; page <= pdfPageCount(m_f->box->path("Rechnung.pdf")); ++page)
        for (const PdfWord &w : pdfWords(m_f->box->path("Rechnung.pdf"), page)) {
            if (reader == "unrtf" && std::any_of(w.text.cbegin(), w.text.cend(), [](QChar c) { return c.unicode() > 0xff; }))
                continue;
            QVERIFY2(read.contains(w.text), qPrintable(QString("%1 (page %2)\n%3").arg(w.text).arg(page).arg(read)));
            ++words;
        }
    QVERIFY(words > 1000);
}

// Each word of ours at its place in theirs, and whole: a frame another one covers shows "500,"
// for "500,00" while the text beneath stays whole, so the outer edges of its first and last
// letter must show ink. The first word that is not, or empty.
QString wordMovedOrCut(const QString &ours, const QString &theirs)
{
    constexpr int dpi = 100;
    const QImage page = greyPage(theirs, dpi);
    const QList<PdfWord> theirWords = pdfWords(theirs, 1);
    for (const PdfWord &a : pdfWords(ours, 1)) {
        const auto b = std::find_if(theirWords.cbegin(), theirWords.cend(), [&a](const PdfWord &w) {
            return w.text == a.text && std::abs(a.xMin - w.xMin) < 1.5 && std::abs(a.yMin - w.yMin) < 1.5;
        });
        if (b == theirWords.cend())
            return a.text + QString(" is not near %1,%2").arg(a.xMin).arg(a.yMin);
        const double edge = 0.4 * (b->xMax - b->xMin) / a.text.size(); // of a letter
        if (!inked(page, QRectF(b->xMin, b->yMin, edge, b->yMax - b->yMin), dpi, 160) ||
            !inked(page, QRectF(b->xMax - edge, b->yMin, edge, b->yMax - b->yMin), dpi, 160))
            return a.text + " is cut";
    }
    return {};
}

// Lines, filled boxes and pictures: outside the words, where our PDF has ink theirs has it too
// (within a millimetre), and the other way round. What differs, or empty.
QString drawingsApart(const QString &ours, const QString &theirs)
{
    constexpr int dpi = 50;
    const QImage a = greyPage(ours, dpi), b = greyPage(theirs, dpi);
    if (a.isNull() || a.size() != b.size())
        return "the pages differ in size";
    QImage words(a.size(), QImage::Format_Grayscale8);
    words.fill(0);
    for (const QString &pdf : {ours, theirs})
        for (const PdfWord &w : pdfWords(pdf, 1))
            for (int y = px(w.yMin - 0.6, dpi); y <= px(w.yMax + 0.6, dpi); ++y)
                for (int x = px(w.xMin - 0.6, dpi); x <= px(w.xMax + 0.6, dpi); ++x)
                    if (words.valid(x, y))
                        words.setPixel(x, y, 1);
    const auto missing = [&](const QImage &from, const QImage &in, const char *what) {
        int ink = 0, missed = 0;
        for (int y = 0; y < from.height(); ++y)
            for (int x = 0; x < from.width(); ++x) {
                if (qGray(from.pixel(x, y)) >= 200 || qGray(words.pixel(x, y)) != 0)
                    continue;
                ++ink;
                if (!inked(in, QRectF((x - 2) * 25.4 / dpi, (y - 2) * 25.4 / dpi, 4 * 25.4 / dpi, 4 * 25.4 / dpi), dpi, 220))
                    ++missed;
            }
        return missed <= ink / 1000 ? QString() : QString("%1 of %2 dots of ink %3").arg(missed).arg(ink).arg(what);
    };
    const QString lost = missing(a, b, "of our PDF are missing");
    return lost.isEmpty() ? missing(b, a, "are not in our PDF") : lost;
}

void TstWordExport::looksLikeThePdf()
{
    QFETCH(QString, extension);
    QFETCH(bool, letterhead);
    QString ours, theirs;
    QVERIFY(ourPdfAndTheirs(extension, letterhead, &ours, &theirs));
    const QString word = wordMovedOrCut(ours, theirs);
    QVERIFY2(word.isEmpty(), qPrintable(word));
    const QString drawings = drawingsApart(ours, theirs);
    QVERIFY2(drawings.isEmpty(), qPrintable(drawings));
    const QList<PdfWord> ourWords = pdfWords(ours, 1);
    QStringList expected = {"Rechnung", "Meier", "Preis", "500,00", "1.000,00", "1.120,62", "Seite"};
    if (letterhead)
        expected += {"Holzwerk", "Schreinerei", QString::fromUtf8("Sägestrasse")};
    for (const QString &text : expected)
        QVERIFY2(std::any_of(ourWords.cbegin(), ourWords.cend(), [&text](const PdfWord &w) { return w.text == text; }),
                 qPrintable(text));
}

// Control characters pasted from elsewhere and half a character would make the document's XML
// malformed, and Word refuses such a file: they are left out, the rest of the text stays.
void TstWordExport::charactersXmlRefusesAreLeftOut()
{
    using namespace report;
    TextItem t;
    t.rect = QRectF(20, 20, 100, 6);
    t.text = QString("Pos\x01ten\x0B") + QChar(0xD83D) + "Ende " + QString::fromUtf8("\xF0\x9F\x98\x80");
    t.style.font = QFont("Liberation Sans");
    t.lineBottoms = {4.5};
    PreparedPage page;
    page.size = QSizeF(210, 297);
    page.items = {t};
    PreparedReport report;
    report.pages = {page};
    m_f->box->writeFile("zeichen.docx", docxExport(report, "Kolvane"));
    const ToolResult r = runPython("import sys, zipfile, xml.dom.minidom\n"
                                   "d = xml.dom.minidom.parseString(zipfile.ZipFile(sys.argv[1]).read('word/document.xml'))\n"
                                   "sys.stdout.write(''.join(n.data for n in d.getElementsByTagName('w:t')[0].childNodes))\n",
                                   {m_f->box->path("zeichen.docx")});
    QVERIFY2(r.ok, qPrintable(r.err));
    QCOMPARE(r.out, QString("PostenEnde ") + QString::fromUtf8("\xF0\x9F\x98\x80"));
}

QTEST_MAIN(TstWordExport)
#include "tst_wordexport.moc"
