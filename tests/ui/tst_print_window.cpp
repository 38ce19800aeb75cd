// The printed sheet of the real main window, loaded from the shipped reference database:
// what the sheet copies from the window, the parameter value texts, and File > Print
// producing the two pages as PDF files.
#include "UiTestSupport.h"
#include "files/print/PrintForm.h"
#include "model/SharedState.h"
#include "support/PdfPages.h"
#include "ui/controls/Visibility.h"
#include "ui/main/FrmStart.h"
#include "ui/main/PrintConfiguration.h"
#include "ui/main/StartupEnvironment.h"
#include "ui/main/UiTimings.h"

#include <QFile>
#include <QLocale>
#include <QTest>
#include <memory>

using namespace qm;
using namespace qm::test;

namespace {
const QStringList HiddenClassDescriptions = {"Serial Unit Address", "Serial Baud Rate Code",
                                             "Factory DAC Gain Trim", "Factory DAC Offset Trim",
                                             "Factory Test Mode"};
} // namespace

class PrintWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir appDir;
    std::unique_ptr<FrmStart> w;
    std::unique_ptr<FixedPrintDate> date;

private slots:
    void initTestCase() {
        uiTimings().link.dPause = 40;
        QVERIFY(QFile::copy(qEnvironmentVariable("QM_BIN_DIR") + "/nerlsys.mdb",
                            appDir.filePath("nerlsys.mdb")));
        startupEnvironment().programFolder = appDir.path();
        date = std::make_unique<FixedPrintDate>(QDate(2025, 11, 30));
    }

    // The shipped database in "HD Video Downconvert", where only seven windows show.
    void init() {
        resetState();
        startupEnvironment().commandLine = QStringLiteral("HD Video Downconvert");
        ScriptedPrompts prompts;
        w = std::make_unique<FrmStart>();
        w->link.setSerialLine(std::make_unique<FakeSerialLine>());
        w->Form_Load();
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
    }
    void cleanup() { w.reset(); }
    void cleanupTestCase() { date.reset(); }

    void sheetCopiesTheWindow() {
        w->oVITC->setValue(2, true);
        w->setPanelText(4, QStringLiteral("HD7380Q"));
        w->mnuCom3_Click();
        const SheetSource s = gatherSheetSource(*w);
        QCOMPARE(s.title, w->windowTitle());
        QCOMPARE(s.vitcLines, (std::array<bool, 3>{false, false, true}));
        QCOMPARE(s.identity, QStringLiteral("HD7380Q"));
        QCOMPARE(s.portChecked, (std::array<bool, 4>{false, false, true, false}));
        QCOMPARE(s.videoStandard, w->comVS->text());
        QCOMPARE(s.timeBits[2], w->outputs.comTB[2]->text());
        QCOMPARE(s.lineNumbers[1], w->outputs.tLineNumber[1]->text());
        QCOMPARE(s.valueCaption, QStringLiteral("Value (Dec)"));

        const QList<WindowRecord>& windows = state().CharWindows;
        QCOMPARE(s.windows.size(), windows.size());
        QStringList shown;
        for (int n = 0; n < s.windows.size(); ++n) {
            QCOMPARE(s.windows[n].name, windows[n].Name);
            QCOMPARE(s.windows[n].shown, isShown(w->windows.lName(n)));
            QCOMPARE(s.windows[n].onOff, w->windows.chOnOff(n)->value());
            if (s.windows[n].shown) shown << s.windows[n].name;
        }
        QCOMPARE(shown, (QStringList{"Video Timecode", "Video User Bits", "PullDown", "Text",
                                     "Debug", "Debug2", "Debug3"}));
        QCOMPARE(s.parameters.size(), state().ParameterList.size());
        QCOMPARE(s.parameters[7].description, state().ParameterList[7].Description);
    }

    // A grid row's own text when it has one; else the entry's value in the display base.
    void shownParameterValue_data() {
        QTest::addColumn<QString>("rowText");
        QTest::addColumn<QString>("base");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("row text") << "77"
                                  << "Hex" << 5 << "77";
        QTest::newRow("decimal") << ""
                                 << "Dec" << -2 << "-2";
        QTest::newRow("hexadecimal") << ""
                                     << "Hex" << 255 << "FF";
        QTest::newRow("negative hexadecimal") << ""
                                              << "Hex" << -2 << "FFFFFFFE";
        QTest::newRow("only Dec is decimal") << ""
                                             << "dec" << 10 << "A";
    }
    void shownParameterValue() {
        QFETCH(QString, rowText);
        QFETCH(QString, base);
        QFETCH(int, value);
        QFETCH(QString, expected);
        state().ParDisType = base;
        state().ParameterList[3].Value = qint16(value);
        w->parameters.tVal(3).setText(rowText);
        QCOMPARE(qm::shownParameterValue(*w, 3), expected);
    }

    // File > Print: two one-page jobs, page 1 as the window shows it, page 2 the parameters
    // without classes 1 and 25, every shipped row on the page.
    void fileMenuPrintsTheSheet_data() {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<bool>("sdi");
        QTest::newRow("HD7380") << "HD7380" << false;
        QTest::newRow("HD7380Q") << "HD7380Q" << true;
    }
    void fileMenuPrintsTheSheet() {
        QFETCH(QString, identity);
        QFETCH(bool, sdi);
        QVERIFY2(PdfPages::toolsPresent(), "poppler-utils (pdftotext, pdfinfo) is not installed");
        w->setPanelText(4, identity);
        PdfPages pdf;
        ScriptedPrompts prompts; // a printed sheet shows no box
        w->mnuPrint->trigger();
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        QCOMPARE(pdf.printed(), 2);
        const QString date = QLocale::system().toString(QDate(2025, 11, 30), QLocale::ShortFormat);

        const QString page1 = pdf.text(1);
        QVERIFY(page1.contains(w->windowTitle()));
        QVERIFY(page1.contains(date));
        QVERIFY(page1.contains(w->comVS->text()));
        QVERIFY(page1.contains(w->outputs.comTB[0]->text()));
        for (const char* name : {"Video Timecode", "Video User Bits", "PullDown", "Debug3"})
            QVERIFY2(page1.contains(QLatin1String(name)), name);
        for (const char* name : {"Audio Timecode", "KeyKode", "Camera Roll"}) // greyed rows
            QVERIFY2(!page1.contains(QLatin1String(name)), name);
        QCOMPARE(page1.contains(QStringLiteral("SDI Program Out")), sdi);
        QCOMPARE(page1.contains(QStringLiteral("Processing Mode:")), sdi);
        QVERIFY(page1.contains(QStringLiteral("Aspect Ratio:")));

        const QString page2 = pdf.text(2);
        QVERIFY(page2.contains(QStringLiteral("Page 2 of 2")));
        for (const ParameterRecord& p : state().ParameterList) {
            const bool printed = !HiddenClassDescriptions.contains(p.Description);
            QVERIFY2(page2.contains(p.Description) == printed, qPrintable(p.Description));
        }
        // The last row stands above the footer, on a line of its own.
        const QStringList lines = page2.split(QLatin1Char('\n'));
        const auto lineOf = [&](const QString& text) {
            for (int i = 0; i < lines.size(); ++i)
                if (lines[i].contains(text)) return i;
            return -1;
        };
        const int lastRow = lineOf(QStringLiteral("KeyKode Offset (perfs)"));
        QVERIFY(lastRow >= 0);
        QVERIFY(lastRow < lineOf(QStringLiteral("Page 2 of 2")));
    }

    // A sheet that does not reach the printer says so, once, whether there is no printer or
    // the printer does not take the pages; interactive mode is suspended meanwhile and resumed.
    void printThatFailsSaysSo_data() {
        QTest::addColumn<bool>("printerPresent");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("jobs");
        QTest::newRow("no printer") << false << NoPrinterMessage << 1;
        QTest::newRow("printer refuses the pages") << true << PrintFailedMessage << 2;
    }
    void printThatFailsSaysSo() {
        QFETCH(bool, printerPresent);
        QFETCH(QString, message);
        QFETCH(int, jobs);
        int asked = 0;
        const PrinterFactory previous = setPrinterFactory([&]() -> std::unique_ptr<QPrinter> {
            ++asked;
            if (!printerPresent) return nullptr;
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(appDir.filePath(QStringLiteral("no such folder/page.pdf")));
            return printer;
        });
        w->mnuInter->setCheckMark(true);
        w->mnuOff->setCheckMark(false);
        ScriptedPrompts prompts;
        prompts.expect(message);
        QStringList panel3; // panel 3 as each box shows
        PromptHandler scripted;
        scripted = setPromptHandler([&](const Prompt& p) {
            panel3 << w->panelText(3);
            return scripted(p);
        });
        w->mnuPrint->trigger();
        setPromptHandler(scripted);
        setPrinterFactory(previous);
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        QCOMPARE(asked, jobs);
        QCOMPARE(panel3, QStringList{QStringLiteral("Interactive mode disabled ")});
        QCOMPARE(w->panelText(3), QStringLiteral("Interactive mode enabled "));
        QVERIFY(!isPrintFormLoaded());
    }
};

QM_UI_TEST_MAIN(PrintWindowTest)
#include "tst_print_window.moc"
