// The map-block index: finding the block tables, the compartment list and the stand index with
// their caches, and the forest unit's operations over them.

#include "sources/map_blocks.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "codelists/number_helpers.h"
#include "codelists/text_helpers.h"
#include "framework/file_elements.h"
#include "framework/kadex_classes.h"
#include "framework/model_file_writer.h"
#include "framework/selectors.h"
#include "framework/string_lists.h"
#include "model/element_files.h"
#include "platform/db/db.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/text.h"
#include "sources/forest_unit.h"
#include "sources/sources_messages.h"

namespace ruxa {

namespace {
constexpr const char* kUnit = "MapBlocks";
constexpr const char* kPrefix = "OddSkBlMap";
// The unit carries the list and the index as child elements under these two names; a rebuild finds
// the old ones by them and frees them.
constexpr const char* kListElement = "OddeleniABlokMapy_elem";
constexpr const char* kIndexElement = "OddDilPorSkABlokMapy";
constexpr const char* kListCache = "OddBlMap.KDX";
// Two files for one index: LoadBlockIndex reads the one that fits the link's map type, and
// BuildBlockIndex saves under the second name.
constexpr const char* kKadexCache = "OddSkBlMap.KDX";
constexpr const char* kHalvikCache = "OddSkBlMapHK.KDX";
constexpr const char* kTableName = "P0110.DBF";

// Compartment 12 becomes "0012", which gives the names of compartments below 10000 one width.
std::string pad4(int32_t odd) {
    return PadLeft(std::to_string(odd), 4, U'0');
}

// The entry of a name=value list named `name`; nil when none.
const std::string* entryNamed(const std::vector<std::string>& list, const std::string& name) {
    // The first match wins. The pointer leads into the list itself, so it holds only until the
    // list is changed or sorted.
    for (const std::string& line : list)
        if (TextBeforeFirstChar(line, '=') == name) return &line;
    return nullptr;
}

// The cached compartment list: a model file whose root holds one string element per line.
bool loadListCache(const std::string& file, std::vector<std::string>& list) {
    if (!fileExists(file)) return false;
    std::unique_ptr<TOwnerEntity> root = LoadElementFile(file, false);
    // The cast also gives null for a null root. The caller's list is still untouched here, and
    // false makes LoadBlockListCache build the list from the tables.
    auto* lines = dynamic_cast<TStringListElement*>(root.get());
    if (!lines) return false;
    list.clear();
    for (int i = 0; i < lines->GetCount(); ++i) list.push_back(lines->GetItemValue(i));
    // This is text order, the same that BuildBlockList keeps: "10=..." stands before "2=...".
    std::sort(list.begin(), list.end());
    return true;
}

void saveListCache(const std::string& file, const std::vector<std::string>& list) {
    try {
        std::unique_ptr<TStringListElement> root = StringListToElement(&list);
        TSave save(file);
        save.SetInput(root.get());
        save.Execute();
    } catch (const std::exception&) {
        // The cache only spares the next build.
    }
}

// The distinct rows of a block table: ODD, DIL, POR and SKUPINA as read. A table without DILEC
// gives its POROST as the sub-compartment and "-" as the stand.
bool readBlockRows(const std::string& path,
                   std::vector<std::tuple<int32_t, std::string, std::string, std::string>>& rows) {
    // False means that a needed column is absent or the database failed. Rows read before a
    // failure stay in rows, so the caller passes a fresh vector for each table and drops it on
    // false.
    try {
        db::Table table("", path);
        table.setReadOnly(true);
        table.open();
        const bool withDilec = table.hasField("DILEC");
        if (!table.hasField("ODDELENI") || !table.hasField("POROST") || !table.hasField("SKUPINA"))
            return false;
        // Repeats are dropped within one table only; the same row in two tables comes through from
        // both.
        std::set<std::tuple<int32_t, std::string, std::string, std::string>> seen;
        for (table.first(); !table.eof(); table.next()) {
            const int32_t odd = static_cast<int32_t>(table.field("ODDELENI").asInteger());
            const std::string porost = table.field("POROST").asString();
            // Without DILEC, a POROST of "A" gives the sub-compartment "A" and the stand "-"; with
            // DILEC the two columns are taken as they are.
            const std::string dil = withDilec ? table.field("DILEC").asString() : porost;
            const std::string por = withDilec ? porost : std::string("-");
            auto row = std::make_tuple(odd, dil, por, table.field("SKUPINA").asString());
            if (seen.insert(row).second) rows.push_back(row);
        }
        table.close();
        return true;
    } catch (const db::DbError&) {
        return false;
    }
}

} // namespace

// ---- Classes ----

RUXA_DEFINE_CLASS(TOddDilPorSkABlokMapy, TObecnyLesniPrvek, kUnit)
void TOddDilPorSkABlokMapy::DeclareProperties(ClassBuilder& b) {
    using T = TOddDilPorSkABlokMapy;
    b.Integer("SOdd", &T::SOdd);
    b.String("SDil", &T::SDil);
    b.String("SPor", &T::SPor);
    b.String("SPsk", &T::SPsk);
    b.String("SDirHalviku", &T::SDirHalviku);
    b.String("SDirKdxu", &T::SDirKdxu);
}

// The parts are joined without separators: compartment 12, sub-compartment "A", stand "-" and
// group "3" give "0012A-3".
std::string TOddDilPorSkABlokMapy::PartsName() const {
    return pad4(SOdd) + SDil + SPor + SPsk;
}

RUXA_DEFINE_CLASS(TOddDilPorSkABlokMapyMN, TLesniMnozina, kUnit)
void TOddDilPorSkABlokMapyMN::DeclareProperties(ClassBuilder&) {}
TOddDilPorSkABlokMapyMN::TOddDilPorSkABlokMapyMN() {
    SetElementClass(TOddDilPorSkABlokMapy::StaticClass());
    PredponaName = kPrefix;
}

void registerMapBlockClasses() {
    RegisterKadexClass(TOddDilPorSkABlokMapy::StaticClass());
    RegisterKadexClass(TOddDilPorSkABlokMapyMN::StaticClass());
}

// ---- Helpers ----

std::vector<std::string> FindBlockTables(const std::string& mapFolder) {
    std::vector<std::string> tables;
    // An empty folder name, or one that cannot be resolved, gives an empty result and no message;
    // the callers then build from no tables.
    if (mapFolder.empty()) return tables;
    std::optional<std::string> folder = resolvePath(toNativeSeparators(mapFolder));
    if (!folder) return tables;
    // The folder listed as elements (links followed, a link loop ends its branch), and the tables
    // picked out of it by their name in any letter case.
    TDirectoryElement tree;
    tree.SetFileName(*folder);
    TAllSelector selector;
    // The comparison is with the upper-case name, so kTableName has to stay in upper case to
    // match.
    selector.Condition = std::string("UpperName='") + kTableName + "'";
    selector.SetInput(&tree);
    selector.Execute();
    // A folder that bears the table's name is passed over. The paths are copied out because the
    // tree lives only as long as this call.
    for (TElement* e : selector.GetSelected()->Elements())
        if (auto* file = dynamic_cast<TFileElement*>(e); file && !file->GetAttrDirectory())
            tables.push_back(file->GetFileName());
    return tables;
}

// The block is the folder two levels above the table: "maps/B1/data/P0110.DBF" gives "maps/B1".
std::string BlockFolderOfTable(const std::string& tablePath) {
    return extractFileDir(extractFileDir(toNativeSeparators(tablePath)));
}

namespace {
// One entry per compartment whose stand groups all lie in one block, with "*" for the
// sub-compartment, stand and group; the entries of a compartment split over blocks stay.
void CollapseBlockIndex(TOddDilPorSkABlokMapyMN& set) {
    // The cast is unchecked, so the set may hold nothing but block entries.
    auto entry = [&](int i) { return static_cast<TOddDilPorSkABlokMapy*>(set.GetElement(i)); };
    // Named before the collapse, so that the entries of a split compartment, which the loop below
    // leaves alone, get the prefix too.
    for (int i = 0; i < set.GetCount(); ++i)
        entry(i)->SetName(std::string(kPrefix) + " " + entry(i)->PartsName());
    // Each pass takes one run of neighbours with the same SOdd, so the set must come sorted by
    // compartment; a compartment in two separate runs would be judged in pieces.
    for (int i = 0; i < set.GetCount(); ++i) {
        TOddDilPorSkABlokMapy* first = entry(i);
        int end = i + 1;
        bool oneBlock = true;
        for (; end < set.GetCount() && entry(end)->SOdd == first->SOdd; ++end)
            if (entry(end)->SDirHalviku != first->SDirHalviku) oneBlock = false;
        if (!oneBlock) {
            // The loop's own step then lands on the first entry of the next compartment.
            i = end - 1;
            continue;
        }
        // The first entry stands for the whole run and keeps its block folder. A compartment with
        // a single entry is starred as well.
        first->SDil = first->SPor = first->SPsk = "*";
        first->SetName(std::string(kPrefix) + " " + pad4(first->SOdd) + "***");
        // Freed from the back, so that the positions still to be freed do not shift. With three
        // entries of one compartment at 0 to 2, 2 and then 1 go, and the next compartment moves up
        // to 1, where the loop continues.
        for (int k = end - 1; k > i; --k) set.FreeElement(entry(k));
    }
}
} // namespace

// ---- The forest unit's indexes ----

void TLesniCelek::LinkMapBlocks(std::optional<MapBlockLink> link) {
    // A new link makes what was read under the old one invalid, so both indexes are dropped here;
    // the getters load them again when next asked.
    mapLink_ = std::move(link);
    blockListLoaded_ = false;
    blockList_.clear();
    if (TElement* old = ElementByName(kListElement)) FreeElement(old);
    // The index is held by handle, and IndexOf confirms that the element is still a child of this
    // unit before it is freed.
    if (TElement* old = ObjectFromHandle(blockIndex_); old && IndexOf(old) >= 0) FreeElement(old);
    blockIndex_ = 0;
}

const std::vector<std::string>& TLesniCelek::GetOddeleniABlokMapy() {
    if (!blockListLoaded_) LoadBlockListCache();
    return blockList_;
}

TStringListElement* TLesniCelek::GetOddeleniABlokMapyElement() {
    // The call is made for its effect: it loads or builds the list, which also hangs the element
    // in the unit. The result is null when there was nothing to build from, as without a link.
    GetOddeleniABlokMapy();
    return dynamic_cast<TStringListElement*>(ElementByName(kListElement));
}

TOddDilPorSkABlokMapyMN* TLesniCelek::GetOddDilPorSkABlokMapy() {
    if (auto* set = dynamic_cast<TOddDilPorSkABlokMapyMN*>(ObjectFromHandle(blockIndex_));
        set && IndexOf(set) >= 0)
        return set;
    // Unlike the list, the index has no loaded flag: while no set hangs in the unit, each call
    // tries again. Without a link the load does nothing.
    LoadBlockIndex();
    return dynamic_cast<TOddDilPorSkABlokMapyMN*>(ObjectFromHandle(blockIndex_));
}

std::string TLesniCelek::BlockFolderOfCompartment(int number) {
    const std::vector<std::string>& list = GetOddeleniABlokMapy();
    // The number is looked up plain and then padded to three places, 7 as "7" and as "  7".
    // BuildBlockList writes the plain form. An entry with an empty folder does not end the search.
    for (const std::string& name : {std::to_string(number), PadLeft(std::to_string(number), 3, U' ')})
        if (const std::string* entry = entryNamed(list, name)) {
            std::string folder = TextAfterFirstChar(*entry, '=');
            if (!folder.empty()) return folder;
        }
    return {};
}

void TLesniCelek::LoadBlockListCache() {
    // Set before the work, so that an empty result also counts as loaded and is not sought again
    // at each call.
    blockListLoaded_ = true;
    if (!mapLink_) return; // without a linked item the list stays empty
    std::vector<std::string> cached;
    if (loadListCache(joinPath(mapLink_->auxiliaryFolder, kListCache), cached)) {
        blockList_ = cached;
        if (TElement* old = ElementByName(kListElement)) FreeElement(old);
        // The element is a second copy beside blockList_; the two are replaced together so that
        // both getters tell the same.
        std::unique_ptr<TStringListElement> copy = StringListToElement(&blockList_);
        copy->SetName(kListElement);
        // The unit takes over the element here, hence the release.
        SetNextElement(copy.release());
        return;
    }
    BuildBlockList();
}

void TLesniCelek::BuildBlockList() {
    blockListLoaded_ = true;
    blockList_.clear();
    if (TElement* old = ElementByName(kListElement)) FreeElement(old);
    // Returning here leaves the cache file as it is, so an empty map folder does not overwrite it
    // with an empty list.
    if (!mapLink_ || AdresarMapy.empty()) return;
    // The key is the compartment number as plain text, both for the test and for the entry.
    for (const std::string& path : FindBlockTables(AdresarMapy)) {
        const std::string block = BlockFolderOfTable(path);
        try {
            db::Table table("", path);
            table.setReadOnly(true);
            table.open();
            for (table.first(); !table.eof(); table.next()) {
                const std::string oddeleni = trim(table.field("ODDELENI").asString());
                const std::string key = std::to_string(DigitsToInt(oddeleni));
                if (const std::string* entry = entryNamed(blockList_, key)) {
                    const std::string recorded = TextAfterFirstChar(*entry, '=');
                    // The first block recorded for a compartment stays. A repeat within that block
                    // is passed over silently; a row from another block brings a message and
                    // changes nothing.
                    if (recorded != block)
                        dialogs().showMessage(
                            sources_messages::CompartmentInTwoBlocks(oddeleni, block, recorded));
                    continue;
                }
                blockList_.push_back(key + "=" + block);
                // The sort moves the strings, so an entry pointer from before it must not be used
                // afterwards.
                std::sort(blockList_.begin(), blockList_.end());
            }
            table.close();
        } catch (const db::DbError&) {
            // Entries taken from the table before the error stay in the list, and the loop goes on
            // with the next table.
            dialogs().showMessage(sources_messages::BlockTableUnreadable());
        }
    }
    saveListCache(joinPath(mapLink_->auxiliaryFolder, kListCache), blockList_);
    std::unique_ptr<TStringListElement> copy = StringListToElement(&blockList_);
    copy->SetName(kListElement);
    SetNextElement(copy.release());
}

void TLesniCelek::LoadBlockIndex() {
    if (!mapLink_) return;
    // Letter case and blanks in the map type do not matter: " Halvik" is compared as "HALVIK".
    const std::string type = upperCase(RemoveBlanks(mapLink_->mapType));
    for (const auto& [file, wanted] : {std::pair{kKadexCache, "KADEX"}, std::pair{kHalvikCache, "HALVIK"}}) {
        const std::string path = joinPath(mapLink_->auxiliaryFolder, file);
        if (type != wanted || !fileExists(path)) continue;
        std::unique_ptr<TOwnerEntity> loaded = LoadElementFile(path, false);
        if (auto* set = dynamic_cast<TOddDilPorSkABlokMapyMN*>(loaded.get())) {
            // Released only once the cast has succeeded; a root of another class is freed by its
            // pointer, and the index is built instead.
            loaded.release();
            set->SetName(kIndexElement);
            SetNextElement(set);
            blockIndex_ = ObjectHandle(set);
            return;
        }
    }
    BuildBlockIndex();
}

void TLesniCelek::BuildBlockIndex() {
    if (TElement* old = ObjectFromHandle(blockIndex_); old && IndexOf(old) >= 0) FreeElement(old);
    // A set may also hang under this name without being the one the handle points to; it goes too,
    // so that one index remains.
    if (TElement* old = ElementByName(kIndexElement)) FreeElement(old);
    blockIndex_ = 0;
    if (!mapLink_) return;
    auto set = std::make_unique<TOddDilPorSkABlokMapyMN>();
    set->SetName(kIndexElement);
    // With a link but no map folder, an empty set is still hung in the unit, and no cache is
    // written.
    if (!AdresarMapy.empty()) {
        // The rows of every block in the order ODD, DIL, POR, PSK, block folder, row number.
        struct Row {
            int32_t odd;
            std::string dil, por, psk, block;
            int id;
        };
        std::vector<Row> rows;
        // The number runs on across the tables. As the last sort key it settles ties, so that rows
        // equal in all else keep the order they were read in.
        int id = 0;
        for (const std::string& path : FindBlockTables(AdresarMapy)) {
            std::vector<std::tuple<int32_t, std::string, std::string, std::string>> read;
            if (!readBlockRows(path, read)) {
                dialogs().showMessage(sources_messages::BlockTableUnreadable());
                continue;
            }
            for (const auto& [odd, dil, por, skupina] : read)
                rows.push_back({odd, dil, por, RemoveBlanks(skupina), BlockFolderOfTable(path), ++id});
        }
        // Compartment comes first because CollapseBlockIndex needs its entries side by side.
        std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
            return std::tie(a.odd, a.dil, a.por, a.psk, a.block, a.id) <
                   std::tie(b.odd, b.dil, b.por, b.psk, b.block, b.id);
        });
        for (const Row& r : rows) {
            auto* entry = new TOddDilPorSkABlokMapy;
            entry->SOdd = r.odd;
            entry->SDil = r.dil;
            entry->SPor = r.por;
            entry->SPsk = r.psk;
            entry->SDirHalviku = r.block;
            entry->SetName(entry->PartsName());
            set->SetNextElement(entry);
        }
        // Collapsed before it is saved, so the cache holds the short form and LoadBlockIndex can
        // use it as read.
        CollapseBlockIndex(*set);
        SaveSetWithBackups(*set, joinPath(mapLink_->auxiliaryFolder, kHalvikCache), 0);
    }
    // The unit owns the set from the next line on; the plain pointer is kept to take its handle.
    TOddDilPorSkABlokMapyMN* held = set.release();
    SetNextElement(held);
    blockIndex_ = ObjectHandle(held);
}

} // namespace ruxa
