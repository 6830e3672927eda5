#include "tfpr.h"

#include "errors.h"
#include "folders.h"
#include "messages.h"
#include "paths.h"
#include "reportoutput.h"
#include "settingsfile.h"
#include "templatexml.h"
#include "textfields.h"
#include "texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace report;

namespace {

QString withExtension(QString name)
{
    if (QFileInfo(name).suffix().isEmpty())
        name += ".fr3";
    return name;
}

// A file's text, or raises IoError.
QByteArray readFile(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw IoError(QString("Die Datei %1 kann nicht gelesen werden: %2").arg(fileName, f.errorString()));
    return f.readAll();
}

} // namespace

TFPr::TFPr() : ReportPath(defaultReportPath()), Title(AppTitle()) {}

QString TFPr::defaultReportPath()
{
    QString path = IniRead({}, "ReportPath");
    if (path.isEmpty())
        path = WithTrailingSep(DocFolder()) + "report";
    return WithTrailingSep(ExpandFolderPath(path));
}

QString TFPr::fileInReportFolder(const QString &name) const
{
    return QDir(ReportPath).absoluteFilePath(ExpandFilePath(name, ReportPath));
}

QByteArray TFPr::resourceTemplate(const QString &name)
{
    QString res = name;
    res.replace('.', '_').replace('*', 'x');
    QFile f(":/reports/" + res.toUpper());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool TFPr::LoadFromFile(const QString &name, bool reload)
{
    if (name.isEmpty())
        return false;
    const QString file = fileInReportFolder(withExtension(name));
    if (!QFileInfo(file).isFile())
        return false;
    if (reload || file != ReportFileName) {
        Report = loadTemplate(readFile(file));
        ReportFileName = file;
    }
    return true;
}

bool TFPr::LoadFromRes(const QString &name)
{
    ReportFileName.clear();
    const QByteArray xml = resourceTemplate(name);
    if (xml.size() < 5)
        return false;
    Report = loadTemplate(xml); // built-in templates are always plain XML
    return true;
}

bool TFPr::exec(const QString &name, const QString &command, ReportData &data)
{
    if (name.isEmpty())
        return false;
    const QString full = withExtension(name);
    QString base = QFileInfo(full).fileName();
    if (base.endsWith(".fr3", Qt::CaseInsensitive))
        base.chop(4);
    Status = base;
    try {
        if (full != LastReport) {
            if (LoadFromFile(full))
                Status += "(f)";
            else if (LoadFromRes(QFileInfo(full).fileName()))
                Status += "(r)";
            else {
                LastReport.clear();
                ShowError(Tr("TFPr.e_repnotfound", "Report nicht gefunden!") + "\n" + name);
                return false;
            }
            LastReport = full;
        }
    } catch (const Error &e) {
        LastReport.clear();
        ShowError(QString("%1\n%2").arg(full, e.message()));
        return false;
    }
    return exec(command, data);
}

bool TFPr::exec(const QString &command, ReportData &data)
{
    if (Report.name.isEmpty())
        Report.name = Title;
    try {
        if (command == "p")
            return printReport(Report, data);
        if (command == "e")
            return exportReport(Report, data, Title, ExportFile);
        ShowError("Die Seitenansicht ist noch nicht eingebaut.");
    } catch (const Error &e) {
        ShowError(e.message());
    }
    return false;
}

int TFPr::SaveAllRep(const QString &folder, int option, const QString &names)
{
    QFile list(":/reports/_REPORTS");
    if (!list.open(QIODevice::ReadOnly))
        return 0;
    const QString target = folder.isEmpty() ? ReportPath : WithTrailingSep(ExpandFolderPath(folder));
    QDir().mkpath(target);
    int written = 0;
    for (QString line : QString::fromUtf8(list.readAll()).split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.contains('*') || line.contains(';'))
            continue;
        if (!names.isEmpty() && !InList(line, names))
            continue;
        const QString file = QDir(target).absoluteFilePath(line);
        if (QFileInfo::exists(file)) {
            if (option == 0)
                continue;
            if (option == 1) {
                const int answer = ShowDlg(Tr("q_overwrite_rep", "Report überschreiben?") + "\n" + file,
                                           DlgType::Confirmation, mbYes | mbNo | mbCancel);
                if (answer == mrCancel)
                    break;
                if (answer != mrYes)
                    continue;
            }
        }
        try {
            writeFileSafely(file, resourceTemplate(line));
            ++written;
        } catch (const IoError &) {
            // not counted
        }
    }
    return written;
}
