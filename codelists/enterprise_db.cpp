/*
 * Describes name lookups as data: each lookup function fills in a table, its name column, the key
 * columns with their values and the code to show if no row matches. The SQL builder emits one
 * placeholder per key, so values must be bound in the order of keys.
 */
#include "codelists/enterprise_db.h"

namespace ruxa {

std::string EnterpriseLookupSql(const EnterpriseNameLookup& lookup) {
    // Table and column names are joined in as plain text, so they must be fixed names like those
    // below.
    std::string sql = "select * from " + lookup.table;
    for (size_t i = 0; i < lookup.keys.size(); ++i)
        sql += (i == 0 ? " where " : " and ") + lookup.keys[i].first + " = ?";
    return sql;
}

std::string EnterpriseMissingName(const std::string& code) {
    return "-" + code + "-";
}

EnterpriseNameLookup ForestManagerLookup(const std::string& lhcId, const std::string& code) {
    return {"C_054", "JMENO", {{"LHC_ID", lhcId}, {"KOD", code}}, code};
}

EnterpriseNameLookup OwnerLookup(const std::string& lhcId, const std::string& ownerCode,
                                 const std::string& ownerKind) {
    return {
        "C_MAJ", "MAJ_NAZ", {{"LHC_ID", lhcId}, {"MAJ_KOD", ownerCode}, {"MAJ_DRUH", ownerKind}}, ownerCode};
}

EnterpriseNameLookup OrgUnitLookup(const std::string& code, const std::string& lhcId,
                                   const std::string& level) {
    return {"C_ORG_UR", "POPIS", {{"KOD", code}, {"LHC_ID", lhcId}, {"PORADI", level}}, code};
}

EnterpriseNameLookup CadastreLookup(const std::string& code) {
    return {"C_KU", "POPIS", {{"KOD", code}}, code};
}

} // namespace ruxa
