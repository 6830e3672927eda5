#pragma once
// Stands between one dataset and the controls bound to it: passes the dataset's changes on as
// signals, and collects the controls' pending input before a post. The dataset may be
// exchanged (an external table standing in for an internal one).

#include "dataset.h"

#include <QObject>
#include <functional>
#include <vector>

namespace db {

class DataSource : public QObject, public DatasetObserver {
    Q_OBJECT
public:
    explicit DataSource(Dataset *dataset = nullptr, QObject *parent = nullptr);
    ~DataSource() override;

    Dataset *dataset() const { return m_dataset; }
    void setDataset(Dataset *dataset);

    // Called (directly, so that an error reaches the caller of post) when the dataset asks its
    // controls to write their input; returns an id for removeUpdater.
    int addUpdater(std::function<void()> updater);
    void removeUpdater(int id);

    // The data-change event: the cursor moved or a field changed; field is null for a move.
    std::function<void(Field *field)> onDataChange;

    void datasetEvent(DatasetEvent event, Field *field, int row) override;

signals:
    void stateChanged();
    void dataChanged(db::Field *field); // null: the whole record
    void layoutChanged();
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    void rowChanged(int row);
    void datasetReplaced();

private:
    Dataset *m_dataset = nullptr;
    std::vector<std::pair<int, std::function<void()>>> m_updaters;
    int m_nextUpdater = 1;
};

} // namespace db
