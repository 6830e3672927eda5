// Pictures saved in the format their file name asks for.
#include "files.h"
#include "gifwriter.h"
#include "picture.h"
#include "sandbox.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QTest>

namespace {
// The sample is 40 x 20: a red left square, a blue top-right quarter and white elsewhere. The
// tests probe pixel (5,5), deep inside the red square, so that JPEG loss and GIF dithering still
// leave it clearly red.
QImage sampleImage()
{
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.fillRect(0, 0, 20, 20, QColor(200, 30, 30));
    p.fillRect(20, 0, 20, 10, QColor(30, 30, 200));
    return img;
}

// A missing file gives an empty array, so the checks that follow fail instead of reading garbage.
QByteArray fileBytes(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TstPicture : public QObject {
    Q_OBJECT
private slots:
    void saveImage_data();
    void saveImage();
    void conversionsInPlace();
    void jpegQuality();
    void emptyPicture();
    void gifRoundTrip();
};

// writtenAs is the name actually written, and it differs from target only for ".jpeg", which is
// saved as ".jpg". unchanged says the stored bytes go out as they are, which happens for the same
// format and for an unknown extension.
void TstPicture::saveImage_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("writtenAs"); // file written
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("unchanged");
    QTest::newRow("jpeg to png") << "jpg" << "out.png" << "out.png" << "png" << false;
    QTest::newRow("jpeg to jpg") << "jpg" << "out.jpg" << "out.jpg" << "jpg" << true;
    QTest::newRow("png to jpeg") << "png" << "out.jpeg" << "out.jpg" << "jpg" << false;
    QTest::newRow("png to bmp") << "png" << "out.bmp" << "out.bmp" << "bmp" << false;
    QTest::newRow("bmp to gif") << "bmp" << "out.gif" << "out.gif" << "gif" << false;
    QTest::newRow("jpeg to gif") << "jpg" << "out.gif" << "out.gif" << "gif" << false;
    QTest::newRow("png to unknown") << "png" << "out.dat" << "out.dat" << "png" << true;
}

void TstPicture::saveImage()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QString, writtenAs);
    QFETCH(QString, kind);
    QFETCH(bool, unchanged);
    Sandbox box;
    // The JPEG source is encoded at quality 90; the other formats get 100.
    Picture pic = Picture::fromImage(sampleImage(), source, source == "jpg" ? 90 : 100);
    const QByteArray original = pic.data();
    QVERIFY(SaveImage(pic, box.path(target)));
    const QByteArray written = fileBytes(box.path(writtenAs));
    QCOMPARE(FileKindOf(written), kind);
    QCOMPARE(written == original, unchanged);
    const QImage back = QImage::fromData(written);
    QCOMPARE(back.size(), QSize(40, 20));
    const QColor red = back.pixelColor(5, 5);
    // The loose thresholds allow for lossy encoding. On failure, the message shows the colour that
    // was actually read.
    QVERIFY2(red.red() > 150 && red.green() < 90 && red.blue() < 90, qPrintable(red.name()));
}

// SaveAsPng, SaveAsGif and SaveAsBmp without a file name convert the Picture in place, changing
// both its format and its data. Each step here starts from the result of the previous one.
void TstPicture::conversionsInPlace()
{
    Picture pic = Picture::fromImage(sampleImage(), "jpg");
    QVERIFY(SaveAsPng(pic));
    QCOMPARE(pic.format(), QString("png"));
    QVERIFY(SaveAsGif(pic));
    QCOMPARE(pic.format(), QString("gif"));
    QCOMPARE(FileKindOf(pic.data()), QString("gif"));
    QVERIFY(SaveAsBmp(pic));
    QCOMPARE(pic.format(), QString("bmp"));
    QCOMPARE(pic.image().size(), QSize(40, 20));
}

// The computed pattern gives JPEG detail to compress, so quality changes the size. low is copied
// from high before either one is encoded.
void TstPicture::jpegQuality()
{
    QImage noisy(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            noisy.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x + y * 53) % 256));
    Picture high = Picture::fromImage(noisy, "bmp");
    Picture low = high;
    QVERIFY(SaveAsJpeg(high, {}, 100));
    QVERIFY(SaveAsJpeg(low, {}, 20));
    QVERIFY(low.data().size() < high.data().size());
    Picture out = Picture::fromImage(noisy, "bmp");
    QVERIFY(SaveAsJpeg(out, {}, 0)); // outside 1..100 counts as 100
    // An equal size shows that quality 0 was encoded exactly like 100.
    QCOMPARE(out.data().size(), high.data().size());
}

void TstPicture::emptyPicture()
{
    Sandbox box;
    Picture none;
    // With nothing to save, PNG, JPEG and GIF return false rather than writing a file.
    QVERIFY(!SaveAsPng(none, box.path("a.png")));
    QVERIFY(!SaveAsJpeg(none, box.path("a.jpg")));
    QVERIFY(!SaveAsGif(none, box.path("a.gif")));
    QVERIFY(SaveAsBmp(none)); // an empty bitmap of 200 x 40
    QCOMPARE(none.image().size(), QSize(200, 40));
}

void TstPicture::gifRoundTrip()
{
    // The result can only be checked if Qt's image reader has a GIF plugin.
    if (!QImageReader::supportedImageFormats().contains("gif"))
        QSKIP("this Qt reads no GIF");
    // Many colours and a long run exercise the code size growth and the table reset.
    QImage img(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb((x * 7) % 256, (y * 13) % 256, ((x ^ y) * 3) % 256));
    const QImage back = QImage::fromData(EncodeGif(img), "GIF");
    QCOMPARE(back.size(), img.size());
    // The writer reduces colours with Qt's ordered dither (a page of a report in a few milliseconds).
    const QImage indexed = img.convertToFormat(QImage::Format_Indexed8, Qt::OrderedDither);
    // The check samples every 17th row and every 13th column. Each sample must equal Qt's
    // ordered-dither conversion, so the encoding must keep every indexed pixel exactly.
    for (int y = 0; y < img.height(); y += 17)
        for (int x = 0; x < img.width(); x += 13)
            QCOMPARE(back.pixel(x, y), indexed.pixel(x, y));
}

// QTEST_MAIN is used rather than the GUI-less variant because painting and the image plugins run
// under a QGuiApplication here.
QTEST_MAIN(TstPicture)
#include "tst_picture.moc"
