/*
 * Checks the model's database loaders against small Jet files that the fixture writes. Each case
 * builds tables, stores the new file's path in the shared state's DatabasePath, calls one loader
 * and compares the lists that loader leaves in the shared state. The cases cover row order, cells
 * that fail to convert, 16-bit rounding and limits, rows the loaders drop or sort, missing and
 * empty tables, unreadable files, the version read and the application folder. init clears the
 * shared state before every case, so one case's lists and path never reach the next.
 */
#include "support/JetFixture.h"

#include "model/Loaders.h"
#include "model/SharedState.h"
#include "platform/RunTimeError.h"

#include <QFile>
#include <QTest>

using namespace qm;
using jet::ColumnType;
using V = jet::Value;

namespace {

// The variant's empty alternative; in a row it stands for a NULL cell.
const V Null = std::monostate{};
V num(qint64 v) {
    return v;
}
V txt(const char* s) {
    return QString::fromUtf8(s);
}

// Rows give one value per column, in the same order as the column list; both lists are moved into
// the table.
jet::Table table(const QString& name, QList<jet::Column> columns, QList<QList<V>> rows) {
    jet::Table t;
    t.name = name;
    t.columns = std::move(columns);
    t.rows = std::move(rows);
    return t;
}

// Replaces (or removes, when replacement is empty) one table of the shipped data.
QList<jet::Table> shippedWith(const QString& name, std::optional<jet::Table> replacement) {
    // Only the first table of that name is replaced or removed, and the break keeps the loop from
    // reading on after removeAt has shifted the later tables; a name that is not shipped leaves
    // the list as shipped.
    QList<jet::Table> tables = JetFixture::shippedTables();
    for (qsizetype i = 0; i < tables.size(); ++i)
        if (tables[i].name == name) {
            if (replacement)
                tables[i] = *replacement;
            else
                tables.removeAt(i);
            break;
        }
    return tables;
}

} // namespace

class LoadersTest : public QObject {
    Q_OBJECT

    JetFixture fixture;

    // Each call writes a new file, db1.mdb, db2.mdb and so on, from the counter, so no case reuses
    // an earlier case's file; on a failed write the fixture's last error becomes the failure
    // message.
    void useDatabase(const QList<jet::Table>& tables) {
        const QString path = fixture.write(tables, QString("db%1.mdb").arg(++fileCount));
        QVERIFY2(!path.isEmpty(), qPrintable(fixture.lastError()));
        state().DatabasePath = path;
    }
    int fileCount = 0;

private slots:
    void init() { resetState(); }

    // Rows load in table order, and the all-NULL row is kept in its place as a record of empty
    // text, 0 and false rather than dropped; Ignore1's -1 in the last row reads as true.
    void rowsKeepTableOrderAndFailedCellsKeepInitialValues() {
        // Ignore1 as a numeric column so that it can hold NULL, as a linked table could.
        useDatabase({table("Virtual Slate Modes",
                           {col("Description", ColumnType::Text), col("Code", ColumnType::Long),
                            col("Ignore1", ColumnType::Integer)},
                           {{txt("Off"), num(0), num(0)},
                            {Null, Null, Null},
                            {txt("Manual"), num(40000), num(-1)}})});
        LoadVirtualSlateModes();
        const auto& modes = state().SlateModes;
        QCOMPARE(modes.size(), 3);
        QCOMPARE(modes[0], (SlateModeRecord{"Off", 0, false}));
        QCOMPARE(modes[1], (SlateModeRecord{"", 0, false}));
        // 40000 does not fit a 16-bit Integer: that field stays 0, the rest of the row loads.
        QCOMPARE(modes[2], (SlateModeRecord{"Manual", 0, true}));
    }

    // The Code cell goes through a 16-bit conversion: halves round to the even neighbour (2.5 to
    // 2, 3.5 to 4, -2.5 to -2), text is trimmed before it is read, and anything outside
    // -32768..32767 leaves the initial 0, so 32767.5, which rounds to 32768, gives 0.
    void integerConversion_data() {
        QTest::addColumn<V>("cell");
        QTest::addColumn<int>("expected");
        QTest::newRow("half rounds down to even") << V(2.5) << 2;
        QTest::newRow("half rounds up to even") << V(3.5) << 4;
        QTest::newRow("negative half") << V(-2.5) << -2;
        QTest::newRow("numeric text") << txt(" 12 ") << 12;
        QTest::newRow("text that is no number") << txt("x") << 0;
        QTest::newRow("upper limit") << V(32767.0) << 32767;
        QTest::newRow("above the limit") << V(32767.5) << 0;
        QTest::newRow("lower limit") << V(-32768.0) << -32768;
        QTest::newRow("null") << Null << 0;
    }
    void integerConversion() {
        QFETCH(V, cell);
        QFETCH(int, expected);
        // The column type follows the cell's alternative: numbers go in a Double column, text and
        // NULL in a Text column, so each cell matches its column's type.
        ColumnType type = ColumnType::Double;
        if (std::holds_alternative<QString>(cell) || std::holds_alternative<std::monostate>(cell))
            type = ColumnType::Text;
        useDatabase({table("Down Converter Modes",
                           {col("Description", ColumnType::Text), col("Code", type),
                            col("Ignore1", ColumnType::Boolean)},
                           {{txt("Letterbox"), cell, V(true)}})});
        LoadDownConverterModes();
        QCOMPARE(state().DownConverterModes.size(), 1);
        QCOMPARE(int(state().DownConverterModes[0].Code), expected);
        QCOMPARE(state().DownConverterModes[0].Description, QString("Letterbox"));
        // Ignore1 true shows the rest of the row loads whatever Code gives.
        QVERIFY(state().DownConverterModes[0].Ignore1);
    }

