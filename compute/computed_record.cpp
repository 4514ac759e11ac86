// The record of the computed unit in Ruxa.ini: checked that it can be changed when a run starts, its
// result keys cleared when the run first replaces a result table, the whole record written in one
// rewrite when the run completes; the views compare it with the current unit before they show their
// tables.

#include "compute/computation_run.h"
#include "platform/file_rewrite.h"
#include "platform/ini_file.h"
#include "state/computed_unit_record.h"
#include "state/shell_state.h"

namespace ruxa {

namespace cr = computed_record;

void TFVypoc::checkComputedRecordWritable() {
    // A Ruxa.ini that could not take the record refuses the run now rather than after it.
    const std::string path = RuxaIniPath();
    if (!path.empty()) checkWritable(path);
}

void TFVypoc::invalidateComputedRecord() {
    // The file first: a record it keeps stays the program's too. The 32e choice stays with the
    // results gone.
    const std::string path = RuxaIniPath();
    if (!path.empty()) IniFile(path).deleteKeys(cr::kSection, cr::ResultKeys());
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
    const std::string identity[] = {ComputedCode, ComputedName, ComputedFrom, ComputedTo};
    const std::string table1Extras[] = {DataOrigin,     OfficeTexts[0], RegionTexts[0],
                                        OfficeTexts[1], RegionTexts[1], OfficeTexts[2]};
    std::vector<IniFile::Entry> record;
    for (const char* group : cr::kGroups) {
        for (size_t i = 0; i < cr::kIdentity.size(); ++i)
            record.push_back({cr::kSection, cr::Key(group, cr::kIdentity[i]), identity[i]});
        if (std::string_view(group) == cr::kTable1)
            for (size_t i = 0; i < cr::kTable1Extras.size(); ++i)
                record.push_back({cr::kSection, cr::Key(group, cr::kTable1Extras[i]), table1Extras[i]});
    }
    record.push_back({"Sestavy", "jazyk", LanguageFlag == 1 ? "nemecky" : "cesky"});
    record.push_back({cr::kSection, cr::kEtat32e, g.Options.CB32eInd ? cr::kEtat32eInductive : ""});
    // One rewrite: a failure leaves the file as the run's start left it, never half a record.
    IniFile(path).writeStrings(record);
}

} // namespace ruxa
