// The SQL plan database: its connection with the login loop, the unit list, and the loaders of
// the unit header and of one compartment, level by level. Every child query selects all columns
// of its table by the key of its parent element; every value is a bound parameter.

#include "import/sql_plan_database.h"

#include "codelists/common_helpers.h"
#include "import/sql_messages.h"
#include "import/sql_model_fill.h"
#include "model/forest_entries.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "platform/dialogs.h"
#include "platform/text.h"

namespace ruxa {

namespace {

std::vector<std::string> standColumns() {
    return {"LHC_KOD", "LHC_KOD_ID", "ODD", "ODD_ID", "DIL", "POR"};
}

std::vector<std::string> with(std::vector<std::string> columns, std::initializer_list<const char*> more) {
    for (const char* c : more) columns.emplace_back(c);
    return columns;
}

std::vector<SqlValue> with(std::vector<SqlValue> values, std::initializer_list<SqlValue> more) {
    for (const SqlValue& v : more) values.push_back(v);
    return values;
}

class CompartmentLoader {
public:
    CompartmentLoader(SqlPlanDatabase& db, const SqlUnitKey& unit) : db_(db), conn_(*db.connection()), unit_(unit) {}

    std::unique_ptr<TOddeleni> load();

private:
    void loadStand(TPorost& stand, const SqlRow& row, const std::vector<SqlValue>& key);
    void loadStandGroup(TPorostniSkupina& group, const SqlRow& row, const std::vector<SqlValue>& standKey);
    void loadStorey(TEtaz& storey, const SqlRow& row, const std::vector<SqlValue>& groupKey);
    void loadSpecies(TDrevina& species, const SqlRow& row, const std::vector<SqlValue>& storeyKey);

