// The list-table files: creation, the key order at the finish and the duplicate report; the
// tending, soil-improving and felling-permission lists.

#include "compute/list_tables.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "compute/computation_run.h"
#include "compute/compute_messages.h"
#include "compute/result_table.h"
#include "compute/table_fields.h"
#include "model/forest_entries.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "platform/db/db.h"
#include "platform/dialogs.h"
#include "platform/format.h"
#include "platform/text.h"
#include "sources/forest_unit.h"
#include "state/shell_state.h"

namespace ruxa {

namespace {

// Builds the run's list tables in memory and writes each as one table file. ListTableFile is the
// engine: Create makes the empty file and reads its schema back, append and operator[] fill the
// last row, and Finish sorts, detects duplicate keys and writes. The TFVypoc methods use it in the
// order create, add for each compartment, finish, and share their tables and the duplicate list
// through ListState. Adding before creation or after the finish does nothing, because each Add
// method first tests that its table exists and is open.
constexpr const char* kWorkAlias = "RuxaPracovni";

using table_fields::A;
using table_fields::I;
using table_fields::N;
using table_fields::S;

// Joins the leading key values with "/" for the duplicate message. A Null adds nothing between its
// slashes, so the values 5, "A", Null, "2" give "5/A//2" and the position of each field stays
// readable.
std::string keyText(const std::vector<Value>& row, int keyCount) {
    std::string out;
    for (int i = 0; i < keyCount; ++i) {
        if (i) out += "/";
        const Value& v = row[static_cast<size_t>(i)];
        if (const auto* s = std::get_if<std::string>(&v))
            out += trim(*s);
        else if (const auto* n = std::get_if<int64_t>(&v))
            out += std::to_string(*n);
        else if (const auto* d = std::get_if<double>(&v))
            out += std::to_string(*d);
    }
    return out;
}

// A key value as the written file gives it back: text passes the file's code page (a character
// it lacks comes back as the writer's replacement) and ends at a zero byte; empty text is Null.
Value storedKeyValue(const Value& v, int codePage) {
    // Numbers and Null are returned unchanged; only text can come back from the file different
    // from what was set.
    const auto* s = std::get_if<std::string>(&v);
    if (!s) return v;
    // Text made only of bytes 1 to 127 skips the round trip through the code page. An empty string
    // also counts as plain and is returned as it is; the ranking in Finish gives it the same pair
    // as Null.
    const bool plain = std::all_of(s->begin(), s->end(),
                                   [](char c) { return c != 0 && static_cast<unsigned char>(c) < 0x80; });
    if (plain) return v;
    std::string bytes = encodeText(*s, codePage);
    // Cuts at the first zero byte: "AB", a zero byte and "C" become "AB". Without the cut, two
    // keys that the file stores alike would look different here and a duplicate would be missed.
    bytes.resize(std::strlen(bytes.c_str()));
    if (bytes.empty()) return Null{};
    return decodeText(bytes, codePage);
}

} // namespace

// Only remembers the definition. No file is touched until Create, and the key is the first
// keyFieldCount fields, so the order of the field list decides the key.
ListTableFile::ListTableFile(std::string file, std::vector<FieldDef> fields, int keyFieldCount)
    : file_(std::move(file)), fields_(std::move(fields)), keyFieldCount_(keyFieldCount) {}

ListTableFile::~ListTableFile() {
    // A table left unfinished (a failed run) keeps the rows added so far, unkeyed.
    if (!open_ || rows_.empty()) return;
    // Key count 0 and no order list write the rows just as they were added. The exception is
    // swallowed because one that leaves a destructor would end the program.
    try {
        write(std::move(rows_), nullptr, 0);
    } catch (...) {
    }
}

// Can be called again to start over: rows and cached field positions of an earlier use are dropped
// first. open_ turns true only as the last step, so a failure on the way leaves the table closed
// to the Add methods.
void ListTableFile::Create() {
    open_ = false;
    rows_.clear();
    positions_.clear();
    db::Table::deleteTable(kWorkAlias, file_);
    db::Table::createTable(kWorkAlias, file_, fields_);
    const std::string path = db::session().tablePath(kWorkAlias, file_);
    const std::shared_ptr<db::TableStorage> storage = db::session().storageFor(path);
    path_ = storage->locate(path).value_or(path);
    // The schema is read back from the new file, not taken from fields_, because Finish needs the
    // code page the file really has and write uses this schema as the template for the whole
    // table.
    schema_ = storage->loadPacked(path_).schema;
    schema_.records.clear();
    // The rows are the computation's own: no kept cell bytes of any earlier file go with them.
    schema_.bcdDigits.clear();
    open_ = true;
}

// Starts a row with a Null in each field, so a field the caller does not set stays empty. Later
// assignments go to this row until the next append.
void ListTableFile::append() {
    rows_.emplace_back(fields_.size(), Value{Null{}});
}

// Finds a field's index by name, once through the schema and then from positions_, as the same few
// names are asked for on each row. The Cell holds only the index, not a row, so a Cell kept across
// an append would write to the new row.
ListTableFile::Cell ListTableFile::operator[](std::string_view field) {
    int i;
    if (auto it = positions_.find(field); it != positions_.end()) {
        i = it->second;
    } else {
        i = schema_.fieldIndex(field);
        if (i < 0) throw db::DbError("Field '" + std::string(field) + "' not found", path_);
        positions_.emplace(std::string(field), i);
    }
    return Cell(this, i);
}

// Converts at the moment of setting, so a value the field cannot take fails with the field name
// and table path, not later in Finish. Without a preceding append there is no row to write to and
// the call throws.
void ListTableFile::set(int index, const Value& v) {
    const FieldDef& def = schema_.fields[static_cast<size_t>(index)];
    if (rows_.empty()) throw db::DbError("Dataset not in edit or insert mode", path_);
    try {
        rows_.back()[static_cast<size_t>(index)] = db::convertValue(v, def);
    } catch (const std::invalid_argument& e) {
        throw db::DbError(std::string(e.what()) + " (field " + def.name + ")", path_);
    }
}

// Builds the whole table from the schema copy and hands it over in one call. Rows are moved out
// one by one, so `order` must name each index at most once; a repeated index would write an
// emptied row. A key count of 0 writes a table without a primary key.
void ListTableFile::write(std::vector<Record> rows, const std::vector<size_t>* order, int keyCount) {
    TableData data = schema_;
    data.keyFieldCount = keyCount;
    if (order) {
        data.records.reserve(order->size());
        for (size_t at : *order) data.records.push_back(std::move(rows[at]));
    } else {
        data.records = std::move(rows);
    }
    db::Table::writeTable(kWorkAlias, file_, std::move(data));
}

// Sorts an index list instead of the rows, reports equal neighbours and writes once. The table is
// closed and rows_ emptied before the work starts, so a second call returns at once and the
// destructor does not write again if this write fails.
void ListTableFile::Finish(std::vector<std::string>& duplicates) {
    if (!open_) return;
    open_ = false;
    positions_.clear();
    std::vector<Record> rows = std::move(rows_);
    rows_.clear();
    if (keyFieldCount_ == 0) {
        // An unkeyed table keeps the order in which its rows were added. With no rows, the empty
        // file from Create already is the result.
        if (!rows.empty()) write(std::move(rows), nullptr, 0); // else the created file is the table
        return;
    }
    // The keys of the rows as the file holds them; `order` lists the rows in key order, rows with
    // equal keys in the order added.
    const size_t keyCount = static_cast<size_t>(keyFieldCount_);
    // Keys are compared in their stored form because two texts that differ in memory may become
    // equal in the file's code page, and the unique index would then refuse them.
    std::vector<std::vector<Value>> keys(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        keys[r].reserve(keyCount);
        for (size_t i = 0; i < keyCount; ++i) keys[r].push_back(storedKeyValue(rows[r][i], schema_.codePage));
    }
    const TextCollation& czech = TextCollation::czech();
    // Each key value as a pair that compares as the values do: its kind (empty, number, text) and
    // the integer or the rank of the text among the texts of its field, so that the sort compares
    // no text. Keys holding other values are compared value by value.
    std::vector<std::pair<int, int64_t>> ranked(keys.size() * keyCount);
    bool rankable = true;
    for (size_t i = 0; i < keyCount && rankable; ++i) {
        // The views point into the strings held in `keys`, so `keys` must not change while this
        // map is in use.
        std::unordered_map<std::string_view, int64_t> textRank;
        for (size_t r = 0; r < keys.size() && rankable; ++r) {
            const Value& v = keys[r][i];
            auto& out = ranked[r * keyCount + i];
            const auto* t = std::get_if<std::string>(&v);
            // Kind 0 sorts before numbers (1) and texts (2). Null and empty text share the pair
            // {0, 0} and therefore count as equal keys.
            if (std::holds_alternative<Null>(v) || (t && t->empty()))
                out = {0, 0};
            else if (const auto* n = std::get_if<int64_t>(&v))
                out = {1, *n};
            else if (t)
                out = {2, textRank.emplace(*t, 0).first->second};
            else
                rankable = false;
        }
        // A field without text is finished here, since its pairs already hold the numbers
        // themselves. Text fields still carry a provisional 0 that the steps below replace.
        if (!rankable || textRank.empty()) continue;
        std::vector<std::string_view> texts;
        texts.reserve(textRank.size());
        for (const auto& [text, rank] : textRank) texts.push_back(text);
        std::sort(texts.begin(), texts.end(),
                  [&](std::string_view a, std::string_view b) { return czech.compare(a, b) < 0; });
        int64_t rank = 0;
        for (size_t k = 0; k < texts.size(); ++k) {
            // The rank rises only when the collation sees a difference, so texts it treats as
            // equal get one rank and count as the same key. For the values B, A, B the distinct
            // texts sort to A, B, the ranks are 0 and 1, and the rows get 1, 0, 1.
            if (k > 0 && czech.compare(texts[k - 1], texts[k]) != 0) ++rank;
            textRank[texts[k]] = rank;
        }
        for (size_t r = 0; r < keys.size(); ++r) {
            auto& out = ranked[r * keyCount + i];
            if (out.first == 2) out.second = textRank[std::get<std::string>(keys[r][i])];
        }
    }
    // Compares two rows by index, the first differing field deciding; 0 means a duplicate key. If
    // a key value was neither empty, number nor text, the ranks are incomplete and the values
    // themselves are compared with the same collation.
    auto compareAt = [&](size_t a, size_t b) {
        if (rankable) {
            for (size_t i = 0; i < keyCount; ++i) {
                const auto& x = ranked[a * keyCount + i];
                const auto& y = ranked[b * keyCount + i];
                if (x != y) return x < y ? -1 : 1;
            }
            return 0;
        }
        for (size_t i = 0; i < keyCount; ++i)
            if (int c = db::compareValues(keys[a][i], keys[b][i], false, &czech)) return c;
        return 0;
    };
    // Starts as the identity 0, 1, 2 and so on, which is already the right answer when the check
    // below finds the rows in order.
    std::vector<size_t> order(keys.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // The rows are added compartment by compartment and mostly come in key order already.
    bool sorted = true;
    // Equal neighbours pass as sorted, so duplicates alone do not trigger a sort; the check stops
    // at the first pair out of order.
    for (size_t i = 1; i < keys.size() && sorted; ++i) sorted = compareAt(i - 1, i) <= 0;
    if (!sorted)
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return compareAt(a, b) < 0; });
    bool duplicate = false;
    // After sorting, rows with equal keys stand side by side, so comparing neighbours finds each
    // duplicate. Three rows with one key give two hits, but the second text equals
    // duplicates.back() and is not added again.
    for (size_t i = 1; i < order.size(); ++i)
        if (compareAt(order[i - 1], order[i]) == 0) {
            const std::string key = file_ + ": " + keyText(keys[order[i]], keyFieldCount_);
            if (duplicates.empty() || duplicates.back() != key) duplicates.push_back(key);
            duplicate = true;
        }
    // In key order: with the primary key (whose order the writer keeps, or sets where its own
    // differs), else, with a duplicate key, every row without a unique index.
    write(std::move(rows), &order, duplicate ? 0 : keyFieldCount_);
}

