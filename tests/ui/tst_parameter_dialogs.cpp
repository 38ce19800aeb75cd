// The Add New Parameter and Delete Parameter dialogs over the real main window, offscreen and
// offline, with a small reference database: an addition sorted into the grid, refusals and
// errors that leave the dialog as it was, the key filter, Enter and Escape, the deletable list
// and its deletions, the grid rebuild, and the Options menu's entries.
#include "UiTestSupport.h"
#include "model/SharedState.h"
#include "platform/PromptService.h"
#include "platform/RunTimeError.h"
#include "support/JetFixture.h"
#include "ui/main/FrmDeleteParameter.h"
#include "ui/main/FrmEditParameters.h"
#include "ui/main/FrmStart.h"
#include "ui/main/ParameterMaintenance.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

using namespace qm;
using namespace qm::test;
using jet::ColumnType;
using V = jet::Value;

Q_DECLARE_METATYPE(qm::ParameterRecord)

namespace {

ParameterRecord record(qint16 c, qint16 p, const char* description, qint16 value = 0) {
    return ParameterRecord{c, p, QString::fromLatin1(description), value, 0};
}

jet::Table parameterTable(const QString& name, const QList<QList<V>>& rows) {
    jet::Table t;
    t.name = name;
    t.columns = {col("Class", ColumnType::Integer), col("Parameter", ColumnType::Integer),
                 col("Description", ColumnType::Text), col("Value", ColumnType::Integer)};
    t.rows = rows;
    return t;
}

QList<V> row(qint64 c, qint64 p, const char* description) {
    return {c, p, QString::fromLatin1(description), qint64(0)};
}

// The two system parameters of the test database.
const ParameterRecord System01 = record(0, 1, "Reference Source");
const ParameterRecord System21 = record(2, 1, "LTC Reader Enable", 1);

// Records every box with all it carries, answers it, and can look at the program meanwhile.
class PromptRecorder {
public:
    explicit PromptRecorder(std::function<void(const Prompt&)> look = {},
                            PromptAnswer answer = PromptAnswer::Ok)
        : look_(std::move(look)) {
        previous_ = setPromptHandler([this, answer](const Prompt& p) {
            prompts << p;
            if (look_) look_(p);
            return answer;
        });
    }
    ~PromptRecorder() { setPromptHandler(previous_); }
    QStringList texts() const {
        QStringList t;
        for (const Prompt& p : prompts)
            t << p.text;
        return t;
    }
    QList<Prompt> prompts;

private:
    std::function<void(const Prompt&)> look_;
    PromptHandler previous_;
};

// A host whose removal fails, as a grid rebuild could.
class FailingRemovalHost : public ParameterDialogHost {
public:
    QList<ParameterRecord> parameters() const override { return {record(3, 1, "x")}; }
    QList<ParameterRecord> systemParameters() const override { return {}; }
    QList<ParameterRecord> retiredParameters() const override { return {}; }
    void addParameter(const ParameterRecord&) override {}
    int removeParameter(qint16, qint16) override {
        throw RunTimeError(RunTimeError::SubscriptOutOfRange,
                           QStringLiteral("Subscript out of range"));
    }
};

} // namespace

class ParameterDialogsTest : public QObject {
    Q_OBJECT

    JetFixture fixture;
    QString database;        // both tables
    QString noTables;        // neither table
    QString noSystemEntries; // "System Parameters" without rows
    std::unique_ptr<FrmStart> w;
    std::unique_ptr<MainWindowParameterHost> host;

    ParametersPage& p() { return w->parameters; }

    void load(const QList<ParameterRecord>& list) {
        state().ParameterList = list;
        w->bClass_Click();
    }

    QStringList pairs() {
        QStringList texts;
        for (const ParameterRecord& r : state().ParameterList)
            texts << QString::number(r.Class) + QLatin1Char('/') + QString::number(r.Parameter);
        return texts;
    }

    QList<int> shownRows() {
        QList<int> rows;
        for (int i = 0; i <= p().grid.ubound(); ++i)
            if (p().lClass(i).shown()) rows << i;
        return rows;
    }

