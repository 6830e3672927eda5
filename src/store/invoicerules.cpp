// The rules of invoices and positions, run in the data module's dataset events.
#include "tdbm.h"

#include "dberror.h"
#include "messages.h"
#include "numbers.h"
#include "settingsfile.h"
#include "texts.h"
#include "userformats.h"

#include <cmath>

using db::Dataset;
using db::DatasetState;
using db::DbError;

namespace {
bool editing(const Dataset &ds)
{
    return ds.state() == DatasetState::Edit || ds.state() == DatasetState::Insert;
}

// Sums and differences of amounts are kept as fixed-point values with four decimals, so that
// no binary remainder shows up in a stored amount.
double fixed4(double x)
{
    return std::round(x * 10000.0) / 10000.0;
}
} // namespace

qlonglong TDBM::currentAuftrNr() const
{
    return aAuftrag.active() ? aAuftrag.fieldByName("AuftrNr")->asInteger() : 0;
}

bool TDBM::inclusiveMode()
{
    int mode = aAuftrag.active() ? int(aAuftrag.fieldByName("MwStArt")->asInteger()) : 0;
    if (mode == 0) {
        if (companyVatMode)
            mode = companyVatMode();
        else if (aFirma.active())
            mode = int(aFirma.fieldByName("MwStArt")->asInteger());
    }
    return mode > 1;
}

double TDBM::positionStep()
{
    bool round05 = false;
    if (companyRound05)
        round05 = companyRound05();
    else if (aFirma.active())
        round05 = aFirma.fieldByName("Rund05")->asBoolean();
    return round05 ? 0.05 : 0.01;
}

int TDBM::nextInvoiceNumber()
{
    return maxRechnung() + 1;
}

void TDBM::aAuftragNewRecord(Dataset &ds)
{
    ds.fieldByName("Datum")->setValue(Today());
    ds.fieldByName("Titel")->setValue("Rechnung");
    const QString land = IniRead({}, "Land");
    if (!land.isEmpty())
        ds.fieldByName("Land")->setValue(land);
    if (autoNumber)
        ds.fieldByName("Rechnung")->setValue(nextInvoiceNumber());
}

void TDBM::aAuftragBeforeDelete(Dataset &ds)
{
    m_deletingNr = ds.fieldByName("AuftrNr")->asInteger();
}

void TDBM::deleteInvoiceWithPositions(Dataset &ds)
{
    const qlonglong nr = m_deletingNr;
    writeBack(ds, [this, nr] { ABSDatabase1.exec("delete from AufPos where AuftrNr=?", {nr}); }, true);
}

void TDBM::aPosBeforeInsert(Dataset &)
{
    if (editing(aAuftrag)) {
        try {
            aAuftrag.post();
        } catch (const ReportedError &) {
            // "Fehler update" has been shown; the invoice is not written, checked below
        }
    }
    // The position belongs to a written invoice, never to a neighbour the cursor fell back to.
    if (editing(aAuftrag) || currentAuftrNr() < 1)
        throw DbError(Tr("dbm.e_no_order", "Auftrag fehlt!"));
}

void TDBM::aPosNewRecord(Dataset &ds)
{
    ds.fieldByName("Menge")->setValue(1);
}

void TDBM::aPosBeforePost(Dataset &ds)
{
    double amount = ds.fieldByName("Preis")->asFloat() * ds.fieldByName("Menge")->asFloat();
    const double rabatt = ds.fieldByName("Rabatt")->asFloat();
    if (rabatt != 0)
        amount = (100 - rabatt) * amount / 100;
    ds.fieldByName("Total")->setValue(RoundStep(positionStep(), amount));
    if (ds.state() == DatasetState::Insert) {
        const qlonglong nr = currentAuftrNr();
        ds.fieldByName("AuftrNr")->setValue(nr);
        ds.fieldByName("SortNr")->setValue(maxSortNr(nr) + 10);
    }
}

void TDBM::aPosAfterPost(Dataset &ds)
{
    const int noted = ds.recNo();
    // The position and its invoice's new amounts are written in one transaction: one commit to
    // the disk, and no other instance sees the one without the other. When any part fails,
    // neither is written and the cache takes both back.
    const bool bulk = ds.controlsDisabled();
    writeBack(ds, [this, bulk] {
        if (!bulk)
            recomputeHeader();
    }, true);
    if (bulk)
        return;
    if (noted > 0 && noted != ds.recNo())
        ds.setRecNo(std::min(noted, ds.recordCount()));
}

