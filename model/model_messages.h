#pragma once
// The Czech texts that the forest data model shows, one function each, used by the code and by
// the tests that assert them.

#include <cstdint>
#include <string>

namespace ruxa::model_messages {

// Forest elements.
std::string UnknownChangeState(const std::string& lowerCasedText);
std::string OwnerOfNil();
// Sets.
std::string WrongElementClass(const std::string& elementName, const std::string& setName);
std::string NoSuchPropertyInSet(const std::string& setName, const std::string& property);
std::string ElementByValueFailed(const std::string& property, const std::string& value);
// Field status.
std::string StrangeFieldColour();
std::string FieldStatusAlreadyBuilt();
std::string ProtectionFieldsWithoutList();
// Element files.
std::string FileMissing(const std::string& fileName);
std::string FileNotModel(const std::string& fileName);
std::string FileWithoutOwnerEntity(const std::string& fileName);
std::string SaveFailed(const std::string& fileName, const std::string& mark);
// A management-set model file that holds another class than its set's.
std::string FileWithoutClass(const std::string& fileName, const std::string& className);
// The decision types' table could not be read: the code and the step it stopped at.
std::string DecisionTypesTableFailed(const std::string& tableFile, const std::string& code, int step);
// The sharing lock: the question's three lines and the three texts of a failure.
std::string LockQuestionLine1(const std::string& fileName);
std::string LockQuestionLine2(const std::string& holder);
std::string LockQuestionLine3();
std::string LockFailedMark(const std::string& mark);
std::string LockFailedFile(const std::string& fileName);
std::string LockFailedHistory(const std::string& history);
// The unit hierarchy.
std::string DuplicateStandGroup(const std::string& code);
// A species row that repeats one of its storey (`kept`, the designation of the row loaded).
std::string RepeatedSpecies(const std::string& kept);
std::string SubCompartmentSetFailed(const std::string& step);
std::string TransformationMissingSubCompartment(int32_t compartment, const std::string& dil);
std::string TransformationMissingStand(const std::string& subCompartment, const std::string& por);
std::string CodeListsMissing();

// Protection codes and notes of the area elements.
std::string ProtectionChangeCaption();
std::string ProtectionChangeQuestion();
std::string ProtectionChangeKept(const std::string& kept);
std::string ProtectionChangeComputed(const std::string& computed);
std::string NoteOnWrongElement();
std::string GroupNoteTooLong(const std::string& group);
// One entry of the protection-code fault list: a code of `kind` whose name is marked wrong.
std::string ProtectionCodeNotInOrder(const std::string& kind, int32_t code);
// The forest-type group of an element when the unit has no code lists.
std::string NoCodeLists();
// The intervention of a management set that the code lists do not hold.
std::string NoManagementSet();
// Code list rows: a code of `kind` typed wrongly.
std::string NumberOrVOnly(const char* kind);
std::string NumbersOrVOnly(const char* kind);
std::string ClassifierCut();
// The element file lock.
std::string CannotLock(const std::string& path);
// The choice of the management set by the rule tables.
std::string RuleRowMissing(int32_t row);
std::string SetNumberTooHigh(int32_t number);
std::string NoRuleForCategory();
std::string ForestTypesMissing();
std::string ForestTypeNotListed(const std::string& forestType);
std::string SpeciesRulesMissing();
std::string NoRuleForSpecies(const std::string& species, const std::string& categories);
std::string SetTableMissing();
// The owner register: stand designations typed for a manager.
std::string DesignationWithoutCompartment(const std::string& designation);
std::string DesignationWithoutSubCompartment(const std::string& designation);
std::string SubCompartmentNotCapital(const std::string& designation);
std::string DesignationWithoutStand(const std::string& designation);
std::string StandAndGroupBoth(const std::string& designation, const std::string& stand);
std::string GroupNameWrong(const std::string& designation, const std::string& group);
std::string ManagerStandsNotDeleted();
std::string ManagerStandFailed(int manager, const std::string& error);
std::string StandNotOwned(const std::string& designation);
// The written stand list of an owner with more stands than are listed.
std::string TooManyStands();
// The record view's checks and questions.
std::string StockConflict(const std::string& species);
std::string SpeciesTwice(const std::string& species);
// The intervention by the management set of a storey without the code lists held as elements.
std::string NoCodeListElements();
// A sub-compartment or a stand whose designation exists twice: renamed to `candidate`, or to "-"
// when the compartment holds every letter.
std::string SubCompartmentRenamed(const std::string& designation, const std::string& candidate);
std::string StandRenamed(const std::string& designation, const std::string& candidate);
std::string SubCompartmentAlphabetUsedUp();
std::string StandAlphabetUsedUp();
std::string AddStoreyFirst();
std::string AddAnotherSpecies();
std::string AddSpeciesFirst();
std::string EmptyAfforestationRowExists();
std::string StockingWillChange();
std::string RecomputeSiteIndex(const std::string& species);
std::string InterventionPresent();
std::string MzdTyped();
std::string CancelAndProposeByPhs();
std::string ConditionError(const std::string& condition);
std::string ManagementSetTyped(const std::string& old, const std::string& proposed);
std::string OverwriteManagementSet(const std::string& old, const std::string& proposed);
std::string ManagementSetCaption();
std::string NotInCodeList();
std::string GroupDesignationWrong();
std::string StoreyDesignationWrong();
std::string ForestTypeWrong();
std::string AgeAndClearing();
std::string StockingAndAgeZero();
std::string StockingTooHigh();
std::string SpeciesCodeWrong();
std::string SpeciesCodeWrongAgain();
std::string AfforestationAreaSum();
std::string HeightAndDiameter();
std::string HeightAndAge();
std::string StoreyFilled();
std::string MzdNotAllowed();
std::string AfforestationBelowMzd();
std::string SiteIndexWrong();
// Recomputing a storey, a stand group and a species row.
std::string NoStockSum(const std::string& species);
std::string TypedShareChanges(const std::string& species);
std::string ShareSumWrong(int32_t sum);
std::string ShareNegative(const std::string& species);
std::string ShareChangeCaption();
std::string ShareChangeQuestion();
std::string EmptySpeciesRowExists();
std::string ZeroAreaCaption();
std::string ZeroArea(const std::string& group);
std::string ZeroAreaAgain();
std::string RenewalAreaCaption();
std::string RenewalAreaBlue(const std::string& storey);
std::string RenewalAreaQuestion();
std::string StockMethodWrongPerHa(const std::string& species);
std::string StockMethodWrongTotal(const std::string& species);

// ---- The stand accessors (stand_accessors.h) ----

// Increments.
std::string CbpTooLarge(const std::string& speciesDesignation);
// Felling areas of a stand group from the felling map; `group` is the group's full designation.
std::string RenewalFellingInSeveralStoreys(const std::string& group);
std::string NoTendingInFieldData(const std::string& group);
std::string TendingInSeveralStoreys(const std::string& group);
std::string NoCleaningInFieldData(const std::string& group);
std::string CleaningInSeveralStoreys(const std::string& group);
std::string CombinedCleaningAndThinning(const std::string& group);
std::string LocalReconstruction(const std::string& group);
// A storey whose felling area `field` ("TO_P", "TV_P") is marked on two species rows.
std::string FellingAreaOnTwoSpecies(const std::string& storey, const std::string& field);
// The exchange code of the unit is missing from the translation table.
std::string ExchangeUnitCodeMissing();
// An owner text that is not six characters long.
std::string OwnerNotSixCharacters(const std::string& stand, const std::string& text);
// A code name asked of a code list that has no entry for the code.
std::string NilCodeName();
// A damage degree whose tenfold value does not fit the stored number.
std::string DamageDegreeTooLarge(const std::string& degree);
// A management record of the balance year whose month is not 0 to 12.
std::string RecordWithWrongMonth(const std::string& record, int32_t month, int32_t year);

} // namespace ruxa::model_messages
