// The Windows and DownConverter pages' editors of the real main window against the simulated
// 7380: the window rows' check boxes, the window option lists with the character-size
// sequence, the slate's Preview and duration, the text window message and the down-converter
// control. In interactive mode each change sends exactly its frames, with the gates of its
// editor; offline only the editors and the saved state change.
#include "InteractiveFixture.h"
#include "device/SetupCommands.h"
#include "ui/controls/Visibility.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

using namespace qm;
using namespace qm::test;

namespace {

using Frames = QList<QByteArray>;
using Codes = QList<int>;

// The command code of each frame (02, count, address, packet id, code, ...).
Codes codesOf(const Frames& frames) {
    Codes codes;
    for (const QByteArray& f : frames)
        codes << (f.size() > 4 ? quint8(f[4]) : -1);
    return codes;
}

constexpr int TextWindowRow = 13;

} // namespace

class WindowEditorsTest : public QObject {
    Q_OBJECT

    InteractiveRig rig;
    FrmStart& w() { return *rig.w; }

    // The window rows the operating mode shows.
    QList<int> shownRows() {
        QList<int> rows;
        for (int i = 0; i < w().windows.windowRows.count(); ++i)
            if (isShown(w().windows.tVert(i))) rows << i;
        return rows;
    }

    void setCharMenus(bool on) {
        w().mnuCharOn->setCheckMark(on);
        w().mnuCharOff->setCheckMark(!on);
    }

    Frames sent() {
        const Frames frames = rig.framesAfter();
        rig.sim.clearRecord();
        return frames;
    }

    // Interactive with a device of this identity ("02" HD7380, "20" HD7380Q).
    void loadInteractiveAs(const char* identity) {
        rig.sim.setIdentity(QByteArray::fromHex(identity));
        rig.loadInteractive();
    }

    // Selects another entry of a list.
    static void chooseOther(ComboList* list) { list->setListIndex(list->listIndex() == 0 ? 1 : 0); }

private slots:
    void initTestCase() {
        useShortTimings();
        QVERIFY(rig.start());
    }

    void init() {
        rig.sim.reset();
        rig.sim.setVideoStatus(statusFor(QStringLiteral("1080i/60")));
    }

    void horizontalMaximum_data() {
        QTest::addColumn<bool>("field");
        QTest::addColumn<bool>("symbol");
        QTest::addColumn<int>("fieldLength");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<bool>("fieldEnabled");
        QTest::newRow("field and symbol") << true << true << 4 << 18 << true;
        QTest::newRow("field only") << true << false << 4 << 20 << true;
        QTest::newRow("symbol only") << false << true << 4 << 22 << true;
        QTest::newRow("neither") << false << false << 4 << 24 << true;
        QTest::newRow("no field: its box disabled") << true << true << 0 << 22 << false;
    }
    // "Max Hor Posn" 40 and a window of "Length" 16 with a field of 4 and a symbol of 2: the
    // largest position leaves room for what is shown. Offline: nothing is sent and the
    // position stays.
    void horizontalMaximum() {
        QFETCH(bool, field);
        QFETCH(bool, symbol);
        QFETCH(int, fieldLength);
        rig.load(QStringLiteral("Off"), false);
        rig.sim.clearRecord();
        const int row = shownRows().value(0, -1);
        QVERIFY(row >= 0);
        state().CharMaxPositions[state().MaxPositionIndex].MaxHorPosn = 40;
        WindowRecord& r = state().CharWindows[row];
        r.Length = 16;
        r.FieldLength = qint16(fieldLength);
        r.SymbolLength = 2;
        const qint32 position = w().windows.udHor(row)->value();
        state().IsSaved = true;
        CheckBox* sym = w().windows.chSym(row);
        w().windows.chField(row)->setValue(field ? CheckBox::Set : CheckBox::Clear);
        sym->setValue(symbol ? CheckBox::Clear : CheckBox::Set); // the last click sees both
        sym->setValue(symbol ? CheckBox::Set : CheckBox::Clear);
        QTEST(w().windows.udHor(row)->max(), "maximum");
        QTEST(w().windows.chField(row)->isEnabled(), "fieldEnabled");
        QCOMPARE(w().windows.udHor(row)->value(), position);
        QVERIFY(!state().IsSaved);
        QVERIFY(sent().isEmpty());
    }

