/*
 * Copies between the article catalogue aArtikel and the invoice positions aPos with dbCopyFields
 * and dbCopyRecords. Item lists are comma-joined names. An entry such as "Bemerkung->Text" pairs a
 * source field with a differently named target, and the reverse pair is used when a position
 * becomes an article. Lookups in the catalogue run under a FilterLift, so the article page keeps
 * its state.
 */
#include "articletakeover.h"

#include "dbact.h"
#include "filterlift.h"
#include "messages.h"
#include "recordcopy.h"
#include "tdbm.h"
#include "texts.h"

const QString kArticleChoiceColumns = "ArtikelNr,ArtikelGruppe,Einheit,MwStC,Bezeichnung,Preis";

bool ArticleToPositionByNumber(TDBM &dbm, const QString &artNr, const QStringList &extraFields)
{
    const QString nr = artNr.trimmed();
    db::Dataset &articles = dbm.aArtikel;
    if (nr.isEmpty() || !articles.active())
        return false;
    FilterLift lift(articles);
    if (!articles.locate("ArtikelNr", {nr}, true))
        return false;
    if (!dbAct(&dbm.aPos, "editadd", OnErrorRaise))
        return false;
    // The extra fields are appended to the fixed items and all are joined with commas: {"Feld1"}
    // gives "Einheit,MwstC,Bezeichnung,Preis,Bemerkung->Text,Feld1".
    QStringList items = {"Einheit", "MwstC", "Bezeichnung", "Preis", "Bemerkung->Text"};
    items += extraFields;
    dbCopyFields(&articles, &dbm.aPos, items.join(','));
    return true;
}

void NewPositionFromArticle(TDBM &dbm, db::Dataset &articles)
{
    db::Dataset &pos = dbm.aPos;
    // A position being typed is posted; a new one nothing was typed into is dropped.
    pos.checkBrowseMode();
    dbAct(&pos, "new", OnErrorRaise);
    // Besides "*", the article's Bemerkung goes into the position's Text.
    dbCopyFields(&articles, &pos, "*,Bemerkung->Text");
    pos.fieldByName("Menge")->setValue(1);
    pos.post();
}

bool PositionToArticle(TDBM &dbm)
{
    db::Dataset &pos = dbm.aPos;
    if (!pos.active() || pos.isEmpty())
        return false;
    pos.checkBrowseMode(); // an untouched new position is dropped, not written as an article
    // The check is repeated because dropping an untouched new record can leave the positions
    // empty.
    if (pos.isEmpty())
        return false;
    const QString nr = pos.fieldByName("ArtikelNr")->asString();
    bool exists = false;
    {
        FilterLift lift(dbm.aArtikel);
        // An empty article number is never looked up and counts as not existing. The lift ends
        // with this block, so the article page is restored before the question is shown.
        exists = !nr.isEmpty() && dbm.aArtikel.locate("ArtikelNr", {nr}, true);
    }
    const QString question = exists
                                 ? Tr("auftrag.q_art_exists", "Artikel Nr. bereits vorhanden, trotzdem kopieren?")
                                 : Tr("auftrag.q_to_art", "In Artikel (DB) einfügen?");
    if (!Msg(question, "q"))
        return false;
    const auto here = pos.bookmark();
    // "Text->Bemerkung" writes the position's text into the article's remark; the bookmark
    // restores the cursor in case the copy moved it.
    const int written = dbCopyRecords(&pos, &dbm.aArtikel, "*,Text->Bemerkung", {}, 1);
    if (here && !pos.atBookmark(here))
        pos.gotoBookmark(here);
    if (written > 0)
        Msg(Tr("auftrag.i_to_art", "In Artikel eingefügt"), "i");
    return written > 0;
}
