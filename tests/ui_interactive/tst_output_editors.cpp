// The Outputs page's editors of the real main window against the simulated 7380: VITC output,
// duplicate lines, the white flag and its line, the number of VITC lines and the time-bits and
// user-bits source lists. In interactive mode each change sends exactly its frames; offline
// only the editors and the saved state change.
#include "InteractiveFixture.h"
#include "ui/controls/Visibility.h"

#include <QLineEdit>
#include <QTimer>

using namespace qm;
using namespace qm::test;

namespace {

using Frames = QList<QByteArray>;

bool duplicatesShown(FrmStart& w) {
    for (const int n : {5, 6, 7})
        if (!isShown(w.outputs.upVitc1[n]) || !isShown(w.outputs.tLineNumber[n])) return false;
    return true;
}

bool duplicatesHidden(FrmStart& w) {
    for (const int n : {5, 6, 7})
        if (isShown(w.outputs.upVitc1[n]) || isShown(w.outputs.tLineNumber[n])) return false;
    return true;
}

} // namespace

class OutputEditorsTest : public QObject {
    Q_OBJECT

    InteractiveRig rig;
    FrmStart& w() { return *rig.w; }

    // One VITC line, not synchronised, with these lines and duplicates, set without sending.
    void setLines(const QList<int>& lines, const QList<int>& duplicates) {
        state().IsVitcUpdating = true;
        w().oVITC->setValue(0, true);
        w().outputs.chSync->setValue(CheckBox::Clear);
        for (int k = 0; k < 3; ++k) {
            w().outputs.upVitc1[1 + k]->setValue(lines[k]);
            w().outputs.upVitc1[5 + k]->setValue(duplicates[k]);
        }
        state().IsVitcUpdating = false;
        rig.settle();
        rig.sim.clearRecord();
        state().IsSaved = true;
    }

    // After a change: what the device received, and nothing shown.
    Frames sent() {
        const Frames frames = rig.framesAfter();
        rig.sim.clearRecord();
        return frames;
    }

private slots:
    void initTestCase() {
        useShortTimings();
        QVERIFY(rig.start());
    }

    void init() {
        rig.sim.reset();
        rig.sim.setVideoStatus(statusFor(QStringLiteral("1080i/60")));
    }

    // As loaded, "Encode Duplicate VITC Lines" is clear and its editors are hidden; the white
    // flag line and the slate duration show their numbers.
    void startUpState() {
        rig.load(QStringLiteral("Off"), false);
        QCOMPARE(w().outputs.chDups->value(), CheckBox::Clear);
        QVERIFY(duplicatesHidden(w()));
        QCOMPARE(w().outputs.tLineNumber[0]->text(),
                 QString::number(std::abs(w().outputs.UpDown1->value())));
        QCOMPARE(w().outputs.tLineNumber[4]->text(), QStringLiteral("0"));
        QVERIFY(rig.boxes.isEmpty());
    }

    // The lines go out as the rules left them; the duplicates only while they are encoded.
    void duplicateLines() {
        rig.loadInteractive();
        setLines({14, 15, 16}, {20, 21, 22});
        w().outputs.chDups->setValue(CheckBox::Set);
        QCOMPARE(sent(), Frames{framedBytes({0x01, 0x05, 0xA3, 14, 20, 15, 21, 16, 22})});
        QVERIFY(duplicatesShown(w()));
        QVERIFY(!state().IsSaved);
        state().IsSaved = true;
        w().outputs.chDups->setValue(CheckBox::Clear);
        QCOMPARE(sent(), Frames{framedBytes({0x01, 0x05, 0xA3, 14, 0, 15, 0, 16, 0})});
        QVERIFY(duplicatesHidden(w()));
        QVERIFY(!state().IsSaved);
        // The synchronisation is no command of its own.
        w().outputs.chSync->setValue(CheckBox::Set);
        QVERIFY(!w().outputs.upVitc1[5]->isEnabled());
        w().outputs.chSync->setValue(CheckBox::Clear);
        QVERIFY(w().outputs.upVitc1[5]->isEnabled());
        QVERIFY(sent().isEmpty());
        QVERIFY(rig.boxes.isEmpty());
    }

