#pragma once
// The names a program offers its templates: datasets with their fields, variables, functions
// and routines. A template read against them is refused, with line and column, when it names
// anything else, so a misspelt field is a fault on screen instead of a blank on the invoice.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace report {

class Expression;

class TemplateNames {
public:
    void addDataset(const QString &name, const QStringList &fields);
    void addVariable(const QString &name) { m_variables.insert(name.toLower()); }
    void addFunction(const QString &name) { m_functions.insert(name.toLower()); }
    void addRoutine(const QString &name) { m_routines.insert(name.toLower()); }

    // What is wrong with the names of the expression (German), or empty when it names only
    // what is offered. Page#, Trim, IIF and SUM are the engine's own.
    QString faultOf(const Expression &e) const;
    QString datasetFault(const QString &dataset) const;
    QString routineFault(const QString &routine) const;

private:
    QHash<QString, QSet<QString>> m_datasets; // lower case: dataset to its fields
    QSet<QString> m_variables, m_functions, m_routines;
};

} // namespace report
