#include "tdbtool.h"

#include "dialogdriver.h"

#include <QTabWidget>
#include <QVBoxLayout>

TdbTool *dbTool = nullptr;

TdbTool::TdbTool(QWidget *parent) : QDialog(parent)
{
    setObjectName("TdbTool");
    auto *layout = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName("PageControl");
    layout->addWidget(m_pages);
    addPage("tabSearch", "Suchen");
    addPage("tabFieldFilter", "Feld filtern");
    addPage("tabFilter", "Filtern");
    addPage("tabSort", "Sortieren");
    addPage("tabSetValue", "Werte setzen");
    addPage("tabChgValue", "Werte ersetzen");
    addPage("tabDok", "Dokument");
    addPage("tabMemo", "Memo");
    addPage("tabImage", "Image");
    addPage("tabBlob", "Blob");
    addPage("tabSelField", "Felder");
    addPage("tabSelFields", "Felder");
}

QWidget *TdbTool::addPage(const QString &objectName, const QString &caption)
{
    auto *tab = new QWidget(m_pages);
    tab->setObjectName(objectName);
    m_pages->addTab(tab, caption);
    return tab;
}

QWidget *TdbTool::page(const QString &objectName) const
{
    return m_pages->findChild<QWidget *>(objectName);
}

int TdbTool::showTab(QWidget *tab, QWidget *besides)
{
    for (int i = 0; i < m_pages->count(); ++i) {
        QWidget *w = m_pages->widget(i);
        m_pages->setTabVisible(i, w == tab || w == besides);
    }
    m_pages->setCurrentWidget(tab);
    Resu = false;
    Ok = false;
    return RunDialog(*this);
}

// The tabs' contents and their work come next; until then each call shows its tab and changes
// nothing.
bool TdbTool::Filter(db::Dataset *, const QString &, const QString &, bool)
{
    showTab(page("tabFilter"));
    return false;
}
bool TdbTool::FieldFilter(db::Dataset *, const QString &, const QString &)
{
    showTab(page("tabFieldFilter"));
    return false;
}
void TdbTool::Search(db::Dataset *, const QString &, const QString &)
{
    showTab(page("tabSearch"));
}
bool TdbTool::SearchFilter(db::Dataset *, const QString &, const QString &)
{
    showTab(page("tabSearch"), page("tabFieldFilter"));
    return false;
}
bool TdbTool::Sort(db::Dataset *, const QString &, int)
{
    showTab(page("tabSort"));
    return false;
}
bool TdbTool::setValue(db::Dataset *, const QString &)
{
    showTab(page("tabSetValue"));
    return false;
}
bool TdbTool::chgValue(db::Dataset *, const QString &)
{
    showTab(page("tabChgValue"));
    return false;
}
bool TdbTool::Dok(db::Dataset *, const QString &, const QString &)
{
    showTab(page("tabDok"));
    return false;
}
bool TdbTool::Dok(const QStringList &)
{
    showTab(page("tabDok"));
    return false;
}
bool TdbTool::Memo(db::Dataset *, const QString &, bool)
{
    showTab(page("tabMemo"));
    return false;
}
bool TdbTool::Image(db::Dataset *, const QString &, const QString &)
{
    showTab(page("tabImage"));
    return false;
}
bool TdbTool::Blob(db::Dataset *, const QString &, const QString &)
{
    showTab(page("tabBlob"));
    return false;
}
bool TdbTool::selField(const QString &list, QString &result)
{
    result = list;
    return showTab(page("tabSelField")) == QDialog::Accepted;
}
bool TdbTool::selFields(const QString &sourceColumns, db::Dataset *, const QString &)
{
    Fields = sourceColumns;
    return showTab(page("tabSelFields")) == QDialog::Accepted;
}
