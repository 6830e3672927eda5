/*
 * Works through the combo's DbControlBinding child; a combo without one, or without a lookup
 * dataset, is left unchanged.
 */
#include "lookupcombo.h"

#include "dbact.h"
#include "dbcontrols.h"

#include <QComboBox>

void RefreshLookupCombo(QComboBox *combo)
{
    auto *binding = combo->findChild<DbControlBinding *>();
    if (!binding || !binding->lookup())
        return;
    dbAct(binding->lookup(), "refresh", OnErrorShow);
    binding->fillLookup();
}
