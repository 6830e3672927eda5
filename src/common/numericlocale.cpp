#include "numericlocale.h"

#include <clocale>

#if defined(_WIN32)
#include <string>
#else
#include <locale.h>
#endif

void UseCNumericLocale()
{
    std::setlocale(LC_NUMERIC, "C");
}

#if defined(_WIN32)

// The thread gets a locale of its own for the scope; the process's stays as it is.
CNumericScope::CNumericScope()
{
    m_threadMode = _configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
    const char *old = std::setlocale(LC_NUMERIC, nullptr);
    m_previous = new std::string(old ? old : "C");
    std::setlocale(LC_NUMERIC, "C");
}

CNumericScope::~CNumericScope()
{
    auto *old = static_cast<std::string *>(m_previous);
    std::setlocale(LC_NUMERIC, old->c_str());
    delete old;
    _configthreadlocale(m_threadMode);
}

#else

CNumericScope::CNumericScope()
{
    // A copy of the thread's current locale with the C number form; the rest is unchanged.
    locale_t current = uselocale(nullptr);
    locale_t copy = duplocale(current);
    locale_t c = copy ? newlocale(LC_NUMERIC_MASK, "C", copy) : nullptr;
    if (!c) {
        if (copy)
            freelocale(copy);
        return;
    }
    m_locale = c;
    m_previous = uselocale(c);
}

CNumericScope::~CNumericScope()
{
    if (!m_locale)
        return;
    uselocale(static_cast<locale_t>(m_previous));
    freelocale(static_cast<locale_t>(m_locale));
}

#endif
