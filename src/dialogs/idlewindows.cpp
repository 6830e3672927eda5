/*
 * Builds three plain dialogs, each a vertical layout ending in the same OK/Abbrechen row. Each
 * dialog is identified by its object name, and the file defines the global pointers to them.
 */
#include "idlewindows.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

// These three globals start null and are only assigned elsewhere.
TdbKalForm *dbKalForm = nullptr;
TTextList *TextList = nullptr;
TItemWahl *ItemWahl = nullptr;

namespace {
QDialogButtonBox *okCancel(QDialog *dialog)
{
    // OK accepts the dialog and Abbrechen rejects it, so exec returns Accepted or Rejected
    // accordingly.
    auto *buttons = new QDialogButtonBox(dialog);
    buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    buttons->addButton("Abbrechen", QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}
} // namespace

TdbKalForm::TdbKalForm(QWidget *parent) : QDialog(parent)
{
    setObjectName("TdbKalForm");
    setWindowTitle("Kalender");
    auto *layout = new QVBoxLayout(this);
    m_calendar = new QCalendarWidget(this);
    m_calendar->setGridVisible(true);
    // The German locale sets the calendar's day and month names.
    m_calendar->setLocale(QLocale(QLocale::German, QLocale::Germany));
    layout->addWidget(m_calendar);
    layout->addWidget(okCancel(this));
}

TTextList::TTextList(QWidget *parent) : QDialog(parent)
{
    setObjectName("TTextList");
    setWindowTitle("Texte");
    auto *layout = new QVBoxLayout(this);
    auto *frame = new QPlainTextEdit(this);
    // The text edit is kept in no member and can be reached only through its object name.
    frame->setObjectName("fTextList");
    layout->addWidget(frame);
    layout->addWidget(okCancel(this));
}

TItemWahl::TItemWahl(QWidget *parent) : QDialog(parent)
{
    setObjectName("TItemWahl");
    setWindowTitle("Auswahl");
    auto *layout = new QVBoxLayout(this);
    auto *lists = new QHBoxLayout;
    m_source = new QListWidget(this);
    m_source->setObjectName("lbSource");
    m_target = new QListWidget(this);
    m_target->setObjectName("lbTarget");
    lists->addWidget(m_source);
    lists->addWidget(m_target);
    layout->addLayout(lists);
    layout->addWidget(okCancel(this));
}
