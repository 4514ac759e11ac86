/*
 * Builds the Czech texts of the forest model from names, codes and numbers given by the caller and
 * returns each as a finished string. No function keeps state or decides whether its message
 * applies; that test, and the display, belong to the caller. Small helpers in unnamed namespaces
 * hold the wording that several messages share: quotation marks, the opening about a stand
 * designation, the renaming of duplicates and the opening about a stand group. Arguments go in
 * exactly as given, unchecked. Tests assert these texts, so spaces, punctuation and missing
 * diacritics count as part of them.
 */
#include "model/model_messages.h"

namespace ruxa::model_messages {

namespace {
// Marks inside the text are not escaped, and an empty text gives two adjoining marks, which lets
// the reader see that the value was empty.
std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}
} // namespace

// The text is inserted as it comes; lower-casing it is the caller's task.
std::string UnknownChangeState(const std::string& lowerCasedText) {
    return "Neznám typZmeny =" + quoted(lowerCasedText);
}
std::string OwnerOfNil() {
    return "cau";
}

// Element first, set second: both are strings, so swapped arguments would compile and give a wrong
// sentence.
std::string WrongElementClass(const std::string& elementName, const std::string& setName) {
    return "Prvek " + quoted(elementName) + " neni typem pro mnozinu " + quoted(setName);
}
std::string NoSuchPropertyInSet(const std::string& setName, const std::string& property) {
    return "V prvcích množiny " + setName + " není properta " + quoted(property);
}
std::string ElementByValueFailed(const std::string& property, const std::string& value) {
    return "chyba PrvekPodleHodnotyProperty " + quoted(property) + value + "\"";
}

std::string StrangeFieldColour() {
    return "To je ale divná barva políčka.";
}
std::string FieldStatusAlreadyBuilt() {
    return "Pozor, Vlastnosti už jsou vytvořené";
}

std::string ProtectionFieldsWithoutList() {
    return "Pozor, vlastnosti nejdou doplnit, protože jsou nil";
}

std::string FileMissing(const std::string& fileName) {
    return "Soubor " + quoted(fileName) + " neexistuje.";
}
std::string FileNotModel(const std::string& fileName) {
    return "Soubor " + quoted(fileName) + " nejde načíst jako Kdx.";
}
std::string FileWithoutOwnerEntity(const std::string& fileName) {
    return "Soubor " + quoted(fileName) + " neobsahuje TOwnerEntity.";
}
std::string FileWithoutClass(const std::string& fileName, const std::string& className) {
    return "Soubor " + quoted(fileName) + " neobsahuje " + className + ".";
}
// The step shows how far the reading got. For code "12" and step 3 the text ends in "Pkod=12
// Krok=3".
std::string DecisionTypesTableFailed(const std::string& tableFile, const std::string& code, int step) {
    return "Problémy v tabulce " + quoted(tableFile) + ". Volejte horkou linku. Pkod=" + code +
           " Krok=" + std::to_string(step);
}
// The mark tells apart the places where saving can fail; with mark "4" the text ends in "č.4".
std::string SaveFailed(const std::string& fileName, const std::string& mark) {
    return "Chyba při ukládání do bloku " + quoted(fileName) + "  č." + mark;
}

// Only the first half of a sentence, which LockQuestionLine2 completes. The lines carry no line
// breaks, so the caller joins them and must keep their order.
std::string LockQuestionLine1(const std::string& fileName) {
    return "Soubor " + quoted(fileName);
}
std::string LockQuestionLine2(const std::string& holder) {
    return "je uživatelem " + quoted(holder) + " již otevřen pro zápis.";
}
// A sentence of its own, with the warning that some changes may be lost and the question whether
// to write all the same; yes therefore means overwrite.
std::string LockQuestionLine3() {
    return "Pokud jej přepišete, nemusí se zapsat některé změny. Chcete přesto zapsat?";
}
// The three lock failure texts are separate pieces: this one has the place of the failure, the
// next two the file and the history.
std::string LockFailedMark(const std::string& mark) {
    return " chyba v TLesniMnozina.SetPouzeCteni chy=" + mark;
}
std::string LockFailedFile(const std::string& fileName) {
    return "AO=" + fileName;
}
std::string LockFailedHistory(const std::string& history) {
    return "historie=" + history;
}

