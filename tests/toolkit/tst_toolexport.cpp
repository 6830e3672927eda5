// The export dialogs of the data tool window: the save-file question, the export through the
// field choice and a file, the workbook for the spreadsheet program and its way out to the
// spreadsheet stream. Files are read back by programs of other projects.
#include "dialogscript.h"
#include "nofilegrowth.h"
#include "platformtexts.h"
#include "sandbox.h"
#include "scriptedprompter.h"
#include "tdbnavi.h"
#include "tdbtool.h"
#include "testtables.h"
#include "widgetprompter.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>

using namespace db;

namespace {

// Entries are description|pattern pairs joined by '|' and counted from 1 in the tests: 1 txt, 2
// csv, 3 xls, 4 xlsx, 5 htm, 6 xml. For example, entry 3 turns the name /d.v/x into /d.v/x.xls.
const QString kExportFilter = "Textdatei (txt)|*.txt|Datei (csv)|*.csv|Excel (xls)|*.xls|"
                              "Excel-Arbeitsmappe (xlsx)|*.xlsx|HTML (htm)|*.htm|XML (xml)|*.xml";

// Three records of the table aKunde whose values each format must escape or keep: an ampersand,
// markup, the semicolon delimiter, double quotes, and a CR LF line break in the first record. The
// second record has fewer values and its last two are null, so every reader shows how a null
// number comes out.
std::unique_ptr<Dataset> customers()
{
    return makeTable({{1, "Müller & Co", "Zürich", 2.25, 1234.5, true, QDate(2026, 12, 14), "Zeile1\r\nZeile2"},
                      {2, "<b>Meier</b>; Söhne", "Bern \"Ost\"", QVariant(), QVariant()},
                      {3, "Huber", "Thun", 0.5, 10.0, false, QDate(2025, 1, 31)}},
                     "aKunde");
}

// Builds n records numbered 1 to n with derived numbers; record 4, for example, holds 2.0 and 5.0.
// The count matters more than the values, since it makes an export long enough to be stopped in
// its progress window.
std::unique_ptr<Dataset> manyRows(int n)
{
    QList<QVariantList> rows;
    for (int i = 1; i <= n; ++i)
        rows.append({i, QString("N%1").arg(i), "Bern", i * 0.5, i * 1.25});
    return makeTable(rows);
}

QByteArray python(const QString &script, const QStringList &args)
{
    QProcess p;
    p.start("/usr/bin/python3", QStringList{"-c", script} + args);
    // Waits up to two minutes, and only a normal exit with code 0 counts. On failure the error
    // output is logged and the text "failed" is returned, so the caller's comparison with the
    // expected reader output fails visibly.
    const bool ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ok)
        qWarning().noquote() << p.readAllStandardError();
    return ok ? p.readAllStandardOutput() : QByteArray("failed");
}

// Every file below the folder, relative names.
QStringList filesBelow(const QString &folder)
{
    QStringList out;
    // Hidden files are listed too and subfolders are walked, so a leftover file of any name below
    // the folder is found.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out.append(QDir(folder).relativeFilePath(it.next()));
    return out;
}

// The field choice answered as it comes (all fields ticked, in their order).
void acceptChoice(DialogScript &script)
{
    // Accepting unchanged keeps every field ticked, so the export writes every listed field.
    script.inspect([](QDialog &d) { d.accept(); });
}

} // namespace

// Each test slot runs with a fresh sandbox and tool, made in init and dropped in cleanup. m_tmp is
// the one temporary folder for the whole run, where workbooks for the spreadsheet opener are
// written. It is emptied after every test, so the tests that expect it to be empty see only their
// own files.
class TstToolExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void filterExtensionRule_data();
    void filterExtensionRule();
    void appendedExtensionAsksBeforeReplacing();
    void exportReadBack_data();
    void exportReadBack();
    void exportCancelledWritesNothing();
    void exportUnwritableFileToldInGerman_data();
    void exportUnwritableFileToldInGerman();
    void excelOpensWorkbook();
    void excelFallsBackToSpreadsheetStream();
    void excelCancelLeavesNoFile();
    void excelFileFollowsItsExtension_data();
    void excelFileFollowsItsExtension();
    void codePageMissesNamedAndUtf8Offered_data();
    void codePageMissesNamedAndUtf8Offered();
    void spreadsheetFallbackInRealDialogs();
    void excelWorkbookNotWrittenIsTold();
    void navigatorItemsExport();

private:
    std::unique_ptr<Sandbox> m_box;
    std::unique_ptr<TdbTool> m_tool;
    // Path of the temporary folder that initTestCase sets as TMPDIR.
    QString m_tmp;
};