    void videoStandardRangesComeFromTheFirstLine() {
        // The lambda copies the shipped "Video Standards" table so that every column the loader
        // reads exists; the case then keeps only its first row and changes three cells.
        jet::Table t = *[] {
            for (const auto& t : JetFixture::shippedTables())
                if (t.name == "Video Standards") return std::optional<jet::Table>(t);
            return std::optional<jet::Table>();
        }();
        QVERIFY(!t.rows.isEmpty());
        // Gives a column's place by name, or -1 if no column has that name.
        const auto column = [&t](const char* name) {
            for (int i = 0; i < t.columns.size(); ++i)
                if (t.columns[i].name == name) return i;
            return -1;
        };
        t.rows = {t.rows[0]};
        t.rows[0][column("VITC1 Line1Num Min")] = num(10);
        t.rows[0][column("VITC1 Line1Num Max")] = num(20);
        t.rows[0][column("Frame Rate")] = Null;
        useDatabase({t});
        LoadVideoStandards();
        QCOMPARE(state().VideoStandards.size(), 1);
        const VideoStandardRecord& v = state().VideoStandards[0];
        // Only the VITC1 Line1 range was set to 10..20, yet all four min/max pairs must hold it,
        // which shows the loader reads every range from those first-line cells.
        for (auto [lo, hi] : {std::pair{v.VITC1Line1NumMin, v.VITC1Line1NumMax},
                              {v.VITC2Line1NumMin, v.VITC2Line1NumMax},
                              {v.VITC2Line2NumMin, v.VITC2Line2NumMax},
                              {v.VITC3Line1NumMin, v.VITC3Line1NumMax}}) {
            QCOMPARE(lo, qint16(10));
            QCOMPARE(hi, qint16(20));
        }
        // The NULL Frame Rate reads as 0, while the untouched Description and default cells keep
        // their shipped values.
        QCOMPARE(v.FrameRate, qint16(0));
        QVERIFY(!v.Description.isEmpty());
        QVERIFY(v.VITC1Line1NumDefault2 != 0);
    }

    void characterWindowsKeepRowsWhoseDeviceIsNotZero() {
        QList<jet::Column> columns = {col("Device", ColumnType::Integer),
                                      col("Name", ColumnType::Text)};
        for (const char* name : {"Number", "Top", "Left", "Length", "Symbol Length", "Field Length",
                                 "Default Hor Posn", "Default Vert Posn"})
            columns << col(name, ColumnType::Integer);
        for (const char* name :
             {"On", "Slate On", "Symbol On", "Field On", "Default on/off", "Default Slate on/off",
              "Default Symbol on/off", "Default Field on/off", "Ignore1", "Double Height"})
            columns << col(name, ColumnType::Boolean);
        // Each row holds device, name and Number, then 1..7 for Top through Default Vert Posn,
        // then ten booleans alternating true, false from On, so On is true, Slate On false and
        // Double Height, the tenth, false.
        const auto row = [](V device, const char* name, int number) {
            QList<V> r = {device, txt(name), num(number)};
            for (int i = 0; i < 7; ++i)
                r << num(i + 1);
            for (int i = 0; i < 10; ++i)
                r << V(i % 2 == 0);
            return r;
        };
        useDatabase({table("Character Windows", columns,
                           {row(num(1), "First", 1), row(num(0), "Second", 2),
                            row(num(2), "Third", 3), row(Null, "Fourth", 4)})});
        // Rows whose Device is 0 or NULL are dropped; the kept rows stay in table order.
        LoadCharacterWindows();
        const auto& w = state().CharWindows;
        QCOMPARE(w.size(), 2);
        QCOMPARE(w[0].Name, QString("First"));
        QCOMPARE(w[1].Name, QString("Third"));
        QCOMPARE(w[1].Number, qint16(3));
        QCOMPARE(w[1].Top, qint16(1));
        QCOMPARE(w[1].DefaultVertPosn, qint16(7));
        QVERIFY(w[1].On);
        QVERIFY(!w[1].SlateOn);
        QVERIFY(w[1].DoubleHeight == false);
        // Highlighted has no column, so it keeps its initial false.
        QVERIFY(!w[0].Highlighted && !w[1].Highlighted);
    }

