// The parameter list's sorts: ascending by their keys, and entries of equal keys in the order
// they had, checked against the same keys with the unsorted list's place as the last key on
// thousands of random lists; a sorted list, doubled pairs included, stays as it is.
#include "model/ParameterSort.h"

#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <tuple>
#include <vector>

using namespace qm;

Q_DECLARE_METATYPE(qm::ParameterRecord)

namespace {

// Each record tagged with its place in the unsorted list (in Index), so that equal keys can be
// told apart.
QList<qint16> tags(const QList<ParameterRecord>& list) {
    QList<qint16> t;
    for (const ParameterRecord& p : list)
        t << p.Index;
    return t;
}

// The order every tie broken by the unsorted list's place gives: what a stable sort must leave.
template <class Key> QList<qint16> orderByKeyThenPlace(QList<ParameterRecord> list, Key key) {
    std::sort(list.begin(), list.end(), [&](const ParameterRecord& a, const ParameterRecord& b) {
        return std::tuple(key(a), a.Index) < std::tuple(key(b), b.Index);
    });
    return tags(list);
}

} // namespace

class ParameterSortTest : public QObject {
    Q_OBJECT
private slots:
    // Random lists with many equal keys, signed classes and numbers among them.
    void classSortIsStable() {
        QRandomGenerator random(7);
        const qint16 classes[] = {-3, 0, 1, 2, 25, 250, 125};
        for (int list = 0; list < 2000; ++list) {
            const int n = random.bounded(30);
            QList<ParameterRecord> records;
            for (int k = 0; k < n; ++k)
                records << ParameterRecord{classes[random.bounded(7)],
                                           qint16(random.bounded(4) - 1), QString(), 0, qint16(k)};
            const QList<qint16> expected = orderByKeyThenPlace(
                records, [](const ParameterRecord& r) { return std::pair(r.Class, r.Parameter); });
            SortByClassAndParameter(records);
            QCOMPARE(tags(records), expected);
        }
    }

    void descriptionSortIsStable() {
        QRandomGenerator random(11);
        const QString texts[] = {"", "A", "a", "Ab", "Z", "ab", "a b", QString(QChar(0xE9))};
        for (int list = 0; list < 2000; ++list) {
            const int n = random.bounded(30);
            QList<ParameterRecord> records;
            for (int k = 0; k < n; ++k)
                records << ParameterRecord{0, 0, texts[random.bounded(8)], 0, qint16(k)};
            const QList<qint16> expected =
                orderByKeyThenPlace(records, [](const ParameterRecord& r) {
                    return std::vector<char16_t>(r.Description.utf16(),
                                                 r.Description.utf16() + r.Description.size());
                });
            SortByDescription(records);
            QCOMPARE(tags(records), expected);
        }
    }

    void sortedOrders_data() {
        QTest::addColumn<QList<ParameterRecord>>("records");
        QTest::addColumn<QList<qint16>>("tagsAfterClassSort");
        QTest::addColumn<QList<qint16>>("tagsAfterDescriptionSort");
        const auto p = [](qint16 c, qint16 n, const char* d, qint16 tag) {
            return ParameterRecord{c, n, QString::fromLatin1(d), 0, tag};
        };
        QTest::newRow("negative numbers first, then by parameter")
            << QList<ParameterRecord>{p(3, 2, "b", 0), p(-1, 5, "a", 1), p(3, -4, "Z", 2),
                                      p(0, 0, "ab", 3)}
            << QList<qint16>{1, 3, 2, 0} << QList<qint16>{2, 1, 3, 0};
        // Three equal keys after a smaller one keep their order.
        QTest::newRow("ties") << QList<ParameterRecord>{p(1, 1, "x", 0), p(1, 1, "x", 1),
                                                        p(1, 1, "x", 2), p(0, 0, "a", 3)}
                              << QList<qint16>{3, 0, 1, 2} << QList<qint16>{3, 0, 1, 2};
        // A pair a file holds twice, already in order, as a saved file brings it.
        QTest::newRow("a doubled pair in order")
            << QList<ParameterRecord>{p(0, 1, "a", 0), p(30, 5, "Second", 1), p(30, 5, "First", 2),
                                      p(31, 0, "b", 3)}
            << QList<qint16>{0, 1, 2, 3} << QList<qint16>{2, 1, 0, 3};
        QTest::newRow("one") << QList<ParameterRecord>{p(4, 4, "d", 0)} << QList<qint16>{0}
                             << QList<qint16>{0};
        QTest::newRow("none") << QList<ParameterRecord>{} << QList<qint16>{} << QList<qint16>{};
    }
    void sortedOrders() {
        QFETCH(QList<ParameterRecord>, records);
        QFETCH(QList<qint16>, tagsAfterClassSort);
        QFETCH(QList<qint16>, tagsAfterDescriptionSort);
        QList<ParameterRecord> byClass = records;
        SortByClassAndParameter(byClass);
        QCOMPARE(tags(byClass), tagsAfterClassSort);
        QList<ParameterRecord> byDescription = records;
        SortByDescription(byDescription);
        QCOMPARE(tags(byDescription), tagsAfterDescriptionSort);
        // A sorted list sorted again stays exactly as it is.
        QList<ParameterRecord> again = byClass;
        SortByClassAndParameter(again);
        QCOMPARE(again, byClass);
        again = byDescription;
        SortByDescription(again);
        QCOMPARE(again, byDescription);
    }
};

QTEST_GUILESS_MAIN(ParameterSortTest)
#include "tst_parameter_sort.moc"
