// The parameter list's edits without widgets: the Add dialog's checks in their order and its
// number readings, the removal of a pair, the deletable entries, and the reads of "System
// Parameters" and "Deleted Parameters".
#include "support/JetFixture.h"

#include "model/Loaders.h"
#include "model/ParameterEdits.h"
#include "model/SharedState.h"
#include "platform/RunTimeError.h"

#include <QTest>

using namespace qm;
using jet::ColumnType;
using V = jet::Value;

// Registering the verdict kind lets QTest use it as a data column and QFETCH it.
Q_DECLARE_METATYPE(qm::NewParameterVerdict::Kind)

namespace {

// Fields go in the order Class, Parameter, Description, Value, Index; Index is 0 for every record
// built here, and the description is read as Latin-1.
ParameterRecord record(qint16 c, qint16 p, const char* description = "", qint16 value = 0) {
    return ParameterRecord{c, p, QString::fromLatin1(description), value, 0};
}

// Builds records from class/parameter pairs only, with empty descriptions and zero values.
QList<ParameterRecord> pairs(const QList<QPair<int, int>>& list) {
    QList<ParameterRecord> records;
    for (const auto& [c, p] : list)
        records << record(qint16(c), qint16(p));
    return records;
}

// The retired-pair check over a fixed list, counting how often it is asked.
struct Retired {
    // The retired pairs the check looks in.
    QList<ParameterRecord> list;
    // Counts the check's calls, so a case can show whether an earlier check already refused the
    // entry.
    int asked = 0;
    RetiredPairCheck check() {
        // The returned check holds this, so the Retired object must outlive every call to it; each
        // case keeps both in one scope.
        return [this](qint16 c, qint16 p) {
            ++asked;
            return HasParameterPair(list, c, p);
        };
    }
};

// Runs f and returns the number of the RunTimeError it throws, or 0 when f returns; other
// exceptions pass through.
int runTimeErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const RunTimeError& e) {
        return e.number();
    }
    return 0;
}

// Builds a table with the columns Class, Parameter, Description and Value, as both parameter
// tables carry them here.
jet::Table parameterTable(const QString& name, QList<QList<V>> rows) {
    jet::Table t;
    t.name = name;
    t.columns = {col("Class", ColumnType::Integer), col("Parameter", ColumnType::Integer),
                 col("Description", ColumnType::Text), col("Value", ColumnType::Integer)};
    t.rows = std::move(rows);
    return t;
}

} // namespace

class ParameterEditsTest : public QObject {
    Q_OBJECT

    JetFixture fixture;
    // Counter for fresh file names, one per written database.
    int files = 0;

private slots:
    void init() { resetState(); }

    // The present list holds 3/7 and the hidden 1/2; 8/9 and 3/7 are retired. The value box
    // holds a number beyond 16 bits, which only an accepted entry reads.
    void checksInTheirOrder_data() {
        // The checks run in this order: class, parameter, present, retired. Class 25 has a message
        // of its own; 40 and -1 fail the range for either box while 39 passes; 1/2 is refused as
        // present although class 1 is hidden. A refusal before the retired check leaves
        // retiredAsked at 0, and 99999 causes no Overflow in the refused rows.
        QTest::addColumn<QString>("classText");
        QTest::addColumn<QString>("parameterText");
        QTest::addColumn<QString>("valueText");
        QTest::addColumn<NewParameterVerdict::Kind>("kind");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<int>("retiredAsked");
        const auto refuse = NewParameterVerdict::Refuse;
        const QString classRange = "Inavlid Class input, Enter a number between 0 and 64";
        const QString parameterRange = "Inavlid Parameter input, Enter a number between 0 and 64";
        const QString present = "Entry already found in parameters list";
        QTest::newRow("class 25") << "25"
                                  << "40"
                                  << "99999" << refuse << "Invalid Class input" << 0;
        QTest::newRow("class 40") << "40"
                                  << "40"
                                  << "99999" << refuse << classRange << 0;
        QTest::newRow("class below 0") << "-1"
                                       << "1"
                                       << "99999" << refuse << classRange << 0;
        QTest::newRow("parameter 40") << "3"
                                      << "40"
                                      << "99999" << refuse << parameterRange << 0;
        QTest::newRow("parameter below 0") << "3"
                                           << "-1"
                                           << "1" << refuse << parameterRange << 0;
        QTest::newRow("present") << "3"
                                 << "7"
                                 << "99999" << refuse << present << 0;
        QTest::newRow("present, hidden class") << "1"
                                               << "2"
                                               << "99999" << refuse << present << 0;
        QTest::newRow("retired") << "8"
                                 << "9"
                                 << "99999" << refuse << "Entry is invalid, retired parameter" << 1;
        QTest::newRow("accepted") << "39"
                                  << "39"
                                  << "1" << NewParameterVerdict::Add << "" << 1;
        QTest::newRow("class 1 accepted") << "1"
                                          << "3"
                                          << "1" << NewParameterVerdict::Add << "" << 1;
        // An empty class box reads as 0, which then passes every check.
        QTest::newRow("empty class is 0") << ""
                                          << "3"
                                          << "1" << NewParameterVerdict::Add << "" << 1;
    }
    void checksInTheirOrder() {
        QFETCH(QString, classText);
        QFETCH(QString, parameterText);
        QFETCH(QString, valueText);
        QFETCH(NewParameterVerdict::Kind, kind);
        QFETCH(QString, refusal);
        QFETCH(int, retiredAsked);
        // 3/7 is both present and retired, so its "present" refusal shows the present check runs
        // first.
        Retired retired{pairs({{8, 9}, {3, 7}})};
        const NewParameterVerdict v =
            CheckNewParameter({classText, parameterText, "Gain", valueText},
                              pairs({{3, 7}, {1, 2}}), retired.check());
        QCOMPARE(v.kind, kind);
        QCOMPARE(v.refusal, refusal);
        QCOMPARE(retired.asked, retiredAsked);
        // On Add the record takes the boxes' numbers; QString::toInt gives 0 for an empty box,
        // matching how the check read it.
        if (kind == NewParameterVerdict::Add) {
            QCOMPARE(v.record.Class, qint16(classText.toInt()));
            QCOMPARE(v.record.Parameter, qint16(parameterText.toInt()));
            QCOMPARE(v.record.Description, QStringLiteral("Gain"));
        }
    }

