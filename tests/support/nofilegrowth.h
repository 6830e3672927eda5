#pragma once
// A full disk, made to measure: while an object of this class lives, no file of this process
// may grow past `size` bytes, none at all by default (a write fails with "file too large",
// SIGXFSZ ignored). Works for root too, who writes into read-only folders anyway.

#include <sys/resource.h>

class NoFileGrowth {
public:
    explicit NoFileGrowth(rlim_t size = 0);
    ~NoFileGrowth();
    NoFileGrowth(const NoFileGrowth &) = delete;
    NoFileGrowth &operator=(const NoFileGrowth &) = delete;
    bool active() const { return m_active; }

private:
    rlimit m_saved{};
    bool m_active = false;
};
