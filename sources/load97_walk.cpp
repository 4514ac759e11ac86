// The compartment walk of the 97 structure: the linked tables from the compartment down to damage
// rows, each row an element of the set of the current element of the level above, then the other
// land and other areas of the compartment under its first stand. A repeated sub-compartment is
// passed over silently; other repeated designations are reported and the walk goes on.

#include "codelists/environment_helpers.h"
#include "model/forest_entries.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "sources/field_data97.h"
#include "sources/field_data_loading.h"
#include "sources/load97.h"
#include "sources/load98_row.h"
#include "sources/load_messages.h"

namespace ruxa {

namespace {

using field_data::current;

std::string text(db::Table& t, const char* column) {
    return load98::Row{t}.s(column);
}

// The callers build the text before this test, so the designations in it are asked for even when
// nothing is shown.
void status(bool show, const std::string& text) {
    if (show) ShowStatusText(text);
}

// Reads the species of one storey and, under each, its damage rows. TB_ETAZ has to stand on that
// storey's row for the whole call, because the linked tables give the rows of whatever their
// master stands on. The row readers get only the element and the module, so they too depend on
// where the cursors are.
void readSpecies(TEtaz& storey, TOvr& m) {
    db::Table& rows = m.table("TB_DR");
    db::Table& damage = m.table("Tb_Poskoz");
    for (load98::rewind(rows); !rows.eof(); rows.next()) {
        const std::string code = text(rows, "DR_ZKR");
        TDrevina* species =
            field_data::NewSpecies(*storey.GetDrevinaMN(), code, load98::Row{rows}.i("PROC_SOUS"));
        // No element came back for this row. Going on to the next row also skips its damage rows,
        // which would otherwise have no species to belong to.
        if (!species) {
            loadMessages().add(NoteKind::RepeatedSpecies,
                               sources_messages::DuplicateSpecies(storey.GetCeleOznaceni()));
            continue;
        }
        NactiPolozkyDreviny_db(*species, m);
        // Every damage row, zero values included.
        for (load98::rewind(damage); !damage.eof(); damage.next()) {
            TPoskozeniMN* hurt = species->GetPoskozeniMN();
            hurt->SetNovyPrvek(text(damage, "Druh_poskozeni"));
            // The set is asked for its current element right after the insertion. Null means that
            // the designation was not taken, so with two rows of the same Druh_poskozeni the first
            // is filled and the second only leaves a note.
            if (auto* row = current<TPoskozeni>(hurt))
                NactiPolozkyPoskozeni_db(*row, m);
            else
                loadMessages().add(NoteKind::RepeatedDamage,
                                   sources_messages::DuplicateDamage(species->GetCeleOznaceni()));
        }
    }
}

// Reads the storeys of one group, each with its afforestation rows and then its species. TB_SK
// must stay on the group's row until this returns.
void readStoreys(TPorostniSkupina& group, TOvr& m) {
    db::Table& rows = m.table("TB_ETAZ");
    db::Table& afforestation = m.table("TB_ZAL");
    for (load98::rewind(rows); !rows.eof(); rows.next()) {
        // Called with no argument, so it can work only from the module's own state: it has to
        // follow the move to this storey row and precede the readers below.
        m.SetNavrhRanges();
        const std::string code = text(rows, "ETAZ");
        TEtazMN* set = group.GetEtazMN();
        // The element is named by what StoreyName makes of the code, so repetition is judged on
        // that name, while the message shows the code as the table holds it.
        set->SetNovyPrvek(field_data::StoreyName(code));
        auto* storey = current<TEtaz>(set);
        if (!storey) {
            // The row and everything under it stay out of the tree.
            loadMessages().add(NoteKind::RepeatedStorey,
                               sources_messages::DuplicateStorey(group.GetCeleOznaceni() + code));
            continue;
        }
        NactiPolozkyEtaze_db(*storey, m);
        for (load98::rewind(afforestation); !afforestation.eof(); afforestation.next()) {
            TZalesneniMN* zal = storey->GetZalesneniMN();
            zal->SetNovyPrvek(text(afforestation, "N_Zkratka_Dreviny"));
            if (auto* row = current<TZalesneni>(zal))
                NactiPolozkyZalesneni_db(*row, m);
            else
                loadMessages().add(NoteKind::RepeatedAfforestation,
                                   sources_messages::DuplicateAfforestation(storey->GetCeleOznaceni()));
        }
        readSpecies(*storey, m);
    }
}

// Fills one stand from the row on which TB_Porost stands: its own columns and texts, then
// categories, non-forest land and groups. The sub-compartment serves only the status text.
void readStand(TDilec& dilec, TPorost& stand, TOvr& m, bool show) {
    NactiPolozkyPorostu_db(stand, m);
    status(show, "Za NactiPolozkyPorostu_db " + dilec.GetCeleOznaceni());
    field_data::AppendStandTexts(stand, m.table("TB_POR_POZN"), "POZNAMKA");

    db::Table& overlaps = m.table("TB_PREKRYV");
    for (load98::rewind(overlaps); !overlaps.eof(); overlaps.next()) {
        const std::string code = text(overlaps, "Ktg_str");
        TKategorie1MN* set = stand.GetKategorie1MN();
        set->SetNovyPrvek(code);
        if (auto* category = current<TKategorie1>(set))
            NactiPolozkyKategorie_db(*category, m);
        else
            loadMessages().add(NoteKind::RepeatedCategory,
                               sources_messages::DuplicateCategory97(stand.GetCeleOznaceni(), code));
    }

    field_data::ReadNonForestRows(stand, m.table("Tb_BZL"),
                                  [&](TBezlesi& land) { NactiPolozkyBezlesi_db(land, m); });

    db::Table& groups = m.table("TB_SK");
    for (load98::rewind(groups); !groups.eof(); groups.next()) {
        TPorostniSkupinaMN* set = stand.GetPorostniSkupinaMN();
        set->SetNovyPrvek(text(groups, "PSK"));
        auto* group = current<TPorostniSkupina>(set);
        if (!group) {
            loadMessages().add(NoteKind::RepeatedGroup,
                               sources_messages::DuplicateGroup(stand.GetCeleOznaceni()));
            // The storeys of a repeated group are not read either, so they cannot end up under the
            // group that was made first.
            continue;
        }
        NactiPolozkySkupiny_db(*group, m);
        readStoreys(*group, m);
    }
}

// The other land and other areas of the compartment, under the current stand of its current
// sub-compartment (its first ones, after EnsureDilecAndPorost).
void readCompartmentLand(TOddeleni& odd, TOvr& m, bool show) {
    auto* dilec = current<TDilec>(odd.GetDilecMN());
    TPorost* stand = dilec ? current<TPorost>(dilec->GetPorostMN()) : nullptr;
    // Without a stand there is nowhere to hang the rows, so both tables are left unread and no
    // note is added.
    if (!stand) return;
    db::Table& other = m.table("Tb_jine");
    for (load98::rewind(other); !other.eof(); other.next()) {
        TJinyPozemekMN* set = stand->GetJinyPozemekMN();
        set->SetNovyPrvekVzdy(text(other, "JP"));
        auto* land = current<TJinyPozemek>(set);
        // Unlike a repeated category or group, a row that yields no element is skipped here
        // without a note.
        if (!land) continue;
        status(show, "Za jinypozemek " + land->GetCeleOznaceni());
        NactiPolozkyJinehoPozemku_db(*land, m);
    }
    db::Table& rest = m.table("Tb_ost");
    for (load98::rewind(rest); !rest.eof(); rest.next()) {
        status(show, "Pred ostatni ");
        TOstatniMN* set = stand->GetOstatniMN();
        set->SetNovyPrvek(text(rest, "OST"));
        auto* area = current<TOstatni>(set);
        if (!area) continue; // a repeated number: the row is passed over
        status(show, "Za Ostatni " + area->GetCeleOznaceni());
        NactiPolozkyOstatni_db(*area, m);
    }
}

} // namespace

// Builds the compartment straight into the caller's pointer, so if a reader throws, the caller
// still holds the part already built. The object held before is destroyed at that assignment, and
// pointers into it must not be used afterwards.
void NactiOddeleni_db(std::unique_ptr<TOddeleni>& compartment, TOvr& m, bool showStatus) {
    status(showStatus, "V NactiOddeleni_db ");
    compartment = std::make_unique<TOddeleniMoje>();
    TOddeleni& odd = *compartment;
    NactiPolozkyOddeleni_db(odd, m);
    status(showStatus, "Za NactiPolozkyOddeleni_db " + std::to_string(odd.GetODD()));

    db::Table& dilce = m.table("TB_DL");
    db::Table& stands = m.table("TB_Porost");
    for (load98::rewind(dilce); !dilce.eof(); dilce.next()) {
        TDilecMN* dilecSet = odd.GetDilecMN();
        dilecSet->SetNovyPrvek(text(dilce, "DIL"));
        auto* dilec = current<TDilec>(dilecSet);
        if (!dilec) continue; // a repeated sub-compartment: its rows are passed over
        NactiPolozkyDilce_db(*dilec, m);
        status(showStatus, "Za NactiPolozkyDilce_db " + dilec->GetCeleOznaceni());
        // Each sub-compartment rewinds the stands anew. If A has stands 1 and 2, the table is at
        // its end when the outer loop moves to B, and the rewind brings it to B's first stand.
        for (load98::rewind(stands); !stands.eof(); stands.next()) {
            TPorostMN* standSet = dilec->GetPorostMN();
            standSet->SetNovyPrvek(text(stands, "POR"));
            auto* stand = current<TPorost>(standSet);
            if (!stand) {
                loadMessages().add(NoteKind::RepeatedStand,
                                   sources_messages::DuplicateStand(dilec->GetCeleOznaceni()));
                continue;
            }
            readStand(*dilec, *stand, m, showStatus);
        }
    }
    // Both loops leave their tables at the end. The sub-compartments go back first, since their
    // position decides which stands the linked table gives; the stands then go to the first of
    // those.
    dilce.first();
    stands.first();
    // Has to come before the land is read. After the loops the current elements are those of the
    // last insertion, so the land would go under the last stand, or be lost if the last row was a
    // repeated one and left no current element.
    odd.EnsureDilecAndPorost();
    readCompartmentLand(odd, m, showStatus);
}

} // namespace ruxa
