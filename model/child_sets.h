#pragma once
// A child set held by a forest element: created on first use and added to the element as a
// child, so the element owns it and frees it with itself. The element remembers it by handle, so
// a set freed elsewhere reads as missing and is created again when next asked for.

#include <cstdint>
#include <string>

#include "framework/object_handles.h"
#include "model/forest_set.h"

namespace ruxa {

template <class S> class ChildSet {
public:
    // The set, nil when it was never made (or has been freed).
    S* get() const { return handle_ ? static_cast<S*>(ObjectFromHandle(handle_)) : nullptr; }

    // The set, made and added to the owner when missing. A deleted-entry twin gets its own name, so
    // that it is not taken for the live set when a model file is read back.
    S* ensure(TEntity& owner, const char* name = nullptr) {
        if (S* set = get()) return set;
        S* set = new S;
        if (name) set->SetName(name);
        owner.SetNextElement(set);
        handle_ = ObjectHandle(set);
        return set;
    }

    // As ensure, but first takes the owner's child of that name and class (a set read from a
    // model file).
    S* adoptOrEnsure(TEntity& owner, const char* name) {
        if (S* set = get()) return set;
        if (auto* loaded = ElementAs<S>(owner.ElementByName(name))) {
            handle_ = ObjectHandle(loaded);
            return loaded;
        }
        return ensure(owner, nameIsClassName(name) ? nullptr : name);
    }

    // The set or the owner's child of that name read from a model file; nil, and nothing made,
    // when there is neither.
    S* adoptIfPresent(TEntity& owner, const char* name) {
        if (S* set = get()) return set;
        if (auto* loaded = ElementAs<S>(owner.ElementByName(name))) {
            handle_ = ObjectHandle(loaded);
            return loaded;
        }
        return nullptr;
    }

private:
    static bool nameIsClassName(const char* name) { return S::StaticClass()->name == name; }
    int32_t handle_ = 0;
};

} // namespace ruxa