void TstToolExport::initTestCase()
{
    // The workbooks for the spreadsheet program land below the temporary folder.
    static QTemporaryDir tmp;
    // The folder object is static so it outlives initTestCase and is removed only when the program
    // ends; a local object would delete the folder on return.
    m_tmp = tmp.path();
    // TMPDIR is what the platform's temporary-folder lookup reads, so files the tool puts in the
    // temporary folder land here, where the tests can list and empty them.
    qputenv("TMPDIR", QFile::encodeName(m_tmp));
}

void TstToolExport::init()
{
    m_box = std::make_unique<Sandbox>();
    m_tool = std::make_unique<TdbTool>();
    // The global dbTool points at this test's tool. Cleanup sets it to null before the tool is
    // destroyed, so it never points at a deleted tool.
    dbTool = m_tool.get();
}

void TstToolExport::cleanup()
{
    // Several tests install an opener that captures their locals by reference. Clearing it keeps a
    // later test from calling into a finished test's stack.
    TdbTool::setSpreadsheetOpener({});
    dbTool = nullptr;
    m_tool.reset();
    m_box.reset();
    // Only files are removed; folders stay. Without this step, a workbook left by one test would
    // make the empty-folder checks of excelCancelLeavesNoFile and excelWorkbookNotWrittenIsTold
    // fail.
    for (const QString &f : filesBelow(m_tmp))
        QFile::remove(m_tmp + "/" + f);
}

void TstToolExport::filterExtensionRule_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("defaultExt");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("result");
    // A filter whose second entry matches any file: that pattern gives no extension, so the
    // default one is used.
    const QString text = "Textdatei (*.txt)|*.txt|alle Dateien (*.*)|*.*";
    QTest::newRow("second entry") << kExportFilter << "txt" << "/d/x" << 2 << "/d/x.csv";
    QTest::newRow("xml entry") << kExportFilter << "txt" << "/d/x" << 6 << "/d/x.xml";
    QTest::newRow("first entry") << kExportFilter << "txt" << "/d/x" << 1 << "/d/x.txt";
    // Entries 0 and 9 lie outside 1 to 6, so the default extension txt is appended instead.
    QTest::newRow("entry not known") << kExportFilter << "txt" << "/d/x" << 0 << "/d/x.txt";
    QTest::newRow("entry beyond the filter") << kExportFilter << "txt" << "/d/x" << 9 << "/d/x.txt";
    // A name that already has an extension keeps it, even when the chosen entry stands for another
    // one (htm).
    QTest::newRow("own extension kept") << kExportFilter << "txt" << "/d/x.dat" << 5 << "/d/x.dat";
    // The dot in the folder name is not taken as the file's extension, so .xls is still appended.
    QTest::newRow("dotted folder") << kExportFilter << "txt" << "/d.v/x" << 3 << "/d.v/x.xls";
    // Of several patterns in one entry the first counts: *.csv, not the default txt.
    QTest::newRow("first of several patterns") << "Text (txt,csv)|*.csv;*.txt" << "txt" << "/d/x" << 1 << "/d/x.csv";
    QTest::newRow("any file: default") << text << "txt" << "/d/x" << 2 << "/d/x.txt";
    QTest::newRow("xls fallback") << "Exceldatei (xls)|*.xls" << "xls" << "/d/Tabelle" << 1 << "/d/Tabelle.xls";
    // An empty name stands for a cancelled dialog and yields an empty result.
    QTest::newRow("cancelled") << kExportFilter << "txt" << "" << 2 << "";
}

void TstToolExport::filterExtensionRule()
{
    QFETCH(QString, filter);
    QFETCH(QString, defaultExt);
    QFETCH(QString, chosen);
    QFETCH(int, entry);
    QFETCH(QString, result);
    ScriptedPrompter p;
    // The prompter will answer the next file question with this name and filter entry.
    p.chooseFile(chosen, entry);
    QCOMPARE(m_tool->getSvFile({}, defaultExt, filter), result);
    // Exactly one save question is asked, and it receives the filter and the default extension
    // exactly as passed.
    QCOMPARE(p.filesAsked().size(), 1);
    QCOMPARE(p.filesAsked().first().kind, FileRequest::Kind::Save);
    QCOMPARE(p.filesAsked().first().filter, filter);
    QCOMPARE(p.filesAsked().first().defaultExtension, defaultExt);
    QCOMPARE(p.unexpected(), 0);
}

