// What the program saves opens back into the same editors. Many configurations, each made in
// the editors as an operator would make it (every entry of every list, every VITC line count
// with duplicates and synchronisation on and off, lines within their limits, window rows, the
// slate, the message, parameter values and an added parameter), are saved with Save As, then
// File > New, then File > Open, and the editors are compared with what was put in, field by
// field. Each operating mode of the shipped reference data takes part.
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

    static void setWithin(UpDown* spin, Chooser& c) {
        spin->setValue(c.between(spin->lowest(), spin->highest()));
    }

    // One configuration, put in in the order an operator works down the pages: a standard
    // before the lines and positions it limits, the character size before the positions.
    void putConfiguration(Chooser& c, int n) {
        OutputsPage& o = w->outputs;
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
        // not following another line) at random; a line out of reach that a new standard left
        // outside its limits (a standard changes only the ranges) as the operator would have
        // set it under this standard. The reader brings a stored line outside the limits to the
        // nearest one, so valid configurations keep every line within them.
        for (const int k : {1, 5, 2, 6, 3, 7}) {
            UpDown* line = o.upVitc1[k];
            const QWidget* frame = k == 2 || k == 6   ? o.fVITC2
                                   : k == 3 || k == 7 ? o.fVITC3
                                                      : o.fVITC1;
            const bool reachable = isShown(frame) && isShown(line) && line->isEnabled();
            const bool outside = line->value() < line->lowest() || line->value() > line->highest();
            if ((reachable && c.coin()) || outside) setWithin(line, c);
        }
        o.chEnable->setValue(c.coin() ? 1 : 0);
        setWithin(o.UpDown1, c);
        // The character inserter's menu marks, as a device's acknowledgement leaves them.
        const bool charOn = c.coin();
        w->mnuCharOn->setCheckMark(charOn);
        w->mnuCharOff->setCheckMark(!charOn);

        WindowsPage& win = w->windows;
        for (int k = 0; k <= 4; ++k)
            choose(win.ComWin[k], c, 11 + k);
        setWithin(win.UDDur, c);
        win.chPrev->setValue(c.coin() ? 1 : 0);
        win.tWinMess->setText(c.coin() ? c.text(20) : QString());
        // The processing modes are those of the standard: their turn is the standard's.
        choose(w->downConverter.ComDownConv[0], c, 16, n / std::max(1, w->comVS->listCount()));
        for (int k = 1; k <= 2; ++k)
            choose(w->downConverter.ComDownConv[k], c, 16 + k);

        for (int i = 0; i < win.windowRows.count(); ++i) {
            if (!isShown(win.lName(i)) || !c.coin()) continue;
            for (CheckBox* box :
                 {win.chSlate(i), win.chOnOff(i), win.chField(i), win.chSym(i), win.chDblSize(i)})
                if (box->isEnabled()) box->setValue(c.coin() ? 1 : 0);
            setWithin(win.udVer(i), c);
            setWithin(win.udHor(i), c);
        }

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
        for (int n = 0; n < ConfigurationsPerMode; ++n) {
            Chooser c(seed, n);
            putConfiguration(c, n);
            for (const auto& [name, list] : lists()) {
                for (int i = 0; i < list->listCount(); ++i)
                    offered[name] << list->entry(i);
                if (list->listCount() > 0) chosen[name] << list->text();
            }
            for (const int k : {1, 5, 2, 6, 3, 7}) {
                const UpDown* line = w->outputs.upVitc1[k];
                QVERIFY2(line->value() >= line->lowest() && line->value() <= line->highest(),
                         qPrintable(QStringLiteral("configuration %1 line %2").arg(n).arg(k)));
            }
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
        qInfo("%d configurations in %lld ms", ConfigurationsPerMode, clock.elapsed());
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
