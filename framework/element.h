#pragma once
// Elements, entities and ownership. An element has an identity number, a name and a fixed set of
// virtual operations; an entity holds an ordered list of elements. Ownership is many-to-many: an
// element that keeps an owner list knows every entity that holds it, and the last entity that lets
// go of it frees it. Destroying an element removes it from every owner's list.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "framework/class_info.h"

namespace ruxa {

class TEntity;
class TKadexMessage;
class TReader;
class TWriter;

// The current visit mark of whole-graph passes.
int32_t CurrentVisitMark();
// Takes a new visit mark: negative, never 0, -1, -2 or the previous mark.
int32_t NewVisitMark();

class TElement {
public:
    TElement() = default;
    virtual ~TElement();
    // Forgets, without freeing them, the elements that this element's own properties own: a read
    // that failed frees every element it made one by one, owned parts included.
    virtual void ReleaseOwnedParts() {}
    TElement(const TElement&) = delete;
    TElement& operator=(const TElement&) = delete;

    static ClassRef StaticClass();
    virtual ClassRef ClassType() const { return StaticClass(); }
    [[gnu::cold]] static void DeclareProperties(ClassBuilder& b);
    std::string ClassName() const;
    // The object is an instance of the class or of a descendant.
    bool InheritsFrom(ClassRef cls) const { return ClassType()->InheritsFrom(cls); }

    // The handle under which the object travels as text (a positive number, given on first use).
    int32_t Handle() const;

    // Identity number: -1 for a new element, a record number after streaming, a visit mark in passes.
    int32_t ID = -1;

    virtual int32_t GetSize() const;
    virtual int32_t GetWholeSize();
    virtual int32_t AccumulateSize();
    virtual std::string GetName() const;
    virtual void SetName(const std::string& name);
    virtual TElement* GetOwner(int index) const;
    virtual void InsertOwner(int index, TElement* owner);
    virtual int32_t GetOwnersCount() const;
    virtual bool IsNameStored() const;
    // Streaming hooks of component streams; `loaded` holds every element read so far.
    virtual void ReadData(TReader& reader, TEntity& loaded);
    virtual void WriteData(TWriter& writer);
    // The model-file reader applies an element's stored values between these two calls: an element
    // whose published values derive from one another may take them as stored meanwhile.
    virtual void BeginStoredValues() {}
    virtual void EndStoredValues() {}
    virtual bool IsEmpty() const;
    virtual TElement* CreateEnvelope();
    // Framework messages.
    virtual void HandleMessage(TKadexMessage*& msg, bool& handled);
    virtual void DispatchToOwners(TKadexMessage*& msg, bool& handled);
    virtual int32_t SendTo(int32_t code, TElement* receiver, TElement* data);
    virtual int32_t PostTo(int32_t code, TElement* receiver, TElement* data);
    virtual void SendToOwners(int32_t code, TElement* data);
    virtual void PostToOwners(int32_t code, TElement* data);
    virtual void Hook();
    // Ownership.
    virtual void AddOwner(TElement* owner);
    virtual void RemoveOwner(TElement* owner);
    virtual bool HasOwner(const TElement* owner) const;
    virtual bool HasNoOwners() const;
    virtual TElement* OwnerOfClass(ClassRef cls) const;
    virtual TElement* OwnerByName(std::string_view name) const;
    virtual TElement* FindUp(ClassRef cls);
    virtual TElement* FindUpOwnedBy(ClassRef cls, const TElement* owner);
    virtual TElement* FindUpFirstOwnedBy(ClassRef cls, const TElement* owner);
    virtual bool CanBeFreed();
    virtual void MarkAll();
    virtual void Mark();
    // Dotted paths.
    virtual std::string GetPathValue(std::string_view path);
    virtual std::vector<std::string> GetPathValues(std::string_view path);
    virtual TElement* GetPathElement(std::string_view path);
    // Property access by name.
    virtual bool HasProperty(std::string_view name) const;
    virtual std::string GetPropertyAsString(std::string_view name) const;
    // False when there is no such property or the text was refused.
    virtual bool SetPropertyAsString(std::string_view name, const std::string& text);
    virtual int32_t GetPropertyAsInteger(std::string_view name) const;
    virtual bool SetPropertyAsInteger(std::string_view name, int32_t value);
    virtual bool GetPropertyAsBoolean(std::string_view name) const;
    virtual bool SetPropertyAsBoolean(std::string_view name, bool value);

    void PostTextMessage(int32_t code, const std::string& text, TElement* receiver);

