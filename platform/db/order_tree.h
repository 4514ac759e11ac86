#pragma once
// One sorted order of a table's records: a B+ tree of record ids in which every node knows how many
// ids lie under it, so that the id at a position, the position where a comparison turns (a lower
// or upper bound by key) and inserting or erasing at a position all take logarithmic time. Each id
// also knows its leaf, so the position of an id is found by climbing to the root, without comparing
// records. The tree holds ids only (each at most once); what orders them is the caller's comparison
// (internal to platform/db).

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace ruxa::db {

class OrderTree {
public:
    OrderTree() = default;
    OrderTree(OrderTree&&) noexcept = default;
    OrderTree& operator=(OrderTree&&) noexcept = default;

    size_t size() const { return root_ ? root_->count : 0; }
    bool empty() const { return size() == 0; }
    int at(size_t pos) const; // pos < size()
    // The leaf holding position pos (< size()): its ids, how many, and the position of the first;
    // valid until the tree changes. A cursor stepping through an order reads one leaf after another.
    const int* leafAt(size_t pos, size_t& first, size_t& count) const;

    // The first position whose id is not `before` the point (before(id) is true for a leading run
    // of the order and false after it), as std::partition_point.
    template <typename Before> size_t partitionPoint(Before before) const {
        size_t base = 0;
        const Node* n = root_.get();
        while (n && !n->leaf) {
            // The last child whose first id still lies before the point holds the point or ends at it.
            size_t lo = 0, hi = n->kids.size();
            while (lo < hi) {
                size_t mid = (lo + hi) / 2;
                if (before(n->first[mid]))
                    lo = mid + 1;
                else
                    hi = mid;
            }
            if (lo == 0) return base;
            for (size_t k = 0; k + 1 < lo; ++k) base += n->sizes[k];
            n = n->kids[lo - 1].get();
        }
        if (!n) return 0;
        auto it = std::partition_point(n->ids.begin(), n->ids.end(), before);
        return base + size_t(it - n->ids.begin());
    }

    static constexpr size_t npos = size_t(-1);
    size_t positionOf(int id) const; // npos when the id is not in the tree

    void insertAt(size_t pos, int id);        // pos <= size(); the id not yet in the tree
    void eraseAt(size_t pos);                 // pos < size()
    void assign(const std::vector<int>& ids); // the ids in this order, built in linear time
    void clear() {
        root_.reset();
        leafOf_.clear();
    }
    template <typename F> void forEach(F f) const {
        if (root_) visit(*root_, f);
    }
    std::vector<int> ids() const;

private:
    static constexpr size_t kLeaf = 256, kInner = 64;
    struct Node {
        bool leaf = true;
        Node* parent = nullptr;
        size_t count = 0;
        std::vector<int> ids;                    // leaf
        std::vector<std::unique_ptr<Node>> kids; // inner
        std::vector<int> first;                  // inner: first id under each child
        std::vector<size_t> sizes;               // inner: ids under each child
        int firstId() const { return leaf ? ids.front() : first.front(); }
    };
    template <typename F> static void visit(const Node& n, F& f) {
        if (n.leaf)
            for (int id : n.ids) f(id);
        else
            for (const auto& k : n.kids) visit(*k, f);
    }
    std::unique_ptr<Node> insertIn(Node& n, size_t pos, int id); // a new right sibling on a split
    void eraseIn(Node& n, size_t pos);
    void mergeSmall(Node& n, size_t k);
    void adopt(Node& n); // points the ids or children of n back at n
    void setLeaf(int id, Node* leaf) {
        if (size_t(id) >= leafOf_.size())
            leafOf_.resize(std::max(size_t(id) + 1, leafOf_.size() * 2), nullptr);
        leafOf_[size_t(id)] = leaf;
    }

    std::unique_ptr<Node> root_;
    std::vector<Node*> leafOf_; // by id: the leaf holding it, null when absent
};

} // namespace ruxa::db
