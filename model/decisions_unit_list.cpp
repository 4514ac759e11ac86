/*
 * Publishes decisions, forest-unit items, raster folders and map rectangles as properties read and
 * written by name, and computes the values that are not plain fields. Each element class has a set
 * class whose constructor fixes the element class and the name prefix. Derived texts are built on
 * each read and marked as not stored, while the lists from qev.ini and the rectangle of a map are
 * found on first use and remembered. Some getters therefore change their object: they load a list,
 * add a child or normalise a field.
 */
#include "model/decisions_unit_list.h"

#include "codelists/text_helpers.h"
#include "framework/object_handles.h"
#include "framework/rectangles.h"
#include "framework/small_tools.h"
#include "model/code_list_elements.h"
#include "model/stand_accessors.h"
#include "platform/files.h"
#include "platform/text.h"

namespace ruxa {

namespace {
constexpr const char* kUnit = "LesniRozhodnuti";

struct NamedColour {
    const char* name;
    int32_t colour;
};
// The bytes run blue, green, red: yellow is 0x00FFFF, with green and red full and blue zero. The
// names are also the stored form of the colour, so changing one makes values already saved under
// it read back as white.
constexpr NamedColour kColours[] = {
    {"zelená", 0x008000}, {"žlutá", 0x00FFFF}, {"šedá", 0xC0C0C0}, {"bílá", 0xFFFFFF}};
constexpr int32_t kWhite = 0xFFFFFF;

// The parts follow one another without separators; only the number is padded. With ODD 12, DIL
// "A", POR "b" and PSK "1", a blank pad gives "  12Ab1" and a hyphen gives "--12Ab1".
std::string placeKey(const TRadekRozhodnuti& r, char32_t pad) {
    return PadLeft(std::to_string(r.ODD), 4, pad) + r.DIL + r.POR + r.PSK;
}
} // namespace

// ---- TRadekRozhodnuti ----

RUXA_DEFINE_CLASS(TRadekRozhodnuti, TObecnyLesniPrvek, kUnit)

void TRadekRozhodnuti::DeclareProperties(ClassBuilder& b) {
    using T = TRadekRozhodnuti;
    b.Integer("ODD", &T::ODD);
    b.String("DIL", &T::DIL);
    b.String("POR", &T::POR);
    b.String("PSK", &T::PSK);
    b.String("MAJ_KOD", &T::MAJ_KOD);
    b.Integer("MAJ_DRUH", &T::MAJ_DRUH);
    b.String("CisJedn", &T::CisJedn);
    b.Integer("TypRozh", &T::TypRozh);
    // Goes through the getter, so an empty kind is published as "S" while the field itself stays
    // empty.
    b.String("DruhRozh", &T::GetDruhRozh, &T::SetDruhRozh);
    b.String("Vec", &T::Vec);
    b.String("Zadatel", &T::Zadatel);
    b.String("Datum_Podani", &T::Datum_Podani);
    b.String("Datum_vydani", &T::Datum_vydani);
    b.String("Datum_Doruceni", &T::Datum_Doruceni);
    b.String("Datum_Odvolani", &T::Datum_Odvolani);
    b.String("Datum_Vyrizeni_Odvolani", &T::Datum_Vyrizeni_Odvolani);
    b.String("Datum_Pravni_moc", &T::Datum_Pravni_moc);
    b.String("Platnost_OD", &T::Platnost_OD);
    b.String("Platnost_DO", &T::Platnost_DO);
    b.String("Poznamka", &T::Poznamka);
    b.String("JedinecnyTyp", &T::GetJedinecnyTyp).NotStored();
    b.String("TypRozh_nazev", &T::GetTypRozh_nazev).NotStored();
    b.String("OddDilPorPsk", &T::GetOddDilPorPsk).NotStored();
    b.String("OddDilPorPskMinus", &T::GetOddDilPorPskMinus).NotStored();
}

std::string TRadekRozhodnuti::GetJedinecnyTyp() const {
    // This is the key looked up among the decision types. An empty kind with TypRozh 3 gives "S3",
    // and blanks inside the kind are dropped, so the key must be formed the same way in the code
    // list.
    return RemoveBlanks(GetDruhRozh() + std::to_string(TypRozh));
}

std::string TRadekRozhodnuti::GetTypRozh_nazev() const {
    TCiselKadex* root = GetciselKadexOwnEnt();
    // "nil" is a text for the reader and marks the absence of code lists, as distinct from a type
    // that was not found.
    if (!root) return "nil";
    return root->GetTypRozhodnutiMN()->LookupPropertyValue("JedinecnyTyp", GetJedinecnyTyp(), "Popis");
}

std::string TRadekRozhodnuti::GetOddDilPorPsk() const {
    return placeKey(*this, U' ');
}
std::string TRadekRozhodnuti::GetOddDilPorPskMinus() const {
    return placeKey(*this, U'-');
}

RUXA_DEFINE_CLASS(TRadekRozhodnutiMN, TLesniMnozina, kUnit)
void TRadekRozhodnutiMN::DeclareProperties(ClassBuilder&) {}

TRadekRozhodnutiMN::TRadekRozhodnutiMN() {
    SetElementClass(TRadekRozhodnuti::StaticClass());
    PredponaName = "R_ROZHOD";
}

// ---- TpolozkaSeznamuCelku ----

RUXA_DEFINE_CLASS(TpolozkaSeznamuCelku, TObecnyLesniPrvek, kUnit)

void TpolozkaSeznamuCelku::DeclareProperties(ClassBuilder& b) {
    using T = TpolozkaSeznamuCelku;
    // The order must match TAnoNeRozhodniSeSam (Ano 0, Ne 1, RozhodniSeSam 2), because the fields
    // hold the bare number in a byte.
    const std::initializer_list<const char*> switchNames = {"Ano", "Ne", "RozhodniSeSam"};
    b.Integer("LHC_KOD_Sc", &T::LHC_KOD_Sc);
    b.String("LHC_NAZ_Sc", &T::LHC_NAZ_Sc);
    b.String("LHP_OD_Sc", &T::LHP_OD_Sc);
    b.String("LHP_DO_Sc", &T::LHP_DO_Sc);
    b.String("adresarObecnychDat_Sc", &T::adresarObecnychDat_Sc);
    b.String("AdresarMapy_SC", &T::AdresarMapy_SC);
    b.String("AdresarRastru_SC", &T::AdresarRastru_SC);
    b.String("AdresarVrstevnic_SC", &T::AdresarVrstevnic_SC);
    b.String("TypDatLHP_St_SC", &T::TypDatLHP_St_SC);
    b.String("TypMapyLHP_St_SC", &T::TypMapyLHP_St_SC);
    b.Integer("LHC_KOD_ID_Sc", &T::LHC_KOD_ID_Sc);
    b.String("AdresarPomDat_SC", &T::AdresarPomDat_SC);
    b.String("AdresarSpolecnychPomDat_SC", &T::AdresarSpolecnychPomDat_SC);
    b.Bool("NasobneRastry_SC", &T::NasobneRastry_SC);
    b.Bool("ZobrazovatRastry_SC", &T::ZobrazovatRastry_SC);
    b.Bool("ZobrazovatRastryNahore_SC", &T::ZobrazovatRastryNahore_SC);
    b.Bool("ZobrazovatVrstevnice_SC", &T::ZobrazovatVrstevnice_SC);
    b.Bool("NacitatMapuCelLHC_SC", &T::NacitatMapuCelLHC_SC);
    b.Bool("NacitatVrstevnice_SC", &T::NacitatVrstevnice_SC);
    b.Bool("SouvisleZobrazeni_SC", &T::SouvisleZobrazeni_SC);
    b.Integer("VirtualScale_SC", &T::VirtualScale_SC);
    b.Bool("Osnovy_SC", &T::Osnovy_SC);
    b.Bool("LHEvidence_SC", &T::LHEvidence_SC);
    b.String("Odkornene_SC1", &T::Odkornene_SC1);
    b.Bool("Viditelny", &T::Viditelny);
    b.Enum("VychDo40_SC", switchNames, &T::VychDo40_SC);
    b.Enum("RamcSmern_SC", switchNames, &T::RamcSmern_SC);
    b.Enum("AdresaNeniSoucastiJmena_SC", switchNames, &T::AdresaNeniSoucastiJmena_SC);
    // The colour is stored by its name; a colour without one is not stored and reads back unset.
    b.String("ColorStr_SC", &T::GetColorStr_SC, &T::SetColorStr_SC).StoredIf(&T::IsColorNamed);
    b.Integer("LHC_KOD_P0110_SC", &T::LHC_KOD_P0110_SC);
    // The three switches are published a second time as text. Both forms share one field, so only
    // the enum form is stored.
    b.String("VychDo40Str_SC", &T::GetVychDo40Str_SC, &T::SetVychDo40Str_SC).NotStored();
    b.String("RamcSmerStr_SC", &T::GetRamcSmerStr_SC, &T::SetRamcSmerStr_SC).NotStored();
    b.String("AdresaNeniSoucastiJmenaStr_SC", &T::GetAdresaNeniSoucastiJmenaStr_SC,
             &T::SetAdresaNeniSoucastiJmenaStr_SC)
        .NotStored();
    // Read only: the P0110 code when it is not zero, else LHC_KOD_Sc. With 0 and 512 it gives 512.
    b.Integer("LHC_KOD_nebo_P0110_KOD_SC", &T::GetLHC_KOD_nebo_P0110_KOD_SC).NotStored();
}

std::string TpolozkaSeznamuCelku::switchText(uint8_t value) {
    std::string text;
    PrintOptionToText(value, text);
    return text;
}

uint8_t TpolozkaSeznamuCelku::switchFromText(const std::string& text) {
    // The option is narrowed to a byte because the switch fields are bytes.
    return static_cast<uint8_t>(PrintOptionFromText(text));
}

std::string TpolozkaSeznamuCelku::GetColorStr_SC() const {
    // Only an exact colour value has a name. A new item has Color 0, which is not in the table, so
    // it reads "neznam" until a colour is set.
    for (const NamedColour& c : kColours)
        if (c.colour == Color) return c.name;
    return "neznam";
}

void TpolozkaSeznamuCelku::SetColorStr_SC(const std::string& value) {
    // White is set first so that a text without a match leaves a defined colour. This includes
    // "neznam": writing it back turns Color 0 into 0xFFFFFF, which is why an unnamed colour must
    // not be stored.
    Color = kWhite;
    for (const NamedColour& c : kColours)
        if (value == c.name) Color = c.colour;
}

bool TpolozkaSeznamuCelku::IsColorNamed() const {
    // Compares with the fallback text of GetColorStr_SC, so the two literals must stay the same.
    return GetColorStr_SC() != "neznam";
}

// ---- TpolozkaSeznamuCelkuMN ----

RUXA_DEFINE_CLASS(TpolozkaSeznamuCelkuMN, TLesniMnozina, kUnit)

void TpolozkaSeznamuCelkuMN::DeclareProperties(ClassBuilder& b) {
    using T = TpolozkaSeznamuCelkuMN;
    // Reading either of these two properties may read qev.ini, since the getters load their list
    // on demand.
    b.Object("ProhledavaneDisky", &T::GetProhledavaneDisky).NotStored();
    b.Object("NacitaneFormaty", &T::GetNacitaneFormaty).NotStored();
    b.String("AdresarPomDatu", &T::AdresarPomDatu);
    b.String("TriditLHC", &T::TriditLHC);
    b.String("AdresaMojeMapSQL", &T::AdresaMojeMapSQL);
    b.Bool("MistoRozhodnutiDokumenty", &T::MistoRozhodnutiDokumenty);
}

TpolozkaSeznamuCelkuMN::TpolozkaSeznamuCelkuMN() {
    SetElementClass(TpolozkaSeznamuCelku::StaticClass());
    PredponaName = "POL_LHC";
}

TpolozkaSeznamuCelkuMN::~TpolozkaSeznamuCelkuMN() {
    // A list that was never asked for is still null, and deleting null does nothing.
    delete prohledavaneDisky_;
    delete nacitaneFormaty_;
}

TLesniStringListElement* TpolozkaSeznamuCelkuMN::GetProhledavaneDisky() {
    // The pointer doubles as the "loaded" mark: once it is set, later changes to qev.ini are not
    // seen by this object, while a load that leaves it null is tried again on the next call.
    if (!prohledavaneDisky_)
        LoadIniSectionList(prohledavaneDisky_, joinPath(programDir(), "qev.ini"), "ProhledavaneDisky");
    return prohledavaneDisky_;
}

TLesniStringListElement* TpolozkaSeznamuCelkuMN::GetNacitaneFormaty() {
    if (!nacitaneFormaty_)
        LoadIniSectionList(nacitaneFormaty_, joinPath(programDir(), "qev.ini"), "NacitaneFormaty");
    return nacitaneFormaty_;
}

// ---- Raster folders and map rectangles ----

RUXA_DEFINE_CLASS(TAdresarRastru, TObecnyLesniPrvek, kUnit)

void TAdresarRastru::DeclareProperties(ClassBuilder& b) {
    using T = TAdresarRastru;
    b.String("adresarRastru", &T::adresarRastru);
    b.String("BarvaRastru", &T::GetBarvaRastru, &T::SetBarvaRastru);
    b.String("VrstvaRastru", &T::VrstvaRastru);
}

std::string TAdresarRastru::GetBarvaRastru() {
    // The prefix is added on reading, not in the setter, and is written back to the field:
    // "00FF00" becomes "$00FF00", and a second read leaves it alone. An empty colour stays empty;
    // the empty test also guards the access to the first character.
    if (!BarvaRastru.empty() && BarvaRastru[0] != '$') BarvaRastru = "$" + BarvaRastru;
    return BarvaRastru;
}

RUXA_DEFINE_CLASS(TAdresarRastruMN, TLesniMnozina, kUnit)
void TAdresarRastruMN::DeclareProperties(ClassBuilder&) {}

TAdresarRastruMN::TAdresarRastruMN() {
    SetElementClass(TAdresarRastru::StaticClass());
    PredponaName = "AdrRastr";
}

RUXA_DEFINE_CLASS(TObdelniky, TObecnyLesniPrvek, kUnit)

void TObdelniky::DeclareProperties(ClassBuilder& b) {
    b.String("AdresarMapy1", &TObdelniky::AdresarMapy1);
    // The rectangle is reached through a remembered handle, so the property itself is not stored.
    b.Object("RecEnti", &TObdelniky::GetRecEnti, &TObdelniky::SetRecEnti).NotStored();
}

TRectEntity* TObdelniky::GetRecEnti() {
    // The handle is resolved again on each call and the class checked, so an object of another
    // class is never returned as the rectangle. Zero means that none is remembered.
    if (auto* rect = rect_ ? dynamic_cast<TRectEntity*>(ObjectFromHandle(rect_)) : nullptr) return rect;
    auto* rect = static_cast<TRectEntity*>(FirstOfClass(TRectEntity::StaticClass()));
    if (!rect) {
        rect = new TRectEntity;
        // The new rectangle is handed to this element as a child, so callers must not delete the
        // returned pointer.
        SetNextElement(rect);
    }
    // Remembered so that the next call can skip the search among the children.
    rect_ = ObjectHandle(rect);
    return rect;
}

void TObdelniky::SetRecEnti(TRectEntity* rect) {
    // Only the handle is kept; the rectangle is not added as a child here. Null clears it, and the
    // next GetRecEnti searches the children again or makes a new one.
    rect_ = rect ? ObjectHandle(rect) : 0;
}

RUXA_DEFINE_CLASS(TObdelnikyMN, TLesniMnozina, kUnit)
void TObdelnikyMN::DeclareProperties(ClassBuilder&) {}

TObdelnikyMN::TObdelnikyMN() {
    SetElementClass(TObdelniky::StaticClass());
    PredponaName = "OBDEL";
}

std::string JoinDistinctNames(const TEntity& set) {
    // Commas on both sides of every name let the search match whole names only, so "A1" does not
    // hide "A". For A, B, A the text grows to ",A,B,", the second A is found and skipped, and
    // trimming both ends gives "A,B".
    std::string text = ",";
    for (const TElement* e : set.Elements())
        if (e && text.find("," + e->GetName() + ",") == std::string::npos) text += e->GetName() + ",";
    text.erase(0, 1);
    // An empty set leaves nothing after the first comma is removed, and pop_back on an empty
    // string is undefined.
    if (!text.empty()) text.pop_back();
    return text;
}

} // namespace ruxa
