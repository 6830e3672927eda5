/*
 * Sets up to three caption labels and their edits from the ZFeld1 to ZFeld3 values in
 * DBM->VarForm.
 */
#include "extrafields.h"

#include "tdbm.h"

#include <QLabel>
#include <QLineEdit>

bool ShowExtraFields(QLabel *const labels[3], QLineEdit *const edits[3])
{
    bool any = false;
    for (int i = 0; i < 3; ++i) {
        // A caption of only blanks counts as none and hides both the label and the edit.
        const QString caption = DBM->VarForm.value("ZFeld" + QString::number(i + 1)).trimmed();
        labels[i]->setText(caption);
        labels[i]->setVisible(!caption.isEmpty());
        edits[i]->setVisible(!caption.isEmpty());
        any = any || !caption.isEmpty();
    }
    return any;
}
