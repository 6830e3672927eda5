// The command interpreter: words, answers, error modes.
#include "dbact.h"
#include "messages.h"
#include "dberror.h"
#include "errors.h"
#include "sandbox.h"
#include "scriptedprompter.h"
#include "testtables.h"

#include <QTest>

using namespace db;

namespace {
const QList<QVariantList> kRows = {{1, "Meier"}, {2, "Huber"}, {3, "Keller"}};
}

class TstDbAct : public QObject {
    Q_OBJECT
private slots:
    void init() { useGermanFormats(); }
    void navigation();
    void unknownAndMissing();
    void everyWordOnce();
    void editWords();
    void newWordsAnyCase_data();
    void newWordsAnyCase();
    void insertBeforeCurrent();
    void postWords();
    void deleteWords();
    void errorModes_data();
    void errorModes();
    void raiseKeepsKind();
    void openAndRefresh();
    void postIf();
    void deleteAll();
    void deleteAllStopsAtPendingRecordRefused();
    void deleteAllTellsRefusalsOnce();
};

void TstDbAct::navigation()
{
    auto ds = makeTable(kRows);
    QVERIFY(!dbAct(ds.get(), "first")); // already at the beginning
    QVERIFY(dbAct(ds.get(), "next"));
    QVERIFY(dbAct(ds.get(), "next")); // onto the last record: not yet at the end
    QCOMPARE(ds->recNo(), 3);
    QVERIFY(!dbAct(ds.get(), "next")); // sets eof, stays
    QVERIFY(ds->eof());
    QVERIFY(!dbAct(ds.get(), "next")); // nothing done
    QVERIFY(dbAct(ds.get(), "prior"));
    QVERIFY(!ds->eof());
    QCOMPARE(ds->recNo(), 2);
    QVERIFY(dbAct(ds.get(), "last"));
    QVERIFY(!dbAct(ds.get(), "last"));
    QVERIFY(dbAct(ds.get(), "FIRST"));
}

void TstDbAct::unknownAndMissing()
{
    auto ds = makeTable(kRows);
    QVERIFY(!dbAct(ds.get(), "jump"));
    QVERIFY(!dbAct(ds.get(), ""));
    QVERIFY(!dbAct(nullptr, "next"));
    QVERIFY(!dbAct(ds.get(), "nex")); // no abbreviations
}

void TstDbAct::everyWordOnce()
{
    // The command table is the list of known words: none lost, none added, none in two rows
    // (the second would never be reached).
    QStringList expected = {"open", "reopen", "reopenx", "can", "cancel", "refresh", "refreshx", "apost",
                            "first", "prior", "next", "last", "edit", "update", "editadd", "editnew",
                            "new", "ins", "insert", "add", "app", "append", "neu", "pos", "post",
                            "postx", "del", "del1"};
    QStringList words = dbActWords();
    expected.sort();
    words.sort();
    QCOMPARE(words, expected);
    auto ds = makeTable(kRows);
    QVERIFY(dbAct(ds.get(), "APost")); // the refresh after a post, in any case
    QCOMPARE(dbLastError(), QString());
}

void TstDbAct::editWords()
{
    auto ds = makeTable(kRows);
    QVERIFY(dbAct(ds.get(), "editnew")); // records exist: edits the current one
    QCOMPARE(ds->state(), DatasetState::Edit);
    ds->cancel();
    QVERIFY(dbAct(ds.get(), "append"));
    QVERIFY(dbAct(ds.get(), "edit")); // already inserting: true, stays inserting
    QCOMPARE(ds->state(), DatasetState::Insert);
    ds->cancel();

    auto empty = makeTable({});
    QVERIFY(!dbAct(empty.get(), "edit"));
    QCOMPARE(empty->state(), DatasetState::Browse);
    QVERIFY(!dbAct(empty.get(), "update"));
    QVERIFY(dbAct(empty.get(), "editadd"));
    QCOMPARE(empty->state(), DatasetState::Insert);
    empty->cancel();
    empty->setReadOnly(true);
    QVERIFY(!dbAct(empty.get(), "editadd"));
    QVERIFY(!dbAct(empty.get(), "ins"));
}

void TstDbAct::newWordsAnyCase_data()
{
    QTest::addColumn<QString>("word");
    for (const char *w : {"NEW", "New", "new", "app", "append", "add", "neu"})
        QTest::newRow(w) << w;
}

