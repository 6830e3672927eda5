// The pictures of a rich text (a letterhead's logo) found for the word processor exports.
#include "pagetexts.h"
#include "reportfonts.h"

#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>

using namespace report;

class TstPageTexts : public QObject {
    Q_OBJECT
private slots:
    void pictureSizes_data();
    void pictureSizes();
};

void TstPageTexts::pictureSizes_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<QSizeF>("expected"); // in the text's pixels
    QTest::newRow("as told") << 40.0 << 30.0 << QSizeF(40, 30);
    QTest::newRow("nothing told: its own pixels") << 0.0 << 0.0 << QSizeF(96, 48);
    QTest::newRow("width told: height by its aspect") << 48.0 << 0.0 << QSizeF(48, 24);
    QTest::newRow("height told: width by its aspect") << 0.0 << 12.0 << QSizeF(24, 12);
}

// A picture without a size in its text is drawn at its own size; the exports take that size
// rather than none, which left the logo out.
void TstPageTexts::pictureSizes()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(QSizeF, expected);
    auto document = std::make_shared<QTextDocument>();
    QImage logo(96, 48, QImage::Format_RGB32);
    logo.fill(Qt::red);
    document->addResource(QTextDocument::ImageResource, QUrl("logo"), logo);
    QTextImageFormat format;
    format.setName("logo");
    if (width > 0)
        format.setWidth(width);
    if (height > 0)
        format.setHeight(height);
    QTextCursor(document.get()).insertImage(format);
    document->setTextWidth(2000);
    RichTextItem item;
    item.rect = QRectF(10, 10, 100, 50);
    item.document = document;
    const QList<PictureItem> pictures = richTextPictures(item);
    QCOMPARE(pictures.size(), 1);
    QCOMPARE(pictures.first().rect.width() * kDotsPerMm, expected.width());
    QCOMPARE(pictures.first().rect.height() * kDotsPerMm, expected.height());
}

QTEST_MAIN(TstPageTexts)
#include "tst_pagetexts.moc"
