// The button manager: creating buttons from a template, chains, name lists, pictures, visiting.
#include "tkbtform.h"

#include <QTest>

class TstTkbtForm : public QObject {
    Q_OBJECT
private slots:
    void addCopiesTemplate();
    void chainsOnOneParent();
    void nameLists();
    void findCurrentFirst();
    void deleteAll();
    void pictures();
    void autoColourRange();
    void visitsEveryButton();
};

void TstTkbtForm::addCopiesTemplate()
{
    QWidget panel;
    TKButton tpl(&panel);
    tpl.resize(161, 68);
    tpl.ButtonKind = TKButtonKind::kkRounded;
    TkbtForm m;
    // Add copies the size and the ButtonKind from this template button.
    m.BtClone = &tpl;
    // Entries of the form name=caption supply a caption when Add gets none.
    m.Captions = {"btHilfe=Hilfe"};
    int clicked = 0;
    // Called on every click of a managed button, with that button as the argument. Only btA is
    // counted here.
    m.onBtClick = [&](TKButton *b) { clicked += b->objectName() == "btA" ? 1 : 0; };
    TKButton *a = m.Add("btA", "Eins", &panel, -1);
    QCOMPARE(a->size(), QSize(161, 68));
    QCOMPARE(a->ButtonKind, TKButtonKind::kkRounded);
    QCOMPARE(a->Caption[0], QString("Eins"));
    QCOMPARE(a->parentWidget(), &panel);
    // With no parent given, the new button goes to the template's parent and takes its caption
    // from Captions.
    QCOMPARE(m.Add("btHilfe", {}, nullptr, -1)->Caption[0], QString("Hilfe")); // template's parent, Captions
    // A name missing from Captions, with no caption given, yields an empty caption.
    QCOMPARE(m.Add("btLeer", {}, &panel, -1)->Caption[0], QString());
    a->Click();
    QCOMPARE(clicked, 1);
    QCOMPARE(m.count(), 3);
}

void TstTkbtForm::chainsOnOneParent()
{
    QWidget p1, p2;
    TkbtForm m;
    TKButton *a = m.Add("a", "A", &p1, -1);
    TKButton *b = m.Add("b", "B", &p1, -1);
    TKButton *c = m.Add("c", "C", &p2, -1);
    // Next links each button to the one added after it on the same parent. c sits on another
    // parent, so b has no Next.
    QCOMPARE(a->Next.data(), b);
    QVERIFY(!b->Next); // different parents: no chain
    QVERIFY(c);
}

void TstTkbtForm::nameLists()
{
    QWidget p;
    TkbtForm m;
    for (const char *n : {"a", "b", "c"})
        m.Add(n, n, &p, -1)->show();
    p.show();
    // Names are separated by commas, and the empty entry between a and c is skipped.
    m.setVisible("a,,c", false);
    QVERIFY(!m.rBt(QString("a"))->isVisible());
    QVERIFY(m.rBt(QString("b"))->isVisible());
    QVERIFY(!m.rBt(QString("c"))->isVisible());
    // Unknown names such as zz are skipped, and looking one up returns nullptr.
    m.setEnabled("b,zz", false);
    QVERIFY(!m.rBt(QString("b"))->isEnabled());
    QVERIFY(!m.rBt(QString("zz")));
    QCOMPARE(m.Bti, -1);
    // NextBt follows the chain that Add built.
    QCOMPARE(m.NextBt(m.rBt(QString("a")))->objectName(), QString("b"));
    QStringList seen;
    // Visits the buttons in the order of the list and passes the given code to each call.
    m.getButtons("c,a", [&](TKButton *b, const QString &code) { seen << b->objectName() + code; }, "!");
    QCOMPARE(seen, QStringList({"c!", "a!"}));
}

void TstTkbtForm::findCurrentFirst()
{
    QWidget p;
    TkbtForm m;
    TKButton *first = m.Add("x", "1", &p, -1);
    // Duplicate names are allowed, and the last button added becomes the current one.
    TKButton *second = m.Add("x", "2", &p, -1);
    QCOMPARE(m.rBt(QString("x")), second); // the current one, without searching
    // Passing a button makes it current, so looking up the name now finds first.
    m.rBt(static_cast<QObject *>(first));
    QCOMPARE(m.rBt(QString("x")), first);
}

void TstTkbtForm::deleteAll()
{
    QWidget p;
    TkbtForm m;
    QPointer<TKButton> a = m.Add("a", "A", &p, -1), b = m.Add("b", "B", &p, -1);
    // delBt deletes the widget itself, as the QPointer turning null shows. "*" deletes all
    // remaining buttons.
    m.delBt("a");
    QVERIFY(!a);
    QCOMPARE(m.count(), 1);
    m.delBt("*");
    QVERIFY(!b);
    QCOMPARE(m.count(), 0);
    QVERIFY(!m.Bt);
}

void TstTkbtForm::pictures()
{
    QWidget p;
    QImage img(6, 6, QImage::Format_RGB32);
    img.fill(Qt::white);
    img.setPixelColor(3, 3, QColor(0, 0, 200));
    const QList<QPixmap> list = {QPixmap::fromImage(img)};
    TkbtForm m;
    // The list is not owned: Add stores only its address.
    m.ImgList = &list;
    TKButton *plain = m.Add("plain", "P", &p, 0);
    QCOMPARE(plain->ImageIndex, 0);
    QCOMPARE(plain->ImageList, &list);
    // With mono colour on, the picture is recoloured. Coloured symbol pixels turn 128, 0, 0 and
    // white stays white.
    m.UseMonoColor = true;
    TKButton *mono = m.Add("mono", "M", &p, 0);
    const QImage pic = mono->Picture[0].toImage();
    QCOMPARE(pic.pixelColor(3, 3), QColor(128, 0, 0)); // dark red symbol
    QCOMPARE(pic.pixelColor(0, 0), QColor(255, 255, 255)); // on a white ground
}

void TstTkbtForm::autoColourRange()
{
    QWidget p;
    TkbtForm m;
    m.UseAutoColor = true;
    // Samples 200 automatic colours, and each channel must stay within 125 to 249.
    for (int i = 0; i < 200; ++i) {
        const QColor c = m.Add(QString::number(i), "x", &p, -1)->Color[0];
        for (int ch : {c.red(), c.green(), c.blue()})
            QVERIFY(ch >= 125 && ch <= 249);
    }
}

void TstTkbtForm::visitsEveryButton()
{
    QWidget form;
    auto *frame = new QWidget(&form);
    new TKButton(frame);
    new TKButton(&form);
    TkbtForm m;
    int n = 0;
    // Walks the whole widget tree below form, so the button inside frame is counted as well as the
    // direct child.
    m.getButtons(&form, [&](TKButton *, const QString &) { ++n; });
    QCOMPARE(n, 2); // also buttons the manager did not make
}

QTEST_MAIN(TstTkbtForm)
#include "tst_tkbtform.moc"
