#pragma once
// The article catalogue page: the articles in a grid, the edit panel below, the extra fields
// under the captions the company gave them, and the choice of the supplier's address.

#include "listpage.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TFormArticle : public ListPage {
    Q_OBJECT
public:
    explicit TFormArticle(QWidget *parent = nullptr);

    // Shows the extra fields the company named, and reloads the articles and the VAT codes.
    void init() override;
    void form_exit() override;
    // Lets the user pick the supplier's address; its number goes into the article.
    void Button17Click();

    QLineEdit *eArtNr, *DBEdit11, *DBEdit12, *DBEdit13, *DBEdit14, *DBEdit16, *eArtAdr;
    QComboBox *DBLookupComboBox4;
    QPlainTextEdit *DBMemo3;
    QPushButton *Button17;
    QLineEdit *eFeld[3];
    QLabel *lFeld[3];

protected:
    QWidget *firstEdit() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPanel();
};

extern TFormArticle *FormArticle;
