#include "views/computed_check.h"

#include "platform/ini_file.h"
#include "platform/text.h"
#include "state/computed_unit_record.h"
#include "state/shell_state.h"
#include "views/result_tables.h"

namespace ruxa {

bool IsResultComputed(const ResultRecordKind& kind) {
    ShellState& g = glo();
    const std::string prefix = kind.prefix;
    const std::string iniPath = RuxaIniPath();
    // Without a working folder nothing was computed; no Ruxa.ini is read from elsewhere. While a
    // computation runs, the tables of the run before are about to be replaced, their record with
    // them: none counts as computed.
    if (iniPath.empty() || g.ComputationRunning) return false;
    namespace cr = computed_record;
    IniFile ini(iniPath);
    cr::Identity recorded = cr::ReadIdentity(ini, prefix);
    g.ComputedLhcCode = std::move(recorded.code);
    g.ComputedLhcName = std::move(recorded.name);
    g.ComputedValidFrom = std::move(recorded.from);
    g.ComputedValidTo = std::move(recorded.to);
    if (prefix == cr::kTable1) {
        auto key = [&](const char* ending) { return ini.readString(cr::kSection, cr::Key(prefix, ending)); };
        g.ComputedDataOrigin = key(cr::kDataOrigin);
        g.ComputedForestOffice = key(cr::kOffice);
        g.ComputedForestOffice1 = key(cr::kOffice1);
        g.ComputedForestOffice2 = key(cr::kOffice2);
        g.ComputedRegion = key(cr::kRegion);
        g.ComputedRegion1 = key(cr::kRegion1);
    }
    return ResultTables::exists(kind.tableFile) && trim(g.CurrentLhcCode) == g.ComputedLhcCode &&
           trim(g.CurrentLhcName) == g.ComputedLhcName && trim(g.CurrentValidFrom) == g.ComputedValidFrom &&
           trim(g.CurrentValidTo) == g.ComputedValidTo;
}

bool IsTable1Computed() {
    return IsResultComputed(kTable1Result);
}

} // namespace ruxa
