#include "tformfirma.h"

#include "dbact.h"
#include "dbcontrols.h"
#include "errors.h"
#include "letterhead.h"
#include "radiogroup.h"
#include "tdbm.h"
#include "tdbtool.h"
#include "tkbutton.h"
#include "toolbar.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QVBoxLayout>

TFormFirma *FormFirma = nullptr;

namespace {
QLineEdit *boundEdit(QWidget *parent, const QString &name, const QString &field)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    BindDbControl(e, &DBM->dbFirma, field);
    return e;
}

QPlainTextEdit *footer(QWidget *parent, const QString &name, const QString &field, Qt::Alignment align)
{
    auto *m = new QPlainTextEdit(parent);
    m->setObjectName(name);
    m->setTabChangesFocus(true);
    QTextOption option = m->document()->defaultTextOption();
    option.setAlignment(align);
    m->document()->setDefaultTextOption(option);
    BindDbControl(m, &DBM->dbFirma, field);
    return m;
}

QLabel *helpLine(QWidget *parent, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setWordWrap(true); // a narrow window breaks the line instead of growing
    QPalette pal = l->palette(); // a hint: dimmer than the labels, still easy to read
    pal.setColor(QPalette::WindowText, QColor(90, 90, 90));
    l->setPalette(pal);
    return l;
}
} // namespace

TFormFirma::TFormFirma(QWidget *parent) : PageForm(parent)
{
    setObjectName("TFormFirma");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    QWidget *bar = MakeToolBar(this);
    btKopf = AddToolButton(bar, "btKopf", "Kopfzeile");
    connect(btKopf, &TKButton::clicked, this, [this] { RunGuarded([this] { btKopfClick(); }); });
    btLogo = AddToolButton(bar, "btLogo", "Firmenlogo (Bild)");
    connect(btLogo, &TKButton::clicked, this, [this] { RunGuarded([this] { btLogoClick(); }); });
    layout->addWidget(bar);

    auto *body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(10, 6, 10, 6);
    layout->addWidget(body, 1);

    // One column, so that a narrow window can still show the page.
    auto *top = new QVBoxLayout;
    auto *form = new QFormLayout;
    eOrt = boundEdit(body, "eOrt", "Ort");
    eOrt->setMaximumWidth(250);
    form->addRow("Ort", eOrt);
    eWaehrung = boundEdit(body, "eWaehrung", "Waehrung");
    eWaehrung->setMaximumWidth(80);
    form->addRow("Währung", eWaehrung);
    eRund05 = new QCheckBox("Runden auf 0.05", body);
    eRund05->setObjectName("eRund05");
    BindDbControl(eRund05, &DBM->dbFirma, "Rund05");
    form->addRow(QString(), eRund05);
    top->addLayout(form);
    eMwstArt = new RadioGroup(body);
    eMwstArt->setObjectName("eMwstArt");
    eMwstArt->setTitle("MwSt Art");
    eMwstArt->setItems({"zuzüglich MwSt (Betrag netto)", "inklusive MwSt (Betrag brutto)"});
    BindDbControl(eMwstArt, &DBM->dbFirma, "MwStArt")->setItemValues({"1", "2"});
    top->addWidget(eMwstArt, 0, Qt::AlignLeft);
    bodyLayout->addLayout(top);

    buildParams(body);

    auto *gFuss = new QGroupBox("Fusszeile", body);
    gFuss->setObjectName("gFuss");
    auto *fussLayout = new QVBoxLayout(gFuss);
    auto *memos = new QHBoxLayout;
    eFussL = footer(gFuss, "eFussL", "FussL", Qt::AlignLeft);
    eFussM = footer(gFuss, "eFussM", "FussC", Qt::AlignHCenter);
    eFussR = footer(gFuss, "eFussR", "FussR", Qt::AlignRight);
    for (QPlainTextEdit *m : {eFussL, eFussM, eFussR})
        memos->addWidget(m);
    fussLayout->addLayout(memos, 1);
    fussLayout->addWidget(helpLine(gFuss, " Felder: #d = Datum, #t = Zeit, (#p = Seite)"));
    bodyLayout->addWidget(gFuss, 1);

    DBM->companyRound05 = [this] { return round05(); };
    DBM->companyVatMode = [this] { return vatMode(); };
}

TFormFirma::~TFormFirma()
{
    if (DBM) {
        DBM->companyRound05 = nullptr;
        DBM->companyVatMode = nullptr;
    }
}

void TFormFirma::buildParams(QWidget *parent)
{
    auto *box = new QVBoxLayout;
    box->setSpacing(2);
    auto *caption = new QLabel("Rechnungsnummer Format z.B. (Nr. #R/#Z)", parent);
    caption->setWordWrap(true);
    box->addWidget(caption);
    eRgNrDisp = new QLineEdit(parent);
    eRgNrDisp->setObjectName("eRgNrDisp");
    eRgNrDisp->setMaximumWidth(250);
    box->addWidget(eRgNrDisp);
    box->addWidget(helpLine(parent, "#A = Auftrags-Nr., #R = Rechnungs Nr., #Z = Zusatz Nr., "
                                    "#JJ(JJ) = Jahr, #M(M) = Monat, #T(T) = Tag"));
    static_cast<QVBoxLayout *>(parent->layout())->addLayout(box);

    gZFeld = new QGroupBox("Zusatzfelder in Position anzeigen (Name eingeben)", parent);
    gZFeld->setObjectName("gZFeld");
    auto *zLayout = new QFormLayout(gZFeld);
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        eZFeld[i] = new QLineEdit(gZFeld);
        eZFeld[i]->setObjectName("eZFeld" + n);
        zLayout->addRow("Feld" + n, eZFeld[i]);
    }
    gZFeld->hide();
    parent->layout()->addWidget(gZFeld);

    // The parameters live in the data module's model; an edit goes there at once.
    for (const auto &[edit, name] : paramEdits())
        connect(edit, &QLineEdit::textEdited, this,
                [name](const QString &text) { DBM->VarForm.setValue(name, text); });
    loadParams();
}

QList<QPair<QLineEdit *, QString>> TFormFirma::paramEdits() const
{
    return {{eRgNrDisp, "RgNrDisp"}, {eZFeld[0], "ZFeld1"}, {eZFeld[1], "ZFeld2"}, {eZFeld[2], "ZFeld3"}};
}

void TFormFirma::loadParams()
{
    for (const auto &[edit, name] : paramEdits())
        edit->setText(DBM->VarForm.value(name));
}

bool TFormFirma::round05() const
{
    return eRund05->isChecked();
}

int TFormFirma::vatMode() const
{
    const int i = eMwstArt->itemIndex();
    return i < 0 ? 0 : i + 1;
}

void TFormFirma::init()
{
    if (!DBM->ParamBeingEdited() && dbAct(&DBM->aFirma, "refresh", OnErrorShow))
        DBM->LoadParam();
    loadParams();
}

void TFormFirma::form_exit()
{
    RunGuarded([] {
        DBM->SaveParam();
        dbAct(&DBM->aFirma, "post", OnErrorRaise);
    });
}

void TFormFirma::btLogoClick()
{
    if (!DBM->aFirma.active())
        return;
    dbTool->Image(&DBM->aFirma, "Logo");
    dbAct(&DBM->aFirma, "post", OnErrorRaise);
}

void TFormFirma::btKopfClick()
{
    EditLetterhead();
}
