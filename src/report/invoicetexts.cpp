#include "invoicetexts.h"

#include "reportdata.h"
#include "strarray.h"
#include "textfields.h"
#include "userformats.h"

#include <QDateTime>

namespace report {

namespace {

QString text(const ReportDataset &ds, const QString &field)
{
    const QVariant v = ds.value(field);
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

} // namespace

QString invoiceNumberText(QString pattern, const ReportDataset &invoice)
{
    if (pattern.isEmpty())
        pattern = "Nr. #R/#Z";
    const QString nr = text(invoice, "AuftrNr"), znr = text(invoice, "AuftrZNr");
    pattern.replace("#1", nr).replace("#2", znr);
    pattern.replace("#a", nr, Qt::CaseInsensitive);
    pattern.replace("#z", znr, Qt::CaseInsensitive);
    pattern.replace("#r", text(invoice, "Rechnung"), Qt::CaseInsensitive);
    if (pattern.contains('#')) {
        const QDate d = invoice.value("Datum").toDate();
        const std::pair<const char *, QString> parts[] = {
            {"#jjjj", d.toString("yyyy")}, {"#jj", d.toString("yy")}, {"#mm", d.toString("MM")},
            {"#tt", d.toString("dd")},     {"#m", d.toString("M")},   {"#t", d.toString("d")}};
        for (const auto &[code, value] : parts)
            pattern.replace(code, value, Qt::CaseInsensitive);
    }
    return pattern;
}

QString numberList(const ReportDataset &invoice)
{
    QString s = text(invoice, "AuftrNr") + "/" + text(invoice, "Rechnung") + "/" + text(invoice, "AuftrZNr");
    s.replace("//", "/");
    if (s.endsWith('/'))
        s.chop(1);
    return s;
}

QString addressLine(const ReportDataset &invoice)
{
    QString s = text(invoice, "Firma");
    if (!s.isEmpty())
        s += ", ";
    return s + text(invoice, "Name") + " " + text(invoice, "Vorname") + ", " + text(invoice, "Land") + " "
        + text(invoice, "PLZ") + " " + text(invoice, "Ort");
}

QString footerText(QString text, int page, const QDateTime &now)
{
    text.replace("#z", "#t").replace("#s", "#p");
    text.replace("#d", now.date().toString(userFormats().shortDateFormat));
    text.replace("#t", now.time().toString(userFormats().timeFormat));
    text.replace("#p", QString::number(page));
    return text;
}

int lineCount(const QString &text)
{
    return text.isEmpty() ? 0 : int(text.split('\n').size());
}

QString paramLines(const QString &param)
{
    QString out;
    for (QString line : param.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.size() >= 4 && (line.at(1) == ';' || line.at(2) == ';')) {
            QString rest = line;
            CutField(rest, ";");
            const QString name = CutField(rest, ";");
            line = name + "=" + rest;
        }
        out += line + "\n";
    }
    return out;
}

} // namespace report
