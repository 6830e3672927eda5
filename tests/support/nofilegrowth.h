#pragma once
// A full disk, made to measure: while an object of this class lives, no file of this process
// may grow (a write fails with "file too large", SIGXFSZ ignored). Works for root too, who
// writes into read-only folders anyway.

#include <sys/resource.h>

class NoFileGrowth {
public:
    NoFileGrowth();
    ~NoFileGrowth();
    NoFileGrowth(const NoFileGrowth &) = delete;
    NoFileGrowth &operator=(const NoFileGrowth &) = delete;
    bool active() const { return m_active; }

private:
    rlimit m_saved{};
    bool m_active = false;
};
