#pragma once
// The name lookups of the enterprise database's form on the code tables of that database: which
// table, name column and key columns each reads.

#include <string>
#include <utility>
#include <vector>

namespace ruxa {

// One name lookup on a code table of the enterprise database: the name column of the first row
// whose key columns equal the values; "-" + code + "-" when there is no row.
struct EnterpriseNameLookup {
    std::string table;
    std::string nameColumn;
    std::vector<std::pair<std::string, std::string>> keys; // column, compared value
    std::string code;                                      // shown when nothing is found
};
// "select * from <table> where <key1> = ? and ...": the values go in as parameters.
std::string EnterpriseLookupSql(const EnterpriseNameLookup& lookup);
std::string EnterpriseMissingName(const std::string& code);

// Forest managers (C_054), owners (C_MAJ), organisational units (C_ORG_UR, level "1" or "2") and
// cadastral areas (C_KU).
EnterpriseNameLookup ForestManagerLookup(const std::string& lhcId, const std::string& code);
EnterpriseNameLookup OwnerLookup(const std::string& lhcId, const std::string& ownerCode,
                                 const std::string& ownerKind);
EnterpriseNameLookup OrgUnitLookup(const std::string& code, const std::string& lhcId,
                                   const std::string& level);
EnterpriseNameLookup CadastreLookup(const std::string& code);

} // namespace ruxa
