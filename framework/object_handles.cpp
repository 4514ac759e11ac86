#include "framework/object_handles.h"

#include <unordered_map>

#include "framework/element.h"

namespace ruxa {

namespace {
struct HandleTable {
    std::unordered_map<int32_t, TElement*> live;
    int32_t next = 1;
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
        e->handle_ = t.next;
        // Handles are never reused; after the last positive number the counter starts over but
        // skips the handles still in use.
        do {
            t.next = t.next == INT32_MAX ? 1 : t.next + 1;
        } while (t.live.count(t.next));
        t.live.emplace(e->handle_, const_cast<TElement*>(e));
    }
    return e->handle_;
}

TElement* ObjectFromHandle(int64_t handle) {
    if (handle <= 0 || handle > INT32_MAX) return nullptr;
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
