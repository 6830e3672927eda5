// RTF written here, opened by a word processor of another project: LibreOffice converts it to
// ODT headless and python3-odf reads the paragraphs and runs back (scripts/setup.sh installs
// both).
#include "rtfreader.h"
#include "rtfwriter.h"
#include "sampledocs.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

using namespace samples;

namespace {

// Waits up to three minutes; returns standard output only on a normal exit with code 0, otherwise
// logs standard error and returns empty, which callers see as no paragraphs.
QByteArray run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    const bool ok = p.waitForFinished(180000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ok)
        qWarning().noquote() << program << args.join(' ') << p.readAllStandardError();
    return ok ? p.readAllStandardOutput() : QByteArray();
}

// The paragraphs of the ODT LibreOffice makes of each RTF file, by file name.
QHash<QString, QList<QJsonObject>> libreOfficeParagraphs(const QTemporaryDir &dir, const QStringList &files)
{
    // A throwaway profile directory, removed when the function returns, keeps soffice from using
    // or locking the user's own LibreOffice profile.
    QTemporaryDir profile;
    QStringList args{"-env:UserInstallation=file://" + profile.path(), "--headless", "--convert-to", "odt",
                     "--outdir", dir.path()};
    // All files go to one soffice call, which writes name.odt next to each name.rtf in dir.
    for (const QString &f : files)
        args << dir.filePath(f + ".rtf");
    run(QStringLiteral("soffice"), args);
    const QString script = dir.filePath(QStringLiteral("odfsummary.py"));
    // Copied out of the Qt resource because python3 cannot open a resource path.
    QFile::copy(QStringLiteral(":/rtf/odfsummary.py"), script);
    QHash<QString, QList<QJsonObject>> result;
    for (const QString &f : files) {
        // The script prints one JSON object per paragraph in document order; blank lines are
        // skipped and a line that is not JSON adds an empty object.
        const QByteArray out = run(QStringLiteral("/usr/bin/python3"), {script, dir.filePath(f + ".odt")});
        for (const QByteArray &line : out.split('\n'))
            if (!line.isEmpty())
                result[f].append(QJsonDocument::fromJson(line).object());
    }
    return result;
}

// runs() checks the run index against the array size before calling this.
QJsonObject runFormat(const QJsonObject &para, int run) { return para["runs"].toArray()[run].toObject()["format"].toObject(); }

} // namespace

class TstRtfLibreOffice : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void paragraphs_data();
    void paragraphs();
    void runs_data();
    void runs();

private:
    // Holds the RTF, ODT and script files for the whole test case; m_paragraphs is filled once in
    // initTestCase and read by every data row.
    QTemporaryDir m_dir;
    QHash<QString, QList<QJsonObject>> m_paragraphs;
};

