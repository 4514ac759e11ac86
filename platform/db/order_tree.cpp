/*
 * Keeps record ids in a caller-chosen order and finds, inserts and erases them by position.
 * Descents subtract the sizes of the children they pass, while the way from an id to its position
 * starts at leafOf_ and climbs the parent pointers. Inserts and erases therefore have to keep
 * three things in step: the counts, each parent's copies of its children's first ids and sizes,
 * and the back pointers. Splits travel up from insertIn to insertAt, which may add a root; merges
 * travel up from eraseIn to eraseAt, which may remove one.
 */
#include "platform/db/order_tree.h"

namespace ruxa::db {

// Needs pos < size(): an empty tree has no root to start from. With child sizes 3 and 4, position
// 5 skips the first child and becomes slot 2 of the second.
int OrderTree::at(size_t pos) const {
    const Node* n = root_.get();
    while (!n->leaf) {
        size_t k = 0;
        while (pos >= n->sizes[k]) pos -= n->sizes[k++];
        n = n->kids[k].get();
    }
    return n->ids[pos];
}

const int* OrderTree::leafAt(size_t pos, size_t& first, size_t& count) const {
    const Node* n = root_.get();
    size_t base = 0;
    while (!n->leaf) {
        size_t k = 0;
        for (; pos >= n->sizes[k]; ++k) {
            pos -= n->sizes[k];
            // Whatever pos loses, base gains, so at the leaf base is the position of its first id
            // in the whole order.
            base += n->sizes[k];
        }
        n = n->kids[k].get();
    }
    first = base;
    count = n->ids.size();
    return n->ids.data();
}

size_t OrderTree::positionOf(int id) const {
    // leafOf_ may be longer than the ids in use, so a null entry also means the id is absent.
    if (id < 0 || size_t(id) >= leafOf_.size() || !leafOf_[size_t(id)]) return npos;
    const Node* n = leafOf_[size_t(id)];
    auto it = std::find(n->ids.begin(), n->ids.end(), id);
    if (it == n->ids.end()) return npos;
    size_t pos = size_t(it - n->ids.begin());
    // At each level the sizes of the siblings to the left are added. The climb ends at the root,
    // whose parent must be null.
    for (const Node* up = n->parent; up; n = up, up = up->parent)
        for (size_t k = 0; up->kids[k].get() != n; ++k) pos += up->sizes[k];
    return pos;
}

// Must follow whenever ids or children move into another node; otherwise positionOf would climb
// from the node they left.
void OrderTree::adopt(Node& n) {
    if (n.leaf)
        for (int id : n.ids) setLeaf(id, &n);
    else
        for (auto& k : n.kids) k->parent = &n;
}

std::unique_ptr<OrderTree::Node> OrderTree::insertIn(Node& n, size_t pos, int id) {
    ++n.count;
    if (n.leaf) {
        n.ids.insert(n.ids.begin() + std::ptrdiff_t(pos), id);
        setLeaf(id, &n);
        // The 257th id splits the leaf: 128 stay and 129 move to the new right sibling.
        if (n.ids.size() <= kLeaf) return nullptr;
        auto right = std::make_unique<Node>();
        size_t half = n.ids.size() / 2;
        right->ids.assign(n.ids.begin() + std::ptrdiff_t(half), n.ids.end());
        n.ids.resize(half);
        right->count = right->ids.size();
        right->parent = n.parent;
        n.count = half;
        adopt(*right);
        return right;
    }
    // Unlike in at, a position equal to a child's size stays in that child, as an append. With
    // sizes 3 and 4, position 3 goes to the end of the first child and position 4 to slot 1 of the
    // second. The bound on k keeps an append to the whole tree in the last child.
    size_t k = 0;
    while (k + 1 < n.kids.size() && pos > n.sizes[k]) pos -= n.sizes[k++];
    std::unique_ptr<Node> split = insertIn(*n.kids[k], pos, id);
    // Refreshed after the recursion, because the new id may have become the child's first and a
    // split leaves the child with only its left half.
    n.first[k] = n.kids[k]->firstId();
    n.sizes[k] = n.kids[k]->count;
    if (split) {
        n.first.insert(n.first.begin() + std::ptrdiff_t(k + 1), split->firstId());
        n.sizes.insert(n.sizes.begin() + std::ptrdiff_t(k + 1), split->count);
        n.kids.insert(n.kids.begin() + std::ptrdiff_t(k + 1), std::move(split));
    }
    if (n.kids.size() <= kInner) return nullptr;
    auto right = std::make_unique<Node>();
    right->leaf = false;
    size_t half = n.kids.size() / 2;
    for (size_t i = half; i < n.kids.size(); ++i) {
        right->count += n.kids[i]->count;
        right->kids.push_back(std::move(n.kids[i]));
    }
    right->first.assign(n.first.begin() + std::ptrdiff_t(half), n.first.end());
    right->sizes.assign(n.sizes.begin() + std::ptrdiff_t(half), n.sizes.end());
    right->parent = n.parent;
    n.kids.resize(half);
    n.first.resize(half);
    n.sizes.resize(half);
    // The count already includes the new id, so subtracting what moved right leaves the exact
    // total of this half.
    n.count -= right->count;
    adopt(*right);
    return right;
}

void OrderTree::insertAt(size_t pos, int id) {
    if (!root_) root_ = std::make_unique<Node>();
    std::unique_ptr<Node> split = insertIn(*root_, pos, id);
    if (!split) return;
    auto top = std::make_unique<Node>();
    top->leaf = false;
    top->count = root_->count + split->count;
    // The first ids and sizes are read before the moves below empty root_ and split.
    top->first = {root_->firstId(), split->firstId()};
    top->sizes = {root_->count, split->count};
    top->kids.push_back(std::move(root_));
    top->kids.push_back(std::move(split));
    adopt(*top);
    root_ = std::move(top);
}

// Merges child k with a neighbour when it has become small and both fit one node.
void OrderTree::mergeSmall(Node& n, size_t k) {
    Node& kid = *n.kids[k];
    size_t size = kid.leaf ? kid.ids.size() : kid.kids.size(), cap = kid.leaf ? kLeaf : kInner;
    // A child can run empty when its neighbours were too full to merge with. An inner node left
    // without children is dropped the same way one level up.
    if (size == 0) {
        n.kids.erase(n.kids.begin() + std::ptrdiff_t(k));
        n.first.erase(n.first.begin() + std::ptrdiff_t(k));
        n.sizes.erase(n.sizes.begin() + std::ptrdiff_t(k));
        return;
    }
    if (size > cap / 4 || n.kids.size() < 2) return;
    // The left neighbour is preferred, and child 0 pairs with child 1. Contents always move from
    // right to left, so first[left] stays valid.
    size_t left = k > 0 ? k - 1 : k, right = left + 1;
    Node& a = *n.kids[left];
    Node& b = *n.kids[right];
    size_t total = a.leaf ? a.ids.size() + b.ids.size() : a.kids.size() + b.kids.size();
    // Merging stops at three quarters of the capacity, 192 ids for a leaf or 48 children for an
    // inner node, so that the next insert does not split the node again.
    if (total > cap * 3 / 4) return;
    if (a.leaf) {
        a.ids.insert(a.ids.end(), b.ids.begin(), b.ids.end());
    } else {
        for (auto& c : b.kids) a.kids.push_back(std::move(c));
        a.first.insert(a.first.end(), b.first.begin(), b.first.end());
        a.sizes.insert(a.sizes.end(), b.sizes.begin(), b.sizes.end());
    }
    a.count += b.count;
    // Until this call the moved ids or children still point at b, which the erase below destroys.
    adopt(a);
    n.sizes[left] = a.count;
    n.kids.erase(n.kids.begin() + std::ptrdiff_t(right));
    n.first.erase(n.first.begin() + std::ptrdiff_t(right));
    n.sizes.erase(n.sizes.begin() + std::ptrdiff_t(right));
}

void OrderTree::eraseIn(Node& n, size_t pos) {
    --n.count;
    if (n.leaf) {
        // Cleared while the slot still holds the id; from here on positionOf reports it as absent.
        leafOf_[size_t(n.ids[pos])] = nullptr;
        n.ids.erase(n.ids.begin() + std::ptrdiff_t(pos));
        return;
    }
    size_t k = 0;
    while (pos >= n.sizes[k]) pos -= n.sizes[k++];
    eraseIn(*n.kids[k], pos);
    n.sizes[k] = n.kids[k]->count;
    // An emptied child has no first id to read; mergeSmall removes it next.
    if (n.kids[k]->count > 0) n.first[k] = n.kids[k]->firstId();
    mergeSmall(n, k);
}

void OrderTree::eraseAt(size_t pos) {
    eraseIn(*root_, pos);
    // A root with one child only adds depth. The child is taken out before its old parent is
    // destroyed, and its parent pointer is cleared so that positionOf stops there.
    while (!root_->leaf && root_->kids.size() == 1) {
        std::unique_ptr<Node> only = std::move(root_->kids.front());
        root_ = std::move(only);
        root_->parent = nullptr;
    }
    if (root_->count == 0) root_.reset();
}

void OrderTree::assign(const std::vector<int>& ids) {
    clear();
    if (ids.empty()) return;
    leafOf_.assign(size_t(*std::max_element(ids.begin(), ids.end())) + 1, nullptr);
    // Leaves and inner nodes seven eighths full, so that the first inserts split nothing.
    std::vector<std::unique_ptr<Node>> level;
    // That is 224 ids per leaf and 56 children per inner node. 1000 ids make four full leaves and
    // one of 104, all under a single root.
    const size_t perLeaf = kLeaf * 7 / 8, perInner = kInner * 7 / 8;
    for (size_t i = 0; i < ids.size(); i += perLeaf) {
        auto leaf = std::make_unique<Node>();
        size_t end = std::min(ids.size(), i + perLeaf);
        leaf->ids.assign(ids.begin() + std::ptrdiff_t(i), ids.begin() + std::ptrdiff_t(end));
        leaf->count = end - i;
        adopt(*leaf);
        level.push_back(std::move(leaf));
    }
    // Each round builds the parents of the level below until one node is left, which becomes the
    // root.
    while (level.size() > 1) {
        std::vector<std::unique_ptr<Node>> up;
        for (size_t i = 0; i < level.size(); i += perInner) {
            auto inner = std::make_unique<Node>();
            inner->leaf = false;
            for (size_t j = i; j < std::min(level.size(), i + perInner); ++j) {
                inner->count += level[j]->count;
                inner->first.push_back(level[j]->firstId());
                inner->sizes.push_back(level[j]->count);
                inner->kids.push_back(std::move(level[j]));
            }
            adopt(*inner);
            up.push_back(std::move(inner));
        }
        level = std::move(up);
    }
    root_ = std::move(level.front());
}

std::vector<int> OrderTree::ids() const {
    std::vector<int> out;
    out.reserve(size());
    forEach([&](int id) { out.push_back(id); });
    return out;
}

} // namespace ruxa::db
