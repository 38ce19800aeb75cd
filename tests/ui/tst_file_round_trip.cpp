// What the program saves opens back into the same editors. Many configurations, each reached
// by the operator's own steps (every entry of every list, every VITC line count with
// duplicates and synchronisation on and off, line numbers, window positions and the slate
// duration typed into their boxes or moved with the arrows, window rows, the message,
// parameter values and an added parameter; in many of them the video standard or the
// character size changed after the lines and positions were set, which keeps them where the
// operator left them, outside the new limits), are saved with Save As, then File > New, then
// File > Open, and the editors are compared with what was put in, field by field. Each
// operating mode of the shipped reference data takes part.
#include "UiTestSupport.h"
#include "model/SharedState.h"
#include "ui/controls/Visibility.h"
#include "ui/main/FileProcedures.h"
#include "ui/main/FrmStart.h"
#include "ui/main/ParameterMaintenance.h"
#include "ui/main/StartupEnvironment.h"
#include "ui/main/UiTimings.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <memory>

using namespace qm;
using namespace qm::test;

namespace {

// Configurations per operating mode: more than the longest list has entries, so that every
// entry of every list is chosen at least once, every video standard comes three times (its
// processing modes in turn), and every VITC line count meets duplicates and synchronisation
// both on and off.
constexpr int ConfigurationsPerMode = 24;

// What the file cannot hold, with the reason; a field named here is not compared. Empty: the
// format holds everything an operator can put into the editors.
struct NotHeld {
    const char* field;
    const char* reason;
};
const QList<NotHeld> FormatCannotHold = {};

bool notHeld(const QString& field) {
    for (const NotHeld& n : FormatCannotHold)
        if (field == QLatin1String(n.field)) return true;
    return false;
}

// Every field that differs, named, with both values.
class Differences {
public:
    template <class T> void field(const QString& name, const T& put, const T& read) {
        if (put == read || notHeld(name)) return;
        lines_ << QStringLiteral("%1: put %2, read %3").arg(name, text(put), text(read));
    }
    QStringList lines() const { return lines_; }

private:
    static QString text(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }
    template <class N> static QString text(N n) { return QString::number(n); }