void TstRtfLibreOffice::initTestCase()
{
    // The names become the file names and the keys of m_paragraphs that the data rows refer to.
    const QList<QPair<QString, void (*)(QTextDocument &)>> docs{{"letterhead", &letterhead}, {"lists", &lists}};
    for (const auto &[name, build] : docs) {
        QTextDocument doc;
        doc.setDefaultFont(kDefault);
        build(doc);
        QFile f(m_dir.filePath(name + ".rtf"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(saveRtf(doc));
    }
    m_paragraphs = libreOfficeParagraphs(m_dir, {"letterhead", "lists"});
    // The letterhead builds four paragraphs; any other count, including none when a tool is
    // missing, stops the test case here with one setup hint instead of failing every row.
    QVERIFY2(m_paragraphs.value("letterhead").size() == 4, "LibreOffice (soffice) and python3-odf are needed; scripts/setup.sh installs them");
}

void TstRtfLibreOffice::paragraphs_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("align");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("right");
    QTest::addColumn<double>("first");
    QTest::addColumn<QString>("list");
    QTest::newRow("centred") << "letterhead" << 0 << "Kolvane GmbH" << "center" << 0.0 << 0.0 << 0.0 << "";
    QTest::newRow("right, right indent") << "letterhead" << 1 << "kursiv unterstrichen weg" << "end" << 0.0 << 36.0 << 0.0 << "";
    QTest::newRow("indents, code page, escapes")
        << "letterhead" << 2 << "Eingerückter Absatz: äöüß € {Klammern} \\ Schrägstrich" << "start" << 54.0 << 18.0 << 27.0 << "";
    QTest::newRow("justified, hanging") << "letterhead" << 3 << "Blocksatz mit hängender Zeile" << "justify" << 18.0 << 0.0 << -9.0 << "";
    QTest::newRow("before the list") << "lists" << 0 << "Vorher" << "start" << 0.0 << 0.0 << 0.0 << "";
    // A left of −1 marks a list item, whose expected left indent paragraphs() derives from Qt's
    // list indentation instead of a fixed value.
    QTest::newRow("bullet") << "lists" << 1 << "Erster Punkt" << "start" << -1.0 << 0.0 << -18.0 << "bullet";
    QTest::newRow("second bullet") << "lists" << 2 << "Zweiter Punkt" << "start" << -1.0 << 0.0 << -18.0 << "bullet";
    QTest::newRow("numbered") << "lists" << 3 << "Eins" << "start" << -1.0 << 0.0 << -18.0 << "number";
    QTest::newRow("second numbered") << "lists" << 4 << "Zwei" << "start" << -1.0 << 0.0 << -18.0 << "number";
    QTest::newRow("after the list") << "lists" << 5 << "Nachher" << "start" << 0.0 << 0.0 << 0.0 << "";
}

void TstRtfLibreOffice::paragraphs()
{
    QFETCH(QString, file);
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(QString, align);
    QFETCH(double, left);
    QFETCH(double, right);
    QFETCH(double, first);
    QFETCH(QString, list);
    const QList<QJsonObject> paras = m_paragraphs.value(file);
    QVERIFY(index < paras.size());
    const QJsonObject p = paras[index];
    QCOMPARE(p["text"].toString(), text);
    QCOMPARE(p["align"].toString(), align);
    // A list item's text starts where Qt puts it: one list indentation in.
    const double expectedLeft = left < 0 ? QTextDocument().indentWidth() / rtfLayoutUnitsPerPoint() : left;
    // The 0.6 pt tolerance absorbs rounding between layout units, RTF's twips and the ODT's
    // lengths.
    QVERIFY2(qAbs(p["left"].toDouble() - expectedLeft) < 0.6, qPrintable(QString::number(p["left"].toDouble())));
    QVERIFY2(qAbs(p["right"].toDouble() - right) < 0.6, qPrintable(QString::number(p["right"].toDouble())));
    QVERIFY2(qAbs(p["first"].toDouble() - first) < 0.6, qPrintable(QString::number(p["first"].toDouble())));
    // A JSON boolean in "list" counts as no list and compares equal to an empty expected value.
    QCOMPARE(p["list"].isBool() ? QString() : p["list"].toString(), list);
}

void TstRtfLibreOffice::runs_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("para");
    QTest::addColumn<int>("run");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("bold") << "letterhead" << 0 << 0 << "Kolvane GmbH" << "weight" << "bold";
    QTest::newRow("size") << "letterhead" << 0 << 0 << "Kolvane GmbH" << "size" << "16";
    QTest::newRow("colour") << "letterhead" << 0 << 0 << "Kolvane GmbH" << "color" << "#1f4e79";
    QTest::newRow("font") << "letterhead" << 0 << 0 << "Kolvane GmbH" << "font" << "Liberation Serif";
    QTest::newRow("italic") << "letterhead" << 1 << 0 << "kursiv" << "style" << "italic";
    // An expected empty value means the key is absent: runs() turns an undefined JSON value into
    // an empty string.
    QTest::newRow("not italic") << "letterhead" << 1 << 1 << " " << "style" << "";
    QTest::newRow("underline") << "letterhead" << 1 << 2 << "unterstrichen" << "underline" << "solid";
    QTest::newRow("underline's size") << "letterhead" << 1 << 2 << "unterstrichen" << "size" << "12";
    QTest::newRow("strike") << "letterhead" << 1 << 3 << " weg" << "strike" << "solid";
    QTest::newRow("red") << "letterhead" << 1 << 3 << " weg" << "color" << "#ff0000";
    QTest::newRow("small") << "letterhead" << 3 << 0 << "Blocksatz mit hängender Zeile" << "size" << "8";
    QTest::newRow("bold item") << "lists" << 2 << 0 << "Zweiter Punkt" << "weight" << "bold";
    QTest::newRow("plain item") << "lists" << 1 << 0 << "Erster Punkt" << "weight" << "";
}

void TstRtfLibreOffice::runs()
{
    QFETCH(QString, file);
    QFETCH(int, para);
    QFETCH(int, run);
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(QString, value);
    const QList<QJsonObject> paras = m_paragraphs.value(file);
    QVERIFY(para < paras.size());
    const QJsonArray runs = paras[para]["runs"].toArray();
    QVERIFY(run < runs.size());
    QCOMPARE(runs[run].toObject()["text"].toString(), text);
    const QJsonValue v = runFormat(paras[para], run)[key];
    // Numbers are compared as text, so a size of 16 reads as "16", and a missing key gives "".
    const QString got = v.isDouble() ? QString::number(v.toDouble()) : v.toString();
    QCOMPARE(got, value);
}

QTEST_MAIN(TstRtfLibreOffice)
#include "tst_rtflibreoffice.moc"
