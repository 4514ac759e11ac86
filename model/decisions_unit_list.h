#pragma once
// Element families that come from model files and are read by property name: administrative
// decisions concerning stands, the items of a list of forest units with their folders and
// display switches, raster folders and map rectangles; and the distinct-name list of a set.

#include <cstdint>
#include <string>

#include "model/forest_set.h"

namespace ruxa {

class TLesniStringListElement;
class TRectEntity;

class TRadekRozhodnuti : public TObecnyLesniPrvek {
    RUXA_CLASS(TRadekRozhodnuti)
    // The stored kind, "S" when empty.
    std::string GetDruhRozh() const { return DruhRozh.empty() ? "S" : DruhRozh; }
    void SetDruhRozh(const std::string& value) { DruhRozh = value; }
    std::string GetJedinecnyTyp() const;
    // The text of the decision type under the code lists ("*" none matches, "*0" no types,
    // "nil" without code lists).
    std::string GetTypRozh_nazev() const;
    std::string GetOddDilPorPsk() const;
    std::string GetOddDilPorPskMinus() const;

    int32_t ODD = 0;
    std::string DIL, POR, PSK, MAJ_KOD;
    int32_t MAJ_DRUH = 0;
    std::string CisJedn;
    int32_t TypRozh = 0;
    std::string DruhRozh, Vec, Zadatel, Datum_Podani, Datum_vydani, Datum_Doruceni, Datum_Odvolani,
        Datum_Vyrizeni_Odvolani, Datum_Pravni_moc, Platnost_OD, Platnost_DO, Poznamka;
};

class TRadekRozhodnutiMN : public TLesniMnozina {
    RUXA_CLASS(TRadekRozhodnutiMN)
    TRadekRozhodnutiMN();
};

enum TAnoNeRozhodniSeSam : uint8_t { Ano, Ne, RozhodniSeSam };

class TpolozkaSeznamuCelku : public TObecnyLesniPrvek {
    RUXA_CLASS(TpolozkaSeznamuCelku)
    std::string GetVychDo40Str_SC() const { return switchText(VychDo40_SC); }
    void SetVychDo40Str_SC(const std::string& v) { VychDo40_SC = switchFromText(v); }
    std::string GetRamcSmerStr_SC() const { return switchText(RamcSmern_SC); }
    void SetRamcSmerStr_SC(const std::string& v) { RamcSmern_SC = switchFromText(v); }
    std::string GetAdresaNeniSoucastiJmenaStr_SC() const { return switchText(AdresaNeniSoucastiJmena_SC); }
    void SetAdresaNeniSoucastiJmenaStr_SC(const std::string& v) {
        AdresaNeniSoucastiJmena_SC = switchFromText(v);
    }
    // "zelená", "žlutá", "šedá", "bílá", else "neznam"; any other text written sets white.
    std::string GetColorStr_SC() const;
    void SetColorStr_SC(const std::string& value);
    bool IsColorNamed() const;
    int32_t GetLHC_KOD_nebo_P0110_KOD_SC() const {
        return LHC_KOD_P0110_SC != 0 ? LHC_KOD_P0110_SC : LHC_KOD_Sc;
    }

    int32_t LHC_KOD_Sc = 0;
    std::string LHC_NAZ_Sc, LHP_OD_Sc, LHP_DO_Sc, adresarObecnychDat_Sc, AdresarMapy_SC, AdresarRastru_SC,
        AdresarVrstevnic_SC, TypDatLHP_St_SC, TypMapyLHP_St_SC;
    int32_t LHC_KOD_ID_Sc = 0;
    std::string AdresarPomDat_SC, AdresarSpolecnychPomDat_SC;
    bool NasobneRastry_SC = false, ZobrazovatRastry_SC = false, ZobrazovatRastryNahore_SC = false,
         ZobrazovatVrstevnice_SC = false, NacitatMapuCelLHC_SC = false, NacitatVrstevnice_SC = false,
         SouvisleZobrazeni_SC = false;
    int32_t VirtualScale_SC = 0;
    bool Osnovy_SC = false, LHEvidence_SC = false;
    std::string Odkornene_SC1;
    bool Viditelny = false;
    uint8_t VychDo40_SC = Ano, RamcSmern_SC = Ano, AdresaNeniSoucastiJmena_SC = Ano;
    int32_t Color = 0;
    int32_t LHC_KOD_P0110_SC = 0;

private:
    static std::string switchText(uint8_t value);
    static uint8_t switchFromText(const std::string& text);
};

class TpolozkaSeznamuCelkuMN : public TLesniMnozina {
    RUXA_CLASS(TpolozkaSeznamuCelkuMN)
    TpolozkaSeznamuCelkuMN();
    ~TpolozkaSeznamuCelkuMN() override;
    // The name=value lists of the sections of qev.ini in the program folder, read on first use.
    TLesniStringListElement* GetProhledavaneDisky();
    TLesniStringListElement* GetNacitaneFormaty();

    std::string AdresarPomDatu, TriditLHC, AdresaMojeMapSQL;
    bool MistoRozhodnutiDokumenty = false;

private:
    TLesniStringListElement* prohledavaneDisky_ = nullptr; // owned
    TLesniStringListElement* nacitaneFormaty_ = nullptr;   // owned
};

class TAdresarRastru : public TObecnyLesniPrvek {
    RUXA_CLASS(TAdresarRastru)
    // A colour not beginning with "$" is stored with it first.
    std::string GetBarvaRastru();
    void SetBarvaRastru(const std::string& value) { BarvaRastru = value; }
    std::string adresarRastru, BarvaRastru, VrstvaRastru;
};

class TAdresarRastruMN : public TLesniMnozina {
    RUXA_CLASS(TAdresarRastruMN)
    TAdresarRastruMN();
};

class TObdelniky : public TObecnyLesniPrvek {
    RUXA_CLASS(TObdelniky)
    // The first rectangle child, made and added when there is none.
    TRectEntity* GetRecEnti();
    void SetRecEnti(TRectEntity* rect);
    std::string AdresarMapy1;

private:
    int32_t rect_ = 0; // handle of the remembered rectangle
};

class TObdelnikyMN : public TLesniMnozina {
    RUXA_CLASS(TObdelnikyMN)
    TObdelnikyMN();
};

// The names of the set's elements in order, each once, joined by ",".
std::string JoinDistinctNames(const TEntity& set);

} // namespace ruxa
