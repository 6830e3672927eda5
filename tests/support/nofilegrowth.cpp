/*
 * Lowers the soft file-size limit while the object lives and, when that worked, puts the saved
 * limits back on destruction.
 */
#include "nofilegrowth.h"

#include <csignal>

NoFileGrowth::NoFileGrowth(rlim_t size)
{
    // Otherwise the signal's default action would end the process at the first write past the
    // limit.
    std::signal(SIGXFSZ, SIG_IGN);
    if (getrlimit(RLIMIT_FSIZE, &m_saved) != 0)
        return;
    rlimit none = m_saved;
    none.rlim_cur = size;
    m_active = setrlimit(RLIMIT_FSIZE, &none) == 0;
}

NoFileGrowth::~NoFileGrowth()
{
    if (m_active)
        setrlimit(RLIMIT_FSIZE, &m_saved);
}
