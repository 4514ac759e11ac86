/*
 * Turns rows of the field-data tables into values of the model where a column needs more than a
 * plain copy. Numbers pass a range check first: one outside its property's range is put in the
 * load messages and the element keeps what it held. On that rest the readers of a storey's
 * proposals and of a species' tending and felling rows. Other functions create elements whose
 * designation may already be taken, open separate cursors on the code lists, and read the header's
 * integers and the data folder. Rows and views belong to the caller, and the loops here move their
 * cursors.
 */
#include "sources/field_data_loading.h"

#include "codelists/ciselnik.h"
#include "codelists/code_list_table_defs.h"
#include "codelists/designations.h"
#include "framework/framework_messages.h"
#include "framework/property_access.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "sources/field_data_columns.h"
#include "sources/load_messages.h"
#include "sources/source_paths.h"
#include "sources/sources_messages.h"

namespace ruxa::field_data {

void TellOutOfDeclaredRange(const TElement& e, load98::Row& row, const RangedColumn& column) {
    // The row by its ID where the table has one (the 98 tables), else by its number.
    const bool byId = row.has("ID");
    // The property is read here as what the element keeps, so the check has to run before anything
    // is assigned.
    const std::string entry = framework_messages::StoredInstead(
        sources_messages::ColumnValue(column.column(), row.s(column.column())),
        GetPropertyTextByName(e, column.property()));
    loadMessages().add(NoteKind::ValueRefused,
                       sources_messages::ValueOutOfRange(row.t.tableName(), byId,
                                                         byId ? row.i("ID") : row.t.recNo(), entry));
}

std::optional<int32_t> CheckedInteger(const TElement& e, load98::Row& row, const RangedColumn& column) {
    const int32_t value = row.i(column.column());
    if (!InDeclaredRangeOrTold(e, row, column, value)) return std::nullopt;
    return value;
}

// Rounding comes before the check: with an upper limit of 100, a field of 100.0000004 is tested
// and returned as 100 with `round6`, but refused without it.
std::optional<double> CheckedReal(const TElement& e, load98::Row& row, const RangedColumn& column,
                                  bool round6) {
    const double value = round6 ? row.r6(column.column()) : row.r(column.column());
    if (!InDeclaredRangeOrTold(e, row, column, value)) return std::nullopt;
    return value;
}

// Gives an empty text when the designation cannot be built, so that a caller composing a message
// does not fail over it.
std::string DesignationOf(const TLesniPrvek& e) {
    try {
        return e.GetCeleOznaceni();
    } catch (const std::exception&) {
        return {};
    }
}

void identity(TObecnyLesniPrvek& e, load98::Row& row) {
    e.RId = row.i("ID");
    e.Vazba = row.i("VAZBA");
}

namespace {

// The number of a column when it lies in the range of the column's property; else what the element
// holds, and the value is told with its row.
template <class V>
V inRangeOr(const TElement& e, load98::Row& row, const RangedColumn& column, V value, V kept) {
    // `kept` is evaluated by the caller before the check, so it has to be the element's present
    // value, not one already reset.
    return InDeclaredRangeOrTold(e, row, column, value) ? value : kept;
}

// The storey's proposal of one kind: the first row of the restricted view, or the empty values.
struct Proposal {
    // These defaults are written to the storey when the view has no row. `count` stays 0 for a
    // kind with a reason, and `reason` stays empty for a kind with a count.
    double area = 0;
    std::string urgency;
    int32_t count = 0;
    std::string reason;
};

// The storey's properties a proposal of one kind fills: its area and its number of interventions
// (nil: the kind has a reason instead), with the view's columns that give them.
struct ProposalTarget {
    // Pointers to members, so one static target serves every storey; through them the value to
    // keep is read from the storey at hand.
    double TEtaz::*area;
    RangedColumn areaColumn;
    int32_t TEtaz::*count;
    RangedColumn countColumn;
};

// `view` nil: a view known to show no row.
Proposal firstProposal(const TEtaz& e, db::Table* view, const ProposalTarget& to, bool round6) {
    // A nil, closed or empty view gives the defaults, while a refused number gives the storey's
    // present value. The two cases must stay apart.
    Proposal p;
    if (!view) return p;
    db::Table& t = *view;
    if (!t.active() || t.isEmpty()) return p;
    load98::rewind(t);
    load98::Row row{t};
    p.area = inRangeOr(e, row, to.areaColumn, round6 ? row.r6("N_Plocha") : row.r("N_Plocha"), e.*to.area);
    p.urgency = row.s("N_Nalehavost");
    // The choice also decides which column the view must have: Duvod without a count, Pocet_Zasahu
    // with one.
    if (!to.count)
        p.reason = row.s("Duvod");
    else
        p.count = inRangeOr(e, row, to.countColumn, row.i("Pocet_Zasahu"), e.*to.count);
    return p;
}

} // namespace

void ReadStocking(TEtaz& e, load98::Row& row, const RangedColumn& column) {
    if (const std::optional<int32_t> v = CheckedInteger(e, row, column)) e.ZAKM = *v;
}

void ReadCadastre(TLesniPlosnyPrvek& e, load98::Row& row) {
    static const RangedColumn code("KU_KOD");
    if (const std::optional<int32_t> v = CheckedInteger(e, row, code)) e.KU_KOD = *v;
}

void ReadStoreyProposals(TEtaz& e, db::Table& cleaningView, db::Table& tendingView, db::Table& fellingView,
                         bool round6) {
    ReadStoreyProposals(e, &cleaningView, &tendingView, &fellingView, round6);
}

// Each kind is read whole before its properties are assigned, as a refused number falls back on
// the old ones. With TV_P at 1.5, an empty tending view sets it to 0, but a row whose area is out
// of range leaves 1.5.
void ReadStoreyProposals(TEtaz& e, db::Table* cleaningView, db::Table* tendingView, db::Table* fellingView,
                         bool round6) {
    static const ProposalTarget cleaningTo{&TEtaz::PRO_P, RangedColumn("N_Plocha", "PRO_P"), &TEtaz::PRO_POC,
                                           RangedColumn("Pocet_Zasahu", "PRO_POC")};
    static const ProposalTarget tendingTo{&TEtaz::TV_P, RangedColumn("N_Plocha", "TV_P"), &TEtaz::TV_POC,
                                          RangedColumn("Pocet_Zasahu", "TV_POC")};
    static const ProposalTarget fellingTo{&TEtaz::TO_P, RangedColumn("N_Plocha", "TO_P"), nullptr,
                                          RangedColumn("Pocet_Zasahu")};
    const Proposal cleaning = firstProposal(e, cleaningView, cleaningTo, round6);
    e.PRO_P = cleaning.area;
    e.PRO_NAL = cleaning.urgency;
    e.PRO_POC = cleaning.count;
    const Proposal tending = firstProposal(e, tendingView, tendingTo, round6);
    e.TV_P = tending.area;
    e.TV_NAL = tending.urgency;
    e.TV_POC = tending.count;
    const Proposal felling = firstProposal(e, fellingView, fellingTo, round6);
    e.TO_P = felling.area;
    e.SetTO_NAL(felling.urgency);
    e.SetTO_DUVOD(felling.reason);
}

// A refused number leaves its property alone and the other columns are still read, so a row can be
// taken in part.
void ReadTendingRow(TDrevina& e, load98::Row& row) {
    static const RangedColumn volume("N_Objem", "DR_TV"), percent("N_Procento", "N_ProcentoTV"),
        volumePerHectare("N_ObjemHa", "N_ObjemHaTV");
    if (const int32_t v = row.i("N_Objem"); InDeclaredRangeOrTold(e, row, volume, v)) e.SetDR_TV(v);
    e.N_ProcentoTV = inRangeOr(e, row, percent, row.i("N_Procento"), e.N_ProcentoTV);
    if (const int32_t v = row.i("N_ObjemHa"); InDeclaredRangeOrTold(e, row, volumePerHectare, v))
        e.SetN_ObjemHaTV(v);
    e.ZpZadTV = row.s("ZpZadTV");
}

// Resets the same four properties that ReadTendingRow fills; a property added there belongs here
// too.
void ClearTending(TDrevina& e) {
    e.SetDR_TV(0);
    e.N_ProcentoTV = 0;
    e.SetN_ObjemHaTV(0);
    e.ZpZadTV.clear();
}

void ReadFellingRow(TDrevina& e, load98::Row& row) {
    static const RangedColumn volume("N_Objem", "DR_TO");
    if (const int32_t v = row.i("N_Objem"); InDeclaredRangeOrTold(e, row, volume, v)) e.SetDR_TO(v);
    // The felling row has this column under the same name as the tending row, but it goes to the
    // felling property.
    e.ZpZadTO = row.s("ZpZadTV");
    e.DR_TVYB = 0;
}

void ClearFelling(TDrevina& e) {
    e.SetDR_TO(0);
    e.ZpZadTO.clear();
    e.DR_TVYB = 0;
}

// Appends without clearing, so a second call with the same rows doubles the texts. The cursor is
// left at the end.
void AppendStandTexts(TPorost& stand, db::Table& rows, const char* column) {
    for (load98::rewind(rows); !rows.eof(); rows.next())
        stand.POR_TEXT.push_back(load98::Row{rows}.s(column));
}

void ReadNonForestRows(TPorost& stand, db::Table& rows, const std::function<void(TBezlesi&)>& read) {
    for (load98::rewind(rows); !rows.eof(); rows.next()) {
        load98::Row row{rows};
        const std::string code = row.s("BZL");
        int64_t number = 0;
        try {
            // A designation that is no integer throws here and leaves `number` at 0, so it is told
            // and passed over just like a written zero.
            number = row.field("BZL").asInteger();
        } catch (const db::DbError&) {
        }
        if (number == 0) {
            loadMessages().add(sources_messages::WrongNonForestDesignation(stand.GetCeleOznaceni()));
            continue;
        }
        TBezlesiMN* set = stand.GetBezlesiMN();
        // The element is created under the column's text, not the number. If no element becomes
        // current, letters are tried in turn: a second "101" becomes "101a", a third "101b". The
        // loop ends at the first one accepted or when the letter wraps round to 0.
        set->SetNovyPrvek(code);
        for (char letter = 'a'; !set->AktualniPrvek() && letter != 0; ++letter)
            set->SetNovyPrvek(code + letter);
        if (auto* land = current<TBezlesi>(set)) read(*land);
    }
}

std::string StoreyName(const std::string& code) {
    return NormalizedDesignation(code);
}

// Returns the element for the row, or nil when the row gets none. A repeated code is settled by
// PROC_SOUS of the element holding it, so the caller must have filled that element before asking
// for the next.
TDrevina* NewSpecies(TDrevinaMN& set, const std::string& rowCode, int32_t rowShare) {
    // The code as the species' setter stores it, which names the rows read before.
    std::string code = rowCode;
    NormalizeCode3(code);
    set.SetNovyPrvek(code);
    // No current element after the attempt means that the name is taken; the holder is then made
    // current to compare shares.
    if (!set.AktualniPrvek()) {
        set.SetJmenoAktualnihoPrvku(code);
        auto* holder = current<TDrevina>(&set);
        // Holder 100, row 40: the holder is renamed with "s DREV", which frees the plain code for
        // the row.
        if (holder && holder->PROC_SOUS == 100 && rowShare != 100) {
            holder->SetName(holder->GetDR_ZKR() + "s DREV");
            set.SetNovyPrvek(code);
        } else if (holder && rowShare == 100 && holder->PROC_SOUS != 100) {
            // Holder 40, row 100: the holder keeps the plain code and the row gets the code with
            // "s".
            set.SetNovyPrvek(holder->GetDR_ZKR() + "s");
        } else {
            // Shares of 60 and 40, or 100 twice, fit neither case. Without this reset the holder
            // would still be current and be returned as the new row's element.
            set.SetAktualniPrvek(nullptr);
        }
    }
    return current<TDrevina>(&set);
}

// Tables are handed over one by one: an unknown property name, a nil source or a cursor that does
// not open skips that entry and the rest go on.
void HandCodeListTables(tciselnik& codeLists, const std::vector<std::pair<const char*, const char*>>& tables,
                        const std::function<db::Table*(const char*)>& table) {
    for (const auto& [property, component] : tables) {
        const auto id = codeTableByName(property);
        if (!id) continue;
        db::Table* source = table(component);
        if (!source) continue;
        // The holder owns its cursors; this one reads the same table file as the module's. A
        // component the module keeps closed is read-only in the holder, and only when its file
        // exists.
        auto cursor = std::make_unique<db::Table>(source->databaseName(), source->tableName());
        if (!source->active()) {
            if (!db::Table::tableExists(source->databaseName(), source->tableName())) continue;
            cursor->setReadOnly(true);
        }
        try {
            cursor->open();
        } catch (const std::exception&) {
            continue;
        }
        // Ownership passes to the holder only after a successful open; on the earlier exits the
        // cursor is destroyed here.
        codeLists.SetTable(*id, std::move(cursor));
    }
}

// Replaces the read's error by one that names the file, the column and the text found, but only
// when the column exists and the value itself is at fault.
int32_t HeaderInteger(load98::Row& row, const char* column) {
    try {
        return row.i(column);
    } catch (const db::DbError& e) {
        // A missing column, or a fault that is not the value's, keeps its own error.
        if (e.fault != db::DbError::Fault::Other || !row.has(column)) throw;
        const std::string path = row.t.path();
        // A table without a path is named by its table name.
        const std::string file = extractFileName(path.empty() ? row.t.tableName() : path);
        throw db::DbError::naming(sources_messages::HeaderValueNotInteger(file, column, row.s(column)), path,
                                  db::DbError::Fault::Stated);
    }
}

// Only tests and tells: `value` was read by the caller, who also assigns it, and the row serves
// the message.
bool HeaderValueInRange(const TLHC& header, load98::Row& row, const char* column, int32_t value) {
    // The header is read once a load: the range is looked up with it.
    return InDeclaredRangeOrTold(header, row, RangedColumn(TLHC::StaticClass(), column), value);
}

// The unit's own folder is used when the setting yields no folder. The ini file is read anew at
// each call.
std::string DataFolderOf(const TLesniCelek& unit) {
    IniFile ini(qevIniPathForRead());
    const std::string folder =
        folderOfPathParameter(ini.readString("DATABASE", "DATA", "path=\\zyp\\data\\zdroj"));
    return folder.empty() ? unit.adresarObecnychDatLHP : folder;
}

} // namespace ruxa::field_data
