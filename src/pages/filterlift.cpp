#include "filterlift.h"

#include "errors.h"

FilterLift::FilterLift(db::Dataset &dataset)
    : m_dataset(dataset), m_here(dataset.bookmark()), m_wasFiltered(dataset.filtered())
{
    if (m_wasFiltered)
        m_dataset.setFiltered(false);
}

FilterLift::~FilterLift()
{
    // The filter was valid when it was lifted; putting it back re-reads no file. Should the
    // cursor's record be gone, the cursor stays where the filter puts it.
    try {
        if (m_wasFiltered && !m_dataset.filtered())
            m_dataset.setFiltered(true);
        if (m_here && m_dataset.bookmarkValid(m_here) && !m_dataset.atBookmark(m_here))
            m_dataset.gotoBookmark(m_here);
    } catch (const Error &) {
    }
}
