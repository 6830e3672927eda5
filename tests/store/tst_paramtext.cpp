// The invoice parameters in Firma.Param: defaults, the stored text, the column table.
#include "paramtext.h"
#include "sandbox.h"
#include "scriptedprompter.h"
#include "tdbm.h"

#include <QTest>

// Every test builds its own TVarForm; LoadParam with empty text gives the defaults.
class TstParamText : public QObject {
    Q_OBJECT
private slots:
    void defaults();
    void defaultText();
    void roundTrip();
    void notANumber();
    void clearingRemovesLine();
    void lineBreaksInColumns();
    void unchangedWritesNothing();
};

void TstParamText::defaults()
{
    TVarForm v;
    v.LoadParam({});
    QCOMPARE(v.ReportIndex, 0);
    QCOMPARE(v.ShowSeite2, 0);
    QCOMPARE(v.Font, QString("Arial"));
    QCOMPARE(v.TitleColorHg, 12632256);
    QCOMPARE(v.intValue("AdrPosX"), 120);
    QCOMPARE(v.intValue("AbsPosL"), 100);
    QCOMPARE(v.intValue("LogoPosH"), 0);
    QCOMPARE(v.value("RgNrDisp"), QString());
    // The default layout has 11 columns, with Menge first, and the last column is hidden (Vis -1).
    QCOMPARE(v.columns().size(), 11);
    QCOMPARE(v.columns().first().name, QString("Menge"));
    QCOMPARE(v.columns().last().vis, -1);
}

void TstParamText::defaultText()
{
    TVarForm v;
    v.LoadParam({});
    // The defaults are saved as [Param] key=value lines and then a [Layout] table with a header
    // row and semicolon-separated values, all joined by CRLF with no CRLF at the end.
    const QString expected =
        "[Param]\r\nP_Report=0\r\nShowSeite2=0\r\nFont=Arial\r\nTitleColorHg=12632256\r\n"
        "AdrPosX=120\r\nAdrPosY=35\r\nOrtPosX=0\r\nOrtPosY=0\r\nAbsPosX=20\r\nAbsPosY=20\r\n"
        "AbsPosL=100\r\nAbsPosH=30\r\nLogoPosX=0\r\nLogoPosY=0\r\nLogoPosL=0\r\nLogoPosH=0\r\n"
        "[Layout]\r\nId;Name;Text;Pos;Len;Orient;Vis\r\n1;Menge;Menge;15;0;1;0\r\n2;Einheit;;27;0;1;0\r\n"
        "3;ArtNr;ArtikelNr;35;0;1;0\r\n4;Bezeichnung;Bezeichnung;61;0;1;0\r\n5;MwStC;C;146;0;0;0\r\n"
        "6;Preis;Preis;162;0;-1;0\r\n7;Rabatt;;153;0;1;0\r\n8;Total;Total;190;0;-1;0\r\n"
        "9;Feld1;;97;0;1;-1\r\n10;Feld2;;112;0;1;-1\r\n11;Feld3;;127;0;1;-1";
    QCOMPARE(v.SaveParam(), expected);
}

void TstParamText::roundTrip()
{
    TVarForm v;
    v.LoadParam({});
    v.setValue("RgNrDisp", "R-%d");
    v.setValue("ZFeld1", "Farbe");
    v.ReportIndex = 1;
    v.Font = "Liberation Serif";
    v.setValue("AdrPosY", "40");
    // setRecNo(2) selects Einheit, which columns()[1] reads back, so record numbers count from 1.
    v.aLayout.setRecNo(2);
    v.aLayout.edit();
    v.aLayout.fieldByName("Text")->setValue("Einh.");
    const QString text = v.SaveParam(); // posts the pending column edit
    TVarForm w;
    w.LoadParam(text);
    QCOMPARE(w.value("RgNrDisp"), QString("R-%d"));
    QCOMPARE(w.value("ZFeld1"), QString("Farbe"));
    QCOMPARE(w.ReportIndex, 1);
    QCOMPARE(w.Font, QString("Liberation Serif"));
    QCOMPARE(w.intValue("AdrPosY"), 40);
    QCOMPARE(w.columns()[1].text, QString("Einh."));
    // Loading saved text and saving it again gives the same text.
    QCOMPARE(w.SaveParam(), text);
    w.LoadParam(text); // loading again replaces the column table
    QCOMPARE(w.columns().size(), 11);
    // names already in the list keep their place; new ones come at the end
    QVERIFY(text.startsWith("[Param]\r\nRgNrDisp=R-%d\r\nZFeld1=Farbe\r\nP_Report=1"));
}

void TstParamText::notANumber()
{
    TVarForm v;
    // A value that is not a number reads as 0, and an empty Layout section falls back to the 11
    // default columns.
    v.LoadParam("[Param]\r\nShowSeite2=abc\r\nP_Report=1\r\n[Layout]\r\n");
    QCOMPARE(v.ShowSeite2, 0);
    QCOMPARE(v.ReportIndex, 1);
    QCOMPARE(v.columns().size(), 11); // empty layout: the defaults
}

void TstParamText::clearingRemovesLine()
{
    TVarForm v;
    v.LoadParam("[Param]\r\nRgNrDisp=R%d\r\nP_Report=0\r\n");
    // Setting a value to the empty string removes its line from the saved text.
    v.setValue("RgNrDisp", "");
    QVERIFY(!v.SaveParam().contains("RgNrDisp"));
}

void TstParamText::lineBreaksInColumns()
{
    TVarForm v;
    // This character in stored column text stands for a line break: it loads as \n and is written
    // back unchanged.
    v.LoadParam("[Layout]\r\nId;Name;Text;Pos;Len;Orient;Vis\r\n1;Menge;Zwei" + QString(QChar(0xA6)) +
                "Zeilen;15;0;1;0\r\n");
    QCOMPARE(v.columns().size(), 1);
    QCOMPARE(v.columns()[0].text, QString("Zwei\nZeilen"));
    QVERIFY(v.SaveParam().endsWith("1;Menge;Zwei" + QString(QChar(0xA6)) + "Zeilen;15;0;1;0"));
}

void TstParamText::unchangedWritesNothing()
{
    Sandbox box;
    TDBM dbm;
    ScriptedPrompter script;
    script.yes();
    QVERIFY(dbm.SetActive());
    int writes = 0;
    auto previous = dbm.aFirma.afterPost;
    // The previous afterPost handler is wrapped and still called, so each write to Firma is
    // counted without changing what happens after a post.
    dbm.aFirma.afterPost = [&](db::Dataset &ds) {
        ++writes;
        previous(ds);
    };
    // Saving unchanged parameters writes nothing; after a change, the next save writes once, and
    // the stored Param holds the new line.
    dbm.SaveParam();
    QCOMPARE(writes, 0);
    dbm.VarForm.setValue("ZFeld2", "Grösse");
    dbm.SaveParam();
    QCOMPARE(writes, 1);
    QVERIFY(dbm.ABSDatabase1.queryValue("select Param from Firma").toString().contains("ZFeld2=Grösse"));
}

QTEST_GUILESS_MAIN(TstParamText)
#include "tst_paramtext.moc"