    void timeCodeAssignmentsTakeTheLeadingNumberOfDevice() {
        QList<jet::Column> columns = {
            col("Device", ColumnType::Text),     col("Name", ColumnType::Text),
            col("Order", ColumnType::Integer),   col("VITC Mode", ColumnType::Integer),
            col("Field Name", ColumnType::Text), col("Field Value", ColumnType::Text),
            col("Ignore1", ColumnType::Boolean)};
        QList<QList<V>> rows;
        int order = 0;
        // Order counts up from 1 with each row, so the kept Order values name the devices that
        // passed.
        for (V device : {txt("3"), txt("0"), txt("x"), txt(" 7"), Null, txt("0.0"), txt("")})
            rows << QList<V>{device,      txt("Mode"),  num(++order), num(1),
                             txt("VTRT"), txt("TB-IN"), V(false)};
        useDatabase({table("Time Code Assignments", columns, rows)});
        LoadTimeCodeAssignments();
        QList<int> kept;
        for (const auto& r : state().TimeCodeAssignments)
            kept << r.Order;
        // "3", " 7" and the NULL cell are taken; "0", "x", "0.0" and "" read as 0.
        QCOMPARE(kept, (QList<int>{1, 4, 5}));
    }

    // Both "Custom" and "CUSTOM" are left out, so that match ignores case; the row with a NULL
    // Description is left out too, and the rest sort by Order whatever their place in the table,
    // an Ignore1 of true included.
    void filtersLeaveOutCustomAndSortByOrder() {
        QList<jet::Column> columns = {
            col("Order", ColumnType::Integer), col("Description", ColumnType::Text),
            col("Code", ColumnType::Integer), col("Ignore1", ColumnType::Boolean)};
        useDatabase({table("Down Converter Filters", columns,
                           {{num(3), txt("Three"), num(30), V(false)},
                            {num(0), txt("Custom"), num(128), V(false)},
                            {num(1), txt("One"), num(10), V(false)},
                            {num(5), txt("CUSTOM"), num(129), V(false)},
                            {num(2), txt("Two"), num(20), V(true)},
                            {num(4), Null, num(40), V(false)}})});
        LoadDownConverterFilters();
        QStringList names;
        for (const auto& f : state().DownConverterFilters)
            names << f.Description;
        QCOMPARE(names, (QStringList{"One", "Two", "Three"}));
        QCOMPARE(state().DownConverterFilters[1].Code, qint16(20));
        QVERIFY(state().DownConverterFilters[1].Ignore1);
    }

    // Against the full shipped tables, LoadOperatingModes and LoadArrays fill every list; the
    // counts and places checked are those of the shipped data, and every parameter's Index is 0
    // after loading.
    void shippedDatabaseLoadsEveryList() {
        useDatabase(JetFixture::shippedTables());
        LoadOperatingModes();
        LoadArrays();
        const SharedState& s = state();
        QCOMPARE(s.OperatingModes.size(), 6);
        QCOMPARE(s.OperatingModes[0].Name, QString("HD Video Downconvert"));
        QCOMPARE(s.VideoStandards[0].Description, QString("1080i/60"));
        QCOMPARE(s.CharWindows.size(), 17);
        QCOMPARE(s.CharWindows[13].Name, QString("Text"));
        QVERIFY(s.DownConverterFilters.size() >= 10);
        QCOMPARE(s.DownConverterFilters[9].Description, QString("Normal"));
        for (const auto& f : s.DownConverterFilters)
            QVERIFY(f.Description != "Custom");
        QVERIFY(!s.SdiOutputs.isEmpty());
        QVERIFY(!s.TimeCodeAssignments.isEmpty());
        for (const auto& p : s.ParameterList)
            QCOMPARE(p.Index, qint16(0));
        QCOMPARE(GetDBVersion(), QString("2.1"));
    }

