/*
 * Checks the lookups for enterprise names: key columns become question marks in the statement,
 * while their values stay beside it in keys, in the same order, so org.keys[2] holds the 2 that is
 * compared with PORADI.
 */
#include <gtest/gtest.h>

#include "codelists/enterprise_db.h"

namespace ruxa {
namespace {

TEST(EnterpriseDb, LookupStatements) {
    EXPECT_EQ(EnterpriseLookupSql(ForestManagerLookup("7", "12")),
              "select * from C_054 where LHC_ID = ? and KOD = ?");
    EXPECT_EQ(EnterpriseLookupSql(OwnerLookup("7", "101", "1")),
              "select * from C_MAJ where LHC_ID = ? and MAJ_KOD = ? and MAJ_DRUH = ?");
    EnterpriseNameLookup org = OrgUnitLookup("3", "7", "2");
    EXPECT_EQ(EnterpriseLookupSql(org), "select * from C_ORG_UR where KOD = ? and LHC_ID = ? and PORADI = ?");
    EXPECT_EQ(org.keys[2].second, "2");
    EXPECT_EQ(org.nameColumn, "POPIS");
    EXPECT_EQ(EnterpriseLookupSql(CadastreLookup("612345")), "select * from C_KU where KOD = ?");
    EXPECT_EQ(EnterpriseMissingName("612345"), "-612345-");
}

} // namespace
} // namespace ruxa
