// The control layer: the event rules every editor of the main window relies on.
#include "UiTestSupport.h"
#include "support/FileOpenWatch.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/ComboList.h"
#include "ui/controls/CommandButton.h"
#include "ui/controls/ControlArray.h"
#include "ui/controls/EventTap.h"
#include "ui/controls/Label.h"
#include "ui/controls/MenuEntry.h"
#include "ui/controls/OptionGroup.h"
#include "ui/controls/SpinEntry.h"
#include "ui/controls/UpDown.h"
#include "ui/controls/Visibility.h"
#include "ui/main/Rows.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <climits>

using namespace qm;
using namespace qm::test;

// Each private slot runs as one test. A slot ending in _data gives the rows for the slot of the
// same name without it, and that slot reads each row with QFETCH or QTEST.
class ControlsTest : public QObject {
    Q_OBJECT

private slots:
    // Adding entries and clearing the list raise no selectionClicked. After a refill nothing is
    // selected, by the list's own index or by the combo box's.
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

    // selectionClicked is raised once for each change of selection, whether code or the operator
    // makes the change. Writing the index that is already selected raises nothing.
    void listSelectionRaisesOnlyOnChange() {
        ComboList list(ComboList::Style::WithEditField);
        list.addEntry("a");
        list.addEntry("b");
        int raised = 0;
        int indexSeen = -2;
        // The handler reads listIndex() inside the signal, so the signal must come after the new
        // index is stored; indexSeen starts at -2 so a handler that never ran shows up.
        connect(&list, &ComboList::selectionClicked, this, [&] {
            ++raised;
            indexSeen = list.listIndex(); // the handler sees the new selection
        });
        list.setListIndex(1);
        QCOMPARE(raised, 1);
        QCOMPARE(indexSeen, 1);
        QCOMPARE(list.text(), QString("b"));
        // The index is already 1, so this call raises nothing and the count stays at 1.
        list.setListIndex(1);
        QCOMPARE(raised, 1);
        // The operator's choice takes the same road.
        list.setCurrentIndex(0);
        // setCurrentIndex is the combo box's own call, as the operator's choice makes it; it must
        // raise the same signal and keep listIndex in step.
        QCOMPARE(raised, 2);
        QCOMPARE(list.listIndex(), 0);
        // Refilling keeps quiet and leaves no selection.
        list.clearList();
        list.addEntry("x");
        QCOMPARE(raised, 2);
        QCOMPARE(list.listIndex(), -1);
    }

    // Accessibility tools read a list's entry from the item selected in its drop-down: it is
    // the entry shown at every step, by code or by the operator, although the drop-down
    // never opens.
    void listShowsItsEntryInItsDropDown_data() {
        QTest::addColumn<bool>("withEditField");
        QTest::newRow("list only") << false;
        QTest::newRow("with edit field") << true;
    }
    void listShowsItsEntryInItsDropDown() {
        QFETCH(bool, withEditField);
        ComboList list(withEditField ? ComboList::Style::WithEditField
                                     : ComboList::Style::ListOnly);
        // Child 0 of the list's accessible interface is its drop-down view. The lambda gathers the
        // names of the cells the view reports as selected and also flags as selected, so an empty
        // list means no entry is shown.
        const auto selectedInDropDown = [&list] {
            QAccessibleInterface* dropDown = QAccessible::queryAccessibleInterface(&list)->child(0);
            QStringList names;
            for (QAccessibleInterface* item : dropDown->tableInterface()->selectedCells())
                if (item->state().selected) names << item->text(QAccessible::Name);
            return names;
        };
        list.addEntry("White on Black");
        list.addEntry("Black on White");
        QCOMPARE(selectedInDropDown(), QStringList());
        list.setListIndex(0);
        QCOMPARE(selectedInDropDown(), QStringList{"White on Black"});
        list.setCurrentIndex(1); // the operator's choice
        QCOMPARE(selectedInDropDown(), QStringList{"Black on White"});
        // Appending an entry leaves the selection where it was.
        list.addEntry("White Outlined");
        QCOMPARE(selectedInDropDown(), QStringList{"Black on White"});
        list.clearList();
        list.addEntry("Off");
        QCOMPARE(selectedInDropDown(), QStringList());
        // All the checks above pass with the drop-down never shown.
        QVERIFY(!list.view()->isVisible());
    }

