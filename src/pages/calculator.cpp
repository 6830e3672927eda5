/*
 * Starts an external calculator: each name in CalculatorPrograms is looked up in turn, and the
 * first one found is started detached. Lookup and start go through function objects held in
 * function-local statics. While those are empty, QStandardPaths::findExecutable and
 * QProcess::startDetached are used; the setters replace them.
 */
#include "calculator.h"

#include "messages.h"
#include "texts.h"

#include <QProcess>
#include <QStandardPaths>

namespace {
std::function<QString(const QString &)> &finder()
{
    // A function-local static, created on first use, so the setter and findProgram share one
    // object.
    static std::function<QString(const QString &)> f;
    return f;
}

std::function<bool(const QString &)> &starter()
{
    static std::function<bool(const QString &)> s;
    return s;
}

QString findProgram(const QString &program)
{
    return finder() ? finder()(program) : QStandardPaths::findExecutable(program);
}

bool startProgram(const QString &path)
{
    return starter() ? starter()(path) : QProcess::startDetached(path, {});
}
} // namespace

const QStringList &CalculatorPrograms()
{
    static const QStringList programs = {"gnome-calculator", "kcalc", "galculator", "mate-calc",
                                         "qalculate-gtk", "xcalc"};
    return programs;
}

bool StartCalculator()
{
    for (const QString &program : CalculatorPrograms()) {
        const QString path = findProgram(program);
        if (path.isEmpty())
            continue;
        // Only the first installed calculator is tried; if it fails to start, the error is shown
        // and the later names are not tried.
        if (startProgram(path))
            return true;
        Msg(Tr("auftrag.e_calc_start", "Der Rechner \"%1\" konnte nicht gestartet werden.").arg(path), "e");
        return false;
    }
    // Reached only when no name was found; the message lists every name searched.
    Msg(Tr("auftrag.w_no_calc", "Es ist kein Rechner installiert (gesucht: %1).")
            .arg(CalculatorPrograms().join(", ")),
        "w");
    return false;
}

void setProgramFinder(std::function<QString(const QString &)> f)
{
    finder() = std::move(f);
}

void setProgramStarter(std::function<bool(const QString &)> s)
{
    starter() = std::move(s);
}
