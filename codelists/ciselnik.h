#pragma once
// The holder of a forest unit's code-list tables, the code lookups over them and the readers of
// the stand-category and forest-type tables.
//
// Tables are opened on first use from the folder "ciselnik" of the program folder, once: a table
// that cannot be opened stays nil for the life of the holder. The data loaders may hand a table
// over beforehand (and are the only source of some tables). Each table can also be presented as a
// framework database class, created on first read and owned by the holder.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "codelists/code_list_table_defs.h"
#include "framework/database_class.h"
#include "platform/table_data.h"

namespace ruxa::db {
class Table;
}

namespace ruxa {

// The wrapper of the soil-improving-species table, with two texts of its current record.
class TDatabaseMel_DrevClass : public TDatabaseClass {
    RUXA_CLASS(TDatabaseMel_DrevClass)
    // Mel_DR1, then "&" and each of Mel_DR2 .. Mel_DR10 that is not blank: "BK&JD&KL".
    std::string GetDR_ZKR() const;
    // LT without its last character, blanks runs joined by "&": "1A 2B 3C;" gives "1A&2B&3C".
    std::string GetLT_SLT() const;
};

class tciselnik : public TOwnerEntity {
    RUXA_CLASS(tciselnik)
    tciselnik();
    ~tciselnik() override;

    // The table of a property: for a lazily opened one, opened on the first call (nil when that
    // fails, then and ever after); for a loader's table, what the loader handed over (or nil).
    db::Table* Table(CodeTable id);
    // By property name ("Tb_LT", ignoring case); nil for an unknown name.
    db::Table* TableByName(std::string_view property);
    // The loader hands a table over; the holder owns it from now on.
    void SetTable(CodeTable id, std::unique_ptr<db::Table> table);
    // Closes and drops the tables the loader handed over (they stay nil until it hands them again):
    // a loader that makes its data module anew reads the files as they stand, not as the holder's
    // cursors keep them.
    void DropLoaderTables();
    // Whether the getter has tried to open the table already.
    bool Tried(CodeTable id) const { return tried_[static_cast<size_t>(id)]; }

    // The database-class wrapper of a property, created on first read from the table then held in
    // its table property and added to this holder as an element; nil while that table is nil.
    TDatabaseClass* Wrapper(CodeWrapper id);
    TDatabaseClass* WrapperByName(std::string_view property);

    // The folder the lazily opened tables come from: "ciselnik" in the program folder.
    static std::string CodeListFolder();

    // LookupCodeText(Table(id), keyField, key, resultField, false): the same text, and the table's
    // cursor left where that search leaves it, but found through an index of the key field's texts
    // instead of a scan from the first record.
    std::string CodeText(CodeTable id, const std::string& keyField, const std::string& key,
                         const std::string& resultField);

private:
    // The first record of each upper-cased text of a key field, in the order the index was made
    // in; -1 for a text held by more than one record (the scan decides those, by the order of the
    // moment). Made for one version of the table's file and one record count: any record added,
    // changed or removed makes it anew, and so does a table handed over by SetTable. A record found
    // is checked to hold the text still (a table closed and opened again starts its versions anew).
    struct KeyIndex {
        std::string field;
        uint64_t version = 0;
        int count = -1;
        std::unordered_map<std::string, int64_t> first;
    };
    KeyIndex* keyIndex(CodeTable id, db::Table& table, const std::string& keyField);

    std::array<std::unique_ptr<db::Table>, kCodeTableCount> tables_;
    std::array<bool, kCodeTableCount> tried_{};
    std::array<bool, kCodeTableCount> handed_{}; // by the loader
    std::array<TDatabaseClass*, kCodeWrapperCount> wrappers_{};
    std::array<std::vector<KeyIndex>, kCodeTableCount> keyIndexes_;
};

// Makes the unique key order `name` over `fields` (";"-separated) the table's current order; the
// range searches of the code-list and auxiliary tables go through these orders.
void UseUniqueKeyOrder(db::Table& table, const char* name, const char* fields);
// A text part of a range key: NULL for an empty text (the rows without that part).
Value TextKeyPart(const std::string& text);

// The text of a code: the ResultField of the first record (scanned from the first) whose KeyField
// equals Key. Without a data set "*zz1*" + Key; no such record "*zz2*" + Key; an error while
// reading the step marker ("i1" .. "i5") + "*zz3*" + Key. Opens the data set when it is closed (an
// error of opening reaches the caller).
void LookupCodeText(db::Table* dataSet, const std::string& keyField, const std::string& key,
                    const std::string& resultField, bool caseSensitive, std::string& text);
std::string LookupCodeText(db::Table* dataSet, const std::string& keyField, const std::string& key,
                           const std::string& resultField, bool caseSensitive);
// Whether a record holds Value in FieldName; EmptyResult for an empty Value, without touching the
// table. False without a table.
bool IsCodeInTable(db::Table* table, const std::string& fieldName, const std::string& value,
                   bool caseSensitive, bool emptyResult);
// "21a" gives 211, "10" gives 100: the first two characters' digits times 10, plus the letter's
// place in the alphabet for a three-character code.
int CategoryCodeToInt(std::string_view code);

// The PLT of a forest type in a region and sub-region from the forest-type table (fields LT, PLO,
// PLT): the best matching level wins, within a level the last record in the order of LT and PLO.
void FindPltForForestType(const std::string& forestType, const std::string& region,
                          const std::string& subRegion, db::Table* table, std::string& plt);

// Readers of the stand-category table (fields ODD, DIL, POR, ID and the collected field): the rows
// of the stand, else of its sub-compartment, else of its compartment, else of the whole unit
// (ODD "0").
void StandCategoriesFromTable(const std::string& compartment, const std::string& subCompartment,
                              const std::string& stand, db::Table* table, std::string& result);
void StandCategoryTextsFromTable(const std::string& compartment, const std::string& subCompartment,
                                 const std::string& stand, db::Table* table, std::string& result);
void StandSpecialStatusesFromTable(const std::string& compartment, const std::string& subCompartment,
                                   const std::string& stand, db::Table* table, std::string& result);

} // namespace ruxa
