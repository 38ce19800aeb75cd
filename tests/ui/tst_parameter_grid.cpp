// The parameter grid of the real main window, offscreen and offline: the class sort's rebuild
// (hidden classes, spacing, panel, scroll bar), re-sorting, the description sort, the display
// base, parameters that share a description, and the rows' widgets: only the rows in view
// have them, the last row of a long list can be scrolled to, the wheel and the keyboard focus
// scroll the rows, the editors carry accessible names, and a value typed into the value box
// applies through the row's spin control in the display base.
#include "UiTestSupport.h"
#include "model/SharedState.h"
#include "platform/RunTimeError.h"
#include "ui/controls/SpinEntry.h"
#include "ui/controls/Twips.h"
#include "ui/main/FrmStart.h"
#include "ui/main/MessageBoxPrompt.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <memory>

using namespace qm;
using namespace qm::test;

Q_DECLARE_METATYPE(qm::ParameterRecord)

namespace {

ParameterRecord record(qint16 c, qint16 p, const char* description, qint16 value) {
    return ParameterRecord{c, p, QString::fromLatin1(description), value, 0};
}

// `n` parameters of class 2, numbered 1 to n, valued by their number.
QList<ParameterRecord> manyParameters(int n) {
    QList<ParameterRecord> list;
    for (int i = 1; i <= n; ++i)
        list << ParameterRecord{2, qint16(i), QStringLiteral("P%1").arg(i), qint16(i % 30000), 0};
    return list;
}

} // namespace

class ParameterGridTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FrmStart> w;
    ParametersPage& p() { return w->parameters; }

    void load(const QList<ParameterRecord>& list) {
        state().ParameterList = list;
        w->bClass_Click();
        p().view->refresh();
    }

    QList<int> shownRows() {
        QList<int> rows;
        for (int i = 0; i <= p().grid.ubound(); ++i)
            if (p().lClass(i).shown()) rows << i;
        return rows;
    }

    QStringList classes() {
        QStringList texts;
        for (const ParameterRecord& r : state().ParameterList)
            texts << QString::number(r.Class) + QLatin1Char('/') + QString::number(r.Parameter);
        return texts;
    }

    // Shows the window on the Parameters page and waits until it can take the focus.
    void showParameters() {
        w->oView_Click(3);
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }

    // The top of row i's widgets inside the outer panel, under the header strip when in view.
    int topInView(int i) { return p().lClass(i).y() + p().pParIn->y(); }