void TstToolExport::appendedExtensionAsksBeforeReplacing()
{
    m_box->writeFile("alt.csv", "bleibt");
    const QString name = m_box->path("alt");
    ScriptedPrompter p;
    // The typed name alt has no extension; entry 2 makes it alt.csv, which exists. So the
    // overwrite question comes up even though the typed name itself does not exist, and No gives
    // an empty result.
    p.chooseFile(name, 2).no();
    QCOMPARE(m_tool->getSvFile({}, "txt", kExportFilter), QString());
    QCOMPARE(p.texts(), QStringList{"Datei überschreiben?"});
    p.chooseFile(name, 2).yes();
    QCOMPARE(m_tool->getSvFile({}, "txt", kExportFilter), name + ".csv");
    // Answering yes only yields the name; the file itself is still untouched afterwards.
    QCOMPARE(m_box->readFile("alt.csv"), QByteArray("bleibt"));
    QCOMPARE(p.unexpected(), 0);
}

void TstToolExport::exportReadBack_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QByteArray>("expected");
    // CSV is compared byte for byte. Preis was left out, and numbers use a decimal comma with two
    // places, so 1234.5 becomes 1234,50. The values with a semicolon or quotes are quoted, with
    // inner quotes doubled. The null Betrag leaves an empty field after the last semicolon, and
    // lines end in CR LF.
    QTest::newRow("csv") << 2 << "kunden.csv" << ""
                         << QByteArray("Name;Ort;Betrag\r\nM\xfcller & Co;Z\xfcrich;1234,50\r\n"
                                       "\"<b>Meier</b>; S\xf6hne\";\"Bern \"\"Ost\"\"\";\r\nHuber;Thun;10,00\r\n");
    // Reads the text of every Name element. The ampersand and the markup come back as plain text,
    // so the writer escaped them.
    QTest::newRow("xml") << 6 << "kunden.xml" << R"(
import sys, xml.dom.minidom
d = xml.dom.minidom.parse(sys.argv[1])
print('|'.join(n.firstChild.data if n.firstChild else '' for n in d.getElementsByTagName('Name')))
)" << QByteArray("Müller & Co|<b>Meier</b>; Söhne|Huber\n");
    // The strict parser fails on any parse error. The first three cells are printed, and the
    // blanks of the first cell come back as no-break spaces.
    QTest::newRow("htm") << 5 << "kunden.htm" << R"(
import sys, html5lib
p = html5lib.HTMLParser(strict=True)
d = p.parse(open(sys.argv[1], 'rb').read())
ns = {'h': 'http://www.w3.org/1999/xhtml'}
print('|'.join(''.join(td.itertext()) for td in d.findall('.//h:td', ns)[0:3:1]))
)" << QByteArray("Müller\u00a0&\u00a0Co|Zürich|1234,50\n");
    // The xlsx reader keeps numbers as numbers (1234.5, and 10 as a whole number) and the null
    // Betrag as None.
    QTest::newRow("xlsx") << 4 << "kunden.xlsx" << R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
for r in ws.iter_rows(values_only=True): print(r)
)" << QByteArray("('Name', 'Ort', 'Betrag')\n('Müller & Co', 'Zürich', 1234.5)\n"
                 "('<b>Meier</b>; Söhne', 'Bern \"Ost\"', None)\n('Huber', 'Thun', 10)\n");
    // The xls stream is read with the code page given to the reader. Here the null Betrag reads as
    // 0.0 and 10 as 10.0.
    QTest::newRow("xls") << 3 << "kunden.xls" << R"(
import sys, xlrd
s = xlrd.open_workbook(sys.argv[1], encoding_override='cp1252').sheet_by_index(0)
for r in range(s.nrows): print(s.row_values(r))
)" << QByteArray("['Name', 'Ort', 'Betrag']\n['Müller & Co', 'Zürich', 1234.5]\n"
                 "['<b>Meier</b>; Söhne', 'Bern \"Ost\"', 0.0]\n['Huber', 'Thun', 10.0]\n");
}

void TstToolExport::exportReadBack()
{
    QFETCH(int, entry);
    QFETCH(QString, file);
    QFETCH(QString, reader);
    QFETCH(QByteArray, expected);
    auto ds = customers();
    const QString path = m_box->path(file);
    ScriptedPrompter p;
    DialogScript script;
    // The field choice shows the list's fields; Preis is left out.
    script.inspect([](QDialog &d) {
        auto *list = d.findChild<QListWidget *>("lbSelField");
        // Four items, one per field of the list passed to DBExport, so item 2 is Preis.
        QCOMPARE(list->count(), 4);
        list->item(2)->setCheckState(Qt::Unchecked);
        d.accept();
    });
    // The name is typed without extension: the chosen entry gives it.
    p.chooseFile(path.left(path.lastIndexOf('.')), entry).ok();
    // The current record is the second, yet all three records are written and counted.
    ds->setRecNo(2);
    QCOMPARE(m_tool->DBExport(ds.get(), "Name,Ort,Preis,Betrag"), 3);
    // The one message gives the count and the full path, including the extension the entry added.
    QCOMPARE(p.texts(), QStringList{"3 exportiert -> " + path});
    QCOMPARE(p.unexpected(), 0);
    QCOMPARE(script.pending(), 0);
    QVERIFY(QFile::exists(path));
    // Checked below the sandbox root with hidden files included, so an interim file left beside
    // the target would show up here.
    QCOMPARE(filesBelow(m_box->root()).filter(".part"), QStringList());
    // An empty reader means the file is compared byte for byte; otherwise the Python reader's
    // output is compared as text.
    if (reader.isEmpty())
        QCOMPARE(m_box->readFile(file), expected);
    else
        QCOMPARE(QString::fromUtf8(python(reader, {path})), QString::fromUtf8(expected));
}

