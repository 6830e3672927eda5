#pragma once
// A dataset's filter lifted for one search and put back afterwards, with the cursor on the
// record it stood on: a page that looks up a record in another page's table leaves that page
// as the user left it.

#include "dataset.h"

class FilterLift {
public:
    explicit FilterLift(db::Dataset &dataset);
    ~FilterLift();
    FilterLift(const FilterLift &) = delete;
    FilterLift &operator=(const FilterLift &) = delete;

private:
    db::Dataset &m_dataset;
    db::Dataset::BookmarkPtr m_here;
    bool m_wasFiltered;
};
