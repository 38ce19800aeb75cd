// The VITC line-number rules, with and without synchronisation, on the real spin controls and
// line number texts. Texts start as "x" so that a refresh shows.
#include "ViewsFixture.h"
#include "ui/UiTestSupport.h"
#include "ui/views/LoadStuff.h"
#include "ui/views/VitcLines.h"

#include <QTest>

using namespace qm;
using namespace qm::test;

namespace {

// The six upVitc1 and tLineNumber indices the tests use. Their order is the order of every Numbers
// list and text list.
constexpr int Lines[] = {1, 2, 3, 5, 6, 7};

using Numbers = QList<int>; // lines 1, 2, 3 and duplicates 5, 6, 7

} // namespace

class VitcLinesTest : public QObject {
    Q_OBJECT

private slots:
    // The rules read the shared IsVitcUpdating guard, so it is reset before each test.
    void init() { resetState(); }

    void rules_data() {
        QTest::addColumn<bool>("sync");
        QTest::addColumn<int>("lines"); // 0 for no mode selected
        QTest::addColumn<bool>("dups");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("largest");
        QTest::addColumn<QString>("shownFirst"); // the 1st line's text before the change
        QTest::addColumn<Numbers>("before");
        QTest::addColumn<Numbers>("after");
        QTest::addColumn<QStringList>("texts");

        // The first text "20" with the others "x": what a case shows when the rules wrote and
        // refreshed nothing.
        const QStringList untouched = {"20", "x", "x", "x", "x", "x"}; // as before the change
        // The shown 20 against the value 21 reads as a move down. The duplicate moves from 21 to
        // 22 and both texts refresh.
        QTest::newRow("sync: line down takes its duplicate down")
            << true << 1 << true << 1 << 22 << "20" << Numbers{21, 0, 0, 21, 0, 0}
            << Numbers{21, 0, 0, 22, 0, 0} << QStringList{"21", "x", "x", "22", "x", "x"};
        // With 21 the largest line, the duplicate cannot go below 21. The line returns to 20 and
        // the duplicate settles on 21.
        QTest::newRow("sync: no room below, the line goes back up")
            << true << 1 << true << 1 << 21 << "20" << Numbers{21, 0, 0, 21, 0, 0}
            << Numbers{20, 0, 0, 21, 0, 0} << QStringList{"20", "x", "x", "21", "x", "x"};
        QTest::newRow("sync: line up takes its duplicate up")
            << true << 1 << true << 1 << 22 << "20" << Numbers{19, 0, 0, 21, 0, 0}
            << Numbers{19, 0, 0, 20, 0, 0} << QStringList{"19", "x", "x", "20", "x", "x"};
        QTest::newRow("sync: an empty text reads as 0, a move down")
            << true << 1 << true << 1 << 20 << "" << Numbers{14, 0, 0, 15, 0, 0}
            << Numbers{14, 0, 0, 16, 0, 0} << QStringList{"14", "x", "x", "16", "x", "x"};
        QTest::newRow("sync: on the duplicate's line, it moves below")
            << true << 1 << true << 1 << 22 << "21" << Numbers{21, 0, 0, 21, 0, 0}
            << Numbers{21, 0, 0, 22, 0, 0} << QStringList{"21", "x", "x", "22", "x", "x"};
        // The line at the bottom, 22, has no room below its duplicate. The line goes up to 21 and
        // the duplicate takes 22.
        QTest::newRow("sync: below the duplicate at the bottom, both move up")
            << true << 1 << true << 1 << 22 << "22" << Numbers{22, 0, 0, 20, 0, 0}
            << Numbers{21, 0, 0, 22, 0, 0} << QStringList{"21", "x", "x", "22", "x", "x"};
        QTest::newRow("sync: duplicates off only refresh")
            << true << 1 << false << 1 << 22 << "20" << Numbers{25, 0, 0, 21, 0, 0}
            << Numbers{25, 0, 0, 21, 0, 0} << QStringList{"25", "x", "x", "21", "x", "x"};
        QTest::newRow("sync: the duplicate itself only refreshes")
            << true << 1 << true << 5 << 22 << "20" << Numbers{20, 0, 0, 18, 0, 0}
            << Numbers{20, 0, 0, 18, 0, 0} << QStringList{"20", "x", "x", "18", "x", "x"};
        // Sync rules act only with a single line selected. Two lines, or no mode, leave values and
        // texts untouched.
        QTest::newRow("sync: two lines change nothing")
            << true << 2 << true << 1 << 22 << "20" << Numbers{21, 0, 0, 21, 0, 0}
            << Numbers{21, 0, 0, 21, 0, 0} << untouched;
        QTest::newRow("sync: no mode selected")
            << true << 0 << true << 1 << 22 << "20" << Numbers{21, 0, 0, 21, 0, 0}
            << Numbers{21, 0, 0, 21, 0, 0} << untouched;
        QTest::newRow("unsync: one line refreshes its lead only")
            << false << 1 << true << 1 << 20 << "20" << Numbers{12, 3, 4, 6, 7, 8}
            << Numbers{12, 3, 4, 6, 7, 8} << QStringList{"12", "x", "x", "x", "x", "x"};
        QTest::newRow("unsync: two lines, the lead at the bottom")
            << false << 2 << false << 1 << 20 << "20" << Numbers{20, 3, 4, 6, 7, 8}
            << Numbers{19, 20, 4, 6, 7, 8} << QStringList{"19", "20", "4", "6", "7", "8"};
        QTest::newRow("unsync: three lines, the lead at the bottom")
            << false << 3 << false << 1 << 20 << "20" << Numbers{20, 3, 4, 6, 7, 8}
            << Numbers{18, 19, 20, 6, 7, 8} << QStringList{"18", "19", "20", "6", "7", "8"};
        // Changing the duplicate lead at index 5 puts its followers on the next lines, 15 and 16.
        QTest::newRow("unsync: three duplicates follow their lead")
            << false << 3 << true << 5 << 20 << "20" << Numbers{12, 3, 4, 14, 7, 8}
            << Numbers{12, 3, 4, 14, 15, 16} << QStringList{"12", "3", "4", "14", "15", "16"};
        // Index 2 is a follower, not a lead, so the rules do nothing.
        QTest::newRow("unsync: a following line changed directly")
            << false << 3 << false << 2 << 20 << "20" << Numbers{12, 17, 4, 6, 7, 8}
            << Numbers{12, 17, 4, 6, 7, 8} << untouched;
        // Two allowed lines for three: the lead stops at the smallest allowed line and the
        // group stays on consecutive lines, the last one beyond the range.
        QTest::newRow("unsync: a range narrower than the group")
            << false << 3 << false << 1 << 11 << "20" << Numbers{11, 3, 4, 6, 7, 8}
            << Numbers{10, 11, 12, 6, 7, 8} << QStringList{"10", "11", "12", "6", "7", "8"};
    }
    void rules() {
        QFETCH(bool, sync);
        QFETCH(int, lines);
        QFETCH(bool, dups);
        QFETCH(int, index);
        QFETCH(int, largest);
        QFETCH(Numbers, before);
        auto f = makeWindow();
        // The rules run as the change handler runs them, with its guard set: the writes below
        // and the rules' own writes raise no further rules.
        state().IsVitcUpdating = true;
        f->oVITC->setValue(0, false);
        if (lines > 0) f->oVITC->setValue(lines - 1, true);
        f->outputs.chDups->setValue(dups ? 1 : 0);
        f->outputs.chSync->setValue(sync ? 1 : 0);
        for (int k = 0; k < 6; ++k) {
            UpDown* u = f->outputs.upVitc1[Lines[k]];
            // The range is inverted: min holds the largest line allowed and max the smallest, 10.
            u->setMax(10);
            u->setMin(largest);
            u->setValue(before[k]);
            // Every text starts as "x", so any text that changes shows a refresh.
            f->outputs.tLineNumber[Lines[k]]->setText("x");
        }
        QFETCH(QString, shownFirst);
        // The first line's text is what the sync rules compare the new value against to tell the
        // direction of a move.
        f->outputs.tLineNumber[1]->setText(shownFirst);

        qint16 changed = static_cast<qint16>(index);
        if (sync)
            ApplySyncRules(*f, changed);
        else
            ApplyUnsyncRules(*f, changed);

        Numbers values;
        QStringList texts;
        for (const int k : Lines) {
            values << f->outputs.upVitc1[k]->value();
            texts << f->outputs.tLineNumber[k]->text();
        }
        QTEST(values, "after");
        QTEST(texts, "texts");
        // The rules leave the index argument as it was passed.
        QCOMPARE(changed, static_cast<qint16>(index));
    }

    // Each line written raises its change handler once, before the rule reads it again.
    void writesRaiseChangesInOrder() {
        auto f = makeWindow();
        EventLog log(*f);
        state().IsVitcUpdating = true;
        // Option 2 selects three lines.
        f->oVITC->setValue(2, true);
        for (const int k : Lines) {
            f->outputs.upVitc1[k]->setMax(10);
            f->outputs.upVitc1[k]->setMin(20);
        }
        // Putting the lead at the largest line, 20, forces it up to make room for two followers.
        // This write comes before the log is cleared, so it is not recorded.
        f->outputs.upVitc1[1]->setValue(20);
        log.entries.clear();
        qint16 first = 1;
        ApplyUnsyncRules(*f, first);
        // The lead steps up one line at a time, from 20 to 19 to 18. The followers are then
        // written from the last to the first.
        QCOMPARE(log.entries,
                 (QStringList{"upVitc1(1)=19", "upVitc1(1)=18", "upVitc1(3)=20", "upVitc1(2)=19"}));
    }
};

QM_UI_TEST_MAIN(VitcLinesTest)
#include "tst_vitclines.moc"
