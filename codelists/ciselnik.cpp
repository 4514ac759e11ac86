/*
 * Turns codes into texts by looking them up in code-list tables, and works out forest-type and
 * stand-category values from tables the caller passes in. The holder gets its tables in two ways:
 * it opens them itself on first use, or a loader hands them over and they are later dropped
 * together. A lookup through the holder fetches the table, asks a cached key index for the row and
 * reads the result field, with a scan from the top as the fallback. The same tables are also
 * offered as child entities, made on first access and published as properties. Lookups share each
 * table's cursor, and the stand and forest-type functions leave their index and range set on the
 * table, so a caller can't count on its position afterwards.
 */
#include "codelists/ciselnik.h"

#include <algorithm>

#include "codelists/number_helpers.h"
#include "codelists/sequential_find.h"
#include "codelists/text_helpers.h"
#include "platform/db/db.h"
#include "platform/files.h"
#include "platform/text.h"

namespace ruxa {

namespace {
constexpr const char* kUnit = "Ciselnik";

// Reads the wrapper of a property by name (a published read-only object property).
class WrapperAccess final : public PropAccess {
public:
    explicit WrapperAccess(CodeWrapper id) : id_(id) {}
    bool canRead() const override { return true; }
    bool canWrite() const override { return false; }
    TElement* getObj(const TElement& e) const override {
        // The cast drops const because reading the property can create the wrapper and add it to
        // the holder. The downcast holds because this accessor is registered only by
        // tciselnik::DeclareProperties.
        return const_cast<tciselnik&>(static_cast<const tciselnik&>(e)).Wrapper(id_);
    }

private:
    CodeWrapper id_;
};
} // namespace

// ---- TDatabaseMel_DrevClass ----

RUXA_DEFINE_CLASS(TDatabaseMel_DrevClass, TDatabaseClass, kUnit)
void TDatabaseMel_DrevClass::DeclareProperties(ClassBuilder& b) {
    b.String("DR_ZKR", &TDatabaseMel_DrevClass::GetDR_ZKR);
    b.String("LT_SLT", &TDatabaseMel_DrevClass::GetLT_SLT);
}

std::string TDatabaseMel_DrevClass::GetDR_ZKR() const {
    // Without a current record the result is empty. Blank fields from the second on add no
    // separator: "BK", "", "JD" gives "BK&JD".
    db::Table* t = currentDataSet();
    if (!t || t->bookmark() < 0) return {};
    std::string r = t->field("Mel_DR1").asString();
    for (int i = 2; i <= 10; ++i) {
        std::string v = t->field("Mel_DR" + std::to_string(i)).asString();
        if (!trim(v).empty()) r += "&" + v;
    }
    return r;
}

std::string TDatabaseMel_DrevClass::GetLT_SLT() const {
    db::Table* t = currentDataSet();
    if (!t || t->bookmark() < 0) return {};
    std::string lt = trim(t->field("LT").asString());
    size_t n = charLength(lt);
    // With "3K  4K1" this leaves "3K  4K", and the steps below make it "3K&4K". The second trim
    // matters when a blank stood before the dropped character, as it would otherwise end up as a
    // trailing "&". The test of n keeps an empty text from wrapping the unsigned length.
    lt = trim(charLeft(lt, n ? n - 1 : 0)); // the last character, not its last byte
    while (lt.find("  ") != std::string::npos) lt = replaceAll(lt, "  ", " ");
    return replaceAll(lt, " ", "&");
}

// ---- tciselnik ----

RUXA_DEFINE_CLASS(tciselnik, TOwnerEntity, kUnit)
void tciselnik::DeclareProperties(ClassBuilder& b) {
    // The index is cast straight to the enum, so the wrapper ids must run from 0 without gaps up
    // to kCodeWrapperCount.
    for (int i = 0; i < kCodeWrapperCount; ++i) {
        auto id = static_cast<CodeWrapper>(i);
        // Read-only, so never streamed: writing a holder must not open every table.
        b.Custom(codeWrapperDef(id).property, TypeKind::tkClass, std::make_unique<WrapperAccess>(id))
            .NotStored();
    }
}

tciselnik::tciselnik() = default;

tciselnik::~tciselnik() {
    // The wrappers go with the entity part; they hold data sets of their own.
    for (auto& t : tables_) {
        // An exception leaving a destructor would end the program, so a failing close is swallowed
        // and the remaining tables still get closed.
        try {
            if (t) t->close();
        } catch (...) {
        }
    }
}

std::string tciselnik::CodeListFolder() {
    return joinPath(programDir(), "ciselnik");
}

db::Table* tciselnik::Table(CodeTable id) {
    auto i = static_cast<size_t>(id);
    const CodeTableDef& def = codeTableDef(id);
    // Only tables defined as lazy are opened here; the others stay null until SetTable supplies
    // them. The attempt is marked before opening, so a table that fails to open isn't tried again
    // on every lookup.
    if (!tables_[i] && def.lazy() && !tried_[i]) {
        tried_[i] = true;
        std::string path = joinPath(CodeListFolder(), def.file);
        // The fallback is taken only when the main file is absent. Its own existence isn't tested:
        // if it is missing too, the open below fails and the table stays null.
        if (*def.fallbackFile && !fileExists(path)) path = joinPath(CodeListFolder(), def.fallbackFile);
        auto t = std::make_unique<db::Table>();
        t->setTableName(path);
        try {
            t->open();
            tables_[i] = std::move(t);
        } catch (...) {
            // Stays nil; the lookups then show their marker texts.
        }
    }
    return tables_[i].get();
}

db::Table* tciselnik::TableByName(std::string_view property) {
    auto id = codeTableByName(property);
    return id ? Table(*id) : nullptr;
}

// Takes ownership and destroys the table held before, so pointers got earlier from Table for this
// id become invalid. The key indexes are cleared because their bookmarks belong to the old table.
void tciselnik::SetTable(CodeTable id, std::unique_ptr<db::Table> table) {
    tables_[static_cast<size_t>(id)] = std::move(table);
    keyIndexes_[static_cast<size_t>(id)].clear();
    handed_[static_cast<size_t>(id)] = true;
}

void tciselnik::DropLoaderTables() {
    for (size_t i = 0; i < tables_.size(); ++i) {
        // Tables the holder opened itself are not marked as handed and stay open.
        if (!handed_[i]) continue;
        handed_[i] = false;
        keyIndexes_[i].clear();
        if (!tables_[i]) continue;
        try {
            tables_[i]->close();
        } catch (...) {
            // A code list is only read through the holder: a failing close loses nothing.
        }
        tables_[i].reset();
    }
}

// Gives the map from upper-cased key text to bookmark for one key field, building it when missing
// or out of date. Building moves the table's cursor; a hit doesn't. The pointer is good only until
// another field's index is added for the same table, since that can move the vector's elements.
tciselnik::KeyIndex* tciselnik::keyIndex(CodeTable id, db::Table& table, const std::string& keyField) {
    std::vector<KeyIndex>& indexes = keyIndexes_[static_cast<size_t>(id)];
    KeyIndex* index = nullptr;
    for (KeyIndex& i : indexes)
        if (i.field == keyField) index = &i;
    if (!index) {
        indexes.emplace_back();
        index = &indexes.back();
        index->field = keyField;
    }
    const uint64_t version = table.fileVersion();
    const int count = table.recordCount();
    if (index->version == version && index->count == count) return index;
    // If reading a record throws halfway, the count of -1 matches no record count, so the partly
    // filled map is rebuilt on the next call instead of being used.
    index->count = -1; // unusable until made whole
    index->first.clear();
    db::Field field = table.field(keyField);
    for (table.first(); !table.eof(); table.next()) {
        // A key met twice is marked -1 rather than bound to one row: "sm", "BK", "SM" leaves "BK"
        // with its bookmark and "SM" with -1, which sends CodeText to the scan.
        auto [at, added] = index->first.emplace(upperCase(field.asString()), table.bookmark());
        if (!added) at->second = -1;
    }
    // These are the values read before the pass, so a file version that changes during it no
    // longer matches on the next call.
    index->version = version;
    index->count = count;
    return index;
}

std::string tciselnik::CodeText(CodeTable id, const std::string& keyField, const std::string& key,
                                const std::string& resultField) {
    db::Table* t = Table(id);
    // The null table is passed on so that the "*zz1*" marker is formed in one place.
    if (!t) return LookupCodeText(t, keyField, key, resultField, false);
    if (!t->active()) t->open();
    // A pending edit is posted by the scan's first move, which may change the records: the scan.
    if (!t->hasField(keyField) || t->state() != db::TableState::Browse)
        return LookupCodeText(t, keyField, key, resultField, false);
    const std::string wanted = upperCase(key);
    int64_t row = -1;
    try {
        KeyIndex* index = keyIndex(id, *t, keyField);
        const auto at = index->first.find(wanted);
        if (at == index->first.end()) {
            t->first(); // where the scan returns to when nothing matches
            // The same marker the scan gives when nothing matches, so callers can't tell which
            // path answered.
            return "*zz2*" + key;
        }
        row = at->second;
        if (row >= 0 && t->bookmarkValid(row)) {
            t->gotoBookmark(row);
            // The row's key is read again because the record may have changed since the index was
            // built. On a mismatch the index is marked for rebuilding and this call falls through
            // to the scan.
            if (upperCase(t->field(keyField).asString()) != wanted) {
                index->count = -1;
                row = -1;
            }
        } else {
            row = -1;
        }
    } catch (const std::exception&) {
        row = -1;
    }
    // Texts held twice, and whatever the index cannot answer, go through the scan.
    if (row < 0) return LookupCodeText(t, keyField, key, resultField, false);
    try {
        return t->field(resultField).asString();
    } catch (const std::exception&) {
        // The prefix "i2" matches the step LookupCodeText reports when the key was found but the
        // result field couldn't be read.
        return "i2*zz3*" + key;
    }
}

TDatabaseClass* tciselnik::Wrapper(CodeWrapper id) {
    auto i = static_cast<size_t>(id);
    // A wrapper that somebody took out of this holder and freed is made anew.
    if (wrappers_[i] && std::find(list_.begin(), list_.end(), wrappers_[i]) == list_.end())
        wrappers_[i] = nullptr;
    if (!wrappers_[i]) {
        const CodeWrapperDef& def = codeWrapperDef(id);
        db::Table* t = Table(def.table);
        // Nothing is remembered on failure, so a wrapper can still be made later, once SetTable
        // has supplied the table.
        if (!t) return nullptr;
        TDatabaseClass* w = def.soilImprovingSpecies ? new TDatabaseMel_DrevClass : new TDatabaseClass;
        w->SetDataSourceType(dstTable);
        // Path and name come from the opened table, not the definition, so a fallback file or a
        // handed table is followed.
        w->SetDataSourcePath(t->databaseName());
        w->SetDataSource(t->tableName());
        w->SetAdressField(def.keyField);
        w->SetNameField(def.nameField);
        w->SetName(def.elementName);
        // The holder's element list takes the wrapper over; wrappers_ only remembers where it is.
        SetNextElement(w);
        wrappers_[i] = w;
    }
    return wrappers_[i];
}

TDatabaseClass* tciselnik::WrapperByName(std::string_view property) {
    auto id = codeWrapperByName(property);
    return id ? Wrapper(*id) : nullptr;
}

// ---- lookups ----

void LookupCodeText(db::Table* dataSet, const std::string& keyField, const std::string& key,
                    const std::string& resultField, bool caseSensitive, std::string& text) {
    // This value is seen only if opening the table throws: the open is outside the try block, so
    // that exception reaches the caller. Later failures become marker texts instead.
    text = "**" + key;
    if (!dataSet) {
        text = "*zz1*" + key;
        return;
    }
    if (!dataSet->active()) dataSet->open();
    TKSekvenFind find;
    find.FindStyle = FromTop;
    find.DataSource = dataSet;
    find.DataField = keyField;
    // Tells in the marker how far the lookup got: for the key "SM" a failing search gives
    // "i1*zz3*SM", a failing read of the result field "i2*zz3*SM".
    const char* step = "i1";
    try {
        if (find.Find(key, caseSensitive)) {
            step = "i2";
            text = dataSet->field(resultField).asString();
            step = "i3";
        } else {
            step = "i4";
            text = "*zz2*" + key;
            step = "i5";
        }
    } catch (const std::exception&) {
        text = std::string(step) + "*zz3*" + key;
    }
}

std::string LookupCodeText(db::Table* dataSet, const std::string& keyField, const std::string& key,
                           const std::string& resultField, bool caseSensitive) {
    std::string text;
    LookupCodeText(dataSet, keyField, key, resultField, caseSensitive, text);
    return text;
}

bool IsCodeInTable(db::Table* table, const std::string& fieldName, const std::string& value,
                   bool caseSensitive, bool emptyResult) {
    // The answer for an empty value comes before the table test, so emptyResult is returned even
    // without a table.
    if (value.empty()) return emptyResult;
    if (!table) return false;
    if (!table->active()) table->open();
    TKSekvenFind find;
    find.FindStyle = FromTop;
    find.DataSource = table;
    find.DataField = fieldName;
    return find.Find(value, caseSensitive);
}

int CategoryCodeToInt(std::string_view code) {
    std::u32string c = toUtf32(code);
    // The first two characters count tens and a third one adds its place in the alphabet: "32a"
    // gives 32 * 10 + 1 = 321, while "32" gives 320. The letter is added only when the code has
    // exactly three characters.
    int r = DigitsToInt(fromUtf32(c.substr(0, 2))) * 10;
    if (c.size() == 3) r += static_cast<int>(upperChar(c[2])) - 64;
    return r;
}

// ---- forest-type and stand-category tables ----

namespace {

// Key orders of the two tables, compared as the code-list tables' language driver compares text
// (letter case aside).
constexpr const char* kPltIndex = "ruxa_LT_PLO";
constexpr const char* kStandIndex = "ruxa_ODD_DIL_POR_ID";

} // namespace

void UseUniqueKeyOrder(db::Table& table, const char* name, const char* fields) {
    // A range set afterwards needs its values in the order of these fields, as both callers pass
    // them.
    table.addIndex(db::IndexDef{name, fields, true});
    table.setIndexName(name);
}

Value TextKeyPart(const std::string& text) {
    // An empty text becomes a null key part, so a range built from it selects the rows where that
    // field is blank.
    return text.empty() ? Value(Null{}) : Value(text);
}

void FindPltForForestType(const std::string& forestType, const std::string& region,
                          const std::string& subRegion, db::Table* table, std::string& plt) {
    std::string lt = upperCase(RemoveBlanks(forestType));
    std::string r = RemoveBlanks(region);
    std::string s = lowerCase(RemoveBlanks(subRegion));
    // Cleared first, so plt is empty after each early return and when no row matches.
    plt.clear();
    if (lt.empty() || r.empty() || !table) return;
    try {
        if (!table->active()) table->open();
    } catch (...) {
        return;
    }
    UseUniqueKeyOrder(*table, kPltIndex, "LT;PLO");
    // The upper bound lets in codes that continue the wanted one, such as "3K1" for "3K"; the
    // tests on contained text below depend on those rows.
    table->setRange({Value(lt), Value(Null{})}, {Value(lt + "z"), Value(std::string("999"))});
    db::Field fLt = table->field("LT"), fPlo = table->field("PLO"), fPlt = table->field("PLT");
    int level = 0;
    for (table->first(); !table->eof(); table->next()) {
        std::string rawLt = fLt.asString();
        std::string recLt = RemoveBlanks(rawLt);
        std::string plo = RemoveBlanks(fPlo.asString());
        // The index is the rank of the match, 6 being the best: an exact forest type outranks a
        // contained one, and within each the sub-region outranks the region. Rank 0 is never
        // tested.
        bool tests[7] = {false,
                         ContainsText(rawLt, lt) && ContainsText(plo, r),
                         recLt == lt && ContainsText(plo, r),
                         ContainsText(rawLt, lt) && plo == r,
                         ContainsText(rawLt, lt) && plo == s,
                         recLt == lt && plo == r,
                         recLt == lt && plo == s};
        for (int k = 6; k >= 1; --k) {
            // For "3K" in region "10", a row "3K1" with "10" sets level 3 and a later row "3K"
            // with "10" raises it to 5. Because equal levels pass, the last row of the best rank
            // wins.
            if (tests[k] && level <= k) {
                plt = fPlt.asString();
                level = k;
            }
        }
    }
}

namespace {

// Positions the stand-category table on the rows of the stand, its sub-compartment, its
// compartment or the whole unit; false when none of them has a row (or there is no table).
bool rangeOfStand(db::Table* table, const std::string& odd, const std::string& dil, const std::string& por) {
    if (!table) return false;
    if (!table->active()) table->open();
    UseUniqueKeyOrder(*table, kStandIndex, "ODD;DIL;POR;ID");
    auto range = [&](const std::string& o, const Value& dilFrom, const Value& dilTo, const Value& porFrom,
                     const Value& porTo) {
        // The ID bounds close the four-part key, so with equal bounds for the other parts the
        // range holds the rows of exactly that place with an ID from -1 to 99999. The range stays
        // on the table for the caller to read.
        table->setRange({Value(o), dilFrom, porFrom, Value(int64_t{-1})},
                        {Value(o), dilTo, porTo, Value(int64_t{99999})});
        return !table->eof();
    };
    const Value none{Null{}};
    const auto text = TextKeyPart;
    // Probes the whole compartment first; without a row there, the three narrower ranges are
    // skipped. Otherwise they go from the stand to the rows with blank POR, then to those with
    // blank DIL and POR, and the first that has rows wins.
    if (range(odd, none, Value(std::string("Z")), none, Value(std::string("z")))) {
        if (range(odd, text(dil), text(dil), text(por), text(por))) return true;
        if (range(odd, text(dil), text(dil), none, none)) return true;
        if (range(odd, none, none, none, none)) return true;
    }
    // Rows for the whole unit are held under compartment "0" with blank DIL and POR.
    return range("0", none, none, none, none);
}

// The values of a field over the current range with blanks removed, neither empty nor "0",
// joined by "/".
std::string collectCodes(db::Table& table, const char* fieldName) {
    std::string r;
    db::Field f = table.field(fieldName);
    // Runs over the range rangeOfStand left set. Values "32 a", "0", "10", "32a" give
    // "32a/10/32a"; repeats are kept here and taken out by the callers.
    for (table.first(); !table.eof(); table.next()) {
        std::string v = RemoveBlanks(f.asString());
        if (v.empty() || v == "0") continue;
        if (!r.empty()) r += "/";
        r += v;
    }
    return r;
}

} // namespace

void StandCategoriesFromTable(const std::string& compartment, const std::string& subCompartment,
                              const std::string& stand, db::Table* table, std::string& result) {
    result =
        rangeOfStand(table, compartment, subCompartment, stand) ? collectCodes(*table, "Kategorie") : "10";
    result = RemoveDuplicateParts('/', result);
    // Rows may exist but hold only blanks or "0", which leaves nothing collected; the default "10"
    // applies then as well as when no row was found.
    if (RemoveBlanks(result).empty()) result = "10";
}

void StandCategoryTextsFromTable(const std::string& compartment, const std::string& subCompartment,
                                 const std::string& stand, db::Table* table, std::string& result) {
    result.clear();
    if (!rangeOfStand(table, compartment, subCompartment, stand) || !table->hasField("Poznamka")) return;
    db::Field f = table->field("Poznamka");
    for (table->first(); !table->eof(); table->next()) {
        result += f.asString();
        // Ends each text with one ";" without doubling it: "a" and "b;" give "a;b;".
        if (result.empty() || result.back() != ';') result += ";";
    }
}

void StandSpecialStatusesFromTable(const std::string& compartment, const std::string& subCompartment,
                                   const std::string& stand, db::Table* table, std::string& result) {
    result.clear();
    // Unlike the categories, there is no default: without a matching row the result stays empty.
    if (rangeOfStand(table, compartment, subCompartment, stand)) result = collectCodes(*table, "Org_Uroven2");
    if (RemoveBlanks(result) == "0") result.clear();
    result = RemoveDuplicateParts('/', result);
}

} // namespace ruxa