void TstDbAct::newWordsAnyCase()
{
    QFETCH(QString, word);
    auto ds = makeTable(kRows);
    QVERIFY(dbAct(ds.get(), word));
    QCOMPARE(ds->state(), DatasetState::Insert);
    QCOMPARE(ds->recNo(), 4); // appended at the end
}

void TstDbAct::insertBeforeCurrent()
{
    auto ds = makeTable(kRows);
    ds->setRecNo(2);
    QVERIFY(dbAct(ds.get(), "ins"));
    QCOMPARE(ds->recNo(), 2);
    QCOMPARE(ds->recordCount(), 4);
}

void TstDbAct::postWords()
{
    auto ds = makeTable(kRows);
    QVERIFY(dbAct(ds.get(), "post")); // nothing to post: still true
    QVERIFY(!dbAct(ds.get(), "postx"));
    QVERIFY(dbAct(ds.get(), "new"));
    QVERIFY(!dbAct(ds.get(), "postx")); // a new record nothing was typed into is left alone
    QCOMPARE(ds->state(), DatasetState::Insert);
    ds->fieldByName("Name")->setValue("Neu");
    QVERIFY(dbAct(ds.get(), "postx"));
    QCOMPARE(ds->recordCount(), 4);
    QVERIFY(dbAct(ds.get(), "edit"));
    QVERIFY(dbAct(ds.get(), "pos"));
    QCOMPARE(ds->state(), DatasetState::Browse);
}

void TstDbAct::deleteWords()
{
    auto ds = makeTable(kRows);
    ScriptedPrompter script;
    script.no().yes();
    QVERIFY(!dbAct(ds.get(), "del"));
    QCOMPARE(ds->recordCount(), 3);
    QCOMPARE(script.asked().first().text, QString("Datensatz löschen?"));
    QVERIFY(dbAct(ds.get(), "del"));
    QCOMPARE(ds->recordCount(), 2);
    QVERIFY(dbAct(ds.get(), "del1")); // without a question
    QCOMPARE(ds->recordCount(), 1);
    QCOMPARE(script.asked().size(), 2);
    QCOMPARE(dbLastError(), QString());
}

void TstDbAct::errorModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("0 silent") << 0;
    QTest::newRow("-1 cancel") << -1;
    QTest::newRow("1 box") << 1;
    QTest::newRow("2 raise") << 2;
}

void TstDbAct::errorModes()
{
    QFETCH(int, mode);
    auto ds = makeTable(kRows);
    ds->beforePost = [](Dataset &) { throw DbError("Wert verletzt eine Regel"); };
    ScriptedPrompter script;
    if (mode == 1)
        script.ok();
    dbErrorLog().clear();
    dbAct(ds.get(), "edit");
    ds->fieldByName("Name")->setValue("X");
    bool answer = true;
    bool raised = false;
    try {
        answer = dbAct(ds.get(), "post", mode);
    } catch (const Error &e) {
        raised = true;
        QCOMPARE(e.message(), QString("Wert verletzt eine Regel"));
    }
    QCOMPARE(raised, mode == 2);
    if (!raised)
        QVERIFY(!answer);
    QCOMPARE(dbLastError(), QString("Wert verletzt eine Regel"));
    QCOMPARE(dbErrorLog(), QStringList({"Wert verletzt eine Regel"}));
    QCOMPARE(script.asked().size(), mode == 1 ? 1 : 0);
    if (mode == -1) {
        QCOMPARE(ds->state(), DatasetState::Browse);
        QCOMPARE(ds->fieldByName("Name")->asString(), QString("Meier")); // back to its stored values
    } else {
        QCOMPARE(ds->state(), DatasetState::Edit); // the user can correct it
    }
}

void TstDbAct::raiseKeepsKind()
{
    // A lock not taken must reach the caller as such, or a bulk command goes on record by record.
    auto ds = makeTable(kRows);
    ds->beforePost = [](Dataset &) { throw WriteLockError("Datei gesperrt"); };
    dbAct(ds.get(), "edit");
    ds->fieldByName("Name")->setValue("X");
    QVERIFY_THROWS_EXCEPTION(WriteLockError, dbAct(ds.get(), "post", 2));
    ds->beforePost = [](Dataset &) { throw DbError("Wert verletzt eine Regel"); };
    QVERIFY_THROWS_EXCEPTION(DbError, dbAct(ds.get(), "post", 2));
}

