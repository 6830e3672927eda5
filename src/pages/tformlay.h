#pragma once
// The layout page: which report prints the invoice (the integrated one or a report file), and
// for the integrated one where address, place and date, sender and logo stand, what later pages
// repeat, the font, the column titles' colour and the table of position columns. The controls
// work on the data module's parameter model; leaving the page writes the parameters into the
// company record when they changed.

#include "pageform.h"

#include <QString>
#include <functional>

class ColorBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class RadioGroup;
class TKButton;
namespace db {
class DataSource;
}

class TFormLay : public PageForm {
    Q_OBJECT
public:
    explicit TFormLay(QWidget *parent = nullptr);

    // Reloads the company record's parameters and shows the panel of the chosen report.
    void init() override;
    // Saves the parameters (written only when they changed) and posts the company record.
    void form_exit() override;

    // 0 the integrated report, 1 a report file.
    int ReportIndex() const;

    // What the program wires in from the report library: the preview of the current invoice,
    // writing the delivered "Auftrag1.fr3" into the report folder again (asking before it
    // overwrites; returns how many were written), a name resolved in the report folder, and
    // the template editor on a file.
    std::function<void()> onPreview;
    std::function<int()> onRestoreReport;
    std::function<QString(const QString &name)> reportFile;
    std::function<void(const QString &fileName)> onEditReport;

    // The handlers, by control.
    void btRepIntClick();
    void btRepExtClick();
    void btPreviewClick();
    void btKopfClick();
    void edFontChange(const QString &family);
    void LayoutListClick();
    void btDefaultClick();
    void btSelReportClick();
    void btUpdateReportClick();
    void btUndoReportClick();

    TKButton *btRepInt, *btRepExt, *btPreview, *btKopf;
    QWidget *pRepInt, *pRepExt;
    // The twelve positions, in the order of the parameter model's position names.
    QList<QSpinBox *> positionEdits;
    RadioGroup *eShowSeite2;
    QLabel *lFont;
    QComboBox *edFont;
    QListWidget *LayoutList;
    QLabel *lSpName;
    QLineEdit *eSpText;
    QSpinBox *eSpPos, *eSpLen;
    RadioGroup *eSpOrient, *eSpVis;
    ColorBox *eTitleColorHg;
    QPushButton *btDefault;
    QLineEdit *eReport;
    QPushButton *btSelReport, *btUpdateReport, *btUndoReport;

private:
    QWidget *buildRepInt();
    QWidget *buildPositions(QWidget *parent);
    QWidget *buildColumns(QWidget *parent);
    QWidget *buildRepExt();
    void showPanel(int index);
    void showChosenPanel();
    void loadParams();
    void showFont(const QString &family);
    // A font name typed into the box but not confirmed with Enter becomes the font.
    void takeTypedFont();
    void selectColumn(const QString &name);
    // The file eReport names, resolved in the report folder.
    QString reportFileName() const;

    db::DataSource *m_layout;
    bool m_loading = false;
};

extern TFormLay *FormLay;
