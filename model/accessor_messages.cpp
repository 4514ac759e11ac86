/*
 * Builds Czech message texts by joining the caller's designations into fixed sentences. The
 * functions hold no state and test no condition: the caller decides when a message applies, and
 * quoted() and inGroup() supply the shared pieces.
 */
#include "model/accessor_messages.h"

namespace ruxa::model_messages {

namespace {
// Quotation marks inside the text are not escaped.
std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}
// The result begins with a blank, and the tail must bring its own: group "12A3" with tail " je"
// gives " Ve skupině 12A3 je".
std::string inGroup(const std::string& group, const char* tail) {
    return " Ve skupině " + group + tail;
}
} // namespace

std::string CbpTooLarge(const std::string& speciesDesignation) {
    return "Ve dřevině " + speciesDesignation + " příliš velký CBP.";
}

std::string RenewalFellingInSeveralStoreys(const std::string& group) {
    return inGroup(
        group, " je mytní těžba ve více etážích. Bude načtena do všech etáží, kde je nenulová plocha TO.");
}
std::string NoTendingInFieldData(const std::string& group) {
    return inGroup(group, " neni v Vunu předmýtní těžba. Ale v těžební mapě je.");
}
std::string TendingInSeveralStoreys(const std::string& group) {
    return inGroup(group, " je předmýtní těžba ve více etážích. To neumím načíst.");
}
std::string NoCleaningInFieldData(const std::string& group) {
    return inGroup(group, " neni v Vunu prořezávka. Ale v těžební mapě je.");
}
std::string CleaningInSeveralStoreys(const std::string& group) {
    return inGroup(group, " je prořezávka ve více etážích. To neumím načíst.");
}
std::string CombinedCleaningAndThinning(const std::string& group) {
    return inGroup(group, " je kombinovaný zásah prořezávka - probírka. To neumím načíst.");
}
std::string LocalReconstruction(const std::string& group) {
    return inGroup(group, " je pomístná rekonstrukce nebo domýcení výstavků. To neumím načíst.");
}
// Unlike the group messages, this one has no leading blank and no final full stop.
std::string FellingAreaOnTwoSpecies(const std::string& storey, const std::string& field) {
    return "Pozor v etáži " + quoted(storey) + " je " + field + " zapsána u dvou dřevin";
}

std::string ExchangeUnitCodeMissing() {
    return "V tabulce " + quoted("\\ciselnik\\LHC_Qst.DB") +
           " není uveden LHC_KOD A LHC_KOD_Qst exportovaného LHC. V XML bude uveden LHC_KOD pro státní "
           "správu.";
}

// The length is not checked here; the text is quoted so that blanks in it can be seen.
std::string OwnerNotSixCharacters(const std::string& stand, const std::string& text) {
    return "U porostu " + stand + " není vlastník " + quoted(text) + " šestimístný.";
}

} // namespace ruxa::model_messages
