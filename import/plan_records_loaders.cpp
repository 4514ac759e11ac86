// The compartment loaders of the 160-character plan records. Field numbers below are those of
// the record (D1..D65); "number of Dn" is the integer of the field's digits.

#include "import/plan_records_loaders.h"

#include <initializer_list>
#include <span>

#include "codelists/designations.h"
#include "codelists/environment_helpers.h"
#include "codelists/number_helpers.h"
#include "codelists/species_tables.h"
#include "codelists/text_helpers.h"
#include "framework/framework_messages.h"
#include "framework/property_access.h"
#include "import/import_messages.h"
#include "import/plan_records_reader.h"
#include "model/forest_entries.h"
#include "model/model_messages.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/text.h"
#include "sources/load_messages.h"

namespace ruxa {

namespace {

namespace msg = import_messages;

int num(const TUnivStareLHP& r, int field) {
    return DigitsToInt(r.Field(field));
}
double hundredths(const TUnivStareLHP& r, int field) {
    return num(r, field) / 100.0;
}

std::string recordFile(const TUnivStareLHP& r) {
    return extractFileName(toNativeSeparators(r.FileName));
}

// Tells the value of field `field` as one outside the range of the property that `column` names,
// with the file, the record and what the property keeps.
[[gnu::cold]] void tellOutOfRange(const TElement& e, const RangedColumn& column, const TUnivStareLHP& r,
                                  int field) {
    // The record where the file holds it: the walk reads a compartment's records from every run of
    // the file before the next compartment, so the count of records passed is no place in the file.
    loadMessages().add(NoteKind::ValueRefused,
                       msg::PlanRecordValueOutOfRange(
                           recordFile(r), r.RecordLine(),
                           framework_messages::StoredInstead(
                               msg::PlanRecordFieldEntry(field, column.property(), r.Field(field)),
                               GetPropertyTextByName(e, column.property()))));
}

// False, and told, for a value of field `field` outside the range of the property that `column`
// (a static of the reader, named by the property) names; the property keeps its value.
bool inRangeOrTold(const TElement& e, const RangedColumn& column, double value, const TUnivStareLHP& r,
                   int field) {
    if (column.holds(e, value)) return true;
    tellOutOfRange(e, column, r, field);
    return false;
}

// The fields read as numbers, by the routine that reads them, with the property each feeds. A
// field that holds more than digits and blanks is still read from its digits, and told once a
// record with its number (D28 too, whose text is also the genetic class; fields read as texts
// alone, such as D46, are not).
struct NumberField {
    int field;
    const char* property;
};
constexpr NumberField kGroupNumbers[] = {{17, "PSK_P"},     {18, "VEK"},      {19, "HS"},
                                         {59, "HS"},        {20, "OBMYTI"},   {22, "ZAKM"},
                                         {37, "ZP_TEZ_ST"}, {60, "PRIB_VZD"}, {62, "M_Z_ZASOBY"}};
constexpr NumberField kSpeciesNumbers[] = {
    {24, "ZAST"},     {25, "PLOCHA_DREVINY"}, {26, "VYSKA"},        {27, "TLOUSTKA"},
    {28, "BON_A"},    {30, "ZAS_TAB_HA"},     {32, "DR_ZAS_CEL"},   {39, "TO_P"},
    {40, "DR_TO"},    {42, "TV_P"},           {43, "N_ProcentoTV"}, {44, "DR_TV"},
    {33, "POSKOZ_D"}, {34, "POSKOZ_R"},       {35, "POSKOZ_D"},     {36, "POSKOZ_R"}};
// Every record of a group: its owner, its regeneration felling and its afforestation.
constexpr NumberField kRecordNumbers[] = {{10, "MAJ_DRUH"}, {31, "MAJ_KOD"}, {47, "PRO_P"},
                                          {48, "ZAL_DR"},   {50, "ZAL_P"},   {51, "ZAL_DR"},
                                          {53, "ZAL_P"},    {54, "ZAL_DR"},  {56, "ZAL_P"}};

void tellNotDigits(const TUnivStareLHP& r, std::initializer_list<std::span<const NumberField>> lists) {
    std::string entries;
    for (std::span<const NumberField> list : lists)
        for (const NumberField& f : list) {
            const std::string value = r.Field(f.field);
            if (OnlyDigitsAndBlanks(value)) continue;
            entries +=
                (entries.empty() ? "" : ", ") +
                msg::ReadAsDigits(msg::PlanRecordFieldEntry(f.field, f.property, value), num(r, f.field));
        }
    if (!entries.empty())
        loadMessages().add(NoteKind::ValueRefused,
                           msg::PlanRecordNotDigits(r.ShortFileName(), r.RecordLine(), entries));
}

// The owner of a record: the key (D10 modulo 100, then D31 times 100, as decimal texts) and the
// kind (D10 divided by 100).
std::string ownerKey(const TUnivStareLHP& r) {
    return std::to_string(num(r, 10) % 100) + std::to_string(num(r, 31) * 100);
}
int ownerKind(const TUnivStareLHP& r) {
    return num(r, 10) / 100;
}
bool sameOwner(const TUnivStareLHP& r, const TPorost& stand) {
    return ownerKey(r) == stand.MAJ_KOD && ownerKind(r) == stand.MAJ_DRUH;
}
bool sameGroup(const std::string& psk, const std::string& d16) {
    return RemoveBlanks(DesignationNoLeadingZero(psk)) == RemoveBlanks(DesignationNoLeadingZero(d16));
}
bool inCompartment(const TUnivStareLHP& r, const TOddeleni& compartment) {
    return !r.Eof() && num(r, 7) == compartment.GetODD();
}

// The current elements of the compartment's chain, nil where a level has none.
TDilec* currentSubCompartment(TOddeleni& c) {
    return c.GetDilec();
}
TPorost* currentStand(TOddeleni& c) {
    TDilec* d = currentSubCompartment(c);
    return d ? d->GetPorost() : nullptr;
}
TPorostniSkupina* currentGroup(TOddeleni& c) {
    TPorost* p = currentStand(c);
    return p ? p->GetPorostniSkupina() : nullptr;
}
TEtaz* currentStorey(TOddeleni& c) {
    TPorostniSkupina* g = currentGroup(c);
    return g ? g->GetEtaz() : nullptr;
}
// Inside the current group: the record belongs to the compartment, the sub-compartment and the group.
bool inCurrentGroup(const TUnivStareLHP& r, TOddeleni& c) {
    TDilec* d = currentSubCompartment(c);
    TPorostniSkupina* g = currentGroup(c);
    return d && g && inCompartment(r, c) && r.Field(8) == d->GetDIL() && sameGroup(g->GetPSK(), r.Field(16));
}

// Steps one record when a nested routine gave up without moving the reader, so no loop stalls.
void stepIfStuck(TUnivStareLHP& r, long before) {
    if (!r.Eof() && r.Position() == before) r.Next();
}

// The "3" rule of thinning and tending: urgency 3 is urgency 1 done twice.
void interventionUrgency(std::string& urgency, int32_t& count, const std::string& d46) {
    urgency = d46;
    count = 1;
    if (RemoveBlanks(urgency) == "3") {
        urgency = "1";
        count = 2;
    }
}

void addRegenerationFelling(TEtaz& storey, const TUnivStareLHP& r) {
    storey.PRO_P += hundredths(r, 47);
    if (!SameAtDecimals(3, storey.PRO_P, 0)) interventionUrgency(storey.PRO_NAL, storey.PRO_POC, r.Field(46));
}

// The nested steps of a compartment's load; each acts on the current elements of the compartment's
// chain.
void NactiDilec_LHP(TOddeleni& compartment, TUnivStareLHP& reader);
void NactiPorost_LHP(TOddeleni& compartment, TUnivStareLHP& reader);
void NactiEtazSkupina(TOddeleni& compartment, TUnivStareLHP& reader);
void NactiDrevinaZalesneni(TOddeleni& compartment, TUnivStareLHP& reader);
void NactiZalesneni_LHP(TOddeleni& compartment, TUnivStareLHP& reader);
void NactiPoskozeni_LHP(TOddeleni& compartment, TUnivStareLHP& reader);

// The records of the current stand group (the storey's species rows or afforestation records),
// then the storey's afforestation shares from their areas.
void groupRecords(TOddeleni& compartment, TEtaz& storey, TUnivStareLHP& reader) {
    while (inCurrentGroup(reader, compartment)) {
        const long step = reader.Position();
        NactiDrevinaZalesneni(compartment, reader);
        stepIfStuck(reader, step);
    }
    storey.GetZalesneniMN()->SharesFromAreas();
}

// When the record's owner is not the current stand's: the last stand of the sub-compartment that
// is the record's owner's becomes current.
void followOwner(TDilec& dil, const TUnivStareLHP& reader) {
    TPorost* current = dil.GetPorost();
    if (!current || sameOwner(reader, *current)) return;
    TPorostMN* stands = dil.GetPorostMN();
    for (TElement* e : stands->Elements())
        if (auto* other = dynamic_cast<TPorost*>(e); other && sameOwner(reader, *other))
            stands->SetAktualniPrvek(other);
}

// The stand groups of the current stand's owner, while the records stay in the sub-compartment.
void standRecords(TOddeleni& compartment, TDilec& dil, TUnivStareLHP& reader) {
    try {
        for (;;) {
            TPorost* current = dil.GetPorost();
            if (reader.Eof() || !current || !sameOwner(reader, *current) || reader.Field(8) != dil.GetDIL() ||
                num(reader, 7) != compartment.GetODD())
                break;
            NactiEtazSkupina(compartment, reader);
            followOwner(dil, reader);
        }
    } catch (const std::exception&) {
        loadMessages().add(msg::StandLoopFailed());
    }
}

// The stands of the sub-compartment, one for each new owner, while the records stay in it.
void subCompartmentRecords(TOddeleni& compartment, TDilec& dil, TUnivStareLHP& reader) {
    try {
        while (dil.GetDIL() == reader.Field(8) && inCompartment(reader, compartment)) {
            const long before = reader.Position();
            NactiPorost_LHP(compartment, reader);
            stepIfStuck(reader, before);
        }
    } catch (const std::exception&) {
        loadMessages().add(msg::SubCompartmentFailed());
    }
}

} // namespace

// ---- Compartment and sub-compartment ----

std::unique_ptr<TOddeleni> NactiOddeleni_LHP(TUnivStareLHP& reader) {
    auto compartment = std::make_unique<TOddeleniMoje>();
    const std::string d7 = reader.Field(7);
    compartment->SetName(d7);
    compartment->SetODD(num(reader, 7));
    ShowStatusText(msg::LoadingCompartment(d7));
    NactiDalsiZaznamyOddeleni_LHP(*compartment, reader);
    return compartment;
}

void NactiDalsiZaznamyOddeleni_LHP(TOddeleni& compartment, TUnivStareLHP& reader) {
    // Records that go on with the compartment's last sub-compartment, stand and stand group join
    // them, as the same records would in one run.
    TDilec* dil = currentSubCompartment(compartment);
    if (dil && inCompartment(reader, compartment) && reader.Field(8) == dil->GetDIL()) {
        if (TEtaz* storey = currentStorey(compartment); storey && inCurrentGroup(reader, compartment)) {
            try {
                groupRecords(compartment, *storey, reader);
            } catch (const std::exception&) {
                loadMessages().add(msg::StandGroupFailed());
            }
        }
        followOwner(*dil, reader);
        standRecords(compartment, *dil, reader);
        subCompartmentRecords(compartment, *dil, reader);
    }
    while (inCompartment(reader, compartment)) {
        const long before = reader.Position();
        NactiDilec_LHP(compartment, reader);
        stepIfStuck(reader, before);
    }
}

namespace {

void NactiDilec_LHP(TOddeleni& compartment, TUnivStareLHP& reader) {
    TDilecMN* set = compartment.GetDilecMN();
    if (!set) return;
    const std::string d8 = reader.Field(8);
    set->SetNovyPrvek(d8);
    auto* dil = static_cast<TDilec*>(set->AktualniPrvek());
    if (!dil) {
        // A letter met again after another one: told once with its first record, and its records
        // are passed over.
        loadMessages().add(NoteKind::RepeatedStand,
                           msg::InRecord(reader.ShortFileName(), reader.RecordLine(),
                                         msg::RepeatedSubCompartment() + " " + trim(reader.Field(7)) + d8));
        while (inCompartment(reader, compartment) && reader.Field(8) == d8) reader.Next();
        return;
    }
    dil->SetDIL(d8);
    subCompartmentRecords(compartment, *dil, reader);
}

// ---- Stand ----

void NactiPorost_LHP(TOddeleni& compartment, TUnivStareLHP& reader) {
    TDilec* dil = currentSubCompartment(compartment);
    if (!dil) return;
    TPorostMN* stands = dil->GetPorostMN();
    std::string letter;
    try {
        letter = FirstFreeLetterCode(*stands);
        stands->SetNovyPrvekVzdy(letter);
    } catch (const std::exception&) {
        loadMessages().add(msg::StandNotCreated());
    }
    TPorost* stand = dil->GetPorost();
    if (!stand) {
        loadMessages().add(msg::StandMissing());
        return;
    }
    try {
        stand->SetPOR(letter);
        ShowStatusText(msg::LoadingStand(stand->GetCeleOznaceni()));
        stand->SetPAS_OHR(reader.Field(14));
        stand->KATEG_ST = reader.Field(9);
        stand->DRUH_UZIV_ST = ownerKind(reader);
        stand->TER_SK_POR_ST = reader.Field(13);
        stand->DRUH_POZ = "10";
        stand->SDR_POR = "N";
        stand->MAJ_DRUH = ownerKind(reader);
        stand->MAJ_KOD = ownerKey(reader);

        // Organisation levels 1 and 2. A second level equal to the first is a second entry of
        // the same name.
        TOrg_UrovenMN* levels = stand->GetOrg_UrovenMN();
        if (levels->GetCount() == 0) levels->SetNovyPrvek(reader.Field(6));
        if (auto* first = dynamic_cast<TOrg_Uroven*>(levels->GetElement(0)))
            first->ORG_UROVEN = num(reader, 6);
        if (levels->GetCount() < 2) levels->SetNovyPrvek(reader.Field(64));
        if (levels->GetCount() > 1)
            if (auto* second = dynamic_cast<TOrg_Uroven*>(levels->GetElement(1)))
                second->ORG_UROVEN = num(reader, 64);

        TKategorie1MN* categories = stand->GetKategorie1MN();
        categories->SetNovyPrvek(reader.Field(9));
        if (TKategorie1* category = categories->GetKategorie1()) category->KATEGORIE = reader.Field(9);

        // Lines 2 to 9 of the sub-compartment's description, behind their captions.
        if (const auto* description = reader.CurrentDescription()) {
            try {
                static const char* const kCaptions[] = {"Popis porostu: ",
                                                        nullptr,
                                                        nullptr,
                                                        "Zdravotní stav: ",
                                                        "Plán hosp.opatření: ",
                                                        nullptr,
                                                        "Perspektivní záměr: ",
                                                        nullptr};
                for (int k = 1; k < TUnivStareLHP::kDescriptionLines; ++k) {
                    const char* caption = kCaptions[k - 1];
                    stand->POR_TEXT.push_back((caption ? std::string(caption) : std::string(22, ' ')) +
                                              (*description)[static_cast<size_t>(k)]);
                }
            } catch (const std::exception&) {
                loadMessages().add(msg::StandTextsFailed());
            }
        }
    } catch (const std::exception&) {
        loadMessages().add(msg::StandFailed());
    }

    standRecords(compartment, *dil, reader);
}

// ---- Stand group and storey ----

void NactiEtazSkupina(TOddeleni& compartment, TUnivStareLHP& reader) {
    TPorost* stand = currentStand(compartment);
    if (!stand) return;
    const long before = reader.Position();
    try {
        const std::string psk = DesignationNoLeadingZero(reader.Field(16));
        stand->GetPorostniSkupinaMN()->SetNovyPrvek(psk);
        TPorostniSkupina* group = stand->GetPorostniSkupina();
        if (!group) {
            loadMessages().add(NoteKind::RepeatedGroup,
                               msg::DuplicateStandGroup(stand->GetCeleOznaceni(), reader.Field(16)));
            reader.Next();
            return;
        }
        if (std::optional<std::string> refused = group->TrySetPSK(psk))
            loadMessages().add(msg::InRecord(reader.ShortFileName(), reader.RecordLine(), *refused));
        ShowStatusText(msg::LoadingStandGroup(group->GetCeleOznaceni()));
        tellNotDigits(reader, {kGroupNumbers});
        group->LT = upperCase(reader.Field(21));
        group->SLT = charLeft(group->LT, 2);
        group->PRIB_VZD = num(reader, 60);
        group->TER_TYP = reader.Field(38);
        group->Terenni_skupina = reader.Field(13);
        static const RangedColumn kPSK_P("PSK_P");
        if (inRangeOrTold(*group, kPSK_P, hundredths(reader, 17), reader, 17))
            group->SetPSK_P(hundredths(reader, 17));
        group->Plocha0 = hundredths(reader, 17);
        group->Vymera = hundredths(reader, 17);

        group->GetEtazMN()->SetNovyPrvek(psk);
        if (TEtaz* storey = group->GetEtaz()) {
            storey->SetETAZ(psk);
            ShowStatusText(msg::LoadingStorey(storey->GetCeleOznaceni()));
            storey->VEK = num(reader, 18);
            storey->HS = num(reader, 19) + 1000 * num(reader, 59);
            storey->ETAZ_PP = hundredths(reader, 17);
            storey->ETAZ_PS = hundredths(reader, 17);
            storey->OBMYTI = num(reader, 20) / 100;
            storey->OBN_DOBA = num(reader, 20) % 100;
            static const RangedColumn kZAKM("ZAKM");
            if (inRangeOrTold(*storey, kZAKM, num(reader, 22), reader, 22)) storey->ZAKM = num(reader, 22);
            storey->ZP_TEZ_ST = num(reader, 37);
            storey->TER_TYP_ST = num(reader, 38);
            storey->NALEH_ST = num(reader, 46);
            storey->M_Z_ZASOBY = num(reader, 62);
            storey->HOSP_TV = "V";
            // The records carry no required share of soil-improving species: not given.
            storey->MZD = -1;
            groupRecords(compartment, *storey, reader);
        }
    } catch (const std::exception&) {
        loadMessages().add(msg::StandGroupFailed());
    }
    stepIfStuck(reader, before);
}

// ---- Species rows and afforestation ----

void NactiDrevinaZalesneni(TOddeleni& compartment, TUnivStareLHP& reader) {
    TEtaz* storey = currentStorey(compartment);
    if (!storey) return;
    int stage = 0;
    const long before = reader.Position();
    try {
        if (storey->VEK > 0) {
            // A species that the storey holds already (the same group's records again, or the
            // compartment's records again later or in another file): the record is told and passed
            // over whole, so its stock and areas count once.
            stage = 1;
            const TDrevina* kept = nullptr;
            TDrevina* row = storey->NewSpeciesRow(reader.Field(23), false, kept);
            if (kept) {
                loadMessages().add(NoteKind::RepeatedSpecies,
                                   msg::InRecord(reader.ShortFileName(), reader.RecordLine(),
                                                 model_messages::RepeatedSpecies(kept->GetCeleOznaceni())));
                reader.Next();
                return;
            }
            stage = 3;
            if (!row) throw std::runtime_error("no species row");
            tellNotDigits(reader, {kSpeciesNumbers, kRecordNumbers});
            stage = 4;
            ShowStatusText(msg::LoadingSpecies(row->GetCeleOznaceni()));
            stage = 5;
            static const RangedColumn kZAST("ZAST"), kBON_A("BON_A"), kDR_ZAS_HA("DR_ZAS_HA");
            if (inRangeOrTold(*row, kZAST, num(reader, 24), reader, 24)) row->ZAST = num(reader, 24);
            row->TLOUSTKA = num(reader, 27);
            row->VYSKA = num(reader, 26);
            if (inRangeOrTold(*row, kBON_A, num(reader, 28), reader, 28)) row->SetBON_A(num(reader, 28));
            stage = 9;
            row->SetZAS_TAB_HA(num(reader, 30));
            row->SetDR_ZAS_CEL(num(reader, 32));
            stage = 11;
            // The stock per hectare follows from the total stock and the area; one outside its
            // range is told with both fields, and the total stock stays loaded.
            const int area = num(reader, 17);
            const double perHa =
                area > 0 ? static_cast<double>(roundHalfEvenInt(num(reader, 32) * 100.0 / area)) : 0;
            if (kDR_ZAS_HA.holds(*row, perHa))
                row->SetDR_ZAS_HA(static_cast<int32_t>(perHa));
            else
                loadMessages().add(NoteKind::ValueRefused,
                                   msg::PlanRecordStockPerHectareOutOfRange(
                                       recordFile(reader), reader.RecordLine(),
                                       msg::PlanRecordFieldEntry(32, "DR_ZAS_CEL", reader.Field(32)),
                                       msg::PlanRecordFieldEntry(17, "PSK_P", reader.Field(17)),
                                       FloatToStr(perHa), GetPropertyTextByName(*row, "DR_ZAS_HA")));
            stage = 12;
            row->SetPOCET_KMENU_TAX(0);
            row->SetVYCETNI_ZAKLADNA_TAX(0);
            row->GEN_KLAS = reader.Field(28);
            row->SetIMISE(reader.Field(61));
            row->DR_KVAL = reader.Field(45);
            row->PLOCHA_DREVINY = hundredths(reader, 25);
            row->ZPZADZAS = "8";
            stage = 19;
            row->SetDR_TV(num(reader, 44));
            row->N_ProcentoTV = num(reader, 43);
            row->SetN_ObjemHaTV(static_cast<int32_t>(
                roundHalfEvenInt(row->GetDR_ZAS_HA() * static_cast<double>(row->N_ProcentoTV) / 100.0)));
            row->ZpZadTV = "3";
            row->SetDR_TO(num(reader, 40));
            row->ZpZadTO = "1";

            stage = 25;
            addRegenerationFelling(*storey, reader);
            stage = 32;
            storey->TV_P += hundredths(reader, 42);
            if (!SameAtDecimals(3, storey->TV_P, 0))
                interventionUrgency(storey->TV_NAL, storey->TV_POC, reader.Field(46));
            stage = 39;
            storey->TO_P += hundredths(reader, 39);
            if (!SameAtDecimals(3, storey->TO_P, 0)) {
                storey->SetTO_NAL(reader.Field(46));
                storey->SetTO_DUVOD("1");
            }
            stage = 46;
            NactiZalesneni_LHP(compartment, reader);
            stage = 47;
            NactiPoskozeni_LHP(compartment, reader);
            stage = 48;
            reader.Next();
            stage = 49;
        } else {
            // A storey without age: every record of the group is an afforestation record.
            stage = 50;
            while (inCurrentGroup(reader, compartment)) {
                tellNotDigits(reader, {kRecordNumbers});
                stage = 52;
                NactiZalesneni_LHP(compartment, reader);
                stage = 55;
                addRegenerationFelling(*storey, reader);
                stage = 58;
                reader.Next();
            }
            stage = 60;
        }
    } catch (const std::exception&) {
        loadMessages().add(msg::SpeciesFailed(stage));
        // The failing record is passed over, so the group's loop goes on with the next one.
        stepIfStuck(reader, before);
    }
}

void NactiZalesneni_LHP(TOddeleni& compartment, TUnivStareLHP& reader) {
    TEtaz* storey = currentStorey(compartment);
    if (!storey) return;
    static const int kGroups[3][3] = {{48, 49, 50}, {51, 52, 53}, {54, 55, 56}};
    for (const auto& g : kGroups) {
        const int species = num(reader, g[0]);
        if (species == 0) continue;
        const std::string code = SpeciesAbbrevOfNumber(species);
        storey->GetZalesneniMN()->SetNovyPrvekVzdy(code);
        TZalesneni* row = storey->GetZalesneni();
        if (!row) continue;
        row->SetZAL_DR(code);
        ShowStatusText(msg::LoadingAfforestation(row->GetCeleOznaceni()));
        row->ZAL_DRUH = reader.Field(g[1]);
        row->ZAL_P = hundredths(reader, g[2]);
        row->ZpZadZal = 2;
    }
}

void NactiPoskozeni_LHP(TOddeleni& compartment, TUnivStareLHP& reader) {
    TEtaz* storey = currentStorey(compartment);
    TDrevina* row = storey ? storey->GetDrevina() : nullptr;
    if (!row) return;
    static const int kPairs[2][2] = {{33, 34}, {35, 36}};
    for (int p = 0; p < 2; ++p) {
        const int kind = num(reader, kPairs[p][0]);
        if (kind == 0) continue;
        row->GetPoskozeniMN()->SetNovyPrvekVzdy(reader.Field(kPairs[p][0]));
        TPoskozeni* damage = row->GetPoskozeni();
        if (!damage) continue;
        ShowStatusText(msg::LoadingDamage(p + 1, damage->GetCeleOznaceni()));
        damage->SetPOSKOZ_D(kind);
        damage->POSKOZ_ST = kind;
        damage->POSKOZ_R = num(reader, kPairs[p][1]) * 10;
    }
}

} // namespace

} // namespace ruxa
