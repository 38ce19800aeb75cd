// The printed sheet from a sheet's values: page 1's fields, sections by hardware identity and
// VITC mode, the port field, the window table with greyed rows, page 2's parameter rows and
// sizing, the parameter pages of long lists, the print form's life cycle, and the pages as
// text read back from their PDFs.
#include "files/print/PrintForm.h"
#include "files/print/PrintService.h"
#include "files/print/PrintSheet.h"
#include "support/PdfPages.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTest>

using namespace qm;
using namespace qm::test;

namespace {

// A window whose every field reads differently, so a mix-up shows.
SheetSource sample() {
    SheetSource s;
    s.title = QStringLiteral("7380 Quillomark - Sample");
    // Time and user bits carry their index, so a field filled from the wrong slot shows a
    // different number.
    for (int k = 0; k < 5; ++k) {
        s.timeBits[k] = QStringLiteral("Time%1").arg(k);
        s.userBits[k] = QStringLiteral("User%1").arg(k);
    }
    // Line numbers read 10 to 17, so lineNumbers[k] is always 10 + k and each slot's source can be
    // read off the printed text.
    for (int k = 0; k < 8; ++k)
        s.lineNumbers[k] = QString::number(10 + k);
    // Check box values are 0, 1 or 2, and chDups takes 2, the greyed state, so the test can show
    // it is copied through unchanged.
    s.chEnable = 1;
    s.chVITC = 1;
    s.chDups = 2;
    s.chSync = 0;
    s.chPrev = 1;
    // Only the second entry is set, which selects two-line VITC mode: the sheet prints "2 Line"
    // and hides the third VITC frame.
    s.vitcLines = {false, true, false};
    s.videoStandard = QStringLiteral("1080i/59.94");
    // Com3 is checked while serialPort says 2, and a checked entry takes precedence, so page 1
    // prints "3".
    s.serialPort = 2;
    s.portChecked = {false, false, true, false};
    // The order is aspect ratio, slate mode, style, size and SDI standard, as the field checks
    // below map them.
    s.windowLists = {QStringLiteral("Letterbox"), QStringLiteral("Slate On"),
                     QStringLiteral("White on Black"), QStringLiteral("Large"),
                     QStringLiteral("SD 525")};
    s.windowMessage = QStringLiteral("HELLO");
    // The identity ends in "7380Q", so page 1 prints the SDI section and the full down converter.
    s.identity = QStringLiteral("HD7380Q");
    s.downConverter = {QStringLiteral("Field Merge"), QStringLiteral("Sharp H"),
                       QStringLiteral("Soft V")};
    // A window's on value sets its on/off and field columns, slate takes the opposite, and
    // vertical and horizontal become "2" or "3" followed by it: an on window reads 21 and 31.
    const auto window = [](const char* name, bool shown, int on) {
        SheetSource::WindowRow w;
        w.shown = shown;
        w.name = QLatin1String(name);
        w.onOff = on;
        w.slate = 1 - on;
        w.field = on;
        w.symbol = 2;
        w.doubleHeight = 0;
        w.vertical = QStringLiteral("2%1").arg(on);
        w.horizontal = QStringLiteral("3%1").arg(on);
        return w;
    };
    // The hidden KeyKode window sits between two shown ones, so its greyed row has filled rows on
    // both sides.
    s.windows = {window("Video Timecode", true, 1), window("KeyKode", false, 0),
                 window("Text", true, 0)};
    const auto parameter = [](qint16 c, qint16 p, const char* d, const char* v) {
        return SheetSource::Parameter{c, p, QLatin1String(d), QLatin1String(v)};
    };
    // Entry 0 has class 25 but still fills the design row; after it, classes 1 and 25 are left
    // out, so only entries 2, 4 and 6 print.
    s.parameters = {parameter(25, 9, "First Entry", "1F"),
                    parameter(1, 1, "Serial Address", "2"),
                    parameter(0, 2, "Genlock Timing", "FFFFFFFE"),
                    parameter(25, 2, "Factory Trim", "C"),
                    parameter(2, 1, "LTC Enable", "1"),
                    parameter(1, 2, "Baud Code", "3"),
                    parameter(9, 1, "Film Rate", "18")};
    // The value column's caption comes from the source and is copied into bValue on the parameter
    // pages.
    s.valueCaption = QStringLiteral("Value (Hex)");
    return s;
}

SheetSource::WindowRow shownWindow(const QString& name) {
    // Only the name and the shown flag are set; every other column keeps its default.
    SheetSource::WindowRow w;
    w.shown = true;
    w.name = name;
    return w;
}

int lineY(const PrintControl* rule) {
    // Rules in these tests are horizontal, so the start point's y is the rule's height on the
    // page.
    return rule->line.y1();
}

// A parameter list with `printed` printed rows "Row 0" to "Row n": entry 0 of class 1 (printed
// all the same), and after every `hiddenEvery`-th row (0: none) an entry of class 1 or 25.
SheetSource longList(int printed, int hiddenEvery) {
    // Starting from the sample keeps the title and the other header fields the parameter pages
    // print.
    SheetSource s = sample();
    s.parameters.clear();
    for (int n = 0; n < printed; ++n) {
        // Entry 0 gets class 1, normally left out, to show the design row prints it anyway; the
        // others get classes 2 to 21, which always print.
        const qint16 parameterClass = n == 0 ? 1 : qint16(2 + n % 20);
        // The parameter number is n / 20, so rows 0 to 19 carry 0 and rows 20 to 39 carry 1.
        s.parameters << SheetSource::Parameter{parameterClass, qint16(n / 20),
                                               QStringLiteral("Row %1").arg(n), QString::number(n)};
        // With hiddenEvery 3, hidden entries follow rows 3, 6, 9 and so on, with class 1 after odd
        // rows and class 25 after even rows.
        if (hiddenEvery > 0 && n > 0 && n % hiddenEvery == 0)
            s.parameters << SheetSource::Parameter{qint16(n % 2 ? 1 : 25), qint16(n),
                                                   QStringLiteral("Hidden %1").arg(n), "7"};
    }
    return s;
}

// "Row 0=0", "Row 1=1", ...: every row a list of `printed` rows prints, in order.
QStringList printedRows(int printed) {
    QStringList rows;
    for (int n = 0; n < printed; ++n)
        rows << QStringLiteral("Row %1=%1").arg(n);
    return rows;
}

} // namespace

class PrintSheetTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FixedPrintDate> date;

private slots:
    // The fixed date lives for the whole run, and every date field below expects it.
    void initTestCase() { date = std::make_unique<FixedPrintDate>(QDate(2024, 3, 9)); }
    void cleanupTestCase() { date.reset(); }

    // Every field of page 1 and where it comes from.
    void page1Fields_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        const SheetSource s = sample();
        // Slots 0 to 9 alternate between time and user bits: even slot 2k gets timeBits[k] and odd
        // slot 2k+1 gets userBits[k], so slot 5 shows "User2".
        for (int k = 0; k < 5; ++k) {
            QTest::addRow("tOutbox(%d)", 2 * k) << QString::number(2 * k) << s.timeBits[k];
            QTest::addRow("tOutbox(%d)", 2 * k + 1) << QString::number(2 * k + 1) << s.userBits[k];
        }
        // The line numbers: white flag, then each VITC line and its duplicate.
        const int lines[] = {0, 1, 5, 2, 6, 3, 7};
        // Slots 10 to 16 take lineNumbers 0, 1, 5, 2, 6, 3 and 7, so slot 12 shows "15", the line
        // in entry 5.
        for (int k = 0; k < 7; ++k)
            QTest::addRow("tOutbox(%d)", 10 + k)
                << QString::number(10 + k) << s.lineNumbers[lines[k]];
        // The lists are not copied in order: entries 0 to 3 land in slots 17, 20, 18 and 19.
        QTest::newRow("tOutbox(17) aspect ratio") << "17" << s.windowLists[0];
        QTest::newRow("tOutbox(18) style") << "18" << s.windowLists[2];
        QTest::newRow("tOutbox(19) size") << "19" << s.windowLists[3];
        QTest::newRow("tOutbox(20) slate mode") << "20" << s.windowLists[1];
        QTest::newRow("tOutbox(23) standard") << "23" << s.videoStandard;
        // The expected date uses the machine's own locale, as the sheet does, so the check holds
        // under any locale.
        QTest::newRow("tOutbox(24) date")
            << "24" << QLocale::system().toString(QDate(2024, 3, 9), QLocale::ShortFormat);
        QTest::newRow("tOutbox(25) title") << "25" << s.title;
        // lineNumbers[4] has no tOutbox slot and goes to the separate duration field.
        QTest::newRow("tLineNumber(4) duration") << "tLineNumber4" << s.lineNumbers[4];
        QTest::newRow("tWinMess") << "tWinMess" << s.windowMessage;
        QTest::newRow("TxtSDI") << "TxtSDI" << s.windowLists[4];
        QTest::newRow("TxtNew(0)") << "TxtNew0" << s.downConverter[0];
        QTest::newRow("TxtNew(2)") << "TxtNew2" << s.downConverter[2];
    }
    void page1Fields() {
        QFETCH(QString, field);
        QFETCH(QString, expected);
        FrmPrint form;
        fillPage1(form, sample());
        // Names that are not a named control are taken as a tOutbox index, so "17" selects
        // tOutbox[17].
        const PrintControl* c = field == "tLineNumber4" ? form.tLineNumber4
                                : field == "tWinMess"   ? form.tWinMess
                                : field == "TxtSDI"     ? form.TxtSDI
                                : field == "TxtNew0"    ? form.TxtNew[0]
                                : field == "TxtNew2"    ? form.TxtNew[2]
                                                        : form.tOutbox[field.toInt()];
        QCOMPARE(c->text, expected);
        // With the sample's full identity every listed field prints, including the down converter
        // fields.
        QVERIFY(c->visible);
    }

    void page1CheckBoxes() {
        FrmPrint form;
        fillPage1(form, sample());
        QCOMPARE(form.chEnable->value, 1);
        QCOMPARE(form.chVITC->value, 1);
        QCOMPARE(form.chDups->value, 2); // greyed stays greyed
        QCOMPARE(form.chSync->value, 0);
        QCOMPARE(form.chPrev->value, 1);
        // The sample's seven entries fit on page 2, so the sheet has two pages.
        QCOMPARE(form.lPage->text, QStringLiteral("Page 1 of 2"));
        // Page 1 hides the parameter section, which only the parameter pages show.
        QVERIFY(!form.fParameters->visible);
    }

    // "HD7380Q" (the last five characters) prints the SDI section and the full down
    // converter; any other identity a shortened section in the SDI section's place.
    void downConverterByIdentity_data() {
        // The identity must end in exactly "7380Q", matched with case: "X7380Q" passes, while
        // "hd7380q", "7380" and an empty text do not.
        QTest::addColumn<QString>("identity");
        QTest::addColumn<bool>("full");
        QTest::newRow("HD7380Q") << "HD7380Q" << true;
        QTest::newRow("ends in 7380Q") << "X7380Q" << true;
        QTest::newRow("HD7380") << "HD7380" << false;
        QTest::newRow("DAVE7380") << "DAVE7380" << false;
        QTest::newRow("lower case") << "hd7380q" << false;
        QTest::newRow("shorter than five") << "7380" << false;
        QTest::newRow("empty") << "" << false;
    }
    void downConverterByIdentity() {
        QFETCH(QString, identity);
        QFETCH(bool, full);
        SheetSource s = sample();
        s.identity = identity;
        FrmPrint form;
        fillPage1(form, s);
        QCOMPARE(form.fSDIProgramOut->visible, full);
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(form.TxtNew[k]->visible, full);
            // The labels lMisc[9] to lMisc[11] go with the three down converter fields and are
            // shown or hidden with them.
            QCOMPARE(form.lMisc[9 + k]->visible, full);
            // Hidden fields are also emptied, so nothing is copied into a section that does not
            // print.
            QCOMPARE(form.TxtNew[k]->text, full ? s.downConverter[k] : QString());
        }
        QCOMPARE(form.TxtSDI->text, full ? s.windowLists[4] : QString());
        // The down converter section always prints; only its rectangle changes with the identity.
        QVERIFY(form.fDownConv->visible);
        QCOMPARE(form.tOutbox[17]->text, s.windowLists[0]);
        // The shortened section moves up to 9000 and narrows to 3132, taking the place the SDI
        // section leaves.
        QCOMPARE(form.fDownConv->rect,
                 full ? QRect(30, 9840, 11280, 852) : QRect(30, 9000, 3132, 852));
    }

    void vitcMode_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown"); // fVITC1, fVITC2, fVITC3
        // The option is the index of the single vitcLines entry that is set; -1 sets none.
        QTest::newRow("1 line") << 0 << "1 Line"
                                << "100";
        QTest::newRow("2 lines") << 1 << "2 Line"
                                 << "110";
        QTest::newRow("3 lines") << 2 << "3 Line"
                                 << "111";
        // With no entry set the text stays empty and all three VITC frames keep their design
        // visibility.
        QTest::newRow("none selected: the design") << -1 << ""
                                                   << "111";
    }
    void vitcMode() {
        QFETCH(int, option);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        SheetSource s = sample();
        s.vitcLines = {option == 0, option == 1, option == 2};
        FrmPrint form;
        fillPage1(form, s);
        QCOMPARE(form.tOutbox[21]->text, text);
        QString flags;
        // Each frame adds "1" if shown and "0" if hidden, so two-line mode gives "110".
        for (const PrintControl* f : {form.fVITC1, form.fVITC2, form.fVITC3})
            flags += f->visible ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(flags, shown);
    }

    void commPort_data() {
        QTest::addColumn<int>("checked"); // 1 to 4, 0: no entry checked
        QTest::addColumn<int>("serialPort");
        QTest::addColumn<QString>("text");
        // A checked entry wins over serialPort: Com3 checked with serialPort 1 prints "3".
        QTest::newRow("Com3 checked") << 3 << 1 << "3";
        QTest::newRow("Com1 checked") << 1 << 4 << "1";
        // With no entry checked, serialPort is printed with a leading blank.
        QTest::newRow("none checked") << 0 << 2 << " 2";
    }
    void commPort() {
        QFETCH(int, checked);
        QFETCH(int, serialPort);
        QFETCH(QString, text);
        SheetSource s = sample();
        s.serialPort = serialPort;
        s.portChecked = {checked == 1, checked == 2, checked == 3, checked == 4};
        FrmPrint form;
        fillPage1(form, s);
        QCOMPARE(form.tOutbox[22]->text, text);
    }

    // Row n is window n: a hidden window greys its own row, in all eight columns, and copies
    // nothing; rows after the last window stay blank; windows after the 22nd are not printed.
    void windowTable() {
        SheetSource s = sample();
        // The sample has three windows; W3 to W7 fill rows 3 to 7, and the rows after them stay
        // blank.
        for (int n = 3; n < 8; ++n)
            s.windows << shownWindow(QStringLiteral("W%1").arg(n));
        FrmPrint form;
        fillPage1(form, s);
        const auto cells = [](const PrintWindowRow& r) {
            // A row's eight columns, in table order, so every check below covers the whole row.
            return std::array<const PrintControl*, 8>{r.lName, r.chSlate,   r.chOnOff, r.chField,
                                                      r.chSym, r.chDblSize, r.tVert,   r.tHor};
        };
        const PrintWindowRow& first = form.windowRows[0];
        QCOMPARE(first.lName->text, QStringLiteral("Video Timecode"));
        // This window is on, so it has on/off 1, slate 0 and field 1.
        QCOMPARE(first.chOnOff->value, 1);
        QCOMPARE(first.chSlate->value, 0);
        QCOMPARE(first.chField->value, 1);
        QCOMPARE(first.chSym->value, 2);
        QCOMPARE(first.tVert->text, QStringLiteral("21"));
        QCOMPARE(first.tHor->text, QStringLiteral("31"));
        // The hidden window's row is disabled in every column, yet still visible, with its text
        // and value cleared.
        for (const PrintControl* c : cells(form.windowRows[1])) {
            QVERIFY2(!c->enabled, qPrintable(c->name));
            QVERIFY(c->visible && c->text.isEmpty() && c->value == 0);
        }
        QCOMPARE(form.windowRows[2].lName->text, QStringLiteral("Text"));
        QCOMPARE(form.windowRows[2].chSlate->value, 1);
        // Every other row is enabled, including the blank rows after the last window, so only a
        // hidden window greys a row.
        for (int n = 0; n < FrmPrint::WindowTableRows; ++n) {
            if (n == 1) continue;
            for (const PrintControl* c : cells(form.windowRows[n]))
                QVERIFY(c->enabled);
        }
        QCOMPARE(form.windowRows[7].lName->text, QStringLiteral("W7"));
        for (int n = 8; n < FrmPrint::WindowTableRows; ++n)
            for (const PrintControl* c : cells(form.windowRows[n]))
                QVERIFY(c->text.isEmpty() && c->value == 0);

        // 25 windows: the table's 22 rows, no more.
        SheetSource many = sample();
        // Windows W3 to W24 make 25 in all, but only the 22 table rows receive any, so W22 to W24
        // are dropped.
        for (int n = 3; n < 25; ++n)
            many.windows << shownWindow(QStringLiteral("W%1").arg(n));
        FrmPrint full;
        fillPage1(full, many);
        QCOMPARE(full.windowRows[21].lName->text, QStringLiteral("W21"));
        // Every row's label must start within the position frame's height, so a filled table stays
        // inside its frame.
        for (int n = 0; n < FrmPrint::WindowTableRows; ++n)
            QVERIFY(full.windowRows[n].lName->rect.top() < full.fPosition->rect.height());
    }

    // Page 2: entry 0 in the design row whatever its class; entries of classes 1 and 25 left
    // out with no gap; each row under the rule of the row before; the section sized to its
    // rows; only the page-2 header fields.
    void page2Rows() {
        const SheetSource s = sample();
        FrmPrint form;
        fillPage2(form, s);
        // The sample's seven entries need only one parameter page, so this page is the last.
        QCOMPARE(form.lPage->text, QStringLiteral("Page 2 of 2"));
        QVERIFY(form.fParameters->visible);
        // The page-1 sections and fields are hidden; only the header fields below stay.
        for (const PrintControl* c :
             {form.fAttribs, form.fPosition, form.fCodes, form.fOutputs, form.fVirtual,
              form.fWinMess, form.fDownConv, form.fSDIProgramOut, form.tOutbox[21],
              form.tOutbox[22], form.tOutbox[23], form.lUserBits[5], form.lUserBits[6],
              form.lUserBits[7]})
            QVERIFY2(!c->visible, qPrintable(c->name));
        // Slot 24 holds the print date and slot 25 the title, the same as on page 1.
        QVERIFY(form.tOutbox[24]->visible && form.tOutbox[25]->visible);
        QCOMPARE(form.tOutbox[25]->text, s.title);
        QCOMPARE(form.tOutbox[24]->text,
                 QLocale::system().toString(QDate(2024, 3, 9), QLocale::ShortFormat));
        QCOMPARE(form.bValue->text, QStringLiteral("Value (Hex)"));

        // Entry 0 fills the design row even though its class, 25, is one that is left out
        // everywhere else.
        const PrintParameterRow& zero = form.parameterRows[0];
        QCOMPARE(zero.lClass->text, QStringLiteral("25"));
        QCOMPARE(zero.lDesc->text, QStringLiteral("First Entry"));
        QCOMPARE(zero.tVal->text, QStringLiteral("1F"));
        QVERIFY(zero.lClass->visible);

        // There is one row per entry, hidden ones included; a left-out entry keeps its row but
        // shows none of it.
        QCOMPARE(int(form.parameterRows.size()), s.parameters.size());
        QList<int> shown;
        // The chain of rules starts at the design row's rule, and each printed row is placed under
        // the rule before it.
        int previousRule = lineY(zero.lPara2);
        for (int i = 1; i < s.parameters.size(); ++i) {
            const PrintParameterRow& row = form.parameterRows[i];
            // The class text is set even on hidden rows, so only visibility marks an entry as left
            // out.
            QCOMPARE(row.lClass->text, QString::number(s.parameters[i].parameterClass));
            if (!row.tVal->visible) {
                QVERIFY(!row.lDesc->visible && !row.lPara2->visible && !row.lClass->visible);
                continue;
            }
            shown << i;
            const int top = previousRule + 105; // 7 pixels under the rule before
            for (const PrintControl* c : {row.lClass, row.lParam, row.lDesc, row.tVal})
                QCOMPARE(c->rect.top(), top);
            QCOMPARE(row.lDesc->text, s.parameters[i].description);
            QCOMPARE(row.tVal->text, s.parameters[i].valueText);
            QCOMPARE(row.lParam->text, QString::number(s.parameters[i].parameter));
            // A row with top T and value height H has its rule at T + H + 105, so the next printed
            // row starts at T + H + 210, whatever hidden rows lie between.
            QCOMPARE(lineY(row.lPara2), top + row.tVal->rect.height() + 105);
            QCOMPARE(row.lPara2->line.y2(), lineY(row.lPara2));
            previousRule = lineY(row.lPara2);
        }
        // Entries 1, 3 and 5 have classes 1, 25 and 1 and are left out without a gap.
        QCOMPARE(shown, (QList<int>{2, 4, 6}));

        const int rowsHeight = previousRule + 75; // 5 pixels under the last rule
        QCOMPARE(form.pParIn->rect.height(), rowsHeight);
        // The section is 255 above the rows, the rows' height, and 400 below.
        QCOMPARE(form.fParameters->rect.height(), 255 + rowsHeight + 400);
        QVERIFY(form.pParOut->rect.height() >= 255 + rowsHeight);
        // Three vertical column rules; the second starts at the description column's left edge and
        // the third ends at the value column's left edge.
        QCOMPARE(int(form.lPara1.size()), 3);
        QCOMPARE(form.lPara1[1]->line.x1(), form.bDesc->rect.left());
        QCOMPARE(form.lPara1[2]->line.x2(), form.bValue->rect.left());
        for (const PrintControl* rule : form.lPara1) {
            QVERIFY(rule->visible);
            // Every column rule ends at the rows' height, so the rules stop at the last row
            // instead of running to the foot of the section.
            QCOMPARE(rule->line.y2(), rowsHeight);
        }
    }

    // The shipped list's 24 printed rows fit above the page footer.
    void page2FitsTheShippedRows() {
        SheetSource s = sample();
        s.parameters.clear();
        for (int i = 0; i < 24; ++i)
            s.parameters << SheetSource::Parameter{qint16(2 + i), 1, QStringLiteral("P"), "0"};
        FrmPrint form;
        fillPage2(form, s);
        const int sectionBottom = form.fParameters->rect.top() + form.fParameters->rect.height();
        // The section must end at or above the top of the page footer, so the rows never run into
        // it.
        QVERIFY2(sectionBottom <= form.lPage->rect.top(),
                 qPrintable(QString::number(sectionBottom)));
    }

    // A list longer than page 2 holds goes on over further pages: each with the header, the
    // column headers and the footer counting the sheet's pages, its rows above the footer, and
    // every printed row on exactly one page, in list order. A page break never leaves a page
    // with nothing but hidden entries.
    void longListsGoOnOverFurtherPages_data() {
        QTest::addColumn<int>("printed");
        QTest::addColumn<int>("hiddenEvery");
        QTest::addColumn<int>("pages");
        // An empty list still prints page 2, so a sheet always has at least two pages.
        QTest::newRow("empty list") << 0 << 0 << 2;
        QTest::newRow("one full page") << 24 << 0 << 2;
        // 25 rows exceed the 24 a page holds, so the last row goes on page 3.
        QTest::newRow("one row more") << 25 << 0 << 3;
        QTest::newRow("two full pages") << 48 << 0 << 3;
        // A hidden entry after the 24th row does not start a page 3 that would print no rows.
        QTest::newRow("a full page, then a hidden entry") << 24 << 23 << 2;
        // 76 printed rows split as 24, 24, 24 and 4 over pages 2 to 5; the hidden entries take no
        // room.
        QTest::newRow("hidden entries throughout") << 76 << 3 << 5;
    }
    void longListsGoOnOverFurtherPages() {
        QFETCH(int, printed);
        QFETCH(int, hiddenEvery);
        QFETCH(int, pages);
        // Page counts in these rows assume 24 printed rows a page.
        QCOMPARE(parameterRowsPerPage(), 24);
        const SheetSource s = longList(printed, hiddenEvery);
        const QList<ParameterPageEntries> entries = parameterPages(s);
        // parameterPages lists the entries of each page after the first, so its size plus one is
        // the sheet's page count.
        QCOMPARE(entries.size() + 1, pages);
        FrmPrint first;
        fillPage1(first, s);
        QCOMPARE(first.lPage->text, QStringLiteral("Page 1 of %1").arg(pages));

        QStringList rows;
        for (int page = 2; page <= pages; ++page) {
            FrmPrint form;
            // Each parameter page is filled from the whole split and its own page number.
            fillParameterPage(form, s, entries, page);
            QCOMPARE(form.lPage->text, QStringLiteral("Page %1 of %2").arg(page).arg(pages));
            QVERIFY(form.fParameters->visible && !form.fPosition->visible);
            QCOMPARE(form.tOutbox[25]->text, s.title);
            QCOMPARE(form.bValue->text, s.valueCaption);
            const int sectionBottom =
                form.fParameters->rect.top() + form.fParameters->rect.height();
            // Here the section must end strictly above the footer.
            QVERIFY2(sectionBottom < form.lPage->rect.top(), qPrintable(form.lPage->text));
            int previousRule = -1;
            for (const PrintParameterRow& row : form.parameterRows) {
                const bool designRow = &row == &form.parameterRows.front();
                // The design row counts when it has a description, and the other rows count when
                // their value shows.
                if (designRow ? row.lDesc->text.isEmpty() : !row.tVal->visible) continue;
                // Each printed row starts below the rule of the row before, so rows go down the
                // page in order without overlapping.
                QVERIFY(row.tVal->rect.top() > previousRule);
                previousRule = lineY(row.lPara2);
                rows << row.lDesc->text + QLatin1Char('=') + row.tVal->text;
            }
        }
        // Joined over all pages, the rows must equal the list's printed rows, once each and in
        // order.
        QCOMPARE(rows, printedRows(printed));
    }

    // Each print unloads the form: the next access starts from the design, and a print with
    // no filling prints the design. With no printer nothing is printed, and the outcome says so.
    void printFormLifeCycle() {
        // pdf counts the prints made while it exists and reads back each one's text, numbered from
        // 1.
        PdfPages pdf;
        // Filling through frmPrint() loads the form, which the next check relies on.
        fillPage2(frmPrint(), sample());
        QVERIFY(isPrintFormLoaded());
        // Printing unloads the form, so the next access starts again from the design.
        fprintconfig();
        QVERIFY(!isPrintFormLoaded());
        fprintconfig(); // loaded from its design and printed as it is
        QCOMPARE(pdf.printed(), 2);
        // The count is checked before this, so it holds even when the tools are missing; only
        // reading the text needs them.
        QVERIFY2(PdfPages::toolsPresent(), "poppler-utils (pdftotext, pdfinfo) is not installed");
        QVERIFY(pdf.text(1).contains(QStringLiteral("Page 2 of 2")));
        const QString design = pdf.text(2);
        QVERIFY(design.contains(QStringLiteral("Page 1 of 2")));
        QVERIFY(design.contains(QStringLiteral("Active Window Position")));
        QVERIFY(!design.contains(QStringLiteral("Value (Dec)"))); // page 2's table is hidden
        QVERIFY(!design.contains(QStringLiteral("Genlock")));

        // A factory that returns no printer makes PrintConfiguration report NoPrinter; the
        // previous factory is put back at once.
        const PrinterFactory previous = setPrinterFactory([] { return nullptr; });
        QCOMPARE(PrintConfiguration(sample()), PrintOutcome::NoPrinter);
        setPrinterFactory(previous);
        // A print with no printer still leaves the form unloaded.
        QVERIFY(!isPrintFormLoaded());
    }

    // Both pages through the program's print path into PDF files: one page each, drawn as
    // text the PDF keeps.
    void bothPagesAsPrinted() {
        QVERIFY2(PdfPages::toolsPresent(), "poppler-utils (pdftotext, pdfinfo) is not installed");
        PdfPages pdf;
        // PrintConfiguration prints page 1 and the single parameter page, one PDF each.
        QCOMPARE(PrintConfiguration(sample()), PrintOutcome::Printed);
        QCOMPARE(pdf.printed(), 2);
        QCOMPARE(pdf.pageCount(1), 1);
        QCOMPARE(pdf.pageCount(2), 1);
        // The expected date follows the machine's locale, as the sheet does.
        const QString date = QLocale::system().toString(QDate(2024, 3, 9), QLocale::ShortFormat);

        const QString page1 = pdf.text(1);
        for (const char* expected : {"Mode Name:",
                                     "7380 Quillomark - Sample",
                                     "Date Printed:",
                                     "VITC Mode:",
                                     "2 Line",
                                     "Comm Port:",
                                     "Video Standard:",
                                     "1080i/59.94",
                                     "Inputs",
                                     "Active Outputs",
                                     "VITC 1st Line",
                                     "VITC 2nd Line",
                                     "White Flag",
                                     "Time0",
                                     "User2",
                                     "Attributes",
                                     "White on Black",
                                     "Virtual Slate",
                                     "Duration (frs):",
                                     "HELLO",
                                     "SDI Program Out",
                                     "SD 525",
                                     "Down Converter",
                                     "Processing Mode:",
                                     "Field Merge",
                                     "Soft V",
                                     "Active Window Position",
                                     "Dbl",
                                     "Horizontal",
                                     "Video Timecode",
                                     "Page 1 of 2"})
            QVERIFY2(page1.contains(QLatin1String(expected)), expected);
        QVERIFY(page1.contains(date));
        QVERIFY(!page1.contains(QStringLiteral("VITC 3rd Line"))); // two-line mode
        // The parameter section is hidden on page 1, so its heading does not appear.
        QVERIFY(!page1.contains(QStringLiteral("Parameters")));
        QVERIFY(!page1.contains(QStringLiteral("KeyKode"))); // greyed row: nothing copied

        const QString page2 = pdf.text(2);
        for (const char* expected :
             {"Mode Name:", "7380 Quillomark - Sample", "Date Printed:", "Parameters", "Class",
              "Description", "Value (Hex)", "FFFFFFFE", "Page 2 of 2"})
            QVERIFY2(page2.contains(QLatin1String(expected)), expected);
        QVERIFY(page2.contains(date));
        // Page-1 fields and the entries of classes 1 and 25 must not appear on the parameter page.
        for (const char* absent : {"VITC Mode:", "Comm Port:", "Video Standard:", "Active Outputs",
                                   "Serial Address", "Factory Trim", "Baud Code"})
            QVERIFY2(!page2.contains(QLatin1String(absent)), absent);
        // Rows in list order, one per line, with their numbers and values.
        const QStringList rows = {"25 +9 +First Entry +1F", "0 +2 +Genlock Timing +FFFFFFFE",
                                  "2 +1 +LTC Enable +1", "9 +1 +Film Rate +18"};
        // Each search starts at the end of the previous match, so the rows must appear in this
        // order; " +" allows any spacing the text extraction puts between columns.
        int at = 0;
        for (const QString& row : rows) {
            const QRegularExpressionMatch m = QRegularExpression(row).match(page2, at);
            QVERIFY2(m.hasMatch(), qPrintable(row));
            at = m.capturedEnd();
        }
    }

    // A long sheet through the program's print path: one PDF per page, each with the header,
    // the column headers and its footer, every row on one page only and above its footer.
    void longSheetAsPrinted() {
        QVERIFY2(PdfPages::toolsPresent(), "poppler-utils (pdftotext, pdfinfo) is not installed");
        // 60 printed rows with a hidden entry after every fourth split as 24, 24 and 12 over pages
        // 2 to 4, so the sheet has 4 pages.
        const SheetSource s = longList(60, 4);
        PdfPages pdf;
        QCOMPARE(PrintConfiguration(s), PrintOutcome::Printed);
        QCOMPARE(pdf.printed(), 4);
        // A 0 marks a row not yet found; a row found a second time fails the test.
        QList<int> pageOfRow(60, 0);
        for (int page = 1; page <= 4; ++page) {
            QCOMPARE(pdf.pageCount(page), 1);
            const QStringList lines = pdf.text(page).split(QLatin1Char('\n'));
            const QString footer = QStringLiteral("Page %1 of 4").arg(page);
            int footerLine = -1;
            for (int l = 0; l < lines.size(); ++l)
                if (lines[l].contains(footer)) footerLine = l;
            QVERIFY2(footerLine >= 0, qPrintable(footer));
            const QString text = lines.join(QLatin1Char('\n'));
            for (const char* header : {"Mode Name:", "7380 Quillomark - Sample", "Date Printed:"})
                QVERIFY2(text.contains(QLatin1String(header)), header);
            // Column headers appear only on the parameter pages, not on page 1.
            QCOMPARE(text.contains(QStringLiteral("Description")), page > 1);
            QCOMPARE(text.contains(QStringLiteral("Value (Hex)")), page > 1);
            QVERIFY(!text.contains(QStringLiteral("Hidden")));
            for (int n = 0; n < 60; ++n) {
                // The word boundaries make the number and the value match only as whole numbers,
                // never as part of a longer one.
                const QRegularExpression row(QStringLiteral("\\bRow %1 +%1\\b").arg(n));
                for (int l = 0; l < lines.size(); ++l) {
                    if (!row.match(lines[l]).hasMatch()) continue;
                    QVERIFY2(pageOfRow[n] == 0, qPrintable(QStringLiteral("Row %1 twice").arg(n)));
                    QVERIFY2(l < footerLine, qPrintable(QStringLiteral("Row %1").arg(n)));
                    pageOfRow[n] = page;
                }
            }
        }
        // Row n must sit on page 2 + n / 24: rows 0 to 23 on page 2, 24 to 47 on page 3 and 48 to
        // 59 on page 4.
        for (int n = 0; n < 60; ++n)
            QCOMPARE(pageOfRow[n], 2 + n / 24);
    }
};

// QTEST_MAIN provides main with an application object for the print tests.
QTEST_MAIN(PrintSheetTest)
#include "tst_print_sheet.moc"
