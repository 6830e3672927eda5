/*
 * Builds the VAT code page on the list page base. It shows a grid over the VAT codes, with edits
 * for code, text and rate bound to the same data source.
 */
#include "tformmwst.h"

#include "panelcontrols.h"
#include "tdbm.h"

#include <QLineEdit>

TFormMwSt *FormMwSt = nullptr;

TFormMwSt::TFormMwSt(QWidget *parent) : ListPage("TFormMwSt", parent)
{
    buildList(&DBM->dbMwSt, {}, "w+", "Neuer Code", "Code löschen", 34);
    db::DataSource *src = &DBM->dbMwSt;
    PlaceLabel(pEdit, "lMwstC", "MwSt Code", 8, 6);
    eMwstC = PlaceDbEdit(pEdit, "eMwstC", src, "MwStC", 80, 6, 50);
    PlaceLabel(pEdit, "lMwStText", "Bezeichnung", 150, 6);
    DBEdit3 = PlaceDbEdit(pEdit, "DBEdit3", src, "MwStText", 235, 6, 220);
    PlaceLabel(pEdit, "lSatz", "MwSt Satz in %", 475, 6);
    DBEdit6 = PlaceDbEdit(pEdit, "DBEdit6", src, "Satz", 580, 6, 70);
}

QWidget *TFormMwSt::firstEdit() const
{
    return eMwstC;
}

void TFormMwSt::form_exit()
{
    // The flag passed here is the only difference from leaveBeforeClosing.
    postOnExit(true);
}

void TFormMwSt::leaveBeforeClosing()
{
    postOnExit(false);
}