ListTableState::ListTableState() = default;
ListTableState::~ListTableState() = default;

// The search for `other` starts behind the marker, so an earlier one does not matter. With marker
// "NMD:" and other "DTO:", "NMD:abcDTO:5" gives "abc" and "DTO:5NMD:abc" also gives "abc". Blanks
// around the note are kept.
std::string NoteAfterMarker(const std::string& text, const std::string& marker, const std::string& other) {
    const size_t at = text.find(marker);
    if (at == std::string::npos) return {};
    const size_t from = at + marker.size();
    const size_t end = text.find(other, from);
    return text.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

// ---- helpers shared by the list writers ----

namespace {

// A whole number, nullopt when the text is none.
std::optional<int64_t> wholeNumber(const std::string& text) {
    return parseInt64(text);
}

} // namespace

// Turns text that is no number into 0, so the result cannot tell a missing number from a real
// zero. Where that matters, the writers below call wholeNumber themselves and leave the field
// empty.
int64_t ListNumber(const std::string& text) {
    return wholeNumber(text).value_or(0);
}

ListTableState& ListState(TFVypoc& run) {
    if (!run.ListTables) run.ListTables = std::make_shared<ListTableState>();
    return *run.ListTables;
}

// The walk of a compartment's storeys shared by the list writers; a cancelled run skips stands.
void ForEachListStorey(TFVypoc& run, bool withNeu,
                       const std::function<void(TDilec&, TPorost&, TPorostniSkupina&, TEtaz&)>& visit) {
    // A run without a current compartment visits nothing.
    TOddeleni* odd = run.Unit().GetLHC()->GetOddeleni();
    if (!odd) return;
    for (TDilec* dil : RowsOf<TDilec>(odd->GetDilecMN()))
        for (TPorost* por : RowsOf<TPorost>(dil->GetPorostMN())) {
            // The flag is read once per stand: a stand already begun is still visited to its end,
            // and the loops then run out without calling `visit`.
            if (glo().CancelRequested) continue;
            for (TPorostniSkupina* g : RowsOf<TPorostniSkupina>(por->GetPorostniSkupinaMN())) {
                if (!withNeu && sameText(trim(g->GetPSK()), "Neu")) continue;
                for (TEtaz* e : RowsOf<TEtaz>(g->GetEtazMN())) visit(*dil, *por, *g, *e);
            }
        }
}

// ---- the tending list ----

void TFVypoc::CreateTendingTable() {
    // Creates the table without a key, since the rows must stay in walking order: AddTendingRows
    // writes a heading only on the first row below it, and a sort would part rows from their
    // headings.
    ListTableState& st = ListState(*this);
    st.Tending = std::make_unique<ListTableFile>(
        "TABVYCHO.DB",
        std::vector<FieldDef>{A("LHC", 6), A("LHC_NAZ", 80), A("Platnost", 12), A("POddel", 3), A("Oddel", 3),
                              A("Dilec", 1), A("Porost", 1), A("PorSk", 15), A("Etaz", 3), N("PloPor"),
                              N("Prorez"), N("Probir"), S("Naleh"), S("PocZas"), A("StareOzn", 30)},
        0);
    st.Tending->Create();
}

// Walks the compartment itself instead of using ForEachListStorey, because it must act on entering
// each level: the heading texts are set there and emptied once a row has shown them.
void TFVypoc::AddTendingRows() {
    ListTableState& st = ListState(*this);
    if (!st.Tending || !st.Tending->Open()) return;
    ListTableFile& t = *st.Tending;
    TOddeleni* odd = unit_.GetLHC()->GetOddeleni();
    if (!odd) return;
    // The number is cut to the three characters of the field. `copy` goes into POddel on each row,
    // while oddText appears in Oddel only on the compartment's first row.
    const std::string copy = charLeft(std::to_string(odd->GetODD()), 3);
    std::string oddText = copy, dilText, porText, pskText;
    double groupArea = 0;
    for (TDilec* dil : RowsOf<TDilec>(odd->GetDilecMN())) {
        dilText = charLeft(dil->GetDIL(), 1);
        for (TPorost* por : RowsOf<TPorost>(dil->GetPorostMN())) {
            if (glo().CancelRequested) continue;
            // Set on entering the stand and kept until a row is written. If no storey here
            // qualifies, the next stand overwrites it, while dilText waits for the first row of a
            // later stand in the same division.
            porText = charLeft(por->GetPOR(), 1);
            for (TPorostniSkupina* g : RowsOf<TPorostniSkupina>(por->GetPorostniSkupinaMN())) {
                pskText = charLeft(g->GetPSK(), 15);
                groupArea = g->GetPlocha();
                if (sameText(trim(g->GetPSK()), "Neu")) continue;
                for (TEtaz* e : RowsOf<TEtaz>(g->GetEtazMN())) {
                    // Age 40 is still listed, age 41 is not.
                    if (e->VEK >= 41) continue;
                    // One possible row of the list; `field` names the column that takes the area,
                    // so both kinds of work share the code below.
                    struct Candidate {
                        bool due;
                        double area;
                        int urgency, count;
                        const char* field;
                    };
                    // A storey can give two rows, Probir before Prorez. Each kind is due when its
                    // flag is "1" or its count is above 1; a count of exactly 1 without the flag
                    // is not enough.
                    const Candidate candidates[2] = {{e->GetTV_NAL_XML() == "1" || e->TV_POC > 1, e->TV_P,
                                                      e->GetTV_NALi(), e->TV_POC, "Probir"},
                                                     {e->GetPRO_NAL_XML() == "1" || e->PRO_POC > 1, e->PRO_P,
                                                      e->GetPRO_NALi(), e->PRO_POC, "Prorez"}};
                    for (const Candidate& c : candidates) {
                        // Work that is due but has no positive area is left out. With TV_POC 2 and
                        // TV_P 1.5, but PRO_POC 2 and PRO_P 0, only the Probir row is written.
                        if (!c.due || !(c.area > 0)) continue;
                        t.append();
                        t["LHC"].setString(charLeft(ComputedCode, 6));
                        t["LHC_NAZ"].setString(charLeft(ComputedName, 80));
                        t["Platnost"].setString(charLeft(ComputedFrom + "-" + ComputedTo, 12));
                        t["Oddel"].setString(oddText);
                        t["POddel"].setString(copy);
                        t["Dilec"].setString(dilText);
                        t["Porost"].setString(porText);
                        t["PorSk"].setString(pskText);
                        t["Etaz"].setString(charLeft(e->GetETAZ(), 3));
                        // Only the first row of a group carries the group's area; on later rows
                        // groupArea is 0 and the field stays empty, so adding up the column counts
                        // the group once.
                        if (groupArea > 0) t["PloPor"].setFloat(groupArea);
                        t[c.field].setFloat(c.area);
                        t["Naleh"].setInteger(c.urgency);
                        t["PocZas"].setInteger(c.count);
                        t["StareOzn"].setString(charLeft(g->StareOzn, 30));
                        t.post();
                        // Empties the headings just shown. A second row of the same group then has
                        // blank Oddel, Dilec, Porost and PorSk, while the first row of the next
                        // group in this stand shows only its new PorSk and area.
                        oddText.clear();
                        dilText.clear();
                        porText.clear();
                        pskText.clear();
                        groupArea = 0;
                    }
                }
            }
        }
    }
}

// Without a key this finish finds no duplicates, so st.Duplicates stays as it was. Does nothing
// when the table was never created.
void TFVypoc::CloseTendingTable() {
    ListTableState& st = ListState(*this);
    if (st.Tending) st.Tending->Finish(st.Duplicates);
}

// ---- soil-improving species ----

void TFVypoc::CreateSoilImprovingTable() {
    // The key is the first seven fields, OKRES to Etaz, which together name one storey; moving a
    // field among them or ahead of them changes the key.
    ListTableState& st = ListState(*this);
    st.SoilImproving = std::make_unique<ListTableFile>(
        "TBMelDr1.DB",
        std::vector<FieldDef>{I("OKRES"),         I("LHC_KOD"),       I("Odd"),          A("Dil", 1),
                              A("Por", 1),        A("Skup", 15),      A("Etaz", 3),      N("ETAZ_PS"),
                              A("LHC_NAZ", 80),   A("Okr_nazev", 80), I("HS"),           A("LT", 3),
                              N("PrcZkRzh"),      N("MZD"),           N("MZDDleHS"),     N("Proc_HS"),
                              N("Proc_Skut"),     N("Ploch_HS"),      N("Ploch_Skut"),   N("Ploch_Zales"),
                              A("Poznamka", 100), N("PSK_P"),         A("Platnost", 12), A("StareOzn", 30)},
        7);
    st.SoilImproving->Create();
}

// Lists the storeys whose recorded share differs from the required one, leaving out groups "Neu".
// Rows are collected for the compartment on hand; sorting and writing wait for
// IndexSoilImprovingTable.
void TFVypoc::AddSoilImprovingRows() {
    ListTableState& st = ListState(*this);
    if (!st.SoilImproving || !st.SoilImproving->Open()) return;
    ListTableFile& t = *st.SoilImproving;
    const int odd = ODD;
    NamesOnce<int32_t> offices; // by office code
    ForEachListStorey(*this, false, [&](TDilec& dil, TPorost& por, TPorostniSkupina& g, TEtaz& e) {
        // A storey without a recorded share is never listed: its required share is not looked up.
        if (e.MZD < 0) return;
        const int required = e.GetMZDDleHS();
        // Both a shortfall and a surplus are listed: with 30 required, a recorded 25 or 35 gives a
        // row and 30 gives none.
        if (required == e.MZD) return;
        t.append();
        t["OKRES"].setInteger(g.GetPropertyAsInteger("LES_URAD"));
        t["LHC_KOD"].setInteger(ListNumber(ComputedCode));
        t["Odd"].setInteger(odd);
        t["Dil"].setString(charLeft(dil.GetDIL(), 1));
        t["Por"].setString(charLeft(por.GetPOR(), 1));
        t["Skup"].setString(charLeft(g.GetPSK(), 15));
        t["Etaz"].setString(charLeft(e.GetETAZ(), 3));
        t["ETAZ_PS"].setFloat(e.ETAZ_PS);
        t["LHC_NAZ"].setString(charLeft(ComputedName, 80));
        t["Okr_nazev"].setString(
            offices.get(g.LLES_URAD, [&] { return charLeft(g.GetLES_URAD_Nazev(), 80); }));
        t["HS"].setInteger(e.HS);
        t["LT"].setString(charLeft(g.LT, 3));
        t["PrcZkRzh"].setFloat(required);
        t["MZD"].setFloat(e.MZD);
        t["MZDDleHS"].setFloat(required);
        // Text that is no whole number leaves Proc_HS empty, which keeps it distinct from a
        // recorded 0.
        if (const auto recorded = wholeNumber(e.GetMZDs()))
            t["Proc_HS"].setFloat(static_cast<double>(*recorded));
        t["Proc_Skut"].setFloat(0);
        const double afforested = e.GetZAL_P();
        // The percentage applied to the storey's afforestation area: 25 on an area of 2.0 gives
        // 0.5.
        t["Ploch_HS"].setFloat(e.GetMZDi() * afforested / 100);
        t["Ploch_Skut"].setFloat(0);
        t["Ploch_Zales"].setFloat(afforested);
        t["Poznamka"].setString(charLeft(NoteAfterMarker(g.PSK_TEXT, "NMD:", "DTO:"), 100));
        t["PSK_P"].setFloat(g.GetPlocha());
        t["Platnost"].setString(charLeft(ComputedFrom + "-" + ComputedTo, 12));
        t["StareOzn"].setString(charLeft(g.StareOzn, 30));
        t.post();
    });
}

// Sorts, keys and writes the table; must follow the last AddSoilImprovingRows call, as later rows
// would be ignored.
void TFVypoc::IndexSoilImprovingTable() {
    ListTableState& st = ListState(*this);
    if (st.SoilImproving) st.SoilImproving->Finish(st.Duplicates);
}

// ---- fellings needing permission ----

namespace {

// One definition for both felling lists, so their rows have the same shape. The first eight fields
// form the key; Paragraf is among them, so a storey listed under both paragraphs does not count as
// a duplicate.
std::vector<FieldDef> fellingFields() {
    return {A("Paragraf", 20), I("Okres"),         I("LHC_KOD"),  I("Odd"),
            A("Dil", 1),       A("Por", 1),        A("Skup", 12), A("Etaz", 4),
            I("HS"),           I("DuvTO"),         N("PlochTO"),  A("Poznamka", 100),
            A("LHC_NAZ", 80),  A("Okr_nazev", 80), I("VEK"),      A("Platnost", 12),
            A("StareOzn", 30), I("OBMYTI"),        I("OBN_DOBA"), I("POC_OBNOVY"),
            I("ETAZ_TO"),      I("Proc_TO")};
}

} // namespace

// Both tables are made together, and AddFellingDeviationRows relies on that: it tests only Felling
// for presence before it uses the two.
void TFVypoc::CreateFellingDeviationTables() {
    ListTableState& st = ListState(*this);
    st.Felling = std::make_unique<ListTableFile>("TBDuvTO.DB", fellingFields(), 8);
    st.FellingUnplaced = std::make_unique<ListTableFile>("TBDuvTO_N.DB", fellingFields(), 8);
    st.Felling->Create();
    st.FellingUnplaced->Create();
}

// Tests each storey for the two paragraphs and writes up to two rows into each list. Groups "Neu"
// are included here, unlike in the tending and soil-improving lists.
void TFVypoc::AddFellingDeviationRows() {
    ListTableState& st = ListState(*this);
    if (!st.Felling || !st.Felling->Open() || !st.FellingUnplaced->Open()) return;
    const int64_t unitCode = ListNumber(ComputedCode);
    const std::string unitName = charLeft(ComputedName, 80),
                      validity = charLeft(ComputedFrom + "-" + ComputedTo, 12);
    NamesOnce<int32_t> offices; // by office code
    ForEachListStorey(*this, true, [&](TDilec& dil, TPorost& por, TPorostniSkupina& g, TEtaz& e) {
        const int64_t felling = e.Etaz_TOWide();
        const int percent = e.GetPROC_HS();
        // This condition has no age limit, while the two below apply only under age 80.
        const bool p31 = e.GetTO_DUVOD() == "5";
        const bool placed = (felling > 0 || e.TO_P > 0) && e.VEK < 80;
        // Applies without a planned felling: age 70 with OBMYTI 60 is due even when felling and
        // TO_P are both 0. It then appears only in the second list.
        const bool due = (percent > 0 || e.OBMYTI < e.VEK) && e.VEK < 80;
        // A felling that the lists' ETAZ_TO cannot take leaves the storey out of both, told once.
        if ((p31 || placed || due) && felling > INT32_MAX) {
            Messages.addLead(
                compute_messages::StoreySumDoesNotFit(trim(e.GetCeleOznaceni()), felling, "ETAZ_TO",
                                                      {st.Felling->File(), st.FellingUnplaced->File()}));
            return;
        }
        // Called only while a row is being written, so storeys that are not listed cause no name
        // lookup.
        auto officeName = [&]() -> const std::string& {
            return offices.get(g.LLES_URAD, [&] { return charLeft(g.GetLES_URAD_Nazev(), 80); });
        };
        for (int k = 0; k < 2; ++k) {
            ListTableFile& list = *(k == 0 ? st.Felling : st.FellingUnplaced);
            ListTableFile& t = list;
            // The second list contains what the first one does and adds the storeys that are
            // merely due. A storey with reason "5" that is also placed gives four rows, two in
            // each list.
            const bool p33 = placed || (k == 1 && due);
            for (int p = 0; p < 2; ++p) {
                if (!(p == 0 ? p31 : p33)) continue;
                t.append();
                t["Paragraf"].setString(p == 0 ? "§31 odstavec 2" : "§33 odstavec 4");
                t["Okres"].setInteger(g.GetPropertyAsInteger("LES_URAD"));
                t["LHC_KOD"].setInteger(unitCode);
                t["Odd"].setInteger(ODD);
                t["Dil"].setString(charLeft(dil.GetDIL(), 1));
                t["Por"].setString(charLeft(por.GetPOR(), 1));
                t["Skup"].setString(charLeft(g.GetPSK(), 12));
                t["Etaz"].setString(charLeft(e.GetETAZ(), 4));
                t["HS"].setInteger(e.HS);
                // A reason that is no whole number leaves DuvTO empty instead of storing 0.
                if (const auto reason = wholeNumber(e.GetTO_DUVOD())) t["DuvTO"].setInteger(*reason);
                t["PlochTO"].setFloat(e.TO_P);
                // Takes the markers the other way round from the soil-improving list: here the
                // text after "DTO:" is wanted and "NMD:" ends it.
                t["Poznamka"].setString(charLeft(NoteAfterMarker(g.PSK_TEXT, "DTO:", "NMD:"), 100));
                t["LHC_NAZ"].setString(unitName);
                t["Okr_nazev"].setString(officeName());
                t["VEK"].setInteger(e.VEK);
                t["Platnost"].setString(validity);
                t["StareOzn"].setString(charLeft(g.StareOzn, 30));
                t["OBMYTI"].setInteger(e.OBMYTI);
                t["OBN_DOBA"].setInteger(e.OBN_DOBA);
                t["POC_OBNOVY"].setInteger(e.POC_OBNOVY);
                t["ETAZ_TO"].setInteger(felling);
                t["Proc_TO"].setInteger(percent);
                t.post();
            }
        }
    });
}

// Both lists add to the same duplicate list. The entries begin with the file name, so one storey
// key doubled in both tables is reported for each.
void TFVypoc::IndexFellingDeviationTables() {
    ListTableState& st = ListState(*this);
    if (st.Felling) st.Felling->Finish(st.Duplicates);
    if (st.FellingUnplaced) st.FellingUnplaced->Finish(st.Duplicates);
}

} // namespace ruxa