// The text promises that the existing group keeps its name, unlike SubCompartmentRenamed and
// StandRenamed, which announce a renaming. The caller must act accordingly.
std::string DuplicateStandGroup(const std::string& code) {
    return "Porostní skupina " + quoted(code) + " už existuje. Stávající skupina nebude přejmenována.";
}
// The text states that the repeated species is loaded once and its stock and areas are not counted
// twice, so it holds only while the loader works that way. The two literals are joined by the
// compiler, hence the space at the end of the first.
std::string RepeatedSpecies(const std::string& kept) {
    return kept + ": dřevina se v etáži opakuje; načtena je jen jednou, její zásoba a plochy se nepočítají "
                  "dvakrát.";
}
std::string SubCompartmentSetFailed(const std::string& step) {
    return "Chyba v dílecMN " + quoted(step);
}
// Compartment 12 and dil "B" give: V oddělení 12 neexistuje dílec "B".
std::string TransformationMissingSubCompartment(int32_t compartment, const std::string& dil) {
    return "V oddělení " + std::to_string(compartment) + " neexistuje dílec " + quoted(dil);
}
std::string TransformationMissingStand(const std::string& subCompartment, const std::string& por) {
    return "V dílci " + subCompartment + " chybí porost " + quoted(por);
}
std::string CodeListsMissing() {
    return "číselník chybí";
}

// The space before the full stop belongs to the caption; the comment on ProtectionChangeForAll in
// the settings cites it in the same form.
std::string ProtectionChangeCaption() {
    return "Dotaz na změnu .";
}
std::string ProtectionChangeQuestion() {
    return "Vypočtená hodnota ochrany přírody je jiná než hodnota na obrazovce. Má se změnit?";
}
// The two spaces before the colon make this label 18 characters long, the same as the one in
// ProtectionChangeComputed, so the two values line up in a fixed-width font.
std::string ProtectionChangeKept(const std::string& kept) {
    return "Původní hodnota  :" + kept;
}
std::string ProtectionChangeComputed(const std::string& computed) {
    return "Vypočtená hodnota:" + computed;
}
std::string NoteOnWrongElement() {
    return "Chyba u plošného prvku";
}
std::string GroupNoteTooLong(const std::string& group) {
    return "Do poznámky skupiny " + group + " nelze přidat.";
}

// kind opens the sentence and must not be null, since a std::string is built from it. That
// conversion is also what makes the + possible, as two character pointers cannot be added.
std::string NumberOrVOnly(const char* kind) {
    return std::string(kind) + " může být jen číslo nebo písmeno \"V\".";
}
// Differs from NumberOrVOnly in also admitting several numbers separated by a slash, so the choice
// between the two must follow the check that was made.
std::string NumbersOrVOnly(const char* kind) {
    return std::string(kind) + " může být jen číslo, čísla oddělená lomítkem nebo písmeno \"V\".";
}
std::string ClassifierCut() {
    return "Pozor uřezávám Klasifikátor";
}

std::string CannotLock(const std::string& path) {
    return "Soubor " + path + " nelze zamknout.";
}

std::string RuleRowMissing(int32_t row) {
    return "V Tavrox neexistuje řádek číslo " + std::to_string(row);
}
std::string SetNumberTooHigh(int32_t number) {
    return "  Hosp.soub=" + std::to_string(number) + ". Příliš vysoké číslo.";
}
std::string NoRuleForCategory() {
    return "V Tavrox jsem nenašel odpovídající řádek pro kategorii, zvl.st. a ochranu přírody.";
}
std::string ForestTypesMissing() {
    return "Chybí údaje v Tavrox(LesTypPhsMN).";
}
// The marks are written out here, with the same result as quoted().
std::string ForestTypeNotListed(const std::string& forestType) {
    return "Lesni typ \"" + forestType + "\" neni v Tavrox.";
}
std::string SpeciesRulesMissing() {
    return "Chybí údaje v Tavrox(DrKtgPhsMN).";
}
std::string NoRuleForSpecies(const std::string& species, const std::string& categories) {
    return "Pro drevinu \"" + species + "\" a kategorii \"" + categories +
           "\" jsem v Tavrox nenašel odpovídající řádek.";
}
std::string SetTableMissing() {
    return "Chybí údaje v Tavrox(HospSoubPhsMN).";
}

namespace {
// Opening shared by the three messages on a missing compartment number, a missing sub-compartment
// and a small letter. It ends without a space, so each tail has to begin with one.
std::string designationOpening(const std::string& designation) {
    return "Jmeno porostu nebo porostni skupiny " + quoted(designation);
}
} // namespace

