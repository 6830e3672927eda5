/*
 * Keeps one process-wide dialog driver. RunDialog hands each dialog to it when one is set;
 * otherwise it runs the dialog with exec.
 */
#include "dialogdriver.h"

namespace {
DialogDriver &current()
{
    static DialogDriver driver;
    return driver;
}
} // namespace

void setDialogDriver(DialogDriver driver)
{
    current() = std::move(driver);
}

int RunDialog(QDialog &dialog)
{
    if (current()) {
        current()(dialog);
        // The result is whatever the driver left through accept, reject or done.
        return dialog.result();
    }
    return dialog.exec();
}
