#include "framework/object_handles.h"

#include <bit>
#include <unordered_map>

#include "framework/element.h"

namespace ruxa {

namespace {
// Handle of serial number n: 2^30 + 2n + the parity of n's bits.
constexpr int32_t kHandleBase = int32_t(1) << 30;
constexpr uint32_t kSerialCount = uint32_t(1) << 29;

int32_t handleOfSerial(uint32_t n) {
    return kHandleBase | static_cast<int32_t>(n << 1) | static_cast<int32_t>(std::popcount(n) & 1);
}

bool isHandle(int64_t h) {
    if (h < kHandleBase || h > INT32_MAX) return false;
    uint32_t n = static_cast<uint32_t>(h - kHandleBase) >> 1;
    return handleOfSerial(n) == h;
}

struct HandleTable {
    std::unordered_map<int32_t, TElement*> live;
    uint32_t next = 0; // serial number of the next handle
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
        int32_t h;
        do {
            h = handleOfSerial(t.next);
            t.next = (t.next + 1) % kSerialCount;
        } while (t.live.count(h));
        e->handle_ = h;
        t.live.emplace(h, const_cast<TElement*>(e));
    }
    return e->handle_;
}

TElement* ObjectFromHandle(int64_t handle) {
    if (!isHandle(handle)) return nullptr;
    HandleTable& t = table();
    auto it = t.live.find(static_cast<int32_t>(handle));
    return it == t.live.end() ? nullptr : it->second;
}

void ReleaseHandle(TElement* e) {
    if (e && e->handle_ != 0) {
        table().live.erase(e->handle_);
        e->handle_ = 0;
    }
}

size_t LiveHandleCount() {
    return table().live.size();
}

} // namespace ruxa
