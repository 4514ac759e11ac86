#include "samples/sample_unit.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "app/start_up.h"
#include "generators/field_data_generator.h"
#include "model/code_list_elements.h"
#include "model/element_files.h"
#include "platform/db/db.h"
#include "platform/file_rewrite.h"
#include "platform/files.h"
#include "sources/field_data98.h"
#include "sources/field_data98_upgrade.h"

namespace ruxa {

namespace fs = std::filesystem;

namespace {

// The record of the code lists this writer put into the program's CISELNIK: one line per file,
// its name, a tab and the fingerprint of the bytes written.
constexpr const char* kWrittenCodeLists = "ukazka_ciselniky.txt";

std::string fingerprint(const std::string& bytes) {
    uint64_t h = 14695981039346656037ull; // FNV-1a
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    char text[40];
    std::snprintf(text, sizeof text, "%zu-%016llx", bytes.size(), static_cast<unsigned long long>(h));
    return text;
}

std::map<std::string, std::string> readManifest(const std::string& file) {
    std::map<std::string, std::string> out;
    const std::optional<std::string> text = tryReadFile(file);
    if (!text) return out;
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line);)
        if (const size_t tab = line.find('\t'); tab != std::string::npos)
            out[line.substr(0, tab)] = line.substr(tab + 1);
    return out;
}

void writeManifest(const std::string& file, const std::map<std::string, std::string>& entries) {
    std::string text;
    for (const auto& [name, print] : entries) text += name + '\t' + print + '\n';
    writeFileAtomic(file, text);
}

void save(TLesniMnozina& set, const std::string& folder, const char* file) {
    if (!SaveSetWithBackups(set, joinPath(folder, file), 0))
        throw std::runtime_error("cannot write " + joinPath(folder, file));
}

// The forest-type columns of the management-set grid and, in its one row, the management set of
// each column: the pairs the sample's storeys stand on.
struct ForestTypeSet {
    const char* forestType;
    const char* managementSet;
};
constexpr ForestTypeSet kForestTypeSets[] = {
    {"3S1", "4"}, {"4B3", "3"}, {"5K1", "2"}, {"5S4", "5"}, {"6K2", "2"}};

// The five management-set model files of the PHS folder. The management sets are those of the
// folder's TAB_HS.DB, so that the sets read from the files and from the table agree.
void writeManagementSetFiles(const std::string& phs) {
    THospSoubPhsMN grid;
    grid.SetNovyPrvek("1");
    auto* row = static_cast<THospSoubPhs*>(grid.AktualniPrvek());
    row->CisRad1 = 1;
    TLesTypPhsMN columns;
    columns.SetNovyPrvek("1");
    auto* types = static_cast<TLesTypPhs*>(columns.AktualniPrvek());
    for (size_t i = 0; i < std::size(kForestTypeSets); ++i) {
        row->SlHospSoub[i] = kForestTypeSets[i].managementSet;
        types->SlLesTyp[i] = kForestTypeSets[i].forestType;
    }
    save(grid, phs, "HsPhs.Kdx");
    save(columns, phs, "LTPhs.Kdx");

    // Commercial forest (category 10) selects the grid's row 1 for every species of the sample.
    TDrKtgPhsMN rules;
    rules.SetNovyPrvek("1");
    auto* rule = static_cast<TDrKtgPhs*>(rules.AktualniPrvek());
    rule->CisRadku = 1;
    rule->Ktg_ZvlSt = "10";
    rule->KtgPhs = "10";
    rule->ZkrDrev = "SM,BO,BK,DB,JD,MD,BR,LP";
    rule->DrevPodpur = "BK,JD,DB,LP";
    save(rules, phs, "DrKtgPhs.Kdx");

    // No special conditions in the sample.
    TSpecPodHSPhsMN conditions;
    save(conditions, phs, "SpecPPhs.Kdx");

    TCisHsMN sets;
    db::Table table(phs, "TAB_HS.DB");
    table.setReadOnly(true);
    table.open();
    for (table.first(); !table.eof(); table.next()) {
        const int32_t number = static_cast<int32_t>(table.field("CISLO_HS").asInteger());
        sets.SetNovyPrvek(std::to_string(number));
        auto* set = static_cast<TCisHs*>(sets.AktualniPrvek());
        set->CISLO_HS = number;
        set->NAZEV_HS = table.field("NAZEV_HS").asString();
        set->OBMYTI = static_cast<int32_t>(table.field("OBMYTI").asInteger());
        set->OBN_DOBA = static_cast<int32_t>(table.field("OBN_DOBA").asInteger());
    }
    table.close();
    save(sets, phs, "CisHsPhs.Kdx");
}

} // namespace

void WriteSampleUnit(const std::string& description, const std::string& programDir) {
    const std::string root = joinPath(programDir, kSampleUnitFolder);
    fs::remove_all(root);
    testing::FieldDataSet set = testing::parseFieldDataDescription(description);
    // The urgency list that plans of the 97 structure read from the program's CISELNIK: the codes
    // of the 98 one, so that such a plan opens on a new installation.
    std::map<std::string, TableData>& lists = set.folders["CISELNIK"];
    if (auto urgency = lists.find("CIS_NALEKomb.DB"); urgency != lists.end())
        lists["CIS_NALE.DB"] = urgency->second;
    testing::FieldDataFolders written = testing::writeFieldDataSet(set, root);
    // The columns that an opening would add are added now, so that the first opening of the
    // sample finds nothing to change (and a read-only copy opens as well).
    const Ovr98Editions editions{}; // the sample's phs.ini switches no edition on
    UpgradeFieldDataTables(Ovr98UpgradePass::Phs, written.phs, editions);
    UpgradeFieldDataTables(Ovr98UpgradePass::Data, written.data, editions);
    writeManagementSetFiles(written.phs);

    // The code lists go where the program reads them: where the program lacks one, and over one
    // that an earlier run wrote and nobody has changed since; any other file there stays.
    const fs::path codeLists = fs::path(programDir) / "CISELNIK";
    fs::create_directories(codeLists);
    const std::string manifestFile = (codeLists / kWrittenCodeLists).string();
    const std::map<std::string, std::string> before = readManifest(manifestFile);
    std::map<std::string, std::string> after;
    for (const auto& entry : fs::directory_iterator(written.ciselnik)) {
        const std::string name = entry.path().filename().string();
        const std::optional<std::string> existing = resolvePath((codeLists / name).string());
        const std::string bytes = readFile(entry.path().string());
        if (existing) {
            auto it = before.find(name);
            if (it == before.end() || it->second != fingerprint(readFile(*existing))) continue;
        }
        // Replaced in place, under the name it has there, so that no reader meets half a table.
        writeFileAtomic(existing ? *existing : (codeLists / name).string(), bytes);
        after[name] = fingerprint(bytes);
    }
    // What an earlier run wrote and this one kept stays recorded.
    for (const auto& [name, print] : before)
        if (!after.count(name) && resolvePath((codeLists / name).string())) after[name] = print;
    writeManifest(manifestFile, after);
    fs::remove_all(written.programDir);
}

} // namespace ruxa
