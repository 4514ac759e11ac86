#pragma once
// The areal parts of a stand: stand groups (with their storeys) and the three kinds of land that
// are not stand groups (non-forest land, other land, other areas), each with its set. A stand
// group's code is refused, with a message and beeps, when another group of its set has it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "model/forest_bases.h"

namespace ruxa {

class TEtaz;
class TEtazMN;

class TPorostniSkupina : public TLesniPlosnyPrvek {
    RUXA_CLASS(TPorostniSkupina)
    TPorostniSkupina();
    void CreateVlastnosti() override; // with the protection fields (field_lists.cpp)
    bool GetMaSmazany() const override;
    std::string GetCeleOznaceni() const override;
    std::string GetCeleOznaceniKratce() const;

    const std::string& GetPSK() const { return psk_; }
    // Normalised part by part; renamed in its set, unless another group of the set has the code,
    // which is told in a message box.
    void SetPSK(const std::string& value);
    // The same without the box: the text of the refusal when another group has the code (nothing
    // changed then), else nullopt. Loaders give the text to their load's messages.
    std::optional<std::string> TrySetPSK(const std::string& value);
    std::string GetPSK_XML() const; // without blanks
    const std::string& GetDAN() const { return dan_; }
    void SetDAN(const std::string& value); // upper-cased

    TEtazMN* GetEtazMN();
    TEtazMN* GetSmazanyEtazMN();
    TEtaz* GetEtaz();
    TElement* EtazIndexem(int index);

    // Computed values (stand_values.cpp) and the area changes (stand_recompute.cpp).
    static void DeclareComputedValues(ClassBuilder& b);
    void SetPSK_P(double value); // only above 0.001 ha
    double GetPSK_PzEtaz_PP();
    std::string GetPSKzEtaziProKont1();
    std::string GetPSKzEtazi3();
    bool GetJePritomenNMD_DTO() const;
    std::string GetNMD_Text() const;
    std::string GetDTO_Text() const;
    std::string GetPoznamka_Text() const;
    int32_t GetCelZakmZEtazi();
    void SetPSK_KVAL_Vypocet(int32_t value);
    void SetPSK_KVAL_BezVypoctu(int32_t value);
    void RecomputeAfterAreaChange();
    void RedistributeAfterAreaChange();
    void DistributeAreaChange();
    void ComputeETAZ_PP();
    void SetMenitFlagsFromColours();
    // Adds a note to PSK_TEXT; refused with a message past 255 characters (auxiliary_fills.cpp).
    void SetPRIDPOZN(const std::string& value);

    int32_t PRIB_VZD = 0;
    int32_t CIL_HS = 0;
    std::string HOSP_TVAR;
    std::string TER_TYP;
    std::string Terenni_skupina;
    int32_t Uzivatel = 0;
    int32_t HOSP_ZP = 0;
    std::string PSK_TEXT;
    int32_t SRAFA = 0;
    int32_t ZPUSOB_P0135 = 0;
    double TO_P_P0135 = 0;
    double Proc_P0135 = 0;
    double ProcTO_P0135 = 0;
    std::string PSK_Nactene;
    std::string StareOzn;
    std::string Face;
    std::string BotanLok;
    std::string SegmVyv;
    std::string TypManag;
    std::string TxtNepis;
    std::string KodPrirStan;
    std::string Biotop;
    std::string RSO;
    std::string Revize;
    std::string Prioritni;
    int32_t Rok_Sum = 0;
    std::string StupPriroz;
    int32_t PocetCasti = 0;
    std::array<double, 4> PlochyZasahuP0135{}; // area slots 2 to 5 of the felling map (slot 1: TO_P_P0135)

private:
    std::string psk_;
    std::string dan_;
    ChildSet<TEtazMN> etaze_;
    ChildSet<TEtazMN> smazaneEtaze_;
};

// The three kinds of land share their code rule: an integer that names the item in its set.
class TLesniPlosnyNeporostniPrvekKod : public TLesniPlosnyNeporostniPrvek {
public:
    int32_t GetKod() const { return kod_; }
    void SetKod(int32_t value);
    std::string GetCeleOznaceniKratce() const;

protected:
    // The designation with the stand's short designation before the label.
    std::string designation(const char* label) const;

private:
    int32_t kod_ = 0;
};

class TBezlesi : public TLesniPlosnyNeporostniPrvekKod {
    RUXA_CLASS(TBezlesi)
    void CreateVlastnosti() override;
    std::string GetCeleOznaceni() const override { return designation(" Bezlesí: "); }
    std::string BZL_VYUZ;
};

class TJinyPozemek : public TLesniPlosnyNeporostniPrvekKod {
    RUXA_CLASS(TJinyPozemek)
    void CreateVlastnosti() override;
    std::string GetCeleOznaceni() const override { return designation(" JinPoz: "); }
    std::string JP_PUPFL;
    std::string DRUH_POZ;
    std::string JP_VYUZ;
};

class TOstatni : public TLesniPlosnyNeporostniPrvekKod {
    RUXA_CLASS(TOstatni)
    void CreateVlastnosti() override;
    std::string GetCeleOznaceni() const override { return designation(" Ostatni: "); }
    std::string DRUH_POZ;
    std::string OP_VYUZ;
};

// Normalises the code before creating or selecting a group.
class TPorostniSkupinaMN : public TLesniMnozina {
    RUXA_CLASS(TPorostniSkupinaMN)
    TPorostniSkupinaMN();
    void SetNovyPrvek(const std::string& value) override;
    void SetJmenoAktualnihoPrvku(const std::string& value) override;
};
class TBezlesiMN : public TLesniMnozina {
    RUXA_CLASS(TBezlesiMN)
    TBezlesiMN();
};
class TJinyPozemekMN : public TLesniMnozina {
    RUXA_CLASS(TJinyPozemekMN)
    TJinyPozemekMN();
};
class TOstatniMN : public TLesniMnozina {
    RUXA_CLASS(TOstatniMN)
    TOstatniMN();
};

class TPorostniSkupinaMoje : public TPorostniSkupina {
    RUXA_CLASS(TPorostniSkupinaMoje)
};

} // namespace ruxa
