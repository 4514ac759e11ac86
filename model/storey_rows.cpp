/*
 * Gives the storey, its species, afforestation and damage rows, and their sets, their named
 * properties, identity codes and links to one another. A code setter brings the code to its stored
 * form and then renames the row in its owner's set. Child sets are obtained on demand: the plain
 * getters create a set that does not exist yet, while the IfAny forms only look. Downward access
 * goes through a set's current row, upward access through a typed owner look-up that callers test
 * for null. The storey also keeps its own cut of the unit's management records, matched by a text
 * key built from the codes of all its owners.
 */
#include "model/storey_rows.h"
#include "model/code_name_table.h"

#include "codelists/designations.h"
#include "codelists/stand_model.h"
#include "codelists/text_helpers.h"
#include "model/forest_set.h"
#include "model/management_records.h"
#include "model/stand_accessors.h"
#include "model/stand_parts.h"
#include "model/unit_levels.h"
#include "model/value_ranges.h"
#include "platform/text.h"

namespace ruxa {

namespace {
constexpr const char* kUnit = "LesniPrvek";
// The property of a management record that is compared with RecordKey(), so the two texts must
// agree character for character.
constexpr const char* kRecordKey = "OddDilPorPskEtMinus";

// The owner's designation before the label, or the label alone without an owner.
std::string designation(const TLesniPrvek* owner, const char* label, const std::string& code) {
    // The owner's own designation is built the same way, so the text grows from the outermost
    // owner inwards. Damage 3 of species SM in storey 1 ends in " Etáž: 1 Drev: SM Posk: 3".
    return (owner ? owner->GetCeleOznaceni() : std::string()) + label + code;
}
} // namespace

// ---- TEtaz ----

RUXA_DEFINE_CLASS(TEtaz, TLesniPrvek, kUnit)

void TEtaz::DeclareProperties(ClassBuilder& b) {
    using T = TEtaz;
    // Bound to the setter rather than to the field, so a write by property name also normalises
    // the code and renames the storey in its set.
    b.String("ETAZ", &T::GetETAZ, &T::SetETAZ);
    b.String("ETAZ_nactene", &T::ETAZ_nactene);
    b.Integer("HS", &T::HS);
    b.Float("ETAZ_PP", &T::ETAZ_PP);
    b.Float("ETAZ_PS", &T::ETAZ_PS);
    b.Bool("ETAZ_PSMenit", &T::ETAZ_PSMenit);
    b.Integer("PODIL_ET", &T::PODIL_ET);
    b.Integer("OBMYTI", &T::OBMYTI);
    b.Integer("OBN_DOBA", &T::OBN_DOBA);
    b.Integer("POC_OBNOVY", &T::POC_OBNOVY);
    b.Integer("VEK", &T::VEK);
    b.Integer("ZAKM", &T::ZAKM);
    b.Integer("KVAL_HS", &T::KVAL_HS);
    b.Integer("M_Z_ZASOBY", &T::M_Z_ZASOBY);
    b.Integer("M_TEZ_PROC", &T::M_TEZ_PROC);
    b.String("ODVOZ_TEZ", &T::ODVOZ_TEZ);
    b.Integer("Rok_zjisteni_zasoby", &T::Rok_zjisteni_zasoby);
    b.Integer("MZD", &T::MZD);
    b.String("HOSP_TV", &T::HOSP_TV);
    b.String("EtVedle", &T::GetEtVedle, &T::SetEtVedle);
    b.String("EKOL_HOD", &T::EKOL_HOD);
    b.String("STROMOVA_VRSTVA", &T::STROMOVA_VRSTVA);
    // A second name for the field above. NotStored keeps the one value from being written twice;
    // TBH_P_TAX below is declared likewise.
    b.String("STR_VRS", &T::STROMOVA_VRSTVA).NotStored();
    b.Float("PRO_P", &T::PRO_P);
    b.Bool("PRO_PMenit", &T::PRO_PMenit);
    b.String("PRO_NAL", &T::PRO_NAL);
    b.Integer("PRO_POC", &T::PRO_POC);
    b.Float("TV_P", &T::TV_P);
    b.Float("TV_P_TAX", &T::GetTV_P_TAX, &T::SetTV_P_TAX).NotStored();
    b.Bool("TV_PMenit", &T::TV_PMenit);
    b.String("TV_NAL", &T::TV_NAL);
    b.Integer("TV_POC", &T::TV_POC);
    b.Float("TO_P", &T::TO_P);
    b.Float("TO_P_TAX", &T::GetTO_P_TAX, &T::SetTO_P_TAX).NotStored();
    b.Bool("TO_PMenit", &T::TO_PMenit);
    b.String("TO_NAL", &T::GetTO_NAL, &T::SetTO_NAL);
    b.String("TO_DUVOD", &T::GetTO_DUVOD, &T::SetTO_DUVOD);
    b.String("TO_ZPUSOB", &T::GetTO_ZPUSOB, &T::SetTO_ZPUSOB);
    b.Float("TBH_P", &T::TBH_P);
    b.Float("TBH_P_TAX", &T::TBH_P).NotStored();
    b.Integer("ProcentoTBH", &T::ProcentoTBH);
    b.Float("TVYB_P", &T::TVYB_P);
    b.String("TVYB_NAL", &T::TVYB_NAL);
    b.Integer("ZP_TEZ_ST", &T::ZP_TEZ_ST);
    b.Integer("TER_TYP_ST", &T::TER_TYP_ST);
    b.Integer("NALEH_ST", &T::NALEH_ST);
    // These getters can answer with a fallback. Storing that unconditionally would turn it into
    // the storey's own value at the next load, hence the StoredIf conditions.
    b.Float("ZAL_P_TAX", &T::GetZAL_P_TAX, &T::SetZAL_P_TAX).StoredIf(&T::HasOwnZAL_P_TAX);
    b.String("ZAL_DRUH", &T::GetZAL_DRUH, &T::SetZAL_DRUH).StoredIf(&T::HasOwnZAL_DRUH);
    b.String("ChybaHSDlePhs", &T::ChybaHSDlePhs);
    b.Bool("PlochaZalesneniMenit", &T::PlochaZalesneniMenit);
    b.Float("Podil_TO_P", &T::Podil_TO_P);
    b.String("CeleOznaceni", &T::GetCeleOznaceni).NotStored();
    DeclareComputedValues(b);
    DeclareTableCodeNames(b, "TEtaz");
    DeclareAccessorsOfEtaz(b);
    DeclareListedRanges(b);
}

TEtaz::TEtaz() = default;

// Defined here and not in the header, because records_ is a unique_ptr to a class that the header
// only forward-declares, and deleting it needs the complete type.
TEtaz::~TEtaz() = default;

bool TEtaz::GetMaSmazany() const {
    // The child names must stay the ones that GetSmazanyZalesneniMN and GetSmazanyDrevinaMN use.
    // The sets are examined directly, since those getters would create them.
    return TLesniPrvek::GetMaSmazany() || holds(smazaneZalesneni_, "SmazanyZalesneniMN") ||
           holds(smazaneDreviny_, "SmazanyDrevinaMN");
}

void TEtaz::SetETAZ(const std::string& value) {
    // Normalised first, so that the name in the owner's set is the same text as the stored code.
    etaz_ = NormalizedDesignation(value);
    NameInOwnerSet(*this, etaz_);
}

std::string TEtaz::GetTO_NAL() const {
    // Only the reading is stripped; toNal_ keeps the text as it was set. The property reads
    // through this getter and so gives the stripped form too.
    return RemoveBlanks(toNal_);
}
std::string TEtaz::GetTO_DUVOD() const {
    return RemoveBlanks(toDuvod_);
}

std::string TEtaz::GetCeleOznaceni() const {
    return designation(OwnerPorostniSkupina(), " Etáž: ", etaz_);
}

TDrevinaMN* TEtaz::GetDrevinaMN() {
    // Creates the set when the storey has none, so even a read through GetDrevina or
    // DrevinaIndexem can add an empty set to the storey.
    return dreviny_.adoptOrEnsure(*this, "TDrevinaMN");
}
TZalesneniMN* TEtaz::GetZalesneniMN() {
    return zalesneni_.adoptOrEnsure(*this, "TZalesneniMN");
}
TDrevinaMN* TEtaz::DrevinaIfAny() const {
    // Adopting an existing child fills the member, which a const method may not do, hence the
    // casts. No set is created.
    return const_cast<ChildSet<TDrevinaMN>&>(dreviny_).adoptIfPresent(const_cast<TEtaz&>(*this),
                                                                      "TDrevinaMN");
}
TZalesneniMN* TEtaz::ZalesneniIfAny() const {
    return const_cast<ChildSet<TZalesneniMN>&>(zalesneni_)
        .adoptIfPresent(const_cast<TEtaz&>(*this), "TZalesneniMN");
}
TDrevina* TEtaz::SpeciesRowOf(const std::string& code, bool deadWood, const TDrevina* besides) const {
    std::string wanted = code;
    // The same two steps that SetDR_ZKR and GetDR_ZKR apply between them; without them a code in
    // another spelling would miss its row.
    NormalizeCode3(wanted);
    wanted = trim(wanted);
    // Only a PROC_SOUS of exactly 100 makes a dead-wood row. A row with 60 counts as living, so it
    // may stand beside a row of the same code with 100.
    for (TDrevina* row : RowsOf<TDrevina>(DrevinaIfAny()))
        if (row != besides && (row->PROC_SOUS == 100) == deadWood && row->GetDR_ZKR() == wanted) return row;
    return nullptr;
}
TDrevina* TEtaz::NewSpeciesRow(const std::string& code, bool deadWood, const TDrevina*& kept) {
    // Written on every call: null here means that no row stood in the way, whatever the method
    // returns.
    kept = SpeciesRowOf(code, deadWood);
    if (kept) return nullptr;
    TDrevinaMN* set = GetDrevinaMN();
    set->SetNovyPrvekVzdy(trim(code));
    auto* row = dynamic_cast<TDrevina*>(set->AktualniPrvek());
    // Stores the normalised code and renames the row, which was created under the merely trimmed
    // one. PROC_SOUS is not set here, so a caller that asked for dead wood has to set it to 100
    // itself, or later look-ups take the row for a living one.
    if (row) row->SetDR_ZKR(code);
    return row;
}
TDrevinaMN* TEtaz::GetSmazanyDrevinaMN() {
    // The deleted rows sit in a set of the same class as the live ones; only the child name tells
    // the two apart.
    return smazaneDreviny_.adoptOrEnsure(*this, "SmazanyDrevinaMN");
}
TZalesneniMN* TEtaz::GetSmazanyZalesneniMN() {
    return smazaneZalesneni_.adoptOrEnsure(*this, "SmazanyZalesneniMN");
}
TDrevina* TEtaz::GetDrevina() {
    // The unchecked cast relies on the TDrevinaMN constructor making TDrevina the element class.
    // Without a current row the result is null.
    return static_cast<TDrevina*>(GetDrevinaMN()->AktualniPrvek());
}
TZalesneni* TEtaz::GetZalesneni() {
    return static_cast<TZalesneni*>(GetZalesneniMN()->AktualniPrvek());
}
TElement* TEtaz::DrevinaIndexem(int index) {
    return GetDrevinaMN()->GetElement(index);
}
TElement* TEtaz::ZalesneniIndexem(int index) {
    return GetZalesneniMN()->GetElement(index);
}
TPorostniSkupina* TEtaz::OwnerPorostniSkupina() const {
    // The look-up is by class, which is what makes the static cast valid; a null result stays
    // null.
    return static_cast<TPorostniSkupina*>(OwnerOfClass(TPorostniSkupina::StaticClass()));
}

std::string TEtaz::RecordKey() const {
    TPorostniSkupina* group = OwnerPorostniSkupina();
    TPorost* stand = group ? group->OwnerPorost() : nullptr;
    TDilec* dilec = stand ? stand->OwnerDilec() : nullptr;
    TOddeleni* compartment = dilec ? dilec->OwnerOddeleni() : nullptr;
    // Compartment 12 gives "--12"; with the codes B, a, 3 and 1 the key is "--12Ba31". Without a
    // compartment the number part is "---0", and any other missing owner simply adds nothing.
    std::string key = PadLeft(std::to_string(compartment ? compartment->GetODD() : 0), 4, U'-');
    if (dilec) key += dilec->GetDIL();
    if (stand) key += stand->GetPOR();
    if (group) key += group->GetPSK();
    return key + etaz_;
}

TRadekLHEvidenceMN* TEtaz::GetRadekLHEvidenceMN() {
    // Once cut, the subset is returned as it is, without comparing the key again.
    if (records_) return records_.get();
    TLHC* unit = OwnerLHC();
    TRadekLHEvidenceMN* all = unit ? unit->GetRadekLHEvidenceMN() : nullptr;
    // Nothing is cached in this case, so a later call tries again once the storey belongs to a
    // unit with records.
    if (!all) return nullptr;
    const std::string key = RecordKey();
    // Created through the class of the unit's set, so the subset has the same run-time type, and
    // given the same activity table.
    auto* subset = static_cast<TRadekLHEvidenceMN*>(all->ClassType()->Create());
    subset->SetActivityTable(all->ActivityTable());
    // Ownership is taken before the rows are gathered, so an exception there does not leak the
    // subset.
    records_.reset(subset);
    all->CollectEqualRun(kRecordKey, key, *subset);
    // The subset follows the unit's current record when that belongs to this storey; otherwise it
    // is left with no current row.
    subset->SetAktualniPrvek(nullptr);
    if (all->GetCount() > 0)
        if (TElement* current = all->AktualniPrvek();
            current && current->GetPropertyAsString(kRecordKey) == key)
            subset->SetAktualniPrvek(current);
    return subset;
}

// ---- TDrevina ----

RUXA_DEFINE_CLASS(TDrevina, TLesniPrvek, kUnit)

void TDrevina::DeclareProperties(ClassBuilder& b) {
    using T = TDrevina;
    b.String("DR_ZKR", &T::GetDR_ZKR, &T::SetDR_ZKR);
    b.Integer("ZAST", &T::ZAST);
    b.Integer("TLOUSTKA", &T::TLOUSTKA);
    b.Integer("VYSKA", &T::VYSKA);
    b.Integer("BON_A", &T::GetBON_A, &T::SetBON_A);
    // The volume properties go through accessors because the fields hold volumes over bark. While
    // the debarked mode is on, a read or write by name carries the volume under bark instead.
    b.Integer("ZAS_TAB_HA", &T::GetZAS_TAB_HA, &T::SetZAS_TAB_HA);
    b.Integer("DR_ZAS_TAB", &T::GetZAS_TAB_HA, &T::SetZAS_TAB_HA).NotStored();
    b.Integer("DR_ZAS_HA", &T::GetDR_ZAS_HA, &T::SetDR_ZAS_HA);
    b.Integer("DR_ZAS_CEL", &T::GetDR_ZAS_CEL, &T::SetDR_ZAS_CEL);
    b.Integer("POCET_KMENU", &T::POCET_KMENU);
    b.Float("VYCETNI_ZAKLADNA", &T::VYCETNI_ZAKLADNA);
    b.String("GEN_KLAS", &T::GetGEN_KLAS, &T::SetGEN_KLAS);
    b.String("VYB_STR", &T::VYB_STR);
    b.String("DR_PUVOD", &T::DR_PUVOD);
    b.String("IMISE", &T::GetIMISE, &T::SetIMISE);
    b.Integer("PROC_SOUS", &T::PROC_SOUS);
    b.String("DR_KVAL", &T::DR_KVAL);
    // Reading does not give back what was written: the setter fills the field, but the getter
    // computes its own value.
    b.Integer("BON_R", &T::GetBON_R, &T::SetBON_R);
    b.Float("Vi", &T::Vi);
    b.Integer("METODA_ZJISTENI_PRIRUSTU", &T::METODA_ZJISTENI_PRIRUSTU);
    b.Integer("DR_CBP", &T::DR_CBP);
    b.Float("PLOCHA_DREVINY", &T::PLOCHA_DREVINY);
    b.Integer("POC_JEHL", &T::POC_JEHL);
    b.Integer("ROCNIKY_JEHLIC", &T::POC_JEHL).NotStored();
    b.String("ZPZADZAS", &T::ZPZADZAS);
    b.String("DR_STAV_ZPRAC", &T::DR_STAV_ZPRAC);
    b.Integer("DR_TV", &T::GetDR_TV, &T::SetDR_TV);
    b.Integer("N_ProcentoTV", &T::N_ProcentoTV);
    b.Integer("N_ObjemHaTV", &T::GetN_ObjemHaTV, &T::SetN_ObjemHaTV);
    b.String("ZpZadTV", &T::ZpZadTV);
    b.String("TV_STAV_ZPRAC", &T::TV_STAV_ZPRAC);
    b.Integer("DR_TO", &T::GetDR_TO, &T::SetDR_TO);
    b.String("ZpZadTO", &T::ZpZadTO);
    b.String("TO_STAV_ZPRAC", &T::TO_STAV_ZPRAC);
    b.Integer("DR_TVYB", &T::DR_TVYB);
    b.String("ZDR_REP", &T::ZDR_REP);
    b.Integer("GEN_PUVOD", &T::GEN_PUVOD);
    b.String("GEN_PUVOD_OBLAST", &T::GEN_PUVOD_OBLAST);
    b.Integer("RS_KLON", &T::RS_KLON);
    b.Integer("HK", &T::HK);
    b.Integer("Volny", &T::Volny);
    b.Bool("JedinaProTO_P", &T::JedinaProTO_P);
    b.Bool("JedinaProTV_P", &T::JedinaProTV_P);
    // NotStored, since the damage sets are children of the row and not values of it. Reading one
    // of these properties creates the set when it is missing.
    b.Object("PoskozeniMN", &T::GetPoskozeniMN).NotStored();
    b.Object("SmazanyPoskozeniMN", &T::GetSmazanyPoskozeniMN).NotStored();
    b.Object("Poskozeni", &T::GetPoskozeni).NotStored();
    b.String("CeleOznaceni", &T::GetCeleOznaceni).NotStored();
    DeclareComputedValues(b);
    DeclareTableCodeNames(b, "TDrevina");
    DeclareAccessorsOfDrevina(b);
    DeclareListedRanges(b);
}

bool TDrevina::GetMaSmazany() const {
    return TLesniPrvek::GetMaSmazany() || holds(smazanaPoskozeni_, "SmazanyPoskozeniMN");
}

std::string TDrevina::GetDR_ZKR() const {
    // The normalised code may carry blanks, so comparisons use this trimmed form; StoredDR_ZKR
    // gives the code as held.
    return trim(drZkr_);
}

void TDrevina::SetDR_ZKR(const std::string& value) {
    drZkr_ = value;
    NormalizeCode3(drZkr_);
    // The set gets the normalised code untrimmed, exactly as drZkr_ holds it.
    NameInOwnerSet(*this, drZkr_);
}

std::string TDrevina::GetCeleOznaceni() const {
    return designation(OwnerEtaz(), " Drev: ", GetDR_ZKR());
}

TPoskozeniMN* TDrevina::GetPoskozeniMN() {
    return poskozeni_.adoptOrEnsure(*this);
}
TPoskozeniMN* TDrevina::GetSmazanyPoskozeniMN() {
    return smazanaPoskozeni_.adoptOrEnsure(*this, "SmazanyPoskozeniMN");
}
TPoskozeni* TDrevina::GetPoskozeni() {
    return static_cast<TPoskozeni*>(GetPoskozeniMN()->AktualniPrvek());
}
TElement* TDrevina::PoskozeniIndexem(int index) {
    return GetPoskozeniMN()->GetElement(index);
}
TEtaz* TDrevina::OwnerEtaz() const {
    return static_cast<TEtaz*>(OwnerOfClass(TEtaz::StaticClass()));
}

// ---- TZalesneni ----

RUXA_DEFINE_CLASS(TZalesneni, TLesniPrvek, kUnit)

void TZalesneni::DeclareProperties(ClassBuilder& b) {
    using T = TZalesneni;
    b.String("ZAL_DRUH", &T::ZAL_DRUH);
    b.Float("ZAL_P", &T::ZAL_P);
    b.String("ZAL_DR", &T::GetZAL_DR, &T::SetZAL_DR);
    b.Integer("ZAL_DR_P", &T::ZAL_DR_P);
    b.Integer("ZpZadZal", &T::ZpZadZal);
    b.String("CeleOznaceni", &T::GetCeleOznaceni).NotStored();
    DeclareComputedValues(b);
    DeclareTableCodeNames(b, "TZalesneni");
    DeclareAccessorsOfZalesneni(b);
    DeclareListedRanges(b);
}

std::string TZalesneni::GetZAL_DR() const {
    return trim(zalDr_);
}
// Handles the code as TDrevina::SetDR_ZKR does, so species and afforestation codes can be compared
// with each other.
void TZalesneni::SetZAL_DR(const std::string& value) {
    zalDr_ = value;
    NormalizeCode3(zalDr_);
    NameInOwnerSet(*this, zalDr_);
}
std::string TZalesneni::GetCeleOznaceni() const {
    return designation(OwnerEtaz(), " Zales: ", GetZAL_DR());
}
TEtaz* TZalesneni::OwnerEtaz() const {
    return static_cast<TEtaz*>(OwnerOfClass(TEtaz::StaticClass()));
}

// ---- TPoskozeni ----

RUXA_DEFINE_CLASS(TPoskozeni, TLesniPrvek, kUnit)

void TPoskozeni::DeclareProperties(ClassBuilder& b) {
    using T = TPoskozeni;
    b.Integer("POSKOZ_D", &T::GetPOSKOZ_D, &T::SetPOSKOZ_D);
    b.Integer("POSKOZ_R", &T::POSKOZ_R);
    b.Integer("POSKOZ_ST", &T::POSKOZ_ST);
    b.String("CeleOznaceni", &T::GetCeleOznaceni).NotStored();
    DeclareComputedValues(b);
    DeclareTableCodeNames(b, "TPoskozeni");
    DeclareAccessorsOfPoskozeni(b);
}

void TPoskozeni::SetPOSKOZ_D(int32_t value) {
    poskozD_ = value;
    // The set names its rows by text, so the number is passed in decimal form and needs no
    // normalising.
    NameInOwnerSet(*this, std::to_string(value));
}
std::string TPoskozeni::GetCeleOznaceni() const {
    return designation(OwnerDrevina(), " Posk: ", std::to_string(poskozD_));
}
TDrevina* TPoskozeni::OwnerDrevina() const {
    return static_cast<TDrevina*>(OwnerOfClass(TDrevina::StaticClass()));
}

// ---- The sets ----

RUXA_DEFINE_CLASS(TEtazMN, TLesniMnozina, kUnit)
void TEtazMN::DeclareProperties(ClassBuilder&) {}
TEtazMN::TEtazMN() {
    // The element class decides what rows the set creates, and the static casts from its current
    // row depend on it.
    SetElementClass(TEtaz::StaticClass());
    PredponaName = "ETAZ";
}
void TEtazMN::SetNovyPrvek(const std::string& value) {
    // Has to match the normalising in TEtaz::SetETAZ, because rows are named by that form; a raw
    // code could miss an existing storey or create a second one.
    TLesniMnozina::SetNovyPrvek(NormalizedDesignation(value));
}
void TEtazMN::SetJmenoAktualnihoPrvku(const std::string& value) {
    TLesniMnozina::SetJmenoAktualnihoPrvku(NormalizedDesignation(value));
}

RUXA_DEFINE_CLASS(TDrevinaMN, TLesniMnozina, kUnit)
void TDrevinaMN::DeclareProperties(ClassBuilder& b) {
    DeclareComputedValues(b);
}
// Unlike TEtazMN, this set does not normalise the names it is given; the species code gets its
// final form in SetDR_ZKR.
TDrevinaMN::TDrevinaMN() {
    SetElementClass(TDrevina::StaticClass());
    PredponaName = "DREV";
}

RUXA_DEFINE_CLASS(TZalesneniMN, TLesniMnozina, kUnit)
void TZalesneniMN::DeclareProperties(ClassBuilder& b) {
    b.Object("Zalesneni", &TZalesneniMN::GetZalesneni).NotStored();
    DeclareComputedValues(b);
}
TZalesneniMN::TZalesneniMN() {
    SetElementClass(TZalesneni::StaticClass());
    PredponaName = "ZAL";
}
TZalesneni* TZalesneniMN::GetZalesneni() const {
    // Null while no row is current.
    return static_cast<TZalesneni*>(AktualniPrvek());
}

RUXA_DEFINE_CLASS(TPoskozeniMN, TLesniMnozina, kUnit)
void TPoskozeniMN::DeclareProperties(ClassBuilder&) {}
TPoskozeniMN::TPoskozeniMN() {
    SetElementClass(TPoskozeni::StaticClass());
    PredponaName = "POSK";
}
TPoskozeni* TPoskozeniMN::GetPoskozeni() const {
    return static_cast<TPoskozeni*>(AktualniPrvek());
}

void RemoveZalesneni(TEtaz& storey, TZalesneni& row) {
    // The deleted set is passed as a callable, so that it is created only if the row really has to
    // be moved there. The row may be freed by this call, so the caller must not use it afterwards.
    RemoveIntoDeletedTwin(
        storey, storey.GetZalesneniMN(), [&] { return storey.GetSmazanyZalesneniMN(); }, row);
}

} // namespace ruxa
