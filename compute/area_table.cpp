// The area-table accumulators: keys, category lists, stand entries and sums.

#include "compute/area_table.h"

#include <algorithm>
#include <charconv>

#include "compute/result_table.h"
#include "platform/db/db.h"
#include "platform/format.h"
#include "platform/text.h"

namespace ruxa {

namespace {

// The text right-aligned in `width` characters, cut to its first `width` characters.
std::string rightAligned(const std::string& s, size_t width) {
    // Cutting and filling count characters, not bytes; "123" in 9 places gets six blanks in front.
    std::string t = charLeft(s, width);
    const size_t n = charLength(t);
    return n < width ? std::string(width - n, ' ') + t : t;
}

// The number appended as printf's "%<width>d" writes it.
void appendNumber(std::string& out, int value, size_t width) {
    char buf[16];
    const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    const size_t n = static_cast<size_t>(end - buf);
    // The width is a minimum: a longer number is written whole, and callers needing a fixed width
    // cut it themselves.
    if (n < width) out.append(width - n, ' ');
    out.append(buf, n);
}

} // namespace

std::string StandKey(const TOznaceniPorostu& d) {
    std::string key;
    key.reserve(3 + d.Dil.size() + d.Por.size());
    appendNumber(key, d.Odd, 3);
    key += d.Dil;
    key += d.Por;
    return key;
}

std::string CadastrePart(const std::string& cadastre) {
    return rightAligned(cadastre, 9);
}
std::string OwnerPart(const std::string& owner) {
    return rightAligned(owner, 8);
}

int KeyPartNumber(const std::string& part) {
    return parseInt(part).value_or(0);
}

std::pair<int, int> SplitSumKey(const std::string& key) {
    // The key starts with the 9 cadastre characters, but the pair returns the owner first. The
    // length check keeps substr(9) from throwing on a shorter key.
    return {KeyPartNumber(key.size() > 9 ? key.substr(9) : std::string()), KeyPartNumber(key.substr(0, 9))};
}

// ---- categories ----

void TPorostniPuda::AddKategorie(const std::string& kat, double plocha, double vymera) {
    TZaznamKategorie* r = nullptr;
    // The total lives outside the sorted codes, which lets CategoryAt put it at index 0 whatever
    // the codes are.
    if (kat == " ") {
        hasTotal_ = true;
        r = &total_;
    } else {
        r = &codes_.Ensure(kat);
    }
    r->Plocha += plocha;
    r->Vymera += vymera;
    // This is a flag, not a count: RowCount reads it as the one row in which the categories stand
    // side by side.
    MaKategorie = 1;
}

const TZaznamKategorie& TPorostniPuda::CategoryAt(int i) const {
    if (hasTotal_) {
        if (i == 0) return total_;
        // With a total present, entry 1 is the first code, index 0 of codes_.
        --i;
    }
    return codes_.At(i);
}

std::string TPorostniPuda::CategoryCodeAt(int i) const {
    if (hasTotal_) {
        if (i == 0) return " ";
        --i;
    }
    return codes_.KeyAt(i);
}

const TZaznamKategorie* TPorostniPuda::Find(const std::string& kat) const {
    for (const auto& e : codes_.Entries())
        if (CompareListKeys(e.key, kat) == 0) return e.value.get();
    return nullptr;
}

// ---- stand entries ----

void TPloTabPorost::AddBezlesi(const std::string& key, TZaznamNeles item) {
    BezlesiPlocha += item.Plocha;
    BezlesiVymera += item.Vymera;
    SeznamBezlesi.Add(key, std::move(item));
}

int TPloTabPorost::RowCount() const {
    // The blocks share rows, so the longest decides; the last two lists fill the same columns one
    // after the other, so their counts add up. One category row, 2 Bezlesi, 1 Ostatni and 2 Jiny
    // items need 3 rows.
    return std::max({MaKategorie, SeznamBezlesi.Count(), SeznamOstatnich.Count() + SeznamJinych.Count()});
}

TPloTabPorost& TPloTabOddeleni::Entry(const std::string& owner, int territory, const TOznaceniPorostu& d) {
    // The items of a stand come one after another with the same owner and territory.
    if (last_ && territory == lastTerritory_ && d.Odd == lastStand_.Odd && d.Dil == lastStand_.Dil &&
        d.Por == lastStand_.Por && owner == lastOwner_)
        return *last_;
    const std::string ownerPart = OwnerPart(owner);
    // The stand key, the territory "%9d" cut to 9 characters as CadastrePart does, the owner part.
    std::string key = StandKey(d);
    const size_t cadastreAt = key.size();
    appendNumber(key, territory, 9);
    // appendNumber does not cut, so a code of 10 digits loses its last one here and the owner part
    // keeps its fixed place.
    key.resize(cadastreAt + 9);
    key += ownerPart;
    last_ = &entries_.Ensure(key, [&] {
        auto p = std::make_unique<TPloTabPorost>();
        p->Porost = d;
        p->Owner = KeyPartNumber(ownerPart);
        p->Territory = territory;
        return p;
    });
    lastOwner_ = owner;
    lastTerritory_ = territory;
    lastStand_ = d;
    return *last_;
}

TSoucty& TSumar::Entry(const std::string& owner, const std::string& cadastre, const std::string& ownerName,
                       const std::string& cadastreName) {
    for (const Known::value_type* r : recent_)
        if (r && r->first.first == owner && r->first.second == cadastre) return *r->second;
    const std::pair<std::string_view, std::string_view> given(owner, cadastre);
    auto it = known_.find(given);
    if (it == known_.end()) {
        // The totals marker of ten z is cut to nine in the cadastre part and eight in the owner
        // part. Differently padded inputs, such as "5" and " 5", give one key, so several known_
        // pairs may point to the same sums.
        TSoucty& s = entries_.Ensure(CadastrePart(cadastre) + OwnerPart(owner), [&] {
            auto s = std::make_unique<TSoucty>();
            s->VlastnikJmeno = ownerName;
            s->KatastrJmeno = cadastreName;
            return s;
        });
        it = known_.emplace(std::make_pair(owner, cadastre), &s).first;
    }
    // Pointers to unordered_map elements survive rehashing, so they can be kept here; the oldest
    // of the four gives way.
    recent_[nextRecent_] = &*it;
    nextRecent_ = (nextRecent_ + 1) % recent_.size();
    return *it->second;
}

const std::string* TSeznamKatastru::Find(int code) const {
    for (const auto& i : items)
        if (i.first == code) return &i.second;
    return nullptr;
}

// Defined here because db::Table and FieldLookup are only declared in the header, and destroying a
// unique_ptr needs the complete type.
AreaTableState::AreaTableState() = default;
AreaTableState::~AreaTableState() = default;

} // namespace ruxa
