// How the exchange sort moves its elements, and how its result is had without running it.
//
// Pass i = 0 carries the largest element to position 0: position 0 takes every element larger
// than the one it holds, which goes to the place of the larger one. It is run as it is (n
// steps). From then on the prefix 0..i-1 is in order and ends with a largest element, so a
// pass i > 0 only inserts x = a[i] into the prefix (for j > i nothing is larger than what
// position i then holds):
// - x passes every element not larger than it, its equals included, and takes the place of
//   the first larger one;
// - the element carried out of that place passes its own equals and takes the place of the
//   first element of the next larger key, and so on to position i.
// So every run of equal keys larger than x has its first element moved to its end, and x is
// appended at the end of its own run. A run is a ring of its elements with a moving head:
// appending inserts just before the head, a rotation moves the head on by one. The rotations
// a run undergoes are the insertions of smaller keys while it exists (counted per key with a
// Fenwick tree, one suffix addition per insertion); the places where appends go in the ring
// are replayed backwards with a second Fenwick tree over the ring's slots.
#include "ExchangeSort.h"

namespace qm {

namespace {

// Prefix sums over 0..size-1 with point updates.
class Fenwick {
public:
    explicit Fenwick(int size) : tree_(static_cast<size_t>(size) + 1, 0) {}

    void add(int index, long long delta) {
        for (size_t k = static_cast<size_t>(index) + 1; k < tree_.size(); k += k & (~k + 1))
            tree_[k] += delta;
    }
    // Sum over 0..index.
    long long prefix(int index) const {
        long long sum = 0;
        for (size_t k = static_cast<size_t>(index) + 1; k > 0; k -= k & (~k + 1))
            sum += tree_[k];
        return sum;
    }
    // The smallest index whose prefix sum reaches `count` (all entries 0 or 1, count >= 1).
    int findCount(long long count) const {
        size_t position = 0;
        size_t step = 1;
        while (step * 2 < tree_.size())
            step *= 2;
        for (; step > 0; step /= 2) {
            if (position + step < tree_.size() && tree_[position + step] < count) {
                position += step;
                count -= tree_[position];
            }
        }
        return static_cast<int>(position); // 0-based index of the slot found
    }

private:
    std::vector<long long> tree_;
};

// The elements of one key, in the ring order the sort builds.
struct Run {
    std::vector<int> members;    // in the order they were appended
    std::vector<int> placedAt;   // ring slot, counted from slot 0, each append went before
    int head = 0;                // ring slot of the run's first element
    long long rotationsSeen = 0; // rotations counted up to the run's last append
};

// Brings the head up to date with the rotations counted since the run's last append.
void rotate(Run& run, long long rotationsNow) {
    const long long size = static_cast<long long>(run.members.size());
    run.head = static_cast<int>((run.head + (rotationsNow - run.rotationsSeen)) % size);
    run.rotationsSeen = rotationsNow;
}

// The members of a run in ring order from slot 0, replaying the appends backwards: each went
// to the free slot that had `placedAt` earlier members before it.
std::vector<int> ringOrder(const Run& run) {
    const int m = static_cast<int>(run.members.size());
    Fenwick free(m);
    for (int slot = 0; slot < m; ++slot)
        free.add(slot, 1);
    std::vector<int> ring(static_cast<size_t>(m));
    for (int t = m - 1; t >= 0; --t) {
        const int slot = free.findCount(run.placedAt[static_cast<size_t>(t)] + 1);
        ring[static_cast<size_t>(slot)] = run.members[static_cast<size_t>(t)];
        free.add(slot, -1);
    }
    return ring;
}

} // namespace

std::vector<int> ExchangeSortOrder(const std::vector<int>& ranks) {
    const int n = static_cast<int>(ranks.size());
    std::vector<int> a(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        a[static_cast<size_t>(k)] = k;
    if (n == 0) return a;
    const auto rankOf = [&](int element) { return ranks[static_cast<size_t>(element)]; };

    // Pass 0, as the sort runs it.
    for (int j = 0; j < n; ++j)
        if (rankOf(a[0]) < rankOf(a[static_cast<size_t>(j)]))
            std::swap(a[0], a[static_cast<size_t>(j)]);

    int keys = 0;
    for (const int r : ranks)
        keys = std::max(keys, r + 1);
    std::vector<Run> runs(static_cast<size_t>(keys));
    Fenwick rotations(keys); // per key: insertions of a smaller key so far (as differences)

    const auto append = [&](int element) {
        const int key = rankOf(element);
        Run& run = runs[static_cast<size_t>(key)];
        const long long now = rotations.prefix(key);
        if (run.members.empty()) {
            run.head = 0;
            run.placedAt.push_back(0);
            run.rotationsSeen = now;
        } else {
            rotate(run, now);
            run.placedAt.push_back(run.head);
            ++run.head; // the head element moved one slot on
        }
        run.members.push_back(element);
    };

    append(a[0]);
    for (int i = 1; i < n; ++i) {
        const int element = a[static_cast<size_t>(i)];
        append(element);
        if (rankOf(element) + 1 < keys) rotations.add(rankOf(element) + 1, 1);
    }

    std::vector<int> order;
    order.reserve(static_cast<size_t>(n));
    for (int key = 0; key < keys; ++key) {
        Run& run = runs[static_cast<size_t>(key)];
        if (run.members.empty()) continue;
        rotate(run, rotations.prefix(key));
        const std::vector<int> ring = ringOrder(run);
        const size_t m = ring.size();
        for (size_t t = 0; t < m; ++t)
            order.push_back(ring[(static_cast<size_t>(run.head) + t) % m]);
    }
    return order;
}

} // namespace qm