private slots:
    void init() {
        resetState();
        state().ParDisType = QStringLiteral("Dec");
        w = std::make_unique<FrmStart>();
        w->link.setSerialLine(std::make_unique<FakeSerialLine>());
    }
    void cleanup() { w.reset(); }

    // Signed order; classes 1 and 25 hidden without a gap, "125" and "250" shown; rows one
    // pitch apart from 7 down; the panel 20 below the last separator; the lines 200 below the
    // panel's former bottom; the list at its top.
    void classSortRebuildsTheGrid() {
        const int formerHeight = p().pParIn->height();
        load({record(3, 1, "c", 1), record(25, 1, "factory", 2), record(1, 4, "one", 3),
              record(125, 0, "x", 4), record(-2, 9, "neg", 5), record(250, 1, "y", 6),
              record(3, -1, "b", 7), record(1, 1, "first", 8)});
        QCOMPARE(classes(),
                 (QStringList{"-2/9", "1/1", "1/4", "3/-1", "3/1", "25/1", "125/0", "250/1"}));
        QCOMPARE(shownRows(), (QList<int>{0, 3, 4, 6, 7}));
        const int pitch = p().tVal(0).height() + 14;
        QCOMPARE(p().lClass(0).y(), 7);
        for (int k = 1; k < shownRows().size(); ++k)
            QCOMPARE(p().lClass(shownRows()[k]).y(), 7 + k * pitch);
        for (const int i : shownRows()) {
            QCOMPARE(p().udVal(i).y(), p().lClass(i).y());
            QCOMPARE(p().lPara2(i).y1(), p().tVal(i).y() + p().tVal(i).height() + 7);
            QCOMPARE(p().tVal(i).text(), QString::number(state().ParameterList[i].Value));
        }
        QCOMPARE(p().pParIn->height(), p().lPara2(7).y1() + 20);
        QCOMPARE(p().lPara1[0]->y2(), formerHeight + 200);
        QCOMPARE(p().VScroll2->value(), 0);
        // a shown row in view has its widgets, at its place
        const ParameterRowWidgets* row = p().view->widgetsOf(3);
        QVERIFY(row);
        QCOMPARE(row->lClass->text(), QStringLiteral("3"));
        QCOMPARE(row->lDesc->text(), QStringLiteral("b"));
        QCOMPARE(row->tVal->y(), p().tVal(3).y());
        QVERIFY(!p().view->widgetsOf(1));
    }

    void hiddenFirstRecordsLeaveNoGap() {
        load({record(1, 1, "a", 0), record(25, 2, "b", 0), record(4, 1, "c", 0)});
        QCOMPARE(shownRows(), QList<int>{1}); // sorted: 1/1, 4/1, 25/2
        QCOMPARE(p().lClass(1).y(), 7);
    }

    // More rows than records: the extra rows stay hidden with empty class texts; none is
    // removed.
    void fewerRecordsThanRows() {
        load(manyParameters(6));
        load(manyParameters(2));
        QCOMPARE(p().grid.count(), 6);
        QCOMPARE(shownRows(), (QList<int>{0, 1}));
        QCOMPARE(p().lClass(5).caption(), QString());
        load({});
        QVERIFY(shownRows().isEmpty());
        QCOMPARE(p().pParIn->height(), 20);
    }

    // A sorted list with no two equal keys: no value changes, so nothing is marked unsaved
    // (and, in interactive mode, nothing is sent). A row that now shows another value runs its
    // change handling once.
    void resortingChangesOnlyWhatMoved() {
        load({record(2, 1, "a", 10), record(2, 2, "b", 20), record(2, 3, "c", 30)});
        QSignalSpy changes(&p().grid, &ParameterGrid::udValChanged);
        state().IsSaved = true;
        w->bClass_Click();
        QCOMPARE(changes.count(), 0);
        QVERIFY(state().IsSaved);
        state().ParameterList[1].Value = 99; // as a file read would bring it
        w->bClass_Click();
        QCOMPARE(changes.count(), 1);
        QVERIFY(!state().IsSaved);
        QCOMPARE(p().tVal(1).text(), QStringLiteral("99"));
    }

    void descriptionSortKeepsTheScrollPosition() {
        load(manyParameters(300));
        p().VScroll2->setValue(4000);
        w->bDesc_Click();
        QCOMPARE(p().VScroll2->value(), 4000);
        QCOMPARE(state().ParameterList[0].Description, QStringLiteral("P1"));
        QCOMPARE(state().ParameterList[1].Description, QStringLiteral("P10"));
        QCOMPARE(p().lDesc(1).caption(), QStringLiteral("P10"));
        w->bClass_Click();
        QCOMPARE(p().VScroll2->value(), 0);
        QCOMPARE(p().lDesc(1).caption(), QStringLiteral("P2"));
    }

    void displayBase_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("hex");
        QTest::newRow("-5") << -5 << "FFFFFFFB";
        QTest::newRow("16") << 16 << "10";
        QTest::newRow("255") << 255 << "FF";
        QTest::newRow("-1") << -1 << "FFFFFFFF";
        QTest::newRow("0") << 0 << "0";
        QTest::newRow("10") << 10 << "A";
    }
    // The toggle rewrites every text, hidden rows included; twice it is back to decimal;
    // it neither changes a value nor marks the configuration unsaved.
    void displayBase() {
        QFETCH(int, value);
        QFETCH(QString, hex);
        load({record(2, 1, "shown", qint16(value)), record(25, 1, "hidden", 3)});
        p().udVal(1).setValue(value); // the hidden row's spin as well
        state().IsSaved = true;
        QSignalSpy changes(&p().grid, &ParameterGrid::udValChanged);
        p().bValue->press();
        QCOMPARE(p().bValue->text(), QStringLiteral("Value (Hex)"));
        QCOMPARE(state().ParDisType, QStringLiteral("Hex"));
        QCOMPARE(p().tVal(0).text(), hex);
        QCOMPARE(p().tVal(1).text(), hex);
        QCOMPARE(p().view->widgetsOf(0)->tVal->text(), hex);
        // a value changed in hexadecimal shows in hexadecimal
        p().udVal(0).setValue(value + 1);
        QCOMPARE(p().tVal(0).text(), QString::number(quint32(value + 1), 16).toUpper());
        p().udVal(0).setValue(value);
        changes.clear();
        state().IsSaved = true;
        p().bValue->press();
        QCOMPARE(p().bValue->text(), QStringLiteral("Value (Dec)"));
        QCOMPARE(state().ParDisType, QStringLiteral("Dec"));
        QCOMPARE(p().tVal(0).text(), QString::number(value));
        QCOMPARE(changes.count(), 0);
        QVERIFY(state().IsSaved);
        QCOMPARE(state().ParameterList[0].Value, qint16(value));
    }

    // Descriptions are not unique: each row stores into its own record only, through edits,
    // both sorts and the display toggle; a hidden row stores nothing, even when its stale
    // description matches its record's.
    void sharedDescriptionsKeepTheirOwnValues() {
        load({record(3, 2, "Gain", 9), record(3, 1, "Gain", 4), record(3, 5, "Gain", 1)});
        state().ParameterList[2].Class = 25; // row 2 goes on holding "Gain" and 1, hidden
        state().ParameterList[2].Value = 7;
        w->bClass_Click();
        QVERIFY(!p().lClass(2).shown());
        const auto valueOf = [](qint16 c, qint16 n) {
            for (const ParameterRecord& r : state().ParameterList)
                if (r.Class == c && r.Parameter == n) return int(r.Value);
            return -999;
        };
        QCOMPARE(valueOf(3, 1), 4);
        QCOMPARE(valueOf(3, 2), 9);
        p().udVal(0).setValue(5); // row 0 shows 3/1
        QCOMPARE(valueOf(3, 1), 5);
        QCOMPARE(valueOf(3, 2), 9);
        QCOMPARE(valueOf(25, 5), 7);
        w->bDesc_Click();
        w->bClass_Click();
        p().bValue->press();
        p().bValue->press();
        QCOMPARE(valueOf(3, 1), 5);
        QCOMPARE(valueOf(3, 2), 9);
        QCOMPARE(valueOf(25, 5), 7);
        p().udVal(2).setValue(2); // the hidden row
        QCOMPARE(valueOf(25, 5), 7);
    }

    void missingElementIsARunTimeFailure() {
        try {
            (void)p().lPara2(5).y1();
            QFAIL("no failure");
        } catch (const RunTimeError& e) {
            QCOMPARE(e.number(), int(RunTimeError::SubscriptOutOfRange));
        }
    }

    // A list as long as a file may hold: widgets only for the rows in view, and the scroll
    // bar reaches the last row (its range beyond 16 bits).
    void longListScrollsToItsLastRow() {
        load(manyParameters(32767));
        QCOMPARE(p().grid.count(), 32767);
        QVERIFY(p().view->boundRows() < 40);
        QVERIFY(p().VScroll2->maximum() > 32767);
        p().VScroll2->setValue(p().VScroll2->maximum());
        const ParameterRowWidgets* last = p().view->widgetsOf(32766);
        QVERIFY(last);
        QVERIFY(last->lClass->isVisibleTo(p().pParIn));
        QCOMPARE(last->lDesc->text(), QStringLiteral("P32767"));
        const int bottom = p().lPara2(32766).y1() + p().pParIn->y();
        QVERIFY(topInView(32766) >= p().pParTools->height());
        QVERIFY(bottom < p().pParOut->height());
        QVERIFY(p().view->boundRows() < 40);
    }

    void wheelOverARowScrolls() {
        load(manyParameters(100));
        QWidget* label = p().view->widgetsOf(2)->lDesc;
        const QPointF at(2, 2);
        QWheelEvent down(at, label->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(label, &down);
        QVERIFY(p().VScroll2->value() > 0);
        QCOMPARE(p().pParIn->y(), px(255 - p().VScroll2->value()));
    }

    // Tab from the last row in view moves into the next row, which scrolls into view.
    void focusScrollsItsRowIntoView() {
        load(manyParameters(100));
        showParameters();
        int lastInView = 0;
        for (int i = 0; i < 100; ++i)
            if (p().lPara2(i).y1() + p().pParIn->y() <= p().pParOut->height()) lastInView = i;
        QWidget* spin = p().view->widgetsOf(lastInView)->udVal;
        spin->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), spin);
        QTest::keyClick(spin, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const int next = lastInView + 1;
        QCOMPARE(QApplication::focusWidget(), p().view->widgetsOf(next)->udVal);
        QVERIFY(p().VScroll2->value() > 0);
        const int valueBottom = p().tVal(next).y() + p().tVal(next).height() + p().pParIn->y();
        QVERIFY(valueBottom <= p().pParOut->height());
        QVERIFY(topInView(next) >= p().pParTools->height());
    }

    // Accessible names name the parameter; the spin control's arrow runs the row's change
    // handling.
    void editorsOfARow() {
        load({record(3, 7, "Gain", 4)});
        showParameters();
        const ParameterRowWidgets* row = p().view->widgetsOf(0);
        QCOMPARE(row->udVal->accessibleName(), QStringLiteral("Value, parameter 3/7 Gain"));
        QCOMPARE(row->tVal->accessibleName(), QStringLiteral("Value, parameter 3/7 Gain"));
        QVERIFY(!row->tVal->isReadOnly());
        // Send Setup's yellow on the description, then white
        w->highlight(SetupControl::lDesc, 0, true);
        flushDisplay();
        QCOMPARE(row->lDesc->palette().color(QPalette::Window), QColor(255, 255, 0));
        w->highlight(SetupControl::lDesc, 0, false);
        flushDisplay();
        QCOMPARE(row->lDesc->palette().color(QPalette::Window), QColor(Qt::white));
        state().IsSaved = true;
        QTest::mouseClick(row->udVal->findChildren<QToolButton*>().first(), Qt::LeftButton);
        QCOMPARE(p().udVal(0).value(), 5);
        QCOMPARE(row->tVal->text(), QStringLiteral("5"));
        QCOMPARE(state().ParameterList[0].Value, qint16(5));
        QVERIFY(!state().IsSaved);
    }

    // A value typed into the value box, in the base shown, applies through the row's spin
    // control on Enter or when the focus leaves: stored, shown in that base, the configuration
    // changed. A number beyond 16 bits is refused and the box shows the value again. A redraw
    // of the row while the operator types (Send Setup's highlight) leaves the typing alone.
    void typedValue_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enter"); // else the focus leaves
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("refused");
        QTest::newRow("decimal") << "Dec"
                                 << "500" << true << 500 << "500" << false;
        QTest::newRow("decimal lowest, leaving")
            << "Dec"
            << "-32768" << false << -32768 << "-32768" << false;
        QTest::newRow("decimal above 16 bits") << "Dec"
                                               << "32768" << true << 4 << "4" << true;
        QTest::newRow("decimal below 16 bits") << "Dec"
                                               << "-32769" << false << 4 << "4" << true;
        QTest::newRow("decimal takes no hex digits") << "Dec"
                                                     << "1F" << true << 1 << "1" << false;
        QTest::newRow("hexadecimal") << "Hex"
                                     << "1F4" << true << 500 << "1F4" << false;
        QTest::newRow("hexadecimal lower case") << "Hex"
                                                << "ff" << false << 255 << "FF" << false;
        QTest::newRow("hexadecimal negative") << "Hex"
                                              << "FFFFFFFB" << true << -5 << "FFFFFFFB" << false;
        QTest::newRow("hexadecimal lowest") << "Hex"
                                            << "FFFF8000" << true << -32768 << "FFFF8000" << false;
        QTest::newRow("hexadecimal above 16 bits") << "Hex"
                                                   << "8000" << true << 4 << "4" << true;
        QTest::newRow("hexadecimal 16 bits are not -1") << "Hex"
                                                        << "FFFF" << true << 4 << "4" << true;
        QTest::newRow("hexadecimal takes no minus sign") << "Hex"
                                                         << "-A" << true << 10 << "A" << false;
    }
    void typedValue() {
        QFETCH(QString, base);
        QFETCH(QString, typed);
        QFETCH(bool, enter);
        load({record(3, 7, "Gain", 4), record(3, 8, "Other", 1)});
        if (base == QLatin1String("Hex")) p().bValue->press();
        showParameters();
        const ParameterRowWidgets* row = p().view->widgetsOf(0);
        auto* entry = row->tVal->findChild<SpinEntry*>();
        QVERIFY(entry);
        QSignalSpy refusals(entry, &SpinEntry::refused);
        QSignalSpy changes(&p().grid, &ParameterGrid::udValChanged);
        state().IsSaved = true;
        row->tVal->setFocus();
        QTRY_VERIFY(row->tVal->hasFocus());
        row->tVal->selectAll();
        QTest::keyClick(row->tVal, Qt::Key_Backspace);
        QTest::keyClicks(row->tVal, typed);
        const QString typing = row->tVal->text();
        p().grid.setDescriptionBack(0, Qt::yellow); // the row is drawn again
        QCOMPARE(row->tVal->text(), typing);
        if (enter)
            QTest::keyClick(row->tVal, Qt::Key_Return);
        else
            p().view->widgetsOf(1)->tVal->setFocus();
        QTRY_VERIFY(enter || !row->tVal->hasFocus());

        QFETCH(int, value);
        QCOMPARE(p().udVal(0).value(), value);
        QCOMPARE(row->udVal->value(), value);
        QCOMPARE(state().ParameterList[0].Value, qint16(value));
        QTEST(row->tVal->text(), "shown");
        QTEST(p().tVal(0).text(), "shown");
        QTEST(!refusals.isEmpty(), "refused");
        QCOMPARE(changes.count(), value == 4 ? 0 : 1);
        QCOMPARE(state().IsSaved, value == 4);
        QCOMPARE(state().ParameterList[1].Value, qint16(1));
    }

    // A value typed without Enter is applied, in the base it was typed in, before a column
    // button changes the base or lays the rows out again: it goes to the record its row
    // showed, and nothing is left to apply afterwards.
    void typingAppliedBeforeAColumnButton_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shownAfter"); // the typed record's text after the button
        QTest::newRow("decimal, then hexadecimal") << "bValue"
                                                   << "Dec"
                                                   << "500" << 500 << "1F4";
        QTest::newRow("hexadecimal, then decimal") << "bValue"
                                                   << "Hex"
                                                   << "1F" << 31 << "31";
        QTest::newRow("description sort") << "bDesc"
                                          << "Dec"
                                          << "77" << 77 << "77";
        QTest::newRow("class sort") << "bClass"
                                    << "Dec"
                                    << "77" << 77 << "77";
    }
    void typingAppliedBeforeAColumnButton() {
        QFETCH(QString, button);
        QFETCH(QString, base);
        QFETCH(QString, typed);
        QFETCH(int, value);
        load({record(3, 7, "Zeta", 4), record(3, 8, "Alpha", 1)});
        if (base == QLatin1String("Hex")) p().bValue->press();
        showParameters();
        const ParameterRowWidgets* row = p().view->widgetsOf(0);
        row->tVal->setFocus();
        QTRY_VERIFY(row->tVal->hasFocus());
        row->tVal->selectAll();
        QTest::keyClick(row->tVal, Qt::Key_Backspace);
        QTest::keyClicks(row->tVal, typed);
        state().IsSaved = true;

        CommandButton* b = button == QLatin1String("bValue")  ? p().bValue
                           : button == QLatin1String("bDesc") ? p().bDesc
                                                              : p().bClass;
        QTest::mouseClick(b, Qt::LeftButton);
        p().view->refresh();
        const auto zeta = std::find_if(
            state().ParameterList.cbegin(), state().ParameterList.cend(),
            [](const ParameterRecord& r) { return r.Description == QLatin1String("Zeta"); });
        const int at = int(zeta - state().ParameterList.cbegin());
        QCOMPARE(zeta->Value, qint16(value));
        QCOMPARE(p().udVal(at).value(), value);
        QTEST(p().tVal(at).text(), "shownAfter");
        QTEST(p().view->widgetsOf(at)->tVal->text(), "shownAfter");
        QCOMPARE(state().ParameterList[1 - at].Value, qint16(1));
        QVERIFY(!state().IsSaved);
        // Nothing is left to apply: Enter changes nothing.
        QWidget* focus = QApplication::focusWidget();
        if (focus) QTest::keyClick(focus, Qt::Key_Return);
        QCOMPARE(state().ParameterList[at].Value, qint16(value));
    }

    // A message box of the program's own that opens while a number is half typed (the poll's
    // question) takes the focus only until it is answered: the number is not applied, and the
    // typing goes on afterwards.
    void messageBoxKeepsTheTyping() {
        load({record(3, 7, "Gain", 4)});
        showParameters();
        const ParameterRowWidgets* row = p().view->widgetsOf(0);
        row->tVal->setFocus();
        QTRY_VERIFY(row->tVal->hasFocus());
        row->tVal->selectAll();
        QTest::keyClick(row->tVal, Qt::Key_Backspace);
        QTest::keyClicks(row->tVal, QStringLiteral("5"));
        QSignalSpy changes(&p().grid, &ParameterGrid::udValChanged);
        state().IsSaved = true;

        const PromptHandler previous = setPromptHandler({});
        installMessageBoxPrompts();
        bool boxShown = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            boxShown = true;
            box->button(QMessageBox::No)->click();
        });
        AskYesNo(QStringLiteral(
            "Video Standard from box changed. Change 7380-Quillomark Video Standard?"));
        setPromptHandler(previous);
        QVERIFY(boxShown);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(p().udVal(0).value(), 4);
        QVERIFY(state().IsSaved);
        QCOMPARE(row->tVal->text(), QStringLiteral("5"));

        // The window active again, as the window system leaves it when the box closes.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTRY_VERIFY(row->tVal->hasFocus());
        QTest::keyClicks(row->tVal, QStringLiteral("00"));
        QTest::keyClick(row->tVal, Qt::Key_Return);
        QCOMPARE(p().udVal(0).value(), 500);
        QCOMPARE(state().ParameterList[0].Value, qint16(500));
    }
};

QM_UI_TEST_MAIN(ParameterGridTest)
#include "tst_parameter_grid.moc"