    void onOffBox_data() {
        QTest::addColumn<QString>("window"); // its name; empty: the first shown
        QTest::newRow("the first window shown") << QString();
        QTest::newRow("the first of two windows numbered 0") << "Studio A";
        QTest::newRow("the second of two windows numbered 0") << "Studio B";
    }
    // The window highlighted with its slate, then the characters off and on, whatever the menu
    // showed; the menu shows them on once acknowledged. The window goes out as its own row
    // stands, also where another window shares its number.
    void onOffBox() {
        QFETCH(QString, window);
        rig.loadInteractive(!window.isEmpty());
        setCharMenus(false);
        int row = shownRows().value(0, -1);
        if (!window.isEmpty()) {
            row = -1;
            for (int i = 0; i < state().CharWindows.size() && row < 0; ++i)
                if (state().CharWindows[i].Name == window) row = i;
            QVERIFY(row >= 0 && isShown(w().windows.lName(row)));
        }
        CheckBox* box = w().windows.chOnOff(row);
        const bool on = box->value() != CheckBox::Set;
        box->setValue(on ? CheckBox::Set : CheckBox::Clear);
        const Frames frames = sent();
        QCOMPARE(codesOf(frames), (Codes{SetWindowCode, SetSlateModeCode, SetCharInserterCode,
                                         SetCharInserterCode}));
        const WindowRecord& r = state().CharWindows[row];
        QCOMPARE(quint8(frames[0][5]), quint8(r.Number));
        QCOMPARE(bool(quint8(frames[0][6]) & 0x40), on);
        QCOMPARE(quint8(frames[0][8]), quint8(r.Left));
        QCOMPARE(frames[2], framedBytes({0x02, 0x08, 0x22, 0x00}));
        QCOMPARE(frames[3], framedBytes({0x02, 0x08, 0x22, 0x01}));
        QVERIFY(w().mnuCharOn->checked() && !w().mnuCharOff->checked());
        QVERIFY(!state().IsSaved);
        QVERIFY(rig.boxes.isEmpty());
    }

    void characterSize_data() {
        QTest::addColumn<bool>("charactersOn");
        QTest::newRow("characters on: off, size, windows, plain windows, on") << true;
        QTest::newRow("characters off: no inserter commands") << false;
    }
    // Every shown window goes out highlighted with its slate, then every shown window plain;
    // the menu shows the characters on at the end in both cases.
    void characterSize() {
        QFETCH(bool, charactersOn);
        rig.loadInteractive();
        setCharMenus(charactersOn);
        const int shown = int(shownRows().size());
        QVERIFY(shown > 0);
        ComboList* size = w().windows.ComWin[3];
        chooseOther(size);
        Codes expected;
        if (charactersOn) expected << SetCharInserterCode;
        expected << SetCharSizeCode;
        for (int i = 0; i < shown; ++i)
            expected << SetWindowCode << SetSlateModeCode;
        for (int i = 0; i < shown; ++i)
            expected << SetWindowCode;
        if (charactersOn) expected << SetCharInserterCode;
        const Frames frames = sent();
        QCOMPARE(codesOf(frames), expected);
        const int sizeFrame = charactersOn ? 1 : 0;
        QCOMPARE(frames[sizeFrame],
                 framedBytes({0x02, 0x08, 0x20, size->listIndex() == 0 ? 16 : 32}));
        QVERIFY(quint8(frames[sizeFrame + 1][6]) & HighlightBit);
        QVERIFY(!(quint8(frames[sizeFrame + 2 * shown + 1][6]) & HighlightBit));
        QVERIFY(w().mnuCharOn->checked() && !w().mnuCharOff->checked());
        QVERIFY(!state().IsSendBlocked);
        QVERIFY(!state().IsSaved);
        QVERIFY(rig.boxes.isEmpty());
    }

    // The inserter refuses: "Char Off error", the indicator red and both marks cleared for the
    // rest of the sequence; the size and the windows still go out and the characters are still
    // switched on.
    void characterSizeInserterRefused() {
        rig.loadInteractive();
        setCharMenus(true);
        rig.sim.setAnswer(SetCharInserterCode, sim::Answer::Nack, 0, CharAddress);
        QStringList marks;
        const PromptHandler rigs = setPromptHandler([&](const Prompt& p) {
            marks << p.text + (w().mnuCharOn->checked() ? " (on)" : "") +
                         (w().mnuCharOff->checked() ? " (off)" : "");
            return PromptAnswer::Ok;
        });
        chooseOther(w().windows.ComWin[3]);
        setPromptHandler(rigs);
        QCOMPARE(marks, (QStringList{"Char Off error (on)", "Char On error"}));
        const Codes codes = codesOf(sent());
        QCOMPARE(codes.first(), int(SetCharInserterCode));
        QCOMPARE(codes[1], int(SetCharSizeCode));
        QCOMPARE(codes.last(), int(SetCharInserterCode));
        QCOMPARE(w().linkState().pComBut(), LinkState::Indicator::Red);
        QVERIFY(w().mnuCharOn->checked() && !w().mnuCharOff->checked());
        QVERIFY(!state().IsSendBlocked);
    }