std::string DesignationWithoutCompartment(const std::string& designation) {
    return designationOpening(designation) + " musí obsahovat císlo oddělení.";
}
std::string DesignationWithoutSubCompartment(const std::string& designation) {
    return designationOpening(designation) + " musí obsahovat označení dílce.";
}
std::string SubCompartmentNotCapital(const std::string& designation) {
    return designationOpening(designation) + " musí být označení dílce velkým písmenem.";
}
// Does not use the shared opening, because this sentence starts with "V" and the quoted
// designation.
std::string DesignationWithoutStand(const std::string& designation) {
    return "V " + quoted(designation) + " musí být jméno porostu nebo porostni skupiny.";
}
std::string StandAndGroupBoth(const std::string& designation, const std::string& stand) {
    return "V " + quoted(designation) + " je jméno porostu " + quoted(stand) +
           " a zaroveň jméno por.skupiny \"\" Může být uvedeno buď jedno nebo druhé.";
}
std::string GroupNameWrong(const std::string& designation, const std::string& group) {
    return "V " + quoted(designation) + " je jméno porostní skupiny  " + quoted(group) + " uvedeno chybně. ";
}
// Besides refusing the deletion it tells the user the way round: enter the stand at its new
// manager, with spaces between stands. The wording depends on the input accepting that.
std::string ManagerStandsNotDeleted() {
    return "V porostech OLH nelze mazat, pokud chcete ubrat porost, zapište jej k novému OLH. "
           "Oddělujte mezerou.";
}
// The number follows "OLH" directly: manager 2 with error "x" gives OLH2:"x" at the end.
std::string ManagerStandFailed(int manager, const std::string& error) {
    return "Chyba při vkládání porostu u OLH" + std::to_string(manager) + ":" + quoted(error);
}
std::string StandNotOwned(const std::string& designation) {
    return " Porost " + quoted(designation) + " nepatří majiteli.";
}

