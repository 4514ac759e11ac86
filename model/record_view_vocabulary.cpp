/*
 * Declares the properties through which the record view is read and written, mostly from constant
 * tables. A table row becomes either a pass-through to the element of its level or, at level
 * Computed, a function found by name in kComputed. Special-status tests and monthly values have
 * accessor objects of their own, created in loops. DeclareRecordViewVocabulary runs these steps in
 * a fixed sequence, and that sequence is the order of the vocabulary. Declaring computes no
 * values: the functions and accessors work on the view they are handed at each read, so results
 * follow its current stand, storey, species and damage row.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "codelists/text_helpers.h"
#include "framework/class_info.h"
#include "model/code_list_elements.h"
#include "model/decisions_unit_list.h"
#include "model/forest_entries.h"
#include "model/record_view_parts.h"
#include "platform/format.h"
#include "platform/text.h"

// The readable and writable vocabulary of the record view, in its published order. Most
// properties pass through to the same-named property of the current element of their level; the
// rows of level Computed are functions below. The owner fields, the special-status tests and the
// bark-beetle months are generated from their tables.

namespace ruxa {
namespace record_view {
namespace {

using L = Level;
using V = TLHCPrezCele;

// ---- Computed properties ----

int32_t provadetDrevinaExit(V&) {
    // The flag is a static member, so every view reports the same value. The unused parameter is
    // there to fit IntGetter.
    return V::ProvadetExitDreviny;
}
int32_t zobrazovatPoskozeni(V&) {
    return V::ZobrazovatPoskozeni;
}
std::string zkrUznDr(V& v) {
    // Without a bound set the result is the literal text "nil", not an empty string, so a reader
    // can tell the two cases apart.
    return v.BoundSet ? JoinDistinctNames(*v.BoundSet) : std::string("nil");
}
std::string oddDilPorPskEtMinus(V& v) {
    return v.Storey()->RecordKey();
}
std::string kategorieVcetnePrekryvu(V& v) {
    return v.Stand()->GetKategorie1MN()->GetKategorieVcetnePrekryvu();
}
void setKategorieVcetnePrekryvu(V& v, const std::string& value) {
    // The value goes to the category set of the stand, the same object the getter asks, so the set
    // and not the view decides how the text is taken apart.
    v.Stand()->GetKategorie1MN()->SetNovaKategorieVcetnePrekryvu(value);
}
// Piece 1 to 3 of the owner name, 255 characters each; what lies past the third is dropped.
std::string ownerNamePiece(V& v, size_t piece) {
    // The start counts from 0: piece 1 covers characters 0 to 254, piece 2 255 to 509 and piece 3
    // 510 to 764. A name of 300 characters thus fills piece 1 and leaves 45 for piece 2.
    return charMid(v.Stand()->GetMAJ_NAZ(), (piece - 1) * 255, 255);
}
std::string majNaz1(V& v) {
    return ownerNamePiece(v, 1);
}
std::string majNaz2(V& v) {
    return ownerNamePiece(v, 2);
}
std::string majNaz3(V& v) {
    return ownerNamePiece(v, 3);
}
// Joins the full designation of the sub-compartment with the PSK of the group and drops the first
// four characters. The cut comes before the blanks are removed, because blanks count among those
// four: "0001 12B 3" becomes " 12B 3" and then "12B3". Without a stand or sub-compartment the PSK
// stands alone and is cut in the same way.
std::string pskCeleOznaceni(V& v) {
    TPorostniSkupina* group = v.Group();
    TPorost* stand = group->OwnerPorost();
    TDilec* dilec = stand ? stand->OwnerDilec() : nullptr;
    std::string text = (dilec ? dilec->GetCeleOznaceni() : std::string()) + group->GetPSK();
    return RemoveBlanks(charMid(text, 4));
}
double zalPEtaz(V& v) {
    return v.Storey()->GetZAL_P();
}
// The write goes to the afforestation set, while the getter asks the storey for the area. The two
// sides therefore use different objects, and a change to one has to be checked against the other.
void setZalPEtaz(V& v, const double& value) {
    v.Storey()->GetZalesneniMN()->SetPlochaZalesneni(value);
}
// Gives the Boolean MusiBytMZD of the storey as the Integer 1 or 0, under a name of its own.
int32_t musiBytMZDi(V& v) {
    return v.Storey()->GetMusiBytMZD() ? 1 : 0;
}
int32_t musiBytDTOi(V& v) {
    TEtaz* storey = v.Storey();
    // Both conditions must hold: a storey that needs DTO but whose management set does not enter
    // the DTO total gives 0.
    return storey->GetMusiBytDTO() && storey->GetHS_JdeDoSestavDTO() ? 1 : 0;
}
int32_t jeToHolina(V& v) {
    TEtaz* storey = v.Storey();
    // Age 0 alone is not enough: a storey of age 0 with one species row already gives 0, and so
    // does an older storey without species.
    return storey->VEK == 0 && storey->GetDrevinaMN()->GetPocetPrvku() == 0 ? 1 : 0;
}
int32_t posledniDrevina(V& v) {
    TEtaz* storey = v.StoreyIfPresent();
    if (!storey) return 0;
    TDrevinaMN* rows = storey->GetDrevinaMN();
    // The position counts from 0, hence the added 1: of three rows the last has position 2, and 2
    // + 1 equals the count. A missing storey has already given 0 above.
    return rows->GetPocetPrvku() == rows->GetPoradiAktualnihoPrvku() + 1 ? 1 : 0;
}

// The storey of the damage sums; nil when the stand has no stand group or the storey no species.
TEtaz* storeyWithSpecies(V& v) {
    // The group count is tested before the storey is asked for, since Storey() is not the
    // if-present accessor. The callers rely on this order and treat nil as a share of 0.
    if (v.Stand()->GetPorostniSkupinaMN()->GetPocetPrvku() == 0) return nullptr;
    TEtaz* storey = v.Storey();
    return storey->GetDrevinaMN()->GetPocetPrvku() == 0 ? nullptr : storey;
}
// The storey share of the damage rows whose kind passes the test, halves to even.
template <class Kind> int32_t storeyDamageShare(V& v, Kind kind) {
    // Each matching damage row adds its degree weighted by the share of its species: degree 30 on
    // a share of 50 gives 15, and degree 20 on another share of 50 gives 10, together 25. A
    // species with two matching rows adds both. Only the final sum is rounded, so small parts are
    // not lost row by row; a sum of 12.5 gives 12.
    TEtaz* storey = storeyWithSpecies(v);
    if (!storey) return 0;
    double sum = 0;
    for (TDrevina* species : RowsOf<TDrevina>(storey->GetDrevinaMN()))
        for (TPoskozeni* damage : RowsOf<TPoskozeni>(species->GetPoskozeniMN()))
            if (kind(damage->GetPOSKOZ_D())) sum += (damage->POSKOZ_R * species->ZAST) / 100.0;
    return static_cast<int32_t>(roundHalfEvenInt(sum));
}
int32_t poskozR26(V& v) {
    // This test guards v.Species() below, which is reached only when the storey has at least one
    // species row. The result concerns the current species alone and is not weighted by its share.
    // If several rows have kind 26, the last one read gives the degree; if none has, the result is
    // 0.
    if (!storeyWithSpecies(v)) return 0;
    int32_t degree = 0;
    for (TPoskozeni* damage : RowsOf<TPoskozeni>(v.Species()->GetPoskozeniMN()))
        if (damage->GetPOSKOZ_D() == 26) degree = damage->POSKOZ_R;
    return degree;
}
int32_t poskozR26ZaEtaz(V& v) {
    return storeyDamageShare(v, [](int32_t d) { return d == 26; });
}
int32_t poskozR26_17ZaEtaz(V& v) {
    // Kinds 26 and 17 go into one sum and are rounded together. The result can therefore differ by
    // one from the sum of two separately rounded shares: 10.4 and 5.4 give 15.8, hence 16, whereas
    // 10 and 5 give 15.
    return storeyDamageShare(v, [](int32_t d) { return d == 26 || d == 17; });
}
// The share of the current damage row's kind, reported on the first species row carrying it.
int32_t poskozRZaEtaz(V& v) {
    // The storey total appears on one species row only, so that adding up a listing of the species
    // does not count it again. If species of shares 60 and 40 carry the same kind with degrees 20
    // and 10, the first reports 12 + 4 = 16 and the second 0.
    TEtaz* storey = storeyWithSpecies(v);
    if (!storey) return 0;
    TDrevina* current = v.Species();
    TPoskozeni* damage = v.DamageIfPresent();
    // Without a current damage row there is no kind to look for, so the result is 0 and the other
    // species are not searched.
    if (!damage) return 0;
    const int32_t kind = damage->GetPOSKOZ_D();
    std::vector<TDrevina*> rows = RowsOf<TDrevina>(storey->GetDrevinaMN());
    // Species are compared by address, and the search stops at the current one. Only rows before
    // it can silence it, so the order of the species set decides which row reports the total.
    for (TDrevina* earlier : rows) {
        if (earlier == current) break;
        for (TPoskozeni* d : RowsOf<TPoskozeni>(earlier->GetPoskozeniMN()))
            if (d->GetPOSKOZ_D() == kind) return 0;
    }
    // The sum runs over the whole storey, including species after the current one. It is kept as a
    // fraction and scaled to percent before the single rounding at the end.
    double sum = 0;
    for (TDrevina* species : rows)
        for (TPoskozeni* d : RowsOf<TPoskozeni>(species->GetPoskozeniMN()))
            if (d->GetPOSKOZ_D() == kind) sum += (d->POSKOZ_R / 100.0) * (species->ZAST / 100.0);
    return static_cast<int32_t>(roundHalfEvenInt(sum * 100.0));
}

// Ties a property name to its functions. An entry fills the one getter that fits the type of its
// row and leaves the others null. A null setter makes the property read-only. There is no slot for
// an Integer setter, so a writable computed Integer would need a new field here and a change in
// declareRows.
struct Fn {
    const char* name;
    IntGetter gi = nullptr;
    StrGetter gs = nullptr;
    FloatGetter gf = nullptr;
    void (*ss)(V&, const std::string&) = nullptr;
    void (*sf)(V&, const double&) = nullptr;
};
// Every row of level Computed needs an entry here with exactly the same name, or declaring the
// vocabulary throws. The reverse is not checked: an entry without a row is never declared. The
// order of the entries has no effect, since the rows set the order of the vocabulary. The getter
// must match the type letter of the row, because that letter alone decides which field is used.
const Fn kComputed[] = {
    {.name = "ProvadetDrevinaExit", .gi = provadetDrevinaExit},
    {.name = "ZobrazovatPoskozeni", .gi = zobrazovatPoskozeni},
    {.name = "ZkrUznDr", .gs = zkrUznDr},
    {.name = "OddDilPorPskEtMinus", .gs = oddDilPorPskEtMinus},
    {.name = "KategorieVcetnePrekryvu", .gs = kategorieVcetnePrekryvu, .ss = setKategorieVcetnePrekryvu},
    {.name = "MAJ_NAZ1", .gs = majNaz1},
    {.name = "MAJ_NAZ2", .gs = majNaz2},
    {.name = "MAJ_NAZ3", .gs = majNaz3},
    {.name = "PSK_CELEOZNACENI", .gs = pskCeleOznaceni},
    {.name = "ZAL_P_ETAZ", .gf = zalPEtaz, .sf = setZalPEtaz},
    {.name = "MusiBytMZDi", .gi = musiBytMZDi},
    {.name = "MusiBytDTOi", .gi = musiBytDTOi},
    {.name = "JeToHolina", .gi = jeToHolina},
    {.name = "PosledniDrevina", .gi = posledniDrevina},
    {.name = "POSKOZ_R26", .gi = poskozR26},
    {.name = "POSKOZ_R26ZaEtaz", .gi = poskozR26ZaEtaz},
    {.name = "POSKOZ_R26_17ZaEtaz", .gi = poskozR26_17ZaEtaz},
    {.name = "POSKOZ_RZaEtaz", .gi = poskozRZaEtaz},
};

// ---- The vocabulary in order ----

const Row kHeaderToStandGroup[] = {
    // view own
    {"ProvadetDrevinaExit", 'I', false, L::Computed},
    {"ZobrazovatPoskozeni", 'I', false, L::Computed},
    {"ZkrUznDr", 'S', false, L::Computed},
    {"OddDilPorPskEtMinus", 'S', false, L::Computed},
    // unit header
    {"LHC_KOD", 'I', false, L::Unit},
    {"LHC_KOD_ID", 'I', false, L::Unit},
    {"LHC_NAZ", 'S', false, L::Unit},
    {"LHP_OD", 'S', false, L::Unit},
    {"LHO_OD", 'S', false, L::Unit, "LHP_OD"},
    {"LHP_DO", 'S', false, L::Unit},
    {"LHO_DO", 'S', false, L::Unit, "LHP_DO"},
    {"Dwel_KOD", 'S', false, L::Unit},
    {"PUVOD_DAT", 'S', false, L::Unit},
    {"ETAT_TO", 'I', false, L::Unit},
    {"ETAT_TV", 'I', false, L::Unit},
    {"ETAT", 'I', false, L::Unit},
    {"ETAT_TO_XML", 'I', false, L::Unit},
    {"ETAT_TV_XML", 'I', false, L::Unit},
    {"LHP_Z_OD", 'S', false, L::Unit},
    {"LHO_Z_OD", 'S', false, L::Unit, "LHP_Z_OD"},
    {"LHP_Z_DO", 'S', false, L::Unit},
    {"LHO_Z_DO", 'S', false, L::Unit, "LHP_Z_DO"},
    {"LHP_Z_TAX", 'S', false, L::Unit},
    {"LHO_Z_TAX", 'S', false, L::Unit, "LHP_Z_TAX"},
    {"LHP_TAX", 'S', false, L::Unit},
    {"LHO_TAX", 'S', false, L::Unit, "LHP_TAX"},
    {"LHP_LIC", 'S', false, L::Unit},
    {"LHO_LIC", 'S', false, L::Unit, "LHP_LIC"},
    {"LHP_Z_LIC", 'S', false, L::Unit},
    {"LHO_Z_LIC", 'S', false, L::Unit, "LHP_Z_LIC"},
    {"MVYCH_DO40", 'F', false, L::Unit},
    {"VYCH_DO40", 'F', false, L::Unit},
    {"MVYCH_DO40_XML", 'S', false, L::Unit},
    {"VYCH_DO40_XML", 'S', false, L::Unit},
    {"TEZ_PROC", 'I', false, L::Unit},
    {"NOR_PAS", 'I', false, L::Unit},
    {"LHC_PN_PRO", 'I', false, L::Unit},
    {"LHC_IND", 'I', false, L::Unit},
    {"LHC_IND_TV", 'I', false, L::Unit},
    {"LHC_IND_TO", 'I', false, L::Unit},
    {"LHC_MAX", 'I', false, L::Unit},
    // compartment
    {"ODD", 'I', true, L::Compartment},
    {"ODDEL", 'I', true, L::Compartment, "ODD"},
    {"ODD_ID", 'I', true, L::Compartment},
    {"DIL", 'S', true, L::SubCompartment},
    {"POR", 'S', true, L::Stand},
    {"PAS_OHR", 'S', true, L::Stand},
    {"POR_P", 'F', false, L::Stand},
    {"POR_V", 'F', false, L::Stand},
    {"LES_OBL", 'S', true, L::Stand},
    {"KAT_SPEC", 'I', true, L::Stand},
    {"ZVL_STATUT", 'S', true, L::Stand},
    {"ZVL_STATUT_XML", 'S', true, L::Stand},
    {"MAJ_KOD", 'S', true, L::Stand},
    {"MAJ_DRUH", 'I', true, L::Stand},
    {"SDR_POR", 'S', true, L::Stand},
    {"DRUH_POZ", 'S', true, L::Stand},
    {"OLH", 'S', true, L::Stand, "OLH_98n"},
    {"POR_TEXT_string", 'S', true, L::Stand, "POR_TEXT_Vse"},
    {"HIST_ROZD", 'S', true, L::Stand},
    {"HIST_LHPOD", 'S', true, L::Stand},
    {"KATEG_ST", 'S', true, L::Stand},
    {"TER_SK_POR_ST", 'S', true, L::Stand},
    {"HIST_LHC", 'I', true, L::Stand},
    {"DRUH_UZIV_ST", 'I', true, L::Stand},
    {"KategorieVcetnePrekryvu", 'S', true, L::Computed},
    {"ORG_UROVEN1", 'S', true, L::Stand},
    {"ORG_UROVEN2", 'S', true, L::Stand},
    {"ORG_UROVEN3", 'S', true, L::Stand},
    {"MAJ_NAZ", 'S', false, L::Stand},
    {"MAJ_NAZ1", 'S', false, L::Computed},
    {"MAJ_NAZ2", 'S', false, L::Computed},
    {"MAJ_NAZ3", 'S', false, L::Computed},
    {"HlavniKATEGORIE", 'S', false, L::Stand},
    {"ORG_UROVEN1_nazev", 'S', false, L::Stand},
    {"ORG_UROVEN2_nazev", 'S', false, L::Stand},
    {"OLH_nazev", 'S', false, L::Stand},
    {"DRUH_POZ_nazev", 'S', false, L::Stand},
    {"LES_OBL_nazev", 'S', false, L::Stand},
    {"ZVL_STATUT_nazev", 'S', false, L::Stand},
    {"PSK", 'S', true, L::Group},
    {"PSK_XML", 'S', true, L::Group},
    {"LT", 'S', true, L::Group},
    {"SLT", 'S', true, L::Group},
    {"PRIB_VZD", 'I', true, L::Group},
    {"Uzivatel", 'I', true, L::Group},
    {"HOSP_ZP", 'I', true, L::Group},
    {"KVAL_P", 'I', true, L::Group},
    {"KAT_PAR_KOD", 'I', true, L::Group},
    {"HOSP_TVAR", 'S', true, L::Group},
    {"TER_TYP", 'S', true, L::Group},
    {"Terenni_skupina", 'S', true, L::Group},
    {"SKUPPARC", 'S', true, L::Group},
    {"PSK_TEXT", 'S', true, L::Group},
    {"PSK_P", 'F', true, L::Group},
    {"PSK_P0", 'F', true, L::Group, "Plocha0"},
    {"PSK_V", 'F', true, L::Group, "Vymera"},
    {"DAN", 'S', true, L::Group},
    {"LES_URAD", 'I', true, L::Group},
    {"KU_KOD", 'I', true, L::Group},
    {"EVL_KOD", 'S', true, L::Group},
    {"NPP_KOD", 'S', true, L::Group},
    {"NPR_KOD", 'S', true, L::Group},
    {"PO_KOD", 'I', true, L::Group},
    {"CHKO_KOD", 'I', true, L::Group},
    {"CHKO_Z_KOD", 'I', true, L::Group},
    {"NP_KOD", 'I', true, L::Group},
    {"NP_Z_KOD", 'I', true, L::Group},
    {"PP_KOD", 'I', true, L::Group},
    {"PR_KOD", 'I', true, L::Group},
    {"SCHU_KOD", 'I', true, L::Group},
    {"STAN_RADA", 'S', false, L::Group},
    {"NMD_Text", 'S', false, L::Group},
    {"DTO_Text", 'S', false, L::Group},
    {"TER_TYP_Nazev", 'S', false, L::Group},
    {"HOSP_ZP_Nazev", 'S', false, L::Group},
    {"DAN_Nazev", 'S', false, L::Group},
    {"LES_URAD_Nazev", 'S', false, L::Group},
    {"KU_NAZ", 'S', false, L::Group},
    {"KVAL_P_nazev", 'S', false, L::Group},
    {"Kraj", 'S', false, L::Group, "KRAJ"},
    {"LES_URAD_NazevBezCis", 'S', false, L::Group, "LES_URAD_NazevBezCisla"},
    {"PSK_CELEOZNACENI", 'S', false, L::Computed},
};

// The owner-register fields: Integer, Double or String, read from the owner record.
const Row kOwnerFields[] = {
    {"LV_C", 'S', false, L::Owner},
    {"PARCIS_C", 'S', false, L::Owner},
    {"PARPOD_C", 'S', false, L::Owner},
    {"PARDIL_C", 'S', false, L::Owner},
    {"PARVYM_C", 'S', false, L::Owner},
    {"DRUH_POZ_C", 'S', false, L::Owner},
    {"PUPFL_C", 'S', false, L::Owner},
    {"TEZB_VYP_C", 'I', false, L::Owner},
    {"TEZB_MAX_C", 'I', false, L::Owner},
    {"LesniPoz_C", 'F', false, L::Owner},
    {"JinePoz_C", 'F', false, L::Owner},
    {"RodneCis_C", 'S', false, L::Owner},
    {"JmePrijm_C", 'S', false, L::Owner},
    {"ICO_C", 'S', false, L::Owner},
    {"ObchodJm_C", 'S', false, L::Owner},
    {"Zastupce_C", 'S', false, L::Owner},
    {"PSC_C", 'I', false, L::Owner},
    {"AdrObec_C", 'S', false, L::Owner},
    {"AdrUlice_C", 'S', false, L::Owner},
    {"AdrCDomu_C", 'S', false, L::Owner},
    {"Obec_C", 'S', false, L::Owner},
    {"OSTATNI_C", 'S', false, L::Owner},
    {"KOD_C", 'I', false, L::Owner},
    {"DOPLKOD_C", 'I', false, L::Owner},
    {"CISJEDN_C", 'S', false, L::Owner},
    {"DATVYDANI_C", 'S', false, L::Owner},
    {"UZIVATEL_C", 'S', false, L::Owner},
    {"ZADATEL_C", 'S', false, L::Owner},
    {"CISORG_C", 'S', false, L::Owner},
    {"ODB_SPR_C", 'S', false, L::Owner},
    {"NAJDATE_C", 'S', false, L::Owner},
    {"NAJPLAT_C", 'S', false, L::Owner},
    {"CJ_ROZHOD_C", 'S', false, L::Owner},
    {"NAHRADA_C", 'S', false, L::Owner},
    {"POZN_C", 'S', false, L::Owner},
    {"UZIV_C", 'S', false, L::Owner},
    {"DOHODA_C", 'S', false, L::Owner},
    {"CjOU_C", 'S', false, L::Owner},
    {"LES_URAD_nazev_C", 'S', false, L::Owner, "LES_URAD_nazev_C1"},
    {"JmePrijmZpln_C", 'S', false, L::Owner},
    {"PSCZpln_C", 'S', false, L::Owner},
    {"EMailZpln_C", 'S', false, L::Owner},
    {"ObecZpln_C", 'S', false, L::Owner},
    {"TelefonZpln_C", 'S', false, L::Owner},
    {"UliceZpln_C", 'S', false, L::Owner},
    {"CDomuZpln_C", 'S', false, L::Owner},
    {"FaxZpln_C", 'S', false, L::Owner},
    {"VPred_C", 'S', false, L::Owner},
    {"DnePred_C", 'S', false, L::Owner},
    {"PrilohyPred_C", 'S', false, L::Owner},
    {"ZastOU_C", 'S', false, L::Owner},
    {"TEZB_VYCH_C", 'I', false, L::Owner},
    {"ZAS_CEL_C", 'I', false, L::Owner},
    {"PSC_txt_C", 'S', false, L::Owner},
};

// The third column allows writing for most storey and species inputs; from the damage level on,
// the rows are read-only. A target is given where the view needs a distinct name for a property
// that several elements share: JP_P0, OST_P0 and BZL_P0 each read Plocha0, but from different
// elements. Without a row, DR_ZKR reads as three blanks and both Jehlicnaty properties as true,
// where the type default would be an empty text and false. StihlKoef has a level of its own
// because its read uses the made-when-missing chain.
const Row kStoreyToNonForest[] = {
    // storey
    {"ETAZ", 'S', true, L::Storey},
    {"HS", 'I', true, L::Storey},
    {"OBMYTI", 'I', true, L::Storey},
    {"OBN_DOBA", 'I', true, L::Storey},
    {"POC_OBNOVY", 'I', true, L::Storey},
    {"VEK", 'I', true, L::Storey},
    {"ZAKM", 'I', true, L::Storey},
    {"M_Z_ZASOBY", 'I', true, L::Storey},
    {"KVAL_HS", 'I', true, L::Storey},
    {"Rok_zjisteni_zasoby", 'I', true, L::Storey},
    {"PRO_POC", 'I', true, L::Storey},
    {"TV_POC", 'I', true, L::Storey},
    {"ZP_TEZ_ST", 'I', true, L::Storey},
    {"TER_TYP_ST", 'I', true, L::Storey},
    {"NALEH_ST", 'I', true, L::Storey},
    {"ETAZ_PP", 'F', true, L::Storey},
    {"ETAZ_PS", 'F', true, L::Storey},
    {"PRO_P", 'F', true, L::Storey},
    {"TV_P", 'F', true, L::Storey},
    {"TO_P", 'F', true, L::Storey},
    {"TVYB_P", 'F', true, L::Storey},
    {"ETAZ_PSMenit", 'B', true, L::Storey},
    {"PRO_PMenit", 'B', true, L::Storey},
    {"TV_PMenit", 'B', true, L::Storey},
    {"TO_PMenit", 'B', true, L::Storey},
    {"HOSP_TV", 'S', true, L::Storey},
    {"PRO_NAL", 'S', true, L::Storey},
    {"TV_NAL", 'S', true, L::Storey},
    {"EKOL_HOD", 'S', true, L::Storey},
    {"TVYB_NAL", 'S', true, L::Storey},
    {"TO_NAL", 'S', true, L::Storey},
    {"TO_DUVOD", 'S', true, L::Storey},
    {"TO_ZPUSOB", 'S', true, L::Storey},
    {"MZDi", 'I', true, L::Storey},
    {"MZDs", 'S', true, L::Storey},
    {"MZD", 'I', false, L::Storey},
    {"ZAL_P_ETAZ", 'F', true, L::Computed},
    {"ZAL_P_TAX", 'F', true, L::Storey},
    {"ZAL_DRUH_ETAZ", 'S', false, L::Storey},
    {"IEtaze", 'I', false, L::Storey},
    {"PRO_NALi", 'I', false, L::Storey},
    {"TV_NALi", 'I', false, L::Storey},
    {"PROC_HS", 'I', false, L::Storey},
    {"MZDDleHS", 'I', false, L::Storey},
    {"MZDzeZales", 'I', false, L::Storey},
    {"ZastoupeniDrevin", 'I', false, L::Storey},
    {"ZastoupeniDrevinZal", 'I', false, L::Storey},
    {"Etaz_ZAS_CELK", 'I', false, L::Storey},
    {"Etaz_ZAS_HA", 'I', false, L::Storey},
    {"Etaz_OBJ_SOUS", 'I', false, L::Storey},
    {"EtazN_ObjemHaTV", 'I', false, L::Storey},
    {"Etaz_TV", 'I', false, L::Storey},
    {"Etaz_TO", 'I', false, L::Storey},
    {"PocitaneZakmeneniInt", 'I', false, L::Storey},
    {"VekovyStupen", 'I', false, L::Storey},
    {"NejmensiTabulkovaZasoba", 'I', false, L::Storey},
    {"DruhVykonu", 'I', false, L::Storey},
    {"ProcentoTODleObmObn", 'I', false, L::Storey, "PROC_HS"},
    {"RedukovanaPlochaEtDleZasoby", 'F', false, L::Storey},
    {"PocitaneZakmeneniFlo", 'F', false, L::Storey},
    {"ODVOZ_TEZ", 'S', false, L::Storey},
    {"VsechnyMZDr", 'S', false, L::Storey},
    {"zasahDlePHS", 'S', false, L::Storey},
    {"MusiBytMZD", 'B', false, L::Storey},
    {"JeIndex_vxyz", 'B', false, L::Storey},
    {"MusiBytMZDi", 'I', false, L::Computed},
    {"MusiBytDTOi", 'I', false, L::Computed},
    {"JeToHolina", 'I', false, L::Computed},
    {"PosledniDrevina", 'I', false, L::Computed},
    // species
    {"DR_ZKR", 'S', true, L::Species, nullptr, Fallback::ThreeBlanks},
    {"ZAST", 'I', true, L::Species},
    {"TLOUSTKA", 'I', true, L::Species},
    {"VYSKA", 'I', true, L::Species},
    {"POCET_KMENU", 'I', true, L::Species},
    {"PROC_SOUS", 'I', true, L::Species},
    {"METODA_ZJISTENI_PRIRUSTU", 'I', true, L::Species},
    {"POC_JEHL", 'I', true, L::Species},
    {"N_ProcentoTV", 'I', true, L::Species},
    {"DR_TVYB", 'I', true, L::Species},
    {"BON_A", 'I', true, L::Species},
    {"BON_R", 'I', true, L::Species},
    {"DR_CBP", 'I', true, L::Species},
    {"BON_RVyhl", 'I', true, L::Species},
    {"ZAS_TAB_HA", 'I', true, L::Species},
    {"DR_ZAS_HA", 'I', true, L::Species},
    {"DR_ZAS_CEL", 'I', true, L::Species},
    {"DR_TO", 'I', true, L::Species},
    {"DR_TV", 'I', true, L::Species},
    {"N_ObjemHaTV", 'I', true, L::Species},
    {"OBJ_SOUS", 'I', true, L::Species},
    {"VYB_STRInt", 'I', true, L::Species},
    {"VYCETNI_ZAKLADNA", 'F', true, L::Species},
    {"Vi", 'F', true, L::Species},
    {"GEN_KLAS", 'S', true, L::Species},
    {"IMISE", 'S', true, L::Species},
    {"VYB_STR", 'S', true, L::Species},
    {"DR_PUVOD", 'S', true, L::Species},
    {"DR_KVAL", 'S', true, L::Species},
    {"ZPZADZAS", 'S', true, L::Species},
    {"DR_STAV_ZPRAC", 'S', true, L::Species},
    {"ZpZadTV", 'S', true, L::Species},
    {"TV_STAV_ZPRAC", 'S', true, L::Species},
    {"ZpZadTO", 'S', true, L::Species},
    {"TO_STAV_ZPRAC", 'S', true, L::Species},
    {"DR_KOD", 'I', false, L::Species},
    {"POCET_KMENUVypocteny", 'I', false, L::Species},
    {"KontrolniN_ObjemHaTV", 'I', false, L::Species},
    {"VypoctenaTabulkovaZasoba", 'I', false, L::Species},
    {"VypoctenaDR_ZAS_HAzTabulek", 'I', false, L::Species},
    {"KontrolniDR_ZAS_CEL", 'I', false, L::Species},
    {"KontrolniDR_ZAS_HA", 'I', false, L::Species, "KontrolniDR_ZAS_HADleETAZ_PS"},
    {"VypoctenaDR_ZAS_CELzTabulek", 'I', false, L::Species, "VypoctenaDR_ZAS_CELzTabulekDleETAZ_PS"},
    {"VYCETNI_ZAKLADNATabul", 'F', false, L::Species},
    {"HMOT", 'F', false, L::Species},
    {"PLOCHA_DREVINY", 'F', false, L::Species},
    {"RedukovanaPlochaDrDleZasoby", 'F', false, L::Species},
    {"DR_PUVOD_nazev", 'S', false, L::Species},
    {"Jehlicnaty", 'B', false, L::Species, nullptr, Fallback::True},
    {"StihlKoef", 'F', false, L::SpeciesAlways},
    {"POSKOZ_D", 'I', false, L::Damage},
    {"POSKOZ_R", 'I', false, L::Damage},
    {"POSKOZ_ST", 'I', false, L::Damage},
    {"POSKOZ_R10", 'I', false, L::Damage},
    {"ZAL_DRUH", 'S', false, L::Afforestation},
    {"ZAL_DR", 'S', false, L::Afforestation},
    {"ZAL_P_st", 'S', false, L::Afforestation},
    {"ZAL_P", 'F', false, L::Afforestation},
    {"ZAL_DR_P", 'I', false, L::Afforestation},
    {"Jehlicnaty_ZAL", 'B', false, L::Afforestation, "Jehlicnaty", Fallback::True},
    {"POSKOZ_R26", 'I', false, L::Computed},
    {"POSKOZ_R26ZaEtaz", 'I', false, L::Computed},
    {"POSKOZ_R26_17ZaEtaz", 'I', false, L::Computed},
    {"POSKOZ_RZaEtaz", 'I', false, L::Computed},
    // other land
    {"JP", 'I', false, L::OtherLand},
    {"JP_P0", 'F', false, L::OtherLand, "Plocha0"},
    {"JP_V", 'F', false, L::OtherLand, "Vymera"},
    {"JP_P", 'F', false, L::OtherLand, "Plocha"},
    {"JP_P_st", 'S', false, L::OtherLand},
    {"JP_V_st", 'S', false, L::OtherLand},
    {"JP_PUPFL", 'S', false, L::OtherLand},
    {"DRUH_POZ_JP", 'S', false, L::OtherLand, "DRUH_POZ"},
    {"JP_VYUZ", 'S', false, L::OtherLand},
    {"JP_DRUH", 'S', false, L::OtherLand},
    {"SKUPPARC_JP", 'S', false, L::OtherLand, "SKUPPARC"},
    {"MAJ_KOD_JP", 'S', false, L::OtherLand},
    {"MAJ_NAZ_JP", 'S', false, L::OtherLand},
    {"MAJ_DRUH_JP", 'I', false, L::OtherLand},
    {"LES_URAD_JP", 'I', false, L::OtherLand},
    {"KU_KOD_JP", 'I', false, L::OtherLand},
    {"KVAL_P_JP", 'I', false, L::OtherLand, "KVAL_P"},
    {"KAT_PAR_KOD_JP", 'I', false, L::OtherLand, "KAT_PAR_KOD"},
    {"KU_NAZ_JP", 'S', false, L::OtherLand},
    {"LES_URAD_JP_Nazev", 'S', false, L::OtherLand, "LES_URAD_JP_nazev"},
    {"OST", 'I', false, L::OtherArea},
    {"OP", 'I', false, L::OtherArea, "OST"},
    {"OST_P0", 'F', false, L::OtherArea, "Plocha0"},
    {"OST_V", 'F', false, L::OtherArea, "Vymera"},
    {"OST_P", 'F', false, L::OtherArea, "Plocha"},
    {"OST_P_st", 'S', false, L::OtherArea},
    {"OST_V_st", 'S', false, L::OtherArea},
    {"OST_VYUZ", 'S', false, L::OtherArea},
    {"OP_VYUZ", 'S', false, L::OtherArea},
    {"OP_DRUH", 'S', false, L::OtherArea},
    {"DRUH_POZ_OST", 'S', false, L::OtherArea, "DRUH_POZ"},
    {"SKUPPARC_OST", 'S', false, L::OtherArea, "SKUPPARC"},
    {"LES_URAD_OST", 'I', false, L::OtherArea},
    {"KU_KOD_OST", 'I', false, L::OtherArea},
    {"KVAL_P_OST", 'I', false, L::OtherArea, "KVAL_P"},
    {"POT_VLAST_OST", 'I', false, L::OtherArea},
    {"OP_P_XML", 'S', false, L::OtherArea},
    {"OP_P0_XML", 'S', false, L::OtherArea},
    {"OP_V_XML", 'S', false, L::OtherArea},
    {"BZL", 'I', false, L::NonForest},
    {"BZL_P0", 'F', false, L::NonForest, "Plocha0"},
    {"BZL_V", 'F', false, L::NonForest, "Vymera"},
    {"BZL_P", 'F', false, L::NonForest, "Plocha"},
    {"BZL_P_st", 'S', false, L::NonForest},
    {"BZL_V_st", 'S', false, L::NonForest},
    {"BZL_VYUZ", 'S', false, L::NonForest},
    {"BZL_DRUH", 'S', false, L::NonForest},
    {"SKUPPARC_BZL", 'S', false, L::NonForest, "SKUPPARC"},
    {"LES_URAD_BZL", 'I', false, L::NonForest},
    {"KU_KOD_BZL", 'I', false, L::NonForest},
    {"KVAL_P_BZL", 'I', false, L::NonForest, "KVAL_P"},
    {"KAT_PAR_KOD_BZL", 'I', false, L::NonForest, "KAT_PAR_KOD"},
    {"LES_URAD_BZL_nazev", 'S', false, L::NonForest},
    {"KU_NAZ_BZL", 'S', false, L::NonForest},
};

// The suffix _EV exists only in the view; the target names the property of the record without it,
// so Rok_EV reads Rok. The rows are read-only and give the default of their type when the view has
// no record row. They have a separate table because the checks are declared between them and the
// preceding levels.
const Row kRecordRow[] = {
    // records
    {"CisloDokladu", 'I', false, L::Record},
    {"DruhUkonu", 'S', false, L::Record},
    {"DruhPohybu", 'I', false, L::Record},
    {"Vykon", 'I', false, L::Record},
    {"PodVykon", 'I', false, L::Record},
    {"Kod_EV", 'I', false, L::Record, "Kod"},
    {"NazevCinnosti", 'S', false, L::Record},
    {"Srafa_EV", 'S', false, L::Record, "Srafa"},
    {"Rok_EV", 'I', false, L::Record, "Rok"},
    {"Mesic_EV", 'I', false, L::Record, "Mesic"},
    {"Drevina_EV", 'S', false, L::Record, "Drevina"},
    {"Plocha_EV", 'F', false, L::Record, "Plocha"},
    {"Mnozstvi_EV", 'F', false, L::Record, "Mnozstvi"},
    {"Poznamka_EV", 'S', false, L::Record, "Poznamka"},
    {"PrirustekHoliny", 'I', false, L::Record},
    {"JeMZD_EV", 'S', false, L::Record, "JeMZD"},
};

// Declares the half-open range from first up to but not including last, one property per row, in
// table order. For computed rows the writable flag is not consulted here: whether the property can
// be written depends on the setter in kComputed, so the two have to be kept in step.
void declareRows(ClassBuilder& b, const Row* first, const Row* last) {
    for (const Row* row = first; row != last; ++row) {
        if (row->level != L::Computed) {
            DeclarePassThrough(b, *row);
            continue;
        }
        const Fn* fn = nullptr;
        // The names are compared as text, not as pointers, since the two tables hold separate
        // literals. The search does not stop at a hit, so the names in kComputed should stay
        // unique; with a duplicate the later entry would be taken.
        for (const Fn& f : kComputed)
            if (std::string_view(f.name) == row->name) fn = &f;
        // A row without a function stops the declaration at once and names the property, instead
        // of leaving a gap that would show only when somebody reads it.
        if (!fn) throw std::logic_error(std::string("record view: no function for ") + row->name);
        // The letter selects the matching overload of DeclareComputed. Anything other than 'I' and
        // 'F' is treated as String, which covers the computed rows in the tables; a computed
        // Boolean would need a branch of its own.
        if (row->type == 'I')
            DeclareComputed(b, row->name, fn->gi);
        else if (row->type == 'F')
            DeclareComputed(b, row->name, fn->gf, fn->sf);
        else
            DeclareComputed(b, row->name, fn->gs, fn->ss);
    }
}
// Takes the length from the array type, so a row added to a table is declared without a count to
// update. It accepts real arrays only, not pointers.
template <size_t N> void declareRows(ClassBuilder& b, const Row (&rows)[N]) {
    declareRows(b, rows, rows + N);
}

// ExistujeZVL_ST_n: the current stand holds the special status n.
class SpecialStatusTest final : public PropAccess {
public:
    // The number is turned into text once, because the stand is asked by text. No zeros are put in
    // front: 7 becomes "7", not "07".
    explicit SpecialStatusTest(int n) : code_(std::to_string(n)) {}
    bool canRead() const override { return true; }
    bool canWrite() const override { return false; }
    // A Boolean property is read as the ordinal 1 or 0. The accessor receives a constant element,
    // while moving through the view needs a mutable one, hence the const_cast. The static_cast
    // does not test the type, so this accessor may be declared only on the class of the record
    // view.
    int64_t getOrd(const TElement& e) const override {
        auto& view = const_cast<V&>(static_cast<const V&>(e));
        return view.Stand()->HasZvlStatut(code_) ? 1 : 0;
    }

private:
    std::string code_;
};
// Upper bound of the generated tests, which run from ExistujeZVL_ST_1 to ExistujeZVL_ST_62.
// Raising it adds properties in the middle of the vocabulary and moves the position of those
// declared after them.
constexpr int kSpecialStatusCodes = 62;

// The bark-beetle balance: one field of one month record of the balance year.
enum class MonthField : uint8_t { KonecnyStav, Prirustek, Ubytek };
// One group of generated properties. The name is the prefix followed directly by the month number,
// without padding, such as PrirustekKurovce1 or UbytekKurovce12.
struct MonthFamily {
    const char* prefix;
    MonthField field;
    int first; // month records first .. 12
};
// Only the first family starts at 0 and so has 13 properties; the other two have 12 each, which
// makes 37 in all.
const MonthFamily kMonthFamilies[] = {
    {"KonStavKurovce", MonthField::KonecnyStav, 0},
    {"PrirustekKurovce", MonthField::Prirustek, 1},
    {"UbytekKurovce", MonthField::Ubytek, 1},
};
// Each object is tied to one field and one month, while the year and the unit are taken from the
// view at the time of reading. One set of accessors therefore serves all views and years.
class MonthValue final : public PropAccess {
public:
    MonthValue(MonthField field, int month) : field_(field), month_(month) {}
    bool canRead() const override { return true; }
    bool canWrite() const override { return false; }
    int64_t getOrd(const TElement& e) const override {
        auto& view = const_cast<V&>(static_cast<const V&>(e));
        TRadekLHEvidenceMN* records = view.Unit->GetRadekLHEvidenceMN();
        // Missing data reads as 0, both when the unit has no set of evidence rows and when the
        // year has no record for this month. A reader cannot tell this from a stored zero.
        if (!records) return 0;
        // The month number is passed on as the index without shifting, so index 0 is the record
        // before month 1 and only the KonStavKurovce family asks for it.
        TMesicKurovce* month = records->KurovecForYear(view.KurovecYear())->MesicIndexem(month_);
        if (!month) return 0;
        switch (field_) {
        case MonthField::KonecnyStav:
            return month->KonecnyStav;
        case MonthField::Prirustek:
            return month->Prirustek;
        case MonthField::Ubytek:
            return month->Ubytek;
        }
        // Reached only if the field holds a value outside the enumeration, since each of the three
        // cases returns.
        return 0;
    }

private:
    MonthField field_;
    int month_;
};

} // namespace
} // namespace record_view

// The calls below must keep their sequence, because it fixes the published order of the
// properties. New rows belong in the table of their section, and a new section between two calls
// moves everything that follows it.
void DeclareRecordViewVocabulary(ClassBuilder& b) {
    using namespace record_view;
    declareRows(b, kHeaderToStandGroup);
    declareRows(b, kOwnerFields);
    // The bound is inclusive and counting starts at 1. Each test gets an accessor of its own,
    // whose ownership passes to the builder.
    for (int n = 1; n <= kSpecialStatusCodes; ++n)
        b.CustomBool(("ExistujeZVL_ST_" + std::to_string(n)).c_str(), std::make_unique<SpecialStatusTest>(n))
            .NotStored();
    declareRows(b, kStoreyToNonForest);
    // The checks sit between the non-forest rows and the record rows. They are declared by a
    // function of their own because they do not come from the Row tables used here.
    DeclareChecks(b);
    declareRows(b, kRecordRow);
    // The families are declared one after another, each with its months in rising order:
    // KonStavKurovce0 to KonStavKurovce12 come first, then PrirustekKurovce1. Swapping the two
    // loops would mix the families and change the published order.
    for (const MonthFamily& family : kMonthFamilies)
        for (int month = family.first; month <= 12; ++month)
            b.Custom((family.prefix + std::to_string(month)).c_str(), TypeKind::tkInteger,
                     std::make_unique<MonthValue>(family.field, month))
                .NotStored();
}

} // namespace ruxa
