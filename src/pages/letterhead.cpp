/*
 * Opens the company record's "Briefkopf" field in the rich-text form, then posts the record and
 * raises on failure.
 */
#include "letterhead.h"

#include "dbact.h"
#include "tdbm.h"
#include "tdbrtfform.h"

void EditLetterhead()
{
    // Without a data module, an open company table or the editor form, nothing is opened or
    // posted.
    if (!DBM || !DBM->aFirma.active() || !dbRtfForm)
        return;
    dbRtfForm->exec(&DBM->aFirma, "Briefkopf");
    dbAct(&DBM->aFirma, "post", OnErrorRaise);
}
