// The area table TABPLOCH.DB compartment by compartment, its summary TABPLOSU.DB from the unit's
// sums, and the second layout TABPLOCHA.DB; the computed check of the second layout.

#include <cstdio>

#include "compute/area_table.h"
#include "compute/computation_run.h"
#include "compute/compute_messages.h"
#include "compute/result_table.h"
#include "compute/table_fields.h"
#include "model/forest_entries.h"
#include "model/stand_parts.h"
#include "model/unit_levels.h"
#include "platform/db/db.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/text.h"
#include "sources/forest_unit.h"
#include "state/computed_unit_record.h"
#include "state/shell_state.h"

namespace ruxa {

namespace {

constexpr const char* kWorkAlias = "RuxaPracovni";
constexpr const char* kLandKinds[] = {"RP", "NC", "SK", "LS", "SP", "PR", "OP",
                                      "DB", "ZC", "VP", "HP", "ZP", "NP", "DJP"};

using table_fields::A;
using table_fields::I;
using table_fields::N;

// The fields both layouts share before their category columns.
std::vector<FieldDef> leadingFields() {
    // Dil and Por are one character wide, while the stand entries keep up to 5, so
    // AddAreaTableRows cuts them as it writes.
    return {I("Podtrz"), I("TOdd"),   A("Vlastnik", 8), A("Katastr", 9), I("Odd"),
            A("Dil", 1), A("Por", 1), N("PorPlo"),      N("PorVymera")};
}

// The land-item columns, the totals, the never-filled land kinds and the two names.
void appendTrailingFields(std::vector<FieldDef>& f) {
    for (FieldDef d :
         {I("KodBe"), N("PloBe"), N("VymeraBe"), A("PozBe", 30), I("KodJOP"), N("PloJOP"), N("VymeraJOP"),
          I("KultJOP"), A("PozJOP", 30), A("KodOP", 5), N("CelPlo"), N("CelVymera")})
        f.push_back(d);
    for (const char* k : kLandKinds) f.push_back(N(k));
    for (const char* k : kLandKinds) f.push_back(N(std::string("Vymera") + k));
    f.push_back(A("Katastr_jmeno", 40));
    f.push_back(A("Vlastnik_jmeno", 40));
}

std::vector<FieldDef> AreaTableFields() {
    std::vector<FieldDef> f = leadingFields();
    // CategoryColumns builds the same numbered names to find these columns, and AddAreaTableRows
    // caps its categories at 7; a different number of columns has to change in those places too.
    for (int n = 1; n <= 7; ++n) f.push_back(A("Kat" + std::to_string(n), 3));
    for (int n = 1; n <= 7; ++n) f.push_back(N("Plo" + std::to_string(n)));
    for (int n = 1; n <= 7; ++n) f.push_back(N("Vymera" + std::to_string(n)));
    appendTrailingFields(f);
    return f;
}

std::vector<FieldDef> AreaTableAFields() {
    std::vector<FieldDef> f = leadingFields();
    // One category per row replaces the seven triples of the first layout. The remaining fields
    // keep their names, since FillAreaTableA matches them by name.
    f.push_back(A("Kat", 3));
    f.push_back(N("Plo"));
    f.push_back(N("Vymera"));
    appendTrailingFields(f);
    return f;
}

std::vector<FieldDef> AreaSumFields() {
    return {A("Katastr", 9),        A("Vlastnik", 8),
            A("Kateg", 6),          N("PorPlo"),
            N("Bezlesi"),           N("Jine"),
            N("Ostatni"),           N("Celkem"),
            N("PorVymera"),         N("BezlesiVymera"),
            N("JineVymera"),        N("OstatniVymera"),
            N("CelkemVymera"),      A("Katastr_jmeno", 40),
            A("Vlastnik_jmeno", 40)};
}

} // namespace

// Before the walk: the cadastre-name cache of the area table and the cadastre rows of table 6.
void TFVypoc::CreateCadastreList() {
    // The state object is made once and reused, so only the names and the table 6 rows are emptied
    // here; the codes already reported as cut stay remembered.
    if (!AreaTables) AreaTables = std::make_shared<AreaTableState>();
    AreaTables->CadastreNames.items.clear();
    CadastreRows.clear();
}

// Prepares the run: AddAreaTableRows can then be called per compartment, and WriteAreaSums ends
// the sequence by writing the summary and the second layout. Without this call AddAreaTableRows
// returns at once.
void TFVypoc::CreateAreaTables() {
    CreateCadastreList();
    AreaTableState& st = *AreaTables;
    CreateAreaTableA(glo().WorkDir + "TABPLOCHA.DB");
    // The lookup belongs to the open table and goes before it; the table in turn must be released
    // before its file is deleted and created anew.
    st.TabPlochFields.reset();
    st.TabPloch.reset();
    db::Table::deleteTable(kWorkAlias, "TABPLOCH.DB");
    db::Table::createTable(kWorkAlias, "TABPLOCH.DB", AreaTableFields());
    st.TabPloch = std::make_unique<db::Table>(kWorkAlias, "TABPLOCH.DB");
    st.TabPloch->setExclusive(true);
    st.TabPloch->open();
    st.TabPlochFields = std::make_unique<FieldLookup>(*st.TabPloch);
    st.UnitAreaSums = std::make_unique<TSumar>();
}

namespace {

// The kind decides where an item goes: Category into the category records, NonForest into the
// Bezlesi amounts, OtherLand into Jine and OtherArea into Ostatni.
enum class ItemKind { Category, NonForest, OtherLand, OtherArea };

struct AreaItem {
    ItemKind kind = ItemKind::Category;
    std::string key; // the category, or the code formatted "%8d"
    TZaznamNeles values;
};

// Adds one item to four sums: the owner in the cadastre, the owner over all cadastres, the
// cadastre over all owners, and the grand total. An item of 2.5 for owner 12 in territory 600
// raises each of the four by 2.5. Since every item passes through here, the totals need no later
// adding up.
void addToSums(TSumar& sums, const std::string& owner, const std::string& cadastre,
               const std::string& ownerName, const std::string& cadastreName, const AreaItem& item) {
    static const std::string total = kTotalMarker, blank = " ";
    // The table holds pointers, so the texts are not copied for each item; a name that does not
    // apply to a total is given as a blank.
    const std::string* const parts[4][4] = {{&owner, &cadastre, &ownerName, &cadastreName},
                                            {&owner, &total, &ownerName, &blank},
                                            {&total, &cadastre, &blank, &cadastreName},
                                            {&total, &total, &blank, &blank}};
    for (const auto& p : parts) {
        TSoucty& s = sums.Entry(*p[0], *p[1], *p[2], *p[3]);
        const double a = item.values.Plocha, v = item.values.Vymera;
        switch (item.kind) {
        case ItemKind::Category:
            s.AddKategorie(item.key, a, v);
            break;
        case ItemKind::NonForest:
            s.BezlesiPlocha += a;
            s.BezlesiVymera += v;
            break;
        case ItemKind::OtherLand:
            s.JinePlocha += a;
            s.JineVymera += v;
            break;
        case ItemKind::OtherArea:
            s.OstatniPlocha += a;
            s.OstatniVymera += v;
            break;
        }
    }
}

std::string formatted(const char* pattern, int value) {
    char buf[32];
    // The pattern must take exactly one int; snprintf would cut a result longer than 31
    // characters.
    std::snprintf(buf, sizeof buf, pattern, value);
    return buf;
}

// The category columns "Kat1".."Kat7", "Plo1".., "Vymera1".. of the first layout.
struct CategoryColumns {
    int kat[7], plo[7], vym[7];
    // The positions are found once, so writing a row needs no search by built names.
    explicit CategoryColumns(FieldLookup& f) {
        for (int n = 0; n < 7; ++n) {
            const std::string s = std::to_string(n + 1);
            kat[n] = f.index("Kat" + s);
            plo[n] = f.index("Plo" + s);
            vym[n] = f.index("Vymera" + s);
        }
    }
};

void setPositive(db::Table& t, const char* field, double v) {
    // A zero or negative amount leaves the field of the appended row unset instead of showing 0.
    if (v > 0) t.field(field).setFloat(v);
}

} // namespace

// Writes one compartment to TABPLOCH in two passes. The walk over the stands first collects stand
// entries and sums, because the category columns can be headed only when the categories of the
// whole compartment are known. The second pass writes the detail rows and a sum row. The same
// items also go into the unit's sums, which WriteAreaSums turns into the summary later.
void TFVypoc::AddAreaTableRows() {
    if (!AreaTables || !AreaTables->TabPloch || !AreaTables->TabPlochFields || !AreaTables->UnitAreaSums)
        return;
    AreaTableState& st = *AreaTables;
    TOddeleni* odd = unit_.GetLHC()->GetOddeleni();
    if (!odd) return;
    TPloTabOddeleni entries;
    TSumar sums;
    TOznaceniPorostu d;
    d.Odd = odd->GetODD();

    auto territoryName = [&](int code, TLesniPlosnyPrvek& element) {
        // The first element met with a code supplies its name for the rest of the run; later
        // elements of that code get the remembered name, also in other compartments.
        if (const std::string* n = st.CadastreNames.Find(code)) return *n;
        std::string name = charLeft(element.GetNazevKatastru(), 100);
        st.CadastreNames.items.emplace_back(code, name);
        return name;
    };
    auto add = [&](const std::string& owner, const std::string& ownerName, TLesniPlosnyPrvek& element,
                   const AreaItem& item) {
        const int territory = element.KU_KOD;
        const std::string cadastre = formatted("%9d", territory);
        // The tables hold 9 characters of the code: a longer one is told with what they show.
        if (cadastre.size() > 9 && st.CutCadastreCodes.insert(territory).second)
            Messages.add(NoteKind::CadastreCodeCut,
                         compute_messages::CadastreCodeCut(territory, cadastre.substr(0, 9)));
        const std::string name = territoryName(territory, element);
        TPloTabPorost& e = entries.Entry(owner, territory, d);
        switch (item.kind) {
        case ItemKind::Category:
            e.AddKategorie(item.key, item.values.Plocha, item.values.Vymera);
            break;
        case ItemKind::NonForest:
            e.AddBezlesi(item.key, item.values);
            break;
        case ItemKind::OtherLand:
            e.AddJinyPozemek(item.key, item.values);
            break;
        case ItemKind::OtherArea:
            e.AddOstatni(item.key, item.values);
            break;
        }
        // The local sums end with this compartment, while the unit's sums go on growing over the
        // calls; both receive the same items.
        addToSums(sums, owner, cadastre, ownerName, name, item);
        addToSums(*st.UnitAreaSums, owner, cadastre, ownerName, name, item);
    };
    auto landItem = [](ItemKind kind, const TLesniPlosnyNeporostniPrvekKod& e, const std::string& note,
                       const std::string& landKind) {
        AreaItem item;
        item.kind = kind;
        item.key = formatted("%8d", e.GetKod());
        item.values.Plocha = e.GetPlocha();
        item.values.Vymera = e.Vymera;
        item.values.Kod = e.GetKod();
        item.values.Poznamka = note;
        item.values.Kultura = KeyPartNumber(trim(landKind));
        return item;
    };

    NamesOnce<std::string> ownerNames; // by owner code
    for (TDilec* dil : RowsOf<TDilec>(odd->GetDilecMN())) {
        d.Dil = charLeft(dil->GetDIL(), 5);
        for (TPorost* por : RowsOf<TPorost>(dil->GetPorostMN())) {
            // After a cancel request the remaining stands are passed over, but what has been
            // collected so far is still written below.
            if (glo().CancelRequested) continue;
            d.Por = charLeft(por->GetPOR(), 5);
            const std::string owner = por->MAJ_KOD;
            const std::string ownerName = ownerNames.get(por->MAJ_KOD, [&] { return por->GetMAJ_NAZ(); });
            std::vector<std::string> categories;
            for (TKategorie1* k : RowsOf<TKategorie1>(por->GetKategorie1MN()))
                categories.push_back(k->KATEGORIE);
            for (TPorostniSkupina* g : RowsOf<TPorostniSkupina>(por->GetPorostniSkupinaMN())) {
                // Such a group counts neither in the categories nor in the total.
                if (sameText(trim(g->GetPSK()), "Neu")) continue;
                AreaItem item;
                item.values.Plocha = g->GetPlocha();
                item.values.Vymera = g->Vymera;
                // The group's full area goes under every category of its stand and then once under
                // the blank key. A group of 3 in a stand with two categories gives 3, 3 and a
                // total of 3, not 6, so the total must never be computed by adding the codes.
                for (const std::string& k : categories) {
                    item.key = k;
                    add(owner, ownerName, *g, item);
                }
                item.key = " ";
                add(owner, ownerName, *g, item);
            }
            for (TBezlesi* b : RowsOf<TBezlesi>(por->GetBezlesiMN()))
                add(owner, ownerName, *b, landItem(ItemKind::NonForest, *b, b->BZL_VYUZ, ""));
            for (TJinyPozemek* j : RowsOf<TJinyPozemek>(por->GetJinyPozemekMN()))
                add(owner, ownerName, *j, landItem(ItemKind::OtherLand, *j, j->JP_VYUZ, j->DRUH_POZ));
            for (TOstatni* o : RowsOf<TOstatni>(por->GetOstatniMN()))
                add(owner, ownerName, *o, landItem(ItemKind::OtherArea, *o, o->OP_VYUZ, o->DRUH_POZ));
        }
    }

    // The detail rows of each stand entry, then the compartment's sum row.
    db::Table& t = *st.TabPloch;
    FieldLookup& f = *st.TabPlochFields;
    const CategoryColumns cat(f);
    // The last entry is taken as the compartment's total over owners and cadastres. This relies on
    // the list order putting the key made of z characters behind the others; with no items there
    // is no entry and no sum row.
    const TSoucty* all =
        sums.Entries().Empty() ? nullptr : &sums.Entries().Entries().back().value.operator*();
    // Entry 0 is the total, so the codes number one less than the count. Nine codes give a count
    // of 10 and 7 columns. A compartment with land items alone gives -1, and the column loops
    // below then do not run.
    const int columns = all ? std::min(all->CategoryCount() - 1, 7) : 0;
    std::vector<std::string> codes; // the compartment's categories heading the columns
    for (int n = 1; n <= columns; ++n) codes.push_back(all->CategoryCodeAt(n));
    for (const auto& entry : entries.Entries().Entries()) {
        const TPloTabPorost& e = *entry.value;
        const int rows = e.RowCount();
        for (int j = 0; j < rows; ++j) {
            t.append();
            f["Vlastnik"].setString(std::to_string(e.Owner));
            f["Katastr"].setString(std::to_string(e.Territory));
            f["Podtrz"].setInteger(st.PodtrzFlag);
            f["TOdd"].setInteger(d.Odd);
            f["Odd"].setInteger(d.Odd);
            f["Dil"].setString(charLeft(e.Porost.Dil, 1));
            f["Por"].setString(charLeft(e.Porost.Por, 1));
            // The headings go into every detail row, also where the stand has no area in a
            // category, because FillAreaTableA takes them from the compartment's first row.
            for (int n = 0; n < columns; ++n) t.fieldAt(cat.kat[n]).setString(codes[static_cast<size_t>(n)]);
            double porPlo = 0, porVym = 0;
            // MaKategorie is 0 or 1, so the category amounts appear in the entry's first row alone
            // and are not repeated beside further land items.
            if (j < e.MaKategorie) {
                for (int n = 0; n < columns; ++n)
                    if (const TZaznamKategorie* r = e.Find(codes[static_cast<size_t>(n)])) {
                        t.fieldAt(cat.plo[n]).setFloat(r->Plocha);
                        t.fieldAt(cat.vym[n]).setFloat(r->Vymera);
                    }
                // Entry 0 is the total here, since the walk adds the blank key for every group it
                // adds to the categories.
                if (e.CategoryCount() > 0) {
                    porPlo = e.CategoryAt(0).Plocha;
                    porVym = e.CategoryAt(0).Vymera;
                    f["PorPlo"].setFloat(porPlo);
                    f["PorVymera"].setFloat(porVym);
                }
            }
            if (j < e.SeznamBezlesi.Count()) {
                const TZaznamNeles& b = e.SeznamBezlesi.At(j);
                f["KodBe"].setInteger(b.Kod);
                f["PloBe"].setFloat(b.Plocha);
                f["VymeraBe"].setFloat(b.Vymera);
                f["PozBe"].setString(charLeft(b.Poznamka, 30));
            }
            // The Ostatni items come first in the shared columns and the Jiny items follow. With 2
            // and 3 of them, rows 0 and 1 show the former and rows 2 to 4 the latter at indexes 0
            // to 2; "Ost" in KodOP tells them apart.
            const int others = e.SeznamOstatnich.Count();
            if (j < others + e.SeznamJinych.Count()) {
                const bool other = j < others;
                const TZaznamNeles& o = other ? e.SeznamOstatnich.At(j) : e.SeznamJinych.At(j - others);
                f["KodJOP"].setInteger(o.Kod);
                f["PloJOP"].setFloat(o.Plocha);
                f["VymeraJOP"].setFloat(o.Vymera);
                f["PozJOP"].setString(charLeft(o.Poznamka, 30));
                f["KultJOP"].setInteger(o.Kultura);
                if (other) f["KodOP"].setString("Ost");
            }
            // The entry's total stands once, in its first row: categories of 10 and Bezlesi of 1.5
            // give 11.5. The areas in the JOP columns are not part of it.
            if (j == 0) {
                f["CelPlo"].setFloat(porPlo + e.BezlesiPlocha);
                f["CelVymera"].setFloat(porVym + e.BezlesiVymera);
            }
            t.post();
        }
    }
    if (all) {
        t.append();
        // The flag changes at the sum row and keeps its value for the next compartment. Starting
        // from 0, the details have 0, the sum row 1, the next details 1 and their sum row 0.
        // FillAreaTableA recognises a sum row by this change, so the flag must flip before it is
        // written.
        st.PodtrzFlag = st.PodtrzFlag == 0 ? 1 : 0;
        f["Podtrz"].setInteger(st.PodtrzFlag);
        // These two texts differ from the owner and territory numbers of the detail rows, which
        // makes the sum row a group of its own in FillAreaTableA.
        f["Vlastnik"].setString("oddělení");
        f["Katastr"].setString("Součet");
        f["TOdd"].setInteger(d.Odd);
        f["Odd"].setInteger(d.Odd);
        // Only amounts are written, without headings; FillAreaTableA puts the codes back by
        // position, so the column order must match the detail rows.
        for (int n = 0; n < columns; ++n) {
            t.fieldAt(cat.plo[n]).setFloat(all->CategoryAt(n + 1).Plocha);
            t.fieldAt(cat.vym[n]).setFloat(all->CategoryAt(n + 1).Vymera);
        }
        // A compartment with land items alone has no category record, and CategoryAt(0) must not
        // be asked for then.
        const bool any = all->CategoryCount() > 0;
        f["CelPlo"].setFloat((any ? all->CategoryAt(0).Plocha : 0) + all->BezlesiPlocha);
        f["CelVymera"].setFloat((any ? all->CategoryAt(0).Vymera : 0) + all->BezlesiVymera);
        f["PloBe"].setFloat(all->BezlesiPlocha);
        f["VymeraBe"].setFloat(all->BezlesiVymera);
        f["PloJOP"].setFloat(all->OstatniPlocha + all->JinePlocha);
        f["VymeraJOP"].setFloat(all->OstatniVymera + all->JineVymera);
        t.post();
    }
}

namespace {

// ownerRows counts the owners met in the current cadastre, and cadastreRows the cadastres finished
// so far. Both count entries of the sums, not written rows.
struct SumRowCounters {
    int ownerRows = 0, cadastreRows = 0;
};

// One TABPLOSU row of the entry: category Index (-1 none, 0 the total) with or without the land.
void addAreaSumRow(const std::string& key, const TSoucty& s, db::Table& t, int index, bool withLand,
                   const SumRowCounters& c) {
    const std::string cadastre = key.substr(0, 9), owner = key.substr(9);
    const bool cadastreTotal = cadastre == "zzzzzzzzz", ownerTotal = owner == "zzzzzzzz";
    // A total is written only when it covers more than one part, as it would otherwise repeat the
    // row above. Two owners in a cadastre give a "Celkem" row, one owner gives none; the grand
    // total needs two cadastres. An owner's total over all cadastres is not written.
    const bool write = (!cadastreTotal && !ownerTotal) ||
                       (cadastreTotal && ownerTotal && c.cadastreRows > 1) ||
                       (!cadastreTotal && ownerTotal && c.ownerRows > 1);
    if (!write) return;
    t.append();
    t.field("Katastr").setString(cadastreTotal ? "Celkem" : cadastre);
    t.field("Vlastnik").setString(ownerTotal ? "Celkem" : owner);
    t.field("Vlastnik_jmeno").setString(charLeft(s.VlastnikJmeno, 40));
    t.field("Katastr_jmeno").setString(charLeft(s.KatastrJmeno, 40));
    double area = 0, acreage = 0;
    // With index -1 the entry has no category, so Kateg stays unset and the totals start from 0.
    if (index >= 0) {
        const TZaznamKategorie& r = s.CategoryAt(index);
        const std::string code = s.CategoryCodeAt(index);
        t.field("Kateg").setString(code == " " ? "Celkem" : charLeft(code, 6));
        setPositive(t, "PorPlo", r.Plocha);
        setPositive(t, "PorVymera", r.Vymera);
        area = r.Plocha;
        acreage = r.Vymera;
    }
    // The land amounts go into one row per entry, so they do not repeat beside each category.
    // Celkem is the row's category amount plus Bezlesi, for example 10 + 2 = 12; Jine and Ostatni
    // are shown but not added.
    if (withLand) {
        acreage += s.BezlesiVymera;
        setPositive(t, "BezlesiVymera", s.BezlesiVymera);
        setPositive(t, "JineVymera", s.JineVymera);
        setPositive(t, "OstatniVymera", s.OstatniVymera);
        setPositive(t, "CelkemVymera", acreage);
        area += s.BezlesiPlocha;
        setPositive(t, "Bezlesi", s.BezlesiPlocha);
        setPositive(t, "Jine", s.JinePlocha);
        setPositive(t, "Ostatni", s.OstatniPlocha);
        setPositive(t, "Celkem", area);
    }
    t.post();
}

} // namespace

// Ends the run of the area tables: writes TABPLOSU from the unit's sums, then fills TABPLOCHA from
// the still open TABPLOCH and releases both sources.
void TFVypoc::WriteAreaSums() {
    if (!AreaTables) return;
    AreaTableState& st = *AreaTables;
    // The lookup must not outlive the table, which is released below; FillAreaTableA makes a
    // lookup of its own.
    st.TabPlochFields.reset();
    // TABPLOCH stays open for the second layout, which reads it from memory and then writes it.
    db::Table::deleteTable(kWorkAlias, "TABPLOSU.DB");
    db::Table::createTable(kWorkAlias, "TABPLOSU.DB", AreaSumFields());
    db::Table sumTable(kWorkAlias, "TABPLOSU.DB");
    sumTable.setExclusive(true);
    sumTable.open();
    SumRowCounters c;
    if (st.UnitAreaSums)
        for (const auto& entry : st.UnitAreaSums->Entries().Entries()) {
            const TSoucty& s = *entry.value;
            const int n = s.CategoryCount();
            if (n == 0)
                addAreaSumRow(entry.key, s, sumTable, -1, true, c);
            else if (n <= 2)
                addAreaSumRow(entry.key, s, sumTable, n - 1, true,
                              c); // the only category, or the total alone
            else {
                // Four records, the total and three codes, give rows for codes 1 to 3 without land
                // and then the total row with it. With two records the single code takes the place
                // of the total.
                for (int i = 1; i < n; ++i) addAreaSumRow(entry.key, s, sumTable, i, false, c);
                addAreaSumRow(entry.key, s, sumTable, 0, true, c);
            }
            // Counting follows the writing, because a total must see the parts before it. For a
            // cadastre with two owners ownerRows goes to 1 and 2, the total row is written on
            // seeing 2, and then the count returns to 0 and cadastreRows rises by 1.
            const bool cadastreTotal = entry.key.substr(0, 9) == "zzzzzzzzz";
            const bool ownerTotal = entry.key.substr(9) == "zzzzzzzz";
            if (!ownerTotal)
                ++c.ownerRows;
            else {
                c.ownerRows = 0;
                if (!cadastreTotal) ++c.cadastreRows;
            }
        }
    sumTable.close();
    st.UnitAreaSums.reset();

    db::Table target(kWorkAlias, "TABPLOCHA.DB");
    if (st.TabPloch) {
        // The fill opens the target and closes the source; the target stays open even when the
        // source has no rows, hence the check below.
        FillAreaTableA(*st.TabPloch, target);
        st.TabPloch.reset();
    }
    if (target.active()) target.close();
}

// ---- the second layout ----

void CreateAreaTableA(const std::string& fileName) {
    db::Table::deleteTable("", fileName);
    db::Table::createTable("", fileName, AreaTableAFields());
}

namespace {

struct CategoryValue {
    std::string code;
    // The amounts stay as Value, so an unset one is carried over as unset and not as 0.
    Value plo, vym;
};

std::vector<CategoryValue> rowCategories(db::Table& t, const CategoryColumns& c, bool onlyWithArea) {
    std::vector<CategoryValue> out;
    for (int n = 0; n < 7; ++n) {
        // With onlyWithArea the columns having an amount are taken, otherwise those having a
        // heading. A sum row has amounts without headings, so its codes come back empty and have
        // to be filled in by the caller.
        if (onlyWithArea ? t.fieldAt(c.plo[n]).isNull() : t.fieldAt(c.kat[n]).asString().empty()) continue;
        out.push_back(
            {t.fieldAt(c.kat[n]).asString(), t.fieldAt(c.plo[n]).value(), t.fieldAt(c.vym[n]).value()});
    }
    return out;
}

} // namespace

// Turns the side-by-side categories of a stand into rows. The source rows are copied in order, the
// q-th one receiving the q-th category of its group; categories left over get extra rows with just
// the kept fields. One source row with 3 categories gives 3 rows, while 5 source rows with 2
// categories stay 5, the last three without a category.
void FillAreaTableA(db::Table& source, db::Table& target) {
    if (!target.active()) target.open();
    if (!source.active()) source.open();
    source.first();
    if (source.eof()) {
        source.close();
        return;
    }
    const char* groupFields[] = {"Vlastnik", "Katastr", "Odd", "Dil", "Por"};
    const char* kept[] = {"Podtrz", "TOdd", "Vlastnik", "Katastr", "Odd", "Dil", "Por"};
    // Every field is looked up by name once for the whole table.
    FieldLookup in(source), out(target);
    const CategoryColumns columns(in);
    const int oddField = in.index("Odd"), flagField = in.index("Podtrz");
    std::vector<int> copiedTo; // the target field of each source field, -1 when it has none
    // The numbered category columns have no namesake in the target and get -1; setCategory
    // supplies their contents instead.
    for (const FieldDef& f : source.fieldDefs()) copiedTo.push_back(target.fieldIndex(f.name));
    int groupIn[5], keptIn[7], keptOut[7];
    for (int i = 0; i < 5; ++i) groupIn[i] = in.index(groupFields[i]);
    for (int i = 0; i < 7; ++i) keptIn[i] = in.index(kept[i]);
    int compartment = static_cast<int>(source.fieldAt(oddField).asInteger());
    int64_t flag = source.fieldAt(flagField).asInteger();
    std::vector<CategoryValue> heading = rowCategories(source, columns, false);
    // The amounts of a group stand in its first row, so they are read while the cursor is there
    // and kept until the group ends.
    std::vector<CategoryValue> group = rowCategories(source, columns, true);
    size_t q = 0;
    bool keptKnown = false;
    auto setCategory = [&](const CategoryValue& c) {
        out["Kat"].setString(c.code);
        out["Plo"].setValue(c.plo);
        out["Vymera"].setValue(c.vym);
    };
    std::vector<Value> remembered, groupKey;
    while (!source.eof()) {
        if (source.fieldAt(flagField).asInteger() != flag) {
            // The compartment's sum row: its categories are the headings, its values stay.
            for (size_t i = 0; i < group.size() && i < heading.size(); ++i) group[i].code = heading[i].code;
            // Taking over the new flag keeps the next compartment's detail rows, which carry the
            // same value, from being mistaken for a sum row.
            flag = source.fieldAt(flagField).asInteger();
        }
        ++q;
        target.append();
        for (int i = 0; i < static_cast<int>(copiedTo.size()); ++i) {
            if (copiedTo[static_cast<size_t>(i)] < 0) continue;
            db::Field f = source.fieldAt(i);
            if (!f.isNull()) target.fieldAt(copiedTo[static_cast<size_t>(i)]).setValue(f.value());
        }
        if (q <= group.size()) setCategory(group[q - 1]);
        target.post();
        // The kept and grouping fields are saved before next() moves the cursor, as the extra rows
        // are written only after the following row has been looked at.
        remembered.clear();
        for (int k : keptIn) remembered.push_back(source.fieldAt(k).value());
        groupKey.clear();
        for (int k : groupIn) groupKey.push_back(source.fieldAt(k).value());
        source.next();
        const bool more = !source.eof();
        // True when the row just copied closes its compartment, which is its sum row. The extra
        // rows then leave out Vlastnik and Katastr, so the sum row's label appears once.
        bool blank = !more;
        if (more && source.fieldAt(oddField).asInteger() != compartment) {
            heading = rowCategories(source, columns, false);
            compartment = static_cast<int>(source.fieldAt(oddField).asInteger());
            blank = true;
        }
        // A group ends with the table or when one of the five grouping fields changes.
        bool nextGroup = !more;
        if (more)
            for (size_t i = 0; i < groupKey.size() && !nextGroup; ++i)
                nextGroup = !(source.fieldAt(groupIn[i]).value() == groupKey[i]);
        if (nextGroup) {
            if (q + 1 <= group.size() && !keptKnown) {
                for (int i = 0; i < 7; ++i) keptOut[i] = out.index(kept[i]);
                keptKnown = true;
            }
            // The first q categories already stand in copied rows: with 3 categories and q = 1,
            // rows for the second and third are added here.
            for (size_t r = q + 1; r <= group.size(); ++r) {
                target.append();
                for (size_t i = 0; i < remembered.size(); ++i) {
                    const bool name = std::string(kept[i]) == "Vlastnik" || std::string(kept[i]) == "Katastr";
                    if (!(name && blank) && !std::holds_alternative<Null>(remembered[i]))
                        target.fieldAt(keptOut[i]).setValue(remembered[i]);
                }
                setCategory(group[r - 1]);
                target.post();
            }
            // The next group's categories replace the old ones only now, after the leftover rows
            // have used them.
            q = 0;
            if (more) group = rowCategories(source, columns, true);
        }
    }
    source.close();
}

// The table counts as computed only if the file exists and the recorded code, name and both
// validity dates equal the current unit's, so a table left in the folder by another unit is
// refused.
bool IsAreaTableAComputed() {
    const ShellState& g = glo();
    const computed_record::Identity recorded =
        computed_record::ReadIdentity(IniFile(g.WorkDir + "Ruxa.ini"), computed_record::kAreaTables);
    return db::Table::tableExists(kWorkAlias, "TABPLOCHA.DB") && g.CurrentLhcCode == recorded.code &&
           g.CurrentLhcName == recorded.name && g.CurrentValidFrom == recorded.from &&
           g.CurrentValidTo == recorded.to;
}

void ShowAreaTableA(int mode) {
    (void)mode;
    if (!IsAreaTableAComputed()) ShowNotComputedMessage();
}

} // namespace ruxa
