#pragma once
// The report data provider of the invoice print: publishes the current invoice ("DBAuftrag"),
// its positions ("DBPos"), the company ("DBFirma") and the computed variables ("DBVar") to the
// report engine, and prints, previews or exports the invoice with the chosen layout.

#include "invoicesnapshot.h"

#include <QString>
#include <functional>
#include <QVariant>

class TDBM;
class TFPr;

class TfRep {
public:
    TfRep(TDBM &dbm, TFPr &runner);

    QString RepTitel; // delivered as "Titel"
    int PageNr = 0;   // the page the template reported through setPage
    int PrCt = 0;     // runs set up

    // Command "p" print, "e" export, others preview. False when nothing was produced; the user
    // has been told why.
    bool Pr(const QString &command);
    // The same with a template's text instead of the chosen layout, read as if from fileName
    // (the template editor's preview of its unsaved text).
    bool PrText(const QString &command, const QByteArray &templateText, const QString &fileName);

    // Reads the current invoice and makes the datasets for a run (also used by tests).
    void prepareData(report::ReportData &data);
    // A variable of "DBVar", computed now; any other name gives an empty text.
    QVariant variable(const QString &name) const;
    // The template the company chose: its external report when that file exists, else the
    // built-in one.
    QString templateName() const;

private:
    // Posts, reads the invoice and hands the data to run; false when nothing was produced.
    bool run(const std::function<bool(report::ReportData &)> &start);
    bool postAndRecompute();
    QString company(const QString &field) const;

    TDBM &m_dbm;
    TFPr &m_runner;
    report::InvoiceSnapshot m_snapshot;
    std::unique_ptr<report::ReportDataset> m_variables;
};

// The invoice print of the program, made with the other windows.
extern TfRep *fRep;
