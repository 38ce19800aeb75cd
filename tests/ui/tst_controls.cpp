// The control layer: the event rules every editor of the main window relies on.
#include "UiTestSupport.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/ComboList.h"
#include "ui/controls/CommandButton.h"
#include "ui/controls/ControlArray.h"
#include "ui/controls/EventTap.h"
#include "ui/controls/Label.h"
#include "ui/controls/MenuEntry.h"
#include "ui/controls/OptionGroup.h"
#include "ui/controls/UpDown.h"
#include "ui/controls/Visibility.h"
#include "ui/main/Rows.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

using namespace qm;

class ControlsTest : public QObject {
    Q_OBJECT

private slots:
    void listFillRaisesNothingAndSelectsNothing() {
        ComboList list(ComboList::Style::ListOnly);
        QSignalSpy clicks(&list, &ComboList::selectionClicked);
        list.addEntry("a");
        list.addEntry("b");
        list.clearList();
        list.addEntry("c");
        list.addEntry("d");
        QCOMPARE(clicks.count(), 0);
        QCOMPARE(list.listIndex(), -1);
        QCOMPARE(list.currentIndex(), -1);
    }

    void listSelectionRaisesOnlyOnChange() {
        ComboList list(ComboList::Style::WithEditField);
        list.addEntry("a");
        list.addEntry("b");
        int raised = 0;
        int indexSeen = -2;
        connect(&list, &ComboList::selectionClicked, this, [&] {
            ++raised;
            indexSeen = list.listIndex(); // the handler sees the new selection
        });
        list.setListIndex(1);
        QCOMPARE(raised, 1);
        QCOMPARE(indexSeen, 1);
        QCOMPARE(list.text(), QString("b"));
        list.setListIndex(1);
        QCOMPARE(raised, 1);
        // The operator's choice takes the same road.
        list.setCurrentIndex(0);
        QCOMPARE(raised, 2);
        QCOMPARE(list.listIndex(), 0);
        // Refilling keeps quiet and leaves no selection.
        list.clearList();
        list.addEntry("x");
        QCOMPARE(raised, 2);
        QCOMPARE(list.listIndex(), -1);
    }

    void listReportsTypingAndEachKeyOnce() {
        ComboList list(ComboList::Style::WithEditField);
        list.addEntry("a");
        list.addEntry("b");
        list.setListIndex(0);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSignalSpy typed(&list, &ComboList::textTyped);
        QSignalSpy keys(&list, &ComboList::keyDown);
        QSignalSpy clicks(&list, &ComboList::selectionClicked);
        QTest::keyClick(list.lineEdit(), Qt::Key_X);
        QCOMPARE(typed.count(), 1);
        QCOMPARE(keys.count(), 1);
        QTest::keyClick(list.lineEdit(), Qt::Key_Down);
        QCOMPARE(keys.count(), 2);
        QCOMPARE(clicks.count(), 1); // the arrow moved the selection
        QCOMPARE(list.listIndex(), 1);

        // Writing the selected entry over typed text puts the entry back: a change.
        QTest::keyClicks(list.lineEdit(), "zz");
        QCOMPARE(list.listIndex(), 1);
        list.setListIndex(1);
        QCOMPARE(list.text(), QString("b"));
        QCOMPARE(clicks.count(), 2);
        list.setListIndex(1);
        QCOMPARE(clicks.count(), 2);
    }

