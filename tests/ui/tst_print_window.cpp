// The printed sheet of the real main window, loaded from the shipped reference database:
// what the sheet copies from the window, the parameter value texts, and File > Print
// producing its pages as PDF files.
#include "UiTestSupport.h"
#include "files/print/PrintForm.h"
#include "model/SharedState.h"
#include "support/PdfPages.h"
#include "ui/controls/Visibility.h"
#include "ui/main/FrmStart.h"
#include "ui/main/ParameterMaintenance.h"
#include "ui/main/ParameterValueText.h"
#include "ui/main/PrintConfiguration.h"
#include "ui/main/StartupEnvironment.h"
#include "ui/main/UiTimings.h"

#include <QFile>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>
#include <QTest>
#include <memory>

using namespace qm;
using namespace qm::test;

namespace {
const QStringList HiddenClassDescriptions = {"Serial Unit Address", "Serial Baud Rate Code",
                                             "Factory DAC Gain Trim", "Factory DAC Offset Trim",
                                             "Factory Test Mode"};
const QString Added = QStringLiteral("The new parameter has been added to this configuration.");

// The identification reply naming `model`, as the device sends it.
QByteArray identificationReply(const QString& model) {
    const quint8 identity = model == QLatin1String("HD7380Q") ? 0x20 : 0x02;
    return DeviceLink::BuildFrame(
        QList<quint8>{SystemAddress, SystemId, IdentificationCode, identity});
}
} // namespace

class PrintWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir appDir;
    std::unique_ptr<FrmStart> w;
    FakeSerialLine* line = nullptr;
    std::unique_ptr<FixedPrintDate> date;

    // The link identifies `model`: the device answers the identification request with it.
    void identify(const QString& model) {
        QVERIFY(w->link.MayStartNow());
        line->answer = identificationReply(model);
        w->link.WhenIdle([this] { w->link.bGetID_Click(); });
        line->answer.clear();
        QCOMPARE(w->link.DeviceModel(), model);
    }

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
        auto fake = std::make_unique<FakeSerialLine>();
        line = fake.get();
        w->link.setSerialLine(std::move(fake));
        w->Form_Load();
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
    }
    void cleanup() { w.reset(); }
    void cleanupTestCase() { date.reset(); }

    void sheetCopiesTheWindow() {
        w->oVITC->setValue(2, true);
        w->mnuCom3_Click();
        identify(QStringLiteral("HD7380Q"));
        // The sheet names the device the link identified, whatever panel 4 shows by now.
        w->setPanelText(4, QStringLiteral("File mine Saved "));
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

    // The sheet prints the model panel 4 shows: the last one an identification named, kept
    // when the program goes offline, the port closes or a later identification fails, replaced
    // when one names another model. What is sent still goes by the link's own identity.
    void sheetNamesTheModelLastIdentified_data() {
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<QString>("linkIdentity");
        QTest::newRow("nothing more") << ""
                                      << "HD7380Q"
                                      << "HD7380Q";
        QTest::newRow("Mode > OffLine") << "offline"
                                        << "HD7380Q"
                                        << "";
        QTest::newRow("the port closed") << "closed"
                                         << "HD7380Q"
                                         << "";
        QTest::newRow("an identification unanswered") << "failed"
                                                      << "HD7380Q"
                                                      << "";
        QTest::newRow("another model identified") << "HD7380"
                                                  << "HD7380"
                                                  << "HD7380";
    }
    void sheetNamesTheModelLastIdentified() {
        QFETCH(QString, after);
        QCOMPARE(gatherSheetSource(*w).identity, QString()); // none identified yet
        identify(QStringLiteral("HD7380Q"));
        ScriptedPrompts prompts;
        if (after == "offline") w->mnuOff_Click();
        if (after == "closed") w->link.ClosePort(1);
        if (after == "failed") {
            prompts.expect("Ensure that the PC is properly connected and the proper Com Port is "
                           "selected from the Options Menu.");
            w->link.WhenIdle([this] { w->link.bGetID_Click(); });
        }
        if (after == "HD7380") identify(after);
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        QTEST(gatherSheetSource(*w).identity, "printed");
        QTEST(w->link.DeviceModel(), "linkIdentity");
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

    // File > Print: one one-page job per page, page 1 as the window shows it, then the
    // parameters without classes 1 and 25 over as many pages as they need (the shipped list
    // fills page 2), every printed row on one page only and above its footer.
    void fileMenuPrintsTheSheet_data() {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<bool>("sdi");
        QTest::addColumn<int>("added"); // parameters added to the shipped list
        QTest::addColumn<int>("pages");
        QTest::newRow("HD7380") << "HD7380" << false << 0 << 2;
        QTest::newRow("HD7380Q") << "HD7380Q" << true << 0 << 2;
        QTest::newRow("12 parameters added") << "HD7380" << false << 12 << 3;
    }
    void fileMenuPrintsTheSheet() {
        QFETCH(QString, identity);
        QFETCH(bool, sdi);
        QFETCH(int, added);
        QFETCH(int, pages);
        QVERIFY2(PdfPages::toolsPresent(), "poppler-utils (pdftotext, pdfinfo) is not installed");
        {
            ScriptedPrompts prompts;
            for (int n = 0; n < added; ++n) {
                prompts.expect(Added);
                AddParameter(*w, qint16(n), 30, QStringLiteral("Added parameter %1").arg(n),
                             qint16(100 + n));
            }
            QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        }
        identify(identity);
        PdfPages pdf;
        ScriptedPrompts prompts; // a printed sheet shows no box
        w->mnuPrint->trigger();
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        QCOMPARE(pdf.printed(), pages);
        const QString date = QLocale::system().toString(QDate(2025, 11, 30), QLocale::ShortFormat);

        const QString page1 = pdf.text(1);
        QVERIFY(page1.contains(w->windowTitle()));
        QVERIFY(page1.contains(date));
        QVERIFY(page1.contains(QStringLiteral("Page 1 of %1").arg(pages)));
        QVERIFY(page1.contains(w->comVS->text()));
        QVERIFY(page1.contains(w->outputs.comTB[0]->text()));
        for (const char* name : {"Video Timecode", "Video User Bits", "PullDown", "Debug3"})
            QVERIFY2(page1.contains(QLatin1String(name)), name);
        for (const char* name : {"Audio Timecode", "KeyKode", "Camera Roll"}) // greyed rows
            QVERIFY2(!page1.contains(QLatin1String(name)), name);
        QCOMPARE(page1.contains(QStringLiteral("SDI Program Out")), sdi);
        QCOMPARE(page1.contains(QStringLiteral("Processing Mode:")), sdi);
        QVERIFY(page1.contains(QStringLiteral("Aspect Ratio:")));

        // Each description on the page that prints it, on a line above that page's footer.
        QMap<QString, int> pageOf;
        for (int page = 2; page <= pages; ++page) {
            const QStringList lines = pdf.text(page).split(QLatin1Char('\n'));
            const QString footer = QStringLiteral("Page %1 of %2").arg(page).arg(pages);
            int footerLine = -1;
            for (int l = 0; l < lines.size(); ++l)
                if (lines[l].contains(footer)) footerLine = l;
            QVERIFY2(footerLine >= 0, qPrintable(footer));
            QVERIFY(lines.join(QLatin1Char('\n')).contains(w->windowTitle()));
            for (const ParameterRecord& p : state().ParameterList)
                for (int l = 0; l < lines.size(); ++l)
                    // The description column: a whole description, before the column gap.
                    if (lines[l].contains(QRegularExpression(
                            QStringLiteral("(?<!\\S)%1(?= {2,}|$)")
                                .arg(QRegularExpression::escape(p.Description))))) {
                        QVERIFY2(!pageOf.contains(p.Description), qPrintable(p.Description));
                        QVERIFY2(l < footerLine, qPrintable(p.Description));
                        pageOf[p.Description] = page;
                    }
        }
        for (const ParameterRecord& p : state().ParameterList) {
            const bool printed = !HiddenClassDescriptions.contains(p.Description);
            QVERIFY2(pageOf.contains(p.Description) == printed, qPrintable(p.Description));
        }
        if (added > 0) QCOMPARE(pageOf.value(QStringLiteral("Added parameter 11")), pages);
    }

    // Every printed entry carries its own value, also one whose grid row is hidden: a class-1
    // parameter sorted to the top by Description is entry 0, printed in the first row whatever
    // its class, while its hidden row still holds the text of the entry it showed before.
    void everyEntryPrintsItsOwnValue_data() {
        QTest::addColumn<bool>("hexadecimal");
        QTest::addColumn<QString>("value");
        QTest::newRow("decimal") << false << "77";
        QTest::newRow("hexadecimal") << true << "4D";
    }
    void everyEntryPrintsItsOwnValue() {
        QFETCH(bool, hexadecimal);
        QFETCH(QString, value);
        {
            ScriptedPrompts prompts;
            prompts.expect(Added);
            AddParameter(*w, 9, 1, QStringLiteral("AAA first"), 77);
            QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        }
        w->bDesc_Click();
        if (hexadecimal) w->bValue_Click();
        const QList<ParameterRecord>& list = state().ParameterList;
        QCOMPARE(list[0].Description, QStringLiteral("AAA first"));
        QVERIFY(!w->parameterRowShowsRecord(0));

        const SheetSource s = gatherSheetSource(*w);
        QCOMPARE(s.parameters.size(), list.size());
        for (int i = 0; i < list.size(); ++i)
            QVERIFY2(s.parameters[i].valueText ==
                         ParameterValueText(list[i].Value, state().ParDisType),
                     qPrintable(list[i].Description));

        QVERIFY2(PdfPages::toolsPresent(), "poppler-utils (pdftotext, pdfinfo) is not installed");
        PdfPages pdf;
        w->mnuPrint->trigger();
        QVERIFY(pdf.printed() >= 2);
        const QRegularExpression firstRow(QStringLiteral("\\b1 +9 +AAA first +%1\\b").arg(value));
        QVERIFY2(pdf.text(2).contains(firstRow), qPrintable(pdf.text(2)));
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
        setInteractive(*w, true);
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
