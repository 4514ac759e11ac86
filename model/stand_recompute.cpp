// Recomputations of the stand model: stocks by entry method, tending and renewal fellings, species
// shares, the storey actions that clear or add rows, and the area changes of a stand group with
// their distribution to the storeys by field colours. Every computation runs with the debarked
// mode off and restores the mode it found. A divisor that is not positive leaves the value as it was.

#include "codelists/environment_helpers.h"
#include "codelists/number_helpers.h"
#include "codelists/question_dialog.h"
#include "codelists/text_helpers.h"
#include "model/field_status.h"
#include "model/model_messages.h"
#include "model/model_settings.h"
#include "model/stand_parts.h"
#include "model/stand_values.h"
#include "model/storey_rows.h"
#include "platform/dialogs.h"
#include "platform/text.h"

namespace ruxa {

namespace {

bool manual(TObecnyLesniPrvek& element, const char* field) {
    return StatusColorIsManual(element.GetFieldColor(field));
}
// Needs Vlastnosti() as well as a permitting colour, so an element without it is never recomputed
// through this test.
bool recomputable(TObecnyLesniPrvek& element, const char* field) {
    return element.Vlastnosti() && StatusColorAllowsRecompute(element.GetFieldColor(field));
}
// Does nothing when Vlastnosti() is null, so callers can recolour rows without testing it
// themselves.
void setStatus(TObecnyLesniPrvek& element, const char* field, TColor colour) {
    if (element.Vlastnosti()) element.SetFieldColor(field, colour);
}

// Gives 0 for a storey without an owning group.
double groupArea(const TEtaz& storey) {
    TPorostniSkupina* group = storey.OwnerPorostniSkupina();
    return group ? group->GetPlocha() : 0;
}

// The first row with the largest value (the first row when all are equal).
template <class Row, class Fn> Row* firstMax(const std::vector<Row*>& rows, Fn value) {
    // The strict comparison keeps the earliest of equal rows. An empty list gives null, so callers
    // that dereference the result rule out an empty list first.
    Row* best = nullptr;
    for (Row* r : rows)
        if (!best || value(*r) > value(*best)) best = r;
    return best;
}

// Scales the table basal area by the ratio of the row's stock per hectare to the table stock:
// table area 30, stock 150 and table stock 300 give 15. DR_ZAS_HA must therefore be final before
// the call.
void basalAreaFromStock(TDrevina& r) {
    r.VYCETNI_ZAKLADNA =
        r.ZAS_TAB_HA <= 0 ? 0 : RoundEven(r.GetVYCETNI_ZAKLADNATabul() * r.DR_ZAS_HA / r.ZAS_TAB_HA);
}
// Fills all four stock values of a row without reading any entered one. The basal area uses ZAKM
// in tenths and ZAST in percent: table 30, ZAKM 8 and ZAST 50 give 12.
void stockFromTables(TDrevina& r, const TEtaz& storey) {
    r.DR_ZAS_HA = r.GetVypoctenaDR_ZAS_HAzTabulek();
    r.DR_ZAS_CEL = r.GetVypoctenaDR_ZAS_CELzTabulekDleETAZ_PS();
    r.POCET_KMENU = r.GetPOCET_KMENUVypocteny();
    r.VYCETNI_ZAKLADNA = RoundEven(r.GetVYCETNI_ZAKLADNATabul() * storey.ZAKM / 10 * r.ZAST / 100);
}

} // namespace

// ---- species row ----

void TDrevina::RecomputeTVByEntryMethod() {
    DebarkedModeOff off;
    TEtaz* storey = OwnerEtaz();
    const double area = storey ? storey->TV_P : 0;
    // The later test wins: when both fields are manual, the total DR_TV leads and the volume per
    // hectare is derived from it.
    uint8_t method = 0;
    if (manual(*this, "N_ObjemHaTV")) method = 1;
    if (manual(*this, "DR_TV")) method = 2;
    SetZpZadTVT(method);
    // The old values are kept so that the row is marked as edited only when a derived value really
    // changes.
    const int32_t tv = DR_TV, perHa = N_ObjemHaTV, percent = N_ProcentoTV;
    auto percentFromVolume = [&] {
        N_ProcentoTV = DR_ZAS_HA < 1 ? 0 : RoundEven(100.0 * N_ObjemHaTV / DR_ZAS_HA);
    };
    // The percentage leads. A stock of 200 per hectare at 15 percent gives 30 per hectare, and on
    // a TV_P of 1.5 ha a total of 45.
    if (method == 0) {
        N_ObjemHaTV = RoundEven(DR_ZAS_HA * N_ProcentoTV / 100.0);
        DR_TV = RoundEven(N_ObjemHaTV * area);
        if (DR_TV != tv || N_ObjemHaTV != perHa) SetBylEditovan(true);
    } else if (method == 1) {
        percentFromVolume();
        DR_TV = RoundEven(N_ObjemHaTV * area);
        if (DR_TV != tv || N_ProcentoTV != percent) SetBylEditovan(true);
    } else {
        // The total leads: 45 on 1.5 ha is 30 per hectare, which is 15 percent of a stock of 200.
        // An area of 0.001 ha or less gives 0 for both derived values instead of a division.
        N_ObjemHaTV = area <= 0.001 ? 0 : RoundEven(DR_TV / area);
        percentFromVolume();
        if (N_ObjemHaTV != perHa || N_ProcentoTV != percent) SetBylEditovan(true);
    }
}

void TDrevina::RecomputeDR_TO() {
    DebarkedModeOff off;
    const std::string method = trim(ZpZadTO);
    // Methods "3" and "1" go on whatever the colour allows; another method needs a colour that
    // permits recomputing. A manual DR_TO is still protected by the test before the assignment.
    if (method != "3" && method != "1" && !recomputable(*this, "DR_TO")) return;
    TEtaz* storey = OwnerEtaz();
    const double area = storey ? groupArea(*storey) : 0;
    // Also catches a missing storey, whose area was taken as 0, before the storey is dereferenced
    // below.
    if (area <= 0) return;
    // The total stock is spread over the area of the group, not of the storey: 300 on 2.5 ha with
    // a TO_P of 1 ha gives 120.
    const int32_t v = RoundEven(storey->TO_P * (DR_ZAS_CEL / area));
    if (v != DR_TO && !manual(*this, "DR_TO")) {
        DR_TO = v;
        SetBylEditovan(true);
    }
}

void TDrevina::RecomputeStockByEntryMethod() {
    DebarkedModeOff off;
    TEtaz* storey = OwnerEtaz();
    const double area = storey ? storey->ETAZ_PS : 0;
    const int32_t stocking = storey ? storey->ZAKM : 0;
    SetDR_ZAS_TABed(GetVypoctenaTabulkovaZasoba());
    // Reads DR_ZAS_HA, so where the stock per hectare is itself derived, that step has to come
    // first.
    auto ruleB = [&] {
        SetVYCETNI_ZAKLADNAed(ZAS_TAB_HA <= 0 ? 0
                                              : RoundEven(DR_ZAS_HA / static_cast<double>(ZAS_TAB_HA) *
                                                          GetVYCETNI_ZAKLADNATabul()));
    };
    // The method says which value was entered and so stays untouched while the others are derived:
    // none for 0 and 5, stock per hectare for 1, total stock for 2, stem count for 3, basal area
    // for 4.
    switch (GetZpZadZasT()) {
    case 0:
    case 5:
        SetDR_ZAS_HAed(GetVypoctenaDR_ZAS_HAzTabulek());
        SetDR_ZAS_CELed(GetVypoctenaDR_ZAS_CELzTabulekDleETAZ_PS());
        SetPOCET_KMENUed(GetPOCET_KMENUVypocteny());
        SetVYCETNI_ZAKLADNAed(RoundEven(stocking / 10.0 * GetVYCETNI_ZAKLADNATabul() * ZAST / 100));
        break;
    case 1:
        SetDR_ZAS_CELed(RoundEven(DR_ZAS_HA * area));
        SetPOCET_KMENUed(GetPOCET_KMENUVypocteny());
        ruleB();
        break;
    case 2:
        // Without a usable area the stock per hectare and the basal area keep their values; the
        // stem count does not divide by the area and is still computed.
        if (area > 0.00001) {
            SetDR_ZAS_HAed(RoundEven(DR_ZAS_CEL / area));
            ruleB();
        }
        SetPOCET_KMENUed(GetPOCET_KMENUVypocteny());
        break;
    case 3:
        // With a GetHMOT() of 0.5, 400 stems give a total of 200, which on 2 ha is 100 per
        // hectare.
        SetDR_ZAS_CELed(RoundEven(GetHMOT() * POCET_KMENU));
        if (area > 0.00001) {
            SetDR_ZAS_HAed(RoundEven(DR_ZAS_CEL / area));
            ruleB();
        }
        break;
    case 4:
        // The ratio of entered to table basal area scales the table stock: 15 against 30 with a
        // table stock of 300 gives 150 per hectare. Without a table value the row keeps its stock
        // values.
        if (const double table = GetVYCETNI_ZAKLADNATabul(); table > 0.0001) {
            SetDR_ZAS_HAed(RoundEven(VYCETNI_ZAKLADNA / table * ZAS_TAB_HA));
            SetDR_ZAS_CELed(RoundEven(DR_ZAS_HA * area));
            SetPOCET_KMENUed(GetPOCET_KMENUVypocteny());
        }
        break;
    default:
        break;
    }
}

// ---- storey: stocks and fellings ----

int32_t TEtaz::StockEntryKind() {
    // Result 0 means that no row has an entered stock value (also when there are no rows), 1 that
    // all have one, 2 that entered rows are mixed with rows of method 0 or 5.
    int with = 0, without = 0;
    for (TDrevina* r : RowsOf<TDrevina>(DrevinaIfAny())) {
        const uint8_t m = r->GetZpZadZasT();
        (m != 0 && m != 5 ? with : without)++;
    }
    if (with == 0) return 0;
    return without == 0 ? 1 : 2;
}

// Translates the storey's M_Z_ZASOBY into a method name and gives it to all species rows,
// replacing the method each had.
void TEtaz::SetStockEntryFromMethod() {
    const char* name = "";
    switch (M_Z_ZASOBY) {
    case 1:
        name = "dleVsCel";
        break;
    case 2:
    case 6:
        name = "dleVsHA";
        break;
    case 3:
        name = "DleKrZak";
        break;
    case 4:
        name = "dleZast";
        break;
    case 5:
        name = "DleKmenu";
        break;
    default:
        break;
    }
    // Another method has no name: the rows keep their methods (an empty name would be refused by
    // every row, with a message each).
    if (!*name) return;
    if (TDrevinaMN* rows = DrevinaIfAny()) rows->SetPropertyOfAll("ZpZadZasT", name);
}

// Picks the row that absorbs what is missing to 100 percent: the largest share among rows of
// method 5, then of method 0, then of all rows. With 60 by method 1 and 25 and 15 by method 0, the
// row with 25 is chosen. Null when there are no rows.
TDrevina* TEtaz::RemainderSpecies() {
    const auto rows = RowsOf<TDrevina>(DrevinaIfAny());
    for (uint8_t method : {5, 0}) {
        std::vector<TDrevina*> of;
        for (TDrevina* r : rows)
            if (r->GetZpZadZasT() == method) of.push_back(r);
        if (!of.empty()) return firstMax(of, [](TDrevina& r) { return r.ZAST; });
    }
    return firstMax(rows, [](TDrevina& r) { return r.ZAST; });
}

void TEtaz::RecomputeTVOfAllSpecies() {
    for (TDrevina* r : RowsOf<TDrevina>(DrevinaIfAny())) r->RecomputeTVByEntryMethod();
}

void TEtaz::RecomputeTOOfSpecies() {
    DebarkedModeOff off;
    const std::string method = GetTO_ZPUSOB();
    if (method == "6" || method == "5" || method == "4") return;
    const auto rows = RowsOf<TDrevina>(DrevinaIfAny());
    // A felling over the whole group area takes the whole stock of each row that is not manual,
    // including rows that RecomputeDR_TO would pass over because of their colour.
    if (SameAtDecimals(2, TO_P, groupArea(*this)))
        for (TDrevina* r : rows)
            if (!manual(*r, "DR_TO")) r->DR_TO = r->DR_ZAS_CEL;
    if (TO_P > 0.004)
        for (TDrevina* r : rows) r->RecomputeDR_TO();
}

void TEtaz::RecomputeStocksByEntryMethod() {
    DebarkedModeOff off;
    // ETAZ_PS is a divisor in the row loop and in the ZAKM computation, so a storey without area
    // is left entirely as it is.
    if (ETAZ_PS < 0.001) return;
    int32_t kind = StockEntryKind();
    // A mix of entered and table rows is kept only when M_Z_ZASOBY is 4. Otherwise the storey's
    // method is passed to the rows and they are handled as kind 1, with ZAKM and all shares
    // derived from the stocks.
    if (kind == 2 && M_Z_ZASOBY != 4) {
        SetStockEntryFromMethod();
        kind = 1;
    }
    const auto rows = RowsOf<TDrevina>(DrevinaIfAny());
    for (TDrevina* r : rows) {
        r->SetBylEditovan(true);
        switch (r->GetZpZadZasT()) {
        case 1:
        case 6:
            r->DR_ZAS_CEL = RoundEven(r->DR_ZAS_HA * ETAZ_PS);
            r->POCET_KMENU = r->GetPOCET_KMENUVypocteny();
            basalAreaFromStock(*r);
            break;
        case 2:
            r->DR_ZAS_HA = RoundEven(r->DR_ZAS_CEL / ETAZ_PS);
            r->POCET_KMENU = r->GetPOCET_KMENUVypocteny();
            basalAreaFromStock(*r);
            break;
        case 3:
            r->DR_ZAS_CEL = RoundEven(r->GetHMOT() * r->POCET_KMENU);
            r->DR_ZAS_HA = RoundEven(r->DR_ZAS_CEL / ETAZ_PS);
            basalAreaFromStock(*r);
            break;
        case 4: {
            const double table = r->GetVYCETNI_ZAKLADNATabul();
            r->DR_ZAS_HA = table > 0 ? RoundEven(r->VYCETNI_ZAKLADNA / table * r->ZAS_TAB_HA) : 0;
            r->DR_ZAS_CEL = RoundEven(r->DR_ZAS_HA * ETAZ_PS);
            r->POCET_KMENU = r->GetPOCET_KMENUVypocteny();
            break;
        }
        default:
            stockFromTables(*r, *this);
            break;
        }
    }
    // Taken after the loop has rewritten the stocks and before any share changes, so every row
    // below is measured against the same total.
    const double reduced = GetRedukovanaPlochaEtDleZasoby();
    if (kind == 1 && !rows.empty()) {
        if (reduced >= 0.003) {
            // A reduced area of 1.6 on an ETAZ_PS of 2 gives ZAKM 8, and a row holding 0.96 of the
            // 1.6 gets a share of 60.
            ZAKM = RoundEven(reduced / ETAZ_PS * 10);
            for (TDrevina* r : rows) r->ZAST = RoundEven(r->GetRedukovanaPlochaDrDleZasoby() / reduced * 100);
        }
        // The rounded shares need not add up to 100: three of 33 make 99, and the first row
        // becomes 34. This also runs when the reduced area was too small to derive new shares.
        TDrevina* leading = firstMax(rows, [](TDrevina& r) { return r.ZAST; });
        leading->ZAST += 100 - GetZastoupeniDrevin();
    } else if (kind == 2) {
        // In a mixed storey only the entered rows get a share from their stock; rows of method 0
        // and 5 keep theirs for now.
        for (TDrevina* r : rows) {
            const uint8_t m = r->GetZpZadZasT();
            if (m == 0 || m == 5) continue;
            if (reduced <= 0.001)
                dialogs().showMessage(model_messages::NoStockSum(r->GetCeleOznaceni()));
            else
                r->ZAST = RoundEven(r->GetRedukovanaPlochaDrDleZasoby() / reduced * 100);
        }
        if (GetZastoupeniDrevin() != 100)
            if (TDrevina* x = RemainderSpecies()) {
                // Kind 2 guarantees a row of method 5 or 0, so the chosen row has no entered
                // stock. If the shares add up to 90, its 25 becomes 35, and its stocks must then
                // be taken from the tables again because they depend on the share.
                x->ZAST += 100 - GetZastoupeniDrevin();
                stockFromTables(*x, *this);
            }
    }
    // The fellings come last because they are computed from the stocks set above.
    RecomputeTVOfAllSpecies();
    RecomputeTOOfSpecies();
}

void TEtaz::RecomputeSpeciesShares() {
    const auto rows = RowsOf<TDrevina>(DrevinaIfAny());
    // A single row with a blank species code is only a placeholder, so its share is not forced to
    // 100.
    if (rows.empty() || (rows.size() == 1 && RemoveBlanks(rows[0]->StoredDR_ZKR()).empty())) return;
    const double reduced = GetRedukovanaPlochaEtDleZasoby();
    for (TDrevina* r : rows) {
        // Volny holds the share from before the computation. It serves to restore the rows if the
        // user refuses and to find the changed ones at the end.
        r->Volny = r->ZAST;
        if (r->GetFieldColor("ZAST") != clAqua && reduced > 0.00001)
            r->ZAST = RoundEven(r->GetRedukovanaPlochaDrDleZasoby() / reduced * 100);
    }
    const int32_t sum = GetZastoupeniDrevin();
    if (sum != 100) {
        TDrevina* leading = RemainderSpecies();
        const bool typed = leading->GetFieldColor("ZAST") == clAqua;
        // Each later test overwrites the earlier text, so the gravest reason is the one asked
        // about. With a sum of 170 and a leading share of 40, the result would be -30 and the
        // negative share is reported rather than the wrong sum.
        std::string question;
        if (typed) question = model_messages::TypedShareChanges(leading->GetDR_ZKR());
        if (std::abs(sum - 100) > 50) question = model_messages::ShareSumWrong(sum);
        if (leading->ZAST + 100 - sum < 0) question = model_messages::ShareNegative(leading->GetDR_ZKR());
        if (!question.empty()) {
            dialogs().processMessages();
            TdotazF1 dialog;
            dialog.Caption = model_messages::ShareChangeCaption();
            dialog.Label1 = question;
            dialog.Label2 = model_messages::ShareChangeQuestion();
            dialog.FocusedButton = 0;
            // Refusal puts back all shares and leaves before any colour or edited mark has been
            // touched.
            if (!dialog.ShowModal()) {
                for (TDrevina* r : rows) r->ZAST = r->Volny;
                return;
            }
        }
        leading->ZAST += 100 - sum;
        leading->SetBylEditovan(true);
        if (typed) setStatus(*leading, "ZAST", clYellow);
    }
    for (TDrevina* r : rows)
        if (r->ZAST != r->Volny) {
            if (r->GetFieldColor("ZAST") == clAqua) setStatus(*r, "ZAST", clYellow);
            r->SetBylEditovan(true);
        }
}

void TEtaz::RecomputeSpeciesDR_TO() {
    for (TDrevina* r : RowsOf<TDrevina>(DrevinaIfAny())) {
        // Adds the felling on TO_P and the partial one on TBH_P: 200 per hectare, 1 ha, and 0.5 ha
        // at 40 percent give 200 + 40 = 240.
        if (recomputable(*r, "DR_TO"))
            r->SetDR_TO(RoundEven(r->GetDR_ZAS_HA() * TO_P + r->GetDR_ZAS_HA() * TBH_P * ProcentoTBH / 100));
        r->SetBylEditovan(true);
    }
}

// ---- storey actions ----

void TEtaz::ClearTending() {
    SetBylEditovan(true);
    TV_P = 0;
    TV_NAL.clear();
    TV_POC = 0;
    for (const char* field : {"TV_P", "TV_POC", "TV_NAL"}) setStatus(*this, field, clInfoBk);
    for (TDrevina* r : RowsOf<TDrevina>(DrevinaIfAny())) {
        r->SetBylEditovan(true);
        r->DR_TV = 0;
        r->N_ProcentoTV = 0;
        r->N_ObjemHaTV = 0;
        for (const char* field : {"DR_TV", "N_ProcentoTV", "N_ObjemHaTV"}) setStatus(*r, field, clInfoBk);
    }
}

void TEtaz::ClearRenewalFelling() {
    // Assigned directly, because SetTO_P_TAX would recompute the species rows and could rescale
    // the afforestation area.
    TO_P = 0;
    SetTO_NAL("");
    SetTO_DUVOD("");
    TO_ZPUSOB.clear();
    for (const char* field : {"TO_P_TAX", "TO_ZPUSOB", "TO_NAL"}) setStatus(*this, field, clInfoBk);
    SetBylEditovan(true);
    for (TDrevina* r : RowsOf<TDrevina>(DrevinaIfAny())) {
        if (r->DR_TO != 0) r->SetBylEditovan(true);
        r->DR_TO = 0;
        setStatus(*r, "DR_TO", clInfoBk);
    }
}

void TEtaz::ClearAfforestation() {
    auto rows = RowsOf<TZalesneni>(ZalesneniIfAny());
    // Works through a separate list of row pointers, last row first, while the rows are being
    // removed from the set.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) RemoveZalesneni(*this, **it);
    SetZAL_P_TAX(0);
    SetZAL_DRUH("-");
    setStatus(*this, "ZAL_P_TAX", clInfoBk);
    setStatus(*this, "ZAL_DRUH", clInfoBk);
    SetBylEditovan(true);
}

void TEtaz::AddEmptySpeciesRow(bool offerShareTo100) {
    TDrevinaMN* set = GetDrevinaMN();
    const int32_t count = set->GetCount();
    set->SetNovyNeboAktualniPrvek("   ");
    // The set selects an existing blank row instead of adding a second one, so an unchanged count
    // means that there is nothing new to fill in.
    if (set->GetCount() <= count) {
        BeepAndShowMessage(model_messages::EmptySpeciesRowExists());
        return;
    }
    auto* row = static_cast<TDrevina*>(set->AktualniPrvek());
    row->SetDR_ZKR("   ");
    row->Vazba = RId;
    if (offerShareTo100) {
        // Offers what is missing to 100, for example 30 when the shares give 70. The aqua colour
        // makes RecomputeSpeciesShares treat it as typed and not derive it from stock.
        row->ZAST = 100 - GetZastoupeniDrevin();
        row->EnsureVlastnosti();
        row->SetFieldColor("ZAST", clAqua);
    }
}

// ---- storey: areas ----

void TEtaz::SetTV_P_TAX(double value) {
    if (value == TV_P) return;
    // Must be set before the loop, since RecomputeTVByEntryMethod reads the area from the storey.
    TV_P = value;
    for (TDrevina* r : RowsOf<TDrevina>(DrevinaIfAny())) {
        r->RecomputeTVByEntryMethod();
        r->SetBylEditovan(true);
    }
}

void TEtaz::SetTO_P_TAX(double value) {
    if (value == TO_P) return;
    DebarkedModeOff off;
    if (GetZAL_DRUH() == "3" && StatusColorAllowsRecompute(GetFieldColor("ZAL_P_TAX"))) {
        TZalesneniMN* affo = ZalesneniIfAny();
        const double area = affo ? affo->GetPlochaZalesneni() : 0;
        if (area > 0.004) {
            // Keeps the afforested part of the felled area: 1.5 of 2 ha becomes 2.25 when the new
            // area is 3. With no old area to compare with, the whole new area is taken.
            affo->SetPlochaZalesneni(TO_P <= 0.004 ? value : RoundEvenHundredths(value * (area / TO_P)));
            SetZAL_P_TAX(affo->GetPlochaZalesneni());
        }
    }
    const double group = groupArea(*this);
    for (TDrevina* r : RowsOf<TDrevina>(DrevinaIfAny())) {
        if (!recomputable(*r, "DR_TO")) continue;
        // One formula whatever the old area was: the share of the stock on the new area plus TBH.
        if (SameAtDecimals(3, group, value))
            r->DR_TO = r->DR_ZAS_CEL;
        else
            r->DR_TO = RoundEven(r->DR_ZAS_HA * TBH_P * ProcentoTBH / 100 + value * r->DR_ZAS_HA);
        // The TBH part comes on top and can push the sum over the stock: at 200 per hectare, 1.9
        // ha plus 0.5 ha at 40 percent is 420, cut to a total stock of 400.
        if (r->DR_TO > r->DR_ZAS_CEL) r->DR_TO = r->DR_ZAS_CEL;
        r->SetBylEditovan(true);
    }
    // Assigned last because the afforestation ratio above needs the old area.
    TO_P = value;
}

void TEtaz::BalanceZalesneniShares() {
    const auto rows = RowsOf<TZalesneni>(ZalesneniIfAny());
    // Shares are corrected only when the row areas already agree with the storey's declared area;
    // until then a difference from 100 may just mean unfinished entry.
    if (rows.empty() || !SameAtDecimals(3, ZalesneniIfAny()->GetPlochaZalesneni(), GetZAL_P_TAX())) return;
    TZalesneni* best = firstMax(rows, [](TZalesneni& r) { return r.ZAL_DR_P; });
    best->ZAL_DR_P += 100 - ZalesneniIfAny()->GetProcentoZalesneni();
    best->SetBylEditovan(true);
}

void TEtaz::BalanceZalesneniAreas() {
    const auto rows = RowsOf<TZalesneni>(ZalesneniIfAny());
    // The counterpart of BalanceZalesneniShares: areas are corrected only once the shares give
    // exactly 100, and the row with the largest area takes the difference.
    if (rows.empty() || ZalesneniIfAny()->GetProcentoZalesneni() != 100) return;
    const double sum = ZalesneniIfAny()->GetPlochaZalesneni(), wanted = GetZAL_P_TAX();
    if (wanted == sum) return;
    TZalesneni* best = firstMax(rows, [](TZalesneni& r) { return r.ZAL_P; });
    best->ZAL_P = wanted - sum + best->ZAL_P;
    best->SetBylEditovan(true);
}

// ---- afforestation set ----

void TZalesneniMN::SetPlochaZalesneni(double value) {
    const auto rows = RowsOf<TZalesneni>(this);
    if (rows.empty()) return;
    const double y = RoundEvenHundredths(value);
    for (TZalesneni* r : rows) {
        // Hectares times percent is the area in hundredths, so rounding it to a whole number keeps
        // two decimals: 1.25 ha at 33 percent is 41.25, thus 0.41 ha.
        const double area = RoundEven(y * r->ZAL_DR_P) / 100.0;
        if (!SameAtDecimals(3, area, r->ZAL_P)) r->SetBylEditovan(true);
        r->ZAL_P = area;
    }
    TZalesneni* best = firstMax(rows, [](TZalesneni& r) { return r.ZAL_DR_P; });
    // Gives the rounding difference to the largest share. For 1.10 ha at 34, 33 and 33 percent the
    // rows get 0.37, 0.36 and 0.36, and the first is raised to 0.38.
    best->ZAL_P = y + best->ZAL_P - GetPlochaZalesneni();
}

void TZalesneniMN::SharesFromAreas() {
    const auto rows = RowsOf<TZalesneni>(this);
    const double total = GetPlochaZalesneni();
    if (rows.empty() || total <= 0.001 || SameAtDecimals(3, total, 0)) return;
    // Three equal areas give 33 each; the correction below then makes the first one 34.
    for (TZalesneni* r : rows) r->ZAL_DR_P = RoundEven(r->ZAL_P / total * 100);
    TZalesneni* best = firstMax(rows, [](TZalesneni& r) { return r.ZAL_DR_P; });
    best->ZAL_DR_P = best->ZAL_DR_P - GetProcentoZalesneni() + 100;
}

// ---- stand group: area changes ----

namespace {
// The area of the new quality; a group left with less than 0.001 ha gets its area back, else the
// storeys follow.
void applyGroupAreaQuality(TPorostniSkupina& group, int32_t quality, void (TPorostniSkupina::*follow)()) {
    // Remembered before ApplyAreaQuality, which may change the area, so that it can be given back
    // if too little is left.
    const double before = group.GetPlocha();
    group.KVAL_P = quality;
    group.ApplyAreaQuality();
    if (group.GetPlocha() < 0.001)
        group.SetPSK_P(before);
    else
        (group.*follow)();
}
} // namespace

void TPorostniSkupina::SetPSK_KVAL_Vypocet(int32_t value) {
    applyGroupAreaQuality(*this, value, &TPorostniSkupina::RecomputeAfterAreaChange);
}

// Unlike SetPSK_KVAL_Vypocet, this leaves out the recomputation of the storeys' stocks.
void TPorostniSkupina::SetPSK_KVAL_BezVypoctu(int32_t value) {
    applyGroupAreaQuality(*this, value, &TPorostniSkupina::RedistributeAfterAreaChange);
}

void TPorostniSkupina::RecomputeAfterAreaChange() {
    // The storey areas must be settled first, since the stocks are computed from ETAZ_PS.
    // ComputeETAZ_PP closes because it weights by ZAKM, which the stock recomputation can change.
    DistributeAreaChange();
    for (TEtaz* e : RowsOf<TEtaz>(GetEtazMN())) e->RecomputeStocksByEntryMethod();
    ComputeETAZ_PP();
}

void TPorostniSkupina::RedistributeAfterAreaChange() {
    DistributeAreaChange();
    ComputeETAZ_PP();
}

// DistributeAreaChange reads these flags for PRO_P, TV_P, TO_P and the afforestation area, so they
// have to reflect the colours before it runs. For ETAZ_PS it tests the colour itself.
void TPorostniSkupina::SetMenitFlagsFromColours() {
    for (TEtaz* e : RowsOf<TEtaz>(GetEtazMN())) {
        e->ETAZ_PSMenit = !manual(*e, "ETAZ_PS");
        e->PRO_PMenit = !manual(*e, "PRO_P");
        e->TV_PMenit = !manual(*e, "TV_P_TAX");
        e->TO_PMenit = !manual(*e, "TO_P_TAX");
        e->PlochaZalesneniMenit = !manual(*e, "ZAL_P_TAX");
    }
}

void TPorostniSkupina::DistributeAreaChange() {
    const double p = GetPlocha(), o = StaraPlocha;
    // The storeys are scaled by the ratio of new to old area, which does not exist here, so
    // nothing is distributed. The dialog's answer decides whether this is reported next time.
    if (o < 0.001) {
        if (ReportZeroGroupArea()) {
            TdotazF1 dialog;
            dialog.Caption = model_messages::ZeroAreaCaption();
            dialog.Label1 = model_messages::ZeroArea(GetCeleOznaceni());
            dialog.Label2 = model_messages::ZeroAreaAgain();
            dialog.FocusedButton = 0;
            ReportZeroGroupArea() = dialog.ShowModal();
        }
        return;
    }
    const auto storeys = RowsOf<TEtaz>(GetEtazMN());
    for (TEtaz* e : storeys) {
        if (storeys.size() > 1) {
            // A manual storey area stands and its percentage follows: 1.5 of 2.5 ha is 60.
            // Otherwise the percentage stands and the area follows: 40 percent of 2.5 ha is 1 ha.
            if (manual(*e, "ETAZ_PS")) {
                if (p > 0) {
                    if (manual(*e, "PODIL_ET")) e->SetFieldColor("PODIL_ET", clYellow);
                    e->PODIL_ET = RoundEven(e->ETAZ_PS / p * 100);
                }
            } else {
                e->ETAZ_PS = RoundEven(p * e->PODIL_ET) / 100.0;
            }
        } else if (!manual(*e, "ETAZ_PS")) {
            e->ETAZ_PS = p;
        }
        // Keeps the proportion to the group: 1 ha of an old 2 ha becomes 1.5 ha when the group
        // grows to 3.
        if (e->PRO_PMenit) e->PRO_P = RoundEven(p * (e->PRO_P / o) * 100) / 100.0;
        if (e->TV_PMenit) e->TV_P = RoundEven(p * (e->TV_P / o) * 100) / 100.0;
        const auto species = RowsOf<TDrevina>(e->DrevinaIfAny());
        bool follows = false;
        for (TDrevina* r : species) {
            // Done before looking for "3", so a row with a manual DR_TO does not by itself raise
            // the question below.
            if (manual(*r, "DR_TO")) r->ZpZadTO = "2";
            if (r->ZpZadTO == "3") follows = true;
        }
        if (manual(*e, "TO_P_TAX") && follows) {
            // The answer is kept in the model settings, so after an answer for all, later storeys
            // and later calls use it without asking.
            if (!modelSettings().RenewalAreaAnswerForAll) {
                TdotazF1 dialog;
                dialog.Caption = model_messages::RenewalAreaCaption();
                dialog.Label1 = model_messages::RenewalAreaBlue(e->GetCeleOznaceni());
                dialog.Label2 = model_messages::RenewalAreaQuestion();
                dialog.ButAnoVsemVisible = dialog.ButNeVsemVisible = true;
                dialog.FocusedButton = 0;
                modelSettings().RenewalAreaAnswer = dialog.ShowModal();
                modelSettings().RenewalAreaAnswerForAll = dialog.ForAll;
            }
            if (modelSettings().RenewalAreaAnswer) {
                e->SetFieldColor("TO_P_TAX", clYellow);
                // Consent applies to every species row, including those just set to "2" for a
                // manual DR_TO.
                for (TDrevina* r : species) r->ZpZadTO = "3";
                e->TO_PMenit = true;
            } else {
                // Refusal fixes the felled volumes: method "2" and the aqua colour mark them as
                // entered, and the felling area is not changed below.
                for (TDrevina* r : species) {
                    r->ZpZadTO = "2";
                    r->SetFieldColor("DR_TO", clAqua);
                }
                e->TO_PMenit = false;
            }
        }
        // The felling area from before the change is needed further down to tell whether the
        // afforestation covered exactly that area.
        const double before = e->TO_P;
        if (e->TO_PMenit) {
            // The fraction is derived once and then reused, so repeated area changes do not pile
            // up rounding: 0.5 of 2 ha is 0.25, which on 3 ha gives 0.75.
            if (e->Podil_TO_P < 0.0001) e->Podil_TO_P = e->TO_P / o;
            e->SetTO_P_TAX(RoundEven(p * e->Podil_TO_P * 100) / 100.0);
        }
        if (e->PlochaZalesneniMenit) {
            TZalesneniMN* affo = e->GetZalesneniMN();
            // Read after SetTO_P_TAX, which may already have rescaled it. An area that no longer
            // equals the old felling area is then left alone, unless it matches the old group
            // area, in which case it takes the new one.
            const double a = affo->GetPlochaZalesneni();
            if (!SameAtDecimals(4, a, before) || a <= 0.004) {
                if (SameAtDecimals(4, a, o)) affo->SetPlochaZalesneni(p);
            } else if (before > 0.004) {
                affo->SetPlochaZalesneni(RoundEven(a / before * e->TO_P * 100) / 100.0);
            }
            e->SetZAL_P_TAX(affo->GetPlochaZalesneni());
        }
    }
}

void TPorostniSkupina::ComputeETAZ_PP() {
    const auto storeys = RowsOf<TEtaz>(GetEtazMN());
    if (storeys.empty()) return;
    const double p = GetPlocha();
    // These storeys keep their own area, and only the rest of the group is divided among the
    // others.
    auto aside = [](TEtaz& e) { return e.GetJeHolina() || e.EtVedle == "A"; };
    double f = 0, w = 0;
    for (TEtaz* e : storeys) (aside(*e) ? f : w) += aside(*e) ? e->ETAZ_PS : e->ZAKM * e->ETAZ_PS;
    // The rest is divided in proportion to ZAKM times area. With 3 ha, 1 ha of it aside, and two
    // storeys of 2 ha with ZAKM 6 and 2, the weights 12 and 4 give 1.5 and 0.5 ha. Without any
    // weight a storey keeps its own area.
    for (TEtaz* e : storeys)
        e->ETAZ_PP =
            aside(*e) || w < 0.001 ? e->ETAZ_PS : RoundEven(e->ETAZ_PS * (p - f) * e->ZAKM / w * 100) / 100.0;
    double sum = 0;
    for (TEtaz* e : storeys) sum += e->ETAZ_PP;
    TEtaz* largest = firstMax(storeys, [](TEtaz& e) { return e.ETAZ_PP; });
    // The largest storey takes the rounding difference so that the parts add up to the group area.
    largest->ETAZ_PP = p - sum + largest->ETAZ_PP;
}

} // namespace ruxa
