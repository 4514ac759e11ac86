// The species lists of the run (group abbreviations and names for table 3, the abbreviation lists
// of the afforestation tables, the list handed to the stocking diagnostics) and the species code
// list Cis_drev.DB, read once into memory and looked up by abbreviation.

#include <algorithm>
#include <string_view>

#include "compute/computation_run.h"
#include "platform/db/db.h"
#include "platform/text.h"

namespace ruxa {

namespace {

constexpr const char* kCodeListAlias = "RuxaCiselnik";

// Pairs a CKOD with the abbreviation for the second species list; a code without a pair keeps its
// own spelling there.
const std::pair<const char*, const char*> kGermanAbbreviations[] = {
    {"SM", "FI"},   {"JD", "TA"},   {"BO", "KI"},   {"MD", "LÄ"},   {"DB", "EI"},   {"BK", "BU"},
    {"JS", "ES"},   {"JV", "SAH"},  {"JL", "UL"},   {"KL", "BAH"},  {"LP", "LI"},   {"OL", "ER"},
    {"BL", "SK"},   {"BOX", "UKI"}, {"BR", "BI"},   {"DBC", "REI"}, {"DG", "DOU"},  {"HB", "HBU"},
    {"JIV", "WEI"}, {"JR", "VB"},   {"KOS", "BKI"}, {"OS", "PA"},   {"SMO", "OFI"}, {"SMP", "SFI"},
    {"SMX", "UFI"}, {"TR", "KIR"}};

// Builds the search key by dropping blanks and control characters at both ends and raising letters
// to upper case, so " smx " becomes "SMX". Both the index and the searches must use it, or equal
// abbreviations would not meet.
std::string keyOf(std::string_view abbreviation) {
    size_t from = 0, to = abbreviation.size();
    while (from < to && static_cast<unsigned char>(abbreviation[from]) <= ' ') ++from;
    while (to > from && static_cast<unsigned char>(abbreviation[to - 1]) <= ' ') --to;
    const std::string_view t = abbreviation.substr(from, to - from);
    std::string key(t);
    for (char& c : key) {
        // The first non-ASCII byte hands the whole trimmed text to upperCase, since changing
        // single bytes can't raise such letters; the partly raised key is dropped.
        if (static_cast<unsigned char>(c) >= 0x80) return upperCase(t);
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
    return key;
}

} // namespace

void TFVypoc::readSpeciesTable() {
    speciesRows_.clear();
    speciesIndex_.clear();
    // The memo holds pointers into speciesRows_, so it must go together with the rows. Pointers
    // handed out by SpeciesRow before a reload are invalid too.
    speciesMemo_.clear();
    db::Table t(kCodeListAlias, "Cis_drev.DB");
    t.setReadOnly(true);
    t.open();
    // These two columns may be absent, and their members then stay as constructed. CKOD and NKOD
    // are read without such a check, so a table lacking them throws.
    const bool hasGroup = t.hasField("CISLO_SLHP"), hasName = t.hasField("POPIS_CS");
    for (t.first(); !t.eof(); t.next()) {
        SpeciesCodeRow r;
        r.CKOD = trim(t.field("CKOD").asString());
        r.NKOD = static_cast<int>(t.field("NKOD").asInteger());
        if (hasGroup) r.CISLO_SLHP = static_cast<int>(t.field("CISLO_SLHP").asInteger());
        if (hasName) r.POPIS_CS = trim(t.field("POPIS_CS").asString());
        speciesRows_.push_back(std::move(r));
    }
    t.close();
    // One flag per row at the same position, sized only when all rows are in.
    groupReported_.assign(speciesRows_.size(), 0);
    for (size_t i = 0; i < speciesRows_.size(); ++i)
        speciesIndex_.emplace_back(keyOf(speciesRows_[i].CKOD), i);
    // The first row of an abbreviation wins, as a key search finds it.
    std::stable_sort(speciesIndex_.begin(), speciesIndex_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

// The memo is keyed by the spelling as given, so "sm" and "SM" take two entries that lead to the
// same row. A failed search is remembered as null as well.
const SpeciesCodeRow* TFVypoc::SpeciesRow(const std::string& abbreviation) const {
    // The passes ask for the few abbreviations of the unit over and over: each is searched once.
    if (auto known = speciesMemo_.find(abbreviation); known != speciesMemo_.end()) return known->second;
    const std::string key = keyOf(abbreviation);
    // The search gives the first entry not below the key, which may belong to another
    // abbreviation, hence the equality test that follows.
    auto it = std::lower_bound(speciesIndex_.begin(), speciesIndex_.end(), key,
                               [](const auto& e, const std::string& k) { return e.first < k; });
    const SpeciesCodeRow* row =
        it != speciesIndex_.end() && it->first == key ? &speciesRows_[it->second] : nullptr;
    speciesMemo_.emplace(abbreviation, row);
    return row;
}

// Returns a group from 1 to 26, or 0 when the row is null or its group is out of range; each such
// case is noted once for reporting. A non-null row must point into speciesRows_, because its
// offset there selects the report flag.
int TFVypoc::speciesGroupOf(const SpeciesCodeRow* row, const std::string& abbreviation, int code) {
    if (!row) {
        const std::string a = trim(abbreviation);
        if (std::find(unknownSpecies_.begin(), unknownSpecies_.end(), a) == unknownSpecies_.end())
            unknownSpecies_.push_back(a);
        return 0;
    }
    int group = row->CISLO_SLHP;
    // With DeadWoodApart, "SOJ" takes place 10 and the groups behind it move up by one: a stored
    // group 10 with code 40 becomes 11, the place of "DB". The two fixed groups are set after the
    // shift so that it can't move them.
    if (DeadWoodApart) {
        if (code > 39) group += 1;
        const std::string k = keyOf(abbreviation);
        if (k == "SOJ") group = 10;
        if (k == "SOL") group = 26;
    }
    // The range is tested on the shifted group, but the report shows the stored number: a stored
    // 26 shifted to 27 is listed with 26.
    if (group < 1 || group > 26) {
        // What a row reports depends on the row alone: it is listed on its first report.
        char& reported = groupReported_[static_cast<size_t>(row - speciesRows_.data())];
        if (reported) return 0;
        reported = 1;
        const std::string text = row->CKOD + " (" + std::to_string(row->CISLO_SLHP) + ")";
        if (std::find(groupOutOfRange_.begin(), groupOutOfRange_.end(), text) == groupOutOfRange_.end())
            groupOutOfRange_.push_back(text);
        return 0;
    }
    return group;
}

// Fills the group lists first, then reloads the code table and spreads its abbreviations by code.
// DeadWoodApart and LanguageFlag must be set before the call, as they decide the entries and the
// language.
void TFVypoc::BuildSpeciesLists() {
    PrumZakmSpeciesList.assign(100, std::string());

    SpeciesGroupAbbreviations = {"SM", "JD", "BO", "MD", "KOS", "DG", "JDO", "SMX", "JX"};
    // Group n stands at index n - 1, so adding "SOJ" after the first nine makes it group 10, as
    // speciesGroupOf expects.
    if (DeadWoodApart) SpeciesGroupAbbreviations.push_back("SOJ");
    for (const char* a : {"DB", "CER", "BK", "HB", "JV", "JS", "JL", "AK", "BR", "OL", "LP", "TPX", "TPS",
                          "VR", "LX", "SOL", "Celkem"})
        SpeciesGroupAbbreviations.push_back(a);

    // Both name arrays must keep 24 entries in the same order, because the loops below take 0..8
    // and 9..23 from whichever is chosen.
    static const char* const czech[] = {
        "smrk",        "jedle", "borovice", "modřín", "kosodřev.", "douglaska", "jedle obr.", "sm exoty",
        "ostat.jehl.", "dub",   "dub cer",  "buk",    "habr",      "javor",     "jasan",      "jilm",
        "akát",        "bříza", "olše",     "lípa",   "top.nešl.", "top.šl.",   "vrby",       "ostat.list."};
    static const char* const german[] = {
        "Fichte",     "Tanne",        "Kiefer",    "Lärche",    "Bergkiefer", "Douglasie", "Gr. Künstentanne",
        "Fi Exotten", "And. Nadelb.", "Eiche",     "Zerreiche", "Buche",      "Hainbuche", "Ahorn",
        "Esche",      "Ulme",         "Akazie",    "Birke",     "Erle",       "Linde",     "Pappel",
        "top.šl.",    "Weide",        "And.Laubb."};
    const bool de = LanguageFlag == 1;
    const char* const* names = de ? german : czech;
    SpeciesGroupNames.clear();
    for (int i = 0; i < 9; ++i) SpeciesGroupNames.push_back(names[i]);
    if (DeadWoodApart) SpeciesGroupNames.push_back(de ? "Dürr Nadelb." : "souše.jehl.");
    for (int i = 9; i < 24; ++i) SpeciesGroupNames.push_back(names[i]);
    if (DeadWoodApart) SpeciesGroupNames.push_back(de ? "Dürr Laubb." : "souše.list.");
    SpeciesGroupNames.push_back(de ? "Gesamt" : "Celkem");
    // This last name has no abbreviation beside it: with DeadWoodApart there are 28 names but 27
    // abbreviations.
    SpeciesGroupNames.push_back(de ? "Normale Fläche" : "Normální pl.");

    readSpeciesTable();
    SpeciesAbbreviationLists[0].assign(100, std::string());
    SpeciesAbbreviationLists[1].assign(100, std::string());
    for (const SpeciesCodeRow& r : speciesRows_) {
        // The code is used as an index into lists of 100 entries, so one outside 0..99 is passed
        // over; codes that no row uses keep an empty string.
        if (r.NKOD < 0 || r.NKOD > 99) continue;
        const size_t i = static_cast<size_t>(r.NKOD);
        // When rows share an NKOD the last one wins here, whereas SpeciesRow takes the first row
        // of an abbreviation.
        SpeciesAbbreviationLists[0][i] = r.CKOD;
        // Set first as the fallback, then replaced on an exact match: "SM" gives "FI", while "sm"
        // would stay as it is.
        SpeciesAbbreviationLists[1][i] = r.CKOD;
        for (const auto& [cz, de2] : kGermanAbbreviations)
            if (r.CKOD == cz) SpeciesAbbreviationLists[1][i] = de2;
    }
}

} // namespace ruxa
