#pragma once
// The grid frame every data page embeds: a navigator bar over a grid of one table. It decides
// the columns (field lists), remembers each grid's column order and widths per user, switches
// between in-place editing and row selection, offers a cell menu (copy, paste, filter by value,
// memo, image, blob), and turns a click on a column title into a search on that column. The
// rows stay in the dataset: ordering and filtering are the dataset's.

#include "dataset.h"
#include "tdbnavi.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

class DatasetModel;
class GridDelegate;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QTableView;
template <typename Handler>
class CommandTable;

class TDBFrame : public QWidget {
    Q_OBJECT
public:
    explicit TDBFrame(QWidget *parent = nullptr);
    ~TDBFrame() override;

    TDBNavi *DBNavi;
    QWidget *PanelTop;    // a strip for a page's own controls, hidden at start
    QWidget *pDetail;
    QWidget *PanelLeft, *PanelRight, *PanelBottom;
    QTableView *DBGrid;
    QWidget *MemoPanel;
    QPlainTextEdit *Memo;
    QMenu *mPop;

    bool AutoPosx = false;
    QString PosLoad; // the layout lines last applied
    QString PosSave; // the layout last saved or loaded
    db::Field *cField = nullptr; // the cell field the menu commands act on
    int MaxWidth = 0;

    // The colour of records 1, 3, 5, ... shared by every grid; invalid: no stripes.
    static QColor OddRowColor;

    db::DataSource *dbx() const { return DBNavi->dbx; }
    db::Dataset *dataset() const { return DBNavi->dataset(); }
    DatasetModel *model() const { return m_model; }

    void exec(db::Dataset *table, const QString &fields);
    void initFld(const QString &fields);
    void ReadOnly(bool readOnly);
    void GridMut(bool editable);
    bool gridEditable() const { return m_editable; }
    void AutoPos(bool on);

    // Column layouts: "Menge:40,Bezeichnung:200" in display order, widths in pixels.
    void LoadPos(const QString &version = {});
    void SavePos(const QString &version = {});
    QString getPos() const;
    void setPos(const QString &layout, int max);
    int getMax(int max) const;
    void setMaxWidth(int max);

    void onShow();
    // Runs a command of the cell menu ("mnFilVal", "filval"; any case) on cField.
    void Act(const QString &command);
    // The words Act knows, without "mn", in lower case.
    static QStringList commandWords();
    void CloseMemo();
    // Shows the memo panel below the grid, bound to that memo field of the table.
    void ShowMemo(const QString &field);

    // What the grid's events do; public so that pages and tests can drive them.
    void titleClick(int column);
    void cellDoubleClick(int row, int column);
    void preparePopup();    // the items' visibility for cField
    void insertFromButton(); // the navigator's insert button

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void stateChanged();
    void gridSized();
    QString layoutLines(const QString &layout) const;
    void rebuildColumns(const QStringList &names, const QList<int> &widths);
    int defaultWidth(int column) const;
    void buildPopup();
    using PopupCommand = void (*)(TDBFrame &, db::Dataset *);
    static const CommandTable<PopupCommand> &popupCommands();
    void pasteIntoCell();
    void filterByValue(const QString &op);

    DatasetModel *m_model;
    GridDelegate *m_delegate;
    QSplitter *m_split;
    bool m_editable = true;
    bool m_readOnly = false;
    bool m_sized = false;        // the grid has had its real size
    bool m_clampPending = false; // widths to clamp once it has
    QString m_pendingLayout;     // a layout to apply once it has
    int m_pendingMax = 0;
    db::DatasetState m_lastState = db::DatasetState::Inactive;
};
