/*
 * Builds the company page: a tool bar for letterhead and logo, a settings column of fixed width,
 * the seller's data in two tabs beside it, and three footer memos below. Most edits are bound to
 * the company table; the invoice-number format and the extra field names instead live in the data
 * module's VarForm, written on each keystroke and read by loadParams. The constructor hands the
 * data module callbacks that read the rounding check box and the VAT mode, and the destructor
 * clears them. init refreshes the record and reloads parameters; form_exit saves parameters, then
 * posts the record.
 */
#include "tformfirma.h"

#include "companychecks.h"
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
#include <QTabWidget>
#include <QTextDocument>
#include <QVBoxLayout>

TFormFirma *FormFirma = nullptr;

namespace {
// Named and bound to a company field, but unlike companyField not recorded in m_companyEdits.
QLineEdit *boundEdit(QWidget *parent, const QString &name, const QString &field)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    BindDbControl(e, &DBM->dbFirma, field);
    return e;
}

// Tab moves the focus instead of inserting a tab, and the default text option aligns every
// paragraph of the memo left, centred or right.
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
    // Clicks run inside RunGuarded, as every handler on these pages does.
    connect(btKopf, &TKButton::clicked, this, [this] { RunGuarded([this] { btKopfClick(); }); });
    btLogo = AddToolButton(bar, "btLogo", "Firmenlogo (Bild)");
    connect(btLogo, &TKButton::clicked, this, [this] { RunGuarded([this] { btLogoClick(); }); });
    layout->addWidget(bar);

    auto *body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(10, 6, 10, 6);
    layout->addWidget(body, 1);

    // The settings in a column of fixed width, so that its wrapped help lines take a known
    // height; the seller's data beside them, above the footers. A low window shortens the
    // footers, never the settings.
    auto *settings = new QWidget(body);
    settings->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(settings);
    row->setContentsMargins(0, 0, 0, 0);
    auto *left = new QWidget(settings);
    // 260 pixels leaves room for the place and number-format edits, which are capped at 250.
    left->setFixedWidth(260);
    auto *column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 0);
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
    // The items store "1" and "2" in MwStArt; vatMode below derives the same 1 or 2 from the
    // index.
    BindDbControl(eMwstArt, &DBM->dbFirma, "MwStArt")->setItemValues({"1", "2"});
    top->addWidget(eMwstArt, 0, Qt::AlignLeft);
    column->addLayout(top);
    buildParams(body, column);
    column->addStretch(1);
    row->addWidget(left, 0, Qt::AlignTop);
    tFirma = buildCompanyData(body);
    // A narrow window cuts the seller's data on the right rather than widening the window.
    tFirma->setSizePolicy(QSizePolicy::Ignored, tFirma->sizePolicy().verticalPolicy());
    row->addWidget(tFirma, 1, Qt::AlignTop);
    bodyLayout->addWidget(settings);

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
    // Short enough for one line; unwrapped, it lets a low window shorten the footers.
    QLabel *fussHelp = helpLine(gFuss, " Felder: #d = Datum, #t = Zeit, (#p = Seite)");
    fussHelp->setWordWrap(false);
    fussLayout->addWidget(fussHelp);
    // Stretch 1 gives the footers all height the settings row does not take.
    bodyLayout->addWidget(gFuss, 1);

    // Both callbacks capture this page; the destructor clears them so the data module never calls
    // into a destroyed page.
    DBM->companyRound05 = [this] { return round05(); };
    DBM->companyVatMode = [this] { return vatMode(); };
}

TFormFirma::~TFormFirma()
{
    // The data module may already be gone when the page is destroyed, so it is checked first.
    if (DBM) {
        DBM->companyRound05 = nullptr;
        DBM->companyVatMode = nullptr;
    }
}

// Example: companyField(in, "IBAN", 260, 42) names the edit "eIBAN", caps it at 260 pixels and
// limits typing to 42; a width or limit of 0 skips that setting. Each edit is recorded under its
// field name.
QLineEdit *TFormFirma::companyField(QWidget *parent, const QString &field, int width, int typedLimit)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName("e" + field);
    DbControlBinding *binding = BindDbControl(e, &DBM->dbFirma, field);
    if (typedLimit > 0)
        binding->setTypedLimit(typedLimit);
    if (width > 0)
        e->setMaximumWidth(width);
    m_companyEdits.insert(field, e);
    return e;
}

