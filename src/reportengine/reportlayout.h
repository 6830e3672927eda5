#pragma once
// Laying a template out into prepared pages with the data of one run.

#include "preparedpage.h"
#include "reportdata.h"
#include "reporttemplate.h"

#include <functional>

namespace report {

// What a routine of the program (a start-of-page or band action) may reach while the report
// runs: the template being run (changes stay for the rest of the run), the page number, and
// the expressions of the template language.
class ReportRun {
public:
    virtual ~ReportRun() = default;
    virtual ReportTemplate &report() = 0;
    virtual int page() const = 0;
    // Where the band about to be laid out begins, mm from the paper's top edge.
    virtual double bandTop() const = 0;
    virtual QVariant evaluate(const QString &expression) = 0;
};

// Raises Error (German message) when the data or the program do not have what the template
// names, when headers and footers leave no room, or past data.maxPages pages. Needs a
// QGuiApplication (fonts).
PreparedReport prepareReport(const ReportTemplate &report, ReportData &data);
// The same, handing each page to sink as soon as it is complete instead of keeping it, for a
// writer that needs the pages only once and in order; the result holds the name and no pages.
using PageSink = std::function<void(PreparedPage &&page)>;
PreparedReport prepareReport(const ReportTemplate &report, ReportData &data, const PageSink &sink);

} // namespace report