    // The step of the vertical positions follows the size while the window shows, in every mode.
    void verticalStep() {
        rig.load(QStringLiteral("Off"), false);
        w().show();
        ComboList* size = w().windows.ComWin[3];
        for (int k = 0; k < size->listCount(); ++k) {
            size->setListIndex(k);
            const int step = size->text().startsWith('L')   ? 4
                             : size->text().startsWith('S') ? 2
                                                            : 1;
            QCOMPARE(w().windows.udVer(0)->increment(), step);
            QCOMPARE(w().windows.udVer(w().windows.windowRows.ubound())->increment(), step);
        }
        w().hide();
    }

    void optionLists_data() {
        QTest::addColumn<QByteArray>("identity");
        QTest::addColumn<int>("member");
        QTest::addColumn<int>("entry");
        QTest::addColumn<Frames>("frames");
        QTest::newRow("aspect ratio, any identity")
            << QByteArray("02") << 0 << 1 << Frames{framedBytes({0x02, 0x08, 0x2B, 2})};
        QTest::newRow("slate mode")
            << QByteArray("02") << 1 << 3 << Frames{framedBytes({0x02, 0x08, 0x25, 4})};
        QTest::newRow("SDI program out on HD7380: nothing")
            << QByteArray("02") << 4 << 1 << Frames{};
        QTest::newRow("SDI program out on HD7380Q")
            << QByteArray("20") << 4 << 1 << Frames{framedBytes({0x02, 0x08, 0x2E, 2})};
    }
    void optionLists() {
        QFETCH(QByteArray, identity);
        QFETCH(int, member);
        QFETCH(int, entry);
        loadInteractiveAs(identity.constData());
        state().IsSaved = true;
        w().windows.ComWin[member]->setListIndex(entry);
        QTEST(sent(), "frames");
        QVERIFY(!state().IsSaved);
        QVERIFY(!state().IsSendBlocked);
        QVERIFY(rig.boxes.isEmpty());
    }

    void characterStyle_data() {
        QTest::addColumn<bool>("acknowledged");
        QTest::newRow("acknowledged: characters on") << true;
        QTest::newRow("refused: its message, menus as they were") << false;
    }
    void characterStyle() {
        QFETCH(bool, acknowledged);
        rig.loadInteractive();
        setCharMenus(false);
        if (!acknowledged) rig.sim.setAnswer(SetCharStyleCode, sim::Answer::Nack);
        w().windows.ComWin[2]->setListIndex(2); // "White Outlined", code 3
        QCOMPARE(sent(), Frames{framedBytes({0x02, 0x08, 0x23, 3})});
        QCOMPARE(w().mnuCharOn->checked(), acknowledged);
        QCOMPARE(w().mnuCharOff->checked(), !acknowledged);
        QCOMPARE(rig.boxes,
                 acknowledged ? QStringList{} : QStringList{"Char Style Assignment error"});
    }

    // While an option list waits for its answer the other editors send nothing: a change made
    // meanwhile goes out once the list's command has been judged, and the block is tested
    // then. A local-mode answer fails the command and still leaves the block clear afterwards.
    void optionListHoldsOtherEditors() {
        loadInteractiveAs("20");
        rig.sim.setAnswer(SetDownConverterControlCode, sim::Answer::LocalMode, 60, CharAddress);
        QTimer::singleShot(20, w().outputs.chVITC, [this] {
            w().outputs.chVITC->setValue(CheckBox::Clear); // put off until the answer
        });
        w().downConverter.ComDownConv[2]->setListIndex(0);
        QCOMPARE(codesOf(rig.sim.frames()), Codes{SetDownConverterControlCode});
        QCOMPARE(w().outputs.chVITC->value(), CheckBox::Clear);
        QCOMPARE(rig.boxes, QStringList{"HD Down Converter Control Assignment error"});
        QCOMPARE(w().panelText(1), QStringLiteral("Local Mode"));
        QVERIFY(!state().IsSendBlocked);
        QTRY_COMPARE(codesOf(rig.sim.frames()),
                     (Codes{SetDownConverterControlCode, DisableVitcCode}));
    }

