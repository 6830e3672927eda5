// The rules of invoices and positions, run in the data module's dataset events.
#include "tdbm.h"

#include "dberror.h"
#include "invoicemath.h"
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
// A value as the decimal it was typed as.
Decimal typed(const db::Field *field)
{
    return Decimal::fromDouble(field->asFloat());
}
} // namespace

qlonglong TDBM::currentAuftrNr() const
{
    return aAuftrag.active() ? aAuftrag.fieldByName("AuftrNr")->asInteger() : 0;
}

bool TDBM::inclusiveMode()
{
    return inclusiveFor(aAuftrag.active() ? int(aAuftrag.fieldByName("MwStArt")->asInteger()) : 0);
}

bool TDBM::inclusiveFor(int invoiceMode)
{
    int mode = invoiceMode;
    if (mode == 0) {
        if (companyVatMode)
            mode = companyVatMode();
        else if (aFirma.active())
            mode = int(aFirma.fieldByName("MwStArt")->asInteger());
    }
    return mode > 1;
}

Decimal TDBM::positionStep()
{
    bool round05 = false;
    if (companyRound05)
        round05 = companyRound05();
    else if (aFirma.active())
        round05 = aFirma.fieldByName("Rund05")->asBoolean();
    return round05 ? Decimal(5, 2) : Decimal(1, 2);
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

void TDBM::deleteInvoiceWithPositions(Dataset &ds, const db::RecordValues &deleted)
{
    const qlonglong nr = deleted.value("AuftrNr").toLongLong();
    writeBack(ds, [nr](db::WriteUnit &unit) { unit.connection().exec("delete from AufPos where AuftrNr=?", {nr}); },
              true);
}

void TDBM::aPosBeforeInsert(Dataset &)
{
    if (aAuftrag.isEditing()) {
        try {
            aAuftrag.post();
        } catch (const ReportedError &) {
            // "Fehler update" has been shown; the invoice is not written, checked below
        }
    }
    // The position belongs to a written invoice, never to a neighbour the cursor fell back to.
    if (aAuftrag.isEditing() || currentAuftrNr() < 1)
        throw DbError(Tr("dbm.e_no_order", "Auftrag fehlt!"));
}

void TDBM::aPosNewRecord(Dataset &ds)
{
    ds.fieldByName("Menge")->setValue(1);
    // The position belongs to the invoice current when it was started, wherever the invoice
    // cursor is when it is posted.
    ds.fieldByName("AuftrNr")->setValue(currentAuftrNr());
}

void TDBM::aPosBeforePost(Dataset &ds)
{
    // A header edit typed beside the position is written first, in its own write: it must not
    // be lost if the position's write fails.
    if (aAuftrag.isEditing()) {
        aAuftrag.post();
        if (!ds.isEditing())
            return; // the header's move already posted this position
    }
    const Decimal total = invoicemath::positionTotal(typed(ds.fieldByName("Preis")), typed(ds.fieldByName("Menge")),
                                                     typed(ds.fieldByName("Rabatt")), positionStep());
    ds.fieldByName("Total")->setValue(total.toDouble());
    if (ds.state() == DatasetState::Insert) {
        if (ds.fieldByName("AuftrNr")->asInteger() < 1)
            ds.fieldByName("AuftrNr")->setValue(currentAuftrNr());
        const qlonglong nr = ds.fieldByName("AuftrNr")->asInteger();
        ds.fieldByName("SortNr")->setValue(maxSortNr(nr) + 10);
    }
}

void TDBM::aPosAfterPost(Dataset &ds)
{
    // The invoice as posted: the cursor may have left the position (its invoice is no longer
    // the current one).
    const auto posted = ds.lastPostedInput();
    writePosition(ds, posted ? db::RecordValues(ds, posted->values).value("AuftrNr").toLongLong() : 0);
}

void TDBM::aPosAfterDelete(Dataset &ds, const db::RecordValues &deleted)
{
    writePosition(ds, deleted.value("AuftrNr").toLongLong());
}

void TDBM::writePosition(Dataset &ds, qlonglong nr)
{
    const int noted = ds.recNo();
    // The position and its invoice's new amounts are written in one transaction: one commit to
    // the disk, and no other instance sees the one without the other. When any part fails,
    // neither is written and the cache takes both back.
    const bool bulk = ds.controlsDisabled();
    writeBack(ds, [this, bulk, nr](db::WriteUnit &unit) {
        if (!bulk && nr > 0)
            recomputeInvoice(unit, nr);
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
    aPos.setFilter("AuftrNr=" + QString::number(nr));
    m_posFilterNr = nr; // only once the positions are there
}

Decimal TDBM::vatTotal()
{
    return vatTotalOf(currentAuftrNr(), inclusiveMode());
}

Decimal TDBM::vatTotalOf(qlonglong nr, bool inclusive)
{
    QList<VatLine> lines;
    try {
        lines = vatSummary(nr);
    } catch (const Error &) {
        return {};
    }
    const Decimal step = positionStep();
    Decimal sum;
    for (const VatLine &l : lines)
        sum += invoicemath::vatOf(l.total, l.rate, inclusive, step);
    return sum;
}

void TDBM::recomputeHeader()
{
    if (aPos.isEditing())
        aPos.post();
    if (aAuftrag.isEditing())
        aAuftrag.post();
    const qlonglong nr = currentAuftrNr();
    if (nr < 1)
        return;
    // Reading takes no lock: a print while another instance writes must not wait for it, or
    // fail, when the stored amounts are right already.
    if (const auto amounts = amountsOf(nr); amounts && amountsStored(nr, *amounts))
        return;
    db::WriteUnit unit(ABSDatabase1);
    if (!unit.run(nullptr, [&] { recomputeInvoice(unit, nr); }))
        unit.raiseFailure(db::WriteUnit::Report::Box);
}

std::optional<TDBM::StoredAmounts> TDBM::amountsOf(qlonglong nr)
{
    // The file decides: the header as stored, not as this instance last read it.
    const QVariant mode = ABSDatabase1.queryValue("select coalesce(MwStArt, 0) from Auftrag where AuftrNr=?", {nr});
    if (!mode.isValid())
        return std::nullopt;
    const bool inclusive = inclusiveFor(mode.toInt());
    const Decimal v = vatTotalOf(nr, inclusive);
    const invoicemath::Amounts amounts = invoicemath::withVat(sumPositions(nr), v, inclusive);
    return StoredAmounts{amounts.gross.toDouble(), amounts.net.toDouble(), v.toDouble()};
}

bool TDBM::amountsStored(qlonglong nr, const StoredAmounts &amounts)
{
    return ABSDatabase1
               .queryValue("select count(*) from Auftrag where AuftrNr=? and Total is ? and Netto is ?",
                           {nr, amounts.total, amounts.netto})
               .toInt() > 0;
}

void TDBM::recomputeInvoice(db::WriteUnit &unit, qlonglong nr)
{
    const std::optional<StoredAmounts> amounts = amountsOf(nr);
    if (!amounts) {
        // Deleted by another instance: the cached header drops out when the write is taken back.
        unit.join(aAuftrag);
        aAuftrag.rereadRecord("AuftrNr", nr);
        throw DbError(Tr("dbm.e_no_order", "Auftrag fehlt!"));
    }
    // Written only when Total or Netto changed: a post that changes no amount costs no write.
    const int changed = ABSDatabase1.exec("update Auftrag set Total=?, Netto=?, BetrMwst=? where AuftrNr=? "
                                          "and (Total is not ? or Netto is not ?)",
                                          {amounts->total, amounts->netto, amounts->vat, nr, amounts->total,
                                           amounts->netto});
    if (changed > 0) {
        unit.join(aAuftrag);
        aAuftrag.rereadRecord("AuftrNr", nr);
    }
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
    const Decimal step = positionStep();
    for (const VatLine &l : lines) {
        const Decimal v = invoicemath::vatOf(l.total, l.rate, inclusive, step);
        const invoicemath::Amounts a = invoicemath::withVat(l.total, v, inclusive);
        MwstCx += "\r\n" + l.code;
        MwstSx += "\r\n" + AmountText(l.rate.toDouble()) + "%";
        MwstNx += "\r\n" + AmountText(a.net.toDouble());
        MwstBx += "\r\n" + AmountText(a.gross.toDouble());
        Mwstx += "\r\n" + AmountText(a.vat.toDouble());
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
    // What was typed is written before the move, by itself: a move that fails then takes back
    // only the move, never the typed values.
    if (aPos.isEditing())
        aPos.post();
    if (aAuftrag.isEditing())
        aAuftrag.post();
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
    const auto swap = [&] {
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
    };
    try {
        writeTogether(swap);
    } catch (const Error &) {
        aPos.locate("PosNr", {posNr}); // the cursor stays on the position the user moved
        throw;
    }
    aPos.locate("PosNr", {posNr});
    return int(other);
}
