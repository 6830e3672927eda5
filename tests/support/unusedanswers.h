#pragma once
// A script that ends with answers no dialog asked for was written for dialogs that no longer
// come: the running test fails, naming them. A test that failed already is left as it is (its
// script stopped where it failed).

#include <QStringList>

void failOnUnusedAnswers(const char *script, const QStringList &unused);