    void checkBox_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("raised");
        QTest::newRow("clear to set") << 0 << 1 << 1;
        QTest::newRow("set to greyed") << 1 << 2 << 1;
        QTest::newRow("greyed to clear") << 2 << 0 << 1;
        QTest::newRow("same value") << 1 << 1 << 0;
        QTest::newRow("no such value") << 0 << 3 << 0;
    }
    void checkBox() {
        QFETCH(int, from);
        QFETCH(int, written);
        QFETCH(int, raised);
        CheckBox box("x");
        box.setValue(from);
        QSignalSpy clicks(&box, &CheckBox::valueClicked);
        box.setValue(written);
        QCOMPARE(clicks.count(), raised);
        QCOMPARE(box.value(), raised ? written : from);
    }

    void checkBoxOperatorNeverGreys() {
        CheckBox box("x");
        box.show();
        QSignalSpy clicks(&box, &CheckBox::valueClicked);
        box.click();
        QCOMPARE(box.value(), CheckBox::Set);
        box.click();
        QCOMPARE(box.value(), CheckBox::Clear);
        box.setValue(CheckBox::Greyed);
        box.click();
        QCOMPARE(box.value(), CheckBox::Set);
        QCOMPARE(box.checkState(), Qt::Checked);
        QCOMPARE(clicks.count(), 4);
    }

    void optionGroup() {
        QWidget parent;
        OptionGroup group;
        for (int i = 0; i < 3; ++i)
            group.add(new OptionButton(QString::number(i), &parent));
        QSignalSpy clicks(&group, &OptionGroup::optionClicked);
        group.setValue(1, true);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.last().at(0).toInt(), 1);
        group.setValue(1, true); // already selected
        QCOMPARE(clicks.count(), 1);
        group[2]->click(); // the operator
        QCOMPARE(clicks.count(), 2);
        QCOMPARE(group.selectedIndex(), 2);
        QVERIFY(!group.value(1));
        group[2]->click(); // clicking the selected one keeps it
        QCOMPARE(clicks.count(), 2);
        QVERIFY(group.value(2));
        group.setValue(2, false); // clearing raises nothing
        QCOMPARE(clicks.count(), 2);
        QCOMPARE(group.selectedIndex(), -1);
    }

    void spinWithMinAboveMax() {
        UpDown spin;
        spin.setMin(30); // vertical: up moves towards the smaller number
        spin.setMax(0);
        spin.setValue(10);
        QSignalSpy changes(&spin, &UpDown::valueChanged);
        spin.stepUp();
        QCOMPARE(spin.value(), 9);
        spin.stepDown();
        spin.stepDown();
        QCOMPARE(spin.value(), 11);
        QCOMPARE(changes.count(), 3);
        spin.setValue(0);
        spin.stepUp(); // at the top already
        QCOMPARE(spin.value(), 0);
        QCOMPARE(changes.count(), 4);
    }

    void spinRangeNeverClampsOrRaises() {
        UpDown spin;
        spin.setMin(0);
        spin.setMax(32);
        spin.setValue(28);
        QSignalSpy changes(&spin, &UpDown::valueChanged);
        spin.setMax(20);
        spin.setMin(25);
        QCOMPARE(spin.value(), 28);
        spin.setValue(28);
        QCOMPARE(changes.count(), 0);
        spin.setValue(-2147483647 - 1); // the whole 32-bit range is a value
        QCOMPARE(spin.value(), -2147483647 - 1);
        QCOMPARE(changes.count(), 1);
        // An arrow brings a value outside the range back into it.
        spin.setMin(0);
        spin.setMax(32);
        spin.stepUp();
        QCOMPARE(spin.value(), 0);
    }

    void pressingADisabledButtonRunsItsHandler() {
        CommandButton button("Open");
        button.setEnabled(false);
        int runs = 0;
        connect(&button, &QPushButton::clicked, this, [&] { ++runs; });
        button.click(); // Qt ignores a disabled button
        QCOMPARE(runs, 0);
        button.press();
        QCOMPARE(runs, 1);
    }

    void visibilityIsTheControlsOwnFlag() {
        QWidget window;
        auto* page = new QWidget(&window);
        auto* child = new QWidget(page);
        QVERIFY(isShown(child)); // never hidden, window never shown
        page->hide();
        window.show();
        QVERIFY(!child->isVisible());
        QVERIFY(isShown(child)); // its page is hidden, the control is not
        child->hide();
        QVERIFY(!isShown(child));
        child->show();
        QVERIFY(isShown(child));
    }

    void menuEntryCheckMarkIsPlainState() {
        QObject owner;
        MenuEntry entry("Com1", &owner);
        QSignalSpy chosen(&entry, &MenuEntry::chosen);
        entry.trigger();
        QCOMPARE(chosen.count(), 1);
        QVERIFY(!entry.checked());
        entry.setCheckMark(true);
        entry.trigger();
        QVERIFY(entry.checked());
        QCOMPARE(chosen.count(), 2);
    }

    void eventTapReportsMovesAndFocus() {
        QWidget window;
        auto* label = new Label("Text", &window);
        auto* first = new QLineEdit(&window);
        auto* second = new QLineEdit(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
        QCOMPARE(EventTap::of(label), EventTap::of(label)); // one tap per control
        QSignalSpy moves(EventTap::of(label), &EventTap::mouseMoved);
        QVERIFY(label->hasMouseTracking()); // moves without a button pressed
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), label->mapToGlobal(QPointF(3, 3)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(label, &move);
        QCOMPARE(moves.count(), 1);

        second->setFocus();
        QTRY_VERIFY(second->hasFocus());
        QSignalSpy gained(EventTap::of(first), &EventTap::focusGained);
        QSignalSpy lost(EventTap::of(first), &EventTap::focusLost);
        first->setFocus();
        QTRY_COMPARE(gained.count(), 1);
        second->setFocus();
        QTRY_COMPARE(lost.count(), 1);
    }

    void newElementsCopyElementZero() {
        QWidget panel;
        WindowRow first;
        first.lName = new Label("Text", &panel);
        first.lName->setObjectName("lName(0)");
        first.lName->setGeometry(8, 4, 42, 13);
        const auto box = [&](const char* name) {
            auto* b = new CheckBox(QString(), &panel);
            b->setObjectName(name);
            return b;
        };
        first.chSlate = box("chSlate(0)");
        first.chOnOff = box("chOnOff(0)");
        first.chField = box("chField(0)");
        first.chSym = box("chSym(0)");
        first.chDblSize = box("chDblSize(0)");
        first.tVert = new QLineEdit("5", &panel);
        first.tHor = new QLineEdit("7", &panel);
        first.udVer = new UpDown(&panel);
        first.udVer->setObjectName("udVer(0)");
        first.udVer->setMin(30);
        first.udVer->setMax(0);
        first.udVer->setValue(5);
        first.udHor = new UpDown(&panel);
        first.chOnOff->setValue(CheckBox::Set);
        ControlArray<WindowRow> rows(first);

        QSignalSpy boxClicks(first.chOnOff, &CheckBox::valueClicked);
        WindowRow& copy = rows.create();
        QSignalSpy copyClicks(copy.chOnOff, &CheckBox::valueClicked);
        QCOMPARE(rows.ubound(), 1);
        QCOMPARE(copy.lName->objectName(), QString("lName(1)"));
        QCOMPARE(copy.lName->text(), QString("Text"));
        QCOMPARE(copy.lName->geometry(), first.lName->geometry());
        QCOMPARE(copy.chOnOff->value(), CheckBox::Set);
        QCOMPARE(copy.udVer->min(), 30);
        QCOMPARE(copy.udVer->max(), 0);
        QCOMPARE(copy.udVer->value(), 5);
        QCOMPARE(copy.tVert->text(), QString("5"));
        QVERIFY(!isShown(copy.lName));
        QVERIFY(!isShown(copy.udVer));
        QCOMPARE(boxClicks.count() + copyClicks.count(), 0);

        rows.create();
        rows.truncate(0); // element 0 stays
        QCOMPARE(rows.count(), 1);
        QCOMPARE(panel.findChildren<Label*>().size(), 1);
    }
};

QM_UI_TEST_MAIN(ControlsTest)
#include "tst_controls.moc"
