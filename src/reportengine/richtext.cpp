/*
 * Prepares a document for the shared rich-text loader: no margin, and the report's layout device
 * set before loading.
 */
#include "richtext.h"

#include "reportfonts.h"
#include "rtfreader.h"

#include <QAbstractTextDocumentLayout>

namespace report {

void loadRichText(QTextDocument &doc, const QByteArray &value, const QFont &font)
{
    doc.setDocumentMargin(0);
    doc.documentLayout()->setPaintDevice(layoutDevice());
    ::loadRichText(doc, value, font);
}

} // namespace report
