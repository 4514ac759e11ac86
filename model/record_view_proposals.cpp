// The action properties of the record view that propose the management of a storey: cleaning,
// tending and felling, afforestation, the soil-improving species and the management set.

#include <algorithm>
#include <cmath>

#include "codelists/number_helpers.h"
#include "codelists/question_dialog.h"
#include "codelists/species_tables.h"
#include "codelists/text_helpers.h"
#include "framework/expr_parser.h"
#include "framework/property_access.h"
#include "model/code_list_elements.h"
#include "model/field_status.h"
#include "model/forest_entries.h"
#include "model/management_set_choice.h"
#include "model/model_messages.h"
#include "model/model_settings.h"
#include "model/record_view.h"
#include "model/record_view_action_support.h"
#include "model/record_view_actions.h"
#include "model/record_view_parts.h"
#include "model/stand_parts.h"
#include "model/stand_values.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "model/unit_navigation.h"
#include "platform/dialogs.h"
#include "platform/format.h"
#include "platform/text.h"

namespace ruxa {

using namespace record_view_action_support;

namespace {

void zeptejZrusZasahy(View& v) {
    TEtaz* s = v.StoreyIfPresent();
    if (!s) return;
    const bool intervention = s->TV_P >= 0.001 || s->GetEtaz_TV() != 0 || s->TO_P >= 0.001 ||
                              !s->GetTO_NAL().empty() || !s->GetTO_ZPUSOB().empty() ||
                              !s->GetTO_DUVOD().empty() || s->GetEtaz_TO() != 0 ||
                              s->GetZAL_P_TAX() >= 0.001 || !afforestationOf(*s).empty();
    if (intervention && !ask(model_messages::InterventionPresent(), model_messages::CancelAndProposeByPhs()))
        return;
    s->ClearTending();
    s->ClearRenewalFelling();
    s->ClearAfforestation();
}

void navrhniPror(View& v) {
    TEtaz* s = v.Storey();
    s->PRO_P = s->ETAZ_PS;
    s->PRO_NAL = "1";
    s->PRO_POC = 1;
    s->SetBylEditovan(true);
    for (const char* f : {"PRO_P", "PRO_POC", "PRO_NAL"}) setStatus(*s, f, 0);
}
// Sets the storey part of a tending over the full area ETAZ_PS and leaves the species rows to the
// caller. TV_NAL turns after the age of 40: a storey of 40 years gets "1", one of 41 gets "0".
void tendingAsWhole(TEtaz& s) {
    s.TV_P = s.ETAZ_PS;
    s.TV_NAL = s.VEK <= 40 ? "1" : "0";
    s.TV_POC = 1;
    for (const char* f : {"TV_P", "TV_POC", "TV_NAL"}) setStatus(s, f, 0);
    s.SetBylEditovan(true);
}
void navrhniTVJenPlochu(View& v) {
    tendingAsWhole(*v.Storey());
}
// N_ProcentoTV must be set before the call, since both volumes derive from it, each rounded by
// itself: 15 percent of a total stock of 120 gives 18, and of 62 per hectare 9.3, hence 9.
void volumesFromPercent(TDrevina& row) {
    row.SetDR_TV(RoundEven(row.N_ProcentoTV * row.GetDR_ZAS_CEL() / 100.0));
    row.SetN_ObjemHaTV(RoundEven(row.N_ProcentoTV * row.GetDR_ZAS_HA() / 100.0));
}
void resetTendingStatuses(TEtaz& s, TDrevina& row) {
    if (!s.Vlastnosti()) return;
    for (const char* f : {"N_ProcentoTV", "DR_TV", "N_ObjemHaTV"}) setStatus(row, f, 0);
}
void navrhniTVDleVyhlPuv(View& v) {
    TEtaz* s = v.Storey();
    tendingAsWhole(*s);
    for (TDrevina* row : speciesOf(*s)) {
        row->SetBylEditovan(true);
        row->N_ProcentoTV = row->GetSpocteneN_ProcentoTV();
        volumesFromPercent(*row);
        resetTendingStatuses(*s, *row);
    }
}

enum class TableTending { Whole, VolumesOnly, KeepManual };

// Matches each species row against the thinning table. Whole also sets the storey part. KeepManual
// leaves the percentage alone when one of the three tending fields is manual, yet still
// recalculates the volumes from it. A row that no table entry fits keeps its percentage and
// volumes, though it is marked as edited.
void tendingByTable(View& v, TableTending kind) {
    TEtaz* s = v.Storey();
    if (kind == TableTending::Whole) tendingAsWhole(*s);
    TCiselKadex* lists = s->GetciselKadex();
    std::vector<TProbirkaPhs*> table = RowsOf<TProbirkaPhs>(lists ? lists->GetProbirkaPhsMN() : nullptr);
    TDrevinaMN* set = s->DrevinaIfAny();
    TElement* remembered = set ? set->AktualniPrvek() : nullptr;
    // Only VolumesOnly follows the setting; the other two kinds pass true whatever it says.
    const bool divide = kind != TableTending::VolumesOnly || modelSettings().ZasetrovatHodnotnePrimesy;
    eachSpeciesRow(*s, [&](TDrevina& row) {
        row.SetBylEditovan(true);
        const std::string code = row.GetDR_ZKR();
        const bool keep = kind == TableTending::KeepManual &&
                          (manual(row, "N_ProcentoTV") || manual(row, "N_ObjemHaTV") || manual(row, "DR_TV"));
        // The loop does not stop at a match, so where several entries fit, the last one decides:
        // after 10 and then 15 percent the row ends on the value derived from 15.
        for (TProbirkaPhs* t : table) {
            if (!t->AppliesToSpecies(code)) continue;
            // Blanks and case are evened out only for this comparison. An empty text or VZDY
            // applies without evaluation; otherwise the original text is parsed.
            const std::string cond = upperCase(RemoveBlanks(t->Podminka));
            if (!cond.empty() && cond != "VZDY") {
                std::unique_ptr<TCondition> c = CreateCondition(t->Podminka);
                if (!EvaluateCondition(&v, c.get())) continue;
            }
            if (!keep) {
                int32_t percent = t->ThinningPercentAtAge(s->VEK);
                row.SetBylEditovan(true);
                percent = AdmixtureReducedPercent(percent, row.ZAST, code, divide);
                row.N_ProcentoTV = percent;
            }
            volumesFromPercent(row);
            if (kind != TableTending::KeepManual) resetTendingStatuses(*s, row);
        }
    });
    if (set && remembered) set->SetAktualniPrvek(remembered);
}
void navrhniTVPuv(View& v) {
    tendingByTable(v, TableTending::Whole);
}
void navrhniTVDleVyhl(View& v) {
    if (modelSettings().probirky_Z_Tabulky)
        navrhniTVPuv(v);
    else
        navrhniTVDleVyhlPuv(v);
}

void navrhniTO(View& v) {
    TEtaz* s = v.Storey();
    s->SetTO_NAL("0");
    s->SetTO_DUVOD("0");
    s->SetTO_ZPUSOB("2");
    const int32_t share = s->GetPROC_HS();
    // The share is applied in hundredths, which leaves two decimals: 30 percent of 2.53 is 75.9,
    // rounded to 76, hence 0.76. A share of 0 takes the whole storey area.
    s->TO_P = share > 0 ? RoundEven(share * s->ETAZ_PS) / 100.0 : s->ETAZ_PS;
    for (const char* f : {"TO_P_TAX", "TO_ZPUSOB", "TO_NAL"}) setStatus(*s, f, 0);
    s->SetBylEditovan(true);
    // The felled volume follows the felled part of the group area, not of the storey area: a stock
    // of 300 with TO_P 0.5 and a group area of 2 gives 75.
    const double area = groupArea(*s);
    for (TDrevina* row : speciesOf(*s)) {
        row->SetBylEditovan(true);
        // Without a group area the rows keep their renewal-felling volumes.
        if (area > 0) row->SetDR_TO(RoundEven(row->GetDR_ZAS_CEL() * s->TO_P / area));
    }
}

void navrhniZasahDlePHS(View& v) {
    const std::string code = GetPropertyTextByName(v, "zasahDlePHS");
    if (code == "p1")
        navrhniPror(v);
    else if (code == "v10")
        navrhniTVDleVyhl(v);
    else if (!code.empty() && code[0] == 't')
        navrhniTO(v);
}

void navrhniZalesneni(View& v) {
    TEtaz* s = v.Storey();
    if (s->GetZAL_P_TAX() >= 0.001) return;
    addAfforestation(v, false);
    TZalesneniMN* set = s->GetZalesneniMN();
    if (set->GetCount() > 0) set->SetAktualniPrvek(set->GetElement(0));
    if (s->TO_P > 0.001) {
        s->SetZAL_DRUH("3");
        s->SetZAL_P_TAX(s->TO_P);
    }
    // An age of 0 overrides what the felling case has just set, so this test must stay second.
    if (s->VEK == 0) {
        s->SetZAL_DRUH("1");
        // PSK_P is a Double passed through to the stand group, so this reads the area of the
        // group. The lookup depends on that vocabulary row keeping its name and type.
        const PropInfo* area = v.ClassType()->FindProperty("PSK_P");
        s->SetZAL_P_TAX(area->access->getFloat(v));
    }
}

void doplnMZD(View& v) {
    TEtaz* s = v.Storey();
    // A manual value is given up only after consent, and its status is changed before the new
    // value is worked out. A storey that needs no MZD then gets an empty text; one already at the
    // required value is left alone.
    if (manual(*s, "MZDs")) {
        if (!ask(model_messages::MzdTyped(), model_messages::CancelAndProposeByPhs())) return;
        setStatus(*s, "MZDs", 1);
    }
    if (!s->GetMusiBytMZD()) {
        s->SetMZDs("");
        return;
    }
    const int32_t required = s->GetMZDDleHS();
    if (s->GetMZDi() == required) return;
    s->MZD = required;
    s->SetBylEditovan(true);
}

// The management set of the storey from the rule tables, then from the special conditions.
void vypoctiHospSoub(View& v) {
    TEtaz* s = v.Storey();
    const int32_t old = s->HS;
    // The base value is written to the storey first, so conditions that read HS from the view see
    // the new value and not the old one.
    s->HS = HSdleTavroxNas(*s);
    TCiselKadex* lists = s->GetciselKadex();
    std::vector<TSpecPodHSPhs*> special = RowsOf<TSpecPodHSPhs>(lists ? lists->GetSpecPodHSPhsMN() : nullptr);
    auto holds = [&](TSpecPodHSPhs& row) {
        std::unique_ptr<TCondition> c = CreateCondition(row.PodminHS);
        return EvaluateCondition(&v, c.get());
    };
    std::vector<TDrevina*> rows = speciesOf(*s);
    if (rows.empty()) {
        for (TSpecPodHSPhs* row : special) {
            try {
                if (holds(*row)) s->HS = DigitsToInt(row->UrciHS);
            } catch (const std::exception&) {
                dialogs().showMessage(model_messages::ConditionError(row->PodminHS));
            }
        }
    } else {
        // The sums are kept in the code-list rows themselves, which outlive this call, so they
        // must start from zero or shares of an earlier storey would be added in.
        for (TSpecPodHSPhs* row : special) row->ZastoupHS = 0;
        eachSpeciesRow(*s, [&](TDrevina& species) {
            std::vector<TPoskozeni*> damages = RowsOf<TPoskozeni>(species.GetPoskozeniMN());
            if (damages.empty()) {
                for (TSpecPodHSPhs* row : special)
                    if (holds(*row)) row->ZastoupHS += species.ZAST;
                return;
            }
            // Each damage row is made current because the conditions read it through the view. The
            // walk ends at the first damage row that satisfies a rule, so a species with a share
            // of 40 and two fitting rows adds 40 to a rule once, not 80.
            for (TPoskozeni* damage : damages) {
                species.GetPoskozeniMN()->SetAktualniPrvek(damage);
                bool any = false;
                for (TSpecPodHSPhs* row : special)
                    if (holds(*row)) {
                        row->ZastoupHS += species.ZAST;
                        any = true;
                    }
                if (any) break;
            }
        });
        if (!special.empty()) {
            bool decided = false;
            // The minimum must be exceeded: with a minimum of 30, a sum of 30 does not decide and
            // 31 does. The last rule over its minimum wins, so the order of the list matters.
            for (TSpecPodHSPhs* row : special)
                if (DigitsToInt(row->MinZastoupHS) < row->ZastoupHS) {
                    s->HS = DigitsToInt(row->UrciHS);
                    decided = true;
                }
            if (!decided) {
                // With no rule over its minimum, the largest sum decides if it reaches 50. On
                // equal sums the earlier rule stays, because only a greater one replaces it.
                TSpecPodHSPhs* best = nullptr;
                for (TSpecPodHSPhs* row : special)
                    if (!best || row->ZastoupHS > best->ZastoupHS) best = row;
                if (best->ZastoupHS >= 50) s->HS = DigitsToInt(best->UrciHS);
            }
        }
    }
    if (s->HS == old) return;
    s->SetBylEditovan(true);
    // A value typed by hand is replaced only after consent; a refusal puts the old one back. Other
    // values are replaced without asking.
    if (!manual(*s, "HS")) return;
    const std::string o = std::to_string(old), n = std::to_string(s->HS);
    if (ask(model_messages::ManagementSetTyped(o, n), model_messages::OverwriteManagementSet(o, n),
            model_messages::ManagementSetCaption(), true))
        setStatus(*s, "HS", 2);
    else
        s->HS = old;
}

// In their published order.
const ActionRow kProposalActions[] = {
    {"ZeptejZrusZasahy", zeptejZrusZasahy},
    {"NavrhniZasahDlePHS", navrhniZasahDlePHS},
    {"NavrhniPror", navrhniPror},
    {"NavrhniTVJenPlochu", navrhniTVJenPlochu},
    {"NavrhniTVDleVyhlPuv", navrhniTVDleVyhlPuv},
    {"NavrhniTVPuv", navrhniTVPuv},
    {"NavrhniTVDleVyhl", navrhniTVDleVyhl},
    {"NavrhniJenKubikyTVTabul", [](View& v) { tendingByTable(v, TableTending::VolumesOnly); }},
    {"NavrhniKubikyTVTabulVynechModre", [](View& v) { tendingByTable(v, TableTending::KeepManual); }},
    {"NavrhniTO", navrhniTO},
    {"NavrhniZalesneni", navrhniZalesneni},
    {"DoplnMZD", doplnMZD},
    {"VypoctiHospSoub", vypoctiHospSoub},
};

} // namespace

std::span<const ActionRow> record_view_action_support::ProposalActions() {
    return kProposalActions;
}

} // namespace ruxa
