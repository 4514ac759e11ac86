#pragma once
// Schema upgrades of the 98 field-data tables: plans written by older versions of the field-data
// program lack columns that the loaders read, and three text columns are narrower than 70
// characters. Missing columns are added (empty; the national-park edition fills STR_VRS from
// EKOL_HOD) and the text columns widened, checked by name, so a second run changes nothing.
//
// The tables to change are copied whole into a private temporary folder, changed there through the
// table layer's column calls, and put back over the originals as one group of files only when every
// change succeeded; a failure leaves every original file as it was. A table that carries secondary
// index files (.Xnn/.Ynn of the field-data program) is never rewritten, because the field-data
// program could not open it with stale indexes: it is read as it is, without the columns.

#include <string>
#include <vector>

#include "platform/db/db.h"
#include "platform/table_data.h"

namespace ruxa {

struct Ovr98Editions;

// Fields in the compact form "NAME:TYPE" separated by blanks (A<n> text of n characters, S short
// and I long integer, N number, D date, L logical); a trailing "c" adds the Integer status-colour
// companion NAME_br after the column. Throws std::invalid_argument for an unknown type.
std::vector<FieldDef> CompactFields(const std::string& spec);

// Which pass: the PHS folder's KATASTRY.DB and TAB_HS.DB, or the data tables.
enum class Ovr98UpgradePass { Phs, Data };

struct Ovr98UpgradeResult {
    std::vector<std::string> changed;   // table files rewritten
    std::vector<std::string> unchanged; // tables that needed a change but carry secondary indexes
};

// Upgrades the tables of one pass in `folder`. Missing and unreadable tables are skipped (opening
// them reports the problem). Throws Ovr98Error when a change cannot be made; nothing is changed then.
Ovr98UpgradeResult UpgradeFieldDataTables(Ovr98UpgradePass pass, const std::string& folder,
                                          const Ovr98Editions& editions);

// One table of a folder and the column changes it needs.
struct FieldDataTableChanges {
    std::string file;
    std::vector<db::ColumnChange> changes;
};
// Makes the changes of the tables of `folder` as one group, as the upgrades do: the tables are
// changed in a private copy and put back together. A table that carries secondary index files is
// left as it is and named in `unchanged`; a missing table is skipped. Throws Ovr98Error when a
// change cannot be made; nothing is changed then.
Ovr98UpgradeResult AlterFieldDataTables(const std::string& folder,
                                        const std::vector<FieldDataTableChanges>& tables);

// True when the table `table` of `folder` carries secondary index files of the field-data program.
bool HasSecondaryIndexFiles(const std::string& folder, const std::string& table);

// The columns an upgrade of `file` adds under these editions, in the order it adds them.
std::vector<FieldDef> UpgradeColumns(const std::string& file, const Ovr98Editions& editions);

} // namespace ruxa
