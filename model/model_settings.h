#pragma once
// The unit-wide mode settings of the forest data model: switches held by the model, set to their
// defaults when the program starts (ResetModelSettings) and changed by the shell, the data
// sources (from phs.ini) and the answers the user gives to the model's questions.

#include <string>

namespace ruxa {

struct ModelSettings {
    bool DebarkedVolumes = false;          // species volumes read under bark
    bool OwnerTransformationMode = false;  // compartments get the owner transformation
    bool EtatAdjustmentMode = false;       // the exchange forms of the unit's etat are adjusted
    bool KeepMissingMZD = false;           // a share not found in the tables stays 999
    bool RenewalAreaAnswer = false;        // the remembered answer to "Dotaz na změnu těž.plochy."
    bool RenewalAreaAnswerForAll = false;  // ... and its applies-to-all flag
    bool ProtectionChangeForAll = false;   // the applies-to-all flag of "Dotaz na změnu ."
    bool PocitatHSdleTavroxPostaru = true; // the old method of choosing the management set
    bool ZeroAreaNotice = true;            // a stand group with zero area is reported
    bool CiselnikZvlStBezOchrPrir = true;
    bool DoplnovatKtgZvlOchrZeSamostTabulek = true;
    bool ExtraProtectionStep = false;
    bool OrgLevel2ByLevel1 = false;
    bool probirky_Z_Tabulky = false;
    bool ZasetrovatHodnotnePrimesy = false;
    bool ODVOZ_TEZzHS = false;
    std::string Katastr6mist9Mist;
};

// The one set of settings of the running program.
ModelSettings& modelSettings();
// Every setting back to its default.
void ResetModelSettings();

// The names under which the callers of the first share of the model know two of the settings.
inline bool& DebarkedVolumeMode() {
    return modelSettings().DebarkedVolumes;
}
inline bool& ReportZeroGroupArea() {
    return modelSettings().ZeroAreaNotice;
}

} // namespace ruxa
