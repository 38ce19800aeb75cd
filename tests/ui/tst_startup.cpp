// The main window's load and close: the order of their steps and questions, the settings
// they read and write, the port menu at start-up, and the fall-back of a bad stored "ComD"
// or "Page".
#include "UiTestSupport.h"
#include "model/SharedState.h"
#include "platform/ProgramEnd.h"
#include "platform/SettingsStore.h"
#include "support/JetFixture.h"
#include "ui/controls/Visibility.h"
#include "ui/main/FrmStart.h"
#include "ui/main/StartupEnvironment.h"
#include "ui/main/UiTimings.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMap>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <functional>
#include <memory>
#include <sys/inotify.h>
#include <unistd.h>

using namespace qm;
using namespace qm::test;

namespace {

const QString DefaultQuestionTail =
    QStringLiteral(" was not found.\r\nClick 'Yes' to browse for a file to load, or click 'No' to "
                   "load the default settings from the database?");

// The settings file as the next run would read it: key (lower case) -> value.
QMap<QString, QString> storedWindowKeys(QStringList* spellings = nullptr) {
    QMap<QString, QString> keys;
    QFile file(settingsFilePath());
    if (!file.open(QIODevice::ReadOnly)) return keys;
    bool inWindow = false;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'[')) {
            inWindow = line == QStringLiteral("[Window]");
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (!inWindow || eq < 0) continue;
        QString value = line.mid(eq + 1);
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        if (spellings) *spellings << line.left(eq);
        keys.insert(line.left(eq).toLower(), value);
    }
    return keys;
}