// The three steps share one prompter, so the filesAsked counts add up. The count is 0 after the
// cancelled field choice, 1 after the cancelled file dialog, and still 1 after the choice with no
// field ticked.
void TstToolExport::exportCancelledWritesNothing()
{
    auto ds = customers();
    ScriptedPrompter p;
    DialogScript script;
    // The field choice cancelled: no file is asked for.
    script.escape();
    QCOMPARE(m_tool->DBExport(ds.get(), "Name,Ort"), 0);
    QCOMPARE(p.filesAsked().size(), 0);
    // The file dialog cancelled: nothing written, nothing told.
    acceptChoice(script);
    // An empty name cancels the file question.
    p.chooseFile({});
    QCOMPARE(m_tool->DBExport(ds.get(), "Name,Ort"), 0);
    QCOMPARE(p.filesAsked().size(), 1);
    // No field ticked: told, and no file asked for.
    script.inspect([](QDialog &d) {
        d.findChild<QListWidget *>("lbSelField")->item(0)->setCheckState(Qt::Unchecked);
        d.findChild<QListWidget *>("lbSelField")->item(1)->setCheckState(Qt::Unchecked);
        d.accept();
    });
    // Answers the message about the empty field choice.
    p.ok();
    QCOMPARE(m_tool->DBExport(ds.get(), "Name,Ort"), 0);
    QCOMPARE(p.filesAsked().size(), 1);
    QCOMPARE(p.texts(), QStringList{"Keine Felder gewählt: nichts exportiert."});
    QCOMPARE(filesBelow(m_box->root()).filter("kunden"), QStringList());
    QCOMPARE(p.unexpected(), 0);
}

void TstToolExport::exportUnwritableFileToldInGerman_data()
{
    QTest::addColumn<QString>("file");
    // One row per export format, so each writer's failure path is checked.
    for (const char *ext : {"csv", "htm", "xml", "xls", "xlsx"})
        QTest::newRow(ext) << QString("kunden.") + ext;
}

void TstToolExport::exportUnwritableFileToldInGerman()
{
    QFETCH(QString, file);
    auto ds = customers();
    // A folder that is missing, and a "folder" that is a file.
    m_box->writeFile("datei", "bleibt");
    // Two targets that cannot be created: a missing folder, and the file datei used as a folder.
    // Each target gets its own prompter and script, so the counts start at zero.
    for (const QString &target : {m_box->path("fehlt/" + file), m_box->path("datei/" + file)}) {
        ScriptedPrompter p;
        DialogScript script;
        acceptChoice(script);
        // Entry 1 stands for txt, but the typed name has its own extension, which is kept.
        p.chooseFile(target, 1).ok();
        QCOMPARE(m_tool->DBExport(ds.get(), "Name,Ort"), 0);
        // Only one question is asked, it is an error, and its text starts with the German sentence
        // naming the target. The second check prints the text if it fails.
        QCOMPARE(p.asked().size(), 1);
        QCOMPARE(p.asked().first().type, DlgType::Error);
        QVERIFY2(p.texts().first().startsWith("Die Datei " + target + " kann nicht"), qPrintable(p.texts().first()));
        QCOMPARE(p.unexpected(), 0);
    }
    // Neither target produced a file, and the file used as a folder keeps its content.
    QCOMPARE(filesBelow(m_box->root()).filter("kunden"), QStringList());
    QCOMPARE(m_box->readFile("datei"), QByteArray("bleibt"));
}

