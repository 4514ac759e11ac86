/*
 * Works out which tables on disk lack listed columns or hold text columns that are too narrow, and
 * rewrites those together. The table's own schema is the only record of whether an upgrade was
 * done, so every run compares it afresh with the fixed lists. UpgradeFieldDataTables reads each
 * schema and passes the differences to AlterFieldDataTables, which also takes changes prepared by
 * a caller. There the order matters: index check, locks, copies, column changes, then one
 * replacement of the originals. A standard exception from the locking onward leaves as one
 * Ovr98Error.
 */
#include "sources/field_data98_upgrade.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/db/db.h"
#include "platform/file_lock.h"
#include "platform/file_rewrite.h"
#include "platform/files.h"
#include "platform/paradox/paradox.h"
#include "platform/text.h"
#include "sources/field_data98.h"
#include "sources/sources_messages.h"

namespace ruxa {

namespace fs = std::filesystem;

namespace {

// The status-colour companions of the protected-area columns, and the columns themselves.
constexpr const char* kAreaColumns = "EVL_KOD:A25 PO_KOD:I CHKO_KOD:I CHKO_Z_KOD:I NP_KOD:I NP_Z_KOD:I "
                                     "NPP_KOD:A25 NPR_KOD:A25 PP_KOD:I PR_KOD:I "
                                     "SCHU_KOD:I EVL_KOD_BR:I PO_KOD_BR:I CHKO_KOD_BR:I CHKO_Z_KOD_BR:I "
                                     "NP_KOD_BR:I NP_Z_KOD_BR:I NPP_KOD_BR:I "
                                     "NPR_KOD_BR:I PP_KOD_BR:I PR_KOD_BR:I SCHU_KOD_BR:I";
// Shared by BEZLESI.DB, JINE_POZ.DB and OST_POZ.DB, so an edit here changes three tables.
constexpr const char* kUseColumns = "CISLO_TEL:A80 Vyuziti:A2 INV_CIS:A6 INV_CIS_br:I";

// The columns added to a table, in the order they are added; `edition` 'N' for the national-park
// edition, 'T' for the Tormanov edition, ' ' for every edition.
struct ColumnGroup {
    // Read only when the files of a pass are picked; UpgradeColumns goes by file and edition
    // alone. A file listed under both passes would get all its groups in each.
    Ovr98UpgradePass pass;
    const char* file;
    char edition;
    const char* columns;
};
// A file may have several rows, not necessarily adjacent, and their order is the order of the
// additions. For POROST.DB the national-park edition gives ZONACE, CISLO_ZONY, LES_PODOBL,
// LES_PODOBL_br; without it only the last two are given.
const ColumnGroup kColumnGroups[] = {
    {Ovr98UpgradePass::Phs, "KATASTRY.DB", ' ', "ORP:I"},
    {Ovr98UpgradePass::Phs, "TAB_HS.DB", ' ', "ODVOZ_TEZ:A1 SEST_DTO:A2"},
    {Ovr98UpgradePass::Data, "PS.DB", ' ', "CISLO_TEL:A80 TXTNEPIS:A255 TXTNEPIS_br:I PocCasti:I"},
    {Ovr98UpgradePass::Data, "PS.DB", 'N', "MNG_REZIM:A4 MNG_REZIM_br:I"},
    {Ovr98UpgradePass::Data, "PS.DB", 'T', "TYPMANAG:A12"},
    {Ovr98UpgradePass::Data, "PS.DB", ' ', "LVS:I LVS_BR:I PLT:A5 PLT_BR:I"},
    {Ovr98UpgradePass::Data, "PS.DB", ' ', kAreaColumns},
    {Ovr98UpgradePass::Data, "ETAZ.DB", ' ',
     "PROC_HS:I TBH_P:N TBH_P_br:I ProcentoTBH:I ProcentoTBH_br:I KVAL_HS:I KVAL_HS_BR:I EtVedle:A1 "
     "EtVedle_BR:I"},
    {Ovr98UpgradePass::Data, "ETAZ.DB", 'N', "STR_VRS:A3"},
    {Ovr98UpgradePass::Data, "POROST.DB", 'N', "ZONACE:A3 CISLO_ZONY:I"},
    {Ovr98UpgradePass::Data, "DREVINA.DB", ' ',
     "GEN_PUVOD:I GEN_PUVOD_OBLAST:A10 RS_KLON:I GEN_PUVOD_br:I GEN_PUVOD_OBLAST_br:I RS_KLON_br:I"},
    {Ovr98UpgradePass::Data, "LHC.DB", ' ', "LHC_KOD_ID:I KU_DATUM:D LHC_IND_TV:I LHC_IND_TO:I"},
    {Ovr98UpgradePass::Data, "POROST.DB", ' ', "LES_PODOBL:A4 LES_PODOBL_br:I"},
    {Ovr98UpgradePass::Data, "ZvlSt.DB", ' ', "IZVL_STAT:I"},
    {Ovr98UpgradePass::Data, "BEZLESI.DB", ' ', kUseColumns},
    {Ovr98UpgradePass::Data, "BEZLESI.DB", 'N', "MNG_REZIM:A4 MNG_REZIM_br:I"},
    {Ovr98UpgradePass::Data, "BEZLESI.DB", ' ',
     "LVS:I LVS_BR:I PLT:A5 PLT_BR:I LT:A5 LT_BR:I SLT:A3 SLT_BR:I"},
    {Ovr98UpgradePass::Data, "BEZLESI.DB", ' ', kAreaColumns},
    {Ovr98UpgradePass::Data, "JINE_POZ.DB", ' ', kUseColumns},
    {Ovr98UpgradePass::Data, "JINE_POZ.DB", ' ', "Kategorie:A14"},
    {Ovr98UpgradePass::Data, "JINE_POZ.DB", 'N', "MNG_REZIM:A4 MNG_REZIM_br:I"},
    {Ovr98UpgradePass::Data, "JINE_POZ.DB", ' ', "LVS:I LVS_BR:I LT:A5 LT_BR:I"},
    {Ovr98UpgradePass::Data, "JINE_POZ.DB", ' ', kAreaColumns},
    {Ovr98UpgradePass::Data, "OST_POZ.DB", ' ', kUseColumns},
    {Ovr98UpgradePass::Data, "OST_POZ.DB", ' ', kAreaColumns},
};

// The text columns widened to 70 characters.
const std::pair<const char*, const char*> kWidened[] = {
    {"BEZLESI.DB", "BZL_VYUZ"}, {"JINE_POZ.DB", "JP_VYUZ"}, {"OST_POZ.DB", "OST_VYUZ"}};
// Narrower text columns grow to this size and wider ones are never cut: 40 becomes 70, while 80
// stays 80.
constexpr int kWideText = 70;

bool inEdition(char edition, const Ovr98Editions& e) {
    return edition == ' ' || (edition == 'N' && e.VerzeProNarodniPark) ||
           (edition == 'T' && e.VerzeProTormanov);
}

// A secondary index file of the field-data program: TABLE.Xnn or TABLE.Ynn (nn hexadecimal, or G
// and a digit for a composite index).
bool isSecondaryIndex(const std::string& ext) {
    // The length includes the dot. .X2F and .YG0 are accepted; .DB and .PX fail here, and .XLS
    // fails below because L is neither a hexadecimal digit nor G.
    if (ext.size() != 4 || ext[0] != '.') return false;
    const char k = char(std::toupper(static_cast<unsigned char>(ext[1])));
    auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    return (k == 'X' || k == 'Y') && (hex(ext[2]) || ext[2] == 'G' || ext[2] == 'g') && hex(ext[3]);
}

// Every file of a table in `folder` (spelt in any case, as the shell upper-cases the data folder):
// the files whose name without extension is the table's.
std::vector<fs::path> tableFiles(const std::string& folder, const std::string& table) {
    std::vector<fs::path> out;
    const std::string stem = upperCase(fs::path(table).stem().string());
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception. The order of the entries is unspecified, so a caller that needs the .DB file
    // first must sort.
    for (const auto& entry : fs::directory_iterator(resolvePath(folder).value_or(folder), ec)) {
        if (!entry.is_regular_file(ec)) continue;
        // For BEZLESI.DB this takes bezlesi.db, BEZLESI.PX and BEZLESI.X01, but not BEZLESI2.DB.
        if (upperCase(entry.path().stem().string()) == stem) out.push_back(entry.path());
    }
    return out;
}

// A private folder of the system's temporary folder, removed with the object.
struct PrivateFolder {
    std::string path;
    PrivateFolder() {
        std::string pattern = (fs::temp_directory_path() / "ruxa_upgrade_XXXXXX").string();
        // mkdtemp writes the final name over the X characters in the string's own buffer, so the
        // string must be writable. On failure the constructor throws, and the destructor does not
        // run for an object that was never completed.
        if (!mkdtemp(pattern.data()))
            throw FileError(sources_messages::TempFolderNotCreated(pattern), pattern);
        path = pattern;
    }
    ~PrivateFolder() {
        // The error code keeps a failed removal from throwing out of the destructor, which would
        // end the program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// The alias of the temporary folder while the copies are changed.
struct TemporaryAlias {
    std::string name;
    // The name is the same throughout one process, so only one such object should live at a time.
    explicit TemporaryAlias(const std::string& folder) : name("RUXA_UPGRADE_" + std::to_string(getpid())) {
        db::session().addDatabase(name, folder);
    }
    ~TemporaryAlias() { db::session().removeDatabase(name); }
};

// The changes a table needs; empty when it is upgraded already.
// A table belongs to one pass.
std::vector<db::ColumnChange> changesFor(const std::string& file, const TableData& schema,
                                         const Ovr98Editions& editions) {
    std::vector<db::ColumnChange> out;
    // Additions are noted in this copy, so a column named in two groups is added once. The
    // original schema still tells which columns the table really had.
    TableData seen = schema;
    for (const FieldDef& f : UpgradeColumns(file, editions)) {
        if (seen.fieldIndex(f.name) >= 0) continue;
        seen.fields.push_back(f);
        // The addition must come before the copy below, which needs STR_VRS to exist. A table that
        // already has STR_VRS has left the loop turn above, so its values are not overwritten.
        out.push_back(db::ColumnChange::add(f));
        // The national-park edition takes the structure level from the ecological value.
        if (sameText(f.name, "STR_VRS") && schema.fieldIndex("EKOL_HOD") >= 0)
            out.push_back(db::ColumnChange::copy("EKOL_HOD", "STR_VRS"));
    }
    for (const auto& [table, column] : kWidened) {
        if (!sameText(table, file)) continue;
        const int i = schema.fieldIndex(column);
        if (i >= 0 && schema.fields[size_t(i)].type == FieldType::Alpha &&
            schema.fields[size_t(i)].size < kWideText)
            out.push_back(db::ColumnChange::widen(column, kWideText));
    }
    return out;
}

// Lists each file once, in order of first appearance. The widened tables are reached only because
// they also have column groups; a table named in kWidened alone would not be visited by an
// upgrade.
std::vector<std::string> passFiles(Ovr98UpgradePass pass) {
    std::vector<std::string> out;
    for (const ColumnGroup& g : kColumnGroups) {
        if (g.pass != pass) continue;
        bool seen = false;
        for (const std::string& f : out) seen = seen || sameText(f, g.file);
        if (!seen) out.push_back(g.file);
    }
    return out;
}

} // namespace

bool HasSecondaryIndexFiles(const std::string& folder, const std::string& table) {
    for (const fs::path& f : tableFiles(folder, table))
        if (isSecondaryIndex(f.extension().string())) return true;
    return false;
}

std::vector<FieldDef> CompactFields(const std::string& spec) {
    std::vector<FieldDef> out;
    size_t pos = 0;
    while (pos < spec.size()) {
        size_t end = spec.find(' ', pos);
        if (end == std::string::npos) end = spec.size();
        const std::string item = spec.substr(pos, end - pos);
        // After the last item this lies beyond the end of the text, which ends the loop. Doubled
        // blanks give empty items, which are skipped.
        pos = end + 1;
        if (item.empty()) continue;
        const size_t colon = item.find(':');
        // Rejects an item without a colon as well as one with nothing after it, so type[0] below
        // always exists.
        if (colon == std::string::npos || colon + 1 >= item.size())
            throw std::invalid_argument("column " + item);
        std::string type = item.substr(colon + 1);
        // The length test keeps a lone "c" from being stripped to an empty type; it reaches the
        // default case and is refused. "POPIS:A20c" becomes POPIS with 20 characters followed by
        // the integer POPIS_br.
        const bool colour = type.size() > 1 && type.back() == 'c';
        if (colour) type.pop_back();
        FieldDef f{item.substr(0, colon), FieldType::Number, 0};
        switch (type[0]) {
        case 'A':
            f.type = FieldType::Alpha;
            // A text type without a length, such as "A", makes std::stoi throw
            // std::invalid_argument, the same exception as for an unknown type.
            f.size = std::stoi(type.substr(1));
            break;
        case 'S':
            f.type = FieldType::Short;
            break;
        case 'I':
            f.type = FieldType::Long;
            break;
        case 'N':
            f.type = FieldType::Number;
            break;
        case 'D':
            f.type = FieldType::Date;
            break;
        case 'L':
            f.type = FieldType::Logical;
            break;
        default:
            throw std::invalid_argument("column type " + item);
        }
        out.push_back(f);
        if (colour) out.push_back(FieldDef{f.name + "_br", FieldType::Long, 0});
    }
    return out;
}

std::vector<FieldDef> UpgradeColumns(const std::string& file, const Ovr98Editions& editions) {
    std::vector<FieldDef> out;
    for (const ColumnGroup& g : kColumnGroups) {
        if (!sameText(g.file, file) || !inEdition(g.edition, editions)) continue;
        for (const FieldDef& f : CompactFields(g.columns)) out.push_back(f);
    }
    return out;
}

Ovr98UpgradeResult UpgradeFieldDataTables(Ovr98UpgradePass pass, const std::string& folder,
                                          const Ovr98Editions& editions) {
    std::vector<FieldDataTableChanges> tables;
    for (const std::string& file : passFiles(pass)) {
        const std::optional<std::string> path = resolvePath(joinPath(folder, file));
        if (!path) continue;
        ParadoxInfo info;
        try {
            info = readParadoxInfo(*path);
        } catch (const std::exception&) {
            continue; // opening the table tells the user
        }
        std::vector<db::ColumnChange> changes = changesFor(file, info.schema, editions);
        // Only tables with differences go on, so when the plan is up to date no lock is taken and
        // nothing is copied.
        if (!changes.empty()) tables.push_back({file, std::move(changes)});
    }
    return AlterFieldDataTables(folder, tables);
}

Ovr98UpgradeResult AlterFieldDataTables(const std::string& folder,
                                        const std::vector<FieldDataTableChanges>& tables) {
    Ovr98UpgradeResult result;
    struct Pending {
        std::string file;
        std::string path; // the table file as found
        std::vector<fs::path> originals;
        std::vector<db::ColumnChange> changes;
    };
    std::vector<Pending> pending;
    for (const FieldDataTableChanges& table : tables) {
        const std::string& file = table.file;
        const std::optional<std::string> path = resolvePath(joinPath(folder, file));
        if (!path || table.changes.empty()) continue;
        std::vector<fs::path> files = tableFiles(folder, fs::path(*path).filename().string());
        // Checked before anything is locked or copied. Such a table drops out alone; the others in
        // the group are still changed.
        if (HasSecondaryIndexFiles(folder, fs::path(*path).filename().string())) {
            result.unchanged.push_back(file);
            continue;
        }
        pending.push_back({file, *path, std::move(files), table.changes});
    }
    // The result may already name unchanged tables here, so it is returned as it is.
    if (pending.empty()) return result;

    try {
        // As the table layer does for a rewrite: no other process of this program changes the
        // tables, and none reads them, until the group is replaced.
        std::vector<std::unique_ptr<FileLock>> locks;
        // Declared before the temporary folder and the alias, so it is destroyed after them: the
        // locks last through the replacement and the clean-up. All tables are locked before the
        // first is copied.
        for (const Pending& p : pending) {
            for (FileLock::Range range : {FileLock::Range::Changes, FileLock::Range::Content}) {
                locks.push_back(FileLock::acquire(p.path, range, FileLock::Mode::Exclusive,
                                                  FileLock::waitLimit(), FileKind::Table));
                if (!locks.back()) throw FileError(sources_messages::TableInUse(p.file), p.path);
            }
        }
        PrivateFolder work;
        // Must follow the folder, so that the alias is removed before the folder it points to is
        // deleted.
        TemporaryAlias alias(work.path);
        for (const Pending& p : pending) {
            for (const fs::path& f : p.originals) fs::copy_file(f, fs::path(work.path) / f.filename());
            db::alterColumns(alias.name, p.file, p.changes);
        }
        // The changed copies replace the originals as one group; a table file first.
        std::vector<std::string> contents;
        std::vector<std::pair<std::string, std::optional<size_t>>> group; // target, content index
        for (const Pending& p : pending) {
            // The folder is listed again because the rewrite may have added or dropped files since
            // the copying.
            std::vector<fs::path> copies = tableFiles(work.path, p.file);
            // The negation makes .DB compare as 0 and every other extension as 1, so .PX, .DB
            // becomes .DB, .PX. The order among the other files is not fixed.
            std::sort(copies.begin(), copies.end(), [](const fs::path& a, const fs::path& b) {
                return !sameText(a.extension().string(), ".DB") < !sameText(b.extension().string(), ".DB");
            });
            for (const fs::path& c : copies) {
                // A file with no original gets its own name beside the table. Otherwise the
                // original's path is used, so bezlesi.db is replaced and does not gain a second
                // file in another spelling.
                fs::path target = fs::path(p.path).parent_path() / c.filename();
                for (const fs::path& o : p.originals)
                    if (sameText(o.filename().string(), c.filename().string())) target = o;
                // The group keeps an index, not a view, because a growing vector may move its
                // strings and leave earlier views dangling.
                contents.push_back(readFile(c.string()));
                group.push_back({target.string(), contents.size() - 1});
            }
            // A file that the rewrite no longer makes (the .PX of a table that lost its key) goes.
            for (const fs::path& o : p.originals) {
                bool kept = false;
                for (const fs::path& c : copies)
                    kept = kept || sameText(o.filename().string(), c.filename().string());
                if (!kept) group.push_back({o.string(), std::nullopt});
            }
            // Set before the replacement, but a failure there throws and the result never reaches
            // the caller.
            result.changed.push_back(p.file);
        }
        // Views are taken only now that contents no longer grows; contents must outlive the
        // replacement call.
        std::vector<FileReplacement> files;
        for (const auto& [target, content] : group) {
            if (content)
                files.push_back({target, std::string_view(contents[*content])});
            else
                files.push_back({target, std::nullopt});
        }
        replaceFileGroup(files, FileKind::Table);
    } catch (const std::exception& e) {
        std::string names;
        // Names the whole group, for example "PS.DB, ETAZ.DB", since one failure holds back every
        // table in it.
        for (const Pending& p : pending) names += (names.empty() ? "" : ", ") + p.file;
        throw Ovr98Error(sources_messages::UpgradeFailed(names, e.what()));
    }
    return result;
}

} // namespace ruxa
