// Small values derived beside the code names: exchange forms of afforestation and selected
// trees, the texts of the care plan, the genetic class, the volume of dead wood, the owner fields
// of a stand group, the organisational levels of a stand as one text, and the defaults of a
// loaded compartment with its id from the organisational levels.

#include <string>

#include "codelists/number_helpers.h"
#include "codelists/sql_texts.h"
#include "codelists/text_helpers.h"
#include "model/code_name_table.h"
#include "model/forest_entries.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "platform/format.h"
#include "platform/text.h"

namespace ruxa {

namespace {

// The publishing lambdas get a const element, while the getters they call need a non-const one, so
// the cast removes const. It makes no run-time check: T has to be the class whose branch in
// DeclareDerivedValues publishes the value.
template <class T> T& as(const TElement& e) {
    return const_cast<T&>(static_cast<const T&>(e));
}

// The digits of an urgency code as a number.
int32_t urgencyDigits(const std::string& code) {
    return DigitsToInt(code);
}

// Both an empty code and "0" mean that nothing is planned. A "-" passes as an intervention, so a
// caller whose code can be "-" has to exclude it itself.
bool isIntervention(const std::string& code) {
    return !code.empty() && code != "0";
}

// Removes the separator left after the last item of a list. n counts bytes, which suits the ASCII
// separators used here, and a text shorter than n gives an empty one, so a list without items
// stays empty.
std::string cutLast(std::string text, size_t n) {
    return text.size() >= n ? text.substr(0, text.size() - n) : std::string();
}

} // namespace

// A stored class A, B, S or D wins, in either letter case. Any other stored value is passed over
// and the class follows from the species and the age of the storey.
std::string TDrevina::GetGEN_KLAS() const {
    const std::string stored = upperCase(GEN_KLAS);
    if (stored == "A" || stored == "B" || stored == "S" || stored == "D") return stored;
    const std::string code = RemoveBlanks(GetDR_ZKR());
    // The age limit is 60 unless the species is in one of the two lists below. The comparison is
    // strict: BR at age 30 gives an empty class, at 31 it gives "C".
    int limit = 60;
    for (const char* c : {"OL", "OLZ", "OLS", "BR", "BRX", "BRP", "TP", "TPC", "TPS", "TPX", "OS"})
        if (code == c) limit = 30;
    for (const char* c : {"DG", "JDO", "VJ"})
        if (code == c) limit = 40;
    // A species row without an owner storey has no age to compare, so its class is empty.
    TEtaz* storey = OwnerEtaz();
    return storey && storey->VEK > limit ? "C" : "";
}

// The volume is a percentage of GetDR_ZAS_CEL: a total of 120 with PROC_SOUS 33 gives 39.6,
// rounded to 40.
int32_t TDrevina::GetOBJ_SOUS() const {
    return static_cast<int32_t>(roundHalfEvenInt(GetDR_ZAS_CEL() * static_cast<double>(PROC_SOUS) / 100));
}
// Only the whole percentage is kept, so the volume read back can differ from the one set: 100 of a
// total of 300 is stored as 33 and reads as 99. A total of 0 stores 0, which avoids the division.
void TDrevina::SetOBJ_SOUS(int32_t value) {
    const int32_t total = GetDR_ZAS_CEL();
    PROC_SOUS =
        total == 0 ? 0 : static_cast<int32_t>(roundHalfEvenInt(value / static_cast<double>(total) * 100));
}

// The text "V" reads as 99, and a text that does not parse as a number reads as 0.
int32_t TDrevina::GetVYB_STRInt() const {
    if (VYB_STR == "V") return 99;
    return parseInt(VYB_STR).value_or(0);
}
void TDrevina::SetVYB_STRInt(int32_t value) {
    VYB_STR = std::to_string(value);
}

// Joins the level numbers in list order, so levels 12, 3 and 4 give "12$3$4". The setter splits
// the same form.
std::string TPorost::GetORG_UROVEN() {
    std::string text;
    for (TElement* e : GetOrg_UrovenMN()->Elements()) {
        auto* level = ElementAs<TOrg_Uroven>(e);
        if (!level) continue;
        if (!text.empty()) text += "$";
        text += std::to_string(level->ORG_UROVEN);
    }
    return text;
}

// Replaces the whole list. The old levels are cleared before the text is examined, so a blank text
// leaves the stand without levels.
void TPorost::SetORG_UROVEN(const std::string& value) {
    TOrg_UrovenMN* levels = GetOrg_UrovenMN();
    levels->Clear();
    if (trim(value).empty()) return;
    size_t start = 0;
    while (true) {
        const size_t end = value.find('$', start);
        // An empty piece still makes a level, so "1$$3" gives three levels and the 3 keeps its
        // third place. Id_z_Orgur reads the levels by position and depends on this.
        const std::string piece =
            value.substr(start, end == std::string::npos ? std::string::npos : end - start);
        auto* level = static_cast<TOrg_Uroven*>(levels->ElementClass()->Create());
        level->SetName(piece);
        levels->SetNextElement(level);
        level->ORG_UROVEN = DigitsToInt(piece);
        if (end == std::string::npos) break;
        start = end + 1;
    }
}

// Makes sure that the compartment has at least one part and each part at least one stand, adding
// "-" placeholders, and makes the first elements current.
void TOddeleni::EnsureDilecAndPorost() {
    TDilecMN* subs = GetDilecMN();
    if (!subs) return;
    if (subs->GetCount() == 0) {
        // AktualniPrvek is read straight after SetNovyPrvek because the code relies on the new
        // element being the current one. The stand below is made in the same way.
        subs->SetNovyPrvek("-");
        auto* sub = static_cast<TDilec*>(subs->AktualniPrvek());
        sub->SetDIL("-");
        sub->GetPorostMN()->SetNovyPrvek("-");
        static_cast<TPorost*>(sub->GetPorostMN()->AktualniPrvek())->SetPOR("-");
        return;
    }
    // Safe to ask for element 0 here, since the empty list has been dealt with above.
    subs->SetAktualniPrvek(subs->GetElement(0));
    for (TElement* d : subs->Elements()) {
        auto* sub = ElementAs<TDilec>(d);
        if (!sub) continue;
        TPorostMN* stands = sub->GetPorostMN();
        if (stands->GetCount() == 0) {
            stands->SetNovyPrvek("-");
            if (auto* stand = ElementAs<TPorost>(stands->AktualniPrvek())) stand->SetPOR("-");
            continue;
        }
        stands->SetAktualniPrvek(stands->GetElement(0));
        // Stand groups are only selected, not created: a stand without groups is passed over, as
        // it has no element 0 to make current.
        for (TElement* p : stands->Elements())
            if (auto* stand = ElementAs<TPorost>(p); stand && stand->GetPorostniSkupinaMN()->GetCount() > 0)
                stand->GetPorostniSkupinaMN()->SetAktualniPrvek(stand->GetPorostniSkupinaMN()->GetElement(0));
    }
}

// Builds the id from the levels of the first stand in the first part. It gives 0 when either is
// absent, so EnsureDilecAndPorost does not have to run first.
int32_t TOddeleni::Id_z_Orgur() {
    TDilecMN* subs = GetDilecMN();
    if (!subs || subs->GetCount() == 0) return 0;
    auto* sub = ElementAs<TDilec>(subs->GetElement(0));
    if (!sub || sub->GetPorostMN()->GetCount() == 0) return 0;
    auto* stand = ElementAs<TPorost>(sub->GetPorostMN()->GetElement(0));
    if (!stand) return 0;
    TOrg_UrovenMN* levels = stand->GetOrg_UrovenMN();
    // A level beyond the end of the list counts as 0, so a short list still gives an id.
    auto levelAt = [&](int i) {
        auto* level = i < levels->GetCount() ? ElementAs<TOrg_Uroven>(levels->GetElement(i)) : nullptr;
        return level ? level->ORG_UROVEN : 0;
    };
    TLHC* unit = OwnerLHC();
    if (unit && unit->PUVOD_DAT == "LHP 160") return levelAt(0);
    // Levels 12, 3 and 4 give 12003004. The second and third level must lie between 0 and 999, or
    // their digits run into the level before; with a first level up to 2146 the result then fits
    // 32 bits.
    return levelAt(0) * 1000000 + levelAt(1) * 1000 + levelAt(2);
}

// Adds the derived values of the class named; a class without a branch here gets none.
void DeclareDerivedValues(ClassBuilder& b, std::string_view className) {
    const std::string cls(className);
    if (cls == "TEtaz") {
        PublishText(
            b, "ZAL_DRUH_xml",
            [](const TElement& e) {
                std::string kind = as<TEtaz>(e).GetZAL_DRUH();
                return kind == "-" ? std::string() : kind;
            },
            [](TElement& e, const std::string& v) {
                // A blank text is ignored instead of clearing the kind. A stored "-" is handed out
                // as an empty text, so reading that text back leaves the "-" in place.
                if (!RemoveBlanks(v).empty()) static_cast<TEtaz&>(e).SetZAL_DRUH(v);
            });
        PublishText(b, "ZAL_P_xml", [](const TElement& e) -> std::string {
            const double area = as<TEtaz>(e).GetZAL_P();
            if (area == 0) return {};
            // The format pads to six places, so 1.5 becomes "  1.50" and leaves as "1.50" once the
            // blanks are removed.
            return RemoveBlanks(CommaToDot(Format("%6.2f", {area})));
        });
        PublishText(b, "ZAL_DRUH_Velmor", [](const TElement& e) -> std::string {
            // Kinds other than 1, 2, 3 and 5 have no counterpart and give an empty text.
            const std::string kind = RemoveBlanks(as<TEtaz>(e).GetZAL_DRUH());
            if (kind == "1") return "H";
            if (kind == "2") return "V";
            if (kind == "3") return "HP";
            if (kind == "5") return "P";
            return {};
        });
        PublishInteger(b, "PrumernaVyskaProPlanPece", [](const TElement& e) -> int64_t {
            // A mean height weighted by ZAST as a percentage: heights 20 and 10 with shares 60 and
            // 40 give 1600 / 100 = 16. The divisor is fixed, so the shares must add up to 100 for
            // a true mean; without rows the result is 0.
            TDrevinaMN* rows = as<TEtaz>(e).DrevinaIfAny();
            double sum = 0;
            if (rows)
                for (TElement* r : rows->Elements())
                    if (auto* species = ElementAs<TDrevina>(r))
                        sum += species->VYSKA * static_cast<double>(species->ZAST);
            return roundHalfEvenInt(sum / 100);
        });
        PublishText(b, "NalehavostProPlanPece", [](const TElement& e) -> std::string {
            auto& storey = as<TEtaz>(e);
            // A storey of age 0 without species starts at 1, and a 1 is final. Otherwise each
            // planned measure replaces the urgency of the one before, so PRO_NAL 2 followed by
            // TV_NAL 3 ends as 3. The -1 remains when nothing is planned and gives an empty text.
            int32_t u = -1;
            TDrevinaMN* rows = storey.DrevinaIfAny();
            if (storey.VEK == 0 && (!rows || rows->GetCount() == 0)) u = 1;
            if (u != 1 && storey.PRO_P > 0.001) u = urgencyDigits(storey.PRO_NAL);
            if (u != 1 && storey.TV_P > 0.001) u = urgencyDigits(storey.TV_NAL);
            if (u != 1 && isIntervention(storey.GetTO_ZPUSOB())) u = urgencyDigits(storey.GetTO_NAL());
            if (u == 0 || u == 3) return "3";
            if (u == 2 || u == 4) return "2";
            if (u == 1 || u == 5) return "1";
            return {};
        });
        PublishText(b, "PlanovanyZasah", [](const TElement& e) -> std::string {
            auto& storey = as<TEtaz>(e);
            // Each part ends with a comma, and the last one is cut off at the end, so the parts
            // need not know which of them is last.
            std::string text;
            if (storey.PRO_P > 0.001) text += "prořezávka,";
            if (storey.TV_P > 0.001) text += "probírka " + std::to_string(storey.GetEtaz_TV()) + " m3,";
            if (isIntervention(storey.GetTO_ZPUSOB()))
                text += e.GetPropertyAsString("TO_ZPUSOB_JenomNazev") + " " +
                        std::to_string(storey.GetEtaz_TO()) + " m3,";
            const std::string kind = storey.GetZAL_DRUH();
            if (isIntervention(kind) && kind != "-")
                text += "zalesnění " + e.GetPropertyAsString("ZAL_DRUH_JenomNazev") + ",";
            return cutLast(text, 1);
        });
        PublishText(b, "ZalesneniDoPece", [](const TElement& e) -> std::string {
            TZalesneniMN* rows = as<TEtaz>(e).ZalesneniIfAny();
            std::string text;
            if (rows)
                for (TElement* r : rows->Elements())
                    if (auto* row = ElementAs<TZalesneni>(r))
                        text += row->GetZAL_DR() + " " + std::to_string(row->ZAL_DR_P) + "%, ";
            // Every row ends with a comma and a blank, hence two characters: SM 60 and BK 40 give
            // "SM 60%, BK 40%".
            return cutLast(text, 2);
        });
    } else if (cls == "TDrevina") {
        // The values below are computed from PROC_SOUS and VYB_STR, which hold the data, so they
        // are marked as not stored.
        b.Integer("OBJ_SOUS", &TDrevina::GetOBJ_SOUS, &TDrevina::SetOBJ_SOUS).NotStored();
        b.Integer("VYB_STRInt", &TDrevina::GetVYB_STRInt, &TDrevina::SetVYB_STRInt).NotStored();
        b.Integer("VYB_STR_XML", &TDrevina::GetVYB_STRInt, &TDrevina::SetVYB_STRInt).NotStored();
    } else if (cls == "TPorost") {
        b.String("ORG_UROVEN", static_cast<std::string (TPorost::*)()>(&TPorost::GetORG_UROVEN),
                 static_cast<void (TPorost::*)(const std::string&)>(&TPorost::SetORG_UROVEN))
            .NotStored();
        PublishText(b, "OLH_XML", [](const TElement& e) { return as<TPorost>(e).OLH_98n; });
    } else if (cls == "TPorostniSkupina") {
        // The owner fields live on the stand. A group without an owner stand gives an empty code
        // here and 0 for the kind below.
        PublishText(b, "MAJ_KOD", [](const TElement& e) {
            TPorost* stand = as<TPorostniSkupina>(e).OwnerPorost();
            return stand ? stand->MAJ_KOD : std::string();
        });
        PublishInteger(b, "MAJ_DRUH", [](const TElement& e) -> int64_t {
            TPorost* stand = as<TPorostniSkupina>(e).OwnerPorost();
            return stand ? stand->MAJ_DRUH : 0;
        });
    }
}

} // namespace ruxa
