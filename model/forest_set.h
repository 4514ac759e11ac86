#pragma once
// The typed set of forest elements: elements of one element class, named with the set's prefix,
// a blank and their code, and a current element that works as a cursor. The set owns its
// elements through the framework's ownership; the current element is not owned and is held as a
// handle, so an element freed elsewhere reads as no current element. Refusals (an element of
// the wrong class, a sort by a missing property) are messages; the set stays as it was.
// The sharing lock of the set's file (PouzeCteni, ReleaseLock) lives in element_files.cpp.

#include <cstdint>
#include <string>
#include <vector>

#include "model/forest_element.h"

namespace ruxa {

class TLesniMnozina : public TObecnyLesniPrvek {
    RUXA_CLASS(TLesniMnozina)
    TLesniMnozina();

    // The add of the framework: the class test, the prefix, the one-element mode, the cursor.
    void SetNextElement(TElement* element) override;

    // Virtual operations of the set, in their slot order.
    virtual void SetNovyPrvek(const std::string& value);
    virtual void SetNovyPrvekVzdy(const std::string& value);
    virtual void SetJmenoAktualnihoPrvku(const std::string& value);
    virtual void SetNovyNeboAktualniPrvek(const std::string& value);

    // The cursor.
    TElement* AktualniPrvek() const;
    void SetAktualniPrvek(TElement* element);
    std::string GetJmenoAktualnihoPrvku() const;
    TElement* GetAktualniPrvekVzdy();
    TElement* GetAktualniPrvekVzdyN();
    TElement* GetAktualniPrvekKdyzJe();
    int32_t GetPoradiAktualnihoPrvku() const;
    void NextAktualniPrvek();
    bool HoldsCurrent() const;
    bool Contains(const TElement* element) const;
    // The first element of every non-empty set of the tree becomes its current one.
    static void SetFirstCurrentRecursive(TElement* element);
    int32_t GetPocetPrvku() const;
    // Frees every element, the last first, and clears the cursor.
    void Clear();
    int32_t CountDisplayed() const;

    // The prefixed name of a code, and the short name of an element (its name without the prefix
    // and the blank).
    std::string PrefixedName(const std::string& code) const;
    std::string ShortName(const TElement& element) const;

    // One property across the set, read and written as text by name. A value that is no number
    // raises EConvertError from SumProperty and ElementWithMaxValue.
    void SetPropertyOfAll(const std::string& property, const std::string& value);
    void SetPropertyFromList(const std::string& property, const std::string& list, char separator);
    void SetNamesFromList(const std::string& list, char separator);
    double SumProperty(const std::string& property) const;
    TElement* ElementWithMaxValue(const std::string& property) const;
    std::string JoinPropertyValues(const std::string& property, const std::string& separator) const;
    std::string LookupPropertyValue(const std::string& keyProperty, const std::string& keyValue,
                                    const std::string& resultProperty) const;
    TElement* PrvekPodleHodnotyProperty(const std::string& property, const std::string& value) const;
    int32_t CountPropertyValue(const std::string& property, const std::string& value) const;
    bool HasPropertyValue(const std::string& property, const std::string& value) const;

    // Halving searches in a set kept sorted by the property: the greatest index whose value is not
    // greater than the key (0 when every value is greater, -1 for an empty set); texts compared
    // trimmed and without Czech diacritics, byte by byte.
    int32_t FindTextPosition(const std::string& property, const std::string& key) const;
    int32_t FindIntPosition(const std::string& property, int32_t key) const;
    // The run of elements equal to the key: its first index and length (count 0 when none).
    void FindIntRange(const std::string& property, int32_t key, int32_t& first, int32_t& count) const;
    // Adds the run of elements whose trimmed value equals the trimmed key to the target set.
    void CollectEqualRun(const std::string& property, const std::string& key, TEntity& target) const;
    // The name the first share of the model calls it by.
    void AddRunWithPropertyValue(const std::string& property, const std::string& key, TEntity& target) const {
        CollectEqualRun(property, key, target);
    }

    // Insertion sorts; equal values end up reversed in ascending order, kept in descending order.
    void SortByTextProperty(const std::string& property, bool ascending);
    void SortByIntProperty(const std::string& property, bool ascending);

    // The sharing lock of the set's file (element_files.cpp): True releases it and makes the set
    // read only; False takes it (asking when another computer holds it) and makes it writable.
    void SetPouzeCteni(bool value);
    bool GetPouzeCteni() const { return pouzeCteni_; }
    // Gives the lock back when this computer holds it; False (after the messages) on a failure.
    bool ReleaseLock();

    ClassRef ElementClass() const { return elementClass_; }

    std::string AdresaKdxu;
    bool KontrolovatSdileni = false;
    std::string PredponaName;
    std::string JmenoStarehoPrvku;
    bool NechavatJenJedenPrvek = false;

protected:
    // Set by every subclass's constructor, with the prefix.
    void SetElementClass(ClassRef cls) { elementClass_ = cls; }
    // The class the set creates its new elements of, when not the element class itself (a
    // descendant that model files can name).
    void SetCreatedClass(ClassRef cls) { createdClass_ = cls; }

private:
    void setAktualniPrvekProperty(TElement* element) { SetAktualniPrvek(element); }
    template <class Key> void sortBy(const std::string& property, bool ascending);
    TElement* newElement() const;

    int64_t current_ = 0; // handle of the current element
    bool pouzeCteni_ = false;
    ClassRef elementClass_ = nullptr;
    ClassRef createdClass_ = nullptr;
};

// The set's elements of the class, in order; none for nil.
template <class Row> std::vector<Row*> RowsOf(const TLesniMnozina* set) {
    std::vector<Row*> rows;
    if (set)
        for (TElement* e : set->Elements())
            if (auto* row = ElementAs<Row>(e)) rows.push_back(row);
    return rows;
}

// Names an element in the set that holds it (OwnerSet): the set's prefix, a blank and the code.
// False, the name unchanged, when no set holds it.
bool NameInOwnerSet(TObecnyLesniPrvek& element, const std::string& code);

} // namespace ruxa
