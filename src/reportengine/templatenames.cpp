/*
 * Checks the names a template uses against what the program registered. Every lookup lowercases,
 * so names match in any case while the messages quote the name as written.
 */
#include "templatenames.h"

#include "expression.h"

namespace report {

// Calling again with the same dataset adds to its field set rather than replacing it.
void TemplateNames::addDataset(const QString &name, const QStringList &fields)
{
    QSet<QString> &known = m_datasets[name.toLower()];
    for (const QString &f : fields)
        known.insert(f.toLower());
}

QString TemplateNames::datasetFault(const QString &dataset) const
{
    if (m_datasets.contains(dataset.toLower()))
        return {};
    return QString("die Datenquelle \"%1\" gibt es nicht").arg(dataset);
}

QString TemplateNames::routineFault(const QString &routine) const
{
    // A blank routine is no fault, so a band or report without an action passes.
    if (routine.trimmed().isEmpty() || m_routines.contains(routine.trimmed().toLower()))
        return {};
    return QString("die Routine \"%1\" gibt es nicht").arg(routine.trimmed());
}

QString TemplateNames::faultOf(const Expression &e) const
{
    QString fault;
    // Only the first fault is kept; once one is found, later names are skipped.
    e.forEachName([&](NameKind kind, const QString &name, const QString &member, qsizetype arguments) {
        if (!fault.isEmpty())
            return;
        const QString n = name.toLower();
        switch (kind) {
        case NameKind::Field:
            if (!m_datasets.contains(n))
                fault = datasetFault(name);
            else if (!m_datasets[n].contains(member.toLower()))
                fault = QString("die Datenquelle \"%1\" hat kein Feld \"%2\"").arg(name, member);
            break;
        case NameKind::Variable:
            // Page# is always accepted, whether or not it was offered.
            if (n != "page#" && !m_variables.contains(n))
                fault = QString("die Variable \"%1\" gibt es nicht").arg(name);
            break;
        case NameKind::Function:
            // Trim with one argument and IIF with three are accepted without being offered; any
            // other argument count needs a registered function.
            if (!(n == "trim" && arguments == 1) && !(n == "iif" && arguments == 3) && !m_functions.contains(n))
                fault = QString("die Funktion \"%1\" gibt es nicht").arg(name);
            break;
        }
    });
    return fault;
}

} // namespace report