    friend void ReleaseHandle(TElement* e);

private:
    mutable int32_t handle_ = 0;
    friend int32_t ObjectHandle(const TElement* e);
};

// The element as a T (T or a descendant), else nil: the answer of dynamic_cast, read from the class
// registry, whose parent links follow the C++ bases. T must declare RUXA_CLASS itself.
template <class T> T* ElementAs(TElement* e) {
    static_assert(std::is_same_v<decltype(&T::ClassType), ClassRef (T::*)() const>, "T declares RUXA_CLASS");
    return e && e->InheritsFrom(T::StaticClass()) ? static_cast<T*>(e) : nullptr;
}
template <class T> const T* ElementAs(const TElement* e) {
    return ElementAs<T>(const_cast<TElement*>(e));
}

// The name that TNameElement and TNameEntity add to their base: the class name while none is set,
// stored after the base's data.
template <class Base> class WithName : public Base {
public:
    std::string GetName() const override;
    void SetName(const std::string& name) override { name_ = name; }
    bool IsNameStored() const override { return !name_.empty(); }
    int32_t GetSize() const override;
    void WriteData(TWriter& writer) override;
    void ReadData(TReader& reader, TEntity& loaded) override;

protected:
    std::string name_;
};
extern template class WithName<TElement>;

class TNameElement : public WithName<TElement> {
    RUXA_CLASS(TNameElement)
    ~TNameElement() override;
};

// The owner list shared by the two owner classes. Nearly every element has one owner, so the
// first owner is held in place and the list of several is made only for a second one. An element
// shared by many owners (the variable list of a compiled condition) loses them from either end as
// they are freed: a removal looks from both ends, one at the front only moves the list's start,
// and a long list counts its owners so that an owner found from the back is known to be the first
// occurrence. Freeing all the owners then costs about their number.
class OwnerList {
public:
    OwnerList() = default;
    OwnerList(const OwnerList&) = delete;
    OwnerList& operator=(const OwnerList&) = delete;

    int count() const { return many_ ? static_cast<int>(many_->size()) : static_cast<int>(hasOne_); }
    TElement* at(int index) const {
        if (many_) return index >= 0 && index < count() ? many_->at(static_cast<size_t>(index)) : nullptr;
        return index == 0 && hasOne_ ? one_ : nullptr;
    }
    void insert(int index, TElement* owner);
    void add(TElement* owner) {
        if (!many_ && !hasOne_) {
            one_ = owner;
            hasOne_ = true;
        } else {
            spill();
            many_->push_back(owner);
        }
    }
    void remove(const TElement* owner);
    bool has(const TElement* owner) const {
        if (many_) return many_->has(owner);
        return hasOne_ && one_ == owner;
    }
    std::span<TElement* const> items() const {
        if (many_) return many_->items();
        return {&one_, hasOne_ ? size_t(1) : size_t(0)};
    }
    // Calls leave(owner) for each owner from the last to the first, as an element being destroyed
    // leaves its owners; leave may take owners off the list meanwhile, and stops the walk by
    // returning false. The list is empty afterwards.
    template <class Leave> void leaveAll(Leave leave) {
        for (int i = count() - 1; i >= 0; --i) {
            if (i >= count()) {
                i = count();
                continue;
            }
            if (!leave(at(i))) break;
        }
        clear();
    }
    void clear() {
        one_ = nullptr;
        hasOne_ = false;
        many_.reset();
    }

private:
    // Two or more owners: owners_[begin_ ..], never empty; past kCounted owners also each owner's
    // number of occurrences.
    class Many {
    public:
        size_t size() const { return owners_.size() - begin_; }
        TElement* at(size_t i) const { return owners_[begin_ + i]; }
        std::span<TElement* const> items() const { return {owners_.data() + begin_, size()}; }
        bool has(const TElement* owner) const;
        void push_back(TElement* owner);
        void insert(size_t index, TElement* owner);
        bool remove(const TElement* owner); // false: the list is empty now

    private:
        static constexpr size_t kCounted = 32;
        void counted(const TElement* owner, int change);
        std::vector<TElement*> owners_;
        size_t begin_ = 0;
        std::unordered_map<const TElement*, uint32_t> counts_; // empty while the list is short
    };

    // Moves the owner held in place into the list of several (before a second owner is added).
    void spill() {
        if (!many_) {
            many_ = std::make_unique<Many>();
            if (hasOne_) many_->push_back(one_);
            one_ = nullptr;
            hasOne_ = false;
        }
    }
    TElement* one_ = nullptr;
    bool hasOne_ = false;
    std::unique_ptr<Many> many_;
};

// The owner list that TOwnerElement and TOwnerEntity add to their base.
template <class Base> class WithOwnerList : public Base {
public:
    void InsertOwner(int index, TElement* owner) override { owners_.insert(index, owner); }
    int32_t GetOwnersCount() const override { return owners_.count(); }
    void AddOwner(TElement* owner) override { owners_.add(owner); }
    void RemoveOwner(TElement* owner) override { owners_.remove(owner); }
    bool HasOwner(const TElement* owner) const override { return owners_.has(owner); }
    bool HasNoOwners() const override { return owners_.count() == 0; }

protected:
    OwnerList owners_;
};

class TOwnerElement : public WithOwnerList<TNameElement> {
    RUXA_CLASS(TOwnerElement)
    ~TOwnerElement() override;
    TElement* GetOwner(int index) const override { return owners_.at(index); }
    TElement* OwnerOfClass(ClassRef cls) const override;
    TElement* OwnerByName(std::string_view name) const override;
};

// An alias: its name stands for another element (not owned).
class TAliasElement : public TOwnerElement {
    RUXA_CLASS(TAliasElement)
    TElement* Aliased = nullptr;
};

class TEntity : public TElement {
    RUXA_CLASS(TEntity)
    ~TEntity() override;