void TstToolExport::excelOpensWorkbook()
{
    auto ds = customers();
    ds->fieldByName("Ort")->setVisible(false); // not in the grids, not in the workbook
    ds->setRecNo(2);
    QString opened;
    // The opener receives the workbook's name and reports success, so the export ends there with
    // no file question.
    TdbTool::setSpreadsheetOpener([&](const QString &file) {
        opened = file;
        return true;
    });
    ScriptedPrompter p;
    m_tool->ExportToExcel(ds.get(), "Name,Ort,Betrag,Datum");
    // The workbook is an xlsx file in the temporary folder set in initTestCase.
    QVERIFY(opened.endsWith(".xlsx"));
    QVERIFY(opened.startsWith(m_tmp + "/"));
    // Prints the sheet title, whether A1 is bold, then each row. Ort is missing although listed,
    // because it is hidden; dates come back as date-times and nulls as None.
    const QByteArray out = python(R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(ws.title, ws['A1'].font.b)
for r in ws.iter_rows(values_only=True): print(r)
)", {opened});
    QCOMPARE(QString::fromUtf8(out),
             QString("Table True\n('Name', 'Betrag', 'Datum')\n"
                     "('Müller & Co', 1234.5, datetime.datetime(2026, 12, 14, 0, 0))\n"
                     "('<b>Meier</b>; Söhne', None, None)\n"
                     "('Huber', 10, datetime.datetime(2025, 1, 31, 0, 0))\n"));
    // A workbook that opened causes no message and no file question.
    QCOMPARE(p.asked().size(), 0);
    QCOMPARE(p.filesAsked().size(), 0);
    QCOMPARE(ds->recNo(), 2); // back on the record that was current
    // After the export, the dataset's controls are not left disabled.
    QVERIFY(!ds->controlsDisabled());
}

void TstToolExport::excelFallsBackToSpreadsheetStream()
{
    auto ds = customers();
    QString tried;
    // Returning false sends the export on to the save question and the spreadsheet stream.
    TdbTool::setSpreadsheetOpener([&](const QString &file) {
        tried = file;
        return false; // no program for workbooks
    });
    const QString target = m_box->path("Tabelle");
    ScriptedPrompter p;
    p.chooseFile(target, 1).ok();
    m_tool->ExportToExcel(ds.get(), "Name,Betrag");
    QCOMPARE(p.filesAsked().size(), 1);
    // The save question offers xls first with xls as the default, so the typed name Tabelle
    // becomes Tabelle.xls.
    QCOMPARE(p.filesAsked().first().defaultExtension, QString("xls"));
    QCOMPARE(p.filesAsked().first().filter, QString("Exceldatei (xls)|*.xls|Excel-Arbeitsmappe (xlsx)|*.xlsx"));
    // The message quotes the full name, including the extension that was added.
    QCOMPARE(p.texts(), QStringList{"\"" + target + ".xls\" gesichert"});
    // The workbook was tried first and then deleted.
    QVERIFY(!tried.isEmpty());
    QVERIFY(!QFileInfo::exists(tried)); // the workbook nobody opened is not left behind
    const QByteArray out = python(R"(
import sys, xlrd
s = xlrd.open_workbook(sys.argv[1], encoding_override='cp1252').sheet_by_index(0)
for r in range(s.nrows): print(s.row_values(r))
)", {target + ".xls"});
    // Read back with the code page, the null Betrag comes out as 0.0.
    QCOMPARE(QString::fromUtf8(out), QString("['Name', 'Betrag']\n['Müller & Co', 1234.5]\n"
                                             "['<b>Meier</b>; Söhne', 0.0]\n['Huber', 10.0]\n"));
    // The file question cancelled: nothing written, nothing told.
    p.chooseFile({});
    m_tool->ExportToExcel(ds.get(), "Name,Betrag");
    // The cancelled second run added no message; the single one is the earlier "gesichert".
    QCOMPARE(p.asked().size(), 1);
    QCOMPARE(p.unexpected(), 0);
}

void TstToolExport::excelCancelLeavesNoFile()
{
    // 450 records keep the export running when the timer fires. The current record, 7, must be
    // restored afterwards.
    auto ds = manyRows(450);
    ds->setRecNo(7);
    bool opened = false;
    // Records whether the opener was called; a cancelled export must not open anything.
    TdbTool::setSpreadsheetOpener([&](const QString &) { return opened = true; });
    Qt::WindowModality modality = Qt::NonModal;
    QString label;
    int seenAt = -1;
    // The user presses the progress window's button while the export runs.
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QProgressDialog *>(w); d && d->isVisible()) {
                modality = d->windowModality();
                label = d->labelText();
                seenAt = d->value();
                // To look at it: KOLVANE_SHOTS=<folder>, as for the scripted dialogs.
                if (const QString shots = qEnvironmentVariable("KOLVANE_SHOTS"); !shots.isEmpty())
                    d->grab().save(shots + "/progress.png");
                // Cancels through the dialog, as pressing its button would.
                d->cancel();
            }
    });
    ScriptedPrompter p;
    m_tool->ExportToExcel(ds.get(), "Name,Ort,Preis,Betrag");
    // The progress window is window-modal and was caught mid-way: its value is above 0 and below
    // the record count.
    QCOMPARE(modality, Qt::WindowModal);
    QCOMPARE(label, QString("Export to Excel"));
    QVERIFY(seenAt > 0 && seenAt < 450);
    QVERIFY(!opened);
    QCOMPARE(p.filesAsked().size(), 0);
    QCOMPARE(p.asked().size(), 0);
    // No workbook is left in the temporary folder, no file question or message came, and record 7
    // is current again.
    QCOMPARE(filesBelow(m_tmp), QStringList());
    QCOMPARE(ds->recNo(), 7);
}

