// The compartment walk of the 98 structure: the linked tables from the compartment down to damage
// rows, each row an element of the set of the current element of the level above; a repeated
// designation is refused and reported, and the walk goes on.

#include <cstdint>
#include <exception>
#include <iterator>
#include <optional>
#include <unordered_map>
#include <utility>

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
                loadMessages().add(NoteKind::RepeatedSpecialStatus,
                                   sources_messages::DuplicateSpecialStatus(stand.GetCeleOznaceni(), code) +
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
void readSpecies(TEtaz& storey, TOvr98& m, const StoreyProposalViews98& proposals) {
    db::Table& rows = m.data(T98::DR);
    db::Table& damage = m.data(T98::Poskoz);
    StoreySpecies98 speciesRows;
    speciesRows.views = proposals;
    for (load98::rewind(rows); !rows.eof(); rows.next()) {
        const std::string code = text(rows, "DR_ZKR");
        TDrevina* species =
            field_data::NewSpecies(*storey.GetDrevinaMN(), code, load98::Row{rows}.i("PROC_SOUS"));
        if (!species) {
            loadMessages().add(NoteKind::RepeatedSpecies,
                               sources_messages::DuplicateSpecies(storey.GetCeleOznaceni() + code) +
                                   rowKey(rows, " vazba="));
            continue;
        }
        NactiPolozkyDreviny_db98(*species, m, speciesRows);
        for (load98::rewind(damage); !damage.eof(); damage.next()) {
            load98::Row hurtRow{damage};
            if (hurtRow.i("Druh_poskozeni") == 0 && hurtRow.i("Stupen_poskozeni") == 0) continue;
            const std::string kind = text(damage, "Druh_poskozeni");
            TPoskozeniMN* hurt = species->GetPoskozeniMN();
            hurt->SetNovyPrvek(kind);
            if (auto* row = current<TPoskozeni>(hurt))
                NactiPolozkyPoskozeni_db98(*row, m);
            else
                loadMessages().add(NoteKind::RepeatedDamage,
                                   sources_messages::DuplicateDamage(species->GetCeleOznaceni() + kind) +
                                       rowKey(damage, " vazba="));
        }
    }
    if (TDrevinaMN* set = storey.DrevinaIfAny(); set && set->GetCount() > 0)
        set->SetAktualniPrvek(storey.DrevinaIndexem(0));
}

// How the walk restricts the proposal views to a storey, as found for a compartment.
struct ProposalLink {
    // The four views show the same rows for any storey before their ranges: they are open over one
    // file in one order and linked to TB_ETAZ (as the module makes them).
    bool shared = false;
    // Besides, the order is the link field, the kind and the ID, number fields that take every
    // value of the ranges' keys without fail (a storey ID of 32 bits): which view's range holds
    // rows is seen from the rows the link shows.
    bool kinds = false;
};

// Whether the field is a number field; `wide`: one that is not Short.
bool isNumberField(const db::Table& t, const std::string& name, bool wide) {
    const int i = t.fieldIndex(name);
    if (i < 0) return false;
    const FieldType type = t.fieldDefs()[size_t(i)].type;
    return type == FieldType::Long || type == FieldType::AutoInc || type == FieldType::Number ||
           (!wide && type == FieldType::Short);
}

ProposalLink proposalLinkOf(TOvr98& m) {
    ProposalLink link;
    db::Table& storeys = m.data(T98::ETAZ);
    db::Table& probe = m.data(T98::Pror);
    if (!probe.active() || probe.masterSource() != &storeys) return link;
    const std::string path = probe.path();
    const std::vector<std::string> order = probe.indexFields();
    for (T98 v : {T98::TEZOB, T98::NAVRH, T98::ZAL}) {
        db::Table& view = m.data(v);
        if (!view.active() || view.masterSource() != &storeys || view.path() != path ||
            view.indexFields() != order)
            return link;
    }
    link.shared = true;
    link.kinds = order.size() == 3 && sameText(order[1], "N_Druh_vykonu") && sameText(order[2], "ID") &&
                 isNumberField(probe, order[0], true) && isNumberField(probe, order[1], false) &&
                 isNumberField(probe, order[2], true);
    return link;
}

// The ranges of the views (SetProposalRanges): from (storey, first kind, 0) to (storey, last
// kind, 900000), in the order of the link field, the kind and the ID.
struct ProposalRange {
    T98 view;
    int64_t from, to;
    bool StoreyProposalViews98::*shows;
};
constexpr ProposalRange kProposalRanges[] = {{T98::Pror, 12, 12, &StoreyProposalViews98::cleaning},
                                             {T98::TEZOB, 10, 10, &StoreyProposalViews98::felling},
                                             {T98::NAVRH, 11, 11, &StoreyProposalViews98::tending},
                                             {T98::ZAL, 0, 7, &StoreyProposalViews98::afforestation}};

// Whether a row of the storey with the kind `k` and the ID `id` (nullopt for Null, which comes
// before every number) lies in the range.
bool inRange(double k, std::optional<double> id, const ProposalRange& r) {
    const double from = double(r.from), to = double(r.to);
    if (k < from || k > to) return false;
    if (k == from && (!id || *id < 0)) return false;
    if (k == to && id && *id > 900000) return false;
    return true;
}

// The views whose range holds one of the rows `probe` shows (it is left past its last row);
// nullopt when a value cannot be told apart (not a number).
std::optional<StoreyProposalViews98> viewsWithRows(db::Table& probe) {
    StoreyProposalViews98 views{false, false, false, false};
    load98::Row row{probe};
    for (probe.first(); !probe.eof(); probe.next()) {
        const db::Field kind = row.field("N_Druh_vykonu");
        if (kind.isNull()) continue; // before every range
        const double k = kind.asFloat();
        const db::Field idField = row.field("ID");
        std::optional<double> id;
        if (!idField.isNull()) id = idField.asFloat();
        if (k != k || (id && *id != *id)) return std::nullopt;
        for (const ProposalRange& r : kProposalRanges)
            if (inRange(k, id, r)) views.*r.shows = true;
    }
    return views;
}

// Restricts the proposal views to the storey on which TB_ETAZ stands, as SetNavrhRanges does, and
// gives the views that show rows then. When the views share their link, one view shows whether
// the storey has proposals at all (most have none), and the kinds of the rows it shows which
// ranges hold any: the views whose range holds none are neither restricted nor read (they would
// show no row), and stay as they are.
StoreyProposalViews98 setStoreyProposalRanges(TOvr98& m, const ProposalLink& link) {
    db::Table& storeys = m.data(T98::ETAZ);
    if (link.shared && !(storeys.eof() && storeys.bof())) {
        const db::Field idField = load98::Row{storeys}.field("ID");
        const FieldType type = idField.type();
        const bool number = type == FieldType::Long || type == FieldType::Short ||
                            type == FieldType::AutoInc || type == FieldType::Number;
        // As SetProposalRanges: only a whole number is the value the link compares.
        const int64_t s = idField.asInteger();
        if (number && !idField.isNull() && idField.asFloat() == static_cast<double>(s)) {
            db::Table& probe = m.data(T98::Pror);
            if (probe.isEmpty()) return StoreyProposalViews98{false, false, false, false};
            if (link.kinds && s >= INT32_MIN && s <= INT32_MAX) {
                if (const std::optional<StoreyProposalViews98> views = viewsWithRows(probe)) {
                    static std::vector<Value> start(3), end(3); // reused: a range for every storey
                    for (const ProposalRange& r : kProposalRanges) {
                        if (!((*views).*r.shows)) continue;
                        start[0] = s, start[1] = r.from, start[2] = int64_t(0);
                        end[0] = s, end[1] = r.to, end[2] = int64_t(900000);
                        m.data(r.view).setRange(start, end);
                    }
                    return *views;
                }
            }
        }
    }
    m.SetNavrhRanges();
    return StoreyProposalViews98{};
}

void readStoreys(TPorostniSkupina& group, TOvr98& m, const ProposalLink& proposalLink) {
    db::Table& rows = m.data(T98::ETAZ);
    db::Table& afforestation = m.data(T98::ZAL);
    for (load98::rewind(rows); !rows.eof(); rows.next()) {
        const StoreyProposalViews98 proposals = setStoreyProposalRanges(m, proposalLink);
        const std::string code = text(rows, "ETAZ");
        TEtazMN* set = group.GetEtazMN();
        set->SetNovyPrvek(field_data::StoreyName(code));
        auto* storey = current<TEtaz>(set);
        if (!storey) {
            loadMessages().add(NoteKind::RepeatedStorey,
                               sources_messages::DuplicateStorey(group.GetCeleOznaceni() + code) +
                                   rowKey(rows, "vazba="));
            continue;
        }
        NactiPolozkyEtaze_db98(*storey, m, proposals);
        if (proposals.afforestation) {
            for (load98::rewind(afforestation); !afforestation.eof(); afforestation.next()) {
                const std::string species = text(afforestation, "N_Zkratka_Dreviny");
                TZalesneniMN* zal = storey->GetZalesneniMN();
                zal->SetNovyPrvek(species);
                if (auto* row = current<TZalesneni>(zal))
                    NactiPolozkyZalesneni_db98(*row, m);
                else
                    loadMessages().add(
                        NoteKind::RepeatedAfforestation,
                        sources_messages::DuplicateAfforestation(storey->GetCeleOznaceni() + species) +
                            rowKey(afforestation, " vazba="));
            }
        }
        readSpecies(*storey, m, proposals);
    }
}

void readStand(TPorost& stand, TOvr98& m, const ProposalLink& proposalLink) {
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
            loadMessages().add(NoteKind::RepeatedCategory,
                               sources_messages::DuplicateCategory(stand.GetCeleOznaceni() + code) +
                                   rowKey(overlaps, "vazba="));
    }

    readSpecialStatuses(stand, m);
    field_data::ReadNonForestRows(stand, m.data(T98::BZL),
                                  [&](TBezlesi& land) { NactiPolozkyBezlesi_db98(land, m); });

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
            loadMessages().add(NoteKind::RepeatedGroup,
                               sources_messages::DuplicateGroup(stand.GetCeleOznaceni() + code) +
                                   rowKey(groups, "vazba="));
            continue;
        }
        try {
            NactiPolozkySkupiny_db98(*group, m);
        } catch (const Ovr98Error&) {
            throw;
        } catch (const std::exception&) {
            const std::string key =
                "\"" + code + "\" VAZBA=" + text(groups, "VAZBA") + " id=" + text(groups, "ID");
            loadMessages().add(sources_messages::GroupItemsUnreadable(stand.GetCeleOznaceni(), key));
        }
        readStoreys(*group, m, proposalLink);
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

