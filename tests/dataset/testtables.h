#pragma once
// Small in-memory tables for the toolkit tests.

#include "dataset.h"

#include <QVariantList>
#include <memory>

// Fields Nr (autoinc), Name (text 30), Ort (text), Preis (float), Betrag (currency),
// Bezahlt (yes/no), Datum (date), Notiz (memo), Bild (blob), Gross (64-bit integer).
std::unique_ptr<db::Dataset> makeTable(const QList<QVariantList> &rows, const QString &name = "aTest");
// Fields Nr, Name, Vorname, Anrede, Firma, Zusatz, Strasse, PLZ, Ort, Land (all text but Nr).
std::unique_ptr<db::Dataset> makeAddressTable();