void TstToolExport::excelFileFollowsItsExtension_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("magic");
    // The typed extension wins over the chosen entry; only a name without an extension takes the
    // entry's. The magic column holds the first four bytes each kind of file is expected to start
    // with.
    QTest::newRow("xlsx typed, xls entry") << "Tabelle.xlsx" << 1 << "Tabelle.xlsx" << QByteArray::fromHex("504b0304");
    QTest::newRow("xlsx entry") << "Tabelle" << 2 << "Tabelle.xlsx" << QByteArray::fromHex("504b0304");
    QTest::newRow("xls entry") << "Tabelle" << 1 << "Tabelle.xls" << QByteArray::fromHex("09080800");
    QTest::newRow("xls typed, xlsx entry") << "Tabelle.xls" << 2 << "Tabelle.xls" << QByteArray::fromHex("09080800");
}

void TstToolExport::excelFileFollowsItsExtension()
{
    QFETCH(QString, typed);
    QFETCH(int, entry);
    QFETCH(QString, written);
    QFETCH(QByteArray, magic);
    auto ds = customers();
    // No opener succeeds, so every run goes through the save question.
    TdbTool::setSpreadsheetOpener([](const QString &) { return false; });
    ScriptedPrompter p;
    p.chooseFile(m_box->path(typed), entry).ok();
    m_tool->ExportToExcel(ds.get(), "Name,Betrag");
    QCOMPARE(p.texts(), QStringList{"\"" + m_box->path(written) + "\" gesichert"});
    // The first four bytes show which kind of file was written, independent of its name.
    QCOMPARE(m_box->readFile(written).left(4), magic);
    // The reader turns None into 0.0 so both kinds print alike. The one remaining difference, 10
    // for xlsx against 10.0 for xls, is patched into the expected text according to the last
    // letter of the written name.
    QCOMPARE(QString::fromUtf8(python(R"(
import sys
if sys.argv[1].endswith('.xlsx'):
    import openpyxl
    rows = openpyxl.load_workbook(sys.argv[1]).active.iter_rows(values_only=True)
else:
    import xlrd
    s = xlrd.open_workbook(sys.argv[1], encoding_override='cp1252').sheet_by_index(0)
    rows = [s.row_values(r) for r in range(s.nrows)]
for r in rows: print([v if v is not None else 0.0 for v in r])
)", {m_box->path(written)})),
             QString("['Name', 'Betrag']\n['Müller & Co', 1234.5]\n['<b>Meier</b>; Söhne', 0.0]\n['Huber', 10]\n")
                 .replace("10]", written.endsWith("x") ? "10]" : "10.0]"));
    QCOMPARE(p.unexpected(), 0);
}

void TstToolExport::codePageMissesNamedAndUtf8Offered_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("written"); // empty: nothing
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QString>("expected");
    // Prints whether the file starts with the UTF-8 byte order mark, then the text: decoded as
    // UTF-8 after the mark, or else with the code page.
    const QString csv = R"(
import sys
b = open(sys.argv[1], 'rb').read()
print(b[:3] == b'\xef\xbb\xbf', b[3:].decode('utf-8') if b[:3] == b'\xef\xbb\xbf' else b.decode('cp1252'))
)";
    // The expected file text; the final newline is the one print adds.
    const QString lines = "Name;Ort\r\nDvořák;Zürich\r\nŁukasz;Bern\r\nHuber;Thun\r\n\n";
    // Yes writes UTF-8 with the mark. No writes the code page, where the two characters it lacks
    // become question marks.
    QTest::newRow("csv as UTF-8") << "k.csv" << "yes" << "k.csv" << csv << "True " + lines;
    QTest::newRow("csv in the code page") << "k.csv" << "no" << "k.csv" << csv
                                          << "False " + QString(lines).replace("ř", "?").replace("Ł", "?");
    // Cancelling at the question writes nothing and counts no records.
    QTest::newRow("csv cancelled") << "k.csv" << "cancel" << "" << "" << "";
    const QString book = R"(
import sys
if sys.argv[1].endswith('.xlsx'):
    import openpyxl
    rows = openpyxl.load_workbook(sys.argv[1]).active.iter_rows(values_only=True)
else:
    import xlrd
    s = xlrd.open_workbook(sys.argv[1], encoding_override='cp1252').sheet_by_index(0)
    rows = [s.row_values(r) for r in range(s.nrows)]
