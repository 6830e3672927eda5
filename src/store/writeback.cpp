// How the data module writes: every post and delete of a cached dataset is one write unit on
// the dataset's connection (see writeunit.h), with the invoice rules adding their work to it.
#include "tdbm.h"

#include "writeunit.h"

using db::Dataset;
using db::WriteUnit;

db::SqlConnection &TDBM::connectionOf(const Dataset &dataset)
{
    return &dataset == &ADOAdresse && m_external ? *m_external : ABSDatabase1;
}

void TDBM::ApplyUpdates(Dataset &dataset)
{
    writeBack(dataset, {}, true);
}

void TDBM::writeBack(Dataset &dataset, const std::function<void(WriteUnit &)> &more, bool report)
{
    WriteUnit::writeBack(connectionOf(dataset), dataset, report ? WriteUnit::Report::Box : WriteUnit::Report::Raise,
                         more);
}

void TDBM::writeTogether(const std::function<void()> &work)
{
    WriteUnit unit(ABSDatabase1);
    if (!unit.run(nullptr, work))
        unit.raiseFailure(WriteUnit::Report::Box);
}
