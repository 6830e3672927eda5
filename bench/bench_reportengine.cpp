// The report engine on a long invoice: laying out and writing the PDF of about 2 000 positions
// (a third with texts, some of them HTML), beside the floor: the same texts, lines and
// rectangles drawn straight to QPdfWriter. Prints the median of five runs after a warm-up.
//   bench_reportengine [positions...]     (default: 2 000 and 20 000)

#include "benchfloor.h"
#include "benchtimer.h"
#include "pdfexport.h"
#include "reportlayout.h"
#include "templatexml.h"
#include "userformats.h"

#include <QFile>
#include <QGuiApplication>
#include <QBuffer>
#include <algorithm>
#include <cstdio>

using namespace report;

namespace {

// The in-memory datasets the invoice template reads, under the names it binds them to; the order
// and company hold one row each, so the positions carry the whole load.
struct Data {
    MemoryDataset order{{"Titel", "Datum", "Text", "Netto", "BetrMwst", "Total"},
                        {{QString("Rechnung"), QDateTime(QDate(2026, 12, 14), QTime(0, 0)), QString(), 1.0, 0.0, 1.0}}};
    MemoryDataset positions{{"Menge", "Einheit", "ArtikelNr", "Bezeichnung", "MwStC", "Rabatt", "Preis", "Total", "Text"}};
    MemoryDataset company{{"Briefkopf", "Logo", "Ort"}, {{QByteArray("Muster AG\nBahnhofstrasse 1\n8000 Zürich"), QByteArray(), QString("Zürich")}}};
    // Answers the template's variables: ifEof follows the end of the positions, ifBrutto is always
    // true, Waehrung gives CHF and any other name an empty string.
    VariableDataset variables{[this](const QString &name) -> QVariant {
        if (name == "ifEof")
            return positions.eof();
        if (name == "ifBrutto")
            return true;
        return QString(name == "Waehrung" ? "CHF" : "");
    }};
    ReportData data;

    explicit Data(int count)
    {
        // Every seventh description carries HTML markup and every third position has a text long
        // enough to wrap, so with 2 000 positions 285 descriptions are HTML and 666 rows grow.
        for (int i = 1; i <= count; ++i)
            positions.appendRow({2.0, QString("Stk"), QString("A-%1").arg(i),
                                 i % 7 == 0 ? QString("Artikel <b>%1</b> <i>kursiv</i>").arg(i) : QString("Artikel %1").arg(i),
                                 QString("1"), 0.0, i * 1.25, i * 2.5,
                                 i % 3 == 0 ? QString("Ein Hinweis zur Position %1, der über eine Zeile hinaus geht und "
                                                      "deshalb umbricht, damit die Zeilen wachsen.").arg(i)
                                            : QString()});
        data.addDataset("DBAuftrag", &order);
        data.addDataset("DBPos", &positions);
        data.addDataset("DBFirma", &company);
        data.addDataset("DBVar", &variables);
        // setPage answers true whatever its arguments are.
        data.addFunction("setPage", [](const QVariantList &) { return QVariant(true); });
    }
};

// The middle element after sorting: index 2 of the five kept runs, and the upper of the two middle
// values for an even count.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    setUserFormats(UserFormats());
    // The template is read once from the source tree; if it cannot be opened the benchmark ends
    // with 1 before anything is measured.
    QFile file(KOLVANE_SOURCE_DIR "/tests/reportengine/data/invoice.xml");
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray xml = file.readAll();
    QList<int> counts = {2000, 20000};
    // Each argument is read as a count of positions; one that is not a number becomes 0.
    if (argc > 1) { // counts of positions to measure instead
        counts.clear();
        for (int i = 1; i < argc; ++i)
            counts << QByteArray(argv[i]).toInt();
    }
    for (int count : counts) {
        Data d(count);
        PreparedReport prepared;
        QList<double> load, prepare, pdf, floor;
        // Six runs, the first dropped, so each median is over five; the template is loaded anew in
        // every run, so loading is timed as well.
        for (int run = 0; run < 6; ++run) {
            ReportTemplate t;
            const double l = timed([&] { t = loadTemplate(xml); });
            const double p = timed([&] { prepared = prepareReport(t, d.data); });
            // The PDF bytes are built and thrown away, and the floor writes into a memory buffer,
            // so neither figure includes writing a file.
            const double w = timed([&] { pdfBytes(prepared, {"Auftrag", "Kolvane", "Kolvane"}); });
            const double f = timed([&] {
                QBuffer buffer;
                buffer.open(QIODevice::WriteOnly);
                floorPdf(prepared, &buffer);
            });
            if (run > 0) { // the first run warms up
                load << l;
                prepare << p;
                pdf << w;
                floor << f;
            }
        }
        // "prepare + PDF" adds the two medians; it is not the median of the per-run sums.
        std::printf("%d positions, %lld pages: load %.1f ms, prepare %.0f ms, PDF %.0f ms, prepare + PDF %.0f ms, "
                    "floor %.0f ms\n",
                    count, static_cast<long long>(prepared.pages.size()), median(load), median(prepare), median(pdf),
                    median(prepare) + median(pdf), median(floor));
    }
    return 0;
}
