#include "nofilegrowth.h"

#include <csignal>

NoFileGrowth::NoFileGrowth()
{
    std::signal(SIGXFSZ, SIG_IGN);
    if (getrlimit(RLIMIT_FSIZE, &m_saved) != 0)
        return;
    rlimit none = m_saved;
    none.rlim_cur = 0;
    m_active = setrlimit(RLIMIT_FSIZE, &none) == 0;
}

NoFileGrowth::~NoFileGrowth()
{
    if (m_active)
        setrlimit(RLIMIT_FSIZE, &m_saved);
}
