#pragma once
// The record of the computed unit in the working folder's Ruxa.ini, every name of it in one place:
// per result a group of four keys (code, name, first and last year of validity of the unit it was
// computed for), with table 1's group the data origin and the office and region lines, and the
// 32e choice. The computation writes it; the start-up, the views and the writers read it.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace ruxa {

class IniFile;

namespace computed_record {

inline constexpr const char* kSection = "Vypoctene LHC";

// The groups, in the order the record is written.
inline constexpr const char* kTable1 = "A1_"; // tables 0, 1 and 7
inline constexpr const char* kTable2 = "A2_";
inline constexpr const char* kTable3 = "A3_";
inline constexpr const char* kTable4 = "A4_";
inline constexpr const char* kTable5 = "A5_";
inline constexpr const char* kTable6 = "A6_";
inline constexpr const char* kAreaTables = "PlT_";
inline constexpr const char* kTending = "VYCH_"; // minimum tending up to 40 years
inline constexpr std::array<const char*, 8> kGroups{kTable1, kTable2, kTable3,     kTable4,
                                                    kTable5, kTable6, kAreaTables, kTending};

// The four endings of each group, in their order.
inline constexpr const char* kCode = "LHC_KOD";
inline constexpr const char* kName = "LHC_NAZ";
inline constexpr const char* kFrom = "LHC_OD";
inline constexpr const char* kTo = "LHC_DO";
inline constexpr std::array<const char*, 4> kIdentity{kCode, kName, kFrom, kTo};

// Table 1's further endings, in the order written.
inline constexpr const char* kDataOrigin = "TypDat";
inline constexpr const char* kOffice = "LES_URAD";
inline constexpr const char* kRegion = "LES_OBL";
inline constexpr const char* kOffice1 = "LES_URAD1";
inline constexpr const char* kRegion1 = "LES_OBL1";
inline constexpr const char* kOffice2 = "LES_URAD2";
inline constexpr std::array<const char*, 6> kTable1Extras{kDataOrigin, kOffice,  kRegion,
                                                          kOffice1,    kRegion1, kOffice2};

// The 32e choice: "induktivni" when the inductive etat was chosen for subcategory 32e.
inline constexpr const char* kEtat32e = "Etat_32e";
inline constexpr const char* kEtat32eInductive = "induktivni";

// A group's key: "A2_" and "LHC_KOD" give "A2_LHC_KOD".
std::string Key(std::string_view group, std::string_view ending);
// Every key of the results (each group's four, table 1's further ones) in the order written; the
// 32e choice is none of them.
std::vector<std::string> ResultKeys();

// The four values of a group as recorded (missing keys read as empty).
struct Identity {
    std::string code, name, from, to;
};
Identity ReadIdentity(const IniFile& ini, std::string_view group);
// Whether the record holds the inductive 32e choice (compared exactly).
bool Etat32eInductive(const IniFile& ini);

} // namespace computed_record
} // namespace ruxa
