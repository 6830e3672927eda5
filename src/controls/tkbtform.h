#pragma once
// The button manager: creates gradient buttons at run time as copies of a template, keeps them
// in a list, finds them by name, switches groups of them by comma-separated name lists, gives
// them pictures, and visits every gradient button of the program.

#include "tkbutton.h"

#include <QObject>
#include <QPointer>
#include <functional>

using TGetKBtProc = std::function<void(TKButton *, const QString &code)>;

class TkbtForm : public QObject {
    Q_OBJECT
public:
    explicit TkbtForm(QObject *parent = nullptr);

    QColor MonoColor = QColor(128, 0, 0); // the colour number 128
    bool UseMonoColor = false;
    bool UseAutoColor = false;
    bool SetOwner = true;
    int MonoToleranz = 60;
    QPointer<TKButton> Bt;
    int Bti = -1;
    QPointer<TKButton> BtOld;
    QPointer<TKButton> BtClone;
    const QList<QPixmap> *ImgList = nullptr;
    TGetKBtProc getBtProc;
    std::function<void(TKButton *)> onBtClick;
    QStringList Captions; // name=caption lines consulted when Add gets no caption

    TKButton *Add(const QString &n, const QString &caption, QWidget *parent, int img);
    void AddImg(int i, const QList<QPixmap> *iList = nullptr);
    void AddResImg(const QString &n);
    TKButton *rBt(const QString &n);
    TKButton *rBt(QObject *obj);
    TKButton *NextBt(QObject *obj);
    void delBt(const QString &names);
    void setVisible(const QString &names, bool visible);
    void setEnabled(const QString &names, bool enabled);
    // Every gradient button below co (the whole program when null), children first.
    void getButtons(QObject *co, const TGetKBtProc &setBt);
    void getButtons(const QString &names, const TGetKBtProc &setBt, const QString &code);
    void BtMonoColor(const QColor &c, int toleranz);
    void AutoColor();
    void Clear();
    int count() const { return int(m_list.size()); }

private:
    template <typename F> void forNames(const QString &names, F f);
    QList<QPointer<TKButton>> m_list;
};

extern TkbtForm *kbtForm;