// Whether the link of a detail table on the master's ID (as the module makes every link) follows
// any master row without fail: the master's ID converts to the detail's first order field whatever
// its value. Only such a table is taken off its master below, so that no failure the link would
// meet during the walk is missed.
bool linkCannotFail(const db::Table& detail, const db::Table& master) {
    const int from = master.fieldIndex("ID");
    const std::vector<std::string> order = detail.indexFields();
    if (from < 0 || order.empty()) return false;
    const int to = detail.fieldIndex(order.front());
    if (to < 0) return false;
    auto integer = [](FieldType t) {
        return t == FieldType::Short || t == FieldType::Long || t == FieldType::AutoInc;
    };
    auto real = [](FieldType t) { return t == FieldType::Number || t == FieldType::Currency; };
    const FieldType a = master.fieldDefs()[size_t(from)].type, b = detail.fieldDefs()[size_t(to)].type;
    switch (b) {
    case FieldType::Alpha:
    case FieldType::Memo:
    case FieldType::FormattedMemo:
        return a == FieldType::Alpha || a == FieldType::Memo || a == FieldType::FormattedMemo || integer(a) ||
               real(a);
    case FieldType::Number:
    case FieldType::Currency:
        return integer(a) || real(a);
    case FieldType::Long:
    case FieldType::AutoInc:
        return integer(a);
    case FieldType::Short:
        return a == FieldType::Short;
    default:
        return false;
    }
}