// Two tabs, so that the seller's data takes no more height than the settings beside it.
QTabWidget *TFormFirma::buildCompanyData(QWidget *parent)
{
    auto *tabs = new QTabWidget(parent);
    tabs->setObjectName("tFirma");
    // Each call adds a page and returns its form; parentWidget of that form gives the page the
    // edits are created in.
    const auto tab = [tabs](const QString &title) {
        auto *page = new QWidget(tabs);
        auto *form = new QFormLayout(page);
        form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        form->setContentsMargins(8, 6, 8, 4); // closely set: the footers below keep their place
        form->setVerticalSpacing(3);
        tabs->addTab(page, title);
        return form;
    };
    // The second widget takes the remaining width, the first keeps its cap.
    const auto pair = [](QLineEdit *a, QLineEdit *b) {
        auto *h = new QHBoxLayout;
        h->setSpacing(6);
        h->addWidget(a);
        h->addWidget(b, 1);
        return h;
    };

    QFormLayout *address = tab("Anschrift und Steuer");
    QWidget *in = address->parentWidget();
    address->addRow("Firmenname", companyField(in, "Name", 0));
    address->addRow("Strasse", companyField(in, "Strasse", 0));
    address->addRow("Zusatz", companyField(in, "Zusatz", 0));
    // The same place as "Ort" beside: the invoice's place line and the seller's address agree.
    address->addRow("PLZ / Ort", pair(companyField(in, "PLZ", 70), boundEdit(in, "eAdrOrt", "Ort")));
    address->addRow("Land (ISO)", companyField(in, "LandISO", 160, 40)); // a name or car code is typed
    address->addRow("USt-IdNr.", companyField(in, "UStId", 200, 30));
    address->addRow("Steuernummer", companyField(in, "StNr", 200));
    address->addRow("Handelsregister", companyField(in, "HRNr", 0));

    QFormLayout *bank = tab("Kontakt und Bank");
    in = bank->parentWidget();
    bank->addRow("Kontakt", companyField(in, "Kontakt", 0));
    bank->addRow("Telefon", companyField(in, "Telefon", 200));
    bank->addRow("E-Mail", companyField(in, "EMail", 0));
    // The scheme of the address (from the code list of electronic addresses) before it.
    bank->addRow("Elektronische Adresse", pair(companyField(in, "EAdrSchema", 50), companyField(in, "EAdresse", 0)));
    bank->addRow("IBAN", companyField(in, "IBAN", 260, 42)); // typed in groups of four
    bank->addRow("BIC", companyField(in, "BIC", 120));
    bank->addRow("Kontoinhaber", companyField(in, "Kontoinhaber", 0));
    bank->addRow("QR-IBAN", companyField(in, "QRIBAN", 260, 42)); // any IBAN typed is told why it is none
    bank->addRow("Währung (ISO)", companyField(in, "WaehrungISO", 60));

    InstallCompanyChecks(DBM->aFirma);
    return tabs;
}

void TFormFirma::buildParams(QWidget *parent, QVBoxLayout *column)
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
    column->addLayout(box);

    // Hidden, yet its names are still loaded and saved through paramEdits.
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
    column->addWidget(gZFeld);

    // The parameters live in the data module's model; an edit goes there at once.
    for (const auto &[edit, name] : paramEdits())
        connect(edit, &QLineEdit::textEdited, this,
                [name](const QString &text) { DBM->VarForm.setValue(name, text); });
    // Loading after connecting writes nothing back, as setText does not emit textEdited.
    loadParams();
}

// One list pairs each edit with its VarForm name, for both the keystroke connections and
// loadParams.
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
    // Index 0 gives 1 (net), index 1 gives 2 (gross), no selection (-1) gives 0.
    const int i = eMwstArt->itemIndex();
    return i < 0 ? 0 : i + 1;
}

void TFormFirma::init()
{
    InstallCompanyChecks(DBM->aFirma); // the fields are made anew when another file's table differs
    // While a parameter is being edited nothing is refreshed, so it is not overwritten; LoadParam
    // runs only after a successful refresh, loadParams either way.
    if (!DBM->ParamBeingEdited() && dbAct(&DBM->aFirma, "refresh", OnErrorShow))
        DBM->LoadParam();
    loadParams();
}

void TFormFirma::form_exit()
{
    // Parameters are saved before the record is posted, inside RunGuarded.
    RunGuarded([] {
        DBM->SaveParam();
        dbAct(&DBM->aFirma, "post", OnErrorRaise);
    });
}

void TFormFirma::btLogoClick()
{
    // With the company table closed nothing happens; otherwise the picture goes into Logo and the
    // record is posted at once.
    if (!DBM->aFirma.active())
        return;
    dbTool->Image(&DBM->aFirma, "Logo");
    dbAct(&DBM->aFirma, "post", OnErrorRaise);
}

void TFormFirma::btKopfClick()
{
    EditLetterhead();
}
