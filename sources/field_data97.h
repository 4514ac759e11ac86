#pragma once
// The data module of the 97 field-data structure, the twin of the 98 module (field_data98.h) for
// plans of the older structure: the three databases (the plan data folder, the PHS folder beside
// it and the program's code-list folder), one table cursor per table the loaders read, the detail
// tables linked to their masters on VAZBA (other land and other areas under the compartment), the
// four proposal views of NAVRH.DB kept apart by key ranges, and the two finders of the species
// reader. There are no phs.ini switches, no MelDRVyhl.DB, no work tables and no upgrades.
//
// Every data table declares its fields; a table that lacks one or holds it in a type that cannot
// carry its values is refused, except three repairs: BEZLESI.DB and OST_POZ.DB without Vyuziti and
// JINE_POZ.DB without Vyuziti or Kategorie get the columns, empty, through the table layer's column
// calls (all or nothing, as the 98 upgrades), with the message asking the user to fill them. A
// table carrying secondary index files is not rewritten: it opens without the missing columns,
// which then read as absent. A table that cannot be opened stops the loading (Ovr97Error).

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "codelists/sequential_find.h"
#include "platform/db/db.h"

namespace ruxa {

// A failure that stops the loading of the unit; the message is Czech and names the table.
struct Ovr97Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The declared fields of a data table of the 97 structure (F number, S short, I long integer,
// A n text); empty for a table without a declared list (LHC.DB, read by name) or an unknown file.
std::vector<FieldDef> DeclaredFields97(const std::string& file);
// The data tables of the structure, in the order the module opens them.
std::vector<std::string> DataTableFiles97();

class TOvr {
public:
    using Error = Ovr97Error;
    // Reads qev.ini [DATABASE] DATA; unless MANAGER is "NE", the user confirms the data folder in
    // the folder dialog (which is written back). Throws Ovr97Error when the dialog is cancelled or
    // a table cannot be opened.
    TOvr();
    // The same over a data folder and a program folder given by the caller, without the dialog
    // (the unit that detected the source, and the tests).
    TOvr(const std::string& dataFolder, const std::string& programDir);
    ~TOvr();
    TOvr(const TOvr&) = delete;
    TOvr& operator=(const TOvr&) = delete;

    void GetDataFolder(std::string& folder) const { folder = dataFolder_; }
    void GetPhsFolder(std::string& folder) const;

    // The table component of that name (TB_ODD, Tb_jine, TB_MEL_DREV ...); throws std::out_of_range.
    db::Table& table(const std::string& component);
    bool hasTable(const std::string& component) const { return tables_.count(component) != 0; }
    // Every data table, the header's too: a walk reads them all.
    std::vector<const db::Table*> DataTables() const;
    // FindNavrhDrev or FindTezobDrev; throws std::out_of_range.
    TKSekvenFind& finder(const std::string& name) { return finders_.at(name); }

    // Restricts the four proposal views to the current storey of TB_ETAZ.
    void SetNavrhRanges();
    // Opens the data tables that are not open, with the declared-field checks and the repairs.
    void OpenDataTables();

    // Tables that lacked a repaired column but carry secondary index files: opened without it.
    std::vector<std::string> TablesLeftUnchanged;

private:
    void create(const std::string& programDir);
    db::Table& add(const std::string& component, const std::string& alias, const std::string& file);
    void openDeclared(const std::string& component);
    void openRepaired(const std::string& component);
    void openOrgLevel(const std::string& component, int level);

    std::string dataFolder_;
    std::map<std::string, std::unique_ptr<db::Table>> tables_;
    std::vector<std::string> openOrder_; // components in the order they were added, closed backwards
    std::map<std::string, TKSekvenFind> finders_;
};

} // namespace ruxa