    void blockedSends_data() {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<Codes>("codes");
        QTest::newRow("on/off box: nothing") << "chOnOff" << Codes{};
        QTest::newRow("double size box: the window, and the slate after its acknowledgement")
            << "chDblSize" << Codes{SetWindowCode, SetSlateModeCode};
        QTest::newRow("style list: nothing") << "ComWin2" << Codes{};
        QTest::newRow("preview: nothing") << "chPrev" << Codes{};
        QTest::newRow("slate duration: nothing") << "UDDur" << Codes{};
        QTest::newRow("text window: nothing") << "tWinMess" << Codes{};
        QTest::newRow("VITC output: nothing") << "chVITC" << Codes{};
        QTest::newRow("source list: sends") << "comTB" << Codes{SetInputAssignmentCode};
    }
    // While the device reports local mode most editors stay silent; the ones that do not test
    // the block still send.
    void blockedSends() {
        QFETCH(QString, editor);
        rig.loadInteractive();
        const int row = shownRows().value(0, -1);
        const auto toggle = [](CheckBox* box) {
            box->setValue(box->value() == CheckBox::Set ? CheckBox::Clear : CheckBox::Set);
        };
        state().IsSaved = true;
        state().IsSendBlocked = true;
        if (editor == "chOnOff") toggle(w().windows.chOnOff(row));
        if (editor == "chDblSize") toggle(w().windows.chDblSize(row));
        if (editor == "ComWin2") chooseOther(w().windows.ComWin[2]);
        if (editor == "chPrev") toggle(w().windows.chPrev);
        if (editor == "UDDur") w().windows.UDDur->setValue(w().windows.UDDur->value() + 1);
        if (editor == "tWinMess") w().windows.tWinMess->setText(QStringLiteral("x"));
        if (editor == "chVITC") toggle(w().outputs.chVITC);
        if (editor == "comTB") chooseOther(w().outputs.comTB[0]);
        QTEST(codesOf(sent()), "codes");
        QVERIFY(rig.boxes.isEmpty());
        state().IsSendBlocked = false;
    }

    // Preview on sends the slate on; offline nothing goes out; going offline clears Preview
    // through its handler, which sends nothing then but marks the configuration changed.
    void preview() {
        rig.loadInteractive();
        w().windows.chPrev->setValue(CheckBox::Set);
        QCOMPARE(sent(), Frames{framedBytes({0x02, 0x08, 0x25, 0x01})});
        state().IsSaved = true;
        w().mnuOff_Click();
        QCOMPARE(w().windows.chPrev->value(), CheckBox::Clear);
        QVERIFY(!state().IsSaved);
        state().IsSaved = true;
        w().windows.chPrev->setValue(CheckBox::Set);
        QVERIFY(!state().IsSaved);
        QVERIFY(sent().isEmpty());
        QVERIFY(rig.boxes.isEmpty());
    }

    void slateDuration() {
        rig.loadInteractive();
        w().windows.UDDur->setValue(150);
        QCOMPARE(sent(), Frames{framedBytes({0x02, 0x08, 0x24, 0x00, 0x96})});
        QCOMPARE(w().outputs.tLineNumber[4]->text(), QStringLiteral("150"));
        QVERIFY(!state().IsSaved);
        rig.sim.setAnswer(SetSlateDurationCode, sim::Answer::Nack);
        w().windows.UDDur->setValue(0);
        QCOMPARE(sent(), Frames{framedBytes({0x02, 0x08, 0x24, 0x00, 0x00})});
        QCOMPARE(rig.boxes, QStringList{"Slate Duration Assignment error"});
    }

