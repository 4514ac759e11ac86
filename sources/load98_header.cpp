// The unit header of the 98 structure (LHC.DB) read and written back, the code-list tables handed
// to the unit's code-list holder, and the code-list elements filled from the PHS tables.

#include <cmath>
#include <exception>
#include <functional>

#include "codelists/ciselnik.h"
#include "codelists/number_helpers.h"
#include "codelists/text_helpers.h"
#include "model/code_list_elements.h"
#include "model/unit_levels.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/text.h"
#include "sources/field_data98.h"
#include "sources/field_data98_upgrade.h"
#include "sources/field_data_loading.h"
#include "sources/load98.h"
#include "sources/load98_row.h"

namespace ruxa {

using load98::Row;

namespace {

constexpr const char* kDataAlias = "DB_TX98";

// A column of the header: its name and the header property it carries.
struct HeaderColumn {
    const char* name;
    enum Kind { Int, Text, Real } kind;
    int32_t TLHC::*i = nullptr;
    std::string TLHC::*s = nullptr;
    double TLHC::*r = nullptr;
};
HeaderColumn intColumn(const char* n, int32_t TLHC::*p) {
    return {n, HeaderColumn::Int, p, nullptr, nullptr};
}
HeaderColumn textColumn(const char* n, std::string TLHC::*p) {
    return {n, HeaderColumn::Text, nullptr, p, nullptr};
}

// The columns read in one run that the first missing one ends, in their order.
const std::vector<HeaderColumn>& groupA() {
    static const std::vector<HeaderColumn> columns = {
        intColumn("ETAT_TO", &TLHC::ETAT_TO),
        intColumn("ETAT_TV", &TLHC::ETAT_TV),
        intColumn("ETAT", &TLHC::ETAT),
        intColumn("ETAT_TVYB", &TLHC::ETAT_TVYB),
        textColumn("LHP_Z_OD", &TLHC::LHP_Z_OD),
        textColumn("LHP_Z_DO", &TLHC::LHP_Z_DO),
        textColumn("LHP_Z_TAX", &TLHC::LHP_Z_TAX),
        textColumn("LHP_TAX", &TLHC::LHP_TAX),
        intColumn("TEZ_PROC", &TLHC::TEZ_PROC),
        intColumn("NOR_PAS", &TLHC::NOR_PAS),
        intColumn("LHC_PN_PRO", &TLHC::LHC_PN_PRO),
        intColumn("LHC_IND", &TLHC::LHC_IND),
        intColumn("LHC_MAX", &TLHC::LHC_MAX),
    };
    return columns;
}

// The columns read each when present.
const std::vector<HeaderColumn>& optionalColumns() {
    static const std::vector<HeaderColumn> columns = {
        textColumn("LHP_LIC", &TLHC::LHP_LIC),
        textColumn("LHP_Z_LIC", &TLHC::LHP_Z_LIC),
        intColumn("LHP_NEZDAR", &TLHC::LHP_NEZDAR),
        {"MVYCH_DO40", HeaderColumn::Real, nullptr, nullptr, &TLHC::MVYCH_DO40},
        textColumn("KU_DATUM", &TLHC::KU_DATUM),
        intColumn("LHC_IND_TO", &TLHC::LHC_IND_TO),
        intColumn("LHC_IND_TV", &TLHC::LHC_IND_TV),
        intColumn("LHC_KOD_ID", &TLHC::LHC_KOD_ID),
    };
    return columns;
}

void readColumn(TLHC& h, Row& row, const HeaderColumn& c) {
    switch (c.kind) {
    case HeaderColumn::Int:
        if (const int32_t v = row.i(c.name); field_data::HeaderValueInRange(h, row, c.name, v)) h.*c.i = v;
        break;
    case HeaderColumn::Text:
        h.*c.s = row.s(c.name);
        break;
    case HeaderColumn::Real:
        h.*c.r = row.r6(c.name);
        break;
    }
}

// Writes the property into the column unless the column already holds that value (compared as the
// property's type), so that a header written back unchanged leaves the row as it was.
void writeColumn(const TLHC& h, db::Table& t, const HeaderColumn& c) {
    db::Field f = t.field(c.name);
    switch (c.kind) {
    case HeaderColumn::Int:
        if (f.isNull() && h.*c.i == 0) return;
        if (f.isNull() || f.asInteger() != h.*c.i) f.setInteger(h.*c.i);
        break;
    case HeaderColumn::Text:
        if (f.asString() != h.*c.s) f.setString(h.*c.s);
        break;
    case HeaderColumn::Real:
        if (f.isNull() && h.*c.r == 0) return;
        if (f.isNull() || RoundTo6Decimals(f.asFloat()) != h.*c.r) f.setFloat(h.*c.r);
        break;
    }
}

// Steps 2 to 6 of the write-back: the row's columns, posted and saved at once.
void writeHeaderRow(const TLHC& h, db::Table& t, Lhc98Columns& columns) {
    t.first();
    if (t.state() != db::TableState::Insert) t.edit();
    if (columns.read.count("ID")) try {
            if (t.field("ID").asInteger() != h.RId) t.field("ID").setInteger(h.RId);
        } catch (const std::exception&) {
        }
    writeColumn(h, t, intColumn("LHC_KOD", &TLHC::LHC_KOD));
    writeColumn(h, t, textColumn("LHC_NAZ", &TLHC::LHC_NAZ));
    writeColumn(h, t, textColumn("LHP_OD", &TLHC::LHP_OD));
    writeColumn(h, t, textColumn("LHP_DO", &TLHC::LHP_DO));
    writeColumn(h, t, textColumn("Puv_Dat", &TLHC::PUVOD_DAT));
    // The rest in the order of the field-data program; only what was read, and LHO, which the
    // program sets. A column that is gone ends the run, which is reported once.
    std::vector<HeaderColumn> rest = groupA();
    for (const HeaderColumn& c : optionalColumns()) rest.push_back(c);
    for (const HeaderColumn& c : rest) {
        if (!columns.read.count(upperCase(c.name))) continue;
        if (!t.hasField(c.name)) {
            if (!columns.toldStop) dialogs().showMessage(sources_messages::HeaderColumnMissing(c.name));
            columns.toldStop = true;
            break;
        }
        writeColumn(h, t, c);
    }
    if (t.hasField("LHO")) {
        db::Field f = t.field("LHO");
        if (f.asString() != h.GetLHO()) f.setString(h.GetLHO());
    }
    t.post();
    t.flush();
}

} // namespace

void ReadLHCHeaderOvr98(TLHC& h, TOvr98& m, Lhc98Columns& columns) {
    db::Table& t = m.data(T98::LHC);
    if (!t.active()) t.open();
    t.first();
    Row row{t};
    columns.read.clear();
    auto mark = [&](const char* name) { columns.read.insert(upperCase(name)); };
    h.RId = row.i("ID");
    mark("ID");
    h.LHC_KOD = field_data::HeaderInteger(row, "LHC_KOD");
    h.LHC_NAZ = row.s("LHC_NAZ");
    h.LHP_OD = row.s("LHP_OD");
    h.LHP_DO = row.s("LHP_DO");
    for (const char* c : {"LHC_KOD", "LHC_NAZ", "LHP_OD", "LHP_DO"}) mark(c);
    for (const HeaderColumn& c : groupA()) {
        if (!row.has(c.name)) break;
        readColumn(h, row, c);
        mark(c.name);
    }
    // The outline flag is taken from the table once per unit and module: after that the planner
    // sets it in the main window, and the write-back is to store that choice, so a later read (the
    // walk's restart, a look at the maximum fellings) keeps what the unit holds.
    if (!columns.lhoRead || h.GetLHO().empty()) h.SetLHO(row.has("LHO") ? row.s("LHO") : "N");
    columns.lhoRead = true;
    if (row.has("LHO")) mark("LHO");
    for (const HeaderColumn& c : optionalColumns()) {
        if (!row.has(c.name)) continue;
        readColumn(h, row, c);
        mark(c.name);
    }
    const std::string origin = row.s("Puv_Dat");
    h.PUVOD_DAT = origin.empty() || origin == "0" ? "VUN 98" : origin;
    mark("Puv_Dat");
}

void WriteLHCHeaderOvr98(TLHC& h, TOvr98& m, Lhc98Columns& columns) {
    db::Table& t = m.data(T98::LHC);
    if (!t.active()) t.open();
    // Why LHO could not be added: told among the load's messages, unless the write of the row then
    // fails for the same reason, which the write's own message gives.
    std::string lhoRefused;
    if (!t.hasField("LHO") && !columns.toldNoLho) {
        std::string folder;
        m.GetDataFolder(folder);
        if (HasSecondaryIndexFiles(folder, "LHC.DB")) {
            columns.toldNoLho = true;
            loadMessages().addNotice(sources_messages::LhoNotAddedForIndexes());
        } else {
            t.close();
            try {
                db::alterColumns(kDataAlias, t.tableName(),
                                 {db::ColumnChange::add(FieldDef{"LHO", FieldType::Alpha, 1})});
            } catch (const std::exception& e) {
                lhoRefused = e.what();
            }
            t.open();
        }
    }
    auto tellLhoRefused = [&] {
        if (!lhoRefused.empty())
            loadMessages().addNotice(NoteKind::HeaderNotWritten, sources_messages::LhoNotAdded(lhoRefused));
    };
    try {
        writeHeaderRow(h, t, columns);
    } catch (const std::exception& e) {
        // A row the file did not take is not written later either (by the module's close): the
        // table goes back to what its file holds.
        t.revertToFile();
        if (std::string(e.what()).find(lhoRefused) == std::string::npos) tellLhoRefused();
        throw;
    }
    tellLhoRefused();
}

// ---- Code-list tables ----

void SetCodeListTablesOvr98(tciselnik& codeLists, TOvr98& m) {
    static const std::vector<std::pair<const char*, const char*>> kTables = {
        {"Tb_PorPO", "Tb_PorPO"},
        {"Tb_PorPP", "Tb_PorPP"},
        {"Tb_PorPR", "Tb_PorPR"},
        {"Tb_PorNPP", "Tb_PorNPP"},
        {"Tb_PorNPR", "Tb_PorNPR"},
        {"Tb_PorSCHU", "Tb_PorSCHU"},
        {"Tb_PorEVL", "Tb_PorEVL"},
        {"Tb_PorNP", "Tb_PorNP"},
        {"Tb_PorCHKO", "Tb_PorCHKO"},
        {"Tb_PorZvl", "Tb_PorZvl"},
        {"Tb_PorKtg", "TB_PorKtg"},
        {"Tb_HS", "TB_HS"},
        {"Tb_LT", "Tb_LT"},
        {"Tb_SLT", "Tb_SLT"},
        {"Tb_Ktg", "Tb_kategorie"},
        {"Tb_PorKtg1", "TB_porKTG1"},
        {"tb_PLT_LT", "Tb_PLT_LT"},
        {"Tb_PorZvlSt", "Tb_porZvlSt"},
        {"tb_nal", "Tb_Nal"},
        {"tb_tvar", "Tb_tvar"},
        {"tb_HZ", "TB_HZ"},
        {"tb_ZJZ", "TB_ZJZ"},
        {"tb_ZVL_Stat", "Tb_Zvl_Stat"},
        {"tb_Druh_vla", "Tb_DRUH_VLA"},
        {"Tb_PaOh", "Tb_paoh"},
        {"tb_LeOb98", "Tb_leob98"},
        {"tb_LeOb99", "Tb_leob99"},
        {"tb_sdr_por", "Tb_sdr_por"},
        {"tb_Druh_poz", "Tb_druh_poz"},
        {"tb_Pot_vla", "Tb_pot_vla"},
        {"tb_TeTy1", "Tb_tety1"},
        {"tb_LDU", "TB_LDU"},
        {"tb_Kval_P", "Tb_kval_p"},
        {"tb_Duv_tezb", "Tb_duv_tezb"},
        {"tb_Druh_Zal", "Tb_druh_zal"},
        {"tb_Dan", "Tb_dan"},
        {"tb_Majetky", "TB_Majetky"},
        {"tb_Katastry", "TB_KATAStry"},
        {"tb_OLH", "TB_OLH"},
        {"tb_genKl", "TB_GenKL"},
        {"tb_imise98", "tb_imise98"},
        {"tb_imise99", "TB_Imise99"},
        {"Tb_puvod", "Tb_Puvod"},
        {"tb_posk", "TB_POSK"},
        {"tb_DrevCis", "tb_DrevCis"},
        {"Tb_OrgUr1", "TB_OrgUr1"},
        {"Tb_OrgUr2", "TB_OrgUr2"},
        {"Tb_OrgUr3", "Tb_OrgUr3"},
        {"TB_Mel_Drev", "TB_MEL_DREV"},
        {"TB_Cis_Bezl", "Tb_CIS_BEZL"},
        {"TB_Cis_Jine", "TB_Cis_Jine"},
        {"TB_Zp_TEZBY", "Tb_ZP_TEZBY"},
        {"TB_ODVOZ_TEZ", "Tb_ODVOZ_TEZ"},
        {"Tb_RustTab", "Tb_RustTab"},
    };
    field_data::HandCodeListTables(codeLists, kTables, [&](const char* component) {
        return m.hasTable(component) ? &m.table(component) : nullptr;
    });
}

// ---- Code-list elements from the PHS tables ----

std::string MezeryNaOddelovac(const std::string& text, const std::string& separator) {
    // Trimmed, each run of blanks one separator.
    const std::string s = trim(text);
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != ' ')
            out.push_back(s[i]);
        else if (s[i - 1] != ' ')
            out.append(separator);
    }
    return out;
}

