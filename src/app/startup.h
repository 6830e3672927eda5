#pragma once
// The program's start-up sequence.

class QApplication;

// Steps 1 and 2: application title, locale, folders, version, German platform texts.
void InitApplication(QApplication &app);
// Runs the whole sequence and the message loop; returns the exit code.
int RunProgram(QApplication &app);