print([r[0] for r in rows])
)";
    // For xls, yes writes a workbook named k.xlsx instead, which keeps the characters; no keeps
    // the xls stream with question marks.
    QTest::newRow("xls as workbook") << "k.xls" << "yes" << "k.xlsx" << book << "['Name', 'Dvořák', 'Łukasz', 'Huber']\n";
    QTest::newRow("xls in the code page") << "k.xls" << "no" << "k.xls" << book << "['Name', 'Dvo?ák', '?ukasz', 'Huber']\n";
}

void TstToolExport::codePageMissesNamedAndUtf8Offered()
{
    QFETCH(QString, file);
    QFETCH(QString, answer);
    QFETCH(QString, written);
    QFETCH(QString, reader);
    QFETCH(QString, expected);
    // Two of the three names hold characters outside code page 1252; Huber does not.
    auto ds = makeTable({{1, "Dvořák", "Zürich"}, {2, "Łukasz", "Bern"}, {3, "Huber", "Thun"}}, "aKunde");
    ScriptedPrompter p;
    DialogScript script;
    acceptChoice(script);
    // Entry 1 is txt, but the typed extension is kept.
    p.chooseFile(m_box->path(file), 1);
    // The answer to the code-page question, followed by ok for the count message whenever a file
    // is written.
    if (answer == "yes")
        p.yes().ok();
    else if (answer == "no")
        p.no().ok();
    else
        p.cancel();
    // The return value is the record count: 3, or 0 when cancelled.
    QCOMPARE(m_tool->DBExport(ds.get(), "Name,Ort"), written.isEmpty() ? 0 : 3);
    // The first text must be the question. It gives the number of values, 2, and lists the record,
    // field and value of each, with records counted from 1.
    const QString question = p.texts().value(0);
    QVERIFY2(question.startsWith("2 Werte enthalten Zeichen, die der Windows-Zeichensatz (1252) nicht kennt"),
             qPrintable(question));
    QVERIFY2(question.contains("Datensatz 1, Feld Name: Dvořák\nDatensatz 2, Feld Name: Łukasz\n"), qPrintable(question));
    // The question offers yes, no and cancel.
    QCOMPARE(p.asked().value(0).buttons, mbYes | mbNo | mbCancel);
    QCOMPARE(p.unexpected(), 0);
    // When cancelled, the question is the only text and no file whose name contains "k." exists.
    if (written.isEmpty()) {
        QCOMPARE(p.texts().size(), 1);
        QCOMPARE(filesBelow(m_box->root()).filter("k."), QStringList());
        return;
    }
    // The count message names the file actually written, which for xls answered with yes is
    // k.xlsx.
    QCOMPARE(p.texts().value(1), "3 exportiert -> " + m_box->path(written));
    // Only that one file exists, so the rejected form was not written as well.
    QCOMPARE(filesBelow(m_box->root()).filter("k."), QStringList{written});
    QCOMPARE(QString::fromUtf8(python(reader, {m_box->path(written)})), expected);
}

// As the user sees it (KOLVANE_SHOTS=<folder> keeps the pictures): the save dialog offers both
// forms; ".xls" typed for names the stream cannot hold leads to the question, "Ja" to the workbook.
void TstToolExport::spreadsheetFallbackInRealDialogs()
{
    auto ds = makeTable({{1, "Dvořák", "Zürich"}, {2, "Łukasz", "Bern"}, {3, "Huber", "Thun"}}, "aKunde");
    TdbTool::setSpreadsheetOpener([](const QString &) { return false; });
    // With these texts the buttons read Ja, Nein and Abbrechen, which the script presses by name.
    QVERIFY(InstallGermanPlatformTexts()); // as the program does at start
    // Real widget dialogs replace the scripted prompter for this test; the previous prompter is
    // put back after the export.
    const auto previous = setPrompter(std::make_shared<WidgetPrompter>());
    DialogScript script;
    QStringList filters;
    // The first dialog is the file dialog. Its filters are kept, it is pointed at the sandbox, and
    // the name is typed as a user would before accepting.
    script.inspect([&](QDialog &d) {
        auto *dialog = qobject_cast<QFileDialog *>(&d);
        QVERIFY(dialog);
        filters = dialog->nameFilters();
        dialog->setDirectory(m_box->root());
        d.findChild<QLineEdit *>("fileNameEdit")->setText("Tabelle.xls"); // typed by the user
        d.accept();
    });
    // Then Ja on the code-page question and OK on the saved message.
    script.press("Ja").press("OK");
    m_tool->ExportToExcel(ds.get(), "Name,Ort");
    setPrompter(previous);
    QCOMPARE(script.pending(), 0);
    // Each description and pattern pair of the filter string is shown as the description with the
    // pattern in parentheses.
    QCOMPARE(filters, QStringList({"Exceldatei (*.xls)", "Excel-Arbeitsmappe (*.xlsx)"}));
    // Three dialogs were seen: the file dialog, the question and the message. The question names
    // the workbook file it will write.
    QCOMPARE(script.seen().size(), 3);
    const QString question = script.seen()[1].labels.join('\n');
    QVERIFY2(question.contains("Datensatz 1, Feld Name: Dvořák") && question.contains("Tabelle.xlsx"), qPrintable(question));
    QCOMPARE(script.seen()[1].buttons, QStringList({"Ja", "Nein", "Abbrechen"}));
    QVERIFY2(script.seen()[2].labels.join(' ').contains(m_box->path("Tabelle.xlsx") + "\" gesichert"),
             qPrintable(script.seen()[2].labels.join(' ')));
    // Only the workbook exists; no xls was written next to it.
    QCOMPARE(filesBelow(m_box->root()).filter("Tabelle"), QStringList{"Tabelle.xlsx"});
}

