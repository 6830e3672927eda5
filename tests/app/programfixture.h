#pragma once
// The program's windows on a sandbox with German formats and a scripted prompter, and a new
// database holding one invoice with one position.

#include "sandbox.h"
#include "scriptedprompter.h"

#include <memory>

struct ProgramFixture {
    ProgramFixture();  // the windows made
    ~ProgramFixture(); // closes the windows when closeWindows has not

    // Shows the main window, creates the database and writes invoice 2017 for Meier with the
    // position "Beratung" (2 × 21.50, article A-77).
    void openWithInvoice();
    // Closes the windows (and forgets the shell opener) before the test reads the script.
    void closeWindows();

    std::unique_ptr<Sandbox> box;
    std::unique_ptr<ScriptedPrompter> script;
};
