#pragma once
// The code-list tables of a forest unit, one row per table: the tables opened on first use from
// the folder "ciselnik" of the program folder, the tables that only the data loaders fill, and the
// database-class wrappers that present a table as a framework entity.

#include <cstdint>
#include <optional>
#include <string_view>

namespace ruxa {

// Tables opened on first use: property, file, the fields the model reads from it.
#define RUXA_LAZY_CODE_TABLES(X)                                                                             \
    X(Tb_LT, "Cis_LT.db", "KOD")                                                                             \
    X(Tb_SLT, "Cis_SLT.db", "KOD")                                                                           \
    X(Tb_Ktg, "Kategori.db", "KOD")                                                                          \
    X(tb_LeOb98, "Cis_LeOb.db", "Kod;POPIS")                                                                 \
    X(tb_LeOb99, "CisLeOb99.db", "KOD")                                                                      \
    X(tb_Podob, "Cis_Podob.db", "Kod;POPIS")                                                                 \
    X(tb_nal, "Cis_nale.db", "Kod;POPIS")                                                                    \
    X(tb_tvar, "tvar.db", "Kod;POPIS")                                                                       \
    X(tb_HZ, "Zpusob.db", "Kod;POPIS")                                                                       \
    X(tb_ZJZ, "CIS_ZJZ.DB", "Kod;POPIS")                                                                     \
    X(tb_ZVL_Stat, "ZVL_STAT.DB", "KOD")                                                                     \
    X(tb_ZVL_StatZkr, "ZVL_St_Zkr.DB", "KOD") /* ZVL_STAT.DB when this file does not exist */                \
    X(tb_Druh_vla, "DRUH_VLA.DB", "KOD;POPIS")                                                               \
    X(Tb_RustTab, "RustTab.DB", "")                                                                          \
    X(Tb_PaOh, "CIS_PAOH.DB", "Kod;POPIS")                                                                   \
    X(tb_sdr_por, "SDR_POR.DB", "KOD")                                                                       \
    X(tb_Druh_poz, "DRUH_POZ.DB", "KOD")                                                                     \
    X(tb_Biotop, "Biotop.DB", "Kod;POPIS")                                                                   \
    X(tb_Pot_vla, "POT_VLA.DB", "Kod;POPIS")                                                                 \
    X(tb_TeTy1, "CIS_TETY.DB", "KOD")                                                                        \
    X(tb_PLT, "CIS_PLT.DB", "LT;PLO;PLT")                                                                    \
    X(tb_EVL, "C_OCHR_EVL.DB", "Kod;POPIS")                                                                  \
    X(tb_ZONA, "C_OCHR_ZONY.DB", "Kod;POPIS")                                                                \
    X(tb_PO, "C_OCHR_PO.DB", "Kod;POPIS")                                                                    \
    X(tb_CHKO, "C_OCHR_CHKO.DB", "Kod;POPIS")                                                                \
    X(tb_NP, "C_OCHR_NP.DB", "Kod;POPIS")                                                                    \
    X(tb_NPP, "C_OCHR_NPP.DB", "Kod;POPIS")                                                                  \
    X(tb_NPR, "C_OCHR_NPR.DB", "Kod;POPIS")                                                                  \
    X(tb_PP, "C_OCHR_PP.DB", "Kod;POPIS")                                                                    \
    X(tb_PR, "C_OCHR_PR.DB", "Kod;POPIS")                                                                    \
    X(tb_Gen_PUV, "CIS_Gen_PUV.DB", "Kod;POPIS")                                                             \
    X(tb_LVS, "CIS_LVS.DB", "Kod;POPIS")                                                                     \
    X(tb_TypManag, "CISManag.DB", "Kod;POPIS")                                                               \
    X(tb_TechTyp, "technTyp.DB", "")                                                                         \
    X(tb_LDU, "CIS_LDU.DB", "Kod;POPIS")                                                                     \
    X(tb_ORP, "ORP.DB", "Kod;POPIS;KN")                                                                      \
    X(tbObce6, "Obce.db", "")                                                                                \
    X(Tb9_6Win, "9_6_WIN.db", "")                                                                            \
    X(tb_KU6a, "KU6.DB", "Kod;POPIS")                                                                        \
    X(tb_KU6b, "KU.DB", "")                                                                                  \
    X(tb_Kval_P, "Kval_P.db", "Kod;POPIS")                                                                   \
    X(tb_Duv_tezb, "Duv_Tezb.db", "Kod;POPIS")                                                               \
    X(tb_Druh_Zal, "Druh_Zal.db", "Kod;POPIS")                                                               \
    X(tb_Dan, "Cis_Dan.db", "Kod;POPIS")                                                                     \
    X(tb_genKl, "Gen_Klas.db", "Kod;POPIS")                                                                  \
    X(tb_imise98, "Imise.db", "KOD")                                                                         \
    X(tb_imise99, "Imise99.db", "KOD")                                                                       \
    X(TB_Cis_Ost, "Cis_ost.db", "Kod;POPIS")                                                                 \
    X(TB_Cis_Jine, "Cis_Jine.db", "Kod;POPIS")                                                               \
    X(TB_Cis_Bezl, "Cis_Bezl.db", "Kod;POPIS")                                                               \
    X(tb_posk, "Cis_Posk.DB", "Kod;POPIS")                                                                   \
    X(Tb_puvod, "PUVOD_DR.DB", "KOD")                                                                        \
    X(tb_DrevCis, "CIS_DREV.DB", "CKOD;POPIS_CS;KOD_NEM;POP_NEMEC;Cislo_SLHP")                               \
    X(TB_Zp_TEZBY, "Zp_TEZBY.db", "Kod;POPIS")                                                               \
    X(TB_ODVOZ_TEZ, "ODV_TEZ.db", "KOD")

// Tables that only the data loaders fill: property, the fields the model reads from it.
#define RUXA_LOADED_CODE_TABLES(X)                                                                           \
    X(Tb_PorPO, "")                                                                                          \
    X(Tb_PorPR, "")                                                                                          \
    X(Tb_PorPP, "")                                                                                          \
    X(Tb_PorNPP, "")                                                                                         \
    X(Tb_PorNPR, "")                                                                                         \
    X(Tb_PorEVL, "")                                                                                         \
    X(Tb_PorSCHU, "")                                                                                        \
    X(Tb_PorNP, "")                                                                                          \
    X(Tb_PorCHKO, "")                                                                                        \
    X(Tb_PorZvl, "")                                                                                         \
    X(Tb_PorKtg, "")                                                                                         \
    X(Tb_PorZvlSt, "")                                                                                       \
    X(Tb_PorKtg1, "ODD;DIL;POR;ID;Kategorie;Poznamka;Org_Uroven2")                                           \
    X(tb_PLT_LT, "LT;PLO;PLT")                                                                               \
    X(Tb_HS, "CISLO_HS;NAZEV_HS;SEST_DTO")                                                                   \
    X(tb_Majetky, "MAJ_KOD;MAJ_NAZ;OLH")                                                                     \
    X(tb_Katastry, "Kod;POPIS;ORP")                                                                          \
    X(tb_OLH, "Kod;POPIS;OLH_LIC;OLH_PRAV_TIT;OLH_ID")                                                       \
    X(Tb_OrgUr1, "Kod;POPIS")                                                                                \
    X(Tb_OrgUr2, "Kod;POPIS")                                                                                \
    X(Tb_OrgUr3, "Kod;POPIS")                                                                                \
    X(TB_Mel_Drev,                                                                                           \
      "Cislo_HS;Mel_DR1;Mel_DR2;Mel_DR3;Mel_DR4;Mel_DR5;Mel_DR6;Mel_DR7;Mel_DR8;Mel_DR9;Mel_DR10;LT")

// Database-class wrappers: property, table property, key field (also the name field), element
// name. Tb_DrevCisClass has no key field and names its elements by CKOD; Tb_Mel_DrevClass is a
// TDatabaseMel_DrevClass.
#define RUXA_CODE_WRAPPERS(X)                                                                                \
    X(Tb_LTClass, Tb_LT, "KOD", "LT")                                                                        \
    X(Tb_SLTClass, Tb_SLT, "KOD", "SLT")                                                                     \
    X(Tb_KTGClass, Tb_Ktg, "KOD", "KATEGORIE")                                                               \
    X(Tb_NalClass, tb_nal, "KOD", "NALEHAVOST")                                                              \
    X(Tb_TvarClass, tb_tvar, "KOD", "HOSP_TV")                                                               \
    X(Tb_HZClass, tb_HZ, "KOD", "HOSP_ZP")                                                                   \
    X(Tb_ZJZClass, tb_ZJZ, "KOD", "ZJZ")                                                                     \
    X(Tb_ZVL_StatClass, tb_ZVL_Stat, "KOD", "ZVL_STATUT")                                                    \
    X(Tb_ZVL_StatZkrClass, tb_ZVL_StatZkr, "KOD", "ZVL_STATUT")                                              \
    X(Tb_Druh_vlaClass, tb_Druh_vla, "KOD", "DRUH_VLAST")                                                    \
    X(Tb_RustTabClass, Tb_RustTab, "", "")                                                                   \
    X(Tb_PaOhClass, Tb_PaOh, "KOD", "PASMA_OHR")                                                             \
    X(Tb_LeOb98Class, tb_LeOb98, "KOD", "LES_OBL")                                                           \
    X(Tb_LeOb99Class, tb_LeOb99, "KOD", "LES_OBL")                                                           \
    X(Tb_PodobClass, tb_Podob, "KOD", "LES_OBL")                                                             \
    X(Tb_Sdr_porClass, tb_sdr_por, "KOD", "Sdr_Por")                                                         \
    X(Tb_Druh_pozClass, tb_Druh_poz, "KOD", "DRUH_POZ")                                                      \
    X(Tb_BiotopClass, tb_Biotop, "KOD", "popis")                                                             \
    X(Tb_Pot_vlaClass, tb_Pot_vla, "KOD", "Pot_Vla")                                                         \
    X(Tb_TetyClass, tb_TeTy1, "KOD", "TER_TYPY")                                                             \
    X(Tb_TypManagClass, tb_TypManag, "KOD", "TypManag")                                                      \
    X(Tb_LDUClass, tb_LDU, "KOD", "LES_URADY")                                                               \
    X(Tb_Kval_PClass, tb_Kval_P, "KOD", "KVAL_P")                                                            \
    X(Tb_Duv_tezbClass, tb_Duv_tezb, "KOD", "DUV_TEZBY")                                                     \
    X(Tb_Druh_zalClass, tb_Druh_Zal, "KOD", "DRUH_ZAL")                                                      \
    X(Tb_DanClass, tb_Dan, "KOD", "Dan")                                                                     \
    X(Tb_KatastryClass, tb_Katastry, "KOD", "Katastry")                                                      \
    X(Tb_OLHClass, tb_OLH, "KOD", "OLH")                                                                     \
    X(Tb_GenKLClass, tb_genKl, "KOD", "GEN_KLAS")                                                            \
    X(Tb_Imise98Class, tb_imise98, "KOD", "IMISE")                                                           \
    X(Tb_Imise99Class, tb_imise99, "KOD", "IMISE")                                                           \
    X(Tb_PuvodClass, Tb_puvod, "KOD", "PUVOD_DR")                                                            \
    X(Tb_PoskClass, tb_posk, "KOD", "SKODY")                                                                 \
    X(Tb_OrgUr1Class, Tb_OrgUr1, "KOD", "OrgUr1")                                                            \
    X(Tb_OrgUr2Class, Tb_OrgUr2, "KOD", "OrgUr2")                                                            \
    X(Tb_OrgUr3Class, Tb_OrgUr3, "KOD", "OrgUr3")                                                            \
    X(TB_Cis_JineClass, TB_Cis_Jine, "KOD", "Cis_Jine")                                                      \
    X(TB_Cis_OstClass, TB_Cis_Ost, "KOD", "Cis_ost")                                                         \
    X(TB_Cis_BezlClass, TB_Cis_Bezl, "KOD", "Cis_bezl")                                                      \
    X(TB_Zp_TEZBYClass, TB_Zp_TEZBY, "KOD", "Zp_TEZBY")                                                      \
    X(TB_ODVOZ_TEZClass, TB_ODVOZ_TEZ, "KOD", "ODVOZ_TEZ")                                                   \
    X(Tb_HSClass, Tb_HS, "CISLO_HS", "HS")                                                                   \
    X(Tb_PorKtgClass, Tb_PorKtg1, "ID", "PorKtg")                                                            \
    X(Tb_MAjetkyClass, tb_Majetky, "MAJ_KOD", "Majetky")                                                     \
    X(Tb_DrevCisClass, tb_DrevCis, "", "DREVINY")                                                            \
    X(Tb_Mel_DrevClass, TB_Mel_Drev, "Cislo_HS", "Mel_Drev")

enum class CodeTable : uint8_t {
#define RUXA_ENUM_ENTRY(name, ...) name,
    RUXA_LAZY_CODE_TABLES(RUXA_ENUM_ENTRY) RUXA_LOADED_CODE_TABLES(RUXA_ENUM_ENTRY)
#undef RUXA_ENUM_ENTRY
        Count
};

enum class CodeWrapper : uint8_t {
#define RUXA_ENUM_ENTRY(name, ...) name,
    RUXA_CODE_WRAPPERS(RUXA_ENUM_ENTRY)
#undef RUXA_ENUM_ENTRY
        Count
};

inline constexpr int kCodeTableCount = static_cast<int>(CodeTable::Count);
inline constexpr int kCodeWrapperCount = static_cast<int>(CodeWrapper::Count);

struct CodeTableDef {
    const char* property;
    const char* file;         // in the folder "ciselnik"; empty for the tables the loaders fill
    const char* fallbackFile; // opened when `file` does not exist (empty: none)
    const char* fields;       // the fields the model reads, ";"-separated
    bool lazy() const { return *file != 0; }
};

struct CodeWrapperDef {
    const char* property;
    CodeTable table;
    const char* keyField; // AdressField and NameField (Tb_DrevCisClass: NameField only)
    const char* nameField;
    const char* elementName;
    bool soilImprovingSpecies; // a TDatabaseMel_DrevClass
};

const CodeTableDef& codeTableDef(CodeTable t);
const CodeWrapperDef& codeWrapperDef(CodeWrapper w);
// By property name, ignoring case.
std::optional<CodeTable> codeTableByName(std::string_view property);
std::optional<CodeWrapper> codeWrapperByName(std::string_view property);

} // namespace ruxa