    virtual int32_t GetCount() const;
    virtual int32_t GetLastIndex() const { return GetCount() - 1; }
    // The element at a 0-based index; an index outside the list throws std::out_of_range.
    virtual TElement* GetElement(int index) const;
    virtual void PutElement(int index, TElement* element);
    virtual int IndexOf(const TElement* element) const;
    virtual void FreeAll();
    virtual TElement* AddNew(std::string_view className, const std::string& name);
    virtual void SetNextElement(TElement* element);
    virtual void InsertElement(int index, TElement* element);
    virtual void SetElementToRemove(TElement* element);
    virtual void RemoveAt(int index);
    virtual void FreeElement(TElement* element);
    virtual void FreeAt(int index);
    virtual TElement* FirstOfClass(ClassRef cls) const;
    virtual TElement* ElementByName(std::string_view name) const;
    virtual bool AgreesToFree(TElement* element);

    int32_t AccumulateSize() override;
    void Mark() override;
    bool IsEmpty() const override { return list_.empty(); }
    TElement* CreateEnvelope() override;
    void Hook() override;
    void WriteData(TWriter& writer) override;
    void ReadData(TReader& reader, TEntity& loaded) override;

    int CountOfClass(ClassRef cls) const;
    TElement* ElementByNameOrNew(ClassRef cls, const std::string& name);
    void ReplaceHeldElement(TElement*& slot, TElement* newElement);
    // Empties the list without any ownership bookkeeping.
    void ClearList();
    void AddAllFrom(TElement* source);
    void AddAllFromRev(TElement* source);
    void ElementToFree(TElement* element) { FreeElement(element); }
    int32_t WholeCount();

    // The held elements, in order.
    const std::vector<TElement*>& Elements() const { return list_; }
    bool HasList() const { return hasList_; }

protected:
    void SetNextElementNoOwner(TElement* element);
    void InsertElementNoOwner(int index, TElement* element);
    void ensureList() const { hasList_ = true; }
    bool insertIndexValid(int index) const;
    // The number of held elements after removing `element`'s first occurrence (-1 when absent).
    bool removeFirst(const TElement* element);

    mutable std::vector<TElement*> list_;
    mutable bool hasList_ = false;

private:
    int32_t countWhole();
};

// Holds elements without becoming their owner (temporary lists, containers of the model reader).
class TQuickEntity : public TEntity {
    RUXA_CLASS(TQuickEntity)
    void SetNextElement(TElement* element) override { SetNextElementNoOwner(element); }
    void InsertElement(int index, TElement* element) override { InsertElementNoOwner(index, element); }
    // Writing True empties the list without freeing anything.
    void SetClearIt(bool value) {
        if (value) ClearList();
    }
};

// A copy shell held by one element, its holder, to which messages and searches pass on.
class TEnvelopeEntity : public TEntity {
    RUXA_CLASS(TEnvelopeEntity)
    void AddOwner(TElement* owner) override { holder_ = owner; }
    void RemoveOwner(TElement* owner) override {
        if (owner == holder_) holder_ = nullptr;
    }
    void HandleMessage(TKadexMessage*& msg, bool& handled) override;
    TElement* FindUp(ClassRef cls) override;
    TElement* FindUpOwnedBy(ClassRef cls, const TElement* owner) override;
    TElement* FindUpFirstOwnedBy(ClassRef cls, const TElement* owner) override;
    TElement* OwnerOfClass(ClassRef cls) const override;
    TElement* Holder() const { return holder_; }

private:
    TElement* holder_ = nullptr;
};

extern template class WithName<TEntity>;

class TNameEntity : public WithName<TEntity> {
    RUXA_CLASS(TNameEntity)
    ~TNameEntity() override;
};

// The base of nearly every data class: a named entity with an owner list.
class TOwnerEntity : public WithOwnerList<TNameEntity> {
    RUXA_CLASS(TOwnerEntity)
    ~TOwnerEntity() override;
    TElement* GetOwner(int index) const override;
    TElement* OwnerOfClass(ClassRef cls) const override;
    TElement* OwnerByName(std::string_view name) const override;
};

// A table of aliases held by an entity: its TAliasElement items map names to elements.
class TAliases : public TEntity {
    RUXA_CLASS(TAliases)
};

// The element aliased under Name in the entity's first alias table, else the entity's element of
// that name, else nil.
TElement* FindAliased(TEntity& entity, std::string_view name);
// Makes Name stand for Element in the entity's alias table and adds Element to the entity; an
// element that Name stood for before is released.
void SetAliased(TEntity& entity, const std::string& name, TElement* element);

} // namespace ruxa