    SqlPlanDatabase& db_;
    SqlConnection& conn_;
    const SqlUnitKey& unit_;
};

// ---- Row readers ----

void ReadStandRow(TPorost& stand, const SqlRow& row) {
    if (TDilec* dil = stand.OwnerDilec()) dil->SetDIL(row.text("DIL"));
    stand.SetPOR(row.text("POR"));
    stand.MAJ_KOD = row.text("MAJ_KOD");
    stand.SetLES_OBL(row.text("LES_OBL"));
    stand.SetPAS_OHR(row.text("PAS_OHR"));
    stand.OLH_98n = row.text("OLH");
    const std::string names[3] = {row.text("OR_UR1_KOD"), row.text("OR_UR2_KOD"), row.text("OR_UR3_KOD")};
    const int values[3] = {row.integer("OR_UR1_KOD"), row.integer("OR_UR2_KOD"), row.integer("OR_UR3_KOD")};
    SetOrganisationalLevels(stand, names, values);
    stand.HIST_ROZD = row.text("HIST_ROZD");
    AppendStandTextLine(stand, row.text("POR_TEXT"));
    stand.HIST_LHC = row.integer("HIST_LHC");
    stand.HIST_LHPOD = row.text("HIST_LHPOD");
    stand.KATEG_ST = row.text("KATEG_ST");
    stand.DRUH_UZIV_ST = row.integer("DRUH_UZIV_ST");
    stand.TER_SK_POR_ST = row.text("TER_SK_POR_ST");
}

void ReadStandGroupRow(TPorostniSkupina& group, const SqlRow& row) {
    group.SetPSK(row.text("PSK"));
    group.KVAL_P = row.integer("KVAL_P");
    SetOfficeCode(group, row.integer("LES_URAD"));
    group.SLT = row.text("SLT");
    group.TER_TYP = row.text("TER_TYP");
    group.Plocha0 = row.decimal("PSK_P0");
    group.Vymera = row.decimal("PSK_V");
    group.SetPSK_P(row.decimal("PSK_P"));
    SetPublished(group, "LT", row.text("LT"));
    group.PRIB_VZD = row.integer("PRIB_VZD");
    group.PSK_TEXT = row.text("PSK_TEXT");
}

void ReadStoreyRow(TEtaz& storey, const SqlRow& row) {
    storey.SetETAZ(row.text("ETAZ"));
    storey.HOSP_TV = row.text("HOSP_TV");
    storey.ETAZ_PS = row.decimal("ETAZ_PS");
    storey.ETAZ_PP = row.decimal("ETAZ_PP");
    storey.VEK = row.integer("VEK");
    storey.ZAKM = row.integer("ZAKM");
    storey.HS = row.integer("HS");
    storey.OBMYTI = row.integer("OBMYTI");
    storey.OBN_DOBA = row.integer("OBN_DOBA");
    storey.PRO_P = row.decimal("PRO_P");
    storey.PRO_NAL = row.text("PRO_NAL");
    storey.PRO_POC = row.integer("PRO_POC");
    storey.TV_P = row.decimal("TV_P");
    storey.TV_NAL = row.text("TV_NAL");
    storey.TV_POC = row.integer("TV_POC");
    storey.TO_P = row.decimal("TO_P");
    storey.SetTO_DUVOD(row.text("TO_DUVOD"));
    storey.SetTO_NAL(row.text("TO_NAL"));
    storey.TVYB_P = row.decimal("TVYB_P");
    storey.TVYB_NAL = row.text("TVYB_NAL");
    storey.ZP_TEZ_ST = row.integer("ZP_TEZ_ST");
    storey.TER_TYP_ST = row.integer("TER_TYP_ST");
    storey.NALEH_ST = row.integer("NALEH_ST");
}

void ReadSpeciesRow(TDrevina& species, const SqlRow& row) {
    species.SetDR_ZKR(row.text("DR_ZKR"));
    species.DR_PUVOD = row.text("DR_PUVOD");
    species.SetIMISE(row.text("IMISE"));
    species.GEN_KLAS = row.text("GEN_KLAS");
    species.VYB_STR = row.text("VYB_STR");
    species.ZAST = row.integer("ZAST");
    species.VYSKA = row.integer("VYSKA");
    species.TLOUSTKA = row.integer("TLOUSTKA");
    species.BON_R = row.integer("BON_R");
    species.SetBON_A(row.integer("BON_A"));
    species.SetDR_ZAS_HA(row.integer("DR_ZAS_HA"));
    species.SetDR_ZAS_CEL(row.integer("DR_ZAS_CEL"));
    species.DR_KVAL = row.text("DR_KVAL");
    species.SetDR_TV(row.integer("DR_TV"));
    species.SetDR_TO(row.integer("DR_TO"));
    species.PROC_SOUS = row.integer("OBJ_SOUSI");
}

void ReadDamageRow(TPoskozeni& damage, const SqlRow& row) {
    damage.SetPOSKOZ_D(row.integer("POSKOZ_D"));
    damage.POSKOZ_R = row.integer("POSKOZ_R");
    damage.POSKOZ_ST = row.integer("POSKOZ_ST");
}

void ReadAfforestationRow(TZalesneni& row_, const SqlRow& row) {
    row_.SetZAL_DR(row.text("ZAL_DR"));
    row_.ZAL_DRUH = row.text("ZAL_DRUH");
    row_.ZAL_DR_P = row.integer("ZAL_DR_P");
    row_.ZAL_P = row.decimal("ZAL_P");
}

void ReadCategoryRow(TKategorie1& category, const SqlRow& row) {
    category.KATEGORIE = row.text("KATEGORIE");
}

void ReadNonForestRow(TBezlesi& land, const SqlRow& row) {
    land.SetKod(row.integer("BZL"));
    land.KVAL_P = row.integer("KVAL_P");
    SetPublished(land, "KU_KOD", static_cast<int64_t>(row.integer("KU_KOD")));
    land.Plocha0 = row.decimal("BZL_P0");
    land.Vymera = row.decimal("BZL_V");
    land.SetPlocha(row.decimal("BZL_P"));
    land.VYUZITI = row.text("BZL_DRUH");
    land.BZL_VYUZ = row.text("BZL_VYUZ");
}

void ReadOtherLandRow(TJinyPozemek& land, const SqlRow& row) {
    land.SetKod(row.integer("JP"));
    SetPublished(land, "KU_KOD", static_cast<int64_t>(row.integer("KU_KOD")));
    land.KVAL_P = row.integer("KVAL_P");
    land.DRUH_POZ = row.text("DRUH_POZ");
    SetOfficeCode(land, row.integer("LES_URAD"));
    land.Plocha0 = row.decimal("JP_P0");
    land.Vymera = row.decimal("JP_V");
    land.SetPlocha(row.decimal("JP_P"));
    land.VYUZITI = row.text("JP_DRUH");
    land.JP_VYUZ = row.text("JP_VYUZ");
}

// ---- Levels ----

std::unique_ptr<TOddeleni> CompartmentLoader::load() {
    auto compartment = std::make_unique<TOddeleni>();
    SqlCursor& rows = db_.QuPorost();
    // The first row always belongs to the compartment, whatever its ODD.
    bool first = true;
    while (!rows.atEnd()) {
        SqlRow row = rows.row("POROST");
        const int32_t odd = row.integer("ODD");
        const int32_t oddId = row.integer("ODD_ID");
        if (!first && (odd != compartment->GetODD() || oddId != compartment->RId)) break;
        first = false;
        db_.status("před načtením porostu ");
        compartment->SetName(row.text("ODD"));
        compartment->SetODD(odd);
        compartment->RId = oddId;
        TDilec* dil = CurrentWithCode<TDilec>(compartment->GetDilecMN(), row.text("DIL"));
        if (dil) {
            dil->SetDIL(row.text("DIL"));
            if (TPorost* stand = CurrentWithCode<TPorost>(dil->GetPorostMN(), row.text("POR"))) {
                db_.status("načten porost " + stand->GetCeleOznaceni());
                std::vector<SqlValue> key = {KeyNumber(unit_.lhcKod), KeyNumber(unit_.lhcKodId)};
                loadStand(*stand, row, key);
            }
        }
        rows.next();
    }
    return compartment;
}

void CompartmentLoader::loadStand(TPorost& stand, const SqlRow& row, const std::vector<SqlValue>& unitKey) {
    ReadStandRow(stand, row);
    db_.status("načteny polozky porostu " + stand.GetCeleOznaceni());
    TDilec* dil = stand.OwnerDilec();
    TOddeleni* compartment = dil ? dil->OwnerOddeleni() : nullptr;
    if (!dil || !compartment) return;
    const std::vector<SqlValue> key =
        with(unitKey, {int64_t{compartment->GetODD()}, int64_t{compartment->RId}, dil->GetDIL(), stand.GetPOR()});
    const std::vector<std::string> columns = standColumns();

    QSqlQuery groups = conn_.run(selectWhere("POROST_SKUP", columns), key);
    while (groups.next()) {
        SqlRow g(groups, "POROST_SKUP");
        db_.status("Před načtením porostní skupiny ");
        if (auto* group = CurrentWithCode<TPorostniSkupina>(stand.GetPorostniSkupinaMN(), g.text("PSK"))) {
            loadStandGroup(*group, g, key);
            db_.status("načtena porostní skupina " + group->GetCeleOznaceni());
        }
    }
    QSqlQuery categories = conn_.run(selectWhere("PREKRYV", columns), key);
    while (categories.next()) {
        SqlRow c(categories, "PREKRYV");
        db_.status("Před načtením kategorie ");
        if (auto* category = CurrentWithCode<TKategorie1>(stand.GetKategorie1MN(), c.text("KATEGORIE"))) {
            ReadCategoryRow(*category, c);
            db_.status("načtena kategorie " + category->GetCeleOznaceni());
        }
    }
    QSqlQuery nonForest = conn_.run(selectWhere("BEZLESI", columns), key);
    while (nonForest.next()) {
        SqlRow b(nonForest, "BEZLESI");
        db_.status("Před načtením bezlesi ");
        if (auto* land = CurrentWithCode<TBezlesi>(stand.GetBezlesiMN(), b.text("BZL"))) {
            ReadNonForestRow(*land, b);
            db_.status("načteno bezlesí " + land->GetCeleOznaceni());
        }
    }
    QSqlQuery other = conn_.run(selectWhere("JINE_POZ", columns), key);
    while (other.next()) {
        SqlRow j(other, "JINE_POZ");
        db_.status("Před načtením jiných pozemků ");
        if (auto* land = CurrentWithCode<TJinyPozemek>(stand.GetJinyPozemekMN(), j.text("JP"))) {
            ReadOtherLandRow(*land, j);
            db_.status("načten jiný pozemek " + land->GetCeleOznaceni());
        }
    }
}

void CompartmentLoader::loadStandGroup(TPorostniSkupina& group, const SqlRow& row,
                                       const std::vector<SqlValue>& standKey) {
    ReadStandGroupRow(group, row);
    const std::vector<SqlValue> key = with(standKey, {group.GetPSK()});
    QSqlQuery storeys = conn_.run(selectWhere("ETAZ", with(standColumns(), {"PSK"})), key);
    while (storeys.next()) {
        SqlRow e(storeys, "ETAZ");
        db_.status("pred načtením etáže ");
        if (auto* storey = CurrentWithCode<TEtaz>(group.GetEtazMN(), e.text("ETAZ"))) {
            loadStorey(*storey, e, key);
            db_.status("načtena etáž " + storey->GetCeleOznaceni());
        }
    }
}

void CompartmentLoader::loadStorey(TEtaz& storey, const SqlRow& row, const std::vector<SqlValue>& groupKey) {
    ReadStoreyRow(storey, row);
    const std::vector<SqlValue> key = with(groupKey, {storey.GetETAZ()});
    const std::vector<std::string> columns = with(standColumns(), {"PSK", "ETAZ"});
    QSqlQuery species = conn_.run(selectWhere("DREVINA", columns), key);
    while (species.next()) {
        SqlRow d(species, "DREVINA");
        if (auto* s = CurrentWithCode<TDrevina>(storey.GetDrevinaMN(), d.text("DR_ZKR"))) loadSpecies(*s, d, key);
    }
    QSqlQuery afforestation = conn_.run(selectWhere("DREV_ZALES", columns), key);
    while (afforestation.next()) {
        SqlRow z(afforestation, "DREV_ZALES");
        if (auto* r = CurrentWithCode<TZalesneni>(storey.GetZalesneniMN(), z.text("ZAL_DR"))) ReadAfforestationRow(*r, z);
    }
}

void CompartmentLoader::loadSpecies(TDrevina& species, const SqlRow& row, const std::vector<SqlValue>& storeyKey) {
    ReadSpeciesRow(species, row);
    QSqlQuery damages = conn_.run(selectWhere("SKODY", with(standColumns(), {"PSK", "ETAZ", "DR_ZKR"})),
                                  with(storeyKey, {species.GetDR_ZKR()}));
    while (damages.next()) {
        SqlRow s(damages, "SKODY");
        if (auto* d = CurrentWithCode<TPoskozeni>(species.GetPoskozeniMN(), s.text("POSKOZ_D"))) ReadDamageRow(*d, s);
    }
}

} // namespace

// ---- The window's data side ----

SqlPlanDatabase::SqlPlanDatabase(std::string aliasFile) : aliasFile_(std::move(aliasFile)) {}

SqlPlanDatabase::~SqlPlanDatabase() {
    quPorost_.close();
    if (!connection_) return;
    if (connection_->inTransaction()) {
        status(sql_messages::StatusClosingCommit());
        try {
            connection_->commit();
        } catch (const SqlError&) {
            // A read transaction that cannot be committed is dropped with the connection.
        }
    }
    connection_.reset();
    status(sql_messages::StatusClosed());
}

void SqlPlanDatabase::status(const std::string& text) const {
    if (Status) Status(text);
    else ShowStatusText(text);
}

bool SqlPlanDatabase::ConnectDatabase(const std::string& defaultUserName, const std::string& alias) {
    if (IsConnected()) return true;
    LoginEntries entries{alias, defaultUserName, {}};
    while (askLogin(entries)) {
        try {
            connection_ = SqlConnection::open(readAlias(entries.alias, aliasFile_), entries.userName, entries.password);
        } catch (const SqlError& e) {
            connection_.reset();
            dialogs().messageBox(e.what(), "Chyba", MessageKind::Error, BtnsOk);
        }
        if (IsConnected()) break;
        dialogs().showMessage(sql_messages::ConnectRetry());
    }
    return IsConnected();
}

bool SqlPlanDatabase::OpenLHCList() {
    if (!ConnectDatabase(readAlias(kAlias, aliasFile_).userName, kAlias)) {
        dialogs().showMessage(sql_messages::ListNotOpened());
        return false;
    }
    status(sql_messages::StatusLoggedIn());
    connection_->beginTransaction();
    status(sql_messages::StatusOpeningList());
    return true;
}

std::vector<SqlUnitKey> SqlPlanDatabase::Units() {
    std::vector<SqlUnitKey> units;
    if (!IsConnected()) return units;
    QSqlQuery q = connection_->run(kUnitListSql);
    while (q.next()) {
        SqlRow row(q, "LHC");
        units.push_back({row.text("LHC_KOD"), row.text("LHC_KOD_ID")});
    }
    return units;
}

void SqlPlanDatabase::OpenStandRows(const SqlUnitKey& unit) {
    // The rows of one compartment must come together: the loader walks them in this order.
    quPorost_.open(*connection_, selectWhere("POROST", {"LHC_KOD", "LHC_KOD_ID"}, "ORDER BY ODD, ODD_ID, DIL, POR"),
                   {KeyNumber(unit.lhcKod), KeyNumber(unit.lhcKodId)});
}

std::vector<std::string> SqlPlanDatabase::CompartmentNumbers(const SqlUnitKey& unit) {
    std::vector<std::string> numbers;
    if (!IsConnected()) return numbers;
    QSqlQuery q = connection_->run("SELECT DISTINCT ODD FROM POROST WHERE LHC_KOD = ? AND LHC_KOD_ID = ?",
                                   {KeyNumber(unit.lhcKod), KeyNumber(unit.lhcKodId)});
    while (q.next()) numbers.push_back(SqlRow(q, "POROST").text("ODD"));
    return numbers;
}

// ---- The loaders ----

void LoadDatabaseLHCHeader(TLHC& header, SqlConnection& connection, const std::string& lhcKod,
                           const std::string& lhcKodId) {
    QSqlQuery q = connection.run(selectWhere("LHC", {"LHC_KOD", "LHC_KOD_ID"}), {KeyNumber(lhcKod), KeyNumber(lhcKodId)});
    header.LHC_KOD = header.LHC_KOD_ID = header.ETAT_TO = header.ETAT_TV = 0;
    header.LHP_OD = header.LHP_DO = header.LHC_NAZ = {};
    if (!q.next()) return;
    SqlRow row(q, "LHC");
    header.LHC_KOD = row.integer("LHC_KOD");
    header.LHC_KOD_ID = row.integer("LHC_KOD_ID");
    header.LHP_OD = row.text("LHP_OD");
    header.LHP_DO = row.text("LHP_DO");
    header.LHC_NAZ = row.text("LHC_NAZ");
    header.ETAT_TO = row.integer("ETAT_TO");
    header.ETAT_TV = row.integer("ETAT_TC") - row.integer("ETAT_TO");
}

std::unique_ptr<TOddeleni> LoadDatabaseCompartment(SqlPlanDatabase& database, const SqlUnitKey& unit) {
    if (!database.connection()) return nullptr;
    return CompartmentLoader(database, unit).load();
}

} // namespace ruxa