    // Each key reaches keyDown once. Text typed into the edit field raises textTyped once.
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
        // Down moves the selection from entry 0 to entry 1. That counts as a selection change, so
        // selectionClicked rises to 1.
        QTest::keyClick(list.lineEdit(), Qt::Key_Down);
        QCOMPARE(keys.count(), 2);
        QCOMPARE(clicks.count(), 1); // the arrow moved the selection
        QCOMPARE(list.listIndex(), 1);

        // Writing the selected entry over typed text puts the entry back: a change.
        QTest::keyClicks(list.lineEdit(), "zz");
        // Typing "zz" changes the edit text only, so the selected index stays at 1.
        QCOMPARE(list.listIndex(), 1);
        // The index is unchanged, but the text "zz" differs from entry "b". Writing the index puts
        // "b" back and counts as a change (clicks becomes 2). The same write again finds nothing
        // to change.
        list.setListIndex(1);
        QCOMPARE(list.text(), QString("b"));
        QCOMPARE(clicks.count(), 2);
        list.setListIndex(1);
        QCOMPARE(clicks.count(), 2);
    }

    // The values are 0, 1 and 2, as the row names give them. A write that changes the value raises
    // valueClicked once; a write of the same value or of 3 raises nothing.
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
        // A refused write leaves the starting value, so "no such value" still reads 0.
        QCOMPARE(box.value(), raised ? written : from);
    }

    // The operator's clicks move between Clear and Set only. From Greyed a click goes to Set. The
    // count of 4 holds three clicks and the setValue(Greyed) write, since a written change also
    // raises valueClicked.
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
        // The buttons belong to `parent`. The group only holds them and reaches them by index
        // through operator[].
        for (int i = 0; i < 3; ++i)
            group.add(new OptionButton(QString::number(i), &parent));
        QSignalSpy clicks(&group, &OptionGroup::optionClicked);
        group.setValue(1, true);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.last().at(0).toInt(), 1);
        // Selecting the option that is already selected raises nothing.
        group.setValue(1, true); // already selected
        QCOMPARE(clicks.count(), 1);
        group[2]->click(); // the operator
        QCOMPARE(clicks.count(), 2);
        QCOMPARE(group.selectedIndex(), 2);
        QVERIFY(!group.value(1));
        // A click on the selected button keeps it selected and raises nothing.
        group[2]->click(); // clicking the selected one keeps it
        QCOMPARE(clicks.count(), 2);
        QVERIFY(group.value(2));
        // Clearing the selected option leaves no selection (index -1) and raises no optionClicked.
        group.setValue(2, false); // clearing raises nothing
        QCOMPARE(clicks.count(), 2);
        QCOMPARE(group.selectedIndex(), -1);
    }

    // With Min 30 above Max 0, stepUp moves towards Max: 10 becomes 9, and two stepDowns make 11.
    // That is three changes. setValue(0) is the fourth; then stepUp at Max 0 has nowhere to go and
    // raises nothing.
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

    // Moving the bounds past the value neither moves the value nor raises valueChanged. Only
    // setValue and the arrows change it.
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
        // INT_MIN is written as -2147483647 - 1 because the literal 2147483648 does not fit in
        // int. It is stored as given and raises one change.
        spin.setValue(-2147483647 - 1); // the whole 32-bit range is a value
        QCOMPARE(spin.value(), -2147483647 - 1);
        QCOMPARE(changes.count(), 1);
        // An arrow brings a value outside the range back into it.
        spin.setMin(0);
        spin.setMax(32);
        // From INT_MIN, one arrow step lands on the bound 0 inside 0..32, not on INT_MIN + 1.
        spin.stepUp();
        QCOMPARE(spin.value(), 0);
    }

    // Tools read the value and the range as numbers, the smaller bound as the minimum.
    void spinTellsAccessibilityToolsItsValueAndRange_data() {
        // lowest and highest are the smaller and larger of Min and Max. "increased" is start + 1
        // in every row, Min above Max included. In that row stepUp would give 9 instead.
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("lowest");
        QTest::addColumn<int>("highest");
        QTest::addColumn<int>("increased"); // by the tool's "increase" action
        QTest::newRow("ordinary") << 0 << 32 << 10 << 0 << 32 << 11;
        QTest::newRow("vertical, Min above Max") << 30 << 0 << 10 << 0 << 30 << 11;
        QTest::newRow("negative range") << 0 << -8 << -4 << -8 << 0 << -3;
    }
    void spinTellsAccessibilityToolsItsValueAndRange() {
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(int, start);
        UpDown spin;
        spin.setMin(min);
        spin.setMax(max);
        spin.setValue(start);
        QSignalSpy changes(&spin, &UpDown::valueChanged);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&spin);
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::SpinBox);
        QAccessibleValueInterface* v = a->valueInterface();
        QVERIFY(v);
        QCOMPARE(v->currentValue().toInt(), start);
        QCOMPARE(a->text(QAccessible::Value), QString::number(start));
        QTEST(v->minimumValue().toInt(), "lowest");
        QTEST(v->maximumValue().toInt(), "highest");

        // The tool's increase action adds one to the number whichever way the arrows run: 10
        // becomes 11 in the vertical row and -4 becomes -3 in the negative one.
        a->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
        QTEST(spin.value(), "increased");
        // A value set by a tool is kept in the range and raises the change like an arrow.
        changes.clear();
        // 1000 and -1000 lie outside every row's range, so they end at highest and lowest. Each is
        // a change, which makes the count 2.
        v->setCurrentValue(1000);
        QTEST(spin.value(), "highest");
        v->setCurrentValue(-1000);
        QTEST(spin.value(), "lowest");
        QCOMPARE(changes.count(), 2);
    }

    // With the keyboard focus the arrows stand inside a frame in the highlight colour.
    void spinShowsItsFocus() {
        QWidget window;
        auto* spin = new UpDown(&window);
        // At 16 by 19 pixels, (0,0) and (0,18) are the top and bottom pixels of the left edge
        // where the frame is drawn, and (8,4) lies on the arrows inside it.
        spin->setGeometry(0, 0, 16, 19);
        auto* other = new QLineEdit(&window);
        other->setGeometry(20, 0, 40, 19);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The focus goes to the line edit first, so `plain` is grabbed without focus. QTRY_VERIFY
        // waits until the window system has delivered the focus change.
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        const QImage plain = spin->grab().toImage();
        const QColor highlight = spin->palette().color(QPalette::Highlight);
        QVERIFY(plain.pixelColor(0, 0) != highlight);
        spin->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(spin->hasFocus());
        const QImage focused = spin->grab().toImage();
        QCOMPARE(focused.pixelColor(0, 0), highlight);
        QCOMPARE(focused.pixelColor(0, 18), highlight);
        QVERIFY(focused.pixelColor(8, 4) != highlight); // the arrows still show
        other->setFocus();
        QTRY_VERIFY(!spin->hasFocus());
        // Losing the focus must give back exactly the unfocused image, pixel for pixel.
        QCOMPARE(spin->grab().toImage(), plain);
    }

    // Typing into the number box beside a spin control: Enter or leaving the box applies a
    // number in the range through the control; anything else is refused and the box shows
    // its number again. The change handler finds the box as an arrow click leaves it.
    void typingIntoTheNumberBox_data() {
        // Every row starts from 5 shown in the box. When a change happens the handler sees "5",
        // the box's text before the typed number is applied. "05" reads as 5, which is no change,
        // and the box shows "5" again. In "1a7" the letters are left out, giving 17.
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("ending"); // "Enter", "leave" or "Escape"
        QTest::addColumn<int>("value");
        QTest::addColumn<QStringList>("handlerSaw"); // the box's text at each change
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Enter") << 0 << 32 << "12"
                               << "Enter" << 12 << QStringList{"5"} << false << "12";
        QTest::newRow("leaving the box") << 0 << 32 << "32"
                                         << "leave" << 32 << QStringList{"5"} << false << "32";
        QTest::newRow("vertical control, Min above Max")
            << 30 << 0 << "25"
            << "Enter" << 25 << QStringList{"5"} << false << "25";
        QTest::newRow("negative range") << 0 << -8 << "-3"
                                        << "Enter" << -3 << QStringList{"5"} << false << "-3";
        QTest::newRow("the value already: no change")
            << 0 << 32 << "05"
            << "Enter" << 5 << QStringList{} << false << "5";
        QTest::newRow("above the range") << 0 << 32 << "33"
                                         << "Enter" << 5 << QStringList{} << true << "5";
        QTest::newRow("below the range") << 0 << -8 << "-9"
                                         << "leave" << 5 << QStringList{} << true << "5";
        QTest::newRow("empty") << 0 << 32 << ""
                               << "Enter" << 5 << QStringList{} << true << "5";
        QTest::newRow("a minus sign alone") << 0 << 32 << "-"
                                            << "leave" << 5 << QStringList{} << true << "5";
        QTest::newRow("letters are not taken")
            << 0 << 32 << "1a7"
            << "Enter" << 17 << QStringList{"5"} << false << "17";
        QTest::newRow("Escape puts the number back")
            << 0 << 32 << "12"
            << "Escape" << 5 << QStringList{} << false << "5";
    }
    // For each row the test checks the spin's value, what the handler saw, whether the entry
    // raised `refused`, and the box's final text.
    void typingIntoTheNumberBox() {
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(QString, typed);
        QFETCH(QString, ending);
        QWidget window;
        auto* box = new QLineEdit(&window);
        auto* spin = new UpDown(&window);
        auto* other = new QLineEdit(&window);
        spin->setMin(min);
        spin->setMax(max);
        spin->setValue(5);
        box->setText("5");
        SpinEntry* entry = SpinEntry::attach(box, spin);
        QStringList handlerSaw;
        // The handler records the box's text as it finds it, then writes the new number the way
        // the window's own handler shows it.
        connect(spin, &UpDown::valueChanged, this, [&] {
            handlerSaw << box->text();
            box->setText(QString::number(spin->value())); // as the window's handler shows it
        });
        QSignalSpy refusals(entry, &SpinEntry::refused);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());

        // Selecting all and pressing Backspace empties the box, so the typed text replaces "5"
        // instead of being added to it.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, typed);
        if (ending == "Enter")
            QTest::keyClick(box, Qt::Key_Return);
        else if (ending == "Escape")
            QTest::keyClick(box, Qt::Key_Escape);
        else
            other->setFocus();
        // Only the "leave" ending has to wait for the focus to reach `other`. The other endings
        // pass at once.
        QTRY_VERIFY(ending != "leave" || other->hasFocus());

        QTEST(spin->value(), "value");
        QTEST(handlerSaw, "handlerSaw");
        QTEST(!refusals.isEmpty(), "refused");
        QTEST(box->text(), "shown");
    }

    // Typed numbers as a box reads them: decimal, or hexadecimal as the parameter values show,
    // a negative number as its 32-bit two's complement; nothing beyond 32 bits.
    void typedNumberInABase_data() {
        // numberIn gives no value for anything outside 32 bits. "FFFFFFFB" is 2^32 - 5 read as a
        // signed 32-bit value, which is -5. A minus sign is taken only in decimal, and hex digits
        // only in hexadecimal.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hex");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<int>("value");
        QTest::newRow("decimal") << "-17" << false << true << -17;
        QTest::newRow("decimal lowest") << "-2147483648" << false << true << INT_MIN;
        QTest::newRow("decimal beyond 32 bits") << "2147483648" << false << false << 0;
        QTest::newRow("decimal with hex digits") << "1F" << false << false << 0;
        QTest::newRow("hexadecimal") << "1f4" << true << true << 500;
        QTest::newRow("hexadecimal two's complement") << "FFFFFFFB" << true << true << -5;
        QTest::newRow("hexadecimal beyond 32 bits") << "100000000" << true << false << 0;
        QTest::newRow("hexadecimal with a minus sign") << "-5" << true << false << 0;
        QTest::newRow("empty") << "" << true << false << 0;
    }
    void typedNumberInABase() {
        QFETCH(QString, text);
        QFETCH(bool, hex);
        QFETCH(bool, isNumber);
        // An empty optional means the text is not a number in that base. Only then is `value` left
        // unchecked.
        const std::optional<qint32> number = SpinEntry::numberIn(
            text, hex ? SpinEntry::Base::Hexadecimal : SpinEntry::Base::Decimal);
        QCOMPARE(number.has_value(), isNumber);
        if (isNumber) QTEST(*number, "value");
    }

    // The box follows its spin control's enabled state in both directions: read-only while the
    // spin is disabled, editable again once it is enabled.
    void aDisabledSpinControlMakesItsBoxReadOnly() {
        QWidget window;
        auto* box = new QLineEdit(&window);
        auto* spin = new UpDown(&window);
        SpinEntry::attach(box, spin);
        QVERIFY(!box->isReadOnly());
        spin->setEnabled(false);
        QVERIFY(box->isReadOnly());
        spin->setEnabled(true);
        QVERIFY(!box->isReadOnly());
    }

    // press() runs the clicked handlers even while the button is disabled, where click() does
    // nothing.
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

    // isShown follows the control's own hidden flag and ignores its parents. isVisible also takes
    // the hidden page and the shown window into account.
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

    // trigger raises `chosen` each time and never changes the check mark. Only setCheckMark
    // changes it, so the mark stays false after the first trigger and true after the second.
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

    // EventTap::of gives the same tap for a control on every call, so spies made on separate calls
    // watch one object.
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
        // The move is sent straight to the label with no button held. It reaches the tap only
        // because the label tracks the mouse.
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), label->mapToGlobal(QPointF(3, 3)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(label, &move);
        QCOMPARE(moves.count(), 1);

        // The focus is put on `second` before the spies exist, so the gain and the loss they count
        // come from the two setFocus calls that follow.
        second->setFocus();
        QTRY_VERIFY(second->hasFocus());
        QSignalSpy gained(EventTap::of(first), &EventTap::focusGained);
        QSignalSpy lost(EventTap::of(first), &EventTap::focusLost);
        first->setFocus();
        QTRY_COMPARE(gained.count(), 1);
        second->setFocus();
        QTRY_COMPARE(lost.count(), 1);
    }

    // A label's caption is drawn as it is (a window's name from a file, a description from
    // the reference database): no file it names is opened, no tag is taken as formatting.
    void labelDrawsItsCaptionAsText_data() {
        // %1 is replaced by the path of a watched file, so any attempt to load a file named in the
        // caption is counted.
        QTest::addColumn<QString>("caption"); // %1: a file the caption names
        QTest::newRow("image tag") << QStringLiteral("<img src=%1>");
        QTest::newRow("bold tags") << QStringLiteral("<b>%1</b>");
        QTest::newRow("plain") << QStringLiteral("Window %1");
    }
    void labelDrawsItsCaptionAsText() {
        QFETCH(QString, caption);
        WatchedFile picture;
        QVERIFY(picture.ready());
        caption = caption.arg(picture.path());

        QWidget window;
        auto* made = new Label(caption, &window);
        // The second label starts empty and gets its caption through setCaption with auto-size on,
        // so both ways of setting a caption are checked.
        auto* captioned = new Label(QString(), &window);
        captioned->setAutoSize(true);
        captioned->setCaption(caption);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // grab() forces layout and painting, so any file open the caption caused would already
        // show in the count.
        window.grab(); // laid out and painted
        QCOMPARE(picture.opens(), 0);
        for (Label* label : {made, captioned}) {
            QCOMPARE(label->caption(), caption);
            // The size hint must be at least the caption's width measured as plain text, tags and
            // path included, so the label has room to draw every character.
            const int drawn = label->fontMetrics().horizontalAdvance(caption);
            QVERIFY2(label->sizeHint().width() >= drawn,
                     qPrintable(QString("%1 < %2").arg(label->sizeHint().width()).arg(drawn)));
        }
        QVERIFY(picture.seesAnOpen());
    }

    // ControlArray is built from element 0. create() copies it, naming the copy with the next
    // index: its text, geometry, check value, spin range and value, and box text. The copy stays
    // hidden and raises no valueClicked.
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
        // Min 30 above Max 0, as a vertical spin has them, so the copy is checked with its bounds
        // in that order.
        first.udVer->setMin(30);
        first.udVer->setMax(0);
        first.udVer->setValue(5);
        first.udHor = new UpDown(&panel);
        first.chOnOff->setValue(CheckBox::Set);
        ControlArray<WindowRow> rows(first);

        // A spy on the original and one on the copy. Copying a value must raise nothing on either.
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

        // After a second create() the upper bound is 2. truncate(0) keeps only element 0, and the
        // copies' labels are no longer children of the panel, which leaves one Label.
        rows.create();
        rows.truncate(0); // element 0 stays
        QCOMPARE(rows.count(), 1);
        QCOMPARE(panel.findChildren<Label*>().size(), 1);
    }
};

QM_UI_TEST_MAIN(ControlsTest)
#include "tst_controls.moc"
