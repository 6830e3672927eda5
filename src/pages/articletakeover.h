#pragma once
// Positions and the article catalogue: an article taken over by its number or by the record the
// user picked, and a position written into the catalogue as an article.

#include "dataset.h"

#include <QString>
#include <QStringList>

class TDBM;

// The article columns of the record window.
extern const QString kArticleChoiceColumns;

// The article whose number was typed into the position: located ignoring case, with the article
// page's filter lifted for the search and put back after it (with the page's current article).
// Found: the position is being edited with the article's unit, VAT code, description, price and
// text, and the extra fields named in extraFields ("Feld1", ...). Quantity, discount and total
// stay; the total follows when the position is posted. Not found or empty: nothing changes.
bool ArticleToPositionByNumber(TDBM &dbm, const QString &artNr, const QStringList &extraFields);

// A new position copied from the current record of articles, with quantity 1 and the article's
// text, posted so that its total is computed. A pending position is posted first. Errors (the
// invoice missing, a refused post) are raised; a position whose post was refused stays being
// inserted with what was copied.
void NewPositionFromArticle(TDBM &dbm, db::Dataset &articles);

// Posts the position (its error is raised), asks (warning when an article with its number
// exists already) and appends it to the catalogue with its text as the article's remark. The
// position cursor stays. True when an article was written.
bool PositionToArticle(TDBM &dbm);
