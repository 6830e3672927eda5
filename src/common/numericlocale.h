#pragma once
// The C library writes and reads numbers ("%g", strtod) in the process's LC_NUMERIC, which Qt
// takes from the environment at start: under a German desktop "0.09" would be written "0,09".
// Files other programs read (spreadsheets above all, through libxlsxwriter) need the C form.

// Sets LC_NUMERIC to "C" for the whole process. Run once at start-up, after Qt's application
// object has taken the locale from the environment; the program's own number formats come from
// its settings, never from the C library.
void UseCNumericLocale();

// The C form of numbers for the calling thread while this lives, whatever the process's locale;
// what the thread had before comes back afterwards.
class CNumericScope {
public:
    CNumericScope();
    ~CNumericScope();
    CNumericScope(const CNumericScope &) = delete;
    CNumericScope &operator=(const CNumericScope &) = delete;

private:
    void *m_locale = nullptr;   // the thread's locale for the scope
    void *m_previous = nullptr; // what it had before
#if defined(_WIN32)
    int m_threadMode = 0; // the thread's locale mode before
#endif
};