    QStringList lines_;
};

#define QM_FIELD(name) d.field(QStringLiteral(#name), put.name, read.name)

QStringList differences(const ConfigFileContents& put, const ConfigFileContents& read) {
    Differences d;
    QM_FIELD(ProgramTitle);
    QM_FIELD(ProgramVersion);
    QM_FIELD(ModeName);
    QM_FIELD(VideoStandard);
    QM_FIELD(VitcMode);
    QM_FIELD(CharOn);
    QM_FIELD(InputTimeBits);
    QM_FIELD(InputUserBits);
    QM_FIELD(OutputLtcTimeBit);
    QM_FIELD(OutputLtcUserBit);
    QM_FIELD(OutputVitc1TimeBit);
    QM_FIELD(OutputVitc1UserBit);
    QM_FIELD(Vitc1Line);
    QM_FIELD(Vitc1DupLine);
    QM_FIELD(OutputVitc2TimeBit);
    QM_FIELD(Vitc2Line);
    QM_FIELD(Vitc2DupLine);
    QM_FIELD(OutputVitc3TimeBit);
    QM_FIELD(OutputVitc3UserBit);
    QM_FIELD(Vitc3Line);
    QM_FIELD(Vitc3DupLine);
    QM_FIELD(VitcEnabled);
    QM_FIELD(EncodeDupLines);
    QM_FIELD(SyncLineNumbers);
    QM_FIELD(WhiteFlagEnabled);
    QM_FIELD(WhiteFlagLine);
    QM_FIELD(WindowStyle);
    QM_FIELD(FontSize);
    QM_FIELD(SlateDuration);
    QM_FIELD(SlateMode);
    QM_FIELD(SlatePreview);
    QM_FIELD(WindowMessage);
    QM_FIELD(DownconverterMode);
    QM_FIELD(DownconverterProcessingMode);
    QM_FIELD(HorizontalFilter);
    QM_FIELD(VerticalFilter);
    QM_FIELD(SdiProgramOut);
    d.field(QStringLiteral("window count"), put.Windows.size(), read.Windows.size());
    for (qsizetype i = 0; i < std::min(put.Windows.size(), read.Windows.size()); ++i) {
        const WindowEntry& a = put.Windows[i];
        const WindowEntry& b = read.Windows[i];
        const QString row = QStringLiteral("window %1 ").arg(i);
        d.field(row + QStringLiteral("name"), a.WindowName, b.WindowName);
        d.field(row + QStringLiteral("slate"), a.DefaultSlateOnOff, b.DefaultSlateOnOff);
        d.field(row + QStringLiteral("on"), a.DefaultOnOff, b.DefaultOnOff);
        d.field(row + QStringLiteral("field"), a.DefaultFieldOnOff, b.DefaultFieldOnOff);
        d.field(row + QStringLiteral("symbol"), a.DefaultSymbolOnOff, b.DefaultSymbolOnOff);
        d.field(row + QStringLiteral("double height"), a.DoubleHeight, b.DoubleHeight);
        d.field(row + QStringLiteral("vertical"), a.DefaultVertPosn, b.DefaultVertPosn);
        d.field(row + QStringLiteral("horizontal"), a.DefaultHorPosn, b.DefaultHorPosn);
    }
    d.field(QStringLiteral("parameter count"), put.Parameters.size(), read.Parameters.size());
    for (qsizetype i = 0; i < std::min(put.Parameters.size(), read.Parameters.size()); ++i) {
        const ParameterRecord& a = put.Parameters[i];
        const ParameterRecord& b = read.Parameters[i];
        const QString entry = QStringLiteral("parameter %1 ").arg(i);
        d.field(entry + QStringLiteral("class"), a.Class, b.Class);
        d.field(entry + QStringLiteral("number"), a.Parameter, b.Parameter);
        d.field(entry + QStringLiteral("description"), a.Description, b.Description);
        d.field(entry + QStringLiteral("value"), a.Value, b.Value);
    }
    return d.lines();
}

#undef QM_FIELD

const QStringList OperatingModes = {
    QStringLiteral("HD Video Downconvert"),  QStringLiteral("Pre-stripe Timecode"),
    QStringLiteral("Multi-Camera Episodic"), QStringLiteral("Bi-Phase Accuracy Test"),
    QStringLiteral("KeyKode Accuracy Test"), QStringLiteral("Test"),
};

// Chooses the configurations: list entries in turn from a start fixed per list, so that a list
// of n entries shows each of them within n configurations; everything else at random.
class Chooser {
public:
    Chooser(quint32 seed, int configuration)
        : seed_(seed), n_(configuration), rng_(seed * 1009u + quint32(configuration)) {}

    // Entry (start + turn) of the list, the start fixed per list by the seed; the turn is the
    // configuration's number unless the list is refilled between turns.
    int entryOf(int listCount, int list, int turn = -1) {
        const quint32 start = QRandomGenerator(seed_ + 7777u * quint32(list)).bounded(1000u);
        return int((start + quint32(turn < 0 ? n_ : turn)) % quint32(listCount));
    }
    int between(int lowest, int highest) {
        return int(qint64(lowest) + qint64(rng_.bounded(quint32(qint64(highest) - lowest + 1))));
    }
    bool coin() { return rng_.bounded(2u) == 1; }

    // A text of printable characters of the file's code page, accented ones and the euro sign
    // among them.
    QString text(int longest) {
        static const QString pool = [] {
            QString p;
            for (char16_t c = 0x20; c < 0x7F; ++c)
                p += QChar(c);
            return p + QString::fromUtf8("\u00E9\u00FC\u00C5\u00DF\u20AC\u2122\u0152\u00A9\u00BD");
        }();
        QString t;
        const int length = between(1, longest);
        for (int i = 0; i < length; ++i)
            t += pool[between(0, int(pool.size()) - 1)];
        return t;
    }

private:
    quint32 seed_;
    int n_;
    QRandomGenerator rng_;
};

// The operator's number: typed into the box beside the spin control and Enter.
void typeNumber(QLineEdit* box, qint32 number) {
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, QString::number(number));
    QTest::keyClick(box, Qt::Key_Return);
}

bool outsideItsLimits(const UpDown* spin) {
    return spin->value() < spin->lowest() || spin->value() > spin->highest();
}

