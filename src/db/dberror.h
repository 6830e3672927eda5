#pragma once
// The error of the data layer and the business rules: carries the German text the user sees
// ("Auftrag fehlt!", "Fehler update").

#include "errors.h"

namespace db {

class DbError : public Error {
public:
    using Error::Error;
};

} // namespace db
