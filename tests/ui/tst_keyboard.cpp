// The main window by keyboard, wheel and accessibility tools, outside the parameter grid:
// wheel and focus scrolling of the window rows, the Tab order, the editors' accessible
// names, roles and values, the status bar's texts and their change events, and typing into
// the number boxes of the rows.
#include "UiTestSupport.h"
#include "model/SharedState.h"
#include "ui/main/FrmStart.h"
#include "ui/views/LoadStuff.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QHash>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <initializer_list>
#include <memory>

using namespace qm;
using namespace qm::test;

namespace {

// The focusable controls of a window row, left to right.
const char* const RowColumns[] = {"chSlate", "chOnOff", "chField", "chSym", "chDblSize",
                                  "tVert",   "udVer",   "tHor",    "udHor"};

QList<WindowRecord> windowsNamed(const QStringList& names) {
    QList<WindowRecord> windows;
    for (const QString& name : names) {
        WindowRecord w;
        w.Name = name;
        w.DefaultVertPosn = 3;
        w.FieldLength = 2; // with a field and a symbol, whose boxes take the focus
        w.SymbolLength = 1;
        windows << w;
    }
    return windows;
}

QStringList numberedWindows(int n) {
    QStringList names;
    for (int i = 0; i < n; ++i)
        names << QStringLiteral("W%1").arg(i);
    return names;
}

// One notch of the wheel turned towards the operator (scrolling down).
void turnWheel(QWidget* w) {
    const QPointF at(2, 2);
    QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &wheel);
}

// The edit field and the drop-down of a list are the list's own parts: tools see the list.
bool isPartOfAList(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p)) return true;
    return false;
}

QString accessibleName(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
}

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FrmStart> f;

    // The Windows page of a shown, active main window with one row per name.
    void showRows(const QStringList& names) {
        resetState();
        state().OperatingModeName = QStringLiteral("M");
        state().CharWindows = windowsNamed(names);
        f = std::make_unique<FrmStart>();
        ReloadWindowRows(*f);
        ArrangeWindowGrid(*f);
        f->oView->setValue(2, true);
        f->show();
        QApplication::setActiveWindow(f.get());
        QVERIFY(QTest::qWaitForWindowActive(f.get()));
    }

    QWidget* control(const QString& name) const {
        auto* w = f->findChild<QWidget*>(name);
        if (!w) qWarning() << "no control" << name;
        return w;
    }

    // Whether the whole control shows in the rows' panel, below the column headers.
    bool inView(QWidget* w) const {
        const QRect r(w->mapTo(f->windows.pWinOut, QPoint(0, 0)), w->size());
        const int top = f->windows.pWinTools->y() + f->windows.pWinTools->height();
        return r.top() >= top && r.bottom() < f->windows.pWinOut->height();
    }
    bool rowInView(int i) const {
        for (QWidget* w : std::initializer_list<QWidget*>{f->windows.chSlate(i),
                                                          f->windows.tVert(i), f->windows.udVer(i),
                                                          f->windows.tHor(i), f->windows.udHor(i)})
            if (!inView(w)) return false;
        return true;
    }

