#pragma once
// The declarations that each family of stand accessors adds to a class; the hooks of
// stand_accessors.h call them in order. Internal to the model library.

#include <cstdint>

namespace ruxa {

class ClassBuilder;
class TLesniPlosnyPrvek;

namespace accessors {

// Felling areas of stand groups and storeys (group_felling_areas.cpp).
void DeclareFellingAreasOfGroup(ClassBuilder& b);
void DeclareFellingAreasOfStorey(ClassBuilder& b);

// Exchange forms and unit codes (exchange_accessors.cpp).
void DeclareExchangeOfLHC(ClassBuilder& b);
void DeclareExchangeOfPorost(ClassBuilder& b);
void DeclareExchangeOfPlosnyPrvek(ClassBuilder& b);
void DeclareExchangeOfPorostniSkupina(ClassBuilder& b);
// `kind` is "BZL", "JP" or "OST": the aliases of the office and cadastral codes and `Ozn`.
void DeclareExchangeOfLand(ClassBuilder& b, const char* kind);
void DeclareExchangeOfEtaz(ClassBuilder& b);
void DeclareExchangeOfDrevina(ClassBuilder& b);
void DeclareExchangeOfZalesneni(ClassBuilder& b);
void DeclareExchangeOfPoskozeni(ClassBuilder& b);

// Summaries, counts and descriptions (stand_summaries.cpp).
void DeclareSummariesOfPorost(ClassBuilder& b);
void DeclareSummariesOfPlosnyPrvek(ClassBuilder& b);
void DeclareSummariesOfNeporostniPrvek(ClassBuilder& b);
void DeclareSummariesOfPorostniSkupina(ClassBuilder& b);
// `kind` is "BZL" or "JP": SLT_XML, and for non-forest land SLT_BZL.
void DeclareSummariesOfLand(ClassBuilder& b, const char* kind);
void DeclareSummariesOfEtaz(ClassBuilder& b);
void DeclareSummariesOfDrevina(ClassBuilder& b);
void DeclareSummariesOfKategorie1(ClassBuilder& b);

// The office code through the setter of LES_URAD (exchange_accessors.cpp).
void SetOfficeCode(TLesniPlosnyPrvek& element, int32_t value);

} // namespace accessors
} // namespace ruxa
