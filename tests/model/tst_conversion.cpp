/*
 * Checks how Cell values turn into numbers, booleans, text and integers. A table of strings fixes
 * what leadingNumber reads from the front of text, and direct checks cover the other conversions.
 * A conversion that fails returns false and leaves its output variable as it was.
 */
#include "model/CellConversion.h"

#include <QTest>

using namespace qm;

class ConversionTest : public QObject {
    Q_OBJECT
private slots:
    // Only a valid leading number counts; for example "2e" gives 2 because its exponent has no
    // digits.
    void leadingNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("plain") << "3" << 3.0;
        QTest::newRow("leading blanks") << "  7" << 7.0;
        QTest::newRow("stops at a letter") << "12ab" << 12.0;
        QTest::newRow("decimal") << "1.5x" << 1.5;
        QTest::newRow("sign") << "-4" << -4.0;
        QTest::newRow("no number") << "x" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("exponent") << "2e2" << 200.0;
        QTest::newRow("dangling exponent") << "2e" << 2.0;
    }
    void leadingNumber() {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(qm::leadingNumber(text), expected);
    }

    void booleanAndTextConversions() {
        bool b = false;
        QVERIFY(toBoolean(Cell{qint64(2)}, b) && b);
        QVERIFY(toBoolean(Cell{qint64(0)}, b) && !b);
        QVERIFY(toBoolean(Cell{QString("True")}, b) && b);
        b = true;
        QVERIFY(!toBoolean(Cell{std::monostate{}}, b) && b); // failed: unchanged
        QString t = "keep";
        QVERIFY(!toText(Cell{std::monostate{}}, t));
        QCOMPARE(t, QString("keep"));
        QVERIFY(toText(Cell{2.1}, t));
        QCOMPARE(t, QString("2.1"));
        QVERIFY(toText(Cell{true}, t));
        QCOMPARE(t, QString("True"));
        // Starting i at 5 shows that the true cell really overwrote it with -1.
        qint16 i = 5;
        QVERIFY(toInteger(Cell{true}, i));
        QCOMPARE(i, qint16(-1));
        // A cell flagged columnMissing fails to convert and keeps the earlier -1.
        Cell missing;
        missing.columnMissing = true;
        QVERIFY(!toInteger(missing, i));
        QCOMPARE(i, qint16(-1));
    }
};

QTEST_GUILESS_MAIN(ConversionTest)
#include "tst_conversion.moc"