// Answers every box with OK: the confirmation of an addition.
class AnswerOk {
public:
    AnswerOk() {
        previous_ = setPromptHandler([](const Prompt&) { return PromptAnswer::Ok; });
    }
    ~AnswerOk() { setPromptHandler(previous_); }

private:
    PromptHandler previous_;
};

} // namespace

class FileRoundTripTest : public QObject {
    Q_OBJECT

    QTemporaryDir appDir;
    QTemporaryDir files;
    std::unique_ptr<FrmStart> w;

    void start(const QString& mode) {
        w.reset();
        resetState();
        startupEnvironment().programFolder = appDir.path();
        startupEnvironment().commandLine = mode;
        w = std::make_unique<FrmStart>();
        w->link.setSerialLine(std::make_unique<FakeSerialLine>());
        ScriptedPrompts prompts;
        w->Form_Load();
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        QCOMPARE(state().OperatingModeName, mode);
    }

    static void choose(ComboList* list, Chooser& c, int which, int turn = -1) {
        if (list->listCount() > 0) list->setListIndex(c.entryOf(list->listCount(), which, turn));
    }

    // An entry other than the one `choose` picks in this configuration, when there is one.
    static void chooseAnother(ComboList* list, Chooser& c, int which) {
        const int count = list->listCount();
        if (count < 2) return;
        list->setListIndex((c.entryOf(count, which) + c.between(1, count - 1)) % count);
    }

    // A number as the operator sets it: typed into its box (within the limits of the moment,
    // as the box takes it; often one of the limits themselves), or the arrows clicked a few
    // times one way.
    static void setByOperator(UpDown* spin, QLineEdit* box, Chooser& c) {
        switch (c.between(0, 2)) {
        case 0:
            typeNumber(box, c.between(spin->lowest(), spin->highest()));
            return;
        case 1:
            typeNumber(box, c.coin() ? spin->lowest() : spin->highest());
            return;
        default:
            const bool up = c.coin();
            for (int clicks = c.between(1, 12); clicks > 0; --clicks)
                up ? spin->stepUp() : spin->stepDown();
        }
    }

    // One configuration, put in in the order an operator works down the pages: a standard
    // before the lines and positions it limits, the character size before the positions. In
    // two of every three configurations the operator then chooses another character size, and
    // in odd ones another standard: the lines and positions stay as they were set, so some of
    // them end outside the new limits.
    void putConfiguration(Chooser& c, int n) {
        OutputsPage& o = w->outputs;
        if (n % 2 == 1)
            chooseAnother(w->comVS, c, 0);
        else
            choose(w->comVS, c, 0);

        QList<int> offered;
        for (int i = 0; i < w->oVITC->count(); ++i)
            if ((*w->oVITC)[i]->isEnabled()) offered << i;
        if (!offered.isEmpty()) w->oVITC->setValue(offered[n % offered.size()], true);

        for (int k = 0; k <= 4; ++k) {
            choose(o.comTB[k], c, 1 + k);
            choose(o.ComUB[k], c, 6 + k);
        }
        o.chVITC->setValue(c.coin() ? 1 : 0);
        o.chDups->setValue((n / 3) % 2);
        if (o.chSync->isEnabled()) o.chSync->setValue((n / 6) % 2);
        // The lines the operator can reach now (shown for the line count and the duplicates,
        // not following another line); the others stay where earlier steps left them.
        for (const int k : {1, 5, 2, 6, 3, 7}) {
            UpDown* line = o.upVitc1[k];
            const QWidget* frame = k == 2 || k == 6   ? o.fVITC2
                                   : k == 3 || k == 7 ? o.fVITC3
                                                      : o.fVITC1;
            const bool reachable = isShown(frame) && isShown(line) && line->isEnabled();
            if (reachable && c.coin()) setByOperator(line, o.tLineNumber[k], c);
        }
        o.chEnable->setValue(c.coin() ? 1 : 0);
        setByOperator(o.UpDown1, o.tLineNumber[0], c);
        // The character inserter's menu marks, as a device's acknowledgement leaves them.
        const bool charOn = c.coin();
        w->mnuCharOn->setCheckMark(charOn);
        w->mnuCharOff->setCheckMark(!charOn);

        WindowsPage& win = w->windows;
        for (int k = 0; k <= 4; ++k)
            if (k == 3 && n % 3 != 0)
                chooseAnother(win.ComWin[k], c, 11 + k);
            else
                choose(win.ComWin[k], c, 11 + k);
        setByOperator(win.UDDur, o.tLineNumber[4], c);
        win.chPrev->setValue(c.coin() ? 1 : 0);
        win.tWinMess->setText(c.coin() ? c.text(20) : QString());

        for (int i = 0; i < win.windowRows.count(); ++i) {
            if (!isShown(win.lName(i)) || !c.coin()) continue;
            for (CheckBox* box :
                 {win.chSlate(i), win.chOnOff(i), win.chField(i), win.chSym(i), win.chDblSize(i)})
                if (box->isEnabled()) box->setValue(c.coin() ? 1 : 0);
            setByOperator(win.udVer(i), win.tVert(i), c);
            setByOperator(win.udHor(i), win.tHor(i), c);
        }

        // Another character size, another standard, once the lines and positions are set (the
        // standard's limits are those of the size chosen then).
        if (n % 3 != 0) choose(win.ComWin[3], c, 14);
        if (n % 2 == 1) choose(w->comVS, c, 0);
        // The processing modes are those of the standard: their turn is the standard's.
        choose(w->downConverter.ComDownConv[0], c, 16, n / std::max(1, w->comVS->listCount()));
        for (int k = 1; k <= 2; ++k)
            choose(w->downConverter.ComDownConv[k], c, 16 + k);

        const QList<ParameterRecord>& list = state().ParameterList;
        for (int i = 0; i < list.size(); ++i)
            if (w->parameters.lDesc(i).shown() && c.coin())
                w->parameters.udVal(i).setValue(c.between(-32768, 32767));
        if (n % 4 == 0) {
            const qint16 parameter = qint16(c.between(100, 200));
            if (!std::any_of(list.cbegin(), list.cend(), [&](const ParameterRecord& p) {
                    return p.Class == 60 && p.Parameter == parameter;
                })) {
                AnswerOk confirmation;
                AddParameter(*w, parameter, 60, c.text(30), qint16(c.between(-32768, 32767)));
            }
        }
    }