void TDBM::aAdresseNewRecord(Dataset &ds)
{
    ds.fieldByName("Datum")->setValue(Today());
}

void TDBM::PosRefresh()
{
    const qlonglong nr = currentAuftrNr();
    if (nr == m_posFilterNr)
        return;
    m_posFilterNr = nr;
    aPos.setFilter("AuftrNr=" + QString::number(nr));
}

double TDBM::vatTotal()
{
    QList<VatLine> lines;
    try {
        lines = vatSummary(currentAuftrNr());
    } catch (const Error &) {
        return 0;
    }
    const bool inclusive = inclusiveMode();
    const double step = positionStep();
    double sum = 0;
    for (const VatLine &l : lines)
        sum += inclusive ? RoundStep(0.01, l.total * l.rate / (l.rate + 100))
                         : RoundStep(step, l.total * l.rate / 100);
    return fixed4(sum);
}

void TDBM::recomputeHeader()
{
    if (editing(aPos))
        aPos.post();
    if (editing(aAuftrag))
        aAuftrag.post();
    const qlonglong nr = currentAuftrNr();
    if (nr < 1)
        return;
    const double s = sumPositions(nr);
    const double v = vatTotal();
    const bool inclusive = inclusiveMode();
    const double total = fixed4(inclusive ? s : s + v);
    const double netto = fixed4(inclusive ? s - v : s);
    db::Field *fTotal = aAuftrag.fieldByName("Total");
    db::Field *fNetto = aAuftrag.fieldByName("Netto");
    if (!fTotal->isNull() && !fNetto->isNull() && fTotal->asFloat() == total && fNetto->asFloat() == netto)
        return; // nothing changed: no second write
    if (currentAuftrNr() != nr && !aAuftrag.locate("AuftrNr", {nr}))
        return;
    aAuftrag.edit();
    fTotal->setValue(total);
    fNetto->setValue(netto);
    aAuftrag.fieldByName("BetrMwst")->setValue(v);
    aAuftrag.post();
}

void TDBM::getMwst()
{
    MwstCx.clear();
    MwstSx.clear();
    MwstNx.clear();
    MwstBx.clear();
    Mwstx.clear();
    QList<VatLine> lines;
    try {
        lines = vatSummary(currentAuftrNr());
    } catch (const Error &) {
        return;
    }
    const bool inclusive = inclusiveMode();
    const double step = positionStep();
    for (const VatLine &l : lines) {
        double v, net, gross;
        if (inclusive) {
            v = RoundStep(0.01, l.total * l.rate / (l.rate + 100));
            net = l.total - v;
            gross = l.total;
        } else {
            v = RoundStep(step, l.total * l.rate / 100);
            net = l.total;
            gross = l.total + v;
        }
        MwstCx += "\r\n" + l.code;
        MwstSx += "\r\n" + AmountText(l.rate) + "%";
        MwstNx += "\r\n" + AmountText(net);
        MwstBx += "\r\n" + AmountText(gross);
        Mwstx += "\r\n" + AmountText(v);
    }
    for (QString *t : {&MwstCx, &MwstSx, &MwstNx, &MwstBx, &Mwstx})
        *t = t->trimmed();
}

int TDBM::movePosition(const QString &t)
{
    const int n = ParseInt(t);
    const qlonglong nr = currentAuftrNr();
    if (n == 0)
        return maxSortNr(nr);
    if (aPos.state() == DatasetState::Insert)
        aPos.post();
    if (nr == 0 || aPos.isEmpty())
        return 0;
    const qlonglong posNr = aPos.fieldByName("PosNr")->asInteger();
    const qlonglong sortNr = aPos.fieldByName("SortNr")->asInteger();
    const int r = aPos.recNo();
    int p = (t.startsWith('+') || t.startsWith('-')) ? r + n : n;
    p = std::clamp(p, 1, aPos.recordCount());
    if (p == r)
        return 0;
    qlonglong other = 0;
    // Both positions change places in one write: never two with the same SortNr in the file.
    writeTogether([&] {
        aPos.setRecNo(p);
        other = aPos.fieldByName("SortNr")->asInteger();
        aPos.edit();
        aPos.fieldByName("SortNr")->setValue(sortNr);
        aPos.post();
        if (aPos.locate("PosNr", {posNr})) {
            aPos.edit();
            aPos.fieldByName("SortNr")->setValue(other);
            aPos.post();
        }
    });
    aPos.locate("PosNr", {posNr});
    return int(other);
}
