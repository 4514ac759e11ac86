#pragma once
// Accessor properties of the stand model that do more than read a field: area and afforestation
// texts, the felling-derivation code, code texts, office codes from cadastres, growth-table
// increments, group felling areas, the exchange (_XML) forms, summaries and descriptions, and
// the merge of stand groups named in one text. Each class's DeclareProperties ends with its hook
// below, so these declarations replace plain ones of the same name. Failures are messages (the
// texts in model_messages); nothing here raises on a missing code list or owner.

#include <cstdint>
#include <string>

namespace ruxa {

class ClassBuilder;
class TDilec;
class TOddeleni;
class TPorost;
class TPorostniSkupina;

// Hooks, one per class, each called last in that class's property declarations.
void DeclareAccessorsOfLHC(ClassBuilder& b);
void DeclareAccessorsOfPorost(ClassBuilder& b);
void DeclareAccessorsOfPlosnyPrvek(ClassBuilder& b);
void DeclareAccessorsOfNeporostniPrvek(ClassBuilder& b);
void DeclareAccessorsOfPorostniSkupina(ClassBuilder& b);
void DeclareAccessorsOfBezlesi(ClassBuilder& b);
void DeclareAccessorsOfJinyPozemek(ClassBuilder& b);
void DeclareAccessorsOfOstatni(ClassBuilder& b);
void DeclareAccessorsOfEtaz(ClassBuilder& b);
void DeclareAccessorsOfDrevina(ClassBuilder& b);
void DeclareAccessorsOfZalesneni(ClassBuilder& b);
void DeclareAccessorsOfPoskozeni(ClassBuilder& b);
void DeclareAccessorsOfKategorie1(ClassBuilder& b);

// The print option of an item of the list of units: 0 "tisknout", 1 "netisknout", 2 "podle dat".
// Another code leaves the text as it is; another text (compared in lower case) gives 2.
void PrintOptionToText(int32_t code, std::string& text);
int32_t PrintOptionFromText(const std::string& text);

// The forest-type class (SLT) covering the largest area among the stand groups of the stand, or of
// every stand of the compartment (the first key wins on equal areas; empty without groups), and
// the same for the vegetation zone (the first digit of SLT; groups without one take no part; 0
// when none does). The tally grows with the number of distinct keys.
std::string PredominantSLT(TPorost& stand);
std::string PredominantSLT(TOddeleni& compartment);
int32_t PredominantLVS(TPorost& stand);
int32_t PredominantLVS(TOddeleni& compartment);

// Merges the stand groups named in `groupList` ("1/2/3": the first is the target) into the first
// of them in the first stand of the sub-compartment that has it: the storeys of the others move
// into it, the emptied groups are freed, and its code and name follow its storeys. Names without a
// group are skipped; a text without "/" changes nothing. Returns the target group, nil when no
// stand has the first group.
TPorostniSkupina* MergeStandGroups(TDilec& subCompartment, const std::string& groupList);

} // namespace ruxa
