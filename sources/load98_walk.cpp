// The compartment walk of the 98 structure: the linked tables from the compartment down to damage
// rows, each row an element of the set of the current element of the level above; a repeated
// designation is refused and reported, and the walk goes on.

#include <exception>
#include <utility>

#include "codelists/common_helpers.h"
#include "model/forest_entries.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "platform/dialogs.h"
#include "platform/text.h"
#include "sources/field_data98.h"
#include "sources/field_data_loading.h"
#include "sources/load98.h"
#include "sources/load98_row.h"

namespace ruxa {

// ---- Collected messages ----

void Load98Messages::add(const std::string& text) {
    ++count_;
    if (examples_.size() < kExamples) examples_.push_back(text);
}

std::string Load98Messages::summary() const {
    if (count_ == 0) return {};
    if (count_ == 1) return examples_.front();
    std::string text = "Při načítání dat se vyskytlo " + std::to_string(count_) + " hlášení";
    text += count_ > examples_.size() ? ", prvních " + std::to_string(examples_.size()) + ":" : ":";
    for (const std::string& e : examples_) text += "\n" + e;
    return text;
}

void Load98Messages::flush() {
    const std::string text = summary();
    clear();
    if (!text.empty()) dialogs().showMessage(text);
}

void Load98Messages::clear() {
    count_ = 0;
    examples_.clear();
}

Load98Messages& load98Messages() {
    static Load98Messages messages;
    return messages;
}

namespace {

std::string text(db::Table& t, const char* column) {
    return load98::Row{t}.s(column);
}

// " vazba=" + VAZBA + "  id=" + ID of the current row (with the leading text the message gives).
std::string rowKey(db::Table& t, const char* lead) {
    return std::string(lead) + text(t, "VAZBA") + "  id=" + text(t, "ID");
}

using field_data::current;

// The special statuses of the stand: rows matched with the main status that the stand reader put
// in as a new entry, then the main status in place of the first row when no row matched it.
void readSpecialStatuses(TPorost& stand, TOvr98& m) {
    db::Table& rows = m.data(T98::ZvlSt);
    if (!rows.active()) return;
    TZvlStMN* set = stand.GetZvlStMN();
    try {
        for (load98::rewind(rows); !rows.eof(); rows.next()) {
            const std::string code = text(rows, "ZVL_STATUT");
            set->SetNovyPrvek(code);
            if (auto* status = current<TZvlSt>(set)) {
                NactiPolozkyZvlSt_db98(*status, m);
                continue;
            }
            set->SetJmenoAktualnihoPrvku(code);
            auto* holder = current<TZvlSt>(set);
            if (!holder) continue;
            if (!holder->GetBylNoveVytvoren()) {
                load98Messages().add(stand.GetCeleOznaceni() +
                                     " vyskytuje se duplicitní označení násobného zvl. statutu \"" + code + "\"" +
                                     rowKey(rows, " vazba="));
                continue;
            }
            NactiPolozkyZvlSt_db98(*holder, m);
        }
        if (set->GetCount() > 1) {
            auto* main = dynamic_cast<TZvlSt*>(set->GetElement(0));
            auto* first = dynamic_cast<TZvlSt*>(set->GetElement(1));
            if (main && first && main->GetBylNoveVytvoren()) {
                first->SetZVL_STATUT(main->ZVL_STATUT);
                first->SetBylEditovan(true);
                stand.SetBylEditovan(true);
                set->FreeElement(main);
            }
        }
    } catch (const std::exception&) {
        // The statuses stay as far as they were read.
    }
    set->SortZvlStByInduction();
}

// Species of a storey, with the dead-wood rule: a row and a dead-wood row (PROC_SOUS 100) of one
// code give two species.
void readSpecies(TEtaz& storey, TOvr98& m) {
    db::Table& rows = m.data(T98::DR);
    db::Table& damage = m.data(T98::Poskoz);
    StoreySpecies98 speciesRows;
    for (load98::rewind(rows); !rows.eof(); rows.next()) {
        const std::string code = text(rows, "DR_ZKR");
        TDrevina* species = field_data::NewSpecies(*storey.GetDrevinaMN(), code, load98::Row{rows}.i("PROC_SOUS"));
        if (!species) {
            load98Messages().add(storey.GetCeleOznaceni() + code + " vyskytuje se duplicitní drevina." +
                                 rowKey(rows, " vazba="));
            continue;
        }
        NactiPolozkyDreviny_db98(*species, m, speciesRows);
        for (load98::rewind(damage); !damage.eof(); damage.next()) {
            load98::Row hurtRow{damage};
            if (hurtRow.i("Druh_poskozeni") == 0 && hurtRow.i("Stupen_poskozeni") == 0)
                continue;
            const std::string kind = text(damage, "Druh_poskozeni");
            TPoskozeniMN* hurt = species->GetPoskozeniMN();
            hurt->SetNovyPrvek(kind);
            if (auto* row = current<TPoskozeni>(hurt))
                NactiPolozkyPoskozeni_db98(*row, m);
            else
                load98Messages().add(species->GetCeleOznaceni() + kind +
                                     " vyskytuje se duplicitní označení poškození." + rowKey(damage, " vazba="));
        }
    }
    if (TDrevinaMN* set = storey.DrevinaIfAny(); set && set->GetCount() > 0)
        set->SetAktualniPrvek(storey.DrevinaIndexem(0));
}

void readStoreys(TPorostniSkupina& group, TOvr98& m) {
    db::Table& rows = m.data(T98::ETAZ);
    db::Table& afforestation = m.data(T98::ZAL);
    for (load98::rewind(rows); !rows.eof(); rows.next()) {
        m.SetNavrhRanges();
        const std::string code = text(rows, "ETAZ");
        TEtazMN* set = group.GetEtazMN();
        set->SetNovyPrvek(code);
        auto* storey = current<TEtaz>(set);
        if (!storey) {
            load98Messages().add(group.GetCeleOznaceni() + code + " vyskytuje se duplicitní označení etáže." +
                                 rowKey(rows, "vazba="));
            continue;
        }
        NactiPolozkyEtaze_db98(*storey, m);
        for (load98::rewind(afforestation); !afforestation.eof(); afforestation.next()) {
            const std::string species = text(afforestation, "N_Zkratka_Dreviny");
            TZalesneniMN* zal = storey->GetZalesneniMN();
            zal->SetNovyPrvek(species);
            if (auto* row = current<TZalesneni>(zal))
                NactiPolozkyZalesneni_db98(*row, m);
            else
                load98Messages().add(storey->GetCeleOznaceni() + species +
                                     " vyskytuje se duplicitní drevina k zalesnění." + rowKey(afforestation, " vazba="));
        }
        readSpecies(*storey, m);
    }
}

void readStand(TPorost& stand, TOvr98& m) {
    NactiPolozkyPorostu_db98(stand, m);

    field_data::AppendStandTexts(stand, m.data(T98::POR_POZN), "POZNAMKA");

    db::Table& overlaps = m.data(T98::PREKRYV1);
    for (load98::rewind(overlaps); !overlaps.eof(); overlaps.next()) {
        const std::string code = text(overlaps, "KTG_Str");
        TKategorie1MN* set = stand.GetKategorie1MN();
        set->SetNovyPrvek(code);
        if (auto* category = current<TKategorie1>(set))
            NactiPolozkyKategorie_db98(*category, m);
        else
            load98Messages().add(stand.GetCeleOznaceni() + code +
                                 " vyskytuje se duplicitní označení kategorie v překryvu." + rowKey(overlaps, "vazba="));
    }

    readSpecialStatuses(stand, m);
    field_data::ReadNonForestRows(stand, m.data(T98::BZL), [&](TBezlesi& land) { NactiPolozkyBezlesi_db98(land, m); });

    db::Table& other = m.data(T98::jine);
    for (load98::rewind(other); !other.eof(); other.next()) {
        TJinyPozemekMN* set = stand.GetJinyPozemekMN();
        set->SetNovyPrvekVzdy(text(other, "JP"));
        if (auto* land = current<TJinyPozemek>(set)) NactiPolozkyJinehoPozemku_db98(*land, m);
    }
    db::Table& rest = m.data(T98::OST);
    for (load98::rewind(rest); !rest.eof(); rest.next()) {
        TOstatniMN* set = stand.GetOstatniMN();
        set->SetNovyPrvekVzdy(text(rest, "OST"));
        if (auto* land = current<TOstatni>(set)) NactiPolozkyOstatni_db98(*land, m);
    }

    db::Table& groups = m.data(T98::SK);
    for (load98::rewind(groups); !groups.eof(); groups.next()) {
        const std::string code = text(groups, "PSK");
        TPorostniSkupinaMN* set = stand.GetPorostniSkupinaMN();
        set->SetNovyPrvek(code);
        auto* group = current<TPorostniSkupina>(set);
        if (!group) {
            load98Messages().add(stand.GetCeleOznaceni() + code + " vyskytuje se duplicitní označení porostní skupiny." +
                                 rowKey(groups, "vazba="));
            continue;
        }
        try {
            NactiPolozkySkupiny_db98(*group, m);
        } catch (const Ovr98Error&) {
            throw;
        } catch (const std::exception&) {
            const std::string key = "\"" + code + "\" VAZBA=" + text(groups, "VAZBA") + " id=" + text(groups, "ID");
            load98Messages().add("Nemohu nacist polozky skupiny " + stand.GetCeleOznaceni() + " " + key);
        }
        readStoreys(*group, m);
    }
}

// Takes a table that the walk does not read off its master while a compartment is read, so that
// the master's moves do not reposition it, and links it again (which puts it where the master's
// move would have) when the walk is done or fails.
class UnlinkedWhileWalking {
public:
    explicit UnlinkedWhileWalking(db::Table& t) : t_(t), master_(t.masterSource()) {
        if (master_ && t_.active()) t_.setMasterSource(nullptr);
    }
    ~UnlinkedWhileWalking() {
        try {
            relink();
        } catch (const std::exception&) {
            // The link fails only where the master's own moves during the walk failed before it.
        }
    }
    void relink() {
        if (!master_) return;
        db::Table* master = std::exchange(master_, nullptr);
        if (t_.active()) t_.setMasterSource(master);
    }

private:
    db::Table& t_;
    db::Table* master_;
};

} // namespace

void NactiOddeleni_db98(std::unique_ptr<TOddeleni>& compartment, TOvr98& m, bool NenacitatBarvy) {
    (void)NenacitatBarvy; // no colour column is read in any case
    compartment = std::make_unique<TOddeleniMoje>();
    TOddeleni& odd = *compartment;
    NactiPolozkyOddeleni_db98(odd, m);

    // Tb_navrh1 (every proposal of the storey) is not read by the walk.
    UnlinkedWhileWalking allProposals(m.data(T98::navrh1));
    db::Table& dilce = m.data(T98::DL);
    db::Table& stands = m.data(T98::Porost);
    for (load98::rewind(dilce); !dilce.eof(); dilce.next()) {
        TDilecMN* dilecSet = odd.GetDilecMN();
        dilecSet->SetNovyPrvekVzdy(text(dilce, "DIL"));
        auto* dilec = current<TDilec>(dilecSet);
        if (!dilec) continue;
        NactiPolozkyDilce_db98(*dilec, m);
        for (load98::rewind(stands); !stands.eof(); stands.next()) {
            const std::string code = text(stands, "POR");
            TPorostMN* standSet = dilec->GetPorostMN();
            standSet->SetNovyPrvek(code);
            auto* stand = current<TPorost>(standSet);
            if (!stand) {
                load98Messages().add(dilec->GetCeleOznaceni() + code + " vyskytuje se duplicitní označení porostu." +
                                     rowKey(stands, "vazba="));
                continue;
            }
            readStand(*stand, m);
        }
    }
    odd.EnsureDilecAndPorost();
    odd.RemoveZeroProtectionCodes();
    // The next compartment puts every table below it on its first row; after the last one the
    // parts and stands of this compartment are put back on theirs.
    allProposals.relink();
    db::Table& compartments = m.data(T98::ODD);
    compartments.next();
    if (compartments.eof()) {
        dilce.first();
        stands.first();
    }
}

} // namespace ruxa