// The text sends the user to the $ button and to the blue colour of a field, so it has to change
// together with those controls.
std::string StockConflict(const std::string& species) {
    return "Zásoba u dřeviny " + species +
           " je zadána dvěma konfliktními způsoby. Změn tlačítkem $ modrou barvu jednoho z políček.";
}
std::string SpeciesTwice(const std::string& species) {
    return "Etáž obsahuje dvakrát dřevinu \"" + species + "\".";
}
namespace {
// The noun is passed twice, once to open the sentence and once for its middle, because the forms
// can differ by more than the capital: "Dilec" but "dílec". For "12A" and candidate "12C" the
// result is: Dilec "12A" existuje. Přejmenuji stávající dílec na "12C". The candidate is the
// caller's choice and is not tested here.
std::string duplicateRenamed(const char* what, const std::string& designation, const char* whatLower,
                             const std::string& candidate) {
    return std::string(what) + " \"" + designation + "\" existuje. Přejmenuji stávající " + whatLower +
           " na \"" + candidate + "\"";
}
// The two words need different Czech forms, a plural after "abecedu" and a singular after
// "Přejmenovávám". The new name "-" is fixed in the text, so the caller must rename to exactly
// that.
std::string alphabetUsedUp(const char* alphabet, const char* whatLower) {
    return std::string("Oddělení už obsahuje celou abecedu ") + alphabet + ". Přejmenovávám " + whatLower +
           " na \"-\".";
}
} // namespace
std::string SubCompartmentRenamed(const std::string& designation, const std::string& candidate) {
    return duplicateRenamed("Dilec", designation, "dílec", candidate);
}
std::string StandRenamed(const std::string& designation, const std::string& candidate) {
    return duplicateRenamed("Porost", designation, "porost", candidate);
}
std::string SubCompartmentAlphabetUsedUp() {
    return alphabetUsedUp("dílců", "dílec");
}
std::string StandAlphabetUsedUp() {
    return alphabetUsedUp("porostů", "porost");
}
// CodeListsMissing and NoCodeLists also report absent code lists, but in other words, so the three
// cannot stand in for one another.
std::string NoCodeListElements() {
    return "neni CiselKadex";
}
std::string AddStoreyFirst() {
    return "Napřed přidej etáž";
}
std::string AddAnotherSpecies() {
    return "Mám přidat další dřevinu ?";
}
std::string AddSpeciesFirst() {
    return "Napřed přidej dřevinu";
}
std::string EmptyAfforestationRowExists() {
    return "Prázdný řádek dřeviny zalesnění existuje. Zobrazuji existujicí dřevinný řádek.";
}
// An announcement and not a question: the stocking typed by hand gives way to the computed one.
std::string StockingWillChange() {
    return "Zakmenění bylo zadáno ručně, ale neodpovídá vypočítanému, bude změněno.";
}
std::string RecomputeSiteIndex(const std::string& species) {
    return "Mám u dřeviny " + species + "znovu vypočítat bonitu, přestože byla zadána ručně?";
}
std::string InterventionPresent() {
    return "V etáži už je hospodářský zásah.";
}
std::string MzdTyped() {
    return "V etáži už je MZD zadáno ručně.";
}
// The question says only "jej" (it), so it makes sense just after a text that names the thing to
// cancel, such as InterventionPresent.
std::string CancelAndProposeByPhs() {
    return "Mám jej zrušit a navrhnout dle PHS?";
}
std::string ConditionError(const std::string& condition) {
    return "chyba v podmínce " + condition;
}
// Old set first, proposed set second, as in OverwriteManagementSet; the compiler would not notice
// a swap. With "45" and "47" the text says that 45 was typed by hand but 47 belongs here according
// to Tavrox.
std::string ManagementSetTyped(const std::string& old, const std::string& proposed) {
    return "Hospodářský soubor " + old + " byl zadán ručně, ale dle Tavrox zde má být soubor " + proposed +
           ".";
}
std::string OverwriteManagementSet(const std::string& old, const std::string& proposed) {
    return "Ma se soubor " + old + " přepsat na " + proposed + "?";
}
std::string ManagementSetCaption() {
    return "Dotaz na změnu hospodářského souboru.";
}
std::string NotInCodeList() {
    return "Hodnota není v číselníku!";
}
std::string GroupDesignationWrong() {
    return "Označení porostní skupiny není správné!";
}
std::string StoreyDesignationWrong() {
    return "Označení etáže není správné!";
}
std::string ForestTypeWrong() {
    return "Lesní typ není vyplněn správně!";
}
// One text for two opposite faults: age 0 without the clearing mark, and the mark with an age
// other than 0. It does not say which of them was found.
std::string AgeAndClearing() {
    return "Věk je roven 0 a etáž neni označena jako holina, nebo věk není roven 0 a etáž je označena "
           "jako holina.";
}
// The condition works in both directions: age 0 demands stocking 0, and stocking 0 demands age 0.
std::string StockingAndAgeZero() {
    return "Pokud je věk je roven 0 a musí být zakmenění rovno 0, a naopak.";
}
std::string StockingTooHigh() {
    return "Zakmenění příliš vysoké.";
}
std::string SpeciesCodeWrong() {
    return "Zkratka dřeviny je chybně.";
}
// Same fault as SpeciesCodeWrong, with the added request to type the code again.
std::string SpeciesCodeWrongAgain() {
    return "Zkratka dřeviny je chybně. Zadej ji znovu.";
}
std::string AfforestationAreaSum() {
    return "Plocha zalesnění není rovna součtu plochy dřevin zalesnění.";
}
std::string HeightAndDiameter() {
    return "Výška neodpovídá tloušťce.";
}
std::string HeightAndAge() {
    return "Výška neodpovídá věku.";
}
std::string StoreyFilled() {
    return "Etáž vyplněna.";
}
std::string MzdNotAllowed() {
    return "MZD nesmí být vyplněno.";
}
// Concerns the species proposed for afforestation, whose share falls short of the MZD percentage.
std::string AfforestationBelowMzd() {
    return "Navržené dřeviny k zalesnění nedosahují procenta MZD.";
}
std::string SiteIndexWrong() {
    return "Absolutni bonita je chybně.";
}

std::string NoStockSum(const std::string& species) {
    return "V etáži " + species + " je zpusob zjištění zasob různý od 0, ale SumaZasoby =0";
}
std::string TypedShareChanges(const std::string& species) {
    return "U dřeviny " + species + " se bude měnit zastoupení, přestože byla zadána ručně.";
}
// The expected 100 stands only in the text, so the caller's test has to use the same value. A sum
// of 97 gives "je roven 97, a měl by být 100".
std::string ShareSumWrong(int32_t sum) {
    return "Součet zastoupení jednotlivých dřevin je roven " + std::to_string(sum) + ", a měl by být 100";
}
std::string ShareNegative(const std::string& species) {
    return "Po přepočtu bude zastoupení dřeviny " + species + " záporné.";
}
std::string ShareChangeCaption() {
    return "Dotaz na změnu zastoupení.";
}
// The word "přesto" (all the same) refers back to a warning, so the question needs a text such as
// TypedShareChanges before it.
std::string ShareChangeQuestion() {
    return "Má se zastoupení přesto změnit?";
}
// The counterpart of EmptyAfforestationRowExists for ordinary species rows; in both cases the
// existing empty row is shown.
std::string EmptySpeciesRowExists() {
    return "Prázdný dřevinný řádek existuje. Zobrazuji existujicí dřevinný řádek.";
}
std::string ZeroAreaCaption() {
    return "Oznámení nulové plochy.";
}
std::string ZeroArea(const std::string& group) {
    return "U skupiny " + group + " je plocha skupiny rovna 0. Pravděpodobně chyba v P0110.";
}
// Follows ZeroArea and asks whether further groups should be reported too. A yes means go on
// reporting, the same sense as the ZeroAreaNotice setting.
std::string ZeroAreaAgain() {
    return "Má se tento fakt oznamovat i u dalších porostních skupin ?";
}
// The settings RenewalAreaAnswer and RenewalAreaAnswerForAll refer to the question by this
// caption.
std::string RenewalAreaCaption() {
    return "Dotaz na změnu těž.plochy.";
}
std::string RenewalAreaBlue(const std::string& storey) {
    return "V etáži " + storey + " je plocha TO modrá, ale zpZadTO je 3.";
}
std::string RenewalAreaQuestion() {
    return "Má se plocha to změnit?";
}
// Announces a fallback: the value per hectare is computed from the tables. StockMethodWrongTotal
// differs only in naming DR_ZAS_CEL instead of DR_ZAS_HA.
std::string StockMethodWrongPerHa(const std::string& species) {
    return species + "Chybný zp.zad.zas.-Počítám DR_ZAS_HA z tabulek.";
}
std::string StockMethodWrongTotal(const std::string& species) {
    return species + "Chybný zp.zad.zas.-Počítám DR_ZAS_CEL z tabulek.";
}

