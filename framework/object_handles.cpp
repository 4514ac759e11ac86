#include "framework/object_handles.h"

#include <bit>
#include <memory>
#include <vector>

#include "framework/element.h"

namespace ruxa {

namespace {
// Handle of serial number n: 2^30 + 2n + the parity of n's bits.
constexpr int32_t kHandleBase = int32_t(1) << 30;
constexpr uint32_t kSerialCount = uint32_t(1) << 29;

int32_t handleOfSerial(uint32_t n) {
    return kHandleBase | static_cast<int32_t>(n << 1) | static_cast<int32_t>(std::popcount(n) & 1);
}
uint32_t serialOfHandle(int64_t h) {
    return static_cast<uint32_t>(h - kHandleBase) >> 1;
}

bool isHandle(int64_t h) {
    if (h < kHandleBase || h > INT32_MAX) return false;
    return handleOfSerial(serialOfHandle(h)) == h;
}

// The live objects by serial number, in pages of consecutive serials. Serials are given in
// increasing order and objects mostly die in the order they were made, so a page whose objects
// have all gone is given back; pages are small, so that an object that outlives its neighbours
// keeps little memory.
constexpr uint32_t kPageBits = 7;
constexpr uint32_t kPageSize = uint32_t(1) << kPageBits;
struct Page {
    TElement* slots[kPageSize] = {};
    uint32_t live = 0;
};

struct HandleTable {
    std::vector<std::unique_ptr<Page>> pages; // by serial >> kPageBits
    uint32_t next = 0;                        // serial number of the next handle
    size_t live = 0;

    TElement* at(uint32_t n) const {
        uint32_t p = n >> kPageBits;
        return p < pages.size() && pages[p] ? pages[p]->slots[n & (kPageSize - 1)] : nullptr;
    }
    void put(uint32_t n, TElement* e) {
        uint32_t p = n >> kPageBits;
        if (p >= pages.size()) pages.resize(p + 1);
        if (!pages[p]) pages[p] = std::make_unique<Page>();
        pages[p]->slots[n & (kPageSize - 1)] = e;
        ++pages[p]->live;
        ++live;
    }
    void drop(uint32_t n) {
        uint32_t p = n >> kPageBits;
        Page* page = p < pages.size() ? pages[p].get() : nullptr;
        if (!page || !page->slots[n & (kPageSize - 1)]) return;
        page->slots[n & (kPageSize - 1)] = nullptr;
        --live;
        // The page that handles are being given from stays, so that a short-lived object does
        // not make and free a page each time.
        if (--page->live == 0 && p != (next >> kPageBits)) pages[p].reset();
    }
};
HandleTable& table() {
    static HandleTable* t = new HandleTable; // outlives every element
    return *t;
}
} // namespace

int32_t ObjectHandle(const TElement* e) {
    if (!e) return 0;
    if (e->handle_ == 0) {
        HandleTable& t = table();
        // After the last serial number the counter starts over but skips the handles in use.
        uint32_t n;
        do {
            n = t.next;
            t.next = (t.next + 1) % kSerialCount;
        } while (t.at(n));
        e->handle_ = handleOfSerial(n);
        t.put(n, const_cast<TElement*>(e));
    }
    return e->handle_;
}

TElement* ObjectFromHandle(int64_t handle) {
    if (!isHandle(handle)) return nullptr;
    return table().at(serialOfHandle(handle));
}

void ReleaseHandle(TElement* e) {
    if (e && e->handle_ != 0) {
        table().drop(serialOfHandle(e->handle_));
        e->handle_ = 0;
    }
}

size_t LiveHandleCount() {
    return table().live;
}

} // namespace ruxa
