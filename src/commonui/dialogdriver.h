#pragma once
// Test seam of the real dialogs: when a driver is set, a dialog that would be run modally is
// built as usual and handed to the driver instead, which answers it (clicks a button, types a
// text) without an event loop waiting for a person.

#include <QDialog>
#include <functional>

using DialogDriver = std::function<void(QDialog &dialog)>;

void setDialogDriver(DialogDriver driver);
// Runs the dialog modally, or hands it to the driver; returns the dialog's result.
int RunDialog(QDialog &dialog);