    // Empty when row i shows entry i of the list for every entry (hidden for classes 1 and
    // 25) and no row beyond the list is shown; else what differs.
    QString gridMismatch() {
        const QList<ParameterRecord>& list = state().ParameterList;
        if (p().grid.count() < list.size()) return QStringLiteral("fewer rows than entries");
        for (int i = 0; i < list.size(); ++i) {
            const ParameterRecord& r = list[i];
            const QString where = QStringLiteral("row %1").arg(i);
            if (p().lClass(i).caption() != QString::number(r.Class)) return where + " class";
            const bool hidden = r.Class == 1 || r.Class == 25;
            if (hidden != !p().lClass(i).shown()) return where + " visibility";
            if (hidden) continue;
            if (p().lParam(i).caption() != QString::number(r.Parameter) ||
                p().lDesc(i).caption() != r.Description || p().udVal(i).value() != r.Value)
                return where + " content";
        }
        for (int i = int(list.size()); i <= p().grid.ubound(); ++i)
            if (p().lClass(i).shown()) return QStringLiteral("row %1 beyond the list").arg(i);
        return {};
    }

    void fill(FrmEditParameters& d, const QString& c, const QString& n, const QString& desc,
              const QString& value) {
        d.txtClass->setText(c);
        d.txtParameter->setText(n);
        d.txtDescription->setText(desc);
        d.txtValue->setText(value);
    }

    QStringList boxes(FrmEditParameters& d) {
        return {d.txtClass->text(), d.txtParameter->text(), d.txtDescription->text(),
                d.txtValue->text()};
    }

