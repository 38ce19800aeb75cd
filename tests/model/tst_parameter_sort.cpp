// The parameter list's sorts leave exactly the order of the exchange sort they stand for,
// ties included: compared with the loop itself, written out, on thousands of random lists.
#include "model/ExchangeSort.h"
#include "model/ParameterSort.h"

#include <QRandomGenerator>
#include <QTest>
#include <utility>
#include <vector>

using namespace qm;

Q_DECLARE_METATYPE(qm::ParameterRecord)

namespace {

// The exchange sort as written: every i against every j, exchanging when a[i] < a[j].
template <class T, class Less> void exchangeSortLoop(std::vector<T>& a, Less less) {
    const size_t n = a.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
            if (less(a[i], a[j])) std::swap(a[i], a[j]);
}

// The class sort as written: the class test, then the parameter test on what then stands at
// i and j.
void classSortLoop(QList<ParameterRecord>& a) {
    const qsizetype n = a.size();
    for (qsizetype i = 0; i < n; ++i)
        for (qsizetype j = 0; j < n; ++j) {
            if (a[i].Class < a[j].Class) std::swap(a[i], a[j]);
            if (a[i].Class == a[j].Class && a[i].Parameter < a[j].Parameter) std::swap(a[i], a[j]);
        }
}

void descriptionSortLoop(QList<ParameterRecord>& a) {
    const qsizetype n = a.size();
    for (qsizetype i = 0; i < n; ++i)
        for (qsizetype j = 0; j < n; ++j)
            if (QStringView(a[i].Description).compare(a[j].Description) < 0) std::swap(a[i], a[j]);
}

// Each record tagged with its place in the unsorted list (in Index), so that equal keys can be
// told apart.
QList<qint16> tags(const QList<ParameterRecord>& list) {
    QList<qint16> t;
    for (const ParameterRecord& p : list)
        t << p.Index;
    return t;
}

} // namespace

class ParameterSortTest : public QObject {
    Q_OBJECT
private slots:
    void orderIsTheLoops_data() {
        QTest::addColumn<int>("longest");
        QTest::addColumn<int>("keys");
        QTest::addColumn<int>("lists");
        QTest::newRow("up to 8, two keys") << 8 << 2 << 1500;
        QTest::newRow("up to 16, three keys") << 16 << 3 << 1500;
        QTest::newRow("up to 40, five keys") << 40 << 5 << 800;
        QTest::newRow("up to 150, four keys") << 150 << 4 << 150;
        QTest::newRow("up to 60, mostly distinct") << 60 << 500 << 300;
    }
    void orderIsTheLoops() {
        QFETCH(int, longest);
        QFETCH(int, keys);
        QFETCH(int, lists);
        QRandomGenerator random(quint32(longest * 1000 + keys));
        for (int list = 0; list < lists; ++list) {
            const int n = random.bounded(longest + 1);
            std::vector<int> ranks(static_cast<size_t>(n));
            std::vector<std::pair<int, int>> loop; // (rank, original index)
            for (int k = 0; k < n; ++k) {
                ranks[static_cast<size_t>(k)] = random.bounded(keys);
                loop.emplace_back(ranks[static_cast<size_t>(k)], k);
            }
            exchangeSortLoop(loop, [](const auto& a, const auto& b) { return a.first < b.first; });
            // Ranks need not be dense: keys that no element has are allowed.
            const std::vector<int> order = ExchangeSortOrder(ranks);
            QCOMPARE(order.size(), loop.size());
            for (size_t k = 0; k < loop.size(); ++k)
                if (order[k] != loop[k].second)
                    QFAIL(qPrintable(QStringLiteral("list %1 of length %2 differs at %3")
                                         .arg(list)
                                         .arg(n)
                                         .arg(k)));
        }
    }

    // The two tests of the class sort act as one comparison of (Class, Parameter), signed.
    void classSortIsTheLoop() {
        QRandomGenerator random(7);
        const qint16 classes[] = {-3, 0, 1, 2, 25, 250, 125};
        for (int list = 0; list < 2000; ++list) {
            const int n = random.bounded(30);
            QList<ParameterRecord> records;
            for (int k = 0; k < n; ++k)
                records << ParameterRecord{classes[random.bounded(7)],
                                           qint16(random.bounded(4) - 1), QString(), 0, qint16(k)};
            QList<ParameterRecord> loop = records;
            classSortLoop(loop);
            SortByClassAndParameter(records);
            QCOMPARE(tags(records), tags(loop));
        }
    }

    void descriptionSortIsTheLoop() {
        QRandomGenerator random(11);
        const QString texts[] = {"", "A", "a", "Ab", "Z", "ab", "a b", QString(QChar(0xE9))};
        for (int list = 0; list < 2000; ++list) {
            const int n = random.bounded(30);
            QList<ParameterRecord> records;
            for (int k = 0; k < n; ++k)
                records << ParameterRecord{0, 0, texts[random.bounded(8)], 0, qint16(k)};
            QList<ParameterRecord> loop = records;
            descriptionSortLoop(loop);
            SortByDescription(records);
            QCOMPARE(tags(records), tags(loop));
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
        // Three equal keys after a smaller one: the sort leaves the equals rotated.
        QTest::newRow("ties") << QList<ParameterRecord>{p(1, 1, "x", 0), p(1, 1, "x", 1),
                                                        p(1, 1, "x", 2), p(0, 0, "a", 3)}
                              << QList<qint16>{3, 1, 2, 0} << QList<qint16>{3, 1, 2, 0};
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
    }
};

QTEST_GUILESS_MAIN(ParameterSortTest)
#include "tst_parameter_sort.moc"
