#pragma once
// The small HTML of texts: <b> <i> <u> <s> <strike> <font color> <br> and entities become
// plain text with format ranges; line breaks and blanks stay as they are, and any other tag is
// printed as it stands.

#include <QList>
#include <QString>
#include <QTextLayout>

namespace report {

struct StyledText {
    QString text;
    QList<QTextLayout::FormatRange> formats;
};

StyledText parseHtmlText(const QString &html);

} // namespace report
