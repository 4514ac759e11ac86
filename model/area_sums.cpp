// Area sums of composite elements, the per-cadastre area table of a stand and the stand's
// organisational levels.

#include <cmath>
#include <string>

#include "codelists/number_helpers.h"
#include "framework/class_info.h"
#include "model/forest_entries.h"
#include "model/stand_parts.h"
#include "model/stand_values.h"
#include "model/unit_levels.h"
#include "platform/text.h"

namespace ruxa {

namespace {

// The deleted twins ("Smazany…") hold elements waiting for the write-back: they are no area.
bool isDeletedTwin(const TElement& set) {
    return startsWithNoCase(set.GetName(), "Smazany");
}

// Stored reads GetPlocha(), Measured reads the Vymera field.
enum class AreaKind { Stored, Measured };

// The cast is unchecked, so a predicate given to sumAreas() must accept only classes derived from
// TLesniPlosnyPrvek.
double areaOf(const TElement& e, AreaKind kind) {
    const auto& part = static_cast<const TLesniPlosnyPrvek&>(e);
    return kind == AreaKind::Stored ? part.GetPlocha() : part.Vymera;
}

bool countsForStand(const TElement& e) {
    return e.InheritsFrom(TPorostniSkupina::StaticClass());
}

// Wider than countsForStand(), so the PUPFL sums may exceed the POR sums of the same stand.
bool countsForForestFunctions(const TElement& e) {
    return e.InheritsFrom(TPorostniSkupina::StaticClass()) || e.InheritsFrom(TBezlesi::StaticClass()) ||
           e.InheritsFrom(TJinyPozemek::StaticClass());
}

// Walks the children (and the elements of child sets) of a composite element; `rounded` rounds
// the running sum to hundredths before every addition.
template <class Counts> double sumAreas(const TEntity& element, AreaKind kind, bool rounded, Counts counts) {
    double sum = 0;
    // The rounding is applied to the sum so far, not to the addend, so the result itself may have
    // more than two decimals. Adding 1.004 and 2.004 gives 1.00 + 2.004 = 3.004, where the plain
    // sum is 3.008.
    auto add = [&](double addend) { sum = (rounded ? RoundEvenHundredths(sum) : sum) + addend; };
    auto visit = [&](const TElement& x) {
        // A nested composite element adds its own total, computed with the same settings, and is
        // not put to the predicate itself.
        if (x.InheritsFrom(TLesniSlozenyPrvek::StaticClass()))
            add(sumAreas(static_cast<const TEntity&>(x), kind, rounded, counts));
        else if (counts(x))
            add(areaOf(x, kind));
    };
    for (const TElement* c : element.Elements()) {
        if (!c) continue;
        if (c->InheritsFrom(TLesniMnozina::StaticClass())) {
            // Without this skip, elements already deleted would still be counted until the
            // write-back.
            if (isDeletedTwin(*c)) continue;
            for (const TElement* x : static_cast<const TEntity*>(c)->Elements())
                if (x) visit(*x);
        } else {
            visit(*c);
        }
    }
    return sum;
}

} // namespace

double TLesniSlozenyPrvek::GetPlochaPUPFL() const {
    return sumAreas(*this, AreaKind::Stored, false, countsForForestFunctions);
}

double TLesniSlozenyPrvek::GetVymeraPUPFL() const {
    return sumAreas(*this, AreaKind::Measured, false, countsForForestFunctions);
}

double TPorost::GetPOR_P() const {
    return sumAreas(*this, AreaKind::Stored, true, countsForStand);
}

double TPorost::GetPOR_V() const {
    return sumAreas(*this, AreaKind::Measured, true, countsForStand);
}

// This getter has side effects: it rewrites the leading rows of the table and the
// PocetKatastruZeSkupin field. Groups with KU_KOD 5, 7, 5 and areas 1, 2, 3 give row 1 with 4, row
// 2 with 2 and the result 2. Rows after the result are left untouched, so readers must stop there.
int32_t TPorost::GetPocetKatastruZeSkupin() {
    TFPole* table = GetFPole();
    int32_t n = 0;
    for (TElement* e : GetPorostniSkupinaMN()->Elements()) {
        auto* group = ElementAs<TPorostniSkupina>(e);
        if (!group) continue;
        const std::string key = std::to_string(group->KU_KOD);
        bool matched = false;
        for (int i = 1; i <= n; ++i) {
            TRadekPole* row = table->Row(i);
            if (row->GetKlasifikator() == key) {
                row->ProPlocha += group->GetPlocha();
                matched = true;
            }
        }
        if (matched) continue;
        ++n;
        // The table starts with 40 rows and grows only for a stand in more cadastres.
        while (table->GetCount() < n) table->SetNextElement(new TRadekPole);
        TRadekPole* row = table->Row(n);
        row->SetKlasifikator(key);
        // Assigned, not added, which also discards the area left by an earlier call.
        row->ProPlocha = group->GetPlocha();
    }
    PocetKatastruZeSkupin = n;
    return n;
}

// Levels count from 1, while GetElement() counts from 0. A level that is not there gives an empty
// text.
std::string TPorost::GetORG_UROVEN(int level) {
    TOrg_UrovenMN* levels = GetOrg_UrovenMN();
    if (levels->GetCount() < level) return {};
    auto* entry = ElementAs<TOrg_Uroven>(levels->GetElement(level - 1));
    return entry ? std::to_string(entry->ORG_UROVEN) : std::string();
}

void TPorost::SetORG_UROVEN(int level, const std::string& value) {
    const std::string text = trim(value);
    // A blank value is ignored, so an existing level can't be cleared this way.
    if (text.empty()) return;
    TOrg_UrovenMN* levels = GetOrg_UrovenMN();
    while (levels->GetCount() < level - 1) levels->SetNovyPrvek("0");
    TOrg_Uroven* entry = nullptr;
    // Missing lower levels were filled with "0" above, so the new entry lands at its own position.
    // Setting level 3 with one level present adds "0" as level 2 and then the value.
    if (levels->GetCount() < level) {
        levels->SetNovyPrvek(text);
        entry = ElementAs<TOrg_Uroven>(levels->AktualniPrvek());
    } else {
        entry = ElementAs<TOrg_Uroven>(levels->GetElement(level - 1));
    }
    if (entry) entry->ORG_UROVEN = DigitsToInt(text);
}

void TLesniSlozenyPrvek::DeclareAreaSums(ClassBuilder& b) {
    // The sums are computed from the children on each read, so they have no setter and are not
    // stored.
    b.Float("PlochaPUPFL", &TLesniSlozenyPrvek::GetPlochaPUPFL).NotStored();
    b.Float("VymeraPUPFL", &TLesniSlozenyPrvek::GetVymeraPUPFL).NotStored();
}

void TPorost::DeclareAreaSums(ClassBuilder& b) {
    using T = TPorost;
    b.Float("POR_P", &T::GetPOR_P).NotStored();
    b.Float("POR_V", &T::GetPOR_V).NotStored();
    b.Integer("PocetKatastruZeSkupin", &T::GetPocetKatastruZeSkupin).NotStored();
    b.String("ORG_UROVEN1", &T::GetORG_UROVEN1, &T::SetORG_UROVEN1).NotStored();
    b.String("ORG_UROVEN2", &T::GetORG_UROVEN2, &T::SetORG_UROVEN2).NotStored();
    b.String("ORG_UROVEN3", &T::GetORG_UROVEN3, &T::SetORG_UROVEN3).NotStored();
}

} // namespace ruxa
