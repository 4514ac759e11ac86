#pragma once
// The list tables of the working folder as the RTF list reports and the documents of the list
// reports read them: one component per table (its file or query and its persistent field list)
// and a cursor that offers only the listed fields. Opening checks that every listed field is there
// with a matching type; failures of the table layer, and a missing or mistyped field, raise
// db::DbError.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/db.h"

namespace ruxa {

enum class PersistentFieldKind { Integer, SmallInt, Float, String, Boolean };

struct PersistentField {
    const char* name;
    PersistentFieldKind kind;
    int size = 0; // strings; 0 takes the table's width
};

struct ListTableComponent {
    const char* name;      // "TbMeldr"
    const char* tableFile; // "TBMelDr1.DB"; the table of a query
    const char* sql;       // a query's statement, nullptr for a table
    // The persistent fields; empty offers every field of the table.
    std::vector<PersistentField> fields;
};

// The components of the list reports' holder.
const ListTableComponent& TbMeldrComponent(); // "TBMelDr1.DB", soil-improving species
const ListTableComponent& TBDuvTOComponent(); // "TBDuvTO.DB" (or "TBDuvTO_N.DB"), fellings needing permission
const ListTableComponent& TBZalesComponent(); // "TBHolina.DB", afforestation
const ListTableComponent& TBGenetComponent(); // "TBGenKL.DB", phenotype classes, every field
const ListTableComponent& TBVychComponent();  // "TABVYCHO.DB", minimum tending
const ListTableComponent& QZalDreComponent(); // query over "TBZalDre.DB" ordered by Kod

// A cursor over one component in the working folder.
class ListTable {
public:
    explicit ListTable(const ListTableComponent& component);
    ~ListTable();
    ListTable(const ListTable&) = delete;
    ListTable& operator=(const ListTable&) = delete;

    const ListTableComponent& component() const { return component_; }
    // The table file opened; a table component may be switched to another file while closed.
    const std::string& tableFile() const { return tableFile_; }
    void setTableFile(std::string file) { tableFile_ = std::move(file); }

    void open();
    void close();
    bool active() const { return cursor_ != nullptr; }

    void first();
    void next();
    bool eof() const;
    int recordCount() const; // 0 while closed
    // A field of the current record; only the persistent ones where the component lists any.
    db::Field field(std::string_view name);
    // The field's text with the blanks around it removed ("" for no value).
    std::string text(std::string_view name);
    // The field names offered, in the component's order (the table's order without a list).
    std::vector<std::string> fieldNames() const;

private:
    const ListTableComponent& component_;
    std::string tableFile_;
    std::unique_ptr<db::Table> cursor_;
};

} // namespace ruxa
