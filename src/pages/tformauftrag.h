#pragma once
// The invoice page: one invoice header with its customer address, dates and text, the list of
// its positions with an edit strip for the current one, and the commands that fill an invoice
// from the address book and the article catalogue (and back).

#include "pageform.h"

#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class TDBFrame;
class TKButton;
class TKPanel;
class TFormSearch;
template <typename Handler>
class CommandTable;

// The step between the rows of the position strip's extra fields.
constexpr int kExtraStep = 23;

class TFormAuftrag : public PageForm {
    Q_OBJECT
public:
    explicit TFormAuftrag(QWidget *parent = nullptr);
    ~TFormAuftrag() override;

    // The extra position fields by the company's captions; the title list and the VAT codes
    // as they are now.
    void init() override;
    // Saves the grid layout; posts the position, then the invoice. An edit that cannot be
    // posted is told, then dropped.
    void form_exit() override;
    // Before the database is closed: as form_exit, but an edit that cannot be posted is told
    // and kept, for the user to save or drop.
    void leaveBeforeClosing() override;

    // What the program wires in: the report commands ("p" print, "v" preview, "e" PDF), the
    // printer set-up, closing the program, and the invoice search window.
    std::function<void(const QString &command)> onReport;
    std::function<void()> onPrinterSetup;
    std::function<void()> onExit;
    TFormSearch *SearAuftr = nullptr;

    // The handlers, by button name.
    void btClick(const QString &name);
    // The button names btClick knows.
    static QStringList buttonWords();
    void btNewClick(const QString &name);
    void btPosNewClick();
    void btPosArtClick();
    void btPosChgClick();
    void btPosToArtClick();
    void btUpClick();
    void btDownClick();
    void btAdrToAufNrClick();
    void edArtNrEnter();
    void edArtNrExit();
    void edAdrNrEnter();
    void edAdrNrExit();
    void eTotalChange();
    void llTextClick();
    void dsAuftragStateChange();

    // Header
    QWidget *pTop, *pTool, *pAuftragFormx, *pPos, *pAufPos, *pField;
    QLabel *lTitle;
    QPushButton *btPrintX, *btPreviewX, *btPDFX;
    TKButton *btNew, *btDel, *btTool, *btSearch, *btRefresh, *btExit;
    QComboBox *dbTitelCom1;
    QToolButton *btTitle, *btRechNr, *btAdrToAufNr, *btAdrCopy, *btSumme;
    QLabel *DBText2, *lTotal;
    QLineEdit *edRech, *edAuftrZNr, *edAnrede, *edAdrNr, *edFirma, *edVorname, *edName, *edZusatz,
        *edStrasse, *edLand, *edPLZ, *edOrt, *eTotal, *eDatumRg, *eDatErlRg;
    QTabWidget *pcDetail;
    QPlainTextEdit *DBMemo1;
    TKButton *btOk, *btCancel;
    // Positions
    TDBFrame *fPos;
    QLineEdit *edMenge, *edEinheit, *edArtNr, *edBez, *edPreis, *edTotal, *edRabatt;
    QComboBox *edMwSt;
    QPlainTextEdit *ePosText1;
    QLabel *llText;
    QLineEdit *eFeld[3];
    QLabel *lFeld[3];
    QToolButton *btUp, *btUp1, *btDown, *btDown1;
    TKButton *btPosNew, *btPosArt, *btPosChg, *btPosToArt;
    QLabel *lPositionen;
    // The sliding panels and their buttons
    TKPanel *pNewPanel, *pTools;
    TKButton *btNewLeer, *btNewAdr;
    TKButton *btPreview, *btPDF, *btPrint, *btCalc, *btAufToAdr, *btAdrToAuf, *btPrSetup, *btVCard;

    // The extra position fields shown ("Feld1", ...).
    QStringList shownExtraFields() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTop();
    void buildToolBar();
    void buildHeader();
    void buildPositions();
    void buildPositionStrip();
    void buildPanels();
    void addFieldButtons();
    // Asks for an address in the record window; true when the user took one.
    bool chooseAddress();
    void wire(QObject *button, const QString &name);
    struct Command {
        void (*run)(TFormAuftrag &);
        bool keepsPanels = false; // else both sliding panels slide in first
    };
    static const CommandTable<Command> &buttonCommands();
    // Slides the panel out below its button, or in when it is out; the other one slides in.
    void togglePanel(TKPanel *panel, TKPanel *other, QWidget *button);
    void report(const QString &command);
    // The article or address whose number the user typed, taken over when the field is left
    // and, because a post need not take the focus (the navigator's check mark), before every
    // post. Before a post only a number typed since the record was shown counts: a number set
    // by a command (a picked article) is not looked up again.
    void takeOverTypedArticle(bool onPost);
    void takeOverTypedAddress(bool onPost);
    void watchTypedNumbers();

    // A number edit whose record is taken over: its text noted when the edit is entered or
    // another record is shown, and whether the user typed since.
    struct TypedNumber {
        QString noted;
        bool typed = false;
        void note(const QString &text)
        {
            noted = text;
            typed = false;
        }
        // Whether text is to be taken over now (noted then): before a post only when typed.
        bool take(const QString &text, bool onPost)
        {
            if ((onPost && !typed) || text.trimmed().isEmpty() || text == noted)
                return false;
            note(text);
            return true;
        }
    };
    TypedNumber m_artNr, m_adrNr;
    bool m_takingOver = false;
    int m_posUpdater = 0, m_auftragUpdater = 0;
    bool m_layoutSet = false; // the grid's first layout, once a database is open
};

extern TFormAuftrag *FormAuftrag;
