// A letterhead edited in the letterhead editor prints through the invoice layout as edited:
// its text, the centred title in the middle of the letterhead's box, the indented paragraph and
// the bullet item at their indents, the title larger and bold, a picture inserted from a PNG
// file drawn at its size. KOLVANE_SHOTS=<folder> keeps a
// grab of the editor and the printed page to compare by eye.
#include "dialogscript.h"
#include "invoicefixture.h"
#include "rtfeditactions.h"
#include "rtfreader.h"
#include "rtftextedit.h"
#include "reporttemplate.h"
#include "templatexml.h"
#include "tdbrtfform.h"

#include <QAction>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

using namespace report;

class TstLetterheadPrint : public QObject {
    Q_OBJECT
private slots:
    void printsAsEdited();
};

void TstLetterheadPrint::printsAsEdited()
{
    InvoiceFixture f;
    const QString shots = qEnvironmentVariable("KOLVANE_SHOTS");
    // A logo of 120 x 40 pixels at 96 dpi: 90 x 30 points.
    QImage logo(120, 40, QImage::Format_RGB32);
    logo.fill(Qt::white);
    QPainter(&logo).fillRect(0, 0, 60, 40, QColor(0x1f, 0x4e, 0x79));
    logo.setDotsPerMeterX(3780);
    logo.setDotsPerMeterY(3780);
    const QString logoFile = f.box->path("logo.png");
    QVERIFY(logo.save(logoFile));
    TDBRtfForm editor;
    f.script->yes(); // "Alles löschen?"
    DialogScript script;
    script.inspect([&shots, &logoFile](QDialog &d) {
        auto &e = static_cast<TDBRtfForm &>(d);
        // A new letterhead in place of the fixture's, in the editor's default font.
        d.findChild<QAction *>("mnNeu")->trigger();
        const auto line = [&e](const QString &text, bool last = false) {
            QTest::keyClicks(e.Editor, text);
            if (!last)
                QTest::keyClick(e.Editor, Qt::Key_Return);
        };
        line("Kolvane Handel AG");
        line("Strasse 7, 3000 Bern");
        line("Beratung");
        line("Lieferung", true);
        // Title: centred, bold, 16 pt.
        QTextCursor t(e.Editor->document()->firstBlock());
        t.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        e.Editor->setTextCursor(t);
        e.BoldButton->click();
        e.FontSize->setValue(16);
        e.CenterAlign->click();
        // The address indented by 36 points, with the ruler's rule.
        e.Editor->setTextCursor(QTextCursor(e.Editor->document()->findBlockByNumber(1)));
        rtfedit::setIndents(*e.Editor, {36, 0, 0});
        // Two bullet items.
        QTextCursor items(e.Editor->document()->findBlockByNumber(2));
        items.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        e.Editor->setTextCursor(items);
        e.BulletsButton->click();
        // The logo at the end of the address line.
        QTextCursor logoPlace(e.Editor->document()->findBlockByNumber(1));
        logoPlace.movePosition(QTextCursor::EndOfBlock);
        e.Editor->setTextCursor(logoPlace);
        rtfedit::insertPicture(*e.Editor, logoFile);
        e.Editor->setTextCursor(QTextCursor(e.Editor->document()));
        if (!shots.isEmpty())
            e.Editor->viewport()->grab().save(shots + "/letterhead-edited.png");
        d.findChild<QPushButton *>("btOk")->click();
    });
    editor.exec(&f.dbm->aFirma, "Briefkopf");
    QCOMPARE(script.pending(), 0);
    QCOMPARE(f.dbm->aFirma.state(), db::DatasetState::Browse);
    QVERIFY(isRtf(f.dbm->aFirma.fieldByName("Briefkopf")->asString().toLatin1()));

    f.dbm->VarForm.ReportIndex = 1; // the layout "Auftrag1"
    f.dbm->SaveParam();
    f.addInvoice(2026, "Meier");
    f.addPosition(1, 10);
    const QString pdf = f.box->path("briefkopf.pdf");
    f.runner->ExportFile = pdf;
    QVERIFY(f.rep->Pr("e"));
    if (!shots.isEmpty())
        toolOutput("pdftoppm", {"-r", "96", "-png", "-singlefile", "-x", "0", "-y", "0", "-W", "560", "-H", "260", pdf,
                                shots + "/letterhead-printed"});
    const QString text = pdfText(pdf);
    for (const char *expected : {"Kolvane Handel AG", "Strasse 7, 3000 Bern", "Beratung", "Lieferung"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    QVERIFY(!text.contains("rtf1"));

    ReportTemplate r = loadTemplate(TFPr::resourceTemplate("Auftrag1.fr3"));
    const ReportObject *box = r.findObject("Briefkopf");
    QVERIFY(box);
    const QList<PdfWord> words = pdfWords(pdf, 1);
    const auto word = [&words](const QString &t) {
        const auto it = std::find_if(words.begin(), words.end(), [&t](const PdfWord &w) { return w.text == t; });
        return it == words.end() ? PdfWord{t, -1, -1, -1, -1} : *it;
    };
    const double left = 15 + box->x; // the page's margin and the box's place
    const double title = (word("Kolvane").xMin + word("AG").xMax) / 2;
    QVERIFY2(std::abs(title - left - box->w / 2) < 0.5, qPrintable(QString::number(title)));
    const double pointMm = 25.4 / 72;
    QVERIFY2(std::abs(word("Strasse").xMin - left - 36 * pointMm) < 0.5, qPrintable(QString::number(word("Strasse").xMin)));
    // A bullet item's text one list indentation in, where the editor shows it.
    const double item = QTextDocument().indentWidth() / rtfLayoutUnitsPerPoint() * pointMm;
    QVERIFY2(std::abs(word("Beratung").xMin - left - item) < 0.6, qPrintable(QString::number(word("Beratung").xMin)));
    QVERIFY2(std::abs(word("Lieferung").xMin - word("Beratung").xMin) < 0.1, "items aligned");
    const double titleHeight = word("Kolvane").yMax - word("Kolvane").yMin;
    const double lineHeight = word("Beratung").yMax - word("Beratung").yMin;
    QVERIFY2(std::abs(titleHeight / lineHeight - 1.6) < 0.15, qPrintable(QString::number(titleHeight / lineHeight)));
    QVERIFY(toolOutput("pdffonts", {pdf}).contains("Bold"));
    // The logo printed whole: one picture of its pixels, 90 x 30 points on the page (pdfimages
    // gives its resolution, 96 dpi, in both directions).
    const QStringList images = toolOutput("pdfimages", {"-list", pdf}).split('\n', Qt::SkipEmptyParts).mid(2);
    QVERIFY2(images.size() == 1, qPrintable(images.join('\n')));
    const QStringList columns = images.first().simplified().split(' ');
    QCOMPARE(columns.mid(3, 2), QStringList({"120", "40"}));
    QCOMPARE(columns.mid(12, 2), QStringList({"96", "96"}));
}

QTEST_MAIN(TstLetterheadPrint)
#include "tst_letterheadprint.moc"
