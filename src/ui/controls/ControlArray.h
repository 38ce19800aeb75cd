#pragma once

#include <QString>
#include <vector>

// A control array: element 0 exists from the window's design and is never removed; further
// elements are created at run time, each a copy of element 0 as it is at that moment,
// hidden, and are removed from the top. Elements are single controls or row structs; each
// kind provides cloneElement(element0, index) and destroyElement(element).

namespace qm {

// The name of element i of an array, as the window's controls are named: "lName(3)".
inline QString elementName(const QString& array, int index) {
    return QStringLiteral("%1(%2)").arg(array).arg(index);
}

template <class Element> class ControlArray {
public:
    explicit ControlArray(Element first) { elements_.push_back(first); }

    int count() const { return static_cast<int>(elements_.size()); }
    int ubound() const { return count() - 1; }
    Element& operator[](int i) { return elements_.at(static_cast<size_t>(i)); }
    const Element& operator[](int i) const { return elements_.at(static_cast<size_t>(i)); }
    auto begin() { return elements_.begin(); }
    auto end() { return elements_.end(); }

    // Creates the next element (index count()) as a hidden copy of element 0.
    Element& create() {
        const int index = count();
        elements_.push_back(cloneElement(elements_.front(), index));
        return elements_.back();
    }

    // Creates elements until the array holds `n`.
    void growTo(int n) {
        while (count() < n)
            create();
    }

    // Removes the elements from the top down until `n` remain (at least element 0).
    void truncate(int n) {
        if (n < 1) n = 1;
        while (count() > n) {
            destroyElement(elements_.back());
            elements_.pop_back();
        }
    }

private:
    std::vector<Element> elements_;
};

} // namespace qm
