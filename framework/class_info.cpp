/*
 * Builds the run-time description of a class: its name, its line of ancestors and its table of
 * published properties. MakeMetaClass starts from the parent's finished table, then hands a
 * ClassBuilder to the class, whose declaring calls all end in add. The other add functions call it
 * first and then fill in the PropInfo that last_ points to. A PropInfo belongs to the class that
 * declared it, while props holds plain pointers shared with descendants.
 */
#include "framework/class_info.h"

#include "framework/element.h"

namespace ruxa {

const std::vector<std::string>& TypeKindNames() {
    static const std::vector<std::string> names = {
        "tkUnknown", "tkInteger", "tkChar",   "tkEnumeration", "tkFloat",   "tkString",
        "tkSet",     "tkClass",   "tkMethod", "tkWChar",       "tkLString", "tkWString",
        "tkVariant", "tkArray",   "tkRecord", "tkInterface",   "tkInt64",   "tkDynArray"};
    return names;
}

bool PropInfo::isStoredOn(const TElement& object) const {
    switch (stored) {
    case StoredKind::Always:
        return true;
    case StoredKind::Never:
        return false;
    case StoredKind::Method:
        // Without a method to ask, the property counts as stored.
        return storedFn ? (object.*storedFn)() : true;
    }
    return true;
}

bool PropInfo::isOrdinal() const {
    switch (kind) {
    case TypeKind::tkInteger:
    case TypeKind::tkChar:
    case TypeKind::tkEnumeration:
    case TypeKind::tkSet:
    case TypeKind::tkWChar:
    case TypeKind::tkInt64:
        return true;
    default:
        return false;
    }
}

PropDecl ClassBuilder::add(const char* name, TypeKind kind, std::unique_ptr<PropAccess> acc) {
    auto info = std::make_unique<PropInfo>();
    info->name = name;
    info->kind = kind;
    info->access = std::move(acc);
    PropInfo* p = info.get();
    auto it = mc_.byName.find(p->name);
    // A parent with five properties uses indexes 0 to 4; redeclaring the one at 2 keeps 2, and a
    // new name gets 5. The old key is erased because emplace leaves an existing entry alone, and
    // the key should view the new spelling.
    if (it != mc_.byName.end()) {
        // Declared again by a descendant: it keeps the inherited position.
        p->index = it->second;
        mc_.byName.erase(it);
        mc_.props[static_cast<size_t>(p->index)] = p;
    } else {
        p->index = mc_.PropCount();
        mc_.props.push_back(p);
    }
    // The key views the string inside the heap-allocated PropInfo, so it stays valid when own
    // grows and moves its pointers.
    mc_.byName.emplace(std::string_view(p->name), p->index);
    mc_.own.push_back(std::move(info));
    last_ = p;
    return PropDecl(*p);
}

// Compares names exactly, case included, unlike byName, and looks only at what this class
// declared, so an inherited property gives null.
PropInfo* ClassBuilder::OwnProperty(std::string_view name) {
    // The last declaration of a name is the one the class publishes.
    for (auto it = mc_.own.rbegin(); it != mc_.own.rend(); ++it)
        if ((*it)->name == name) return it->get();
    return nullptr;
}

PropDecl ClassBuilder::addBool(const char* name, std::unique_ptr<PropAccess> acc) {
    PropDecl d = add(name, TypeKind::tkEnumeration, std::move(acc));
    last_->isBoolean = true;
    last_->enumNames = {"False", "True"};
    return d;
}

PropDecl ClassBuilder::addNamed(const char* name, TypeKind kind, std::initializer_list<const char*> names,
                                std::unique_ptr<PropAccess> acc) {
    PropDecl d = add(name, kind, std::move(acc));
    last_->enumNames.assign(names.begin(), names.end());
    return d;
}

PropDecl ClassBuilder::addNamed(const char* name, TypeKind kind, const std::vector<std::string>& names,
                                std::unique_ptr<PropAccess> acc) {
    PropDecl d = add(name, kind, std::move(acc));
    last_->enumNames = names;
    return d;
}

PropDecl ClassBuilder::addObject(const char* name, std::unique_ptr<PropAccess> acc, ClassRef cls) {
    PropDecl d = add(name, TypeKind::tkClass, std::move(acc));
    last_->objectClass = cls;
    return d;
}

void MakeMetaClass(ClassRef& slot, const char* name, ClassRef parent, size_t instanceSize,
                   const char* unitName, TElement* (*create)(), void (*declare)(ClassBuilder&)) {
    auto* mc = new MetaClass; // lives as long as the program
    mc->name = name;
    mc->parent = parent;
    mc->instanceSize = instanceSize;
    mc->unitName = unitName;
    mc->create = create;
    if (parent) {
        mc->lineage = parent->lineage;
        mc->depth = parent->depth + 1;
    }
    mc->lineage.push_back(mc);
    if (parent) {
        // Copies pointers, not PropInfo objects: a later redeclaration swaps the entry in this
        // class and leaves the parent's alone.
        mc->props = parent->props;
        for (const PropInfo* p : mc->props) mc->byName.emplace(std::string_view(p->name), p->index);
    }
    slot = mc;
    if (declare) {
        ClassBuilder b(*mc);
        declare(b);
    }
}

} // namespace ruxa
