#pragma once
// The schema step: brings an open database file of this program, new or old, to the schema of
// version "4.2" (SchemaAdditions), so that every file has the same columns.

namespace db {
class SqlConnection;
}

// Runs the step when the file's version text is below "4.2"; a text that reads as 4.2 or more
// is left alone and nothing is written. In one write transaction (waiting for another
// instance's lock like any write): the version is read again (another instance may have done
// it meanwhile), a version below 4.09 first runs the upgrade script, then every missing column
// and table is added, the VAT codes with a rate get category "S", and the version "4.2" is
// written. On failure nothing of it stays and db::OpenError names the file and the cause.
// True when the step wrote.
bool RunSchemaStep(db::SqlConnection &connection);
