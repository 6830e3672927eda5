#pragma once
// Windows that exist from start-up but that no command of the program opens yet: the calendar
// picker, the text list window and the two-list chooser.

#include <QDialog>

class QCalendarWidget;
class QListWidget;

class TdbKalForm : public QDialog {
    Q_OBJECT
public:
    explicit TdbKalForm(QWidget *parent = nullptr);
    QCalendarWidget *calendar() const { return m_calendar; }

private:
    QCalendarWidget *m_calendar;
};

class TTextList : public QDialog {
    Q_OBJECT
public:
    explicit TTextList(QWidget *parent = nullptr);
};

class TItemWahl : public QDialog {
    Q_OBJECT
public:
    explicit TItemWahl(QWidget *parent = nullptr);
    QListWidget *source() const { return m_source; }
    QListWidget *target() const { return m_target; }

private:
    QListWidget *m_source;
    QListWidget *m_target;
};

extern TdbKalForm *dbKalForm;
extern TTextList *TextList;
extern TItemWahl *ItemWahl;