    // The lists of the window by name, the processing modes by the standard they belong to.
    QList<std::pair<QString, ComboList*>> lists() {
        QList<std::pair<QString, ComboList*>> l{{QStringLiteral("comVS"), w->comVS}};
        for (int k = 0; k <= 4; ++k) {
            l.append({QStringLiteral("comTB(%1)").arg(k), w->outputs.comTB[k]});
            l.append({QStringLiteral("ComUB(%1)").arg(k), w->outputs.ComUB[k]});
            l.append({QStringLiteral("ComWin(%1)").arg(k), w->windows.ComWin[k]});
        }
        l.append({QStringLiteral("processing modes of ") + w->comVS->text(),
                  w->downConverter.ComDownConv[0]});
        for (int k = 1; k <= 2; ++k)
            l.append({QStringLiteral("ComDownConv(%1)").arg(k), w->downConverter.ComDownConv[k]});
        return l;
    }

    // Save As, New, Open; the editors as read.
    ConfigFileContents saveNewOpen(const QString& name) {
        const QString path = files.filePath(name);
        ScriptedPrompts prompts;
        ScriptedFileDialogs dialogs;
        dialogs.answers << path << path;
        w->mnuSave_Click();
        w->mnuNew_Click();
        w->mnuOpen_Click();
        [&] { QVERIFY2(prompts.done(), qPrintable(prompts.report())); }();
        [&] {
            QCOMPARE(w->panelText(4), QStringLiteral("File %1 Loaded ").arg(name.chopped(4)));
        }();
        return GatherConfigFile(*w);
    }

private slots:
    void initTestCase() {
        QVERIFY(appDir.isValid() && files.isValid());
        const QString bin = qEnvironmentVariable("QM_BIN_DIR");
        QVERIFY(QFile::copy(bin + "/nerlsys.mdb", appDir.filePath("nerlsys.mdb")));
        uiTimings().link.dPause = 40;
    }
    void cleanup() { w.reset(); }