    // With "Help Messages" gone, LoadArrays throws TableNotFound at that table: the lists it fills
    // before it (video standards, parameters) are already loaded, and the ones it fills after stay
    // empty.
    void aMissingTableStopsTheLaterLoaders() {
        useDatabase(shippedWith("Help Messages", std::nullopt));
        try {
            LoadArrays();
            // Reached only when LoadArrays returns without throwing.
            QFAIL("LoadArrays went on past the missing table");
        } catch (const RunTimeError& e) {
            QCOMPARE(e.number(), int(RunTimeError::TableNotFound));
        }
        const SharedState& s = state();
        QVERIFY(!s.VideoStandards.isEmpty());
        QVERIFY(!s.ParameterList.isEmpty());
        QVERIFY(s.HelpMessages.isEmpty());
        QVERIFY(s.CodeSources.isEmpty());
        QVERIFY(s.TimeCodeAssignments.isEmpty());
        QVERIFY(s.ProcessModes.isEmpty());
        QVERIFY(s.DownConverterFilters.isEmpty());
        QVERIFY(s.SdiOutputs.isEmpty());
    }

    // A table with its columns and no rows is no error: its list stays empty and LoadArrays goes
    // on to the later tables.
    void anEmptyTableLeavesItsListEmptyAndTheRestLoads() {
        jet::Table empty = table("Help Messages",
                                 {col("Module Ident", ColumnType::Integer),
                                  col("Message Number", ColumnType::Integer),
                                  col("Message Text", ColumnType::Text)},
                                 {});
        useDatabase(shippedWith("Help Messages", empty));
        LoadArrays();
        QVERIFY(state().HelpMessages.isEmpty());
        QVERIFY(!state().SdiOutputs.isEmpty());
    }

    void unreadableDatabaseIsAnError_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<int>("number");
        // A path with no file gives FileNotFound; a zero-byte file and 8192 bytes of 'x' both give
        // UnrecognizedFormat.
        QTest::newRow("missing file") << QByteArray() << false << int(RunTimeError::FileNotFound);
        QTest::newRow("empty file")
            << QByteArray() << true << int(RunTimeError::UnrecognizedFormat);
        QTest::newRow("garbage") << QByteArray(8192, 'x') << true
                                 << int(RunTimeError::UnrecognizedFormat);
    }
    void unreadableDatabaseIsAnError() {
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        QFETCH(int, number);
        const QString path = fixture.folder() + QString("/bad%1.mdb").arg(++fileCount);
        // The QFile closes when its block ends, so the bytes are on disk before the loader opens
        // the path; for the missing-file row nothing is written.
        if (exists) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        state().DatabasePath = path;
        try {
            LoadOperatingModes();
            QFAIL("no error");
        } catch (const RunTimeError& e) {
            QCOMPARE(e.number(), number);
        }
        // The failed load leaves OperatingModes empty, and GetDBVersion on the same bad file
        // returns an empty string rather than throwing.
        QVERIFY(state().OperatingModes.isEmpty());
        QCOMPARE(GetDBVersion(), QString());
    }

    // The version comes from the last row of "General"'s "Database Version" column, so "2.1" wins
    // over "2.0"; no rows, no such column or no such table each give an empty string.
    void databaseVersion_data() {
        QTest::addColumn<QList<jet::Table>>("tables");
        QTest::addColumn<QString>("expected");
        const auto general = [](QList<QList<V>> rows) {
            return table(
                "General",
                {col("Database Version", ColumnType::Text), col("Notes", ColumnType::Text)}, rows);
        };
        QTest::newRow("last row") << QList<jet::Table>{general(
                                         {{txt("2.0"), txt("a")}, {txt("2.1"), txt("b")}})}
                                  << "2.1";
        QTest::newRow("no rows") << QList<jet::Table>{general({})} << "";
        QTest::newRow("no such column")
            << QList<jet::Table>{table("General", {col("Notes", ColumnType::Text)}, {{txt("x")}})}
            << "";
        QTest::newRow("no table") << QList<jet::Table>{table(
                                         "Other", {col("Notes", ColumnType::Text)}, {{txt("x")}})}
                                  << "";
    }
    void databaseVersion() {
        QFETCH(QList<jet::Table>, tables);
        QFETCH(QString, expected);
        useDatabase(tables);
        QCOMPARE(GetDBVersion(), expected);
    }

    // Whether or not the given folder ends in "/", AppFolder becomes it in native separators with
    // exactly one separator at the end, and DatabasePath is AppFolder followed by nerlsys.mdb.
    void applicationFolderGetsOneSeparator() {
        const QChar sep = QDir::separator();
        setApplicationFolder("/opt/q");
        const QString folder = state().AppFolder;
        const QString path = state().DatabasePath;
        setApplicationFolder("/opt/q/");
        QCOMPARE(state().AppFolder, folder);
        QCOMPARE(state().DatabasePath, path);
        QCOMPARE(folder, QDir::toNativeSeparators("/opt/q") + sep);
        QCOMPARE(path, folder + "nerlsys.mdb");
    }
};

// Runs the test functions under a QCoreApplication, with no widgets.
QTEST_GUILESS_MAIN(LoadersTest)
#include "tst_loaders.moc"