    QStringList listRows(const FrmDeleteParameter& d) {
        QStringList rows;
        for (int i = 0; i < d.lstParameter->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = d.lstParameter->topLevelItem(i);
            QStringList cells;
            for (int c = 0; c < 5; ++c)
                cells << item->text(c);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    void select(FrmDeleteParameter& d, int row) {
        d.lstParameter->setCurrentItem(d.lstParameter->topLevelItem(row));
    }

private slots:
    void initTestCase() {
        database = fixture.write(
            {parameterTable("System Parameters",
                            {row(0, 1, "Reference Source"), row(2, 1, "LTC Reader Enable")}),
             parameterTable("Deleted Parameters", {row(0, 0, "Standard Select Mode"),
                                                   row(8, 9, "Down Converter Test Pattern")})},
            QStringLiteral("nerlsys.mdb"));
        QVERIFY2(!database.isEmpty(), qPrintable(fixture.lastError()));
        noTables = fixture.write({parameterTable("Other", {})}, QStringLiteral("none.mdb"));
        noSystemEntries = fixture.write(
            {parameterTable("System Parameters", {}), parameterTable("Deleted Parameters", {})},
            QStringLiteral("empty.mdb"));
        QVERIFY(!noTables.isEmpty() && !noSystemEntries.isEmpty());
    }

    void init() {
        resetState();
        state().ParDisType = QStringLiteral("Dec");
        state().DatabasePath = database;
        w = std::make_unique<FrmStart>();
        w->link.setSerialLine(std::make_unique<FakeSerialLine>());
        host = std::make_unique<MainWindowParameterHost>(*w);
    }
    void cleanup() {
        host.reset();
        w.reset();
    }

    // ---- adding --------------------------------------------------------------------------

    void addSortsTheEntryIntoTheGrid_data() {
        QTest::addColumn<int>("lastPlaced");
        QTest::addColumn<bool>("hideThird");
        QTest::addColumn<int>("reference"); // the row the new one stands under at the confirmation
        QTest::addColumn<bool>("hex");
        QTest::newRow("below the row placed last") << 2 << false << 2 << false;
        QTest::newRow("marker lagging behind") << 1 << false << 2 << false;
        QTest::newRow("marker beyond the grid") << 40 << false << 2 << false;
        QTest::newRow("marker on a hidden row") << 2 << true << 1 << false;
        QTest::newRow("marker at the start, hexadecimal") << 0 << false << 2 << true;
    }
    // At the confirmation the entry is the list's last and shows in its own row, the value in
    // the display base, the configuration already unsaved; then the sort puts it in its place,
    // the dialog closes with its boxes emptied, and no other record changed.
    void addSortsTheEntryIntoTheGrid() {
        QFETCH(int, lastPlaced);
        QFETCH(bool, hideThird);
        QFETCH(int, reference);
        QFETCH(bool, hex);
        load({record(2, 1, "A", 1), record(hideThird ? 25 : 2, 3, "Mid", 3), record(4, 1, "D", 4)});
        if (hex) p().bValue->press();
        state().LastParameterRow = qint16(lastPlaced);
        state().IsSaved = true;
        FrmEditParameters dialog(*host, w.get());
        fill(dialog, "2", "2", " Mid ", "-2");
        QString atConfirmation;
        PromptRecorder prompts([&](const Prompt& prompt) {
            if (prompt.icon != PromptIcon::Information) return;
            const QList<ParameterRecord>& list = state().ParameterList;
            if (list.size() != 4 || list[3] != record(2, 2, " Mid ", -2))
                atConfirmation += "not appended; ";
            if (state().IsSaved) atConfirmation += "still saved; ";
            if (!p().lDesc(3).shown() || p().lDesc(3).caption() != " Mid ")
                atConfirmation += "row not shown; ";
            if (p().tVal(3).text() != (hex ? "FFFFFFFE" : "-2")) atConfirmation += "value text; ";
            if (p().lClass(3).y() != p().lPara2(reference).y1() + 7) atConfirmation += "place; ";
        });
        dialog.cmdUpdate->click();
        QCOMPARE(prompts.texts(),
                 QStringList{"The new parameter has been added to this configuration."});
        QCOMPARE(atConfirmation, QString());
        QCOMPARE(state().LastParameterRow, qint16(3));
        const QStringList expected = hideThird ? QStringList{"2/1", "2/2", "4/1", "25/3"}
                                               : QStringList{"2/1", "2/2", "2/3", "4/1"};
        QCOMPARE(pairs(), expected);
        QCOMPARE(state().ParameterList[1], record(2, 2, " Mid ", -2));
        QCOMPARE(state().ParameterList[0].Value, qint16(1));
        QCOMPARE(gridMismatch(), QString());
        QCOMPARE(p().tVal(1).text(), hex ? QStringLiteral("FFFFFFFE") : QStringLiteral("-2"));
        QVERIFY(!state().IsSaved);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(boxes(dialog), QStringList(4));
    }

    // Class 1: stored, its row made but never shown, the marker unchanged; the confirmation
    // still comes.
    void classOneIsStoredWithoutARow() {
        load({record(2, 1, "A"), record(3, 1, "B")});
        state().LastParameterRow = 1;
        FrmEditParameters dialog(*host, w.get());
        fill(dialog, "1", "9", "Link", "3");
        ScriptedPrompts prompts;
        prompts.expect("The new parameter has been added to this configuration.");
        dialog.cmdUpdate->click();
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        QCOMPARE(pairs(), (QStringList{"1/9", "2/1", "3/1"}));
        QCOMPARE(shownRows(), (QList<int>{1, 2}));
        QCOMPARE(state().LastParameterRow, qint16(1));
        QCOMPARE(gridMismatch(), QString());
        QVERIFY(!state().IsSaved);
    }

    // A new row stores its value into its own record only, not into others that share its
    // description.
    void newRowWritesOnlyItsOwnRecord() {
        load({record(2, 1, "Gain", 9), record(2, 5, "Gain", 8)});
        state().LastParameterRow = 1;
        PromptRecorder prompts;
        AddParameter(*w, 3, 2, QStringLiteral("Gain"), 5);
        QCOMPARE(state().ParameterList,
                 (QList<ParameterRecord>{record(2, 1, "Gain", 9), record(2, 3, "Gain", 5),
                                         record(2, 5, "Gain", 8)}));
    }

    // Adds and deletes with a marker that lags or runs past the grid leave every entry with
    // its row and no row without its entry; lists of none and one entry take part.
    void everyEntryKeepsItsRow() {
        load({record(2, 1, "a"), record(2, 2, "b"), record(3, 1, "c"), record(3, 2, "d"),
              record(4, 1, "e"), record(4, 2, "f")});
        state().LastParameterRow = 5;
        PromptRecorder prompts;
        QCOMPARE(host->removeParameter(3, 1), 1);
        QCOMPARE(host->removeParameter(3, 2), 1);
        QCOMPARE(host->removeParameter(4, 1), 1);
        QCOMPARE(p().grid.count(), 3);
        QCOMPARE(gridMismatch(), QString());
        AddParameter(*w, 7, 5, QStringLiteral("g"), 7); // row 3 is made for it
        QCOMPARE(p().grid.count(), 4);
        QCOMPARE(gridMismatch(), QString());
        state().LastParameterRow = 0;
        AddParameter(*w, 0, 0, QStringLiteral("h"), 0);
        QCOMPARE(gridMismatch(), QString());
        for (const char* pair : {"0/0", "5/7", "2/1", "2/2", "4/2"}) {
            const QStringList parts = QString::fromLatin1(pair).split('/');
            host->removeParameter(qint16(parts[0].toInt()), qint16(parts[1].toInt()));
            QCOMPARE(gridMismatch(), QString());
        }
        QVERIFY(state().ParameterList.isEmpty());
        QCOMPARE(p().grid.count(), 1);
        QVERIFY(shownRows().isEmpty());
        AddParameter(*w, 1, 6, QStringLiteral("first again"), 3);
        QCOMPARE(pairs(), QStringList{"6/1"});
        QCOMPARE(shownRows(), QList<int>{0});
        QCOMPARE(gridMismatch(), QString());
    }

    // A refusal answered either way leaves the dialog open with its four boxes as they were,
    // the list and the saved state unchanged; the box is critical with OK and Cancel.
    void refusalLeavesTheBoxes_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("OK") << int(PromptAnswer::Ok);
        QTest::newRow("Cancel") << int(PromptAnswer::Cancel);
    }
    void refusalLeavesTheBoxes() {
        QFETCH(int, answer);
        load({record(2, 1, "A")});
        state().IsSaved = true;
        FrmEditParameters dialog(*host, w.get());
        dialog.show();
        fill(dialog, "25", "3", " x ", "1");
        PromptRecorder prompts({}, PromptAnswer(answer));
        dialog.cmdUpdate->click();
        QCOMPARE(prompts.texts(), QStringList{"Invalid Class input"});
        QCOMPARE(prompts.prompts[0].icon, PromptIcon::Critical);
        QCOMPARE(prompts.prompts[0].buttons, PromptButtons::OkCancel);
        QCOMPARE(boxes(dialog), (QStringList{"25", "3", " x ", "1"}));
        QVERIFY(dialog.isVisible());
        QCOMPARE(pairs(), QStringList{"2/1"});
        QVERIFY(state().IsSaved);
    }

    // A retired pair, present pairs (hidden classes too) and the retired check that cannot be
    // made; the errors of the conversions. Nothing is added and the dialog stays as it was.
    void refusalsAndErrors_data() {
        QTest::addColumn<QString>("classText");
        QTest::addColumn<QString>("parameterText");
        QTest::addColumn<QString>("valueText");
        QTest::addColumn<QString>("message");
        QTest::newRow("retired") << "8"
                                 << "9"
                                 << "1"
                                 << "Entry is invalid, retired parameter";
        QTest::newRow("present") << "2"
                                 << "1"
                                 << "1"
                                 << "Entry already found in parameters list";
        QTest::newRow("present, class 1") << "1"
                                          << "4"
                                          << "1"
                                          << "Entry already found in parameters list";
        QTest::newRow("empty parameter") << "3"
                                         << ""
                                         << "1"
                                         << "13  Type mismatch";
        QTest::newRow("value beyond 16 bits") << "3"
                                              << "3"
                                              << "32768"
                                              << "6  Overflow";
    }
    void refusalsAndErrors() {
        QFETCH(QString, classText);
        QFETCH(QString, parameterText);
        QFETCH(QString, valueText);
        QFETCH(QString, message);
        load({record(2, 1, "A"), record(1, 4, "hidden")});
        state().IsSaved = true;
        FrmEditParameters dialog(*host, w.get());
        dialog.show();
        fill(dialog, classText, parameterText, "d", valueText);
        ScriptedPrompts prompts;
        prompts.expect(message);
        dialog.cmdUpdate->click();
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        QCOMPARE(boxes(dialog), (QStringList{classText, parameterText, "d", valueText}));
        QVERIFY(dialog.isVisible());
        QCOMPARE(pairs(), (QStringList{"1/4", "2/1"}));
        QVERIFY(state().IsSaved);
    }

    // The retired-pair check that cannot read its table shows the error, then the entry is
    // added as any other.
    void unreadableRetiredTableStillAdds_data() {
        QTest::addColumn<QString>("db");
        QTest::addColumn<QString>("message");
        QTest::newRow("no retired table")
            << "none"
            << "3078 The database engine cannot find the input table or query 'Deleted "
               "Parameters'.";
        QTest::newRow("no database") << "missing"
                                     << "3024 Could not find file '%1'.";
    }
    void unreadableRetiredTableStillAdds() {
        QFETCH(QString, db);
        QFETCH(QString, message);
        if (db == "none") state().DatabasePath = noTables;
        if (db == "missing") {
            state().DatabasePath = fixture.folder() + "/missing.mdb";
            message = message.arg(state().DatabasePath);
        }
        load({record(2, 1, "A")});
        state().IsSaved = true;
        FrmEditParameters dialog(*host, w.get());
        dialog.show();
        fill(dialog, "8", "9", "d", "4");
        ScriptedPrompts prompts;
        prompts.expect(message);
        prompts.expect("The new parameter has been added to this configuration.");
        dialog.cmdUpdate->click();
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        QCOMPARE(pairs(), (QStringList{"2/1", "8/9"}));
        QCOMPARE(state().ParameterList[1], record(8, 9, "d", 4));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!state().IsSaved);
    }

