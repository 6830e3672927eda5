#pragma once
// The data tool window: one window that serves as a set of small modal dialogs on the dataset
// of a grid. Each dialog is one tab; a call shows that tab alone and waits until it is closed.

#include "dataset.h"
#include "exportlines.h"
#include "picture.h"

#include <QDialog>
#include <QHash>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

class QCheckBox;
class QHBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class QScrollArea;
class QTabWidget;
class QToolButton;

class TdbTool : public QDialog {
    Q_OBJECT
public:
    explicit TdbTool(QWidget *parent = nullptr);

    // Searching, filtering and sorting.
    bool Filter(db::Dataset *dataset, const QString &Felder, const QString &dialect = {},
                bool setFilter = true);
    bool FieldFilter(db::Dataset *dataset, const QString &Felder, const QString &Feld);
    void Search(db::Dataset *dataset, const QString &Felder, const QString &Feld);
    bool SearchFilter(db::Dataset *dataset, const QString &Felder, const QString &value);
    bool Sort(db::Dataset *dataset, const QString &Felder, int ct); // result in SortStr
    // The expression the filter tab built last (for a caller that sets it itself).
    QString filterText() const;

    // Setting and replacing values in every record shown.
    bool setValue(db::Dataset *dataset, const QString &Felder);
    bool chgValue(db::Dataset *dataset, const QString &Felder);

    // The document view: a listing of records (typ "l"), or the given lines.
    bool Dok(db::Dataset *dataset, const QString &typ, const QString &Felder);
    bool Dok(const QStringList &lines);

    // Editors of one field of the current record.
    bool Memo(db::Dataset *dataset, const QString &field, bool readOnly);
    bool Image(db::Dataset *dataset, const QString &field, const QString &fileName = {});
    bool Blob(db::Dataset *dataset, const QString &field, const QString &fileName = {});

    // Field choice (comma list in, the chosen ones in their order out) and column pairing
    // (the pairing lands in Fields).
    bool selField(const QString &list, QString &result);
    bool selFields(const QString &sourceColumns, db::Dataset *target, const QString &targetList);

    // Reads a delimited text file into the dataset: file, column pairing, records, error log.
    int DBImport(db::Dataset *dataset, const QString &Felder);
    // The write that holds all posts of an import into the dataset together, so that a write
    // the file refuses takes every record back (the data module's, installed at start). Without
    // one, or when it gives none for the dataset, each record is written by itself.
    std::function<ImportWrite(db::Dataset &)> importWrite;

    // Export (toolexport.cpp): a file to save to (a name without extension gets the one of the
    // filter entry chosen; empty when cancelled); the chosen fields written to a chosen file (the
    // records written); the visible fields opened as a workbook in the spreadsheet program.
    QString getSvFile(const QString &fileName, const QString &defaultExt, const QString &filter);
    int DBExport(db::Dataset *dataset, const QString &ExportFelder);
    void ExportToExcel(db::Dataset *dataset, const QString &Felder);
    // Test seam: opens the workbook in the spreadsheet program; false when none opened it.
    static void setSpreadsheetOpener(std::function<bool(const QString &file)> opener);

    QString Fields;
    QString FileName;
    QString FileExt;
    QString FilterOld;
    QString SortStr;
    QString SQLDialect;
    qint64 Size = 0;
    bool Resu = false;
    bool Ok = false;

    QTabWidget *pages() const { return m_pages; }
    QWidget *page(const QString &objectName) const;

protected:
    // Shows the tab (and the extra one, if given) alone, modally; the dialog's result.
    int showTab(QWidget *tab, QWidget *besides = nullptr);

private:
    QWidget *addPage(const QString &objectName, const QString &caption);
    QTabWidget *m_pages;
    QHash<QWidget *, QSize> m_sizeable; // tabs whose window the user may resize, their first size
    db::Dataset *m_dataset = nullptr; // of the current call
    QString m_field;                  // the field the memo, picture and binary tabs work on

    // Each group of tabs is built and run by a file of its own.
    void buildSearchTabs(); // toolsearch.cpp: search, field filter
    void buildFilterTabs(); // toolfilter.cpp: filter, sort
    void buildValueTabs();  // toolvalues.cpp: set and replace values
    void buildDokTab();     // tooldok.cpp
    void buildMemoTab();    // toolmemo.cpp
    void buildImageTabs();  // toolimage.cpp: picture and binary data
    void buildChoiceTabs(); // toolchoice.cpp: field choice
    void buildPairingTab(); // toolpairing.cpp: column pairing

    // Search and field filter
    void searchFrom(int direction);
    void fieldFilterWith(const QString &prefix);
    QComboBox *eSuchFeld, *eSuch, *edFField, *eVerg, *eFilter;
    QCheckBox *cbGenau;

    // Filter and sort
    void rebuildFilterText();
    QComboBox *edFeld[3], *edVer[3], *edWert[3], *edAnd[2], *eSort[3];
    QLabel *lSort[3];
    QPlainTextEdit *FilterStr;
    bool m_filterCleared = false;

    // Values
    bool confirmValues(QComboBox *field);
    QComboBox *eFieldSetV, *eValueSetV, *eFieldChgV, *eValueChgOld, *eValueChgNew;
    QRadioButton *rbVolltext, *rbTeil;

    // Document
    void printDok();
    void copyDok();
    void saveDok();
    QPlainTextEdit *lbDok;
    QLineEdit *eDokTit;

    // The buttons of the field editors: "&Laden..", "&Löschen" (asks, then empties the value and
    // the file name), "&Speichern..", "OK" and "Abbrechen"; the load and delete buttons.
    std::pair<QWidget *, QWidget *> addEditorButtons(QHBoxLayout *row, const QString &prefix,
                                                     const std::function<void()> &load,
                                                     const std::function<void()> &clear,
                                                     const std::function<void()> &save);

    // Puts the dataset into edit state for the editor's value (a new record when it is empty);
    // tells the user and answers false when the dataset cannot be changed.
    static bool startEditing(db::Dataset *dataset);

    // Memo
    QPlainTextEdit *eMemo;
    QWidget *btMemoLoad, *btMemoDelete;

    // Picture and binary data
    void showPicture();
    void loadPicture();
    void savePicture();
    void refreshBlobInfo();
    void loadBlob();
    void saveBlob();
    Picture m_picture;          // the picture being edited
    QByteArray m_blob;          // the bytes being edited
    bool m_changed = false;     // the editor's value differs from the field's
    QScrollArea *sbImage;
    QLabel *lImage, *lImageFile;
    QCheckBox *cbZoom, *cbConvertJpg;
    QLabel *lBlobSize, *lBlobFile, *lBlobKind;

    // Field choice
    void moveChoice(int step);
    QListWidget *lbSelField;

    // Column pairing: each list item keeps its column's or target's number (Qt::UserRole; a
    // pair's target number in Qt::UserRole + 1), so columns of the same name stay apart.
    void addPair(int column, int target);
    void pairSelected();
    void unpairSelected();
    void pairByName();
    QListWidget *lbSource, *lbPairs, *lbTarget;
    QStringList m_sourceColumns;              // the columns in their order
    QStringList m_targetFields, m_targetTitles; // the fields offered, and the column title each expects
};

extern TdbTool *dbTool;
