#pragma once

#include <QList>
#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

// The list sorts of the parameter grid: the exchange sort
//
//     for (i = 0; i < n; ++i) for (j = 0; j < n; ++j) if (a[i] < a[j]) swap(a[i], a[j]);
//
// leaves equal elements in an order of its own, which is the order the configuration is
// then saved and sent in. These functions give exactly that order, ties included, in
// O(n log n) instead of n * n comparisons, so a list as long as a file may hold sorts at once.

namespace qm {

// The exchange sort's final order for elements given by the ranks of their keys (equal keys,
// equal ranks; a smaller rank, a smaller key): the starting index of the element at each final
// position.
std::vector<int> ExchangeSortOrder(const std::vector<int>& ranks);

// Sorts `list` as the exchange sort does, by the strict weak order `less`.
template <class T, class Less> void ExchangeSort(QList<T>& list, Less less) {
    const int n = static_cast<int>(list.size());
    if (n < 2) return;
    std::vector<int> byKey(static_cast<size_t>(n));
    std::iota(byKey.begin(), byKey.end(), 0);
    std::stable_sort(byKey.begin(), byKey.end(),
                     [&](int a, int b) { return less(list[a], list[b]); });
    std::vector<int> ranks(static_cast<size_t>(n));
    int rank = 0;
    for (int k = 0; k < n; ++k) {
        if (k > 0 && less(list[byKey[k - 1]], list[byKey[k]])) ++rank;
        ranks[static_cast<size_t>(byKey[k])] = rank;
    }
    QList<T> sorted;
    sorted.reserve(n);
    for (const int original : ExchangeSortOrder(ranks))
        sorted.push_back(std::move(list[original]));
    list = std::move(sorted);
}

} // namespace qm
