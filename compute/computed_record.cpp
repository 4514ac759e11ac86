// The record of the computed unit in Ruxa.ini, section "Vypoctene LHC": cleared when a run starts,
// written when it completes; the views compare it with the current unit before they show their
// tables.

#include "compute/computation_run.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "state/shell_state.h"

namespace ruxa {

namespace {
constexpr const char* kRecordSection = "Vypoctene LHC";
} // namespace

void TFVypoc::invalidateComputedRecord() {
    // The file first: a record it keeps stays the program's too.
    const std::string path = RuxaIniPath();
    if (!path.empty() && fileExists(path)) {
        IniFile ini(path);
        if (ini.sectionExists(kRecordSection)) ini.eraseSection(kRecordSection);
    }
    ShellState& g = glo();
    g.ComputedLhcCode.clear();
    g.ComputedLhcName.clear();
    g.ComputedValidFrom.clear();
    g.ComputedValidTo.clear();
}

void TFVypoc::writeComputedRecord() {
    ShellState& g = glo();
    g.ComputedLhcCode = ComputedCode;
    g.ComputedLhcName = ComputedName;
    g.ComputedValidFrom = ComputedFrom;
    g.ComputedValidTo = ComputedTo;
    g.ComputedDataOrigin = DataOrigin;
    g.ComputedForestOffice = OfficeTexts[0];
    g.ComputedForestOffice1 = OfficeTexts[1];
    g.ComputedForestOffice2 = OfficeTexts[2];
    g.ComputedRegion = RegionTexts[0];
    g.ComputedRegion1 = RegionTexts[1];
    const std::string path = RuxaIniPath();
    if (path.empty()) return;
    IniFile ini(path);
    auto four = [&](const std::string& prefix) {
        ini.writeString(kRecordSection, prefix + "LHC_KOD", ComputedCode);
        ini.writeString(kRecordSection, prefix + "LHC_NAZ", ComputedName);
        ini.writeString(kRecordSection, prefix + "LHC_OD", ComputedFrom);
        ini.writeString(kRecordSection, prefix + "LHC_DO", ComputedTo);
    };
    four("A1_");
    ini.writeString(kRecordSection, "A1_TypDat", DataOrigin);
    ini.writeString(kRecordSection, "A1_LES_URAD", OfficeTexts[0]);
    ini.writeString(kRecordSection, "A1_LES_OBL", RegionTexts[0]);
    ini.writeString(kRecordSection, "A1_LES_URAD1", OfficeTexts[1]);
    ini.writeString(kRecordSection, "A1_LES_OBL1", RegionTexts[1]);
    ini.writeString(kRecordSection, "A1_LES_URAD2", OfficeTexts[2]);
    for (const char* p : {"A2_", "A3_", "A4_", "A5_", "A6_", "PlT_", "VYCH_"}) four(p);
    ini.writeString("Sestavy", "jazyk", LanguageFlag == 1 ? "nemecky" : "cesky");
    ini.writeString(kRecordSection, "Etat_32e", g.Options.CB32eInd ? "induktivni" : "");
}

} // namespace ruxa
