// The files of an export: written beside their targets and put in place together; a link is
// written through to its file, a replaced file keeps its permissions, a long name still gets
// its temporary, and a set that is not committed leaves the folder as it was. The pages an
// older, longer export of the same name left go when a per-page export is committed.
#include "errors.h"
#include "exportfiles.h"
#include "nofilegrowth.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace report;

namespace {

// The owner, group and other bits of a file's mode, and the mode of the old file (0640).
const QFile::Permissions kModeBits(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                   QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                                   QFile::ExeOther);
const QFile::Permissions kOldMode(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);

} // namespace

class TstExportFiles : public QObject {
    Q_OBJECT
private slots:
    void init();
    void targets_data();
    void targets();
    void notCommittedLeavesTheFolder();
    void laterPagesOfAnOlderExport_data();
    void laterPagesOfAnOlderExport();
    void fullDiskIsTold();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    void write(const QString &name, const QByteArray &bytes) const;
    QByteArray read(const QString &name) const;
    QStringList entries() const
    {
        QStringList names = QDir(m_dir->path()).entryList(QDir::Files | QDir::System | QDir::Hidden);
        names.sort();
        return names;
    }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TstExportFiles::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TstExportFiles::write(const QString &name, const QByteArray &bytes) const
{
    QFile f(path(name));
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
}

QByteArray TstExportFiles::read(const QString &name) const
{
    QFile f(path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

void TstExportFiles::targets_data()
{
    QTest::addColumn<QString>("name");     // the export's file
    QTest::addColumn<QString>("linkTo");   // the name is a link to this file
    QTest::addColumn<bool>("oldFile");     // the file the name stands for exists
    QTest::addColumn<QString>("writtenTo"); // where the bytes must arrive
    QTest::newRow("new file") << "Rechnung.htm" << "" << false << "Rechnung.htm";
    QTest::newRow("replaced file") << "Rechnung.htm" << "" << true << "Rechnung.htm";
    QTest::newRow("link to a file") << "Rechnung.htm" << "Ablage.htm" << true << "Ablage.htm";
    QTest::newRow("link to a missing file") << "Rechnung.htm" << "Ablage.htm" << false << "Ablage.htm";
    QTest::newRow("name of 250 bytes") << QString(246, 'R') + ".htm" << "" << false << QString(246, 'R') + ".htm";
}

void TstExportFiles::targets()
{
    QFETCH(QString, name);
    QFETCH(QString, linkTo);
    QFETCH(bool, oldFile);
    QFETCH(QString, writtenTo);
    if (oldFile) {
        write(writtenTo, "alt");
        QVERIFY(QFile::setPermissions(path(writtenTo), kOldMode));
    }
    if (!linkTo.isEmpty())
        QVERIFY(QFile::link(linkTo, path(name)));
    ExportFileSet set;
    set.add(path(name), "neu");
    set.add(path("Rechnung_2.htm"), "Seite 2");
    QCOMPARE(read(writtenTo), QByteArray(oldFile ? "alt" : "(missing)")); // nothing in place before the commit
    set.commit();
    QCOMPARE(read(writtenTo), QByteArray("neu"));
    QCOMPARE(read("Rechnung_2.htm"), QByteArray("Seite 2"));
    if (!linkTo.isEmpty())
        QVERIFY(QFileInfo(path(name)).isSymLink());
    if (oldFile)
        QCOMPARE(QFile::permissions(path(writtenTo)) & kModeBits, kOldMode);
    QStringList expected = {writtenTo, "Rechnung_2.htm"};
    if (!linkTo.isEmpty())
        expected << name;
    expected.sort();
    QCOMPARE(entries(), expected); // no temporary left
}

void TstExportFiles::notCommittedLeavesTheFolder()
{
    write("Rechnung.htm", "alt");
    {
        ExportFileSet set;
        set.add(path("Rechnung.htm"), "neu");
        set.add(path("Rechnung_2.htm"), "Seite 2");
        QCOMPARE(entries().size(), 3); // the old file and two temporaries
    }
    QCOMPARE(entries(), QStringList{"Rechnung.htm"});
    QCOMPARE(read("Rechnung.htm"), QByteArray("alt"));
}

void TstExportFiles::laterPagesOfAnOlderExport_data()
{
    QTest::addColumn<QStringList>("before"); // files in the folder; "name/" a folder, "name>target" a link
    QTest::addColumn<int>("pages");          // of the new export "r.htm"
    QTest::addColumn<QStringList>("after");
    const QStringList sixPages{"r.htm", "r_2.htm", "r_3.htm", "r_4.htm", "r_5.htm", "r_6.htm"};
    QTest::newRow("older, longer export") << sixPages << 2 << QStringList{"r.htm", "r_2.htm"};
    QTest::newRow("one page after six") << sixPages << 1 << QStringList{"r.htm"};
    QTest::newRow("as long") << sixPages << 6 << sixPages;
    QTest::newRow("a gap: later files are another's")
        << QStringList{"r_2.htm", "r_3.htm", "r_5.htm", "r_2024.htm"} << 1 << QStringList{"r.htm", "r_2024.htm", "r_5.htm"};
    QTest::newRow("a folder stops the pages") << QStringList{"r_2.htm/", "r_3.htm"} << 1 << QStringList{"r.htm", "r_2.htm", "r_3.htm"};
    QTest::newRow("other names stay")
        << QStringList{"r_2.html", "r_2.jpg", "rr_2.htm", "r_2_2.htm", "r_x.htm"} << 1
        << QStringList{"r.htm", "r_2.html", "r_2.jpg", "r_2_2.htm", "r_x.htm", "rr_2.htm"};
    QTest::newRow("a link goes, not its file") << QStringList{"ablage.htm", "r_2.htm>ablage.htm"} << 1
                                               << QStringList{"ablage.htm", "r.htm"};
}

// Removed only by the commit, after the new pages are in place; a set not committed removes none.
void TstExportFiles::laterPagesOfAnOlderExport()
{
    QFETCH(QStringList, before);
    QFETCH(int, pages);
    QFETCH(QStringList, after);
    for (const QString &name : std::as_const(before)) {
        if (name.endsWith('/'))
            QVERIFY(QDir(m_dir->path()).mkdir(name.chopped(1)));
        else if (name.contains('>'))
            QVERIFY(QFile::link(name.section('>', 1), path(name.section('>', 0, 0))));
        else
            write(name, "alt");
    }
    const auto pageSet = [&](ExportFileSet &set) {
        for (int i = 0; i < pages; ++i)
            set.addPage(path("r.htm"), i, "neu " + QByteArray::number(i + 1));
    };
    const auto everything = [this] {
        QStringList names = entries() + QDir(m_dir->path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        names.sort();
        return names;
    };
    QStringList untouched = before;
    for (QString &name : untouched)
        name = name.section('>', 0, 0).remove('/');
    untouched.sort();
    {
        ExportFileSet set;
        pageSet(set);
    }
    QCOMPARE(everything(), untouched);
    ExportFileSet set;
    pageSet(set);
    set.commit();
    QCOMPARE(everything(), after);
    for (int i = 0; i < pages; ++i)
        QCOMPARE(read(QFileInfo(pageFileName(path("r.htm"), i)).fileName()), "neu " + QByteArray::number(i + 1));
    if (before.contains("ablage.htm"))
        QCOMPARE(read("ablage.htm"), QByteArray("alt"));
}

// A disk that takes no more: the file is named with the system's reason, the old one stays.
void TstExportFiles::fullDiskIsTold()
{
    write("Rechnung.htm", "alt");
    QString message;
    {
        NoFileGrowth full;
        QVERIFY(full.active());
        try {
            writeExportFile(path("Rechnung.htm"), QByteArray(5000, 'x'));
        } catch (const IoError &e) {
            message = e.message();
        }
    }
    QVERIFY2(message.startsWith("Die Datei " + QDir::toNativeSeparators(path("Rechnung.htm")) + " kann nicht geschrieben werden: ") &&
                 !message.contains("Unknown error"),
             qPrintable(message));
    QCOMPARE(entries(), QStringList{"Rechnung.htm"});
    QCOMPARE(read("Rechnung.htm"), QByteArray("alt"));
}

QTEST_MAIN(TstExportFiles)
#include "tst_exportfiles.moc"
