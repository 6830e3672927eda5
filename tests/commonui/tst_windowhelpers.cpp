// Finding components, docking and embedding, keystrokes, recent combo boxes, list drag and drop.
#include "sandbox.h"
#include "windowhelpers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

class TstWindowHelpers : public QObject {
    Q_OBJECT
private slots:
    void findComponentDeep();
    void dockPanel();
    void embedForm();
    void sendText();
    void comboAddRecent();
    void dropMove();
    void dropReorder();
};

void TstWindowHelpers::findComponentDeep()
{
    QWidget form;
    form.setObjectName("TFormAdr");
    auto *frame = new QWidget(&form);
    frame->setObjectName("frame");
    auto *button = new QPushButton(frame);
    button->setObjectName("btNew");
    form.show();
    // With nullptr the search starts from the application's widgets and still reaches the button
    // nested inside frame.
    QCOMPARE(FindComponentDeep(nullptr, "btNew"), button); // from the application
    // The start widget is matched by its own name, and an unknown name yields nullptr.
    QCOMPARE(FindComponentDeep(&form, "TFormAdr"), &form);
    QCOMPARE(FindComponentDeep(frame, "btNew"), button);
    QCOMPARE(FindComponentDeep(&form, "missing"), nullptr);
}

void TstWindowHelpers::dockPanel()
{
    QWidget host;
    host.resize(400, 300);
    auto *container = new QWidget(&host);
    container->setGeometry(0, 0, 400, 300);
    // The panel starts without a parent, so DockPanel has to reparent it.
    auto *panel = new QWidget;
    host.show();
    DockPanel(panel, container);
    QCOMPARE(panel->parentWidget(), container);
    QVERIFY(panel->isVisible());
    QApplication::processEvents();
    // The panel's size follows the container only after the pending resize events are processed.
    QCOMPARE(panel->size(), container->size()); // fills the container
    // Docking to nullptr detaches and hides the panel. With no parent left, it has to be deleted
    // by hand.
    DockPanel(panel, nullptr);
    QCOMPARE(panel->parentWidget(), nullptr);
    QVERIFY(panel->isHidden());
    delete panel;
}

void TstWindowHelpers::embedForm()
{
    QWidget mainWindow;
    mainWindow.resize(500, 400);
    auto *tab = new QWidget(&mainWindow);
    tab->setGeometry(0, 0, 500, 400);
    // The form starts as a top-level window, so embedding has to clear its window flag.
    auto *form = new QWidget(nullptr, Qt::Window);
    form->setWindowTitle("Seite");
    mainWindow.show();
    EmbedForm(form, tab);
    QVERIFY(!form->isWindow());
    QCOMPARE(form->parentWidget(), tab);
    QApplication::processEvents();
    QCOMPARE(form->size(), tab->size());
    // Undocking makes it a hidden top-level window again. It has no parent, hence the delete
    // below.
    EmbedForm(form, nullptr);
    QVERIFY(form->isWindow());
    QVERIFY(!form->isVisible());
    QVERIFY(form->windowFlags() & Qt::Window);
    delete form;
}

void TstWindowHelpers::sendText()
{
    QLineEdit edit;
    edit.show();
    // Sends the text as typed keys. fromUtf8 keeps the umlaut comparable in the check.
    SendText(&edit, "Müller 12");
    QCOMPARE(edit.text(), QString::fromUtf8("Müller 12"));
    // The second call appends at the end rather than replacing the text.
    SendText(&edit, "!", 1);
    QCOMPARE(edit.text(), QString::fromUtf8("Müller 12!"));

    QWidget form;
    auto *a = new QLineEdit(&form);
    auto *b = new QLineEdit(&form);
    auto *layout = new QVBoxLayout(&form);
    layout->addWidget(a);
    layout->addWidget(b);
    form.show();
    // Focus moves only inside the active window and may arrive after further events, so
    // QTRY_VERIFY waits for it.
    QApplication::setActiveWindow(&form);
    a->setFocus();
    // SendTab moves focus along the layout's order, from a to b.
    SendTab(a);
    QTRY_VERIFY(b->hasFocus());
}

void TstWindowHelpers::comboAddRecent()
{
    Sandbox box;
    QComboBox combo;
    combo.setEditable(true);
    combo.addItems({"Meier", "Huber"});
    combo.setCurrentText("Keller");
    // Keller from the edit goes to the front. With 2 as the last argument only two entries remain,
    // so Huber drops out, and the list is written to the sandbox as CRLF-terminated lines.
    ComboAddRecent(&combo, "sear.txt", 0, 2);
    QCOMPARE(combo.count(), 2);
    QCOMPARE(combo.itemText(0), QString("Keller"));
    QCOMPARE(combo.itemText(1), QString("Meier"));
    QCOMPARE(combo.currentText(), QString("Keller"));
    QCOMPARE(box.readFile("Documents/Kolvane/sear.txt"), QByteArray("Keller\r\nMeier\r\n"));
}

void TstWindowHelpers::dropMove()
{
    QListWidget source, target;
    source.addItems({"Name", "Ort", "PLZ"});
    target.addItems({"Firma", "Land"});
    target.resize(200, 200);
    target.show();
    source.setCurrentRow(1);
    // The drop point lies on Land, the second row of the target.
    const QPoint onLand = target.visualItemRect(target.item(1)).center();
    // Ort, the current source row, leaves the source and is inserted before Land. The target
    // becomes Firma, Ort, Land and the source becomes Name, PLZ.
    ListBoxDropMove(&target, &source, onLand);
    QCOMPARE(source.count(), 2);
    QCOMPARE(target.item(1)->text(), QString("Ort"));
    QCOMPARE(target.item(2)->text(), QString("Land"));

    source.setCurrentRow(0);
    // Name is appended, so the target is now Firma, Ort, Land, Name.
    ListBoxDropMove(&target, &source, QPoint(5, 190)); // below the last item: at the end
    QCOMPARE(target.item(target.count() - 1)->text(), QString("Name"));

    // Source and target are the same list, so nothing moves and the count stays 4.
    ListBoxDropMove(&target, &target, onLand); // same list: nothing
    QCOMPARE(target.count(), 4);
    source.clearSelection();
    source.setCurrentItem(nullptr);
    // With no current source item nothing moves, and PLZ stays in the source.
    ListBoxDropMove(&target, &source, onLand); // nothing selected: nothing
    QCOMPARE(source.count(), 1);
}

void TstWindowHelpers::dropReorder()
{
    QListWidget list;
    list.addItems({"a", "b", "c", "d"});
    list.resize(200, 200);
    list.show();
    list.setCurrentRow(0);
    // a moves from row 0 to the row of c, giving b, c, a, d.
    ListBoxDropReorder(&list, &list, list.visualItemRect(list.item(2)).center());
    QCOMPARE(list.item(2)->text(), QString("a"));
    list.setCurrentRow(0);
    // b, now in row 0, goes to the end, giving c, a, d, b.
    ListBoxDropReorder(&list, &list, QPoint(5, 190));
    QCOMPARE(list.item(3)->text(), QString("b"));
    QListWidget other;
    list.setCurrentRow(0);
    ListBoxDropReorder(&list, &other, QPoint(5, 190)); // from another list: nothing
    // The order is still c, a, d, b because nothing moved.
    QCOMPARE(list.item(0)->text(), QString("c"));
}

QTEST_MAIN(TstWindowHelpers)
#include "tst_windowhelpers.moc"
