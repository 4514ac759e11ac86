/*
 * Builds the Czech message texts for reading the plan records, as plain functions that return a
 * new string and share no state. Each joins fixed wording with its arguments exactly as given, so
 * nothing is trimmed, translated or checked here. Reporting a text, and telling it only once, is
 * left to the caller.
 */
#include "import/plan_records_messages.h"

namespace ruxa::plan_records_messages {

namespace {
// Quotation marks already inside the text are not escaped, so the result is for display, not for
// parsing.
std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}
} // namespace

std::string CannotOpenRecordFile(const std::string& path) {
    return "Nemohu otevřít soubor LHP160 " + quoted(path);
}
std::string CannotOpenDescriptionFile(const std::string& path) {
    return "Nemohu otevřít textový soubor " + quoted(path);
}
std::string DescriptionReadFailed() {
    return "Nešel načíst popis file";
}
// The opening words repeat those of DescriptionReadFailed as a separate literal, so a change of
// wording there does not reach this text.
std::string ShortDescriptionFile(const std::string& path) {
    return "Nešel načíst popis file " + quoted(path) +
           ": popisný soubor má méně záznamů, než je dílců v souboru LHP160; další porosty zůstanou bez "
           "textů.";
}
// The reader passes 10 when a description file is open and the record has fewer than 17
// characters, so it ends before D8.
std::string ReaderStepFailed(int stage) {
    return "chyba TUnivStareLHP.Next " + std::to_string(stage);
}

std::string LoadingCompartment(const std::string& d7) {
    return "Z lhp načítám oddělení " + d7;
}
std::string LoadingStand(const std::string& designation) {
    return "Z lhp načítám porost   " + designation;
}
std::string LoadingStandGroup(const std::string& designation) {
    return "Z lhp načítám porSkup    " + designation;
}
std::string LoadingStorey(const std::string& designation) {
    return "Z lhp načítám etáž      " + designation;
}
std::string LoadingSpecies(const std::string& designation) {
    return "Z lhp načítám drevinu  " + designation;
}
std::string LoadingAfforestation(const std::string& designation) {
    return "Z lhp načítám zalesnění  " + designation;
}
// The pair number is not range-checked; pair 1 gives "1.poskozeni" before the designation.
std::string LoadingDamage(int pair, const std::string& designation) {
    return "Z lhp načítám " + std::to_string(pair) + ".poskozeni  " + designation;
}

std::string SubCompartmentFailed() {
    return " Bacha Bacha";
}
std::string RepeatedSubCompartment() {
    return "nelze přidat stejný dílec";
}
std::string StandNotCreated() {
    return " bacha tvorba dilec NactiPorost_LHP";
}
std::string StandMissing() {
    return " bacha porost je nil";
}
std::string StandTextsFailed() {
    return " bacha plnění textu dle TLH.";
}
std::string StandFailed() {
    return " bacha plnění NactiPorost_LHP";
}
std::string StandLoopFailed() {
    return " bacha cyklus NactiPorost_LHP";
}
// No blank is put between the full stop and d16, so a d16 of "3" ends the text with "skupiny.3".
std::string DuplicateStandGroup(const std::string& stand, const std::string& d16) {
    return stand + " vyskytuje se duplicitní označení porostní skupiny." + d16;
}
std::string StandGroupFailed() {
    return " bacha NactiEtazSkupina";
}
std::string SpeciesFailed(int stage) {
    return " bacha NactiDrevinaZalesneni chyb=" + std::to_string(stage);
}

std::string UnitHeaderNotCompleted() {
    return "Nebudou načteny položky LHP_OD,LHP_DO,LHC_NAZ z číselníku LHC";
}

} // namespace ruxa::plan_records_messages
