/*
 * Turns the script steps left over into a test failure that names each one, or into a fatal error
 * when no test function is running.
 */
#include "unusedanswers.h"

#include <QTest>

void failOnUnusedAnswers(const char *script, const QStringList &unused)
{
    if (unused.isEmpty())
        return;
    const QByteArray message =
        QString("%1: %2 scripted answer(s) left unused: %3").arg(script).arg(unused.size()).arg(unused.join(", ")).toUtf8();
    if (!QTest::currentTestFunction())
        qFatal("%s (outside a test function)", message.constData());
    // A test that has already failed keeps its first failure.
    if (!QTest::currentTestFailed())
        QTest::qFail(message.constData(), __FILE__, __LINE__);
}
