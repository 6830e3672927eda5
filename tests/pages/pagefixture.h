#pragma once
// What a page test starts from: the database fixture with the windows the pages use (field
// buttons, data tool, record window).

#include "databasefixture.h"

class PageFixture : public DatabaseFixture {
public:
    PageFixture();
    ~PageFixture();
};
