// Special statuses of a stand and the nature-protection codes of an areal element in their text
// forms: single entries, exchange texts, the compact protection text, names and print lines,
// the check of codes missing from their code lists, and the ordering of special statuses.

#include <string>
#include <vector>

#include "codelists/ciselnik.h"
#include "codelists/number_helpers.h"
#include "codelists/text_helpers.h"
#include "model/code_name_table.h"
#include "model/forest_entries.h"
#include "model/model_messages.h"
#include "model/multi_valued_codes.h"
#include "model/stand_parts.h"
#include "model/unit_levels.h"
#include "platform/text.h"

namespace ruxa {

namespace {

// The cast is unchecked, so the caller must know the element's class; here that follows from the
// class name under which the property is declared. It also drops const, because the published
// getters receive a const element while accessors such as GetZvlStMN are not const.
template <class T> T& as(const TElement& e) {
    return const_cast<T&>(static_cast<const T&>(e));
}

// ---- special statuses ----

TZvlSt* statusAt(TZvlStMN* set, int i) {
    // Returns null past the end or for an entry of another class; a negative index must not be
    // passed.
    return i < set->GetCount() ? dynamic_cast<TZvlSt*>(set->GetElement(i)) : nullptr;
}

std::string statusCode(TPorost& stand, int i) {
    TZvlSt* entry = statusAt(stand.GetZvlStMN(), i);
    return entry ? entry->ZVL_STATUT : std::string();
}

void addStatus(TZvlStMN* set, const std::string& code) {
    // The new entry is fetched back as the set's current one, so nothing that moves the current
    // entry may come between these two lines.
    set->SetNovyPrvekVzdy(set->PrefixedName(code));
    if (auto* entry = dynamic_cast<TZvlSt*>(set->AktualniPrvek())) entry->SetZVL_STATUT(code);
}

// Writes entry `i` (0 to 2): the entries before it are made "0" first; a blank value for a
// missing entry adds nothing.
void setStatusCode(TPorost& stand, int i, const std::string& value) {
    TZvlStMN* set = stand.GetZvlStMN();
    // Recursion fills the gap from the front. Writing "5" as entry 2 of an empty set first asks
    // for entry 1, which asks for entry 0, so the set ends as "0", "0", "5".
    if (i > 0 && set->GetCount() < i) setStatusCode(stand, i - 1, "0");
    if (set->GetCount() == i) {
        if (trim(value).empty()) return;
        set->SetNovyPrvekVzdy(set->PrefixedName(value));
    }
    // An entry that already exists takes any value, including a blank one.
    if (TZvlSt* entry = statusAt(set, i)) entry->SetZVL_STATUT(value);
}

// ---- nature protection ----

enum class Kind { Single, List };
// Both GetOCHR_PRIR and SetOCHR_PRIR run over this table, so a tag or property changed here
// changes reading and writing together.
struct ProtectionItem {
    const char* tag;      // in the compact text
    const char* property; // the code, or the "/" list of a multi-valued code
    Kind kind;
};
// The order of the compact text.
constexpr ProtectionItem kItems[] = {
    {"EVL:", "EVL_KODLom", Kind::List},  {"PO:", "PO_KOD", Kind::Single},
    {"CHKO:", "CHKO_KOD", Kind::Single}, {"CHKO-Z:", "CHKO_Z_KOD", Kind::Single},
    {"NP:", "NP_KOD", Kind::Single},     {"NP-Z:", "NP_Z_KOD", Kind::Single},
    {"NPP:", "NPP_KODLom", Kind::List},  {"NPR:", "NPR_KODLom", Kind::List},
    {"PP:", "PP_KOD", Kind::Single},     {"PR:", "PR_KOD", Kind::Single},
    {"SCHU:", "SCHU_KOD", Kind::Single}};

struct CodeList {
    const char* kind; // "EVL", "NPP", "NPR"
    CodeTable table;
    const char* label;
};
// The position in this array is the list number used throughout: 0, 1 and 2 must stay in step with
// CodeListIfAny and CodeList, or codes would be looked up in the wrong code list.
constexpr CodeList kLists[] = {{"EVL", CodeTable::tb_EVL, "Evropsky významná lokalita: "},
                               {"NPP", CodeTable::tb_NPP, "Národní přírodní památka: "},
                               {"NPR", CodeTable::tb_NPR, "Národní přírodní rezervace: "}};

// A missing set gives an empty result, so callers can pass the outcome of CodeListIfAny without a
// test.
std::vector<int32_t> numbersOf(TNasobny_LongIntMN* set) {
    std::vector<int32_t> numbers;
    if (set)
        for (TElement* e : set->Elements())
            if (auto* entry = dynamic_cast<TNasobny_LongInt*>(e))
                numbers.push_back(entry->GetCISLO_LongInt());
    return numbers;
}

// The name of a number of a multi-valued code from its code list.
std::string listEntryName(const TLesniPlosnyPrvek& e, CodeTable table, int32_t number) {
    tciselnik* lists = e.GetCiselnik();
    // A name that starts with "*" is taken by the ChybaVOchrPrir check below as a code missing
    // from its list. An element without code lists passes a null table.
    return LookupCodeText(lists ? lists->Table(table) : nullptr, "Kod", std::to_string(number), "POPIS",
                          false);
}

std::string joinedNames(const TLesniPlosnyPrvek& e, int list) {
    std::string text;
    for (int32_t n : numbersOf(e.CodeListIfAny(list))) {
        // The mark stands only between names here, while OCHR_PRIR_Nazvy puts it after every line.
        if (!text.empty()) text += "@$&";
        text += listEntryName(e, kLists[list].table, n);
    }
    return text;
}

} // namespace

// ---- TZvlSt ----

void TZvlSt::SetZVL_STATUT(const std::string& value) {
    // The prefix comes from the owner set, so an entry outside a set keeps its name and takes just
    // the value.
    if (TLesniMnozina* set = OwnerSet()) SetName(set->PrefixedName(value));
    ZVL_STATUT = value;
}

std::string TZvlSt::GetZVL_STATUT_P() const {
    // Only "29" depends on the unit: it stays when the unit has ExportProQst set and becomes "53"
    // otherwise.
    if (ZVL_STATUT != "29") return ZVL_STATUT;
    // An entry outside a unit counts as not prepared for the enterprise.
    TPorost* stand = OwnerPorost();
    TLHC* unit = stand ? stand->OwnerLHC() : nullptr;
    return unit && unit->ExportProQst ? ZVL_STATUT : "53";
}

std::string TZvlSt::GetZVL_STATUT_XML() const {
    const std::string mine = GetZVL_STATUT_P();
    // Only the first entry of a code returns it; later ones return an empty text. The converted
    // codes are compared, so where "29" turns into "53", a set of "29" and "53" gives "53" and
    // then blank. The loop stops at this entry, as later ones do not matter.
    if (TLesniMnozina* set = OwnerSet())
        for (TElement* e : set->Elements()) {
            if (e == this) break;
            if (auto* before = dynamic_cast<TZvlSt*>(e); before && before->GetZVL_STATUT_P() == mine)
                return {};
        }
    return mine;
}

int32_t TZvlSt::GetCisloZvlStInduktDopredu() const {
    const int32_t n = DigitsToInt(ZVL_STATUT);
    // Lowers 2, 6, 10 and 11 to -48, -44, -40 and -39. They thus sort before all codes from 0 up
    // and keep their order among themselves: 5, 10, 2 is sorted as 2, 10, 5.
    return n == 2 || n == 6 || n == 10 || n == 11 ? n - 50 : n;
}

void TZvlStMN::SortZvlStByInduction() {
    if (GetCount() < 2) return;
    for (int i = 1; i < GetCount(); ++i) {
        auto* a = dynamic_cast<TZvlSt*>(GetElement(i - 1));
        auto* b = dynamic_cast<TZvlSt*>(GetElement(i));
        // One neighbouring pair in the wrong order is enough to call for a sort; a set already in
        // order is not sorted again. A pair with an entry of another class is passed over.
        if (a && b && b->GetCisloZvlStInduktDopredu() < a->GetCisloZvlStInduktDopredu()) {
            // The key is given by property name, which must stay the one published for
            // GetCisloZvlStInduktDopredu.
            SortByIntProperty("CisloZvlStInduktDopredu", true);
            break;
        }
    }
    // The first entry becomes current whether or not a sort was needed. Sets of fewer than two
    // entries returned earlier and keep their current entry.
    SetAktualniPrvek(GetElement(0));
}

bool TLesniPrvek::HasZvlStatut(const std::string& code) {
    return GetZvlStMN()->HasPropertyValue("ZVL_STATUT", code);
}

// ---- TLesniPlosnyPrvek ----

std::string TLesniPlosnyPrvek::GetOCHR_PRIR() const {
    // Codes that are not set are left out: an empty list or a single code of 0. EVL codes 5 and 7
    // with PO_KOD 12 give "EVL:5/7; PO:12; ".
    std::string text;
    for (const ProtectionItem& item : kItems) {
        const std::string value = GetPropertyAsString(item.property);
        if (item.kind == Kind::List ? value.empty() : value == "0") continue;
        text += std::string(item.tag) + value + "; ";
    }
    return text;
}

void TLesniPlosnyPrvek::SetOCHR_PRIR(const std::string& value) {
    // The added mark lets the first item be found like the others and ties each tag to the start
    // of an item. Without it, "PP:" would also be found inside "NPP:" and "PR:" inside "NPR:".
    const std::string text = "; " + value;
    for (const ProtectionItem& item : kItems) {
        const std::string mark = std::string("; ") + item.tag;
        const size_t at = text.find(mark);
        std::string found;
        if (at != std::string::npos) {
            const size_t start = at + mark.size();
            const size_t end = text.find("; ", start);
            // The last item may lack the closing mark; its value then runs to the end of the text.
            found = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        }
        // Runs for tags that were not found too, with an empty text, so the written text replaces
        // all codes: lists without an item are emptied and single codes become 0.
        if (item.kind == Kind::List)
            SetPropertyAsString(item.property, found);
        else
            SetPropertyAsInteger(item.property, DigitsToInt(found));
    }
}

void TLesniPlosnyPrvek::ClearProtectionCodes() {
    GetEVL_KODmn()->SetSlashList("");
    GetNPP_KODmn()->SetSlashList("");
    GetNPR_KODmn()->SetSlashList("");
    PO_KOD = CHKO_KOD = CHKO_Z_KOD = NP_KOD = NP_Z_KOD = PP_KOD = PR_KOD = SCHU_KOD = 0;
}

// Used for reading: a missing set comes back as null, which the readers test for. CodeList is the
// counterpart for writing, and its result is used without a null test. The const_cast is needed
// because adoptIfPresent works on the changeable element and set, while the published getters hold
// a const one.
TNasobny_LongIntMN* TLesniPlosnyPrvek::CodeListIfAny(int list) const {
    auto& self = const_cast<TLesniPlosnyPrvek&>(*this);
    auto& set = const_cast<ChildSet<TNasobny_LongIntMN>&>(list == 0 ? evl_ : list == 1 ? npp_ : npr_);
    return set.adoptIfPresent(self, list == 0 ? "EVL_KODmn" : list == 1 ? "NPP_KODmn" : "NPR_KODmn");
}
TNasobny_LongIntMN* TLesniPlosnyPrvek::CodeList(int list) {
    return list == 0 ? GetEVL_KODmn() : list == 1 ? GetNPP_KODmn() : GetNPR_KODmn();
}

void TPorost::FillPartAttributes() {
    for (TLesniMnozina* set : std::initializer_list<TLesniMnozina*>{GetPorostniSkupinaMN(), GetBezlesiMN(),
                                                                    GetJinyPozemekMN(), GetOstatniMN()})
        for (TElement* e : set->Elements())
            if (auto* part = dynamic_cast<TLesniPlosnyPrvek*>(e)) part->ReadProtectionCodes(true);
}

// Declares the properties that belong to the given class name; a name not tested here declares
// nothing.
void DeclareProtectionCodes(ClassBuilder& b, std::string_view className) {
    const std::string cls(className);
    if (cls == "TLesniPlosnyPrvek") {
        using T = TLesniPlosnyPrvek;
        b.String("OCHR_PRIR", &T::GetOCHR_PRIR, &T::SetOCHR_PRIR).NotStored();
        // Publishes four properties for each list. The lambdas capture the list number by value,
        // because they are called long after this loop has ended.
        for (int list = 0; list < 3; ++list) {
            const std::string kind = kLists[list].kind;
            auto numbers = [list](const TElement& e) { return as<T>(e).CodeListIfAny(list); };
            PublishText(
                b, (kind + "_KOD").c_str(),
                [numbers](const TElement& e) {
                    TNasobny_LongIntMN* set = numbers(e);
                    return set ? set->GetDollarList() : std::string();
                },
                [list](TElement& e, const std::string& v) {
                    static_cast<T&>(e).CodeList(list)->SetDollarList(v);
                });
            PublishText(
                b, (kind + "_KOD_XML").c_str(),
                [numbers](const TElement& e) {
                    TNasobny_LongIntMN* set = numbers(e);
                    const std::string text = set ? set->GetDollarList() : std::string();
                    // The exchange text shows an empty list as "0". The setter below turns "0"
                    // back into an empty text; otherwise reading an exported element would add an
                    // entry with the code 0.
                    return text.empty() ? std::string("0") : text;
                },
                [list](TElement& e, const std::string& v) {
                    static_cast<T&>(e).CodeList(list)->SetDollarList(RemoveBlanks(v) == "0" ? std::string()
                                                                                            : v);
                });
            // The property that the compact text reads and writes through kItems, so its name must
            // match the table there.
            PublishText(
                b, (kind + "_KODLom").c_str(),
                [numbers](const TElement& e) {
                    TNasobny_LongIntMN* set = numbers(e);
                    return set ? set->GetSlashList() : std::string();
                },
                [list](TElement& e, const std::string& v) {
                    static_cast<T&>(e).CodeList(list)->SetSlashList(v);
                });
            PublishText(b, (kind + "_NazevMN_MOR").c_str(),
                        [list](const TElement& e) { return joinedNames(as<T>(e), list); });
        }
        // Names only the kinds present, each followed by a blank. The CHKO and NP codes and their
        // zones do not take part.
        PublishText(b, "OCHR_PRIR_velmor", [](const TElement& e) {
            const auto& p = as<T>(e);
            std::string text;
            auto has = [&](int list) { return !numbersOf(p.CodeListIfAny(list)).empty(); };
            if (has(0)) text += "EVL ";
            if (p.PO_KOD != 0) text += "PO ";
            if (has(1)) text += "NPP ";
            if (has(2)) text += "NPR ";
            if (p.PP_KOD != 0) text += "PP ";
            if (p.PR_KOD != 0) text += "PR ";
            if (p.SCHU_KOD != 0) text += "SCHU ";
            return text;
        });
        // Counts one for each number in the three lists and one for each single code other than 0,
        // zones included. EVL 5 and 7 with CHKO_KOD 3 and CHKO_Z_KOD 2 give 2 + 2 = 4.
        PublishInteger(b, "OCHR_PRIR_pocet_RadkuProTisk", [](const TElement& e) -> int64_t {
            const auto& p = as<T>(e);
            int64_t lines = 0;
            for (int list = 0; list < 3; ++list)
                lines += static_cast<int64_t>(numbersOf(p.CodeListIfAny(list)).size());
            for (int32_t code :
                 {p.PO_KOD, p.CHKO_KOD, p.CHKO_Z_KOD, p.NP_KOD, p.NP_Z_KOD, p.PP_KOD, p.PR_KOD, p.SCHU_KOD})
                if (code != 0) ++lines;
            return lines;
        });
        PublishText(b, "OCHR_PRIR_Nazvy", [](const TElement& e) {
            const auto& p = as<T>(e);
            std::string text;
            // Each line is closed by the mark, the last one too, so the text ends with it whenever
            // it is not empty.
            auto line = [&](const std::string& s) { text += s + "@$&"; };
            auto listLines = [&](int list) {
                for (int32_t n : numbersOf(p.CodeListIfAny(list)))
                    line(kLists[list].label + listEntryName(p, kLists[list].table, n));
            };
            listLines(0);
            if (p.PO_KOD != 0) line("Ptačí oblast: " + CodeNameOf(p, "PO_Nazev"));
            // The zone is written inside the line of its area, so a zone code without an area code
            // does not appear. The NP line below works the same way.
            if (p.CHKO_KOD != 0)
                line("Chráněná krajinná oblast: " + CodeNameOf(p, "CHKO_Nazev") + "  " +
                     std::to_string(p.CHKO_Z_KOD) + ".zóna ");
            if (p.NP_KOD != 0)
                line("Národní park: " + CodeNameOf(p, "NP_Nazev") + "  " + std::to_string(p.NP_Z_KOD) +
                     ".zóna ");
            listLines(1);
            listLines(2);
            if (p.PP_KOD != 0) line("Přírodní památka: " + CodeNameOf(p, "PP_Nazev"));
            if (p.PR_KOD != 0) line("Přírodní rezervace: " + CodeNameOf(p, "PR_Nazev"));
            if (p.SCHU_KOD != 0) line("Smluvně chráněné území: " + p.GetPropertyAsString("SCHU_Nazev"));
            return text;
        });
        PublishText(b, "ChybaVOchrPrir", [](const TElement& e) {
            const auto& p = as<T>(e);
            std::string text;
            const std::pair<const char*, int32_t> singles[] = {
                {"PO", p.PO_KOD},     {"CHKO", p.CHKO_KOD}, {"CHKO_Z", p.CHKO_Z_KOD}, {"NP", p.NP_KOD},
                {"NP_Z", p.NP_Z_KOD}, {"PP", p.PP_KOD},     {"PR", p.PR_KOD},         {"SCHU", p.SCHU_KOD}};
            // The code itself is not tested: whether it is reported depends only on its name
            // starting with "*". The property names are built from the kind, so "CHKO_Z" reads
            // "CHKO_Z_Nazev".
            for (auto [kind, code] : singles) {
                const std::string name = p.GetPropertyAsString(std::string(kind) + "_Nazev");
                if (!name.empty() && name[0] == '*')
                    text += model_messages::ProtectionCodeNotInOrder(kind, code);
            }
            for (int list = 0; list < 3; ++list)
                for (int32_t n : numbersOf(p.CodeListIfAny(list))) {
                    const std::string name = listEntryName(p, kLists[list].table, n);
                    if (!name.empty() && name[0] == '*')
                        text += model_messages::ProtectionCodeNotInOrder(kLists[list].kind, n);
                }
            return text;
        });
        for (const char* kind : {"PO", "CHKO", "NP", "PP", "PR", "SCHU"}) {
            const std::string k = kind;
            PublishText(b, (k + "_Nazev_MOR").c_str(), [k](const TElement& e) {
                // The name is asked for only when the code is not 0, so an unset code gives a
                // blank instead of whatever its name property would return.
                return e.GetPropertyAsString(k + "_KOD") == "0" ? std::string()
                                                                : e.GetPropertyAsString(k + "_Nazev");
            });
        }
        for (const char* kind : {"CHKO_Z_KOD", "NP_Z_KOD"}) {
            const std::string k = kind;
            PublishText(b, (k + "_MOR").c_str(), [k](const TElement& e) {
                const std::string zone = e.GetPropertyAsString(k);
                return zone == "0" ? std::string() : zone;
            });
        }
    } else if (cls == "TBezlesi" || cls == "TJinyPozemek" || cls == "TOstatni") {
        using T = TLesniPlosnyPrvek;
        // Gives the same compact text a separate name in each of these three classes. The alias is
        // not stored, since the text is derived from the codes.
        const char* alias = cls == "TBezlesi"       ? "OCHR_PRIR_BZL"
                            : cls == "TJinyPozemek" ? "OCHR_PRIR_JP"
                                                    : "OCHR_PRIR_OST";
        b.String(alias, &T::GetOCHR_PRIR, &T::SetOCHR_PRIR).NotStored();
    } else if (cls == "TPorost") {
        for (int i = 0; i < 3; ++i) {
            // The first status has no number in its name: indexes 0, 1 and 2 become ZVL_STATUT,
            // ZVL_STATUT2 and ZVL_STATUT3.
            const std::string name = i == 0 ? "ZVL_STATUT" : "ZVL_STATUT" + std::to_string(i + 1);
            PublishText(
                b, name.c_str(), [i](const TElement& e) { return statusCode(as<TPorost>(e), i); },
                [i](TElement& e, const std::string& v) { setStatusCode(static_cast<TPorost&>(e), i, v); });
        }
        // Has no getter: writing a code adds it to the set, and a blank text does nothing.
        PublishText(b, "ZVL_ST_Pridej", {}, [](TElement& e, const std::string& v) {
            const std::string code = RemoveBlanks(v);
            if (code.empty()) return;
            TZvlStMN* set = static_cast<TPorost&>(e).GetZvlStMN();
            set->SetNovyPrvek(code);
            // The setter stores the code and also gives the entry its prefixed name, which the
            // bare code passed above does not contain.
            if (auto* entry = dynamic_cast<TZvlSt*>(set->AktualniPrvek())) entry->SetZVL_STATUT(code);
        });
        PublishText(b, "ZVL_STATUTLom", [](const TElement& e) {
            return as<TPorost>(e).GetZvlStMN()->JoinPropertyValues("ZVL_STATUT", "/");
        });
        PublishText(
            b, "ZVL_STATUT_XML",
            [](const TElement& e) {
                // Joins the entries' own XML property instead of the raw code, so that the
                // replacement of "29" and the blanking of repeats take effect.
                return as<TPorost>(e).GetZvlStMN()->JoinPropertyValues("ZVL_STATUT_XML", "$");
            },
            [](TElement& e, const std::string& v) {
                TZvlStMN* set = static_cast<TPorost&>(e).GetZvlStMN();
                // Clearing comes before the blank test, so a blank text empties the set.
                set->Clear();
                if (trim(v).empty()) return;
                size_t start = 0;
                while (true) {
                    // Entries are added in the order of the text: "5$29" adds "5" and then "29".
                    // When no further "$" is found, the rest of the text is the last code and the
                    // loop ends.
                    const size_t end = v.find('$', start);
                    addStatus(set,
                              v.substr(start, end == std::string::npos ? std::string::npos : end - start));
                    if (end == std::string::npos) break;
                    start = end + 1;
                }
            });
    }
}

} // namespace ruxa
