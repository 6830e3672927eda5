#pragma once
// How long a piece of work takes, in milliseconds (header only: every benchmark has it).

#include <QElapsedTimer>

template <typename F>
double timed(F &&f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}