private slots:
    void cleanup() { f.reset(); }

    void wheelOverARowScrollsLikeOverTheBar_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("name label") << "lName(4)";
        QTest::newRow("check box") << "chSlate(4)";
        QTest::newRow("number box") << "tVert(4)";
        QTest::newRow("spin control") << "udHor(4)";
        QTest::newRow("between the rows") << "pWinIn";
    }
    void wheelOverARowScrollsLikeOverTheBar() {
        QFETCH(QString, name);
        showRows(numberedWindows(22));
        QScrollBar* bar = f->windows.VScroll1;
        QVERIFY(bar->isEnabled());
        turnWheel(bar);
        const int expected = bar->value();
        QVERIFY(expected > 0);
        bar->setValue(0);

        QWidget* target = control(name);
        turnWheel(target);
        QCOMPARE(bar->value(), expected);
        QCOMPARE(f->windows.pWinIn->y(), px(255 - expected));
        // The arrows of a spin control are controls of their own.
        if (auto* spin = qobject_cast<UpDown*>(target)) {
            turnWheel(spin->findChildren<QWidget*>().constFirst());
            QCOMPARE(bar->value(), 2 * expected);
        }
    }

    void wheelDoesNothingWhenTheRowsFit() {
        showRows(numberedWindows(2));
        QVERIFY(!f->windows.VScroll1->isEnabled());
        turnWheel(f->windows.chOnOff(1));
        QCOMPARE(f->windows.VScroll1->value(), 0);
        QCOMPARE(f->windows.pWinIn->y(), px(255));
    }

    void focusOnARowOutOfViewScrollsItIn_data() {
        QTest::addColumn<Qt::FocusReason>("reason");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("Tab") << Qt::TabFocusReason << true;
        QTest::newRow("Shift+Tab") << Qt::BacktabFocusReason << true;
        QTest::newRow("from code or a tool") << Qt::OtherFocusReason << true;
        QTest::newRow("mouse click") << Qt::MouseFocusReason << false;
    }
    void focusOnARowOutOfViewScrollsItIn() {
        QFETCH(Qt::FocusReason, reason);
        QFETCH(bool, scrolls);
        showRows(numberedWindows(22));
        QWidget* last = f->windows.chOnOff(21);
        QVERIFY(!rowInView(21));
        last->setFocus(reason);
        QTRY_VERIFY(last->hasFocus());
        QCOMPARE(rowInView(21), scrolls); // the whole row, not only the check box
        if (!scrolls) return;
        QCOMPARE(f->windows.pWinIn->y(), px(255 - f->windows.VScroll1->value()));
        // Back to the first row: the panel returns to the top.
        f->windows.chSlate(0)->setFocus(reason);
        QTRY_VERIFY(f->windows.chSlate(0)->hasFocus());
        QVERIFY(rowInView(0));
        QCOMPARE(f->windows.VScroll1->value(), 0);
    }

    void tabKeyBringsTheNextRowIntoView() {
        showRows(numberedWindows(22));
        int row = 0;
        while (rowInView(row + 1))
            ++row;
        f->windows.udHor(row)->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(f->windows.udHor(row)->hasFocus());
        QTest::keyClick(f->windows.udHor(row), Qt::Key_Tab);
        QTRY_VERIFY(f->windows.chSlate(row + 1)->hasFocus());
        QVERIFY(rowInView(row + 1));
        QVERIFY(f->windows.VScroll1->value() > 0);
    }

    void tabOrder_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<QStringList>("expected");
        QStringList rows;
        for (int i = 0; i < 3; ++i)
            for (const char* column : RowColumns)
                rows << elementName(QString::fromLatin1(column), i);
        QTest::newRow("window rows, row by row, left to right")
            << rows.takeFirst() << Qt::Key_Tab << (rows << "ComWin(2)");
        QTest::newRow("Shift+Tab from a row goes back to the row above")
            << "chSlate(2)" << Qt::Key_Backtab << QStringList{"udHor(1)", "tHor(1)"};
        QTest::newRow("page options, left to right")
            << "oView(0)" << Qt::Key_Tab
            << QStringList{"oView(1)", "oView(2)", "oView(5)", "oView(3)", "oView(4)"};
    }
    void tabOrder() {
        QFETCH(QString, start);
        QFETCH(Qt::Key, key);
        QFETCH(QStringList, expected);
        showRows(numberedWindows(5));
        // Rows made again for a list read from a file keep the order.
        state().CharWindows = windowsNamed({"A", "B", "C"});
        ReloadWindowRows(*f);
        ArrangeWindowGrid(*f);
        control(start)->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(control(start)->hasFocus());
        QStringList visited;
        for (int k = 0; k < expected.size(); ++k) {
            QTest::keyClick(QApplication::focusWidget(), key);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, expected);
    }

    // Each row, its name label and spin arrows included, stands in the focus chain right after
    // the row above, also when the rows replace longer ones: widgets of earlier rows left at
    // the chain's end would make placing every further row walk back over them, so a long list
    // of windows would take time growing with the square of its length (bench_file_commands
    // measures that time). Each row's Tab stops follow the row above, and half the rows clear
    // the box a new row copies from row 0.
    void rowsStandInTheFocusChainRowByRow() {
        const auto build = [this](int count) {
            QList<WindowRecord> windows = windowsNamed(numberedWindows(count));
            for (int i = 0; i < count; ++i)
                windows[i].DefaultOnOff = i % 2 == 0;
            state().CharWindows = windows;
            f->windows.chOnOff(0)->setValue(CheckBox::Set);
            ReloadWindowRows(*f);
            ArrangeWindowGrid(*f);
        };
        resetState();
        state().OperatingModeName = QStringLiteral("M");
        f = std::make_unique<FrmStart>();
        build(300);
        QCoreApplication::processEvents(); // as the program does before the next file
        build(120);
        const WindowsPage& w = f->windows;
        QCOMPARE(w.windowRows.count(), 120);

        // Row 0 is the window's own; every created row's widgets, by row.
        QHash<QWidget*, int> rowOf;
        for (int i = 1; i < w.windowRows.count(); ++i) {
            const WindowRow& row = w.windowRows[i];
            const QList<QWidget*> controls{row.lName, row.chSlate,   row.chOnOff, row.chField,
                                           row.chSym, row.chDblSize, row.tVert,   row.udVer,
                                           row.tHor,  row.udHor};
            for (QWidget* control : controls) {
                rowOf.insert(control, i);
                for (QWidget* part : control->findChildren<QWidget*>())
                    rowOf.insert(part, i);
            }
        }
        // Once round the chain from row 1: the rows' widgets come row after row.
        QWidget* const first = w.windowRows[1].lName;
        int lastRow = 1;
        int seen = 0;
        QWidget* at = first;
        do {
            if (const auto it = rowOf.constFind(at); it != rowOf.cend()) {
                QVERIFY2(*it >= lastRow, qPrintable(QStringLiteral("%1 of row %2 after row %3")
                                                        .arg(at->metaObject()->className())
                                                        .arg(*it)
                                                        .arg(lastRow)));
                lastRow = *it;
                ++seen;
            }
            at = at->nextInFocusChain();
        } while (at != first);
        QCOMPARE(seen, rowOf.size());

        const auto nextTabStop = [](QWidget* from) {
            QWidget* next = from->nextInFocusChain();
            while ((next->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
                next = next->nextInFocusChain();
            return next;
        };
        for (int i = 1; i < w.windowRows.count(); ++i) {
            QCOMPARE(nextTabStop(w.windowRows[i - 1].udHor), w.windowRows[i].chSlate);
            QCOMPARE(w.windowRows[i].chOnOff->value(),
                     i % 2 == 0 ? CheckBox::Set : CheckBox::Clear);
            QCOMPARE(w.windowRows[i].chOnOff->isChecked(), i % 2 == 0);
        }
    }

    void accessibleNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("tool band list") << "comVS"
                                        << "Video Standard";
        QTest::newRow("tool band option") << "oVITC(1)"
                                          << "VITC Mode (Lines), 2";
        QTest::newRow("page option") << "oView(2)"
                                     << "Windows";
        QTest::newRow("input source") << "comTB(0)"
                                      << "Time Bits, Inputs";
        QTest::newRow("output source") << "ComUB(1)"
                                       << "User Bits, LTC";
        QTest::newRow("line number box") << "tLineNumber(2)"
                                         << "Line Number, VITC 2nd Line";
        QTest::newRow("duplicate line spin control") << "upVitc1(7)"
                                                     << "Duplicate Line, VITC 3rd Line";
        QTest::newRow("white flag line") << "UpDown1"
                                         << "Line Number, White Flag";
        QTest::newRow("white flag switch") << "chEnable"
                                           << "Enabled, White Flag";
        QTest::newRow("check box by its caption") << "chSync"
                                                  << "Synchronize Line Numbers";
        QTest::newRow("slate duration box") << "tLineNumber(4)"
                                            << "Duration (frs), Virtual Slate";
        QTest::newRow("slate preview") << "chPrev"
                                       << "Preview, Virtual Slate";
        QTest::newRow("character style") << "ComWin(2)"
                                         << "Style, Attributes";
        QTest::newRow("text message, named by its frame") << "tWinMess"
                                                          << "Text Window Message";
        QTest::newRow("aspect ratio") << "ComWin(0)"
                                      << "Aspect Ratio";
        QTest::newRow("filter") << "ComDownConv(2)"
                                << "Vertical Filter, Filters";
        QTest::newRow("row check box") << "chDblSize(0)"
                                       << "Dbl Height, window Video Timecode";
        QTest::newRow("row number box") << "tHor(1)"
                                        << "Horizontal, window Text";
        QTest::newRow("row spin control") << "udVer(2)"
                                          << "Vertical, window Debug";
    }
    void accessibleNames() {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        showRows({"Old", "Names"});
        // The rows as a file brings them: renamed and one more.
        state().CharWindows = windowsNamed({"Video Timecode", "Text", "Debug"});
        ReloadWindowRows(*f);
        QCOMPARE(accessibleName(control(name)), expected);
    }

    // Every control the keyboard reaches outside the parameter grid tells its name.
    void everyFocusableControlHasAName() {
        showRows(numberedWindows(3));
        QStringList unnamed;
        for (QWidget* w : f->findChildren<QWidget*>()) {
            if (!(w->focusPolicy() & Qt::TabFocus) || f->parameters.pParIn->isAncestorOf(w) ||
                isPartOfAList(w))
                continue;
            if (accessibleName(w).isEmpty()) unnamed << w->objectName();
        }
        QCOMPARE(unnamed, QStringList());
    }

    // The status bar's panels read as labels named by their texts, as the link writes them
    // after Get ID, and follow each new text. (The change events they raise reach a tool only
    // while accessibility is active, which it never is offscreen.)
    void statusPanelsReadTheirTexts() {
        showRows(numberedWindows(1));
        const QStringList texts = {"Ack In", "Port Open ", "7380 Configuration Complete. ",
                                   "HD7380Q"};
        for (int n = 1; n <= 4; ++n)
            f->setPanelText(n, texts[n - 1]);
        flushDisplay();
        for (int n = 1; n <= 4; ++n) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(
                control(QStringLiteral("StatBarText%1").arg(n)));
            QVERIFY(a);
            QCOMPARE(a->role(), QAccessible::StaticText);
            QCOMPARE(a->text(QAccessible::Name), texts[n - 1]);
            QVERIFY(!a->text(QAccessible::Description).isEmpty());
            QCOMPARE(a->parent()->parent()->role(), QAccessible::StatusBar);
        }
        f->setPanelText(4, QStringLiteral("File A Loaded "));
        flushDisplay();
        QCOMPARE(accessibleName(control(QStringLiteral("StatBarText4"))),
                 QStringLiteral("File A Loaded "));
    }

    // The page selector and the VITC Mode options are option buttons: radio buttons to the
    // tools, checked as selected, and their toggle action selects one through its group.
    void optionButtonsAreRadioButtons() {
        showRows(numberedWindows(1));
        for (int i = 0; i < f->oView->count(); ++i) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface((*f->oView)[i]);
            QCOMPARE(a->role(), QAccessible::RadioButton);
            QVERIFY(a->state().checkable);
            QCOMPARE(bool(a->state().checked), f->oView->value(i));
        }
        for (int i = 0; i < f->oVITC->count(); ++i)
            QCOMPARE(QAccessible::queryAccessibleInterface((*f->oVITC)[i])->role(),
                     QAccessible::RadioButton);
        QAccessibleInterface* outputs = QAccessible::queryAccessibleInterface((*f->oView)[1]);
        QCOMPARE(outputs->text(QAccessible::Name), QStringLiteral("Outputs"));
        QVERIFY(outputs->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::toggleAction()));
        outputs->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QCOMPARE(f->oView->selectedIndex(), 1);
        QVERIFY(outputs->state().checked);
        QVERIFY(!QAccessible::queryAccessibleInterface((*f->oView)[2])->state().checked);
    }

    // Every drop-down list is named by its label, not by the entry it shows, and shows that
    // entry as its value and as the selected item of its drop-down, never opened.
    void listsAreNamedByTheirLabels() {
        showRows(numberedWindows(1));
        const QList<ComboList*> lists = f->findChildren<ComboList*>();
        QVERIFY(lists.size() >= 19);
        for (ComboList* list : lists) {
            {
                const QSignalBlocker quiet(list); // no handler runs
                list->addEntry(QStringLiteral("1080i/60"));
                list->setListIndex(list->listCount() - 1);
            }
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(list);
            QCOMPARE(a->role(), QAccessible::ComboBox);
            QVERIFY2(!list->accessibleName().isEmpty(), qPrintable(list->objectName()));
            QCOMPARE(a->text(QAccessible::Name), list->accessibleName());
            QCOMPARE(a->text(QAccessible::Value), QStringLiteral("1080i/60"));
            QCOMPARE(a->childCount(), list->isEditable() ? 2 : 1);
            QCOMPARE(a->indexOfChild(a->child(0)), 0);
            const QList<QAccessibleInterface*> selected =
                a->child(0)->tableInterface()->selectedCells();
            QCOMPARE(selected.size(), 1);
            QCOMPARE(selected.first()->text(QAccessible::Name), QStringLiteral("1080i/60"));
        }
        QCOMPARE(accessibleName(f->outputs.comTB[1]), QStringLiteral("Time Bits, LTC"));
    }

    void typingARowPositionAppliesThroughItsSpinControl() {
        showRows(numberedWindows(3));
        UpDown* spin = f->windows.udVer(1);
        QLineEdit* box = f->windows.tVert(1);
        QSignalSpy changes(spin, &UpDown::valueChanged);
        box->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(box->hasFocus());
        box->selectAll();
        QTest::keyClicks(box, "12");
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(spin->value(), 12);
        QCOMPARE(changes.count(), 1);
        // Beyond the row's range (30 down to 0) the spin control keeps its value.
        box->selectAll();
        QTest::keyClicks(box, "31");
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(spin->value(), 12);
        QCOMPARE(changes.count(), 1);
    }

    void aLockedSpinControlLocksItsBox() {
        showRows(numberedWindows(1));
        f->outputs.upVitc1[5]->setEnabled(false);
        QVERIFY(f->outputs.tLineNumber[5]->isReadOnly());
        f->outputs.upVitc1[5]->setEnabled(true);
        QVERIFY(!f->outputs.tLineNumber[5]->isReadOnly());
        f->windows.udHor(0)->setEnabled(false);
        QVERIFY(f->windows.tHor(0)->isReadOnly());
    }
};

QM_UI_TEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