    // The description is saved in the configuration file: characters its code page lacks are
    // refused as they are typed or pasted, the others taken.
    void descriptionRefusesOtherCharacters() {
        FrmEditParameters dialog(*host, w.get());
        dialog.show();
        QLineEdit* box = dialog.txtDescription;
        for (const char* typed : {"a", "\u03A9", "\u00E9", "\u0416", "\U0001F600", "\u20AC"}) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8(typed));
            QApplication::sendEvent(box, &press);
        }
        QCOMPARE(box->text(), QString::fromUtf8("a\u00E9\u20AC"));
        box->insert(QString::fromUtf8("b\u4E2Dc"));
        QCOMPARE(box->text(), QString::fromUtf8("a\u00E9\u20ACbc"));
    }

    void keyFilter_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refused");
        QTest::newRow("digit in Class") << "class" << int(Qt::Key_7) << "127" << false;
        QTest::newRow("letter in Class") << "class" << int(Qt::Key_A) << "12" << true;
        QTest::newRow("minus in Class") << "class" << int(Qt::Key_Minus) << "12" << true;
        QTest::newRow("blank in Parameter") << "parameter" << int(Qt::Key_Space) << "12" << true;
        QTest::newRow("minus in Parameter") << "parameter" << int(Qt::Key_Minus) << "12" << true;
        QTest::newRow("minus in Value") << "value" << int(Qt::Key_Minus) << "12-" << false;
        QTest::newRow("letter in Value") << "value" << int(Qt::Key_X) << "12" << true;
        QTest::newRow("Backspace in Class") << "class" << int(Qt::Key_Backspace) << "1" << false;
        QTest::newRow("Backspace in Value") << "value" << int(Qt::Key_Backspace) << "1" << false;
        QTest::newRow("letter in Description") << "description" << int(Qt::Key_A) << "12a" << false;
    }
    void keyFilter() {
        QFETCH(QString, box);
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(bool, refused);
        FrmEditParameters dialog(*host, w.get());
        dialog.show();
        QLineEdit* edit = box == "class"       ? dialog.txtClass
                          : box == "parameter" ? dialog.txtParameter
                          : box == "value"     ? dialog.txtValue
                                               : dialog.txtDescription;
        edit->setText("12");
        edit->setFocus();
        PromptRecorder prompts;
        QTest::keyClick(edit, Qt::Key(key));
        QCOMPARE(edit->text(), text);
        QCOMPARE(prompts.texts(),
                 refused ? QStringList{"Invalid input.\rPlease enter digits only (0-9)"}
                         : QStringList());
        if (refused) QCOMPARE(prompts.prompts[0].icon, PromptIcon::None);
    }

    // Enter in a box runs Update, which adds and closes; Escape closes without adding.
    void enterUpdatesAndEscapeCloses() {
        load({record(2, 1, "A")});
        {
            FrmEditParameters dialog(*host, w.get());
            dialog.show();
            fill(dialog, "3", "3", "new", "4");
            ScriptedPrompts prompts;
            prompts.expect("The new parameter has been added to this configuration.");
            QTest::keyClick(dialog.txtValue, Qt::Key_Return);
            QVERIFY2(prompts.done(), qPrintable(prompts.report()));
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QVERIFY(!dialog.isVisible());
        }
        state().IsSaved = true;
        FrmEditParameters dialog(*host, w.get());
        dialog.show();
        fill(dialog, "3", "4", "not added", "4");
        ScriptedPrompts none;
        QTest::keyClick(dialog.txtClass, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QVERIFY2(none.done(), qPrintable(none.report()));
        QCOMPARE(pairs(), (QStringList{"2/1", "3/3"}));
        QVERIFY(state().IsSaved);
    }

    // ---- the grid rebuild ------------------------------------------------------------------

    void rebuild_data() {
        QTest::addColumn<QList<ParameterRecord>>("list");
        QTest::addColumn<QList<int>>("shown");
        QTest::newRow("hidden rows leave no gap")
            << QList<ParameterRecord>{record(2, 1, "a"), record(1, 1, "b"), record(25, 1, "c"),
                                      record(2, 4, "d")}
            << QList<int>{1, 2};
        QTest::newRow("125 and 251 shown")
            << QList<ParameterRecord>{record(251, 2, "a"), record(125, 1, "b"), record(25, 3, "c")}
            << QList<int>{1, 2};
        QTest::newRow("every row hidden")
            << QList<ParameterRecord>{record(1, 1, "a"), record(25, 1, "b")} << QList<int>{};
        QTest::newRow("one entry")
            << QList<ParameterRecord>{record(3, 3, "a", -1)} << QList<int>{0};
        QTest::newRow("no entry") << QList<ParameterRecord>{} << QList<int>{};
    }
    // From a grid with more rows: exactly one row per entry (row 0 always), shown rows one
    // pitch apart from 7 down, the panel 20 below the last shown separator (20 with none).
    void rebuild() {
        QFETCH(QList<ParameterRecord>, list);
        QFETCH(QList<int>, shown);
        load({record(2, 1, "x"), record(2, 2, "x"), record(2, 3, "x"), record(2, 4, "x"),
              record(2, 5, "x"), record(2, 6, "x")});
        state().ParameterList = list;
        RebuildParameterGrid(*w);
        QCOMPARE(p().grid.count(), std::max<int>(1, int(list.size())));
        QCOMPARE(shownRows(), shown);
        QCOMPARE(gridMismatch(), QString());
        const int pitch = p().tVal(0).height() + 14;
        for (int k = 0; k < shown.size(); ++k)
            QCOMPARE(p().lClass(shown[k]).y(), 7 + k * pitch);
        const int bottom = shown.isEmpty() ? 0 : p().lPara2(shown.last()).y1();
        QCOMPARE(p().pParIn->height(), bottom + 20);
        if (list.size() == 1) QCOMPARE(p().tVal(0).text(), QStringLiteral("-1"));
    }

    // ---- deleting --------------------------------------------------------------------------

    // System parameters are left out by class and parameter together; values in decimal while
    // the grid shows hexadecimal; the hidden position column; read-only rows; the widths.
    void listsTheNonSystemEntries() {
        load({System01, record(0, 2, "same class", -1), System21,
              record(9, 1, "same parameter", 255)});
        p().bValue->press(); // hexadecimal in the grid
        FrmDeleteParameter dialog(*host, w.get());
        dialog.show();
        QCOMPARE(listRows(dialog),
                 (QStringList{"0|2|same class|-1|1", "9|1|same parameter|255|3"}));
        QTreeWidget* list = dialog.lstParameter;
        QCOMPARE(list->headerItem()->text(0), QStringLiteral("Class"));
        QCOMPARE(list->headerItem()->text(4), QStringLiteral("Index"));
        QVERIFY(list->header()->isSectionHidden(4));
        QCOMPARE(list->header()->sectionSize(4), 0);
        QCOMPARE(list->editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(list->selectedItems().isEmpty());
        QCOMPARE(list->x(), 0);
        QCOMPARE(list->width(), dialog.width());
        const double width = list->width();
        QCOMPARE(list->columnWidth(0), int(std::lround(width / 7)));
        QCOMPARE(list->columnWidth(2), int(std::lround(width / 2)));
        QCOMPARE(list->columnWidth(3), int(std::lround(width / 12)));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Delete Parameter"));
        QVERIFY(dialog.Command2->isDefault());

        // widening: the list spans the dialog and its columns follow; the buttons stay
        const QRect deleteButton = dialog.Command2->geometry();
        dialog.resize(dialog.width() + 210, dialog.height() + 60);
        QTRY_COMPARE(list->width(), dialog.width());
        QCOMPARE(list->columnWidth(1), int(std::lround(list->width() / 7.0)));
        QCOMPARE(dialog.Command2->geometry(), deleteButton);
    }

    // The middle one of three: gone from the list, the grid and the dialog's rows; the message;
    // the first row selected with the focus; unsaved already when the message shows.
    void deleteTheMiddleOfThree() {
        load(
            {System01, System21, record(3, 1, "x", 1), record(3, 2, "y", 2), record(3, 3, "z", 3)});
        state().IsSaved = true;
        FrmDeleteParameter dialog(*host, w.get());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        select(dialog, 1);
        bool savedAtMessage = true;
        PromptRecorder prompts([&](const Prompt&) { savedAtMessage = state().IsSaved; });
        dialog.Command2->click();
        QCOMPARE(prompts.texts(), QStringList{"The Parameter entry has been deleted"});
        QVERIFY(!savedAtMessage);
        QVERIFY(!state().IsSaved);
        QCOMPARE(pairs(), (QStringList{"0/1", "2/1", "3/1", "3/3"}));
        QCOMPARE(p().grid.count(), 4);
        QCOMPARE(gridMismatch(), QString());
        QCOMPARE(listRows(dialog), (QStringList{"3|1|x|1|2", "3|3|z|3|4"}));
        QCOMPARE(dialog.lstParameter->selectedItems(),
                 QList<QTreeWidgetItem*>{dialog.lstParameter->topLevelItem(0)});
        QVERIFY(dialog.lstParameter->hasFocus());
    }

    // No row selected: the message and nothing else. No row at all: nothing, not even a box.
    void deleteWithoutAChoice() {
        load({System01, record(3, 1, "x")});
        state().IsSaved = true;
        {
            FrmDeleteParameter dialog(*host, w.get());
            ScriptedPrompts prompts;
            prompts.expect("Select a parameter to delete");
            dialog.Command2->click();
            QVERIFY2(prompts.done(), qPrintable(prompts.report()));
            QCOMPARE(listRows(dialog).size(), 1);
        }
        load({System01, System21});
        state().IsSaved = true;
        FrmDeleteParameter dialog(*host, w.get());
        ScriptedPrompts none;
        dialog.Command2->click();
        QVERIFY2(none.done(), qPrintable(none.report()));
        QCOMPARE(pairs(), (QStringList{"0/1", "2/1"}));
        QVERIFY(state().IsSaved);
    }

    // Two entries of one pair: one deletion removes both entries and both rows, and says so.
    void deleteADuplicatedPair() {
        load({System01, record(5, 5, "first"), record(6, 1, "other"), record(5, 5, "second")});
        FrmDeleteParameter dialog(*host, w.get());
        QCOMPARE(listRows(dialog).size(), 3); // sorted: 5/5, 5/5, 6/1
        select(dialog, 1);
        ScriptedPrompts prompts;
        prompts.expect("The 2 Parameter entries have been deleted");
        dialog.Command2->click();
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        QCOMPARE(pairs(), (QStringList{"0/1", "6/1"}));
        QCOMPARE(listRows(dialog), QStringList{"6|1|other|0|3"});
        QCOMPARE(gridMismatch(), QString());
    }

    // The pair comes from the row's record: a row's texts changed behind the dialog's back do
    // not steer which entries go.
    void thePairComesFromTheRecord() {
        load({System01, record(3, 1, "x"), record(4, 2, "y")});
        FrmDeleteParameter dialog(*host, w.get());
        QTreeWidgetItem* first = dialog.lstParameter->topLevelItem(0);
        first->setText(0, "4");
        first->setText(1, "2");
        select(dialog, 0);
        PromptRecorder prompts;
        dialog.Command2->click();
        QCOMPARE(pairs(), (QStringList{"0/1", "4/2"}));
    }

    // With no system parameters the only entry can go: an empty list, an empty dialog list
    // with nothing selected, a grid with its row 0 hidden.
    void deleteToEmpty() {
        state().DatabasePath = noSystemEntries;
        load({record(7, 1, "only", 4)});
        state().IsSaved = true;
        FrmDeleteParameter dialog(*host, w.get());
        select(dialog, 0);
        ScriptedPrompts prompts;
        prompts.expect("The Parameter entry has been deleted");
        dialog.Command2->click();
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        QVERIFY(state().ParameterList.isEmpty());
        QVERIFY(listRows(dialog).isEmpty());
        QVERIFY(dialog.lstParameter->selectedItems().isEmpty());
        QCOMPARE(p().grid.count(), 1);
        QVERIFY(shownRows().isEmpty());
        QVERIFY(!state().IsSaved);
    }

    // An unreadable "System Parameters" shows its error and an empty list, also after an
    // opening that listed entries.
    void unreadableSystemParameters() {
        load({System01, record(3, 1, "x")});
        QCOMPARE(listRows(FrmDeleteParameter(*host, w.get())).size(), 1);
        state().DatabasePath = noTables;
        ScriptedPrompts prompts;
        prompts.expect("3078 The database engine cannot find the input table or query 'System "
                       "Parameters'.");
        FrmDeleteParameter dialog(*host, w.get());
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        QVERIFY(listRows(dialog).isEmpty());
        QVERIFY(dialog.deletableParameters().isEmpty());
    }

    // A deletion that fails is reported as its number, one blank and its description, and not
    // as done; the row stays.
    void failedDeletionIsReported() {
        FailingRemovalHost failing;
        FrmDeleteParameter dialog(failing, w.get());
        select(dialog, 0);
        ScriptedPrompts prompts;
        prompts.expect("9 Subscript out of range");
        dialog.Command2->click();
        QVERIFY2(prompts.done(), qPrintable(prompts.report()));
        QCOMPARE(listRows(dialog), QStringList{"3|1|x|0|0"});
    }

    // Escape and Close without a deletion change nothing.
    void closingChangesNothing() {
        load({System01, record(3, 1, "x")});
        state().IsSaved = true;
        ScriptedPrompts none;
        for (const bool escape : {true, false}) {
            FrmDeleteParameter dialog(*host, w.get());
            dialog.show();
            select(dialog, 0);
            if (escape)
                QTest::keyClick(dialog.lstParameter, Qt::Key_Escape);
            else
                dialog.Command1->click();
            QVERIFY(!dialog.isVisible());
        }
        QVERIFY2(none.done(), qPrintable(none.report()));
        QCOMPARE(pairs(), (QStringList{"0/1", "3/1"}));
        QVERIFY(state().IsSaved);
    }

    // ---- the Options menu --------------------------------------------------------------------

    // Each entry shows its dialog modally, made afresh (empty boxes, the focus in Class; the
    // list focused), over the main window; interactive mode stays as it was.
    void menuEntriesShowModalDialogs() {
        load({System01, record(3, 1, "x")});
        setInteractive(*w, true);
        QStringList seen;
        const auto look = [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* add = qobject_cast<FrmEditParameters*>(modal)) {
                seen << add->windowTitle() + (add->isModal() ? " modal" : "");
                seen << boxes(*add).join(',') +
                            (add->focusWidget() == add->txtClass ? " class focused" : "");
                add->txtClass->setText("7"); // gone at the next opening
                add->reject();
            } else if (auto* remove = qobject_cast<FrmDeleteParameter*>(modal)) {
                seen << remove->windowTitle() + (remove->isModal() ? " modal" : "");
                seen << QString::number(remove->lstParameter->topLevelItemCount()) +
                            (remove->focusWidget() == remove->lstParameter ? " list focused" : "");
                remove->reject();
            }
            seen << (w->mnuInter->checked() ? "interactive" : "offline");
        };
        QTimer::singleShot(0, look);
        w->mnuAddParameter->trigger();
        QTimer::singleShot(0, look);
        w->mnuAddParameter->trigger();
        QTimer::singleShot(0, look);
        w->mnuRemoveParameter->trigger();
        QCOMPARE(seen, (QStringList{"Add New Parameter modal", ",,, class focused", "interactive",
                                    "Add New Parameter modal", ",,, class focused", "interactive",
                                    "Delete Parameter modal", "1 list focused", "interactive"}));
        QVERIFY(w->mnuInter->checked());
    }
};

QM_UI_TEST_MAIN(ParameterDialogsTest)
#include "tst_parameter_dialogs.moc"
