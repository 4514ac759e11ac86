/*
 * Builds the tables and rows of two unrelated test units inside the database that a SqlFixture has
 * opened. A schema function creates the tables, and the matching fill function calls it first,
 * then inserts parent rows and the rows below them through SqlFixture::row. Rows are put together
 * from a key part, made by standKey or enterpriseKey, and a list of further columns joined with +.
 * Check the fixture's skipReason() before a fill, because a skipped fixture never opens its
 * writer. The tables are created unconditionally, so each fill can run once per database, but the
 * two sets of table names do not clash.
 */
#pragma once
// The units the SQL tests read, written at test time through the connection layer: a unit of the
// SQL plan database (101/1 with interleaved compartments, a row with ODD 0, two compartments of
// one number and NULLs, beside unit 102) and one of the enterprise database (201, LHC_ID 7,
// beside compartment 5 of LHC_ID 0).

#include "codelists/designations.h"
#include "tests/import/sql_test_support.h"

namespace ruxa::testing {

// The schema as the loaders use it.
inline void createPlanSchema(SqlFixture& f) {
    // Each entry is one name, one space and one type, since SqlFixture::table splits at the first
    // space. A type other than int or dec silently becomes VARCHAR(120), so a misspelt "integer"
    // would give a text column. No column is declared as a key or NOT NULL, which is what lets the
    // rows below leave columns out and repeat a stand's key.
    const std::vector<std::string> stand = {"LHC_KOD int", "LHC_KOD_ID int", "ODD int",
                                            "ODD_ID int",  "DIL text",       "POR text"};
    // Puts the six key columns in front of a table's own. The key list is copied on every call, so
    // one table's columns never leak into the next.
    auto plus = [&](std::vector<std::string> more) {
        std::vector<std::string> c = stand;
        c.insert(c.end(), more.begin(), more.end());
        return c;
    };
    // The unit's own table has no compartment or stand columns, so it is the one table here that
    // does not go through plus.
    f.table("LHC", {"LHC_KOD int", "LHC_KOD_ID int", "LHC_NAZ text", "LHP_OD text", "LHP_DO text",
                    "ETAT_TO int", "ETAT_TC int"});
    f.table("POROST",
            plus({"MAJ_KOD text", "LES_OBL text", "PAS_OHR text", "OLH text", "OR_UR1_KOD text",
                  "OR_UR2_KOD text", "OR_UR3_KOD text", "HIST_ROZD text", "POR_TEXT text", "HIST_LHC int",
                  "HIST_LHPOD text", "KATEG_ST text", "DRUH_UZIV_ST int", "TER_SK_POR_ST text"}));
    // From here down the link to a parent is only repeated column values: a group repeats the
    // stand's six columns, a storey adds PSK, and the tables below a storey add ETAZ as well.
    // Nothing in the database enforces the link, so a mistyped key leaves a row without a parent
    // instead of failing the insert.
    f.table("POROST_SKUP",
            plus({"PSK text", "KVAL_P int", "LES_URAD int", "SLT text", "TER_TYP text", "PSK_P0 dec",
                  "PSK_V dec", "PSK_P dec", "LT text", "PRIB_VZD int", "PSK_TEXT text"}));
    f.table("ETAZ", plus({"PSK text",      "ETAZ text",     "HOSP_TV text",   "ETAZ_PS dec", "ETAZ_PP dec",
                          "VEK int",       "ZAKM int",      "HS int",         "OBMYTI int",  "OBN_DOBA int",
                          "PRO_P dec",     "PRO_NAL text",  "PRO_POC int",    "TV_P dec",    "TV_NAL text",
                          "TV_POC int",    "TO_P dec",      "TO_DUVOD text",  "TO_NAL text", "TVYB_P dec",
                          "TVYB_NAL text", "ZP_TEZ_ST int", "TER_TYP_ST int", "NALEH_ST int"}));
    f.table("DREVINA", plus({"PSK text", "ETAZ text", "DR_ZKR text", "DR_PUVOD text", "IMISE text",
                             "GEN_KLAS text", "VYB_STR text", "ZAST int", "VYSKA int", "TLOUSTKA int",
                             "BON_R int", "BON_A int", "DR_ZAS_HA int", "DR_ZAS_CEL int", "DR_KVAL text",
                             "DR_TV int", "DR_TO int", "OBJ_SOUSI int"}));
    f.table("SKODY",
            plus({"PSK text", "ETAZ text", "DR_ZKR text", "POSKOZ_D int", "POSKOZ_R int", "POSKOZ_ST int"}));
    f.table("DREV_ZALES",
            plus({"PSK text", "ETAZ text", "ZAL_DR text", "ZAL_DRUH text", "ZAL_DR_P int", "ZAL_P dec"}));
    // No column ranks the categories of a stand, unlike PORADI in the enterprise table T_KATEG.
    f.table("PREKRYV", plus({"KATEGORIE text"}));
    // Keyed by the stand directly, as JINE_POZ is: neither has a PSK column, so these areas belong
    // to no group.
    f.table("BEZLESI", plus({"BZL int", "BZL_ID int", "KVAL_P int", "KU_KOD int", "BZL_P0 dec", "BZL_V dec",
                             "BZL_P dec", "BZL_DRUH text", "BZL_VYUZ text"}));
    f.table("JINE_POZ",
            plus({"JP int", "JP_ID int", "KU_KOD int", "KVAL_P int", "DRUH_POZ text", "LES_URAD int",
                  "JP_P0 dec", "JP_V dec", "JP_P dec", "JP_DRUH text", "JP_VYUZ text"}));
}

using Row = std::vector<std::pair<std::string, SqlValue>>;

// The six columns that identify a stand in the plan database, in the order of the schema's shared
// list. LHC_KOD_ID is fixed at 1, and the unit defaults to 101, so a row of another unit has to
// name it: standKey(1, 0, "a", "1", 102).
inline Row standKey(int64_t odd, int64_t oddId, const std::string& dil, const std::string& por,
                    int64_t unit = 101) {
    return {{"LHC_KOD", unit}, {"LHC_KOD_ID", int64_t{1}}, {"ODD", odd}, {"ODD_ID", oddId}, {"DIL", dil},
            {"POR", por}};
}

// Appends b's columns to a copy of a, so a shared part such as a key can be reused after the sum.
// Duplicates are not merged: a column present on both sides is named twice in the INSERT, which
// PostgreSQL refuses. Chains work from left to right, as in key + full + text.
inline Row operator+(Row a, const Row& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Unit 101/1. POROST rows in this insertion order (the database order): 2/0 a1, 1/0 a1, 2/0 b1,
// 0/0 a1, 1/5 a2, and unit 102's 1/0 a1, which must never show. Compartment 1/0 a1 carries
// every level below the stand; 2/0 b1 is a row of NULLs but its key.
inline void fillPlanUnit(SqlFixture& f) {
    // The tables must exist before the first insert, and creating them again in the same database
    // would fail.
    createPlanSchema(f);
    f.row("LHC", {{"LHC_KOD", int64_t{101}},
                  {"LHC_KOD_ID", int64_t{1}},
                  {"LHC_NAZ", "Horní Les"},
                  {"LHP_OD", "1.1.2021"},
                  {"LHP_DO", "31.12.2030"},
                  {"ETAT_TO", int64_t{300}},
                  {"ETAT_TC", int64_t{500}}});
    // Shares LHC_KOD_ID 1 with unit 101, so only LHC_KOD tells the two units apart. Its dates and
    // ETAT columns stay NULL.
    f.row("LHC", {{"LHC_KOD", int64_t{102}}, {"LHC_KOD_ID", int64_t{1}}, {"LHC_NAZ", "Jiný"}});
    // Every stand column except the key and POR_TEXT, which is added at the insert. MAJ_KOD is a
    // text column here, so the zeros of "0012" survive storage; HIST_LHC and DRUH_UZIV_ST are
    // integers and are bound as such.
    const Row full = {{"MAJ_KOD", "0012"},   {"LES_OBL", "16"},    {"PAS_OHR", "a"},
                      {"OLH", "3"},          {"OR_UR1_KOD", "11"}, {"OR_UR2_KOD", "22"},
                      {"OR_UR3_KOD", "33"},  {"HIST_ROZD", "H"},   {"HIST_LHC", int64_t{7}},
                      {"HIST_LHPOD", "x"},   {"KATEG_ST", "10"},   {"DRUH_UZIV_ST", int64_t{2}},
                      {"TER_SK_POR_ST", "T"}};
    // The order of these inserts is part of the test data, and no column records it. Compartment
    // 2/0 is split by the row of 1/0 that follows, so code that only groups neighbouring rows
    // would meet compartment 2 twice. Sorting or regrouping the calls would lose that case.
    f.row("POROST", standKey(2, 0, "a", "1") + Row{{"POR_TEXT", "druhé"}, {"MAJ_KOD", "5"}});
    f.row("POROST", standKey(1, 0, "a", "1") + full + Row{{"POR_TEXT", "text porostu"}});
    f.row("POROST", standKey(2, 0, "b", "1"));
    f.row("POROST", standKey(0, 0, "a", "1") + Row{{"POR_TEXT", "nulté"}});
    // Has the same ODD as the stand above with the children, but ODD_ID 5 instead of 0. Code that
    // compared ODD alone would merge the two compartments.
    f.row("POROST", standKey(1, 5, "a", "2") + Row{{"POR_TEXT", "stejné číslo, jiné ODD_ID"}});
    // Equal to the full stand of unit 101 in every key column but LHC_KOD. A query that forgot the
    // unit would return this row too, and its text would give it away.
    f.row("POROST", standKey(1, 0, "a", "1", 102) + Row{{"POR_TEXT", "cizí LHC"}});

    // The codes as the model's setters hold them: the child queries key by them.
    const std::string psk = NormalizeDesignationPath("1a");
    // These two strings are reused in every row below, so parent and child agree on the spelling
    // whatever form the normalizing functions give. Writing "1a" or "1" by hand in one table could
    // break the match.
    const std::string etaz = NormalizedDesignation("1");
    // All rows from here on hang on stand 1/0 a1 of unit 101; the other stands have nothing below
    // them.
    const Row s = standKey(1, 0, "a", "1");
    f.row("POROST_SKUP", s + Row{{"PSK", psk},
                                 {"KVAL_P", int64_t{1}},
                                 {"LES_URAD", int64_t{4}},
                                 {"SLT", "3K"},
                                 {"TER_TYP", "A"},
                                 {"PSK_P0", 2.5},
                                 {"PSK_V", 2.4},
                                 {"PSK_P", 2.25},
                                 {"LT", "k"},
                                 {"PRIB_VZD", int64_t{3}},
                                 {"PSK_TEXT", "skupina"}});
    f.row("ETAZ", s + Row{{"PSK", psk},
                          {"ETAZ", etaz},
                          {"HOSP_TV", "V"},
                          {"ETAZ_PS", 0.9},
                          {"ETAZ_PP", 2.25},
                          {"VEK", int64_t{45}},
                          {"ZAKM", int64_t{9}},
                          {"HS", int64_t{45}},
                          {"OBMYTI", int64_t{100}},
                          {"OBN_DOBA", int64_t{20}},
                          {"PRO_P", 1.5},
                          {"PRO_NAL", "1"},
                          {"PRO_POC", int64_t{2}},
                          {"TV_P", 2.0},
                          {"TV_NAL", "2"},
                          {"TV_POC", int64_t{1}},
                          {"TO_P", 0.5},
                          {"TO_DUVOD", "5"},
                          {"TO_NAL", "3"},
                          {"TVYB_P", 0.25},
                          {"TVYB_NAL", "4"},
                          {"ZP_TEZ_ST", int64_t{1}},
                          {"TER_TYP_ST", int64_t{2}},
                          {"NALEH_ST", int64_t{3}}});
    // The storey's full key, eight columns, shared by its DREVINA, SKODY and DREV_ZALES rows.
    const Row e = s + Row{{"PSK", psk}, {"ETAZ", etaz}};
    // The figures fit the storey above: 310 times its ETAZ_PP of 2.25 is 697.5, held in the
    // integer column as 697. ZAST 80 here and 20 in the next row add up to 100. DR_TO is a stored
    // 0, while the next row leaves it NULL, so both cases occur.
    f.row("DREVINA", e + Row{{"DR_ZKR", "SM"},
                             {"DR_PUVOD", "A"},
                             {"IMISE", "B"},
                             {"GEN_KLAS", "C"},
                             {"VYB_STR", "D"},
                             {"ZAST", int64_t{80}},
                             {"VYSKA", int64_t{22}},
                             {"TLOUSTKA", int64_t{26}},
                             {"BON_R", int64_t{2}},
                             {"BON_A", int64_t{28}},
                             {"DR_ZAS_HA", int64_t{310}},
                             {"DR_ZAS_CEL", int64_t{697}},
                             {"DR_KVAL", "1"},
                             {"DR_TV", int64_t{40}},
                             {"DR_TO", int64_t{0}},
                             {"OBJ_SOUSI", int64_t{12}}});
    f.row("DREVINA", e + Row{{"DR_ZKR", "BK"}, {"ZAST", int64_t{20}}});
    // Tied to a DREVINA row by DR_ZKR within the same storey; there is no further number to match,
    // as PROC_SOUS is in the enterprise tables. The second row leaves POSKOZ_ST NULL.
    f.row("SKODY", e + Row{{"DR_ZKR", "SM"},
                           {"POSKOZ_D", int64_t{2}},
                           {"POSKOZ_R", int64_t{30}},
                           {"POSKOZ_ST", int64_t{1}}});
    f.row("SKODY", e + Row{{"DR_ZKR", "BK"}, {"POSKOZ_D", int64_t{5}}, {"POSKOZ_R", int64_t{10}}});
    f.row("DREV_ZALES",
          e + Row{{"ZAL_DR", "DB"}, {"ZAL_DRUH", "U"}, {"ZAL_DR_P", int64_t{100}}, {"ZAL_P", 0.3}});
    // Two rows with one stand key, so a stand can have several categories. The "32a" needs the
    // text column.
    f.row("PREKRYV", s + Row{{"KATEGORIE", "10"}});
    f.row("PREKRYV", s + Row{{"KATEGORIE", "32a"}});
    f.row("BEZLESI", s + Row{{"BZL", int64_t{1}},
                             {"BZL_ID", int64_t{0}},
                             {"KVAL_P", int64_t{1}},
                             {"KU_KOD", int64_t{612345}},
                             {"BZL_P0", 0.2},
                             {"BZL_V", 0.19},
                             {"BZL_P", 0.18},
                             {"BZL_DRUH", "LP"},
                             {"BZL_VYUZ", "cesta"}});
    f.row("JINE_POZ", s + Row{{"JP", int64_t{3}},
                              {"JP_ID", int64_t{0}},
                              {"KU_KOD", int64_t{612345}},
                              {"KVAL_P", int64_t{2}},
                              {"DRUH_POZ", "7"},
                              {"LES_URAD", int64_t{5}},
                              {"JP_P0", 0.1},
                              {"JP_V", 0.11},
                              {"JP_P", 0.12},
                              {"JP_DRUH", "VO"},
                              {"JP_VYUZ", "voda"}});
}

// The flag decides whether T_ETAZ has an MZD column at all, which differs from a column that is
// there and holds NULL. Code that names MZD in a query would fail on the table without it.
inline void createEnterpriseSchema(SqlFixture& f, bool withMzd) {
    // The shared key of the tables below a stand. It has no ODD_ID, and it includes the owner,
    // MAJ_KOD, so two owners' rows under one stand label stay apart.
    const std::vector<std::string> stand = {"LHC_ID int", "ODD int", "DIL text", "POR text", "MAJ_KOD int"};
    auto plus = [&](std::vector<std::string> more) {
        std::vector<std::string> c = stand;
        c.insert(c.end(), more.begin(), more.end());
        return c;
    };
    f.table("T_LHC", {"LHC_KOD int", "LHC_ID int", "LHC_NAZ text"});
    f.table("T_ODD", {"LHC_ID int", "ODD int"});
    f.table("T_DIL", {"LHC_ID int", "ODD int", "DIL text"});
    // Written out in full because MAJ_KOD is text here and an integer in the tables built with
    // plus. The same owner is therefore stored as "12" in this table and as 12 below it.
    f.table("T_POR", {"LHC_ID int", "ODD int", "DIL text", "POR text", "MAJ_KOD text", "ORG_UR1 text",
                      "ORG_UR2 text", "ORG_UR3 text", "PAS_OHR text", "LES_OBL text", "SDR_POR text",
                      "OLH text", "HIST_ROZD text", "POR_TEXT text", "HIST_LHC text", "HIST_LHPOD text"});
    f.table("T_PSK", plus({"PSK text", "PSK_P0 dec", "PSK_V dec", "PSK_P dec", "KVAL_P text", "LES_URAD int",
                           "SLT text", "LT text", "TER_TYP text", "PRIB_VZD int", "KU_KOD int",
                           "PSK_TEXT text", "HOSP_ZP text"}));
    f.table("T_ZVS", plus({"ZVL_STATUT text"}));
    f.table("T_KATEG", plus({"PORADI int", "KATEGORIE text", "KAT_SPEC text"}));
    // KVAL_P and LES_URAD change type between tables: KVAL_P is text here and in T_PSK but an
    // integer in T_JP, while LES_URAD is text here and an integer in the other two. Bind each
    // value by its own table's type, such as "u7" here and 8 in T_JP.
    f.table("T_BZL", plus({"BZL int", "KU_KOD int", "LES_URAD text", "BZL_P0 dec", "BZL_V dec", "BZL_P dec",
                           "KVAL_P text", "BZL_VYUZ text", "BZL_DRUH text"}));
    f.table("T_JP", plus({"JP int", "KU_KOD int", "LES_URAD int", "JP_P0 dec", "JP_V dec", "JP_P dec",
                          "KVAL_P int", "JP_DRUH text", "JP_VYUZ text"}));
    // Not const, unlike the key list, because the optional column is appended before the table is
    // created.
    std::vector<std::string> storey = {"PSK text",       "ETAZ text",      "ETAZ_PS dec",   "ETAZ_PP dec",
                                       "HS int",         "OBMYTI int",     "OBN_DOBA int",  "VEK int",
                                       "ZAKM int",       "M_Z_ZASOBY int", "HOSP_TV text",  "PRO_P dec",
                                       "PRO_NAL text",   "PRO_POC int",    "TV_P dec",      "TV_NAL text",
                                       "TV_POC int",     "TO_P dec",       "TO_NAL text",   "TO_DUVOD text",
                                       "TO_ZPUSOB text", "TVYB_P dec",     "TVYB_NAL text", "M_TEZ_PROC int",
                                       "ODVOZ_TEZ text", "ZAL_DRUH text",  "ZAL_P dec"};
    if (withMzd) storey.push_back("MZD text");
    f.table("T_ETAZ", plus(storey));
    f.table("T_DREVIN",
            plus({"PSK text",      "ETAZ text",    "DR_ZKR text",   "PROC_SOUS int",  "DR_PUVOD text",
                  "ZAST int",      "VYSKA int",    "TLOUSTKA int",  "BON_R text",     "BON_A int",
                  "GEN_KLAS text", "VYB_STR text", "DR_ZAS_HA int", "DR_ZAS_CEL int", "IMISE text",
                  "DR_KVAL text",  "DR_TV int",    "DR_TO int",     "DR_TVYB int",    "DR_ZAS_TAB int"}));
    // Holds only which ZAL_DR and its share. ZAL_DRUH and ZAL_P are columns of T_ETAZ here,
    // whereas the plan database keeps all four in DREV_ZALES.
    f.table("T_ZAL_DR", plus({"PSK text", "ETAZ text", "ZAL_DR text", "ZAL_DR_P int"}));
    f.table("T_POSKOZ",
            plus({"PSK text", "ETAZ text", "DR_ZKR text", "PROC_SOUS int", "POSKOZ_D int", "POSKOZ_R int"}));
}

// The key of the tables below a stand, with the owner as an integer. It does not suit T_POR, whose
// MAJ_KOD is text; those rows are spelled out in the fill.
inline Row enterpriseKey(int64_t odd, const std::string& dil, const std::string& por, int64_t owner,
                         int64_t unit = 7) {
    return {{"LHC_ID", unit}, {"ODD", odd}, {"DIL", dil}, {"POR", por}, {"MAJ_KOD", owner}};
}

// Unit 201 with LHC_ID 7: compartments 3 and 1 in T_ODD (and a row with ODD 0, never loaded);
// unit LHC_ID 0 has compartment 5. Stand 1a1 of owner 12 carries every level: its group "01a"
// has the storeys "01" (a leading zero) and "2"; SM's damages match its PROC_SOUS, BK's do not;
// T_ZVS has two rows, of which the first counts. The storeys have OBN_DOBA but no MZD.
inline void fillEnterpriseUnit(SqlFixture& f, bool withMzd = false) {
    // The same flag must reach the schema and the storey row further down: an INSERT that names
    // MZD fails when the column was not created.
    createEnterpriseSchema(f, withMzd);
    // Only LHC_ID 7 gets a row here. LHC_ID 0 has rows in T_ODD, T_DIL and T_POR but none in this
    // table.
    f.row("T_LHC", {{"LHC_KOD", int64_t{201}}, {"LHC_ID", int64_t{7}}, {"LHC_NAZ", "Podnikový celek"}});
    // Only the first element spells out its type; the list's type is deduced from it and the other
    // braces convert to it, so the first one must keep its std::pair. Compartment 3 goes in before
    // 1, which makes insertion order and numeric order differ.
    for (auto [unit, odd] : {std::pair<int64_t, int64_t>{7, 3}, {7, 1}, {7, 0}, {0, 5}})
        f.row("T_ODD", {{"LHC_ID", unit}, {"ODD", odd}});
    // ODD 0 is left out, so that compartment has a T_ODD row and nothing below it. Here 1 comes
    // before 3, the reverse of T_ODD.
    for (auto [unit, odd] : {std::pair<int64_t, int64_t>{7, 1}, {7, 3}, {0, 5}})
        f.row("T_DIL", {{"LHC_ID", unit}, {"ODD", odd}, {"DIL", "a"}});
    f.row("T_POR", {{"LHC_ID", int64_t{7}},
                    {"ODD", int64_t{1}},
                    {"DIL", "a"},
                    {"POR", "1"},
                    {"MAJ_KOD", "12"},
                    {"ORG_UR1", "R-4"},
                    {"ORG_UR2", "5"},
                    {"ORG_UR3", "x"},
                    {"PAS_OHR", "b"},
                    {"LES_OBL", "3"},
                    {"SDR_POR", "S"},
                    {"OLH", "9"},
                    {"HIST_ROZD", "h"},
                    {"POR_TEXT", "podnikový text"},
                    {"HIST_LHC", "č. 44"},
                    {"HIST_LHPOD", "p"}});
    f.row("T_POR",
          {{"LHC_ID", int64_t{7}}, {"ODD", int64_t{3}}, {"DIL", "a"}, {"POR", "2"}, {"MAJ_KOD", "3"}});
    // Zero is an ordinary stored value of LHC_ID, not NULL. Code that treated 0 as "no unit given"
    // could lose this stand or mix it with those of unit 7; its text tells which unit it came
    // from.
    f.row("T_POR", {{"LHC_ID", int64_t{0}},
                    {"ODD", int64_t{5}},
                    {"DIL", "a"},
                    {"POR", "1"},
                    {"MAJ_KOD", "1"},
                    {"POR_TEXT", "celek LHC_ID 0"}});

    // Owner 12 matches the "12" of the T_POR row for 1a1. The stands in compartments 3 and 5 get
    // no rows below them.
    const Row s = enterpriseKey(1, "a", "1", 12);
    // The group code is stored raw, with its leading zero, and not passed through
    // NormalizeDesignationPath as in the plan unit. The child rows repeat exactly "01a", so
    // comparing a shortened "1a" with the stored text would find nothing.
    f.row("T_PSK", s + Row{{"PSK", "01a"},
                           {"PSK_P0", 3.5},
                           {"PSK_V", 3.4},
                           {"PSK_P", 3.25},
                           {"KVAL_P", "q1"},
                           {"LES_URAD", int64_t{6}},
                           {"SLT", "4S"},
                           {"LT", "s"},
                           {"TER_TYP", "B"},
                           {"PRIB_VZD", int64_t{2}},
                           {"KU_KOD", int64_t{654321}},
                           {"PSK_TEXT", "psk"},
                           {"HOSP_ZP", "z3"}});
    // The insertion order matters: with the two rows swapped, 99 would come first instead of 21,
    // and no column ranks them.
    f.row("T_ZVS", s + Row{{"ZVL_STATUT", "21"}});
    f.row("T_ZVS", s + Row{{"ZVL_STATUT", "99"}});
    // The only category row, yet its PORADI is 4, so the number cannot be taken for a count or for
    // a position starting at 1.
    f.row("T_KATEG", s + Row{{"PORADI", int64_t{4}}, {"KATEGORIE", "21b"}, {"KAT_SPEC", "k2"}});
    f.row("T_BZL", s + Row{{"BZL", int64_t{2}},
                           {"KU_KOD", int64_t{654321}},
                           {"LES_URAD", "u7"},
                           {"BZL_P0", 0.4},
                           {"BZL_V", 0.39},
                           {"BZL_P", 0.38},
                           {"KVAL_P", "1"},
                           {"BZL_VYUZ", "louka"},
                           {"BZL_DRUH", "LL"}});
    f.row("T_JP", s + Row{{"JP", int64_t{4}},
                          {"KU_KOD", int64_t{654321}},
                          {"LES_URAD", int64_t{8}},
                          {"JP_P0", 0.3},
                          {"JP_V", 0.31},
                          {"JP_P", 0.32},
                          {"KVAL_P", int64_t{2}},
                          {"JP_DRUH", "VO"},
                          {"JP_VYUZ", "tůň"}});
    const Row g = s + Row{{"PSK", "01a"}};
    // PRO_P and TVYB_P are stored zeros, while PRO_NAL, PRO_POC and TVYB_NAL are absent and so
    // NULL. Storey "2" leaves the two areas out as well, so zero and NULL both occur in the same
    // columns.
    Row storey01 = g + Row{{"ETAZ", "01"},
                           {"ETAZ_PS", 0.8},
                           {"ETAZ_PP", 3.25},
                           {"HS", int64_t{13}},
                           {"OBMYTI", int64_t{110}},
                           {"OBN_DOBA", int64_t{10}},
                           {"VEK", int64_t{95}},
                           {"ZAKM", int64_t{8}},
                           {"M_Z_ZASOBY", int64_t{1}},
                           {"HOSP_TV", "P"},
                           {"PRO_P", 0.0},
                           {"TV_P", 1.25},
                           {"TV_NAL", "1"},
                           {"TV_POC", int64_t{1}},
                           {"TO_P", 0.75},
                           {"TO_NAL", "2"},
                           {"TO_DUVOD", "4"},
                           {"TO_ZPUSOB", "N"},
                           {"TVYB_P", 0.0},
                           {"M_TEZ_PROC", int64_t{12}},
                           {"ODVOZ_TEZ", "M"},
                           {"ZAL_DRUH", "P"},
                           {"ZAL_P", 0.6}};
    // Has to come before the insert below, which binds whatever the row holds at that moment.
    if (withMzd) storey01.push_back({"MZD", "35"});
    f.row("T_ETAZ", storey01);
    // A storey with an age and OBN_DOBA only, and no rows below it: everything under the group
    // hangs on storey "01".
    f.row("T_ETAZ", g + Row{{"ETAZ", "2"}, {"VEK", int64_t{20}}, {"OBN_DOBA", int64_t{30}}});
    const Row e = g + Row{{"ETAZ", "01"}};
    // Here too the figures fit the storey: 420 times its ETAZ_PP of 3.25 is exactly 1365. BON_R is
    // text in this database ("r3"), where DREVINA has an integer.
    f.row("T_DREVIN", e + Row{{"DR_ZKR", "SM"},
                              {"PROC_SOUS", int64_t{1}},
                              {"DR_PUVOD", "A"},
                              {"ZAST", int64_t{70}},
                              {"VYSKA", int64_t{28}},
                              {"TLOUSTKA", int64_t{34}},
                              {"BON_R", "r3"},
                              {"BON_A", int64_t{30}},
                              {"GEN_KLAS", "B"},
                              {"VYB_STR", "C"},
                              {"DR_ZAS_HA", int64_t{420}},
                              {"DR_ZAS_CEL", int64_t{1365}},
                              {"IMISE", "D"},
                              {"DR_KVAL", "2"},
                              {"DR_TV", int64_t{15}},
                              {"DR_TO", int64_t{120}},
                              {"DR_TVYB", int64_t{0}},
                              {"DR_ZAS_TAB", int64_t{430}}});
    f.row("T_DREVIN", e + Row{{"DR_ZKR", "BK"}, {"PROC_SOUS", int64_t{2}}, {"ZAST", int64_t{30}}});
    f.row("T_POSKOZ", e + Row{{"DR_ZKR", "SM"},
                              {"PROC_SOUS", int64_t{1}},
                              {"POSKOZ_D", int64_t{3}},
                              {"POSKOZ_R", int64_t{20}}});
    // T_DREVIN has BK with PROC_SOUS 2 and this row says 9. Matching on DR_ZKR alone would attach
    // this damage to BK; matching on both columns leaves it without a partner. The SM row before
    // it agrees in both, with 1 and 1.
    f.row("T_POSKOZ", e + Row{{"DR_ZKR", "BK"},
                              {"PROC_SOUS", int64_t{9}},
                              {"POSKOZ_D", int64_t{4}},
                              {"POSKOZ_R", int64_t{5}}});
    // The single row takes the full 100; the ZAL_DRUH "P" and ZAL_P 0.6 that go with it stand on
    // storey "01".
    f.row("T_ZAL_DR", e + Row{{"ZAL_DR", "JD"}, {"ZAL_DR_P", int64_t{100}}});
}

} // namespace ruxa::testing