void writeSettingsFile(const QByteArray& text) {
    QFile file(settingsFilePath());
    QDir().mkpath(QFileInfo(file).absolutePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// The times the settings file was written while `work` ran, as the file system saw them: the
// store writes a new file and moves it into the old one's place. (The moves from the new
// files' names are watched too: the kernel folds a move into the same name that follows
// another one directly.)
int settingsFileWrites(const std::function<void()>& work) {
    const QFileInfo settings(settingsFilePath());
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) return -1;
    const QByteArray folder = QFile::encodeName(settings.absolutePath());
    if (inotify_add_watch(fd, folder.constData(), IN_MOVED_FROM | IN_MOVED_TO) < 0) {
        close(fd);
        return -1;
    }
    work();
    int writes = 0;
    alignas(inotify_event) char events[64 * 1024];
    for (ssize_t n; (n = read(fd, events, sizeof events)) > 0;) {
        for (const char* p = events; p < events + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(p);
            if ((event->mask & IN_MOVED_TO) && event->len > 0 &&
                QFile::decodeName(event->name) == settings.fileName())
                ++writes;
            p += sizeof(inotify_event) + event->len;
        }
    }
    close(fd);
    return writes;
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

    QTemporaryDir appDir;
    FakeSerialLine* line = nullptr; // the serial line of the last window made

    // A main window built over the fixture folder with an in-process serial line; the load
    // is left to the test.
    std::unique_ptr<FrmStart> makeWindow(QSet<int> openable = {1, 2, 3, 4}) {
        auto w = std::make_unique<FrmStart>();
        auto fake = std::make_unique<FakeSerialLine>();
        fake->openable = openable;
        line = fake.get();
        w->link.setSerialLine(std::move(fake));
        return w;
    }

    // Loads a window whose only question is the missing default file, answered No.
    std::unique_ptr<FrmStart> loadWithDefaults(ScriptedPrompts& prompts,
                                               QSet<int> openable = {1, 2, 3, 4},
                                               const QString& defaultFile = QString()) {
        prompts.expect(defaultQuestion(defaultFile), PromptAnswer::No);
        auto w = makeWindow(openable);
        w->Form_Load();
        return w;
    }

    // The question about a missing default file (empty: the program folder's own).
    QString defaultQuestion(const QString& file = QString()) const {
        const QString path =
            file.isNull() ? state().AppFolder + QStringLiteral("System Default Video.qmk") : file;
        return QStringLiteral("Default file ") + path + DefaultQuestionTail;
    }

private slots:
    void initTestCase() {
        QVERIFY(appDir.isValid());
        const QString shipped = qEnvironmentVariable("QM_BIN_DIR") + "/nerlsys.mdb";
        QVERIFY2(QFile::copy(shipped, appDir.filePath("nerlsys.mdb")), qPrintable(shipped));
        // Told apart from the program's own periods, and too long to empty the panels while a
        // test on a slow machine reads them.
        uiTimings().ClearPeriods = {41000, 42000, 43000, 44000};
        uiTimings().link.dPause = 40; // an identification wait with no device behind the line
    }

    void init() {
        resetState();
        setApplicationFolder(appDir.path());
        QFile::remove(settingsFilePath());
        startupEnvironment().programFolder = appDir.path();
        startupEnvironment().commandLine.clear();
    }

    void missingDatabaseEndsTheProgram_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("no file") << "none";
        QTest::newRow("no Character Max Positions") << "table";
        QTest::newRow("catalog's page map on a row its page lacks") << "catalog";
    }
    void missingDatabaseEndsTheProgram() {
        QFETCH(QString, what);
        QTemporaryDir emptyDir;
        JetFixture fixture;
        QString folder = emptyDir.path();
        int code = 3024;
        if (what == "table") {
            QList<jet::Table> tables = JetFixture::shippedTables();
            tables.removeIf(
                [](const jet::Table& t) { return t.name == "Character Max Positions"; });
            QVERIFY(!fixture.write(tables, "nerlsys.mdb").isEmpty());
            folder = fixture.folder();
            code = 3078;
        } else if (what == "catalog") {
            // The catalog's definition (page 2) names the row that maps its pages at byte 55:
            // row 200 of page 1, which holds one row per table.
            const QString path = fixture.write(JetFixture::shippedTables(), "nerlsys.mdb");
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.seek(2 * 4096 + 55));
            QVERIFY(file.write(QByteArray("\xc8\x01\x00\x00", 4)) == 4);
            file.close();
            folder = fixture.folder();
            code = 3343;
        }
        startupEnvironment().programFolder = folder;
        ScriptedPrompts prompts;
        prompts.expect("DataBase Error. Expected file at Path " + folder + "/nerlsys.mdb" +
                       " Error code = " + QString::number(code) + " App Terminated");
        const auto previous = setEndProgramHook([](int c) { throw ProgramEnded{c}; });
        auto w = makeWindow();
        bool ended = false;
        try {
            w->Form_Load();
        } catch (const ProgramEnded&) {
            ended = true;
        }
        setEndProgramHook(previous);
        QVERIFY(ended);
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        QVERIFY(state().OperatingModes.isEmpty()); // ended before the first table was read
        QVERIFY(!state().IsPollAllowed);
        QVERIFY(!w->isVisible());
        QVERIFY(!QFile::exists(settingsFilePath())); // no close processing ran
    }

    void operatingModeFromTheCommandLine_data() {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("mode");
        QTest::newRow("empty") << ""
                               << "HD Video Downconvert";
        QTest::newRow("a Name") << "Multi-Camera Episodic"
                                << "Multi-Camera Episodic";
        QTest::newRow("a ModeId") << "PRESTRIPE"
                                  << "Pre-stripe Timecode";
        QTest::newRow("other case") << "prestripe"
                                    << "HD Video Downconvert";
        QTest::newRow("nothing") << "Bogus"
                                 << "HD Video Downconvert";
    }
    void operatingModeFromTheCommandLine() {
        QFETCH(QString, commandLine);
        QFETCH(QString, mode);
        startupEnvironment().commandLine = commandLine;
        ScriptedPrompts prompts;
        // Only an empty command line loads the default file (here: missing, so it asks).
        if (commandLine.isEmpty()) prompts.expect(defaultQuestion(), PromptAnswer::No);
        auto w = makeWindow();
        w->Form_Load();
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        QCOMPARE(state().OperatingModeName, mode);
        QCOMPARE(state().IsSaved, !commandLine.isEmpty()); // a missing default file is unsaved
        QCOMPARE(state().ConfigFileName, QString("Unsaved"));
        QCOMPARE(state().ParDisType, QString("Dec"));
        QVERIFY(!w->mnuContents->isEnabled());
        QVERIFY(state().IsPollAllowed);
    }

    void questionsComeInTheirOrder_data() {
        QTest::addColumn<QByteArray>("inMode");
        QTest::addColumn<bool>("asked");
        QTest::newRow("On") << QByteArray("On") << true;
        QTest::newRow("on") << QByteArray("on") << false;
        QTest::newRow("Off") << QByteArray("Off") << false;
    }
    void questionsComeInTheirOrder() {
        QFETCH(QByteArray, inMode);
        QFETCH(bool, asked);
        writeSettingsFile("[Window]\nInMode=" + inMode + "\n");
        ScriptedPrompts prompts;
        auto w = makeWindow();
        prompts.expect(defaultQuestion(), PromptAnswer::No);
        if (asked) {
            prompts.expect("Go Interactive? ", PromptAnswer::Yes);
            // Yes really asks the device for its identity; nothing answers on this line.
            prompts.expect("Ensure that the PC is properly connected and the proper Com Port "
                           "is selected from the Options Menu.");
        }
        w->Form_Load();
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        QVERIFY(state().IsPollAllowed);
    }

    // What each question finds done: the port menu and the stored page before the first;
    // the poll allowed only after both.
    void stepsBeforeEachQuestion() {
        writeSettingsFile("[Window]\nInMode=On\nPage=1\n");
        auto w = makeWindow();
        QStringList notes;
        const PromptHandler previous = setPromptHandler([&](const Prompt& p) {
            notes << QStringLiteral("%1 port=%2 page=%3 saved=%4 poll=%5")
                         .arg(p.text.left(12))
                         .arg(state().PortNumber)
                         .arg(isShown(w->outputs.fOutputs))
                         .arg(state().IsSaved)
                         .arg(state().IsPollAllowed);
            return PromptAnswer::No;
        });
        w->Form_Load();
        setPromptHandler(previous);
        QCOMPARE(notes, QStringList({"Default file port=1 page=1 saved=0 poll=0",
                                     "Go Interacti port=1 page=1 saved=0 poll=0"}));
        QVERIFY(state().IsPollAllowed);
    }

    void closeAsksItsQuestions_data() {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("storedDefault"); // "-": key absent
        QTest::addColumn<QStringList>("questions");
        const QString save = "Save Changes before Exit?";
        const QString restart = "Restart next time with this configuration?";
        // Every question is answered Yes but the second save question: the Save As does not
        // write (cancelled), so the save question comes again until No: the changes are not
        // dropped silently.
        QTest::newRow("nothing to ask") << true << ""
                                        << "-" << QStringList();
        QTest::newRow("unsaved") << false << ""
                                 << "-" << QStringList{save, save};
        QTest::newRow("key absent reads None") << true << "/cfg/A.qmk"
                                               << "-" << QStringList{restart};
        QTest::newRow("same file") << true << "/cfg/A.qmk"
                                   << "/cfg/A.qmk" << QStringList();
        QTest::newRow("other file") << false << "/cfg/B.qmk"
                                    << "/cfg/A.qmk" << QStringList{save, save, restart};
        QTest::newRow("stored empty") << true << "/cfg/B.qmk"
                                      << "" << QStringList();
    }
    void closeAsksItsQuestions() {
        QFETCH(bool, saved);
        QFETCH(QString, fileName);
        QFETCH(QString, storedDefault);
        QFETCH(QStringList, questions);
        if (storedDefault != "-")
            writeSettingsFile("[Window]\nDefault=\"" + storedDefault.toUtf8() + "\"\n");
        ScriptedPrompts startup;
        auto w = loadWithDefaults(startup, {1, 2, 3, 4},
                                  storedDefault == "-" ? QString() : storedDefault);
        QVERIFY2(startup.done(), qPrintable(startup.report()));

        w->bOpen->press(); // the close takes the port down first
        QVERIFY(w->link.PortOpen());
        state().IsSaved = saved;
        w->CD1.FileName = fileName;
        QStringList asked;
        bool settingsWrittenFirst = true;
        const PromptHandler previous = setPromptHandler([&](const Prompt& p) {
            const bool again = asked.contains(p.text);
            asked << p.text;
            settingsWrittenFirst &= storedWindowKeys().contains("height");
            return again ? PromptAnswer::No : PromptAnswer::Yes;
        });
        w->close();
        setPromptHandler(previous);
        QCOMPARE(asked, questions);
        QVERIFY(settingsWrittenFirst);
        QVERIFY(!w->link.PortOpen());
        QCOMPARE(w->panelText(2), QString("Offline"));
        const QMap<QString, QString> stored = storedWindowKeys();
        QVERIFY(stored.contains("height"));
        if (questions.contains("Restart next time with this configuration?"))
            QCOMPARE(stored.value("default"), fileName); // Yes stores the file
    }

    // Settings that cannot be written at the close are said once, after the questions, also
    // when the default file's write fails as well; the close goes on to its end.
    void unwritableSettingsAreSaidOnce_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QStringList>("questions");
        QTest::newRow("window settings") << "" << QStringList();
        QTest::newRow("and the default file")
            << "/cfg/B.qmk" << QStringList{"Restart next time with this configuration?"};
    }
    void unwritableSettingsAreSaidOnce() {
        QFETCH(QString, fileName);
        QFETCH(QStringList, questions);
        ScriptedPrompts startup;
        auto w = loadWithDefaults(startup);
        QVERIFY2(startup.done(), qPrintable(startup.report()));
        state().IsSaved = true;
        w->CD1.FileName = fileName;

        // A file stands where the settings folder should be: nothing can be written there.
        QTemporaryDir blocked;
        QFile block(blocked.filePath(SettingsApplication));
        QVERIFY(block.open(QIODevice::WriteOnly));
        block.close();
        const QByteArray home = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", blocked.path().toUtf8());
        const QString path = settingsFilePath();
        ScriptedPrompts prompts;
        for (const QString& q : questions)
            prompts.expect(q, PromptAnswer::Yes);
        prompts.expect(QStringLiteral("The settings could not be saved to ") + path +
                       QStringLiteral(". The next start will not find them."));
        w->close();
        qputenv("XDG_CONFIG_HOME", home);
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        QVERIFY(!w->link.PortOpen());
    }

    void settingsReadWithKeysInAnotherCase() {
        writeSettingsFile("[Window]\nheight=9000\nWIDTH=12000\ntop=-300\nLEFT=150\ncomd=1\n"
                          "PAGE=2\ntimer=3\nhardwaretype=HD7380\n");
        ScriptedPrompts prompts;
        auto w = loadWithDefaults(prompts);
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        QCOMPARE(w->frameGeometry().height(), 600);
        QCOMPARE(w->frameGeometry().width(), 800);
        QCOMPARE(w->frameGeometry().topLeft(), QPoint(10, 0)); // a top below 0 becomes 0
        QVERIFY(w->mnuCommD->checked());
        flushDisplay();
        QVERIFY(isShown(w->tInput) && isShown(w->bGetID));
        QVERIFY(isShown(w->windows.fWindows) && !isShown(w->inputs.fCodes));
        QVERIFY(w->mnu30->checked() && !w->mnu10->checked());
        QVERIFY(w->tClearStat->enabled());
        QCOMPARE(w->tClearStat->interval(), uiTimings().ClearPeriods[2]);

        // Written back under the spelling already stored, one entry per key.
        w->oView->setValue(3, true);
        w->close();
        QStringList spellings;
        const QMap<QString, QString> stored = storedWindowKeys(&spellings);
        QCOMPARE(spellings.size(), stored.size());
        QVERIFY(spellings.contains("PAGE") && spellings.contains("height"));
        QCOMPARE(stored.value("page"), QString("3"));
        QCOMPARE(stored.value("comd"), QString("1"));
        QCOMPARE(stored.value("timer"), QString("3"));
        QCOMPARE(stored.value("height"), QString("9000"));
        QCOMPARE(stored.value("hardwaretype"), QString("HD7380"));
        QCOMPARE(stored.value("appversion"), QString("1.0.0"));
        QCOMPARE(stored.value("dbversion"), QString("2.1"));
        QCOMPARE(stored.value("apppath"), state().AppFolder);
    }

    // The close's settings go to the file in one write, however large the file is.
    void settingsWrittenInOneWrite() {
        QByteArray large = "[Window]\nPage=2\n[Notes]\n";
        for (int i = 0; i < 5000; ++i)
            large += "Note" + QByteArray::number(i) + "=" + QByteArray(40, 'x') + "\n";
        writeSettingsFile(large);
        ScriptedPrompts prompts;
        auto w = loadWithDefaults(prompts);
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        w->oView->setValue(1, true);
        QCOMPARE(settingsFileWrites([&] { w->PutToReg(); }), 1);
        const QMap<QString, QString> stored = storedWindowKeys();
        QCOMPARE(stored.value("page"), QString("1"));
        QVERIFY(stored.contains("height") && stored.contains("hardwaretype"));
        QCOMPARE(GetSetting("Notes", "Note4999", ""), QString(40, 'x')); // the rest stays
    }

    void firstRunDefaults() {
        ScriptedPrompts prompts;
        auto w = loadWithDefaults(prompts);
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        const QRect frame = w->frameGeometry();
        QCOMPARE(frame.width(), px(twips(w->windows.fWindows->width()) + 550));
        // Tool band, Windows page, the status bar as designed (330) and 1500.
        QCOMPARE(frame.height(), px(twips(w->CoolBar1->height()) +
                                    twips(w->windows.fWindows->height()) + 330 + 1500));
        // Centred, a top or left below 0 raised to 0.
        QVERIFY(qAbs(frame.y() - std::max(0, (screen.height() - frame.height()) / 2)) <= 1);
        QVERIFY(qAbs(frame.x() - std::max(0, (screen.width() - frame.width()) / 2)) <= 1);
        QVERIFY(!w->mnuCommD->checked());
        QVERIFY(!isShown(w->tInput) && !isShown(w->bGetID) && !isShown(w->bSend));
        QVERIFY(isShown(w->inputs.fCodes) && !isShown(w->windows.fWindows));
        QVERIFY(w->mnu10->checked() && !w->mnuNever->checked());
        QCOMPARE(w->tClearStat->interval(), uiTimings().ClearPeriods[0]);
        QVERIFY(w->tClearStat->enabled());
        QVERIFY(w->mnuCom1->checked());
        QCOMPARE(state().PortNumber, qint16(1));
        QCOMPARE(state().CurrentHardwareType, QString("HD7380"));
    }

    // The size kept at the close and the size applied at the next start are the same measure,
    // so the window keeps its size across starts. The window is shown, so
    // that it has a frame, and each run reads the file from disk as the next program would.
    void geometrySurvivesRestarts() {
        QRect firstInside;
        QRect firstFrame;
        QMap<QString, QString> firstStored;
        for (int run = 0; run < 3; ++run) {
            ScriptedPrompts prompts;
            auto w = loadWithDefaults(prompts);
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            if (run == 0) {
                firstInside = w->geometry();
                firstFrame = w->frameGeometry();
            } else {
                QCOMPARE(w->geometry(), firstInside);
                QCOMPARE(w->frameGeometry(), firstFrame);
            }
            prompts.expect("Save Changes before Exit?", PromptAnswer::No);
            w->close();
            QVERIFY2(prompts.done(), qPrintable(prompts.report()));
            QMap<QString, QString> stored = storedWindowKeys();
            for (const char* key : {"height", "width", "top", "left"})
                QVERIFY2(stored.contains(key), key);
            if (run == 0)
                firstStored = stored;
            else
                QCOMPARE(stored, firstStored);
            QFile file(settingsFilePath());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray text = file.readAll();
            file.close();
            QFile::remove(settingsFilePath());
            writeSettingsFile(text);
        }
        QVERIFY2(firstFrame != firstInside, "the window had no frame: the test shows nothing");
    }

    // Bad stored values fall back to their defaults and the start-up runs to its end.
    void badStoredValuesFallBackToDefaults_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("panelShown");
        QTest::addColumn<int>("page");
        QTest::newRow("ComD not a number") << QByteArray("ComD=abc") << false << 0;
        QTest::newRow("ComD a number") << QByteArray("ComD= 2.5") << true << 0;
        QTest::newRow("Page above 5") << QByteArray("Page=9") << false << 0;
        QTest::newRow("Page below 0") << QByteArray("Page=-1") << false << 0;
        QTest::newRow("Page 5") << QByteArray("Page=5") << false << 5;
        QTest::newRow("Page rounds to even") << QByteArray("Page=2.5") << false << 2;
    }
    void badStoredValuesFallBackToDefaults() {
        QFETCH(QByteArray, stored);
        QFETCH(bool, panelShown);
        QFETCH(int, page);
        writeSettingsFile("[Window]\n" + stored + "\nTimer=2\n");
        ScriptedPrompts prompts;
        auto w = loadWithDefaults(prompts);
        QVERIFY2(prompts.done(), qPrintable(prompts.report())); // no error box
        QVERIFY(state().IsPollAllowed);                         // the load ran to its end
        QCOMPARE(w->mnuCommD->checked(), panelShown);
        for (int i = 0; i <= 5; ++i)
            QCOMPARE(isShown(w->pageFrame(i)), i == page);
        QVERIFY(w->mnu20->checked()); // the steps after the bad value ran
    }

    // The status clear's stored choice: a choice of 1 to 5 is taken; a stored text that holds
    // no number reads as 0, which like any number outside 1 to 5 leaves the design state (10
    // seconds checked, the clear stopped); only a choice never stored is the default 1.
    void storedClearChoice_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("checked"); // 0 to 4: mnu10 to mnuNever
        QTest::addColumn<int>("period");  // -1: the clear stopped
        QTest::newRow("not stored") << QByteArray() << 0 << 0;
        QTest::newRow("letters") << QByteArray("Timer=abc") << 0 << -1;
        QTest::newRow("empty") << QByteArray("Timer=") << 0 << -1;
        QTest::newRow("blanks") << QByteArray("Timer=\"  \"") << 0 << -1;
        QTest::newRow("0") << QByteArray("Timer=0") << 0 << -1;
        QTest::newRow("6") << QByteArray("Timer=6") << 0 << -1;
        QTest::newRow("4") << QByteArray("Timer=4") << 3 << 3;
        QTest::newRow("5: never") << QByteArray("Timer=5") << 4 << -1;
        QTest::newRow("a number and text") << QByteArray("Timer=2abc") << 1 << 1;
    }
    void storedClearChoice() {
        QFETCH(QByteArray, stored);
        QFETCH(int, checked);
        QFETCH(int, period);
        writeSettingsFile("[Window]\n" + stored + "\n");
        ScriptedPrompts prompts;
        auto w = loadWithDefaults(prompts);
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        const MenuEntry* choices[] = {w->mnu10, w->mnu20, w->mnu30, w->mnu60, w->mnuNever};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(choices[i]->checked(), i == checked);
        QCOMPARE(w->tClearStat->enabled(), period >= 0);
        if (period >= 0) QCOMPARE(w->tClearStat->interval(), uiTimings().ClearPeriods[period]);
    }

    // A stored number that is not finite or lies beyond the range of an int (a hand-edited
    // file) takes its default as if it were not stored: the page, the clear period, the
    // display of the byte monitor and the window's place and size come out as at a first run.
    void numbersBeyondAnIntGiveTheDefaults_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("Page 1e300") << QByteArray("Page=1e300");
        QTest::newRow("Page -1e300") << QByteArray("Page=-1e300");
        QTest::newRow("Page beyond a double") << QByteArray("Page=1e400");
        QTest::newRow("Page one past an int") << QByteArray("Page=2147483648");
        QTest::newRow("Timer 1e300") << QByteArray("Timer=1e300");
        QTest::newRow("Timer -1e19") << QByteArray("Timer=-1e19");
        // Cut to an int without the check, this became 2: the 20-second period.
        QTest::newRow("Timer 2^32 + 2") << QByteArray("Timer=4294967298");
        QTest::newRow("ComD beyond a double") << QByteArray("ComD=1e400");
        QTest::newRow("Height 1e300") << QByteArray("Height=1e300");
        QTest::newRow("Width -1e300") << QByteArray("Width=-1e300");
        QTest::newRow("Top 1e300, Left -1e400") << QByteArray("Top=1e300\nLeft=-1e400");
    }
    void numbersBeyondAnIntGiveTheDefaults() {
        QFETCH(QByteArray, stored);
        const auto look = [](const FrmStart& w) {
            QStringList l;
            for (int i = 0; i <= 5; ++i)
                l << QStringLiteral("page %1 %2").arg(i).arg(isShown(w.pageFrame(i)));
            for (const MenuEntry* period : {w.mnu10, w.mnu20, w.mnu30, w.mnu60, w.mnuNever})
                l << QStringLiteral("period %1").arg(period->checked());
            l << QStringLiteral("clear %1 %2")
                     .arg(w.tClearStat->enabled())
                     .arg(w.tClearStat->interval());
            l << QStringLiteral("monitor %1").arg(w.mnuCommD->checked());
            const QRect frame = w.frameGeometry();
            l << QStringLiteral("frame %1 %2 %3 %4")
                     .arg(frame.x())
                     .arg(frame.y())
                     .arg(frame.width())
                     .arg(frame.height());
            return l;
        };
        QStringList defaults;
        {
            ScriptedPrompts prompts;
            defaults = look(*loadWithDefaults(prompts));
            QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        }
        resetState();
        setApplicationFolder(appDir.path());
        writeSettingsFile("[Window]\n" + stored + "\n");
        ScriptedPrompts prompts;
        auto w = loadWithDefaults(prompts);
        QVERIFY2(prompts.done(), qPrintable(prompts.report())); // no error box
        QVERIFY(state().IsPollAllowed);                         // the load ran to its end
        QCOMPARE(look(*w), defaults);
    }

    // Stored sizes that would collapse the window to its menu and status bar, or that reach
    // far beyond the desktop, fall back to the defaults; a size beyond the screen (a window
    // spread over two monitors) is kept up to three times the desktop; the close stores the
    // size in use.
    void badWindowSizesFallBackToDefaults_data() {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("kept");
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        const QByteArray beyondHeight = QByteArray::number(twips(2 * screen.height()));
        const QByteArray beyondWidth = QByteArray::number(twips(2 * screen.width()));
        const QSize desktop = QGuiApplication::primaryScreen()->virtualSize();
        for (const QByteArray key : {"Height", "Width"}) {
            const auto row = [&](const char* name, const QByteArray& stored, bool kept) {
                QTest::addRow("%s %s", key.constData(), name) << key << stored << kept;
            };
            row("text", "abc", false);
            row("number and text", "6000px", false);
            row("empty", "", false);
            row("zero", "0", false);
            row("under a pixel", "7", false);
            row("negative", "-6000", false);
            row("over two screens", key == "Height" ? beyondHeight : beyondWidth, true);
            const int bound =
                int(twips(3 * (key == "Height" ? desktop.height() : desktop.width())));
            row("three desktops", QByteArray::number(bound), true);
            row("beyond three desktops", QByteArray::number(bound + 15), false);
            row("millions", "30000000", false);
            row("a size", "6000", true);
        }
    }
    void badWindowSizesFallBackToDefaults() {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, stored);
        QFETCH(bool, kept);
        writeSettingsFile("[Window]\n" + key + "=" + stored + "\n");
        ScriptedPrompts prompts;
        auto w = loadWithDefaults(prompts);
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        const bool height = key == "Height";
        const int defaultSize = height ? px(twips(w->CoolBar1->height()) +
                                            twips(w->windows.fWindows->height()) + 330 + 1500)
                                       : px(twips(w->windows.fWindows->width()) + 550);
        const int size = height ? w->height() : w->width();
        QCOMPARE(size, kept ? px(stored.toDouble()) : defaultSize);

        prompts.expect("Save Changes before Exit?", PromptAnswer::No);
        w->close();
        QCOMPARE(storedWindowKeys().value(key.toLower()), QString::number(twips(size)));
    }

    // A stored place is kept while some of the window shows on a screen, a place above or left
    // of the screen raised to 0; a place that puts the whole window off every screen gives the
    // default place, centred.
    void storedPlaceOffEveryScreenGivesTheDefault_data() {
        QTest::addColumn<QByteArray>("top");
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<bool>("kept");
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const auto at = [](int pixels) { return QByteArray::number(twips(pixels)); };
        QTest::newRow("on the screen") << at(30) << at(45) << true;
        QTest::newRow("above and left, raised to 0")
            << QByteArray("-300") << QByteArray("-300") << true;
        QTest::newRow("partly below") << at(screen.bottom() - 20) << at(0) << true;
        QTest::newRow("partly right") << at(0) << at(screen.right() - 20) << true;
        QTest::newRow("below the screen") << at(screen.bottom() + 1) << at(0) << false;
        QTest::newRow("right of the screen") << at(0) << at(screen.right() + 1) << false;
        QTest::newRow("far away") << QByteArray("900000") << QByteArray("900000") << false;
    }
    void storedPlaceOffEveryScreenGivesTheDefault() {
        QFETCH(QByteArray, top);
        QFETCH(QByteArray, left);
        QFETCH(bool, kept);
        writeSettingsFile("[Window]\nTop=" + top + "\nLeft=" + left + "\n");
        ScriptedPrompts prompts;
        auto w = loadWithDefaults(prompts);
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        const QRect frame = w->frameGeometry();
        if (kept) {
            QCOMPARE(frame.y(), std::max(0, px(top.toDouble())));
            QCOMPARE(frame.x(), std::max(0, px(left.toDouble())));
        } else {
            QVERIFY(qAbs(frame.y() - std::max(0, (screen.height() - frame.height()) / 2)) <= 1);
            QVERIFY(qAbs(frame.x() - std::max(0, (screen.width() - frame.width()) / 2)) <= 1);
        }
    }

    // Texts hold at the window's font where the design's width was drawn for a smaller one
    // (no more "Small (16 lines/fiel", no page option caption cut).
    void textsFitTheWindowFont() {
        ScriptedPrompts prompts;
        auto w = loadWithDefaults(prompts);
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        w->mnuHD7380Q_Click(); // every page's lists and frames
        QVERIFY(w->windows.ComWin[3]->findText("Small (16 lines/field)") >= 0);

        for (ComboList* list : w->findChildren<ComboList*>()) {
            QStyleOptionComboBox option;
            option.initFrom(list);
            option.editable = list->isEditable();
            const int field = list->style()
                                  ->subControlRect(QStyle::CC_ComboBox, &option,
                                                   QStyle::SC_ComboBoxEditField, list)
                                  .width();
            for (int i = 0; i < list->count(); ++i)
                QVERIFY2(list->fontMetrics().horizontalAdvance(list->itemText(i)) <= field,
                         qPrintable(list->objectName() + ": " + list->itemText(i)));
        }
        for (OptionGroup* group : {w->oView, w->oVITC})
            for (int i = 0; i < group->count(); ++i) {
                OptionButton* option = (*group)[i];
                QVERIFY2(option->width() >= option->sizeHint().width(), qPrintable(option->text()));
            }
        // Every control inside its frame, and no two frames or page options over each other.
        for (Frame* frame : w->findChildren<Frame*>()) {
            const QList<QWidget*> inside =
                frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            for (QWidget* c : inside) {
                if (qobject_cast<QLabel*>(c)) continue; // the row labels size themselves
                QVERIFY2(c->geometry().right() < frame->width(),
                         qPrintable(c->objectName() + " in " + frame->objectName()));
                for (QWidget* other : inside)
                    if (other != c && (qobject_cast<Frame*>(c) || qobject_cast<OptionButton*>(c)))
                        QVERIFY2(!c->geometry().intersects(other->geometry()),
                                 qPrintable(c->objectName() + " over " + other->objectName()));
            }
        }
        // The window's default size holds the widest page.
        QCOMPARE(w->width(), px(twips(w->windows.fWindows->width()) + 550));
    }

    void portMenuAtStartUp_data() {
        QTest::addColumn<QByteArray>("comm"); // empty: key absent
        QTest::addColumn<int>("checked");
        QTest::addColumn<QString>("storedAfter"); // nothing is written at start-up
        QTest::newRow("stored port available") << QByteArray("3") << 3 << "3";
        QTest::newRow("stored port missing") << QByteArray("4") << 2 << "4";
        QTest::newRow("leading blank") << QByteArray("\" 3\"") << 2 << " 3";
        QTest::newRow("absent") << QByteArray() << 2 << "-";
    }
    void portMenuAtStartUp() {
        QFETCH(QByteArray, comm);
        QFETCH(int, checked);
        QFETCH(QString, storedAfter);
        if (!comm.isEmpty()) writeSettingsFile("[Window]\nComm=" + comm + "\n");
        ScriptedPrompts prompts;
        auto w = loadWithDefaults(prompts, {2, 3});
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        for (int n = 1; n <= 4; ++n) {
            QCOMPARE(w->mnuCom(n)->isEnabled(), n == 2 || n == 3);
            QCOMPARE(w->mnuCom(n)->checked(), n == checked);
        }
        QCOMPARE(state().PortNumber, qint16(checked));
        QCOMPARE(GetSetting(WindowSection, "Comm", "-"), storedAfter);
    }

    void portChangeRefusedWhileThePortStaysOpen() {
        ScriptedPrompts prompts;
        auto w = loadWithDefaults(prompts, {1, 2, 3});
        w->bOpen->press();
        QVERIFY(w->link.PortOpen());
        line->holdOpen = true; // pressing Close cannot close it
        prompts.expect("Close port before changing port allocations. Port change ignored.");
        w->mnuCom3_Click();
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        QCOMPARE(state().PortNumber, qint16(1));
        QVERIFY(w->mnuCom1->checked() && !w->mnuCom3->checked());
        QCOMPARE(GetSetting(WindowSection, "Comm", "-"), QString("-"));

        line->holdOpen = false; // now Close closes it, and the change goes through
        w->mnuCom3_Click();
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        QVERIFY(!w->link.PortOpen());
        QCOMPARE(state().PortNumber, qint16(3));
        QVERIFY(w->mnuCom3->checked() && !w->mnuCom1->checked());
        QCOMPARE(GetSetting(WindowSection, "Comm", "-"), QString("3"));
        w->mnuCom3_Click(); // the checked entry: nothing changes, nothing is written
        QCOMPARE(GetSetting(WindowSection, "Comm", "-"), QString("3"));
    }
};

QM_UI_TEST_MAIN(StartupTest)
#include "tst_startup.moc"
