/*
 * Links unit, compartment, sub-compartment and stand through child sets that are taken over or
 * made at first access, except the management records, and declares the properties by which each
 * level is reached by name. Setting a code also renames the element, and the lookups by code find
 * it by that name. Deleted children sit in sets of their own beside the live ones. The owner
 * transformation runs through all the lower levels: it gathers rows per sub-compartment, copies
 * their owner codes to the stands, and only then asks the owner register, because the register is
 * asked with those codes.
 */
#include "model/unit_levels.h"
#include "model/code_name_table.h"

#include <stdexcept>

#include "codelists/designations.h"
#include "codelists/text_helpers.h"
#include "model/code_list_elements.h"
#include "model/management_records.h"
#include "model/model_messages.h"
#include "model/model_settings.h"
#include "model/multi_valued_codes.h"
#include "model/owner_register.h"
#include "model/stand_accessors.h"
#include "model/stand_parts.h"
#include "model/value_ranges.h"
#include "platform/dialogs.h"
#include "platform/text.h"

namespace ruxa {

namespace {
constexpr const char* kUnit = "LesniPrvek";

// Names an element in its set; outside a set with the fallback prefix, a blank and the code.
void renameInSet(TObecnyLesniPrvek& element, const std::string& code, const char* outsidePrefix) {
    // With a null prefix an element outside a set keeps its old name.
    if (!NameInOwnerSet(element, code) && outsidePrefix)
        element.SetName(std::string(outsidePrefix) + " " + code);
}

// The element of a set found by its code, the set's current element left as it was (none when
// there was none).
TElement* lookUpKeepingCurrent(TLesniMnozina& set, const std::string& code) {
    // The search works by moving the set's current element, so its name is kept for the way back.
    // "Ahoj" stands for no current element and must therefore never be the name of an element in
    // the set.
    const std::string remembered = set.AktualniPrvek() ? set.GetJmenoAktualnihoPrvku() : "Ahoj";
    set.SetJmenoAktualnihoPrvku(code);
    // Has to be read before the next line moves the current element back.
    TElement* found = set.AktualniPrvek();
    set.SetJmenoAktualnihoPrvku(remembered);
    return found;
}

template <class S> void eachPart(S* set, void (*f)(TLesniPlosnyPrvek&)) {
    // A null set counts as one without parts, which lets callers pass the result of adoptIfPresent
    // unchecked. Elements of another class are passed over.
    if (!set) return;
    for (TElement* e : set->Elements())
        if (auto* part = ElementAs<TLesniPlosnyPrvek>(e)) f(*part);
}
} // namespace

// ---- TLHC ----

RUXA_DEFINE_CLASS(TLHC, TLesniSlozenyPrvek, kUnit)

void TLHC::DeclareProperties(ClassBuilder& b) {
    using T = TLHC;
    b.Integer("LHC_KOD", &T::LHC_KOD);
    b.Integer("LHC_KOD_ID", &T::LHC_KOD_ID);
    b.String("LHC_NAZ", &T::LHC_NAZ);
    b.String("LHP_OD", &T::LHP_OD);
    // A second name for the field behind LHP_OD. NotStored keeps one value from being stored under
    // two names; the other LHO_ names paired with an LHP_ field work the same way.
    b.String("LHO_OD", &T::LHP_OD).NotStored();
    b.String("LHP_DO", &T::LHP_DO);
    b.String("LHO_DO", &T::LHP_DO).NotStored();
    b.String("PUVOD_DAT", &T::PUVOD_DAT);
    // The getter turns an empty code into "0", so the condition looks at the field itself. An
    // empty code thus reads as "0" without that "0" being stored.
    b.String("Dwel_KOD", &T::GetDwel_KOD, &T::SetDwel_KOD).StoredIf(&T::HasOwnDwel_KOD);
    b.Integer("ETAT_TO", &T::ETAT_TO);
    b.Integer("ETAT_TV", &T::ETAT_TV);
    b.Integer("ETAT", &T::ETAT);
    b.String("LHP_TAX", &T::LHP_TAX);
    b.String("LHO_TAX", &T::LHP_TAX).NotStored();
    b.Integer("ETAT_TVYB", &T::ETAT_TVYB);
    b.String("LHP_Z_OD", &T::LHP_Z_OD);
    b.String("LHO_Z_OD", &T::LHP_Z_OD).NotStored();
    b.String("LHP_Z_DO", &T::LHP_Z_DO);
    b.String("LHO_Z_DO", &T::LHP_Z_DO).NotStored();
    b.String("LHP_Z_TAX", &T::LHP_Z_TAX);
    b.String("LHO_Z_TAX", &T::LHP_Z_TAX).NotStored();
    b.Integer("TEZ_PROC", &T::TEZ_PROC);
    b.Integer("NOR_PAS", &T::NOR_PAS);
    b.Integer("LHC_PN_PRO", &T::LHC_PN_PRO);
    b.Integer("LHC_IND", &T::LHC_IND);
    b.Integer("LHC_IND_TV", &T::LHC_IND_TV);
    b.Integer("LHC_IND_TO", &T::LHC_IND_TO);
    b.Integer("LHC_MAX", &T::LHC_MAX);
    b.String("LHP_LIC", &T::LHP_LIC);
    b.String("LHO_LIC", &T::LHP_LIC).NotStored();
    b.String("LHP_Z_LIC", &T::LHP_Z_LIC);
    b.String("LHO_Z_LIC", &T::LHP_Z_LIC).NotStored();
    b.Float("MVYCH_DO40", &T::MVYCH_DO40);
    b.Float("VYCH_DO40", &T::VYCH_DO40);
    b.Integer("LHP_NEZDAR", &T::LHP_NEZDAR);
    b.Integer("LHO_NEZDAR", &T::LHP_NEZDAR).NotStored();
    b.String("KU_DATUM", &T::KU_DATUM);
    // The names stand in the order of the enum values 0, 1 and 2; a new value needs its name at
    // the same position.
    b.Enum("ZpusobVyplneniPovinnehoMZD", {"normalne", "dleDorvany", "dleMitrenky2011"},
           &T::ZpusobVyplneniPovinnehoMZD);
    b.Bool("VerzeProPark1", &T::VerzeProPark1);
    b.Bool("VerzeProLorvik", &T::VerzeProLorvik);
    b.Bool("VerzeProBresk", &T::VerzeProBresk);
    b.Bool("VerzeProTormanov", &T::VerzeProTormanov);
    b.Bool("ExportProQst", &T::ExportProQst);
    b.String("LHO", &T::GetLHO, &T::SetLHO);
    DeclareAccessorsOfLHC(b);
    DeclareListedRanges(b);
}

TLHC::TLHC() = default;

// The constructor of TOddeleniMN does not set the one-element flag, so it is set here the first
// time the set is taken over or made. Later calls return early and leave the flag alone.
TOddeleniMN* TLHC::GetOddeleniMN() {
    if (TOddeleniMN* set = oddeleni_.get()) return set;
    TOddeleniMN* set = oddeleni_.adoptOrEnsure(*this);
    set->NechavatJenJedenPrvek = true;
    return set;
}

TOddeleni* TLHC::GetOddeleni() {
    return static_cast<TOddeleni*>(GetOddeleniMN()->AktualniPrvek());
}

// The set read from a model file with the unit is taken; none is made.
TRadekLHEvidenceMN* TLHC::GetRadekLHEvidenceMN() const {
    // records_ is mutable so that this const getter can take over a set it finds among the
    // children.
    return records_.adoptIfPresent(*this);
}

// Replaces the set and frees the old one; null just removes it. The old set is fetched through the
// getter so that one read from a model file is found and freed too.
void TLHC::SetRadekLHEvidenceMN(TRadekLHEvidenceMN* records) {
    TRadekLHEvidenceMN* old = GetRadekLHEvidenceMN();
    // Passing the set already held must end here, or it would be freed and then assigned again.
    if (old == records) return;
    if (old) FreeElement(old);
    records_.assign(records);
    if (records) SetNextElement(records);
}

// Blanks and case do not matter: " a " gives "A", while "x" or an empty text gives "N". Until the
// first call the value is empty, neither of the two.
void TLHC::SetLHO(const std::string& value) {
    lho_ = upperAscii(RemoveBlanks(value)) == "A" ? "A" : "N";
}

// ---- TOddeleni ----

RUXA_DEFINE_CLASS(TOddeleni, TLesniSlozenyPrvek, kUnit)

void TOddeleni::DeclareProperties(ClassBuilder& b) {
    using T = TOddeleni;
    b.Bool("Ulozeno", &T::Ulozeno);
    b.Integer("ODD", &T::GetODD, &T::SetODD);
    // Reading one of these set properties goes through its getter and so makes the set if the
    // compartment has none.
    b.Object("DilecMN", &T::GetDilecMN).NotStored();
    b.Object("SmazanyDilecMN", &T::GetSmazanyDilecMN).NotStored();
    b.Integer("ODD_ID", &T::RId).NotStored();
    b.Object("Dilec", &T::GetDilec).NotStored();
    b.Integer("OwnerLHC_KOD", &T::GetOwnerLHC_KOD).NotStored();
    b.String("OwnerLHC_NAZ", &T::GetOwnerLHC_NAZ).NotStored();
}

TOddeleni::TOddeleni() {
    Puvodni_oznaceni = "-1";
}

bool TOddeleni::GetMaSmazany() const {
    // Asks about the deleted set without going through GetSmazanyDilecMN, which would make one
    // just to answer.
    return TLesniPrvek::GetMaSmazany() || holds(smazaneDilce_, "SmazanyDilecMN");
}

// The name is the number as decimal text, 12 becoming "12". Outside a set the name stays as it
// was, since no fallback prefix is used here, unlike in SetDIL.
void TOddeleni::SetODD(int32_t value) {
    odd_ = value;
    NameInOwnerSet(*this, std::to_string(value));
}

// The steps reached are named in the message of a failure.
TDilecMN* TOddeleni::GetDilecMN() {
    // "0" means the failure came while looking at the set already held, "1" while taking over or
    // making one. Callers have to expect null after a failure, as the lookups below do.
    std::string step = "0";
    try {
        if (TDilecMN* set = dilce_.get()) return set;
        step = "1";
        TDilecMN* set = dilce_.adoptOrEnsure(*this);
        step = "6";
        return set;
    } catch (const std::exception&) {
        dialogs().showMessage(model_messages::SubCompartmentSetFailed(step));
        return nullptr;
    }
}

TDilecMN* TOddeleni::GetSmazanyDilecMN() {
    // Live and deleted sub-compartments use the same set class, so the child's name tells the two
    // apart. GetMaSmazany asks with the same name, and both must change together.
    return smazaneDilce_.adoptOrEnsure(*this, "SmazanyDilecMN");
}

TDilec* TOddeleni::GetDilec() {
    TDilecMN* set = GetDilecMN();
    return set ? static_cast<TDilec*>(set->AktualniPrvek()) : nullptr;
}

TElement* TOddeleni::DilecIndexem(int index) {
    TDilecMN* set = GetDilecMN();
    return set ? set->GetElement(index) : nullptr;
}

// Null means either that the set could not be had or that no sub-compartment has this code.
TDilec* TOddeleni::DilecJmenem(const std::string& dil) {
    TDilecMN* set = GetDilecMN();
    return set ? static_cast<TDilec*>(lookUpKeepingCurrent(*set, dil)) : nullptr;
}

// A 0 does not prove that the owner is missing, as it is also the default of LHC_KOD.
int32_t TOddeleni::GetOwnerLHC_KOD() const {
    TLHC* unit = OwnerLHC();
    return unit ? unit->LHC_KOD : 0;
}

std::string TOddeleni::GetOwnerLHC_NAZ() const {
    TLHC* unit = OwnerLHC();
    return unit ? unit->LHC_NAZ : std::string();
}

// Works in three passes: the rows of this compartment are gathered under their sub-compartments,
// each group is written to the stands, and the register is asked for every stand. The third pass
// also runs when no row was found.
void TOddeleni::ApplyOwnerTransformation(TOddeleni* compartment, TLesniMnozina& rows) {
    if (!compartment || !modelSettings().OwnerTransformationMode) return;
    TDilecMN* subCompartments = compartment->GetDilecMN();
    if (!subCompartments) return;
    int32_t first = 0, count = 0;
    // The rows must be sorted by ODD, so that those of one compartment lie together. With first 4
    // and count 3, rows 4, 5 and 6 are used.
    rows.FindIntRange("ODD", compartment->GetODD(), first, count);
    if (auto* list = ElementAs<TTransforDleMajiteleMN>(&rows)) list->SetFoundRange(first, count);
    if (count > 0) {
        for (int32_t i = first; i < first + count; ++i) {
            TElement* row = rows.GetElement(i);
            const std::string dil = row->GetPropertyAsString("DIL");
            TDilec* dilec = compartment->DilecJmenem(dil);
            if (!dilec) {
                // One row with an unknown sub-compartment ends the whole call. As this pass only
                // gathers rows, no stand has been changed by then.
                dialogs().showMessage(
                    model_messages::TransformationMissingSubCompartment(compartment->GetODD(), dil));
                return;
            }
            dilec->EnsurePendingTransformations(rows).SetNextElement(row);
        }
        // Only sub-compartments that were given rows take part; the others have no pending set.
        for (TElement* e : subCompartments->Elements()) {
            auto* dilec = ElementAs<TDilec>(e);
            TLesniMnozina* pending = dilec ? dilec->PendingTransformations() : nullptr;
            if (!pending) continue;
            for (TElement* row : pending->Elements()) {
                const std::string por = row->GetPropertyAsString("POR");
                // A row without a stand code names no stand to write to and is passed over without
                // a message.
                if (por.empty()) continue;
                if (TPorost* stand = dilec->PorostJmenem(por)) {
                    // Both values feed the register lookup further down, so they must be in place
                    // before it.
                    stand->MAJ_KOD = row->GetPropertyAsString("MAJ_KOD");
                    stand->MAJ_DRUH = row->GetPropertyAsInteger("MAJ_DRUH");
                } else {
                    // Unlike an unknown sub-compartment, an unknown stand costs only its own row;
                    // the loop goes on.
                    dialogs().showMessage(
                        model_messages::TransformationMissingStand(dilec->GetCeleOznaceni(), por));
                }
            }
            if (pending->GetCount() > 0) {
                // Where rows were handled, the first stand becomes current whichever was current
                // before, or none if there are no stands.
                TPorostMN* stands = dilec->GetPorostMN();
                stands->SetAktualniPrvek(stands->GetCount() > 0 ? stands->GetElement(0) : nullptr);
            }
            // Dropped so that a later run starts with an empty group.
            dilec->FreePendingTransformations();
        }
    }
    // The forest manager of every stand, from the owner register.
    for (TElement* e : subCompartments->Elements()) {
        // Covers stands without an owner row as well; they are looked up with the MAJ_DRUH and
        // MAJ_KOD they already had.
        auto* dilec = ElementAs<TDilec>(e);
        if (!dilec) continue;
        for (TElement* s : dilec->GetPorostMN()->Elements()) {
            auto* stand = ElementAs<TPorost>(s);
            if (!stand) continue;
            TCiselKadex* root = compartment->GetciselKadexOwnEnt();
            if (!root) {
                dialogs().showMessage(model_messages::CodeListsMissing());
                continue;
            }
            std::string manager = root->GetmajetkyMN()->OlhOfOwnerStand(std::to_string(stand->MAJ_DRUH),
                                                                        stand->MAJ_KOD, compartment->GetODD(),
                                                                        dilec->GetDIL(), stand->GetPOR(), "");
            // A blank answer leaves the manager already recorded. Blanks are removed only for the
            // test; the answer is stored as it came.
            if (!RemoveBlanks(manager).empty()) stand->OLH_98n = manager;
        }
    }
}

// ---- TDilec ----

RUXA_DEFINE_CLASS(TDilec, TLesniSlozenyPrvek, kUnit)

void TDilec::DeclareProperties(ClassBuilder& b) {
    using T = TDilec;
    b.String("DIL", &T::GetDIL, &T::SetDIL);
    b.String("CeleOznaceni", &T::GetCeleOznaceni).NotStored();
    b.String("CeleOznaceniKratce", &T::GetCeleOznaceniKratce).NotStored();
}

TDilec::TDilec() = default;
TDilec::~TDilec() = default;

bool TDilec::GetMaSmazany() const {
    return TLesniPrvek::GetMaSmazany() || holds(smazanePorosty_, "SmazanyPorostMN");
}

// Outside a set the code "B" gives the name "DIL B". Blank codes are accepted here, unlike in
// SetPOR.
void TDilec::SetDIL(const std::string& value) {
    dil_ = value;
    renameInSet(*this, value, "DIL");
}

// Starts with the compartment's name, whereas the short form starts with its number: ODD 12 and
// DIL "B" give "12B" there. Without a compartment both give the bare code.
std::string TDilec::GetCeleOznaceni() const {
    TOddeleni* compartment = OwnerOddeleni();
    return compartment ? compartment->GetName() + dil_ : dil_;
}

std::string TDilec::GetCeleOznaceniKratce() const {
    TOddeleni* compartment = OwnerOddeleni();
    return compartment ? std::to_string(compartment->GetODD()) + dil_ : dil_;
}

TPorostMN* TDilec::GetPorostMN() {
    return porosty_.adoptOrEnsure(*this);
}
TPorostMN* TDilec::GetSmazanyPorostMN() {
    // The name separates this set from the live one of the same class.
    return smazanePorosty_.adoptOrEnsure(*this, "SmazanyPorostMN");
}
TPorost* TDilec::GetPorost() {
    return static_cast<TPorost*>(GetPorostMN()->AktualniPrvek());
}
TElement* TDilec::PorostIndexem(int index) {
    return GetPorostMN()->GetElement(index);
}
TPorost* TDilec::PorostJmenem(const std::string& por) {
    return static_cast<TPorost*>(lookUpKeepingCurrent(*GetPorostMN(), por));
}
TOddeleni* TDilec::OwnerOddeleni() const {
    // The cast holds because the owner is searched for by this very class; null when there is
    // none.
    return static_cast<TOddeleni*>(OwnerOfClass(TOddeleni::StaticClass()));
}

// The set is made with the class of the given one, so it suits the same kind of rows. The argument
// matters only when no set is pending; otherwise the existing one is returned.
TLesniMnozina& TDilec::EnsurePendingTransformations(const TLesniMnozina& like) {
    if (!pending_) pending_.reset(static_cast<TLesniMnozina*>(like.ClassType()->Create()));
    return *pending_;
}

// ---- TPorost ----

RUXA_DEFINE_CLASS(TPorost, TLesniSlozenyPrvek, kUnit)

void TPorost::DeclareProperties(ClassBuilder& b) {
    using T = TPorost;
    b.String("POR", &T::GetPOR, &T::SetPOR);
    b.String("PAS_OHR", &T::GetPAS_OHR, &T::SetPAS_OHR);
    // The same value under a second name, not stored twice; ZONACE and EVCISLO_ZONY below are
    // second names too.
    b.String("PAS_OHR_XML", &T::GetPAS_OHR, &T::SetPAS_OHR).NotStored();
    b.String("LES_OBL", &T::GetLES_OBL, &T::SetLES_OBL);
    b.String("LES_PODOBL", &T::GetLES_PODOBL, &T::SetLES_PODOBL);
    b.Integer("KAT_SPEC", &T::KAT_SPEC);
    b.String("MAJ_KOD", &T::MAJ_KOD);
    b.Integer("MAJ_DRUH", &T::MAJ_DRUH);
    b.String("SDR_POR", &T::SDR_POR);
    b.String("DRUH_POZ", &T::DRUH_POZ);
    b.String("OLH_98n", &T::OLH_98n);
    b.String("HIST_ROZD", &T::HIST_ROZD);
    b.Integer("HIST_LHC", &T::HIST_LHC);
    b.String("HIST_LHPOD", &T::HIST_LHPOD);
    b.String("KATEG_ST", &T::KATEG_ST);
    b.Integer("DRUH_UZIV_ST", &T::DRUH_UZIV_ST);
    b.String("TER_SK_POR_ST", &T::TER_SK_POR_ST);
    b.String("PODZONA", &T::PODZONA);
    b.String("ZONACE", &T::PODZONA).NotStored();
    b.Integer("CISLO_ZONY", &T::CISLO_ZONY);
    b.Integer("EVCISLO_ZONY", &T::CISLO_ZONY).NotStored();
    b.String("CeleOznaceni", &T::GetCeleOznaceni).NotStored();
    b.String("CeleOznaceniKratce", &T::GetCeleOznaceniKratce).NotStored();
    DeclareComputedValues(b);
    DeclareAreaSums(b);
    DeclareCodeNames(b);
    DeclareStandTableValues(b);
    DeclareTableCodeNames(b, "TPorost");
    DeclareAccessorsOfPorost(b);
}

TPorost::TPorost() = default;

bool TPorost::GetMaSmazany() const {
    return TLesniPrvek::GetMaSmazany() || holds(smazaneSkupiny_, "SmazanyPorostniSkupinaMN") ||
           holds(smazaneBezlesi_, "SmazanyBezlesiMN") || holds(smazaneJine_, "SmazanyJinyPozemekMN") ||
           holds(smazaneOstatni_, "SmazanyOstatniMN");
}

void TPorost::SetPOR(const std::string& value) {
    // A blank value leaves both code and name as they were. The trimming serves only this test, so
    // blanks around a real code are kept.
    if (trim(value).empty()) return;
    por_ = value;
    renameInSet(*this, value, "POR");
}

// The field keeps the text as set and is tidied at each reading: " 1 a" is read as "1A".
std::string TPorost::GetPAS_OHR() const {
    return upperAscii(RemoveBlanks(pasOhr_));
}

std::string TPorost::GetLES_OBL() {
    // Shortens only what is read, not the field: "abc" is given as "ab " for kind 6, and as "abc"
    // for other kinds.
    if (GetDataKind() == 6) return charLeft(lesObl_, 2) + " ";
    return lesObl_;
}
// Normalized in place when set, so the field no longer holds the text as given, unlike PAS_OHR,
// which is tidied on reading.
void TPorost::SetLES_OBL(const std::string& value) {
    lesObl_ = value;
    NormalizeCodeRight(lesObl_);
}
void TPorost::SetLES_PODOBL(const std::string& value) {
    lesPodobl_ = value;
    NormalizeCodeRight(lesPodobl_);
}

std::string TPorost::GetCeleOznaceni() const {
    TDilec* dilec = OwnerDilec();
    return "Porost: " + (dilec ? dilec->GetCeleOznaceni() : std::string()) + por_;
}
// ODD 12, DIL "B" and POR "a" give "12Ba". The long form puts "Porost: " in front and uses the
// compartment's name.
std::string TPorost::GetCeleOznaceniKratce() const {
    TDilec* dilec = OwnerDilec();
    return (dilec ? dilec->GetCeleOznaceniKratce() : std::string()) + por_;
}

TPorostniSkupinaMN* TPorost::GetPorostniSkupinaMN() {
    return skupiny_.adoptOrEnsure(*this);
}
TBezlesiMN* TPorost::GetBezlesiMN() {
    return bezlesi_.adoptOrEnsure(*this);
}
TJinyPozemekMN* TPorost::GetJinyPozemekMN() {
    return jine_.adoptOrEnsure(*this);
}
TOstatniMN* TPorost::GetOstatniMN() {
    return ostatni_.adoptOrEnsure(*this);
}
// The four deleted sets share their classes with the live ones and are told apart by these names,
// which GetMaSmazany uses as well.
TPorostniSkupinaMN* TPorost::GetSmazanyPorostniSkupinaMN() {
    return smazaneSkupiny_.adoptOrEnsure(*this, "SmazanyPorostniSkupinaMN");
}
TBezlesiMN* TPorost::GetSmazanyBezlesiMN() {
    return smazaneBezlesi_.adoptOrEnsure(*this, "SmazanyBezlesiMN");
}
TJinyPozemekMN* TPorost::GetSmazanyJinyPozemekMN() {
    return smazaneJine_.adoptOrEnsure(*this, "SmazanyJinyPozemekMN");
}
TOstatniMN* TPorost::GetSmazanyOstatniMN() {
    return smazaneOstatni_.adoptOrEnsure(*this, "SmazanyOstatniMN");
}
// Makes an empty set if the stand has none, and gives null while no group is current. The three
// getters below behave alike.
TPorostniSkupina* TPorost::GetPorostniSkupina() {
    return static_cast<TPorostniSkupina*>(GetPorostniSkupinaMN()->AktualniPrvek());
}
TBezlesi* TPorost::GetBezlesi() {
    return static_cast<TBezlesi*>(GetBezlesiMN()->AktualniPrvek());
}
TJinyPozemek* TPorost::GetJinyPozemek() {
    return static_cast<TJinyPozemek*>(GetJinyPozemekMN()->AktualniPrvek());
}
TOstatni* TPorost::GetOstatni() {
    return static_cast<TOstatni*>(GetOstatniMN()->AktualniPrvek());
}
TElement* TPorost::PorostniSkupinaIndexem(int index) {
    return GetPorostniSkupinaMN()->GetElement(index);
}
TElement* TPorost::BezlesiIndexem(int index) {
    return GetBezlesiMN()->GetElement(index);
}
TElement* TPorost::JinyPozemekIndexem(int index) {
    return GetJinyPozemekMN()->GetElement(index);
}
TElement* TPorost::OstatniIndexem(int index) {
    return GetOstatniMN()->GetElement(index);
}
TDilec* TPorost::OwnerDilec() const {
    return static_cast<TDilec*>(OwnerOfClass(TDilec::StaticClass()));
}

// Uses adoptIfPresent instead of the set getters, so that a stand does not gain empty sets merely
// by being cleaned.
void TPorost::RemoveZeroProtectionCodesOfParts() {
    // Must stay without captures, as eachPart takes a plain function pointer.
    auto clean = [](TLesniPlosnyPrvek& part) { part.RemoveZeroProtectionCodes(); };
    eachPart(skupiny_.adoptIfPresent(*this), clean);
    eachPart(bezlesi_.adoptIfPresent(*this), clean);
    eachPart(jine_.adoptIfPresent(*this), clean);
    eachPart(ostatni_.adoptIfPresent(*this), clean);
}

// ---- The sets ----

RUXA_DEFINE_CLASS(TOddeleniMN, TLesniMnozina, kUnit)
void TOddeleniMN::DeclareProperties(ClassBuilder&) {}
// The element class is the base TOddeleni, while the class to create is TOddeleniMoje, so new
// elements get the class name used in model files. The sets of sub-compartments and stands follow
// the same pattern.
TOddeleniMN::TOddeleniMN() {
    SetElementClass(TOddeleni::StaticClass());
    SetCreatedClass(TOddeleniMoje::StaticClass());
    PredponaName = "ODD";
}

RUXA_DEFINE_CLASS(TDilecMN, TLesniMnozina, kUnit)
void TDilecMN::DeclareProperties(ClassBuilder&) {}
TDilecMN::TDilecMN() {
    SetElementClass(TDilec::StaticClass());
    SetCreatedClass(TDilecMoje::StaticClass());
    PredponaName = "DIL";
}

RUXA_DEFINE_CLASS(TPorostMN, TLesniMnozina, kUnit)
void TPorostMN::DeclareProperties(ClassBuilder&) {}
TPorostMN::TPorostMN() {
    SetElementClass(TPorost::StaticClass());
    SetCreatedClass(TPorostMoje::StaticClass());
    PredponaName = "POR";
}

// This and the next three classes declare no properties of their own; they are registered so that
// their names exist as classes.
RUXA_DEFINE_CLASS(TLHCMoje, TLHC, kUnit)
void TLHCMoje::DeclareProperties(ClassBuilder&) {}
RUXA_DEFINE_CLASS(TOddeleniMoje, TOddeleni, kUnit)
void TOddeleniMoje::DeclareProperties(ClassBuilder&) {}
RUXA_DEFINE_CLASS(TDilecMoje, TDilec, kUnit)
void TDilecMoje::DeclareProperties(ClassBuilder&) {}
RUXA_DEFINE_CLASS(TPorostMoje, TPorost, kUnit)
void TPorostMoje::DeclareProperties(ClassBuilder&) {}

// Compares whole codes with case: with "a", "b" and "d" taken the result is "c", and neither "ab"
// nor "A" blocks "a".
std::string FirstFreeLetterCode(TPorostMN& stands) {
    // Tries the 31 characters from 97 to 127, so signs such as "{" follow once "z" is taken. The
    // counter is an int because a signed char could not reach the end value 0x80.
    for (int c = 'a'; c < 0x80; ++c) {
        const std::string code(1, static_cast<char>(c));
        bool used = false;
        for (TElement* e : stands.Elements())
            if (auto* stand = ElementAs<TPorost>(e); stand && stand->GetPOR() == code) used = true;
        if (!used) return code;
    }
    // Empty when every candidate is taken. SetPOR ignores an empty code, so a caller has to check
    // for this.
    return {};
}

} // namespace ruxa
