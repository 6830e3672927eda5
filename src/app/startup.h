#pragma once
// The program's start-up sequence.

class QApplication;

// Before any window: the application's title, the user's formats, the folders (created when
// missing), the version, Qt's German texts and the prompter that shows real boxes.
void InitApplication(QApplication &app);
// Runs the whole sequence and the message loop; returns the exit code.
int RunProgram(QApplication &app);