// A detail table whose file holds no row shows none for any row of its master. While a
// compartment is read such a table is taken off its master, so that the master's moves neither mark
// it nor make it follow (which every stand, group and species would otherwise pay for each of the
// empty tables below it); it is linked again when the compartment is done or fails. Whether the
// file is empty is seen anew for every compartment (off the master, the table shows its whole
// file), so a row added between compartments is read. A table found with rows is not tried again
// while its file stays at that version: it has rows still, or another file at the same address
// would merely be linked at once.
class UnlinkedWhileEmpty {
public:
    explicit UnlinkedWhileEmpty(db::Table& t) : t_(t) {
        db::Table* master = t.masterSource();
        if (!master || !t.active() || !master->active()) return;
        auto& seen = withRows()[&t];
        if (seen != 0 && seen == t.fileVersion()) return;
        if (!linkCannotFail(t, *master)) return;
        t.setMasterSource(nullptr);
        if (t.isEmpty()) {
            master_ = master;
            seen = 0;
        } else {
            t.setMasterSource(master);
            seen = t.fileVersion();
        }
    }
    ~UnlinkedWhileEmpty() {
        if (!master_) return;
        try {
            if (t_.active()) t_.setMasterSource(master_);
        } catch (const std::exception&) {
            // The link fails only where the master's own moves during the walk failed before it.
        }
    }
    UnlinkedWhileEmpty(const UnlinkedWhileEmpty&) = delete;
    UnlinkedWhileEmpty& operator=(const UnlinkedWhileEmpty&) = delete;

private:
    // The file version at which each table was last found with rows (0: not found so).
    static std::unordered_map<const db::Table*, uint64_t>& withRows() {
        static std::unordered_map<const db::Table*, uint64_t> versions;
        return versions;
    }
    db::Table& t_;
    db::Table* master_ = nullptr;
};

