#pragma once
// A child set held by a forest element: created on first use and added to the element as a
// child, so the element owns it and frees it with itself; a set read from a model file with the
// element is taken instead of a new one. The element remembers it by handle, so a set freed
// elsewhere reads as missing and is created again when next asked for.

#include <cstdint>
#include <string>
#include <string_view>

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

    // As ensure, but first takes the owner's child of that name (the set's class name when nil)
    // and class: a set read from a model file. The getters of an element's sets use this one, so
    // that a loaded element keeps its rows.
    S* adoptOrEnsure(TEntity& owner, const char* name = nullptr) {
        if (S* set = adoptIfPresent(owner, name)) return set;
        return ensure(owner, name && !nameIsClassName(name) ? name : nullptr);
    }

    // The set or the owner's child of that name (the class name when nil) read from a model
    // file; nil, and nothing made, when there is neither.
    S* adoptIfPresent(const TEntity& owner, const char* name = nullptr) {
        if (S* set = get()) return set;
        const std::string& className = S::StaticClass()->name;
        if (auto* loaded = ElementAs<S>(owner.ElementByName(name ? std::string_view(name) : className))) {
            handle_ = ObjectHandle(loaded);
            return loaded;
        }
        return nullptr;
    }

    // Remembers a set made elsewhere (nil forgets it); the owner is the caller's business.
    void assign(S* set) { handle_ = set ? ObjectHandle(set) : 0; }

private:
    static bool nameIsClassName(const char* name) { return S::StaticClass()->name == name; }
    int32_t handle_ = 0;
};

} // namespace ruxa
