// The invoice as pictures and as one SVG drawing: each page a JPEG, BMP or GIF that Qt's
// reader, file(1) and ImageMagick's identify take for what it is, at 150 dpi, showing the page;
// the SVG valid XML for xmllint with the pictures inside, and drawn by rsvg-convert. A failed
// export puts none of its files in place and leaves no temporary; the later pages of an older,
// longer export of the same name go.
#include "exporthelpers.h"
#include "nofilegrowth.h"

#include <QDir>
#include <QImageReader>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <optional>

class TstImageExport : public QObject {
    Q_OBJECT
private slots:
    void init() { m_f = std::make_unique<InvoiceFixture>(); }
    void cleanup();
    void pagesAsPictures_data();
    void pagesAsPictures();
    void svgDrawing();
    void failureLeavesNoFile_data();
    void failureLeavesNoFile();
    void olderLongerExportGoes();

private:
    std::unique_ptr<InvoiceFixture> m_f;
};

void TstImageExport::cleanup()
{
    const int unexpected = m_f->script->unexpected();
    m_f.reset();
    QCOMPARE(unexpected, 0);
}

// Share of the picture's pixels that are not white: ink of the texts and lines.
double inkShare(const QImage &image)
{
    qint64 ink = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            ink += qGray(image.pixel(x, y)) < 160;
    return double(ink) / ((image.height() / 2) * (image.width() / 2));
}

void TstImageExport::pagesAsPictures_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QString>("fileSays");
    QTest::addColumn<QString>("identifySays");
    QTest::newRow("jpg") << "jpg" << QByteArray("jpeg") << "JPEG image data" << "JPEG 1241 1754";
    QTest::newRow("jpeg") << "jpeg" << QByteArray("jpeg") << "JPEG image data" << "JPEG 1241 1754";
    QTest::newRow("bmp") << "bmp" << QByteArray("bmp") << "PC bitmap" << "BMP3 1241 1754";
    QTest::newRow("gif") << "gif" << QByteArray("gif") << "GIF image data" << "GIF 1241 1754";
}

void TstImageExport::pagesAsPictures()
{
    QFETCH(QString, extension);
    QFETCH(QByteArray, format);
    QFETCH(QString, fileSays);
    QFETCH(QString, identifySays);
    addInvoice(*m_f, true);
    QVERIFY(exportTo(*m_f, m_f->box->path("Rechnung." + extension)));
    const QStringList files = QDir(m_f->box->root()).entryList({"Rechnung*"}, QDir::Files, QDir::Name);
    QVERIFY2(files.size() >= 2 && files.at(1) == "Rechnung_2." + extension, qPrintable(files.join(' ')));
    for (const QString &name : files) {
        QImageReader reader(m_f->box->path(name));
        QCOMPARE(reader.format(), format);
        const QImage page = reader.read();
        QCOMPARE(page.size(), QSize(1241, 1754)); // A4 at 150 dpi
        const double ink = inkShare(page);
        QVERIFY2(ink > 0.005 && ink < 0.2, qPrintable(QString::number(ink)));
        const ToolResult file = runTool("file", {m_f->box->path(name)});
        QVERIFY2(file.out.contains(fileSays), qPrintable(file.out));
        const ToolResult identify = runTool("identify", {"-format", "%m %w %h", m_f->box->path(name)});
        QVERIFY2(identify.ok && identify.out == identifySays, qPrintable(identify.out + identify.err));
    }
}

