/*
 * RaiseError throws Error; RunGuarded runs work, shows the message of whatever it catches and
 * returns whether it finished.
 */
#include "errors.h"

#include "messages.h"

#include <new>

void RaiseError(const QString &message)
{
    throw Error(message);
}

bool RunGuarded(const std::function<void()> &work)
{
    // ReportedError is caught before Error, which it derives from, so it is not shown twice.
    try {
        work();
        return true;
    } catch (const ReportedError &) {
        // shown where it happened
    } catch (const Error &e) {
        ShowError(e.message());
    } catch (const std::bad_alloc &) {
        ShowError("Der Arbeitsspeicher reicht für diese Arbeit nicht.");
    } catch (const std::exception &e) {
        ShowError(QString::fromUtf8(e.what()));
    }
    return false;
}
