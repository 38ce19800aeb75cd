/*
 * Sorts the parameter list in place with std::stable_sort, either by the signed
 * Class-then-Parameter pair or by the UTF-16 code units of Description.
 */
#include "ParameterSort.h"

#include <algorithm>
#include <tuple>

namespace qm {

void SortByClassAndParameter(QList<ParameterRecord>& list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const ParameterRecord& a, const ParameterRecord& b) {
                         // std::tie compares Class first and looks at Parameter only on a tie,
                         // both as signed values: (-1, 5) precedes (0, 0).
                         return std::tie(a.Class, a.Parameter) < std::tie(b.Class, b.Parameter);
                     });
}

void SortByDescription(QList<ParameterRecord>& list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const ParameterRecord& a, const ParameterRecord& b) {
                         const QStringView x = a.Description;
                         const QStringView y = b.Description;
                         // The comparison uses raw code units with no locale and no case folding:
                         // "Zeta" precedes "alpha", and "Gain" precedes "Gain 2".
                         return std::lexicographical_compare(x.utf16(), x.utf16() + x.size(),
                                                             y.utf16(), y.utf16() + y.size());
                     });
}

} // namespace qm