void TstDbAct::openAndRefresh()
{
    auto ds = makeTable(kRows);
    ds->close();
    QVERIFY(!dbAct(ds.get(), "refresh")); // closed: not opened by it
    QVERIFY(!ds->active());
    QVERIFY(dbAct(ds.get(), "open"));
    QVERIFY(dbAct(ds.get(), "open")); // already open: true, nothing done
    QVERIFY(dbAct(ds.get(), "refresh"));
    QVERIFY(dbAct(ds.get(), "apost"));
    QVERIFY(dbAct(ds.get(), "reopenx"));
    QVERIFY(dbAct(ds.get(), "cancel"));
}

void TstDbAct::postIf()
{
    auto ds = makeTable(kRows);
    QVERIFY(!dbPostIf(ds.get(), false, true)); // nothing to post
    ds->edit();
    ds->fieldByName("Name")->setValue("Y");
    QVERIFY(dbPostIf(ds.get(), false, true));
    ds->beforePost = [](Dataset &) { throw DbError("nein"); };
    ds->edit();
    QVERIFY_THROWS_EXCEPTION(Error, dbPostIf(ds.get(), false, true));
    QCOMPARE(ds->state(), DatasetState::Edit);
    QVERIFY(!dbPostIf(ds.get(), true, false));
    QCOMPARE(ds->state(), DatasetState::Browse);
    QVERIFY(dbNewRec(ds.get()));
    QCOMPARE(ds->state(), DatasetState::Insert);
}

void TstDbAct::deleteAll()
{
    QList<QVariantList> rows;
    for (int i = 1; i <= 10; ++i)
        rows.append({i, QString("N%1").arg(i), i <= 3 ? "Bern" : "Basel"});
    auto ds = makeTable(rows);
    ds->setFilter("Ort = 'Bern'");
    ds->setFiltered(true);
    ScriptedPrompter script;
    script.ok();
    QCOMPARE(dbDelAll(ds.get(), true), 3);
    QCOMPARE(script.texts(), QStringList({"3 gelöscht"}));
    ds->setFiltered(false);
    QCOMPARE(ds->recordCount(), 7);
    // A record that refuses is skipped, the others go.
    ds->beforeDelete = [](Dataset &d) {
        if (d.fieldByName("Name")->asString() == "N5")
            throw DbError("gesperrt");
    };
    QCOMPARE(dbDelAll(ds.get(), false), 6);
    QCOMPARE(ds->recordCount(), 1);
    ds->setReadOnly(true);
    QCOMPARE(dbDelAll(ds.get(), false), 0);
}

void TstDbAct::deleteAllStopsAtPendingRecordRefused()
{
    // The record being edited cannot be posted: delete all raises why, once, instead of
    // failing on it for every record and answering a silent 0; nothing goes and what was
    // typed stays.
    auto ds = makeTable(kRows);
    ds->fieldByName("Name")->setRequired(true);
    ds->edit();
    ds->fieldByName("Name")->clear();
    ScriptedPrompter script;
    QVERIFY_THROWS_EXCEPTION(DbError, dbDelAll(ds.get(), true));
    QVERIFY(script.asked().isEmpty()); // no "0 gelöscht"
    QCOMPARE(ds->state(), DatasetState::Edit);
    QVERIFY(ds->fieldByName("Name")->isNull());
    ds->cancel();
    QCOMPARE(ds->recordCount(), 3);
}

void TstDbAct::deleteAllTellsRefusalsOnce()
{
    // Refused records are told as the data module tells a refused write (a box, then a raise),
    // yet the user reads one summary, not a box per record.
    QList<QVariantList> rows;
    for (int i = 1; i <= 5; ++i)
        rows.append({i, QString("N%1").arg(i)});
    auto ds = makeTable(rows);
    ds->beforeDelete = [](Dataset &d) {
        const QString name = d.fieldByName("Name")->asString();
        if (name == "N2" || name == "N4" || name == "N5") {
            ShowError("Fehler update\n\n" + name + " ist gesperrt");
            throw ReportedError(name + " ist gesperrt");
        }
    };
    ScriptedPrompter script;
    script.ok();
    QCOMPARE(dbDelAll(ds.get(), true), 2);
    QCOMPARE(script.texts(), QStringList({"3 von 5 Datensätzen nicht gelöscht:\n"
                                          "- Nr 2: Fehler update: N2 ist gesperrt\n"
                                          "- Nr 4: Fehler update: N4 ist gesperrt\n"
                                          "- Nr 5: Fehler update: N5 ist gesperrt"}));
    QCOMPARE(script.asked().first().type, DlgType::Warning);
    QCOMPARE(ds->recordCount(), 3);
    QCOMPARE(script.unanswered(), 0);
}

QTEST_GUILESS_MAIN(TstDbAct)
#include "tst_dbact.moc"