void TstImageExport::svgDrawing()
{
    addInvoice(*m_f, true);
    const QString svg = m_f->box->path("Rechnung.svg");
    QVERIFY(exportTo(*m_f, svg));
    QCOMPARE(QDir(m_f->box->root()).entryList({"Rechnung*"}), QStringList({"Rechnung.svg"})); // one file
    QVERIFY(runTool("xmllint", {"--noout", svg}).ok);
    const QString text = QString::fromUtf8(m_f->box->readFile("Rechnung.svg"));
    QVERIFY(text.contains("<title>Auftrag</title>"));
    QVERIFY(text.contains(QString::fromUtf8("Stück 62")));
    QVERIFY(text.contains("Nr. 2017"));
    // The logo on each page is embedded as itself: no one-pixel stand-in is left.
    const QRegularExpression embedded("base64,([A-Za-z0-9+/=]+)\"");
    int pictures = 0;
    for (auto it = embedded.globalMatch(text); it.hasNext(); ++pictures) {
        const QImage picture = QImage::fromData(QByteArray::fromBase64(it.next().captured(1).toLatin1()));
        QVERIFY2(picture.width() > 100 && picture.height() > 50, qPrintable(QString("%1x%2").arg(picture.width()).arg(picture.height())));
    }
    QVERIFY2(pictures >= 2, qPrintable(QString::number(pictures)));
    if (QStandardPaths::findExecutable("rsvg-convert").isEmpty())
        QSKIP("rsvg-convert is not installed (librsvg2-bin)");
    const QString png = m_f->box->path("Rechnung.png");
    QVERIFY(runTool("rsvg-convert", {"-o", png, svg}).ok);
    const QImage drawn(png);
    QVERIFY(!drawn.isNull());
    QVERIFY2(drawn.height() > 2 * drawn.width(), qPrintable(QString("%1x%2").arg(drawn.width()).arg(drawn.height())));
    const QImage first = drawn.copy(0, 0, drawn.width(), drawn.width() * 297 / 210).convertToFormat(QImage::Format_RGB32);
    const double ink = inkShare(first);
    QVERIFY2(ink > 0.005 && ink < 0.2, qPrintable(QString::number(ink)));
}

void TstImageExport::failureLeavesNoFile_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("blocked"); // a folder in the way of this file
    QTest::addColumn<bool>("fullDisk");
    QTest::newRow("svg, folder in the way") << "svg" << "Rechnung.svg" << false;
    QTest::newRow("bmp, folder in the way of page 2") << "bmp" << "Rechnung_2.bmp" << false;
    QTest::newRow("gif, full disk") << "gif" << "" << true;
}

// Nothing of the export is put in place, the old file stays, and no temporary is left behind.
void TstImageExport::failureLeavesNoFile()
{
    QFETCH(QString, extension);
    QFETCH(QString, blocked);
    QFETCH(bool, fullDisk);
    addInvoice(*m_f, true);
    const QString old = blocked.isEmpty() ? "Rechnung." + extension : blocked + "/inhalt";
    m_f->box->writeFile(old, "alt");
    m_f->script->ok();
    {
        std::optional<NoFileGrowth> full;
        if (fullDisk)
            QVERIFY(full.emplace().active());
        QVERIFY(!exportTo(*m_f, m_f->box->path("Rechnung." + extension)));
    }
    QVERIFY(m_f->script->texts().last().contains("nicht geschrieben werden"));
    const QString first = old.section('/', 0, 0);
    QCOMPARE(QDir(m_f->box->root()).entryList({"Rechnung*"}), QStringList({first}));
    QCOMPARE(m_f->box->readFile(old), QByteArray("alt"));
}

// The later pages of an older, longer export of the same name go with the new export.
void TstImageExport::olderLongerExportGoes()
{
    for (int n = 2; n <= 6; ++n)
        m_f->box->writeFile(QString("Rechnung_%1.gif").arg(n), "alt");
    m_f->box->writeFile("Rechnung_2.jpg", "ein anderes Format");
    addInvoice(*m_f);
    QVERIFY(exportTo(*m_f, m_f->box->path("Rechnung.gif")));
    QCOMPARE(QDir(m_f->box->root()).entryList({"Rechnung*"}), QStringList({"Rechnung.gif", "Rechnung_2.jpg"}));
}

QTEST_MAIN(TstImageExport)
#include "tst_imageexport.moc"
