#pragma once
// The class registry: classes registered by name at start, found by name (case-insensitive hash
// lookup) and created through their virtual constructor; class records with their property lists.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include "framework/element.h"
#include "framework/property_access.h"
#include "platform/text.h"

namespace ruxa {

struct EClassNotFound : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class TKadexClassProperty;

// A class record.
class TKadexClass : public TOwnerEntity {
    RUXA_CLASS(TKadexClass)
    // True without a property table; else the stored specifier read as a constant.
    virtual bool IsStoredProp(int index) const;
    // Lists the properties as TKadexClassProperty children, in index order.
    virtual void ListProperties();
    // Index of the property whose name equals Name ignoring case, -1.
    virtual int PropertyIndexOf(std::string_view name) const;

    void BindClass(ClassRef cls);
    ClassRef ClassReference() const { return class_; }
    std::string PropName(int index) const;
    TypeKind PropKind(int index) const;
    const PropInfo* PropInfoAt(int index) const;
    bool IsReadOnlyOrWriteOnly(int index) const;
    ClassRef PropClass(int index) const;

    std::string GetElementClassName() const { return class_ ? class_->name : std::string(); }
    std::string GetAncestorClassName() const {
        return class_ && class_->parent ? class_->parent->name : std::string();
    }
    int32_t GetPropCount() const { return propCount_; }
    std::string GetUnitName() const { return class_ ? class_->unitName : std::string(); }

protected:
    ClassRef class_ = nullptr;
    bool hasTable_ = false;
    int32_t propCount_ = 0;
};

// A class record bound to one object (not owned).
class TKadexInstance : public TKadexClass {
    RUXA_CLASS(TKadexInstance)
    bool IsStoredProp(int index) const override;
    void Bind(TElement* object);
    PropValue GetValue(int index) const;
    void SetValue(int index, const PropValue& value);
    // A new object of the bound class with every stored, writable property copied; nil unbound.
    TElement* Clone() const;

private:
    TElement* object_ = nullptr;
};

// One property of a class record or of a class stored in a model file.
class TKadexClassProperty : public TNameElement {
    RUXA_CLASS(TKadexClassProperty)
    const PropInfo* Descriptor = nullptr; // absent for a property the running class lacks
    int32_t PropIndex = 0;
    int32_t RunningIndex = -1;
    bool LostProperty = false;
    TypeKind LostTypeKind = TypeKind::tkUnknown;
    bool TypeMishmash = false;
    TypeKind GetTypeKind() const;
};

class TKadexClasses : public TOwnerEntity {
    RUXA_CLASS(TKadexClasses)
    virtual void AddClass(TKadexClass* record);
    virtual void RegisterClassRef(ClassRef cls);
    virtual TKadexClass* ClassByName(std::string_view name);
    virtual ClassRef FindClassRef(std::string_view name);
    virtual ClassRef GetClassRef(std::string_view name);

    void SetElementToRemove(TElement* element) override;
    void RemoveAt(int index) override;
    void FreeElement(TElement* element) override;
    void FreeAt(int index) override;
    void FreeAll() override;

    // The record last added or found.
    TKadexClass* Current() const { return current_; }
    // Position of Name in the name order, or -1 with the insertion place (-1 to append).
    int FindSorted(std::string_view name, int& insertAt) const;

    bool ShowProperties = false;
    bool SortByName = false;

private:
    void insertSorted(TKadexClass* record);
    TKadexClass* lookup(std::string_view name);

    TKadexClass* current_ = nullptr;
    int32_t classNumber_ = 0;
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return TextHashNoCase{}(s); }
    };
    struct NameEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const { return sameText(a, b); }
    };
    std::unordered_map<std::string, TKadexClass*, NameHash, NameEqual> byName_;
    bool mapStale_ = false;
};

// The program's registry (nil before the first registration).
TKadexClasses* KadexClasses();
// Registers a class with the program's registry, creating the registry on first use.
void RegisterKadexClass(ClassRef cls);
// The registered class of that name (ignoring case); nil when none.
ClassRef FindKadexClass(std::string_view name);
// The same; throws EClassNotFound "Kadex nenašel třídu " + Name when none.
ClassRef GetKadexClass(std::string_view name);
// A new object of the same class with every stored, writable published property copied.
TElement* CloneByProperties(const TElement& object);

} // namespace ruxa
