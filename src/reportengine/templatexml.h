#pragma once
// Reading templates from their XML text (the format is described in docs/templates.md). Every
// fault, whether of the XML, of an attribute or of an expression, is reported with its line
// and column, and no half-read template is ever returned.

#include "errors.h"
#include "reporttemplate.h"
#include "templatenames.h"

#include <QByteArray>

namespace report {

class TemplateError : public Error {
public:
    TemplateError(qint64 line, qint64 column, const QString &what);
    qint64 line() const { return m_line; }
    qint64 column() const { return m_column; }

private:
    qint64 m_line, m_column;
};

// With names, every dataset, field, variable, function and routine the template names must be
// one of them.
ReportTemplate loadTemplate(const QByteArray &xml, const TemplateNames *names = nullptr); // raises TemplateError

} // namespace report
