#pragma once
// Small action buttons beside input controls (a calendar, today's date, a web address, an
// e-mail address), and the calendar dialog they open. Pages add one entry per control with an
// option string such as "cal;l".

#include <QDate>
#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class QCalendarWidget;
class QPushButton;
class QToolButton;

struct TBtDlgData {
    int Id = 0;
    QPointer<QToolButton> Bt;
    QPointer<QWidget> Ctr;
    void *Ptr = nullptr;
    QString Name, Text, Kind;
    QStringList sl; // the entry's own name=value settings
    QVariant Tag, Value;
    std::function<bool(TBtDlgData &)> onBtClick;
};

class TBtDlg : public QDialog {
    Q_OBJECT
public:
    explicit TBtDlg(QWidget *parent = nullptr);
    ~TBtDlg() override;

    TBtDlgData *Add(QWidget *c, const QString &opt);
    void setOpt(const QString &opt);
    TBtDlgData *rData(const QString &n, const QString &kind = {});
    TBtDlgData *rData(QObject *obj, const QString &kind = {});
    QString rText() const;
    void wText(const QString &s);
    QString rIni(const QString &n, const QString &v) const;
    void wIni(const QString &n, const QString &v);
    void Click(const QString &n, const QString &kind = {});
    void Del(const QString &n, const QString &kind = {});
    void Clear();
    int count() const { return int(m_entries.size()); }

    // The click handler of every action button (and of controls with "click").
    void BtClick(QObject *sender);
    bool CalExec(QDate d);
    void calendarDoubleClick(int yFromTop);

    TBtDlgData *Data = nullptr;
    QDate dat;
    bool Ok = false;
    std::function<bool(TBtDlgData &)> onBtClick;
    QCalendarWidget *Calendar;
    QPushButton *btOk;
    QPushButton *btCancel;

    // The 16 by 16 glyphs by number (9 month calendar, 10 calendar sheet, 14 globe, 15 page).
    static QPixmap Glyph(int n);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeButton(TBtDlgData &e, bool right);
    std::vector<std::unique_ptr<TBtDlgData>> m_entries;
};

extern TBtDlg *BtDlg;