    // An empty parameter box passes the range check as 0 and then fails the whole-text
    // conversion of the pair checks; nothing else is asked.
    void emptyParameterIsATypeMismatch() {
        Retired retired;
        const int error = runTimeErrorOf([&] {
            CheckNewParameter({"3", "", "", ""}, {}, retired.check());
        });
        QCOMPARE(error, int(RunTimeError::TypeMismatch));
        QCOMPARE(retired.asked, 0);
    }

    // The value box is read from its start: an optional minus and the digits up to the first other
    // character ("5-3" gives 5); empty text or a lone minus gives 0; anything beyond -32768..32767
    // throws Overflow, 400 nines included.
    void valueBox_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value"); // or the error number, negated
        QTest::newRow("largest") << "32767" << 32767;
        QTest::newRow("smallest") << "-32768" << -32768;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("minus after a digit ends it") << "5-3" << 5;
        QTest::newRow("a lone minus") << "-" << 0;
        QTest::newRow("one beyond") << "32768" << -RunTimeError::Overflow;
        QTest::newRow("one below") << "-32769" << -RunTimeError::Overflow;
        QTest::newRow("far beyond") << QString(400, u'9') << -RunTimeError::Overflow;
    }
    void valueBox() {
        QFETCH(QString, text);
        QFETCH(int, value);
        NewParameterVerdict v;
        const int error = runTimeErrorOf([&] {
            // Class 3 and parameter 4, an empty present list and a check that never finds a
            // retired pair, so only the value box decides the outcome.
            v = CheckNewParameter({"3", "4", "", text}, {}, [](qint16, qint16) { return false; });
        });
        // Both conditions are needed: -32768 is a negative expected value that is a real result,
        // so it must fall through to the value comparison.
        if (value < 0 && error) {
            QCOMPARE(-error, value);
            return;
        }
        QCOMPARE(error, 0);
        QCOMPARE(v.kind, NewParameterVerdict::Add);
        QCOMPARE(int(v.record.Value), value);
    }

    // IntegerOfText needs the whole trimmed text to be a number: leading zeros are fine, "2.5"
    // rounds to even 2, empty text or "5-3" throws TypeMismatch, and 40000, beyond 16 bits, throws
    // Overflow.
    void wholeTextConversion_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value"); // or the error number, negated
        QTest::newRow("digits") << "0039" << 39;
        QTest::newRow("blanks around") << " 12 " << 12;
        QTest::newRow("half to even") << "2.5" << 2;
        QTest::newRow("empty") << "" << -RunTimeError::TypeMismatch;
        QTest::newRow("not a number as a whole") << "5-3" << -RunTimeError::TypeMismatch;
        QTest::newRow("too large") << "40000" << -RunTimeError::Overflow;
    }
    void wholeTextConversion() {
        QFETCH(QString, text);
        QFETCH(int, value);
        qint16 converted = 0;
        const int error = runTimeErrorOf([&] { converted = IntegerOfText(text); });
        // An error turns into its negated number, so one column holds either outcome.
        QCOMPARE(error ? -error : int(converted), value);
    }

    // Every entry of the pair goes, the others keep their order; a pair not present removes
    // nothing; the last entry can go.
    void removeParameter() {
        // RemoveParameter returns how many entries it removed; the list holds the pair 5/5 twice,
        // with other entries around them.
        QList<ParameterRecord> list = {record(2, 1, "a"), record(5, 5, "x"), record(2, 2, "b"),
                                       record(5, 5, "y"), record(5, 6, "c")};
        QCOMPARE(RemoveParameter(list, 5, 5), 2);
        QCOMPARE(list,
                 (QList<ParameterRecord>{record(2, 1, "a"), record(2, 2, "b"), record(5, 6, "c")}));
        // 6/5 is absent although 5/6 is present, so the arguments are matched as class then
        // parameter, not either way round.
        QCOMPARE(RemoveParameter(list, 6, 5), 0);
        QCOMPARE(list.size(), 3);
        QList<ParameterRecord> one = {record(7, 1)};
        QCOMPARE(RemoveParameter(one, 7, 1), 1);
        QVERIFY(one.isEmpty());
    }

    // A system parameter matches on class and parameter together; Index is the place in the
    // list; with no system parameters every entry is deletable.
    void deletableParameters() {
        // The system list holds 0/1 with another description and value, and 2/2, which the list
        // lacks; only the list's 0/1 is left out. Index gives each kept entry's place in the full
        // list, "same class" 1 and "x" 3, and the Value -1 is kept.
        const QList<ParameterRecord> list = {record(0, 1, "sys", 4), record(0, 2, "same class"),
                                             record(9, 1, "same parameter"), record(7, 7, "x", -1)};
        const QList<ParameterRecord> system = {record(0, 1, "other description", 9), record(2, 2)};
        const QList<ParameterRecord> deletable = DeletableParameters(list, system);
        QCOMPARE(deletable.size(), 3);
        QCOMPARE(deletable[0].Description, QStringLiteral("same class"));
        QCOMPARE(deletable[0].Index, qint16(1));
        QCOMPARE(deletable[2].Index, qint16(3));
        QCOMPARE(deletable[2].Value, qint16(-1));
        QCOMPARE(DeletableParameters(list, {}).size(), 4);
        QVERIFY(DeletableParameters({}, system).isEmpty());
    }

    // Both tables in table order, an empty cell read as 0; an unreadable table or file is a
    // run-time failure with the database's number.
    void readsTheTwoTables() {
        const V null = std::monostate{};
        // The first file holds both tables; a NULL cell reads as 0, so the Deleted row with a NULL
        // class reads as 0/5 with an empty description and value 0. Rows come back in table order,
        // 4/2 before 0/1.
        const QString path = fixture.write(
            {parameterTable("System Parameters", {{qint64(4), qint64(2), QString("b"), qint64(-3)},
                                                  {qint64(0), qint64(1), QString("a"), qint64(7)}}),
             parameterTable("Deleted Parameters",
                            {{null, qint64(5), null, null}, {qint64(8), qint64(9), null, null}})},
            QStringLiteral("db%1.mdb").arg(++files));
        QVERIFY2(!path.isEmpty(), qPrintable(fixture.lastError()));
        state().DatabasePath = path;
        QCOMPARE(ReadSystemParameters(),
                 (QList<ParameterRecord>{record(4, 2, "b", -3), record(0, 1, "a", 7)}));
        QCOMPARE(ReadDeletedParameters(), (QList<ParameterRecord>{record(0, 5), record(8, 9)}));

        // The second file has only a System Parameters table with no rows: that reads as an empty
        // list, while the absent Deleted Parameters throws TableNotFound.
        const QString without = fixture.write({parameterTable("System Parameters", {})},
                                              QStringLiteral("db%1.mdb").arg(++files));
        state().DatabasePath = without;
        QVERIFY(ReadSystemParameters().isEmpty());
        QCOMPARE(runTimeErrorOf([] { ReadDeletedParameters(); }), RunTimeError::TableNotFound);
        // A path to no file makes the read throw FileNotFound.
        state().DatabasePath = fixture.folder() + QStringLiteral("/missing.mdb");
        QCOMPARE(runTimeErrorOf([] { ReadSystemParameters(); }), RunTimeError::FileNotFound);
    }
};

// Runs these test functions under a QCoreApplication, with no widgets.
QTEST_GUILESS_MAIN(ParameterEditsTest)
#include "tst_parameter_edits.moc"