    // Offline the editors show and hide and the configuration counts as changed; nothing goes
    // out.
    void offlineSendsNothing() {
        rig.load(QStringLiteral("Off"), false);
        rig.sim.clearRecord();
        state().IsSaved = true;
        w().outputs.chDups->setValue(CheckBox::Set);
        QVERIFY(duplicatesShown(w()));
        w().outputs.chVITC->setValue(CheckBox::Clear);
        w().outputs.chEnable->setValue(CheckBox::Set);
        w().outputs.UpDown1->setValue(21);
        QCOMPARE(w().outputs.tLineNumber[0]->text(), QStringLiteral("21"));
        QVERIFY(!state().IsSaved);
        state().IsSaved = true;
        w().oVITC->setValue(1, true); // two lines: the frames follow; the sync box was clear
        QVERIFY(isShown(w().outputs.fVITC2) && !isShown(w().outputs.fVITC3));
        QVERIFY(!state().IsSaved);
        QVERIFY(sent().isEmpty());
        QVERIFY(rig.boxes.isEmpty());
    }

    void vitcOutput_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("acknowledged");
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("off") << 0 << true << framedBytes({0x01, 0x05, 0x2F}) << QStringList{};
        QTest::newRow("off refused")
            << 0 << false << framedBytes({0x01, 0x05, 0x2F}) << QStringList{"VITC Enable error 47"};
        QTest::newRow("on refused")
            << 1 << false << framedBytes({0x01, 0x05, 0x2E}) << QStringList{"VITC Enable error 46"};
    }
    void vitcOutput() {
        QFETCH(int, value);
        QFETCH(bool, acknowledged);
        rig.loadInteractive();
        w().outputs.chVITC->setValue(1 - value);
        rig.settle();
        rig.sim.clearRecord();
        if (!acknowledged)
            rig.sim.setAnswer(value ? EnableVitcCode : DisableVitcCode, sim::Answer::Nack);
        w().outputs.chVITC->setValue(value);
        QFETCH(QByteArray, frame);
        QCOMPARE(sent(), Frames{frame});
        QTEST(rig.boxes, "boxes");
        QCOMPARE(w().outputs.chVITC->value(), value); // the box keeps its new value
    }

    // Enabling sends the enable and then the line twice; disabling the disable alone. The line
    // editor sends while the flag is enabled, and only shows its number otherwise.
    void whiteFlag() {
        rig.loadInteractive();
        w().outputs.UpDown1->setValue(20);
        QVERIFY(sent().isEmpty());
        QCOMPARE(w().outputs.tLineNumber[0]->text(), QStringLiteral("20"));
        w().outputs.chEnable->setValue(CheckBox::Set);
        QCOMPARE(sent(), (Frames{framedBytes({0x01, 0x05, 0x38}),
                                 framedBytes({0x01, 0x05, 0xA9, 20, 20})}));
        w().outputs.UpDown1->setValue(21);
        QCOMPARE(sent(), Frames{framedBytes({0x01, 0x05, 0xA9, 0x15, 0x15})});
        w().outputs.chEnable->setValue(CheckBox::Clear);
        QCOMPARE(sent(), Frames{framedBytes({0x01, 0x05, 0x39})});
        QVERIFY(rig.boxes.isEmpty());
        // A refused enable: its message, and the line still goes out.
        rig.sim.setAnswer(EnableWhiteFlagCode, sim::Answer::Nack);
        rig.sim.setAnswer(SetWhiteFlagLineCode, sim::Answer::Nack);
        w().outputs.chEnable->setValue(CheckBox::Set);
        QCOMPARE(sent().size(), 2);
        QCOMPARE(rig.boxes,
                 (QStringList{"White Flag Enable error 56", "White FlagLine Set error 21"}));
    }

    void whiteFlagPoll_data() {
        QTest::addColumn<bool>("offlineDuringWait");
        QTest::newRow("still interactive: the poll restarts") << false;
        QTest::newRow("offline meanwhile: the poll stays off") << true;
    }
    // The poll is stopped around the white flag's exchanges and comes back only while
    // interactive mode lasts.
    void whiteFlagPoll() {
        QFETCH(bool, offlineDuringWait);
        rig.loadInteractive();
        w().InterTime->setEnabled(true);
        rig.sim.setAnswer(EnableWhiteFlagCode, sim::Answer::Nack);
        bool pollDuringWait = true;
        QTimer::singleShot(50, w().InterTime, [&] {
            pollDuringWait = w().InterTime->enabled();
            if (offlineDuringWait) w().mnuOff_Click();
        });
        w().outputs.chEnable->setValue(CheckBox::Set);
        QVERIFY(!pollDuringWait);
        QCOMPARE(w().InterTime->enabled(), !offlineDuringWait);
        QCOMPARE(w().mnuInter->checked(), !offlineDuringWait);
        QVERIFY(rig.boxes.contains("White Flag Enable error 56"));
        w().InterTime->setEnabled(false);
    }

    void vitcLineCount_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("syncEnabled");
        QTest::newRow("three lines") << 2 << false;
        QTest::newRow("two lines") << 1 << false;
        QTest::newRow("one line") << 0 << true;
    }
    // The VITC mode and every line, even while sends are blocked; two or three lines clear and
    // disable the synchronisation, which marks the configuration changed.
    void vitcLineCount() {
        QFETCH(int, option);
        QFETCH(bool, syncEnabled);
        rig.loadInteractive();
        setLines({14, 15, 16}, {20, 21, 22});
        w().outputs.chSync->setValue(CheckBox::Set);
        w().oVITC->setValue(option == 0 ? 1 : 0, true);
        rig.settle();
        rig.sim.clearRecord();
        state().IsSaved = true;
        state().IsSendBlocked = true;
        w().oVITC->setValue(option, true);
        QCOMPARE(sent(), (Frames{framedBytes({0x01, 0x05, 0x8A, option + 1}),
                                 framedBytes({0x01, 0x05, 0xA3, 14, 0, 15, 0, 16, 0})}));
        QCOMPARE(w().outputs.chSync->isEnabled(), syncEnabled);
        QCOMPARE(w().outputs.chSync->value(), CheckBox::Clear);
        QVERIFY(!state().IsSaved);
        QCOMPARE(isShown(w().outputs.fVITC2), option >= 1);
        QCOMPARE(isShown(w().outputs.fVITC3), option == 2);
        QVERIFY(rig.boxes.isEmpty());
    }

    // A choice is recorded and sent with the "Gen Number" of its text; typing puts the recorded
    // choice back, sends it again and marks the configuration changed; a refusal names the list.
    void sourceLists() {
        rig.loadInteractive();
        ComboList* input = w().outputs.comTB[0];
        QVERIFY(input->listCount() >= 2);
        state().IsSaved = true;
        input->setListIndex(1); // "Video VITC Reader Time", number 2
        const QByteArray choice = framedBytes({0x01, 0x05, 0xA0, 0x20, 2});
        QCOMPARE(sent(), Frames{choice});
        QCOMPARE(int(state().LastTimeBitsIndex[0]), 1);
        QVERIFY(!state().IsSaved);
        state().IsSaved = true;
        QTest::keyClick(input->lineEdit(), Qt::Key_X);
        QCOMPARE(input->text(), input->entry(1));
        QCOMPARE(sent(), Frames{choice});
        QVERIFY(!state().IsSaved);
        // Typing into the 2nd line's user bits, which never has entries: the text stays.
        state().IsSaved = true;
        QTest::keyClicks(w().outputs.ComUB[3]->lineEdit(), QStringLiteral("ab"));
        QCOMPARE(w().outputs.ComUB[3]->text(), QStringLiteral("ab"));
        QVERIFY(!state().IsSaved);
        QVERIFY(sent().isEmpty());
        rig.sim.setAnswer(SetInputAssignmentCode, sim::Answer::Nack);
        w().outputs.ComUB[2]->setListIndex(1);
        QCOMPARE(sent().size(), 1);
        QCOMPARE(rig.boxes, QStringList{"Input assignment VUB error"});
        QCOMPARE(int(state().LastUserBitsIndex[2]), 1);
    }

    void sourceListOffline() {
        rig.load(QStringLiteral("Off"), false);
        rig.sim.clearRecord();
        state().IsSaved = true;
        w().outputs.comTB[1]->setListIndex(2);
        QCOMPARE(int(state().LastTimeBitsIndex[1]), 2);
        QVERIFY(!state().IsSaved);
        QVERIFY(sent().isEmpty());
    }
};

QM_UI_TEST_MAIN(OutputEditorsTest)
#include "tst_output_editors.moc"
