/*
 * Connects one Dataset to Qt signals. It registers itself as an observer of the dataset and turns
 * each dataset event into the matching signal. When the dataset asks for UpdateData, it runs every
 * registered updater instead of emitting a signal. Replacing the dataset moves the registration
 * and emits replacement, layout and data signals so that listeners refresh.
 */
#include "datasource.h"

namespace db {

DataSource::DataSource(Dataset *dataset, QObject *parent) : QObject(parent)
{
    setDataset(dataset);
}

DataSource::~DataSource()
{
    if (m_dataset)
        m_dataset->removeObserver(this);
}

void DataSource::setDataset(Dataset *dataset)
{
    // Setting the same dataset again emits nothing; any other change, including to null, announces
    // the replacement.
    if (dataset == m_dataset)
        return;
    if (m_dataset)
        m_dataset->removeObserver(this);
    m_dataset = dataset;
    if (m_dataset)
        m_dataset->addObserver(this);
    emit datasetReplaced();
    emit layoutChanged();
    emit dataChanged(nullptr);
}

int DataSource::addUpdater(std::function<void()> updater)
{
    // Ids only increase, so an id removed earlier is not handed out again.
    const int id = m_nextUpdater++;
    m_updaters.emplace_back(id, std::move(updater));
    return id;
}

void DataSource::removeUpdater(int id)
{
    std::erase_if(m_updaters, [id](const auto &u) { return u.first == id; });
}

void DataSource::datasetEvent(DatasetEvent event, Field *field, int row)
{
    switch (event) {
    case DatasetEvent::UpdateData: {
        // The list is copied so that an updater may add or remove updaters while the loop runs
        // without invalidating it.
        const auto updaters = m_updaters;
        for (const auto &u : updaters)
            u.second();
        return;
    }
    case DatasetEvent::StateChanged: emit stateChanged(); break;
    case DatasetEvent::LayoutChanged: emit layoutChanged(); break;
    case DatasetEvent::RowAboutToBeInserted: emit rowAboutToBeInserted(row); break;
    case DatasetEvent::RowInserted: emit rowInserted(row); break;
    case DatasetEvent::RowAboutToBeRemoved: emit rowAboutToBeRemoved(row); break;
    case DatasetEvent::RowRemoved: emit rowRemoved(row); break;
    case DatasetEvent::RowChanged: emit rowChanged(row); break;
    case DatasetEvent::RecordChanged:
    case DatasetEvent::FieldChanged: break;
    }
    // Record, field and layout changes all end in dataChanged; only a field change passes its
    // field, the others pass null.
    if (event == DatasetEvent::RecordChanged || event == DatasetEvent::FieldChanged ||
        event == DatasetEvent::LayoutChanged) {
        emit dataChanged(event == DatasetEvent::FieldChanged ? field : nullptr);
        if (onDataChange)
            onDataChange(event == DatasetEvent::FieldChanged ? field : nullptr);
    }
}

} // namespace db
