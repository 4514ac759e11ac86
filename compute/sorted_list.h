#pragma once
// The sorted lists of the area-table accumulators: keys built from right-aligned fixed-width
// parts compared case-insensitively by the Czech collation, so that " 99" < "100" < "999" and the
// total marker "zzzzzzzzzz" sorts after every numeric part. One comparator serves every list.

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ruxa {

// Negative, 0 or positive as a sorts before, with or after b.
int CompareListKeys(std::string_view a, std::string_view b);

// A sorted list with one owned object per key; adding a present key yields the existing entry.
template <class T> class SortedList {
public:
    struct Entry {
        std::string key;
        std::unique_ptr<T> value;
    };

    // The entry under the key, created by `make` when absent; `created` tells which.
    template <class Make> T& Ensure(const std::string& key, Make make, bool* created = nullptr) {
        auto it =
            std::lower_bound(entries_.begin(), entries_.end(), key, [](const Entry& e, const std::string& k) {
                return CompareListKeys(e.key, k) < 0;
            });
        const bool absent = it == entries_.end() || CompareListKeys(it->key, key) != 0;
        if (absent) it = entries_.insert(it, Entry{key, make()});
        if (created) *created = absent;
        return *it->value;
    }
    T& Ensure(const std::string& key, bool* created = nullptr) {
        return Ensure(
            key, [] { return std::make_unique<T>(); }, created);
    }

    int Count() const { return static_cast<int>(entries_.size()); }
    bool Empty() const { return entries_.empty(); }
    const std::string& KeyAt(int i) const { return entries_[static_cast<size_t>(i)].key; }
    T& At(int i) const { return *entries_[static_cast<size_t>(i)].value; }
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

// A list that keeps every item in key order; items with equal keys stay in the order added.
template <class T> class SortedMultiList {
public:
    void Add(const std::string& key, T item) {
        auto it = std::upper_bound(items_.begin(), items_.end(), key,
                                   [](const std::string& k, const std::pair<std::string, T>& e) {
                                       return CompareListKeys(k, e.first) < 0;
                                   });
        items_.insert(it, {key, std::move(item)});
    }
    int Count() const { return static_cast<int>(items_.size()); }
    const T& At(int i) const { return items_[static_cast<size_t>(i)].second; }

private:
    std::vector<std::pair<std::string, T>> items_;
};

} // namespace ruxa