// The tables below the stand that the walk reads without moving below them (none is a master).
constexpr T98 kLeafTables[] = {T98::POR_POZN, T98::PREKRYV1, T98::ZvlSt,   T98::BZL,
                               T98::jine,     T98::OST,      T98::PS_POZN, T98::Poskoz};

} // namespace

void NactiOddeleni_db98(std::unique_ptr<TOddeleni>& compartment, TOvr98& m, bool NenacitatBarvy) {
    (void)NenacitatBarvy; // no colour column is read in any case
    compartment = std::make_unique<TOddeleniMoje>();
    TOddeleni& odd = *compartment;
    NactiPolozkyOddeleni_db98(odd, m);

    // Tb_navrh1 (every proposal of the storey) is not read by the walk.
    UnlinkedWhileWalking allProposals(m.data(T98::navrh1));
    std::optional<UnlinkedWhileEmpty> empties[std::size(kLeafTables)];
    for (size_t i = 0; i < std::size(kLeafTables); ++i) empties[i].emplace(m.data(kLeafTables[i]));
    const ProposalLink proposalLink = proposalLinkOf(m);
    // The probe of setStoreyProposalRanges must show its link. Every storey but the first of the
    // walk follows a move that drops its range; the first may stand where the ranges were last set
    // (the module's opening sets them, and nothing above it may have moved since).
    if (proposalLink.shared) m.data(T98::Pror).cancelRange();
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
                loadMessages().add(NoteKind::RepeatedStand,
                                   sources_messages::DuplicateStand(dilec->GetCeleOznaceni() + code) +
                                       rowKey(stands, "vazba="));
                continue;
            }
            readStand(*stand, m, proposalLink);
        }
    }
    odd.EnsureDilecAndPorost();
    odd.RemoveZeroProtectionCodes();
    // The next compartment puts every table below it on its first row; after the last one the
    // parts and stands of this compartment are put back on theirs.
    allProposals.relink();
    for (auto& t : empties) t.reset();
    db::Table& compartments = m.data(T98::ODD);
    compartments.next();
    if (compartments.eof()) {
        dilce.first();
        stands.first();
    }
}

} // namespace ruxa
