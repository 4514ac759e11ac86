#include "views/computed_check.h"

#include "platform/ini_file.h"
#include "platform/text.h"
#include "state/shell_state.h"
#include "views/result_tables.h"

namespace ruxa {

bool IsResultComputed(const ResultRecordKind& kind) {
    ShellState& g = glo();
    const std::string prefix = kind.prefix;
    const std::string iniPath = RuxaIniPath();
    // Without a working folder nothing was computed; no Ruxa.ini is read from elsewhere.
    if (iniPath.empty()) return false;
    IniFile ini(iniPath);
    auto key = [&](const char* ending) { return ini.readString("Vypoctene LHC", prefix + ending); };
    g.ComputedLhcCode = key("LHC_KOD");
    g.ComputedLhcName = key("LHC_NAZ");
    g.ComputedValidFrom = key("LHC_OD");
    g.ComputedValidTo = key("LHC_DO");
    if (prefix == "A1_") {
        g.ComputedDataOrigin = key("TypDat");
        g.ComputedForestOffice = key("LES_URAD");
        g.ComputedForestOffice1 = key("LES_URAD1");
        g.ComputedForestOffice2 = key("LES_URAD2");
        g.ComputedRegion = key("LES_OBL");
        g.ComputedRegion1 = key("LES_OBL1");
    }
    return ResultTables::exists(kind.tableFile) && trim(g.CurrentLhcCode) == g.ComputedLhcCode &&
           trim(g.CurrentLhcName) == g.ComputedLhcName && trim(g.CurrentValidFrom) == g.ComputedValidFrom &&
           trim(g.CurrentValidTo) == g.ComputedValidTo;
}

bool IsTable1Computed() {
    return IsResultComputed(kTable1Result);
}

} // namespace ruxa
