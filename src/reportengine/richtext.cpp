#include "richtext.h"

namespace report {

// Until the RTF reader is part of the engine, every value is shown as its plain text, with
// the line breaks it has.
void loadRichText(QTextDocument &doc, const QByteArray &value)
{
    doc.setPlainText(QString::fromUtf8(value));
}

} // namespace report
