// The compound file around the Excel 97 workbook, read back by xlrd's reader of the container:
// small streams padded past the mini-stream limit, streams that need more than one sector of
// the allocation table, and one too large for the header's list of them refused.
#include "compoundfile.h"
#include "errors.h"
#include "exporthelpers.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QTest>

class TstCompoundFile : public QObject {
    Q_OBJECT
private slots:
    void streamReadBack_data();
    void streamReadBack();
    void tooLargeIsRefused();
};

void TstCompoundFile::streamReadBack_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("tiny, padded") << 10;
    QTest::newRow("at the mini-stream limit") << 4096;
    QTest::newRow("odd size") << 5000;
    QTest::newRow("two table sectors") << 70000;
    QTest::newRow("many table sectors") << 1500000;
}

void TstCompoundFile::streamReadBack()
{
    QFETCH(int, size);
    QByteArray stream;
    for (int i = 0; i < size; ++i)
        stream.append(char('a' + (i * 7 + i / 511) % 26));
    QTemporaryDir dir;
    QFile file(dir.filePath("c.xls"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(report::compoundFile("Workbook", stream));
    file.close();
    const ToolResult r = runPython("import sys, hashlib\n"
                                   "from xlrd import compdoc\n"
                                   "doc = compdoc.CompDoc(open(sys.argv[1], 'rb').read(), logfile=sys.stderr)\n"
                                   "s = bytes(doc.get_named_stream('Workbook'))[:int(sys.argv[2])]\n"
                                   "print(hashlib.sha1(s).hexdigest())",
                                   {file.fileName(), QString::number(size)});
    QVERIFY2(r.ok, qPrintable(r.err));
    QVERIFY2(!r.err.contains("WARNING"), qPrintable(r.err));
    QCOMPARE(r.out.trimmed(), QString(QCryptographicHash::hash(stream, QCryptographicHash::Sha1).toHex()));
}

void TstCompoundFile::tooLargeIsRefused()
{
    // 109 sectors of the allocation table, listed in the header, reach about 7 MB.
    QVERIFY_THROWS_EXCEPTION(Error, report::compoundFile("Workbook", QByteArray(7'200'000, 'x')));
}

QTEST_MAIN(TstCompoundFile)
#include "tst_compoundfile.moc"
