/*
 * Describes six tables of the working folder as constant components and reads them through
 * ListTable, a cursor that follows its component's field list. Opening runs the query or opens the
 * table file, checks the listed fields against what the table has, and keeps the cursor once they
 * all match. Callers then loop with eof() and next(), taking values through field() or text(),
 * which refuse a name outside a non-empty list. The components are function-local statics, so the
 * reference a ListTable holds stays valid while the program runs.
 */
#include "export/list_tables.h"

#include "export/export_messages.h"
#include "platform/text.h"
#include "views/result_tables.h"

namespace ruxa {

namespace {

using K = PersistentFieldKind;

PersistentField I(const char* n) {
    return {n, K::Integer, 0};
}
PersistentField S(const char* n) {
    return {n, K::SmallInt, 0};
}
PersistentField F(const char* n) {
    return {n, K::Float, 0};
}
PersistentField A(const char* n, int size = 0) {
    return {n, K::String, size};
}
PersistentField L(const char* n) {
    return {n, K::Boolean, 0};
}

// Integer takes narrower and auto-increment columns too, since their values fit, while SmallInt
// insists on a Short column: a Long one could hold values beyond its range.
bool kindMatches(PersistentFieldKind kind, FieldType type) {
    switch (kind) {
    case K::Integer:
        return type == FieldType::Long || type == FieldType::Short || type == FieldType::AutoInc;
    case K::SmallInt:
        return type == FieldType::Short;
    case K::Float:
        return type == FieldType::Number || type == FieldType::Currency || type == FieldType::Bcd;
    case K::String:
        return type == FieldType::Alpha;
    case K::Boolean:
        return type == FieldType::Logical;
    }
    return false;
}

// The kind's name as the wrong-type message of open() shows it.
const char* kindName(PersistentFieldKind kind) {
    switch (kind) {
    case K::Integer:
        return "Integer";
    case K::SmallInt:
        return "SmallInt";
    case K::Float:
        return "Float";
    case K::String:
        return "String";
    case K::Boolean:
        return "Boolean";
    }
    return "";
}

} // namespace

// Open() demands the whole list, so even a field that BuildSoilImproving does not read, such as
// Proc_HS, has to exist in the file.
const ListTableComponent& TbMeldrComponent() {
    static const ListTableComponent c{
        "TbMeldr", "TBMelDr1.DB", nullptr, {I("OKRES"),         I("LHC_KOD"),     I("Odd"),
                                            A("Dil", 1),        A("Por", 1),      A("Skup", 15),
                                            A("Etaz", 3),       F("ETAZ_PS"),     A("LHC_NAZ", 80),
                                            A("Okr_nazev", 80), I("HS"),          A("LT", 3),
                                            F("PrcZkRzh"),      F("MZD"),         F("MZDDleHS"),
                                            F("Proc_HS"),       F("Proc_Skut"),   F("Ploch_HS"),
                                            F("Ploch_Skut"),    F("Ploch_Zales"), A("Poznamka", 100),
                                            F("PSK_P"),         A("Platnost", 12)}};
    return c;
}

// One list serves both felling files: BuildFellingDeviations switches the file name, and either
// file must have these fields.
const ListTableComponent& TBDuvTOComponent() {
    static const ListTableComponent c{"TBDuvTO",
                                      "TBDuvTO.DB",
                                      nullptr,
                                      {A("Paragraf"), I("Okres"), I("LHC_KOD"), I("Odd"), A("Dil", 1),
                                       A("Por", 1), A("Skup", 12), A("Etaz", 4), I("HS"), I("DuvTO"),
                                       F("PlochTO"), A("Poznamka", 100), A("LHC_NAZ", 80), A("Okr_nazev", 80),
                                       I("VEK"), A("Platnost", 12)}};
    return c;
}

// Okr_nazev is not listed, so a heading line with the office would raise DbError on this table.
const ListTableComponent& TBZalesComponent() {
    static const ListTableComponent c{"TBZales",
                                      "TBHolina.DB",
                                      nullptr,
                                      {I("LHC_KOD"), A("LHC_NAZ", 80), I("Odd"), A("Dil", 1), A("Por", 1),
                                       A("Skup", 12), I("Zp_zal"), F("PlochZal"), A("Drev", 4), I("Procento"),
                                       F("PlochDrev"), A("Platnost", 12), A("StareOzn", 30)}};
    return c;
}

// With an empty list open() has nothing to check and field() passes names straight to the table; a
// missing column shows up when it is read.
const ListTableComponent& TBGenetComponent() {
    static const ListTableComponent c{"TBGenet", "TBGenKL.DB", nullptr, {}};
    return c;
}

// Neither LHC_NAZ nor Platnost is listed, which is why BuildTending takes the unit's name and
// validity from outside.
const ListTableComponent& TBVychComponent() {
    static const ListTableComponent c{"TBVych",
                                      "TABVYCHO.DB",
                                      nullptr,
                                      {A("LHC", 6), A("POddel", 3), A("Oddel", 3), A("Dilec", 1),
                                       A("Porost", 1), A("PorSk", 15), A("Etaz", 3), F("PloPor"), F("Prorez"),
                                       F("Probir"), S("Naleh"), S("PocZas")}};
    return c;
}

// Because sql is set, open() runs the statement and uses the file name just for error messages;
// setTableFile() would not redirect the query. The statement's order is the row order of the
// species report.
const ListTableComponent& QZalDreComponent() {
    static const ListTableComponent c{"QZalDre",
                                      "TBZalDre.DB",
                                      "select * from TBZalDre\norder by kod",
                                      {A("DREV", 4), I("LHC_KOD"), A("LHC_NAZ", 80), F("PlochHol"),
                                       F("PlochVyl"), F("PlochTez"), F("PlochCel"), A("Platnost", 12),
                                       L("Jehl"), I("Kod"), F("ProcPloHol"), F("ProcPloVyl"), F("ProcPloTez"),
                                       F("ProcPloCel")}};
    return c;
}

ListTable::ListTable(const ListTableComponent& component)
    : component_(component), tableFile_(component.tableFile) {}

ListTable::~ListTable() = default;

void ListTable::open() {
    // A second open() is a no-op: it neither rewinds nor picks up a changed file name, so close
    // first for either.
    if (cursor_) return;
    std::unique_ptr<db::Table> t =
        component_.sql ? ResultTables::query(component_.sql) : ResultTables::open(tableFile_);
    // The checks run on the local t. If one throws, t is released and cursor_ stays null, so the
    // object is still closed and can be opened again.
    for (const PersistentField& f : component_.fields) {
        int i = t->fieldIndex(f.name);
        if (i < 0) throw db::DbError(export_messages::ListFieldMissing(component_.name, f.name), tableFile_);
        if (!kindMatches(f.kind, t->fieldDefs()[static_cast<size_t>(i)].type))
            throw db::DbError(export_messages::ListFieldWrongType(component_.name, f.name, kindName(f.kind)),
                              tableFile_);
    }
    cursor_ = std::move(t);
    cursor_->first();
}

// Harmless on a closed table, and open() may follow, starting again at the first record.
void ListTable::close() {
    if (!cursor_) return;
    cursor_->close();
    cursor_.reset();
}

// Needs an open table, as does next(): neither tests cursor_, unlike eof() and recordCount().
void ListTable::first() {
    cursor_->first();
}

void ListTable::next() {
    cursor_->next();
}

// A closed table counts as being at its end, so a reading loop over it does not run.
bool ListTable::eof() const {
    return !cursor_ || cursor_->eof();
}

int ListTable::recordCount() const {
    return cursor_ ? cursor_->recordCount() : 0;
}

db::Field ListTable::field(std::string_view name) {
    if (!cursor_) throw db::DbError(export_messages::ListTableClosed(component_.name), tableFile_);
    // The list is searched on every access, so a column the table has but the component does not
    // list raises the same missing-field error as an absent one.
    if (!component_.fields.empty()) {
        bool listed = false;
        for (const PersistentField& f : component_.fields) listed = listed || sameText(f.name, name);
        if (!listed)
            throw db::DbError(export_messages::ListFieldMissing(component_.name, std::string(name)),
                              tableFile_);
    }
    return cursor_->field(name);
}

std::string ListTable::text(std::string_view name) {
    return trim(field(name).asString());
}

std::vector<std::string> ListTable::fieldNames() const {
    std::vector<std::string> names;
    // A non-empty list answers even while closed; without one the names come from the open table,
    // and a closed table gives an empty result.
    if (!component_.fields.empty()) {
        for (const PersistentField& f : component_.fields) names.emplace_back(f.name);
    } else if (cursor_) {
        for (const FieldDef& d : cursor_->fieldDefs()) names.push_back(d.name);
    }
    return names;
}

} // namespace ruxa
