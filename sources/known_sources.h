#pragma once
// The list of the last nine data sources chosen (ZdrojeAdr.Kdx in the per-user data folder): one
// element per source with its unit code, unit name, folder and time of the last choice. The set
// owns its sources; the file is written only after a choice of a folder that holds LHC.DB.

#include <cstdint>
#include <memory>
#include <string>

#include "model/forest_set.h"
#include "platform/format.h"

namespace ruxa {

class TZdroje : public TObecnyLesniPrvek {
    RUXA_CLASS(TZdroje)
    std::string GetSDateTime() const;
    double GetDateTimeJakoMinusFloat() const { return -MDateTime; }

    int32_t LHC_KOD = 0;
    std::string LHC_NAZ;
    std::string ZDROJ_ADR;
    double MDateTime = 0;
};

class TZdrojeMN : public TLesniMnozina {
    RUXA_CLASS(TZdrojeMN)
    TZdrojeMN();
};

inline constexpr int kMaxKnownSources = 9;

// The known sources from their file; an empty set when there is none or it cannot be read.
std::unique_ptr<TZdrojeMN> LoadKnownSources(const std::string& file);
// The chosen folder: its entry (compared upper-cased and trimmed), else a new one while the set
// holds fewer than nine, else the least recently chosen one, reused. When the folder holds LHC.DB
// the entry gets the unit code and name of its first row and the time, and the set is saved to
// the file (true). Otherwise nothing is written.
bool RecordChosenSource(TZdrojeMN& sources, const std::string& folder, const std::string& file,
                        DateTime when = now());

void registerSourcesClasses();

} // namespace ruxa