std::string ZnakNaOddelovac(char character, const std::string& text, const std::string& separator) {
    std::string out;
    for (char c : text) {
        if (c == character)
            out.append(separator);
        else
            out.push_back(c);
    }
    return out;
}

namespace {

// Reads every row of a table, opened for the reading and closed afterwards.
void eachRowOf(db::Table& t, const std::function<void(Row&)>& rowDone) {
    if (!t.active()) t.open();
    Row row{t};
    try {
        for (t.first(); !t.eof(); t.next()) rowDone(row);
    } catch (...) {
        t.close();
        throw;
    }
    t.close();
}

void eachRow(TOvr98& m, const char* component, const std::function<void(Row&)>& rowDone) {
    if (m.hasTable(component)) eachRowOf(m.table(component), rowDone);
}

template <class E> E* added(TLesniMnozina& set, const std::string& name) {
    auto* e = new E();
    e->SetName(name);
    set.SetNextElement(e);
    return e;
}

bool phsFileExists(TOvr98& m, const char* file) {
    std::string folder;
    m.GetPhsFolder(folder);
    return fileExists(joinPath(folder, file));
}

} // namespace

void FillCiselKadexFromOvr98(TCiselKadex& root, TOvr98& m) {
    TOLHMN& managers = *root.GetOLHMN();
    if (managers.GetPocetPrvku() == 0)
        eachRow(m, "TB_OLH", [&](Row& r) {
            auto* e = added<TOLH>(managers, r.s("KOD"));
            e->KOD = r.s("KOD");
            e->JMENO = r.s("POPIS");
            if (r.has("CIS_LIC"))
                e->CIS_LIC = r.s("CIS_LIC");
            else if (r.has("OLH_LIC"))
                e->CIS_LIC = r.s("OLH_LIC");
        });

    TCisHsMN& sets = *root.GetCisHsMN();
    // The upgrade pass of the module adds SEST_DTO where the table may be rewritten; a table left
    // as it is (with secondary index files) is read without it.
    if (sets.GetPocetPrvku() == 0 && m.hasTable("TB_HS")) {
        eachRow(m, "TB_HS", [&](Row& r) {
            auto* e = added<TCisHs>(sets, r.s("Cislo_HS"));
            e->CISLO_HS = r.i("Cislo_HS");
            e->NAZEV_HS = r.s("NAZEV_HS");
            e->OBMYTI = r.i("OBMYTI");
            e->OBN_DOBA = r.i("OBN_DOBA");
            e->MZD = r.i("POD_MEL_DR");
            if (r.has("ODVOZ_TEZ")) e->ODVOZ_TEZ = r.s("ODVOZ_TEZ");
            if (r.has("SEST_DTO")) e->SetJdeDoSestavDTO(r.s("SEST_DTO"));
        });
    }

    TMZDHospSoubMN& shares = *root.GetMZDHospSoubMN();
    eachRow(m, "TB_MEL_DREV", [&](Row& r) {
        auto* e = added<TMZDHospSoub>(shares, r.s("Cislo_HS") + " - " + r.s("MZD"));
        e->CISLO_HS = r.i("Cislo_HS");
        e->MZD = r.i("MZD");
        e->DR_ZKR = r.s("MEL_DR1");
        for (int k = 2; k <= 10; ++k) {
            const std::string column = "MEL_DR" + std::to_string(k);
            const std::string code = r.t.field(column).asString(); // a built name: no remembered index
            if (!RemoveBlanks(code).empty()) e->DR_ZKR += "$" + code;
        }
        std::string lt = MezeryNaOddelovac(r.s("LT"), "$");
        lt = ZnakNaOddelovac(',', lt, "$");
        if (lt.size() >= 2 && lt.compare(lt.size() - 2, 2, "$X") == 0) lt.resize(lt.size() - 2);
        e->LT_SLT = lt;
    });
    shares.ExpandPairs();

    TCisSCHUMN& protectedAreas = *root.GetCisSCHUMN();
    eachRow(m, "Tb_cisSchu", [&](Row& r) {
        auto* e = added<TCisSCHU>(protectedAreas, r.s("SCHU_KOD") + " - " + r.s("SCHU_NAZEV"));
        e->SCHU_KOD = r.i("SCHU_KOD");
        e->SCHU_NAZEV = r.s("SCHU_NAZEV");
        e->SCHU_SML = r.s("SCHU_SML");
        e->SCHU_POPIS = r.s("SCHU_POPIS");
    });
    if (!protectedAreas.HasPropertyValue("SCHU_KOD", "0")) {
        auto* e = added<TCisSCHU>(protectedAreas, "0 - Není SCHU");
        e->SCHU_NAZEV = "Není SCHU";
        e->SCHU_SML = "Není";
        e->SCHU_POPIS = "Plocha není součástí žádného smluvně chráněného území";
    }

    auto orgLevel = [&](TOrgUrMN& set, const char* component) {
        eachRow(m, component, [&](Row& r) {
            auto* e = added<TOrgUr>(set, r.s("KOD") + " - " + r.s("Popis"));
            e->Kod = r.s("KOD");
            e->Popis = r.s("POPIS");
        });
    };
    orgLevel(*root.GetOrgUr1MN(), "TB_OrgUr1");
    orgLevel(*root.GetOrgUr2MN(), "TB_OrgUr2");
    if (phsFileExists(m, "ORGUR3.DB")) try {
            orgLevel(*root.GetOrgUr3MN(), "Tb_OrgUr3");
        } catch (const std::exception&) {
        }

    if (phsFileExists(m, "probir.DB")) try {
            db::Table probir("DB_PHS98", "probir.DB");
            TProbirkaPhsMN& thinning = *root.GetProbirkaPhsMN();
            static const char* const kAgeClasses[] = {
                "Proc06_10", "Proc11_15", "Proc16_20", "Proc21_25", "Proc26_30", "Proc31_35", "Proc36_40",
                "Proc41_45", "Proc46_50", "Proc51_55", "Proc56_60", "Proc61_65", "Proc66_70", "Proc71_75",
                "Proc76_80", "Proc81_85", "Proc86_90", "Proc91_95", "Proc96_100"};
            eachRowOf(probir, [&](Row& r) {
                auto* e = added<TProbirkaPhs>(thinning, r.s("DREVINA"));
                e->Drevina = r.s("DREVINA");
                e->Podminka = r.s("PODMINKA");
                try {
                    for (size_t k = 0; k < e->ProcTV.size(); ++k)
                        e->ProcTV[k] = int32_t(r.t.field("ProcTV" + std::to_string(k + 1)).asInteger());
                } catch (const db::DbError&) {
                    for (size_t k = 0; k < e->ProcTV.size(); ++k) e->ProcTV[k] = r.i(kAgeClasses[k]);
                }
            });
        } catch (const std::exception&) {
        }
}

} // namespace ruxa
