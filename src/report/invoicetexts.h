#pragma once
// The texts an invoice print computes from the invoice and company rows: the formatted invoice
// number, the number list, the one-line address, the footer columns and the layout parameters
// as name=value lines.

#include <QDate>
#include <QString>

namespace report {

class ReportDataset;

// pattern empty: "Nr. #R/#Z".
QString invoiceNumberText(QString pattern, const ReportDataset &invoice);
QString numberList(const ReportDataset &invoice);
QString addressLine(const ReportDataset &invoice);
// "#z" and "#s" are aliases of "#t" and "#p"; "#d" today, "#t" now, "#p" the page.
QString footerText(QString text, int page, const QDateTime &now);
int lineCount(const QString &text);
QString paramLines(const QString &param);

} // namespace report
