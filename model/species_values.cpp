// Computed values of a species row: the volumes under the debarked switch and their setter
// families, reduced areas, table and control values, site indices, the tending values and the
// entry methods. A row without a storey reads 0 for the values that need one.

#include <cmath>

#include "codelists/ciselnik.h"
#include "codelists/forestry_functions.h"
#include "codelists/number_helpers.h"
#include "codelists/species_tables.h"
#include "codelists/stand_model.h"
#include "codelists/text_helpers.h"
#include "model/field_status.h"
#include "model/model_messages.h"
#include "model/model_settings.h"
#include "model/stand_parts.h"
#include "model/stand_values.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "platform/dialogs.h"
#include "platform/format.h"
#include "platform/text.h"

namespace ruxa {

namespace {

// Volume fields are stored over bark. Each volume getter passes its field through here, so the
// same stored number reads lower-level or converted according to the current mode, using the
// species code of the row.
int32_t underBark(const TDrevina& row, int32_t stored) {
    return DebarkedVolumeMode() ? ToDebarkedVolume(stored, row.GetDR_ZKR()) : stored;
}
// The inverse of underBark, used by the volume setters: a value entered while the debarked mode is
// on is converted back before it is stored. Getter and setter must use the same pair, or a value
// would be converted on one side only.
int32_t overBark(const TDrevina& row, int32_t value) {
    return DebarkedVolumeMode() ? FromDebarkedVolume(value, row.GetDR_ZKR()) : value;
}

// Results of one TabularStandFromHeightDiameter call, kept together because the callers each need
// a different one. All start at 0.
struct TableStand {
    double v1 = 0, v2 = 0, tableStock = 0, stock = 0;
};
// Looks up the row's species by its diameter and height. Nothing is cached, so every caller
// repeats the lookup and sees the current TLOUSTKA and VYSKA.
TableStand tableStand(const TDrevina& row) {
    TableStand t;
    TabularStandFromHeightDiameter(row.GetDR_ZKR(), t.v1, t.v2, row.TLOUSTKA, row.VYSKA, t.tableStock,
                                   t.stock);
    return t;
}

// The storey's value, 0 without a storey.
template <class Fn> double ofStorey(const TDrevina& row, Fn fn) {
    TEtaz* storey = row.OwnerEtaz();
    return storey ? fn(*storey) : 0;
}

// Vlastnosti is tested first, so a row without it counts as having no manual field and its colour
// is not asked for.
bool isManual(TDrevina& row, const char* field) {
    return row.Vlastnosti() && StatusColorIsManual(row.GetFieldColor(field));
}

} // namespace

// Several names share one getter and differ in the setter. For the stocks, the names ending in
// "ed" go through setters that mark the row as edited when the value changes, while those ending
// in "_TAX" use the plain setters, which leave that mark alone.
void TDrevina::DeclareComputedValues(ClassBuilder& b) {
    using T = TDrevina;
    b.Integer("DR_ZAS_TABed", &T::GetZAS_TAB_HA, &T::SetDR_ZAS_TABed).NotStored();
    b.Integer("DR_ZAS_HAed", &T::GetDR_ZAS_HA, &T::SetDR_ZAS_HAed).NotStored();
    b.Integer("DR_ZAS_CELed", &T::GetDR_ZAS_CEL, &T::SetDR_ZAS_CELed).NotStored();
    b.Integer("POCET_KMENUed", &T::GetPOCET_KMENU, &T::SetPOCET_KMENUed).NotStored();
    b.Float("VYCETNI_ZAKLADNAed", &T::GetVYCETNI_ZAKLADNA, &T::SetVYCETNI_ZAKLADNAed).NotStored();
    b.Integer("DR_ZAS_HA_TAX", &T::GetDR_ZAS_HA, &T::SetDR_ZAS_HA).NotStored();
    b.Integer("DR_ZAS_CEL_TAX", &T::GetDR_ZAS_CEL, &T::SetDR_ZAS_CEL).NotStored();
    b.Integer("POCET_KMENU_TAX", &T::GetPOCET_KMENU, &T::SetPOCET_KMENU_TAX).NotStored();
    b.Float("VYCETNI_ZAKLADNA_TAX", &T::GetVYCETNI_ZAKLADNA, &T::SetVYCETNI_ZAKLADNA_TAX).NotStored();
    b.Float("RedukovanaPlochaDrDleZasoby", &T::GetRedukovanaPlochaDrDleZasoby).NotStored();
    b.Float("RedukovanaPlochaDrevT0", &T::GetRedukovanaPlochaDrevT0).NotStored();
    b.Integer("ZastoupenizRedukPl", &T::GetZastoupenizRedukPl).NotStored();
    b.Integer("DR_ZAS_CELzeZASTaZAKM", &T::GetDR_ZAS_CELzeZASTaZAKM).NotStored();
    b.Integer("SpocteneDR_TO", &T::GetSpocteneDR_TO).NotStored();
    b.Float("StihlKoef", &T::GetStihlKoef).NotStored();
    b.Bool("Jehlicnaty", &T::GetJehlicnaty).NotStored();
    b.Integer("VypoctenaTabulkovaZasoba", &T::GetVypoctenaTabulkovaZasoba).NotStored();
    b.Float("HMOT_vratTab", &T::GetHMOT_vratTab).NotStored();
    b.Float("HMOT", &T::GetHMOT).NotStored();
    b.Integer("BON_RVyhl", &T::GetBON_RVyhl, &T::SetBON_RVyhl).NotStored();
    b.Bool("BON_AvPoradku", &T::GetBON_AvPoradku).NotStored();
    b.Integer("VypoctenaDR_ZAS_HAzTabulek", &T::GetVypoctenaDR_ZAS_HAzTabulek).NotStored();
    b.Integer("VypoctenaDR_ZAS_CELzTabulekDleETAZ_PS", &T::GetVypoctenaDR_ZAS_CELzTabulekDleETAZ_PS)
        .NotStored();
    b.Integer("POCET_KMENUVypocteny", &T::GetPOCET_KMENUVypocteny).NotStored();
    b.Float("VYCETNI_ZAKLADNATabul", &T::GetVYCETNI_ZAKLADNATabul).NotStored();
    b.Integer("KontrolniDR_ZAS_HADleETAZ_PS", &T::GetKontrolniDR_ZAS_HADleETAZ_PS).NotStored();
    b.Integer("KontrolniDR_ZAS_CEL", &T::GetKontrolniDR_ZAS_CEL).NotStored();
    b.Integer("KontrolniN_ObjemHaTV", &T::GetKontrolniN_ObjemHaTV).NotStored();
    b.Integer("SpocteneN_ProcentoTV", &T::GetSpocteneN_ProcentoTV).NotStored();
    b.Integer("SpocteneN_ObjemHaTV", &T::GetSpocteneN_ObjemHaTV).NotStored();
    b.Integer("SpocteneDR_TV", &T::GetSpocteneDR_TV).NotStored();
    // The order of the names must follow the numbers of GetZpZadTVT, which are one below the
    // stored digit: stored "3" is number 2, the last name.
    b.Enum("ZpZadTVT", {"TVDleProc", "TVDleHA", "TVDleCEL"}, &T::GetZpZadTVT, &T::SetZpZadTVT).NotStored();
    // The position of a name is the number that GetZpZadZasT returns, so the order must not
    // change. The last one, number 6, is the answer when no method can be told.
    b.Enum("ZpZadZasT",
           {"dleZast", "dleVsHA", "dleVsCel", "DleKmenu", "DleKrZak", "dleZastVolne", "dleNevim"},
           &T::GetZpZadZasT, &T::SetZpZadZasT)
        .NotStored();
    b.Integer("BON_AVypoctena", &T::GetBON_AVypoctena).NotStored();
    b.Bool("VyskaAVekVPoradku", &T::GetVyskaAVekVPoradku).NotStored();
    b.Bool("MamodrouBarvuVZasobach", &T::GetMamodrouBarvuVZasobach).NotStored();
    b.Bool("MamodrouBarvuVProbirkach", &T::GetMamodrouBarvuVProbirkach).NotStored();
    b.Integer("PrumerTloustTV", &T::GetPrumerTloustTV).NotStored();
    b.Integer("PrumerTloustTVzeSpoctenehoProcentaTV", &T::GetPrumerTloustTVzeSpoctenehoProcentaTV)
        .NotStored();
    b.Integer("DR_KOD", &T::GetDR_KOD).NotStored();
    b.Bool("DR_ZKRvPoradku", &T::GetDR_ZKRvPoradku).NotStored();
}

// ---- volumes ----

int32_t TDrevina::GetZAS_TAB_HA() const {
    return underBark(*this, ZAS_TAB_HA);
}
void TDrevina::SetZAS_TAB_HA(int32_t value) {
    ZAS_TAB_HA = overBark(*this, value);
}
int32_t TDrevina::GetDR_ZAS_HA() const {
    return underBark(*this, DR_ZAS_HA);
}
void TDrevina::SetDR_ZAS_HA(int32_t value) {
    DR_ZAS_HA = overBark(*this, value);
}
int32_t TDrevina::GetDR_ZAS_CEL() const {
    return underBark(*this, DR_ZAS_CEL);
}
void TDrevina::SetDR_ZAS_CEL(int32_t value) {
    DR_ZAS_CEL = overBark(*this, value);
}
int32_t TDrevina::GetDR_TO() const {
    return underBark(*this, DR_TO);
}
void TDrevina::SetDR_TO(int32_t value) {
    DR_TO = overBark(*this, value);
}
int32_t TDrevina::GetDR_TV() const {
    return underBark(*this, DR_TV);
}
void TDrevina::SetDR_TV(int32_t value) {
    DR_TV = overBark(*this, value);
}
int32_t TDrevina::GetN_ObjemHaTV() const {
    return underBark(*this, N_ObjemHaTV);
}
void TDrevina::SetN_ObjemHaTV(int32_t value) {
    N_ObjemHaTV = overBark(*this, value);
}

// The comparison is made with the getter, in the same mode as the entered value. Entering the
// shown number again therefore neither converts it back into the stored field nor marks the row as
// edited. The next two setters work the same way.
void TDrevina::SetDR_ZAS_TABed(int32_t value) {
    if (value == GetZAS_TAB_HA()) return;
    SetZAS_TAB_HA(value);
    SetBylEditovan(true);
}
void TDrevina::SetDR_ZAS_HAed(int32_t value) {
    if (value == GetDR_ZAS_HA()) return;
    SetDR_ZAS_HA(value);
    SetBylEditovan(true);
}
void TDrevina::SetDR_ZAS_CELed(int32_t value) {
    if (value == GetDR_ZAS_CEL()) return;
    SetDR_ZAS_CEL(value);
    SetBylEditovan(true);
}
// Stem count and basal area have no bark conversion, so this setter and the next compare and write
// the fields directly.
void TDrevina::SetPOCET_KMENUed(int32_t value) {
    if (value == POCET_KMENU) return;
    POCET_KMENU = value;
    SetBylEditovan(true);
}
void TDrevina::SetVYCETNI_ZAKLADNAed(double value) {
    if (value == VYCETNI_ZAKLADNA) return;
    VYCETNI_ZAKLADNA = value;
    SetBylEditovan(true);
}

// ---- reduced areas and derived values ----

double TDrevina::GetRedukovanaPlochaDrDleZasoby() const {
    // The fields are read directly rather than through their getters, so both sides of the
    // division are over bark. A stock of 600 with a table stock of 300 gives 2.0.
    DebarkedModeOff off;
    // Without a table stock there is nothing to divide by, so the species' share of the storey's
    // ETAZ_PP is used: 2.0 with ZAST 50 gives 1.0.
    if (ZAS_TAB_HA <= 0.1) return ofStorey(*this, [](TEtaz& e) { return e.ETAZ_PP; }) * ZAST / 100;
    return static_cast<double>(DR_ZAS_CEL) / ZAS_TAB_HA;
}
double TDrevina::GetRedukovanaPlochaDrevT0() const {
    DebarkedModeOff off;
    return ZAS_TAB_HA <= 0.1 ? 0 : static_cast<double>(DR_TO) / ZAS_TAB_HA;
}
int32_t TDrevina::GetZastoupenizRedukPl() const {
    // The storey's area scaled by ZAKM in tenths: ZAKM 8 and ETAZ_PS 2.5 give 2.0, so a reduced
    // area of 1.0 is 50 percent. A missing storey or a zero area ends in 0 instead of a division
    // by zero.
    const double d = ofStorey(*this, [](TEtaz& e) { return e.ZAKM * e.ETAZ_PS / 10; });
    return d <= 0.0001 ? 0 : RoundEven(GetRedukovanaPlochaDrDleZasoby() * 100 / d);
}
int32_t TDrevina::GetDR_ZAS_CELzeZASTaZAKM() const {
    // For example, a table stock of 300, ZAST 50, ZAKM 8 and ETAZ_PS 2 give 300 * 0.5 * 0.8 * 2 =
    // 240, rounded only at the end.
    return RoundEven(
        ofStorey(*this, [&](TEtaz& e) { return GetZAS_TAB_HA() * ZAST / 100.0 * e.ZAKM / 10 * e.ETAZ_PS; }));
}
int32_t TDrevina::GetSpocteneDR_TO() const {
    return RoundEven(ofStorey(*this, [&](TEtaz& e) { return e.GetPROC_HS() * GetDR_ZAS_CEL() / 100.0; }));
}
double TDrevina::GetStihlKoef() const {
    // Height over diameter, such as 24 / 30 = 0.8. A row without a diameter reads the neutral 1.
    return TLOUSTKA <= 0 ? 1 : static_cast<double>(VYSKA) / TLOUSTKA;
}
bool TDrevina::GetJehlicnaty() const {
    return IsConiferSpecies(trim(StoredDR_ZKR()));
}
int32_t TDrevina::GetVypoctenaTabulkovaZasoba() const {
    return RoundEven(tableStand(*this).tableStock);
}
double TDrevina::GetHMOT_vratTab() const {
    return tableStand(*this).v1;
}
double TDrevina::GetHMOT() const {
    tciselnik* lists = GetCiselnik();
    db::Table* species = lists ? lists->Table(CodeTable::tb_DrevCis) : nullptr;
    // The rounding comes before the bark conversion, so the debarked volume is derived from the
    // rounded one.
    const double v = RoundEvenHundredths(StemVolumeFromTables(species, GetDR_ZKR(), TLOUSTKA, VYSKA));
    return DebarkedVolumeMode() ? ToDebarkedVolumeFloat(GetDR_ZKR(), v) : v;
}

// Reading also cleans the stored text of blanks, which is why the method is not const. Data kind 6
// knows fewer values: "4a" and "4b" merge into "4", and "hol" becomes "0". An empty text reads
// "0".
std::string TDrevina::GetIMISE() {
    IMISE = RemoveBlanks(IMISE);
    if (GetDataKind() == 6) {
        if (IMISE == "4a" || IMISE == "4b") return "4";
        if (IMISE == "hol") return "0";
    }
    if (IMISE == "01") return "0/1";
    return IMISE.empty() ? "0" : IMISE;
}
// Turns the shown "0/1" back into the stored "01", the reverse of the getter. Other texts are
// stored as given and lose their blanks at the next read.
void TDrevina::SetIMISE(const std::string& value) {
    IMISE = RemoveBlanks(value) == "0/1" ? "01" : value;
}

// ---- site indices ----

void TDrevina::SetBON_A(int32_t value) {
    // One field takes both kinds of index: 1 to 9 is read as a relative class and converted,
    // anything else is stored as the absolute index. So 3 is converted and 28 is kept.
    if (value >= 1 && value <= 9)
        SetBON_RVyhl(value);
    else
        BON_A = value;
}
void TDrevina::SetBON_RVyhl(int32_t value) {
    // A class outside 0 to 9, or a stored species code of five or more characters, has no
    // conversion and clears the index.
    if (value < 0 || value > 9 || StoredDR_ZKR().size() >= 5) {
        BON_A = 0;
        return;
    }
    BON_A = RoundEven(AbsoluteSiteIndexByDecree(GrowthGroupOfSpecies(GetDR_ZKR()), value));
}
int32_t TDrevina::GetBON_RVyhl() const {
    const int group = GrowthGroupOfSpecies(GetDR_ZKR());
    // Groups 13 and 14, long species codes and an absolute index outside 10 to 50 have no relative
    // class and read 0.
    if (group == 13 || group == 14 || BON_A > 50 || BON_A < 10 || StoredDR_ZKR().size() >= 5) return 0;
    return RoundEven(RelativeSiteClassByDecree(group, BON_A));
}
int32_t TDrevina::GetBON_R() const {
    return BON_RAtStoreyAge(static_cast<int>(ofStorey(*this, [](TEtaz& e) { return e.VEK; })));
}
// The age is a parameter so that a class can be asked for at a given age. GetBON_R passes the
// storey's VEK, or 0 without a storey.
int32_t TDrevina::BON_RAtStoreyAge(int storeyAge) const {
    const int group = GrowthGroupOfSpecies(GetDR_ZKR());
    if (group == 13 || group == 14) return 0;
    return RelativeSiteClassFromTable(GetDR_ZKR(), storeyAge, BON_A);
}
bool TDrevina::GetBON_AvPoradku() const {
    // Absolute indices go in steps of two, so 27 fails for every group. Groups 13 and 14 then
    // accept only 0, and the others need a known range that holds the value, limits included.
    if (BON_A % 2 != 0) return false;
    int group = GrowthGroupOfSpecies(GetDR_ZKR());
    if (group == 14) group = 13;
    if (group == 13) return BON_A == 0;
    int lowest = 0, highest = 0;
    return SiteIndexRangeOfGroup(group, lowest, highest) && BON_A >= lowest && BON_A <= highest;
}

// ---- table and control values ----

int32_t TDrevina::GetVypoctenaDR_ZAS_HAzTabulek() const {
    const double t = tableStand(*this).tableStock;
    return RoundEven(ofStorey(*this, [&](TEtaz& e) { return e.ZAKM / 10.0 * (ZAST / 100.0 * t); }));
}
int32_t TDrevina::GetVypoctenaDR_ZAS_CELzTabulekDleETAZ_PS() const {
    const double t = tableStand(*this).tableStock;
    // The per-hectare part is not rounded before it is multiplied. With a table stock of 301, ZAST
    // 50, ZAKM 8 and ETAZ_PS 2.5 it is 120.4, giving 301; the rounded 120 would give 300.
    return RoundEven(
        ofStorey(*this, [&](TEtaz& e) { return e.ETAZ_PS * (e.ZAKM / 10.0 * (ZAST / 100.0 * t)); }));
}
int32_t TDrevina::GetPOCET_KMENUVypocteny() const {
    DebarkedModeOff off;
    // Total stock over the volume of one stem: 600 / 0.5 gives 1200 stems. A volume near zero
    // gives 0.
    const double v = GetHMOT_vratTab();
    return v <= 0.0001 ? 0 : RoundEven(DR_ZAS_CEL / v);
}
double TDrevina::GetVYCETNI_ZAKLADNATabul() const {
    return TabularBasalArea(GetDR_ZKR(), TLOUSTKA, VYSKA);
}

// ZPZADZAS tells which value was entered, and the per-hectare stock is derived from that one: from
// the tables, taken as it is, or as total over area, such as 600 / 2.5 = 240.
int32_t TDrevina::GetKontrolniDR_ZAS_HADleETAZ_PS() const {
    const std::string method = trim(ZPZADZAS);
    if (method.empty() || method == "0") return GetVypoctenaDR_ZAS_HAzTabulek();
    if (method == "1" || method == "4" || method == "6") return GetDR_ZAS_HA();
    const double area = ofStorey(*this, [](TEtaz& e) { return e.ETAZ_PS; });
    if ((method == "2" || method == "3") && area > 0) return RoundEven(GetDR_ZAS_CEL() / area);
    // Reached by an unknown method, and by "2" or "3" when the storey or its area is missing.
    // Reading the value then opens a message before the table value is returned.
    dialogs().showMessage(model_messages::StockMethodWrongPerHa(GetCeleOznaceni()));
    return GetVypoctenaDR_ZAS_HAzTabulek();
}
// The counterpart for the total stock: methods "1" and "4" multiply the per-hectare stock by the
// area, "2" and "3" take the total as it is. Without a storey the multiplied result is 0.
int32_t TDrevina::GetKontrolniDR_ZAS_CEL() const {
    const std::string method = trim(ZPZADZAS);
    if (method.empty() || method == "0") return GetVypoctenaDR_ZAS_CELzTabulekDleETAZ_PS();
    if (method == "1" || method == "4")
        return RoundEven(ofStorey(*this, [](TEtaz& e) { return e.ETAZ_PS; }) * GetDR_ZAS_HA());
    if (method == "2" || method == "3") return GetDR_ZAS_CEL();
    dialogs().showMessage(model_messages::StockMethodWrongTotal(GetCeleOznaceni()));
    return GetVypoctenaDR_ZAS_CELzTabulekDleETAZ_PS();
}
int32_t TDrevina::GetKontrolniN_ObjemHaTV() const {
    const std::string method = trim(ZpZadTV);
    // By percent: a stock of 240 with N_ProcentoTV 15 gives 36. Method "3" divides the total by
    // the storey's TV_P instead, and any other method returns the entered volume.
    if (method == "1") return RoundEven(GetDR_ZAS_HA() / 100.0 * N_ProcentoTV);
    if (method == "3") {
        const double area = ofStorey(*this, [](TEtaz& e) { return e.TV_P; });
        return area < 0.001 ? 0 : RoundEven(GetDR_TV() / area);
    }
    return GetN_ObjemHaTV();
}

int32_t TDrevina::GetSpocteneN_ProcentoTV() const {
    TEtaz* storey = OwnerEtaz();
    if (!storey) return 0;
    TPorostniSkupina* group = storey->OwnerPorostniSkupina();
    const std::string lt = group ? group->LT : std::string();
    // The share of the other species is taken as the rest to 100. From the forest type only the
    // second character is passed, 'K' for "4K1", or a blank when the text is too short to have
    // one.
    return ThinningIntensityPercent(GetDR_ZKR(), storey->ZAKM, storey->VEK, ZAST, 100 - ZAST, BON_A,
                                    lt.size() < 2 ? ' ' : lt[1], modelSettings().ZasetrovatHodnotnePrimesy);
}
int32_t TDrevina::GetSpocteneN_ObjemHaTV() const {
    return RoundEven(GetSpocteneN_ProcentoTV() * GetDR_ZAS_HA() / 100.0);
}
int32_t TDrevina::GetSpocteneDR_TV() const {
    return RoundEven(GetSpocteneN_ProcentoTV() * GetDR_ZAS_CEL() / 100.0);
}

// ---- entry methods ----

uint8_t TDrevina::GetZpZadTVT() const {
    // Only 2 and 3 are told apart; an empty or other text counts as the first method. The setter
    // adds the one back, so number 0 is stored as "1".
    const auto value = parseInt(trim(ZpZadTV));
    if (value == 2) return 1;
    if (value == 3) return 2;
    return 0;
}
void TDrevina::SetZpZadTVT(uint8_t value) {
    ZpZadTV = std::to_string(value + 1);
}
uint8_t TDrevina::GetZpZadZasT() {
    // Where the row has Vlastnosti, the field colours decide and ZPZADZAS is not read. The first
    // manual field in this order wins: with both POCET_KMENU and ZAST manual the answer is 3.
    if (Vlastnosti()) {
        if (isManual(*this, "VYCETNI_ZAKLADNA")) return 4;
        if (isManual(*this, "POCET_KMENU")) return 3;
        if (isManual(*this, "DR_ZAS_CEL")) return 2;
        if (isManual(*this, "DR_ZAS_HA")) return 1;
        if (isManual(*this, "ZAST")) return 0;
        return 6;
    }
    const int32_t digits = DigitsToInt(ZPZADZAS);
    // Only 0 to 5 are taken from the stored text; anything else becomes 6.
    return digits >= 0 && digits <= 5 ? static_cast<uint8_t>(digits) : 6;
}
void TDrevina::SetZpZadZasT(uint8_t value) {
    ZPZADZAS = std::to_string(value);
}

// ---- derived values of the species part ----

int32_t TDrevina::GetBON_AVypoctena() const {
    double difference = 0;
    return AbsoluteSiteIndexFromHeight(
        GetDR_ZKR(), static_cast<int>(ofStorey(*this, [](TEtaz& e) { return e.VEK; })), VYSKA, difference);
}
bool TDrevina::GetVyskaAVekVPoradku() const {
    // No curve is computed for young storeys and species without curves: nothing to object to.
    double difference = 0;
    // Only the difference is used, not the returned index. It starts at 0, so a call that does not
    // set it passes, and a deviation of 2 or more in either direction fails.
    AbsoluteSiteIndexFromHeight(
        GetDR_ZKR(), static_cast<int>(ofStorey(*this, [](TEtaz& e) { return e.VEK; })), VYSKA, difference);
    return std::abs(difference) < 2;
}
bool TDrevina::GetMamodrouBarvuVZasobach() {
    for (const char* field : {"ZAST", "DR_ZAS_CEL", "DR_ZAS_HA", "POCET_KMENU", "VYCETNI_ZAKLADNA"})
        if (GetFieldColor(field) == clAqua) return true;
    return false;
}
int32_t TDrevina::GetPrumerTloustTV() const {
    const int32_t stock = GetDR_ZAS_CEL(), tending = GetDR_TV();
    if (stock == 0 || tending == 0) return 0;
    // The mean diameter of the removed trees runs from 0.7 of the stand's for a tiny removal to
    // the full diameter when all is removed. Removing 60 of 240 at diameter 30 gives (0.25 * 0.3 +
    // 0.7) * 30 = 23.25, so 23.
    return RoundEven((static_cast<double>(tending) / stock * 0.3 + 0.7) * TLOUSTKA);
}
int32_t TDrevina::GetPrumerTloustTVzeSpoctenehoProcentaTV() const {
    const int32_t percent = GetSpocteneN_ProcentoTV();
    // The same formula with the computed percentage in place of the entered volume. The stock is
    // only tested for zero here, so that both methods read 0 on a row without stock.
    if (GetDR_ZAS_CEL() == 0 || percent == 0) return 0;
    return RoundEven((percent / 100.0 * 0.3 + 0.7) * TLOUSTKA);
}

} // namespace ruxa