    void textWindow_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("text"); // the characters sent
        QTest::addColumn<int>("maximum");
        QTest::newRow("abc, upper-cased") << "abc" << QByteArray("ABC") << 29;
        QTest::newRow("empty") << "" << QByteArray() << 32;
        QTest::newRow("accented, in its code page") << QString::fromUtf8("é1")
                                                    << QByteArray("\xC9"
                                                                  "1")
                                                    << 30;
        // Longer than the window: its first 32 characters; the maximum stays at the minimum.
        QTest::newRow("40 characters") << QString(40, QLatin1Char('q')) << QByteArray(32, 'Q') << 0;
    }
    // The device gets the message upper-cased and cut to 32 characters; the box keeps what was
    // written; the text window may stand as far right as its message allows, never less than
    // its minimum.
    void textWindow() {
        QFETCH(QString, message);
        QFETCH(QByteArray, text);
        rig.loadInteractive();
        w().show();
        w().windows.tWinMess->setText(QStringLiteral("-"));
        rig.settle();
        rig.sim.clearRecord();
        w().windows.tWinMess->setText(message);
        QCOMPARE(sent(), Frames{framedBytes(QList<int>{0x02, 0x08, 0x28, 0x0E} +
                                            QList<int>(text.begin(), text.end()))});
        QCOMPARE(w().windows.tWinMess->text(), message);
        QCOMPARE(w().windows.udHor(TextWindowRow)->min(), 0);
        QTEST(w().windows.udHor(TextWindowRow)->max(), "maximum");
        QVERIFY(!state().IsSaved);
        QVERIFY(rig.boxes.isEmpty());
        w().hide();
    }

    // Characters the file's code page lacks are refused as they are typed or pasted.
    void textWindowRefusesOtherCharacters() {
        rig.load(QStringLiteral("Off"), false);
        QLineEdit* box = w().windows.tWinMess;
        const QStringList keys = {QStringLiteral("a"), QString::fromUtf8("\u0416"),
                                  QString::fromUtf8("\u20AC"), QString::fromUtf8("\U0001F600")};
        for (const QString& typed : keys) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, typed);
            QApplication::sendEvent(box, &press);
        }
        QCOMPARE(box->text(), QString::fromUtf8("a\u20AC"));
        box->insert(QString::fromUtf8("b\u4E2Dc"));
        QCOMPARE(box->text(), QString::fromUtf8("a\u20ACbc"));
    }

    void downConverter_data() {
        QTest::addColumn<QByteArray>("identity");
        QTest::addColumn<Frames>("frames");
        QTest::newRow("HD7380: nothing") << QByteArray("02") << Frames{};
        // "Field Mode" 1, "Normal" 10, "Soft 9" 1.
        QTest::newRow("HD7380Q: process mode and both filters")
            << QByteArray("20") << Frames{framedBytes({0x02, 0x08, 0x2D, 1, 10, 1})};
    }
    // A click on the vertical filter sends the process mode and the horizontal filter too; the
    // configuration counts as changed.
    void downConverter() {
        QFETCH(QByteArray, identity);
        loadInteractiveAs(identity.constData());
        state().IsSaved = true;
        w().downConverter.ComDownConv[2]->setListIndex(0);
        QTEST(sent(), "frames");
        QVERIFY(!state().IsSaved);
        QVERIFY(!state().IsSendBlocked);
        QVERIFY(rig.boxes.isEmpty());
    }

    // File > Save writes its own text into panel 4; the HD7380Q's own editors still send at
    // once, as the device identified is an HD7380Q whatever the panel shows.
    void hd7380qEditorsAfterASave_data() {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<Frames>("frames");
        QTest::newRow("SDI program output")
            << "SDI program output" << Frames{framedBytes({0x02, 0x08, 0x2E, 2})};
        QTest::newRow("down-converter control")
            << "down-converter control" << Frames{framedBytes({0x02, 0x08, 0x2D, 1, 10, 1})};
    }
    void hd7380qEditorsAfterASave() {
        QFETCH(QString, editor);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        loadInteractiveAs("20");
        w().CD1.FileName = folder.filePath("saved.qmk"); // saved to before: Save asks nothing
        w().ownsConfigFile = true;
        w().mnuSav_Click();
        QCOMPARE(w().panelText(4), QStringLiteral("File saved Saved "));
        QVERIFY(w().mnuInter->checked());
        rig.sim.clearRecord();
        if (editor == "SDI program output")
            w().windows.ComWin[4]->setListIndex(1);
        else
            w().downConverter.ComDownConv[2]->setListIndex(0);
        QTEST(sent(), "frames");
        QVERIFY(rig.boxes.isEmpty());
    }

    // A standard without process modes sends process mode 0; a change of the standard sends
    // the new standard's first process mode.
    void downConverterProcessModes() {
        loadInteractiveAs("20");
        ComboList* modes = w().downConverter.ComDownConv[0];
        modes->clearList();
        w().downConverter.ComDownConv[1]->setListIndex(0);
        QCOMPARE(sent(), Frames{framedBytes({0x02, 0x08, 0x2D, 0, 1, 10})});
        w().comVS->setListIndex(w().comVS->findText(QStringLiteral("720p/60")));
        QCOMPARE(modes->text(), QStringLiteral("Frame Mode"));
        QCOMPARE(sent(), Frames{framedBytes({0x02, 0x08, 0x2D, 2, 1, 10})});
        QVERIFY(rig.boxes.isEmpty());
    }
};

QM_UI_TEST_MAIN(WindowEditorsTest)
#include "tst_window_editors.moc"