void TstToolExport::excelWorkbookNotWrittenIsTold()
{
    auto ds = customers();
    bool opened = false;
    TdbTool::setSpreadsheetOpener([&](const QString &) { return opened = true; });
    ScriptedPrompter p;
    // OK answers the warning; then the save question that follows is cancelled.
    p.ok().chooseFile({});
    {
        NoFileGrowth full; // the temporary folder is full
        // active() confirms the block on file growth is in place. It ends with this scope, before
        // the checks below.
        QVERIFY(full.active());
        m_tool->ExportToExcel(ds.get(), "Name,Betrag");
    }
    // With the workbook unwritten, nothing is opened, and one warning names the workbook file and
    // says it was not written.
    QVERIFY(!opened);
    QCOMPARE(p.asked().size(), 1);
    QCOMPARE(p.asked().first().type, DlgType::Warning);
    QVERIFY2(p.texts().first().contains("Tabelle_") && p.texts().first().contains("nicht geschrieben"),
             qPrintable(p.texts().first()));
    QCOMPARE(p.filesAsked().size(), 1); // then a file of the user's choice is offered
    // The failed workbook leaves nothing in the temporary folder.
    QCOMPARE(filesBelow(m_tmp), QStringList());
    QCOMPARE(p.unexpected(), 0);
}

void TstToolExport::navigatorItemsExport()
{
    auto ds = customers();
    TDBNavi n;
    // With act r, both export items are still enabled.
    n.setAct("r");
    n.dbx->setDataset(ds.get());
    // The navigator's field list, which is passed on to the export.
    n.ExportFelder = "Name,Ort";
    QVERIFY(n.menuItem("mnExport")->isEnabled());
    QVERIFY(n.menuItem("mnExcel")->isEnabled());
    ScriptedPrompter p;
    DialogScript script;
    acceptChoice(script);
    // The name has its own extension, so entry 1 does not change it.
    p.chooseFile(m_box->path("navi.csv"), 1).ok();
    n.Click("mnExport");
    // Only Name and Ort are written, so the second record now ends in the quoted Ort value instead
    // of an empty field.
    QCOMPARE(m_box->readFile("navi.csv"), QByteArray("Name;Ort\r\nM\xfcller & Co;Z\xfcrich\r\n"
                                                     "\"<b>Meier</b>; S\xf6hne\";\"Bern \"\"Ost\"\"\"\r\nHuber;Thun\r\n"));
    // The spreadsheet item: the field choice, then the workbook with the chosen fields.
    QString opened;
    TdbTool::setSpreadsheetOpener([&](const QString &file) {
        opened = file;
        return true;
    });
    // Unticking item 0, Name, leaves Ort as the only column of the workbook.
    script.inspect([](QDialog &d) {
        d.findChild<QListWidget *>("lbSelField")->item(0)->setCheckState(Qt::Unchecked);
        d.accept();
    });
    n.Click("mnExcel");
    QCOMPARE(QString::fromUtf8(python(R"(
import sys, openpyxl
for r in openpyxl.load_workbook(sys.argv[1]).active.iter_rows(values_only=True): print(r)
)", {opened})),
             QString("('Ort',)\n('Zürich',)\n('Bern \"Ost\"',)\n('Thun',)\n"));
    // Cancelling the field choice exports nothing.
    opened.clear();
    // Escape cancels the field choice, so the opener is never called and opened stays empty.
    script.escape();
    n.Click("mnExcel");
    QVERIFY(opened.isEmpty());
    // Every scripted dialog step was used.
    QCOMPARE(script.pending(), 0);
    QCOMPARE(p.unexpected(), 0);
}

QTEST_MAIN(TstToolExport)
#include "tst_toolexport.moc"
