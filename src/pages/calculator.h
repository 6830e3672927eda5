#pragma once
// "Rechner": the desktop's calculator, the first of the usual ones installed, started on its
// own (it outlives the program). Without any, the user is told so.

#include <QString>
#include <QStringList>
#include <functional>

// The calculators looked for, in this order.
const QStringList &CalculatorPrograms();

// Starts the calculator; false (after the message) when none is installed or it did not start.
bool StartCalculator();

// Test seams: where a program is found (its path, or empty when it is not installed), and how
// a found program is started. Empty functions restore the system's.
void setProgramFinder(std::function<QString(const QString &program)> finder);
void setProgramStarter(std::function<bool(const QString &path)> starter);
