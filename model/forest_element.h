#pragma once
// The base of every forest element and code-list element: change tracking, the row identity of
// the plan database, the data-source kind, the field-status list (field_status.h) and the
// lookups that climb the owner chain. An element is an owner entity, freed by its last owner;
// the field-status list is one of its children. Lookups never raise: a missing code list, unit or
// export list is nil (LHC_KODOwnEnt -1).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/element.h"

namespace ruxa {

class tciselnik;
class TCiselKadex;
class TLesniMnozina;
class TStringListElement;
class TVlastnostiMN;

using TColor = int32_t;

// Change states of a row for the write-back to a plan database.
enum TZmena : uint8_t { zmNezmenilSe = 0, zmBylNoveZaveden = 1, zmBudeSmazan = 2 };

// The designation of an element created in memory rather than loaded.
inline constexpr const char* kNewElementMark = "+-=+-=";
// The data-source kind of an element that does not know it and asks its owners.
inline constexpr uint8_t kUnknownDataKind = 7;

class TObecnyLesniPrvek : public TOwnerEntity {
    RUXA_CLASS(TObecnyLesniPrvek)
    TObecnyLesniPrvek();
    ~TObecnyLesniPrvek() override;

    // Virtual operations of the forest code, in their slot order.
    virtual bool GetMaSmazany() const;
    virtual bool GetMaSmazanyRekurz() const;
    virtual tciselnik* GetCiselnik() const;
    virtual TCiselKadex* GetciselKadexOwnEnt() const;
    virtual TElement* GetLHCOwnEnt() const;
    virtual TElement* GetSeznamExportStandard() const;
    virtual uint8_t GetDataKind();
    // Builds the field-status list: one descriptor per published property after the framework's
    // last one; the stand-model classes override it with their fixed lists.
    virtual void CreateVlastnosti();
    // A copy with every published property, marked as new and held by nobody.
    virtual std::unique_ptr<TObecnyLesniPrvek> CloneAsNew() const;

    // Change tracking.
    void SetBylEditovan(bool value) { BylEditovan = value; }
    bool GetBylEditovan() const { return BylEditovan; }
    bool GetBylNoveVytvoren() const { return Puvodni_oznaceni == kNewElementMark; }
    bool GetBylEditovanNeboNoveVytvorenRekurz() const;
    int32_t GetLHC_KODOwnEnt() const;

    // The stored data-source kind (7 = ask the owners).
    uint8_t StoredDataKind() const { return dataKind_; }
    void SetDataKind(uint8_t kind) { dataKind_ = kind; }

    // The first direct owner of the class, else the first answer of the forest-element owners.
    TElement* OwnerOfClass(ClassRef cls) const override;
    // The set that holds the element.
    TLesniMnozina* OwnerSet() const;

    // Frees every child of the class, from the last to the first.
    void FreeChildrenOfClass(ClassRef cls);
    // The property summed over the element's whole tree, rounded (halves to even); a value that
    // is no number raises EConvertError, a sum that no integer holds IntegerRangeError.
    int32_t SumProperty(const std::string& propertyName);

    // Field status (field_status.h): the list or nil, the list built when missing, and the colour
    // and mark of one field (cl3DLight and 0 without a list or descriptor).
    TVlastnostiMN* Vlastnosti();
    void EnsureVlastnosti();
    TColor GetFieldColor(const std::string& propertyName);
    void SetFieldColor(const std::string& propertyName, TColor colour);
    int32_t GetFieldMark(const std::string& propertyName);

    bool Zobrazovat = true;
    bool BylEditovan = false;
    std::string Puvodni_oznaceni;
    int32_t RId = 0;
    int32_t Vazba = 0;
    std::string Historie;

protected:
    // Builds a field-status list with one descriptor per field, in order (for the overrides of
    // CreateVlastnosti).
    void BuildVlastnosti(const std::vector<std::string>& fields);

private:
    uint8_t dataKind_ = kUnknownDataKind;
    int64_t vlastnostiHandle_ = 0; // the cached list, as a handle: a freed list reads as none
};

// The element's OwnerOfClass; for nil the message "cau" and nil.
TElement* OwnerOfClass(const TObecnyLesniPrvek* element, ClassRef cls);

// Change states to and from text ("nezmenilse", "bylNoveZaveden", "BudeSmazan"). Another code
// leaves the text as it is; another text shows a message and gives zmNezmenilSe.
void ChangeStateToText(uint8_t code, std::string& text);
uint8_t ChangeStateFromText(const std::string& text);

// Helpers of the forest unit's code.
// Nil for nil; else one string element per line, each named with its text.
std::unique_ptr<TStringListElement> StringListToElement(const std::vector<std::string>* list);
// Upper-cases (a to z) the stored names of every element below the entity, depth first.
void UpperCaseNamesRecursive(TEntity& entity);
void AddUniqueString(std::vector<std::string>& list, const std::string& text);
// Adds "key=value", the key padded on the left with blanks to 3, unless that name is listed.
void AddUniqueNameValue(std::vector<std::string>& list, const std::string& key, const std::string& value);

} // namespace ruxa
