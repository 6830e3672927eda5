// The stored column layout of a grid: "Menge:40,Bezeichnung:200" in display order, kept per
// user under "#t\Grid" with the frame's name (and "_" and a version) as value name.
//
// A grid that was never shown is 100 pixels wide: widths given in percent and the clamp
// would be computed against that, and the first save would store the ruined layout. So a
// layout and the clamp wait until the grid has its real size, and nothing is saved meanwhile.
#include "tdbframe.h"

#include "datasetmodel.h"
#include "userstore.h"

#include <QHeaderView>
#include <QTableView>

namespace {
const QString kGridKey = QStringLiteral("#t\\Grid");
}

int TDBFrame::getMax(int max) const
{
    if (max > 0)
        return max;
    if (MaxWidth > 0)
        return MaxWidth;
    const int w = DBGrid->width();
    return w <= 60 ? w - 10 : w - 20;
}

void TDBFrame::setMaxWidth(int max)
{
    if (!m_sized) {
        m_clampPending = true;
        return;
    }
    const int bound = getMax(max);
    QHeaderView *h = DBGrid->horizontalHeader();
    for (int i = 0; i < h->count(); ++i)
        if (h->sectionSize(i) > bound)
            h->resizeSection(i, std::max(bound, 1));
}

QString TDBFrame::getPos() const
{
    const QHeaderView *h = DBGrid->horizontalHeader();
    QStringList parts;
    for (int visual = 0; visual < h->count(); ++visual) {
        const int logical = h->logicalIndex(visual);
        const db::Field *f = m_model->fieldAt(logical);
        if (!f) {
            if (visual == 0)
                return {};
            continue;
        }
        parts.append(f->name() + ":" + QString::number(h->sectionSize(logical)));
    }
    return parts.join(',');
}

QString TDBFrame::layoutLines(const QString &layout) const
{
    return QString(layout).replace(',', '\n').replace(':', '=');
}

void TDBFrame::setPos(const QString &layout, int max)
{
    const QString current = getPos();
    if (layout.isEmpty() || m_model->columnCount() == 0 || current.isEmpty() || layout == current)
        return;
    if (!m_sized) {
        m_pendingLayout = layout;
        m_pendingMax = max;
        return;
    }
    QStringList stored = layoutLines(layout).split('\n', Qt::SkipEmptyParts);
    const QStringList now = layoutLines(current).split('\n', Qt::SkipEmptyParts);
    QStringList currentNames;
    for (const QString &line : now)
        currentNames.append(line.section('=', 0, 0));
    QStringList storedNames;
    for (qsizetype i = stored.size() - 1; i >= 0; --i) {
        const QString name = stored[i].section('=', 0, 0);
        if (!currentNames.contains(name, Qt::CaseInsensitive))
            stored.removeAt(i);
    }
    for (const QString &line : std::as_const(stored))
        storedNames.append(line.section('=', 0, 0).toLower());
    for (const QString &line : now)
        if (!storedNames.contains(line.section('=', 0, 0).toLower()))
            stored.append(line);
    const QString lines = stored.join('\n');
    if (lines == PosLoad)
        return;
    QStringList names;
    QList<int> widths;
    const int bound = getMax(max);
    for (const QString &line : std::as_const(stored)) {
        names.append(line.section('=', 0, 0));
        const QString w = line.section('=', 1).trimmed();
        int width;
        if (w.indexOf('%') >= 1)
            width = DBGrid->width() * w.left(w.indexOf('%')).toInt() / 100;
        else
            width = w.toInt();
        widths.append(width > 0 ? std::min(width, bound) : 0);
    }
    // Keep the columns' own defaults for widths of 0 or less: they come from the current grid.
    for (int i = 0; i < widths.size(); ++i)
        if (widths[i] <= 0)
            widths[i] = now.at(currentNames.indexOf(names[i])).section('=', 1).toInt();
    rebuildColumns(names, widths);
    if (dataset() && dataset()->active()) {
        PosLoad = lines;
        PosSave = getPos();
    }
}

void TDBFrame::LoadPos(const QString &version)
{
    const QString name = objectName() + (version.isEmpty() ? QString() : "_" + version);
    const QString layout = RegRead(kGridKey, name);
    if (!layout.isEmpty())
        setPos(layout, 0);
}

void TDBFrame::SavePos(const QString &version)
{
    PosLoad.clear();
    if (!m_pendingLayout.isEmpty())
        return; // the stored layout was never applied: saving now would overwrite it
    const QString pos = getPos();
    if (pos.isEmpty() || pos == PosSave)
        return;
    const QString name = objectName() + (version.isEmpty() ? QString() : "_" + version);
    if (RegWrite(kGridKey, name, pos))
        PosSave = pos;
}

void TDBFrame::gridSized()
{
    if (m_sized)
        return;
    m_sized = true;
    if (!m_pendingLayout.isEmpty()) {
        const QString layout = m_pendingLayout;
        m_pendingLayout.clear();
        setPos(layout, m_pendingMax);
    }
    if (m_clampPending) {
        m_clampPending = false;
        setMaxWidth(0);
    }
}