// ---- The stand accessors ----

namespace {
// The result starts with a space, and the tail must bring its own, since nothing is put between
// group and tail. Group "12A3" gives " Ve skupině 12A3" and then the tail.
std::string inGroup(const std::string& group, const char* tail) {
    return " Ve skupině " + group + tail;
}
} // namespace

std::string CbpTooLarge(const std::string& speciesDesignation) {
    return "Ve dřevině " + speciesDesignation + " příliš velký CBP.";
}

// Here the loading goes on: the felling is put into every storey whose TO area is not zero. The
// texts for tending and cleaning in several storeys say instead that such a case cannot be loaded.
std::string RenewalFellingInSeveralStoreys(const std::string& group) {
    return inGroup(
        group, " je mytní těžba ve více etážích. Bude načtena do všech etáží, kde je nenulová plocha TO.");
}
// Describes a disagreement of two sources: the felling map has the tending, the field data does
// not.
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
// The field name is not quoted; storey "3" and field "TO_P" give: Pozor v etáži "3" je TO_P
// zapsána u dvou dřevin.
std::string FellingAreaOnTwoSpecies(const std::string& storey, const std::string& field) {
    return "Pozor v etáži " + quoted(storey) + " je " + field + " zapsána u dvou dřevin";
}

// The doubled backslashes are C++ escapes, so the user sees single ones. The text also promises
// what the export does next: the XML carries LHC_KOD.
std::string ExchangeUnitCodeMissing() {
    return "V tabulce " + quoted("\\ciselnik\\LHC_Qst.DB") +
           " není uveden LHC_KOD A LHC_KOD_Qst exportovaného LHC. V XML bude uveden LHC_KOD pro státní "
           "správu.";
}

// The quotation marks matter here, as they make leading or trailing spaces and an empty owner text
// visible; the length itself is tested by the caller.
std::string OwnerNotSixCharacters(const std::string& stand, const std::string& text) {
    return "U porostu " + stand + " není vlastník " + quoted(text) + " šestimístný.";
}

std::string NilCodeName() {
    return "Jak muze byt tady nil???";
}

// Tells the user the consequence as well: the record is left out of the bark beetle timber balance
// of that year. The text is true only if the balance skips the record.
std::string RecordWithWrongMonth(const std::string& record, int32_t month, int32_t year) {
    return "Záznam hospodářské evidence " + record + " má chybný měsíc " + std::to_string(month) +
           ". Záznamy s chybným měsícem nejsou v bilanci kůrovcového dříví roku " + std::to_string(year) +
           " započteny.";
}

// With kind "X" and code 7 the entry reads "X=7 ,kod není v poradku." after two spaces.
std::string ProtectionCodeNotInOrder(const std::string& kind, int32_t code) {
    return "  " + kind + "=" + std::to_string(code) + " ,kod není v poradku.";
}

std::string NoCodeLists() {
    return "není čísel";
}

std::string NoManagementSet() {
    return "neni soubor";
}

std::string TooManyStands() {
    return "příliš mnoho";
}

// The degree arrives as text, so it is shown in whatever form the caller gave it.
std::string DamageDegreeTooLarge(const std::string& degree) {
    return "Stupeň poškození " + degree + " je příliš velký.";
}

} // namespace ruxa::model_messages