    void randomConfigurationsComeBack_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<quint32>("seed");
        for (int i = 0; i < OperatingModes.size(); ++i)
            QTest::newRow(qPrintable(OperatingModes[i]))
                << OperatingModes[i] << quint32(7919 * (i + 1));
    }
    void randomConfigurationsComeBack() {
        QFETCH(QString, mode);
        QFETCH(quint32, seed);
        start(mode);
        QElapsedTimer clock;
        clock.start();
        QMap<QString, QSet<QString>> offered;
        QMap<QString, QSet<QString>> chosen;
        int outsideLimits = 0; // configurations saved with a number outside its limits
        for (int n = 0; n < ConfigurationsPerMode; ++n) {
            Chooser c(seed, n);
            putConfiguration(c, n);
            for (const auto& [name, list] : lists()) {
                for (int i = 0; i < list->listCount(); ++i)
                    offered[name] << list->entry(i);
                if (list->listCount() > 0) chosen[name] << list->text();
            }
            QList<const UpDown*> numbers{w->outputs.UpDown1};
            for (const int k : {1, 5, 2, 6, 3, 7})
                numbers << w->outputs.upVitc1[k];
            for (int i = 0; i < w->windows.windowRows.count(); ++i)
                numbers << w->windows.udVer(i) << w->windows.udHor(i);
            if (std::any_of(numbers.cbegin(), numbers.cend(), outsideItsLimits)) ++outsideLimits;
            const ConfigFileContents put = GatherConfigFile(*w);
            const ConfigFileContents read = saveNewOpen(QStringLiteral("trip.qmk"));
            const QStringList differ = differences(put, read);
            QVERIFY2(differ.isEmpty(), qPrintable(QStringLiteral("configuration %1:\n").arg(n) +
                                                  differ.join(QLatin1Char('\n'))));
            QVERIFY(state().IsSaved);
            for (const int k : {1, 5, 2, 6, 3, 7})
                QCOMPARE(w->outputs.tLineNumber[k]->text(),
                         QString::number(std::abs(w->outputs.upVitc1[k]->value())));
        }
        qInfo("%d configurations in %lld ms, %d with a number outside its limits",
              ConfigurationsPerMode, clock.elapsed(), outsideLimits);
        QVERIFY(outsideLimits > 0);
        for (auto it = offered.cbegin(); it != offered.cend(); ++it)
            QVERIFY2(chosen[it.key()] == it.value(),
                     qPrintable(it.key() + QStringLiteral(": not every entry was chosen")));
    }

    // The two cases found by hand: a source the list offers under a name that is also an old
    // name of another entry, and VITC lines set by hand with duplicates on.
    void sourceOfferedUnderAnOldName() {
        start(QStringLiteral("HD Video Downconvert"));
        ComboList* vitc1 = w->outputs.comTB[2];
        bool found = false;
        for (int i = 0; i < vitc1->listCount() && !found; ++i)
            if (vitc1->entry(i) == QStringLiteral("Video Recorder Time")) {
                vitc1->setListIndex(i);
                found = true;
            }
        QVERIFY(found);
        QCOMPARE(saveNewOpen(QStringLiteral("recorder.qmk")).OutputVitc1TimeBit,
                 QStringLiteral("Video Recorder Time"));
        QCOMPARE(vitc1->text(), QStringLiteral("Video Recorder Time"));
    }

    void handSetLinesWithDuplicates() {
        start(QStringLiteral("Test"));
        w->oVITC->setValue(2, true);
        w->outputs.chDups->setValue(1);
        w->outputs.upVitc1[1]->setValue(14);
        w->outputs.upVitc1[2]->setValue(18);
        w->outputs.upVitc1[3]->setValue(20);
        const ConfigFileContents put = GatherConfigFile(*w);
        QCOMPARE(put.Vitc2Line, 18);
        QCOMPARE(put.Vitc3Line, 20);
        const ConfigFileContents read = saveNewOpen(QStringLiteral("lines.qmk"));
        QCOMPARE(read.Vitc1Line, 14);
        QCOMPARE(read.Vitc2Line, 18);
        QCOMPARE(read.Vitc3Line, 20);
        QCOMPARE(differences(put, read), QStringList());
        // The rules still run for the operator's own changes afterwards.
        w->outputs.upVitc1[1]->setValue(12);
        QCOMPARE(w->outputs.upVitc1[2]->value(), 13);
        QCOMPARE(w->outputs.upVitc1[3]->value(), 14);
    }
};

QM_UI_TEST_MAIN(FileRoundTripTest)
#include "tst_file_round_trip.moc"
