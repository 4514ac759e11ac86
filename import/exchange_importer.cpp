#include "import/exchange_importer.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "codelists/designations.h"
#include "codelists/number_helpers.h"
#include "codelists/text_helpers.h"
#include "compute/computation_run.h"
#include "compute/run_accumulators.h"
#include "framework/class_info.h"
#include "framework/framework_messages.h"
#include "framework/kadex_classes.h"
#include "framework/object_handles.h"
#include "framework/property_access.h"
#include "framework/string_helpers.h"
#include "framework/string_lists.h"
#include "framework/typed_values.h"
#include "import/exchange_reader.h"
#include "import/import_messages.h"
#include "model/code_list_elements.h"
#include "model/forest_entries.h"
#include "model/model_classes.h"
#include "model/model_messages.h"
#include "model/owner_register.h"
#include "model/storey_rows.h"
#include "model/unit_navigation.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/text.h"
#include "sources/forest_unit.h"
#include "sources/known_sources.h"
#include "sources/load_messages.h"

namespace ruxa {

namespace {
constexpr const char* kUnit = "ImportStandard";

// The columns the importer knows, in no particular order.
// clang-format off
#define RUXA_EXCHANGE_COLUMNS(X)                                                                            \
    X(LHC_KOD) X(ETAT_TV) X(ETAT_TO) X(ETAT_TVYB) X(TEZ_PROC) X(NOR_PAS) X(LHC_PN_PRO) X(LHC_IND)           \
    X(LHC_MAX) X(LHP_OD) X(LHP_DO) X(LHP_Z_OD) X(LHP_Z_DO) X(LHP_Z_TAX) X(LHP_TAX) X(LHP_LIC)               \
    X(LHP_Z_LIC) X(LHC_NAZ) X(MVYCH_DO40) X(ODD) X(DIL) X(POR) X(PSK) X(ETAZ) X(DR_ZKR) X(BZL) X(JP)        \
    X(SDR_POR) X(PAS_OHR) X(LES_OBL) X(ZVL_STATUT) X(KAT_SPEC) X(OLH) X(POR_TEXT) X(MAJ_KOD) X(MAJ_DRUH)    \
    X(PSK_P0) X(PSK_V) X(PSK_P) X(SLT) X(TER_TYP) X(LT) X(DAN) X(PRIB_VZD) X(HOSP_ZP) X(PSK_TEXT)           \
    X(ETAZ_TEXT) X(ETAZ_PS) X(ETAZ_PP) X(PRO_P) X(TV_P) X(TO_P) X(TVYB_P) X(HS) X(OBMYTI) X(OBN_DOBA)       \
    X(POC_OBNOVY) X(VEK) X(ZAKM) X(M_Z_ZASOBY) X(M_TEZ_PROC) X(PRO_POC) X(TV_POC) X(ODVOZ_TEZ)              \
    X(HOSP_TV) X(PRO_NAL) X(TV_NAL) X(TO_NAL) X(TO_DUVOD) X(TO_ZPUSOB) X(TVYB_NAL) X(MZD) X(JP_PUPFL)       \
    X(JP_P0) X(JP_P) X(JP_V) X(JP_VYUZ) X(JP_DRUH) X(DRUH_POZ) X(BZL_P0) X(BZL_P) X(BZL_V) X(BZL_VYUZ)      \
    X(BZL_DRUH) X(KVAL_P) X(KAT_PAR_KOD) X(KU_KOD) X(LES_URAD) X(DR_PUVOD) X(GEN_KLAS) X(VYB_STR)           \
    X(DR_KVAL) X(IMISE) X(ZAST) X(VYSKA) X(TLOUSTKA) X(PROC_SOUS) X(DR_TV) X(DR_TO) X(BON_R) X(DR_TVYB)     \
    X(BON_A) X(DR_ZAS_TAB) X(DR_ZAS_HA) X(DR_ZAS_CEL) X(KATEGORIE) X(ORG_UROVEN) X(ZAL_DR) X(ZAL_DRUH)      \
    X(ZAL_P) X(ZAL_DR_P) X(POSKOZ_D) X(POSKOZ_R)
// clang-format on

enum Col : int {
#define RUXA_ENUM(n) c##n,
    RUXA_EXCHANGE_COLUMNS(RUXA_ENUM)
#undef RUXA_ENUM
        cUnknown
};

constexpr int kNoItem = -1; // an element of the walk that is no item of the header list

const char* columnName(int c) {
    static const char* names[] = {
#define RUXA_NAME(n) #n,
        RUXA_EXCHANGE_COLUMNS(RUXA_NAME)
#undef RUXA_NAME
    };
    return c >= 0 && c < cUnknown ? names[c] : "";
}

int columnOf(const std::string& name) {
    static const std::unordered_map<std::string, int> map = [] {
        std::unordered_map<std::string, int> m;
        for (int c = 0; c < cUnknown; ++c) m.emplace(columnName(c), c);
        return m;
    }();
    auto it = map.find(upperAscii(name));
    return it == map.end() ? cUnknown : it->second;
}

bool isAscii(const std::string& s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}
std::string text(const std::string& raw) {
    return isAscii(raw) ? raw : cp1250ToUtf8(raw);
}
// A text in a number's form whose value is too large for any number ("1e309"), which the number
// form cannot read.
bool numberTooLarge(std::string text) {
    for (char& c : text) {
        if (c == ',') c = '.';
        if ((c < '0' || c > '9') && c != '.' && c != '+' && c != '-' && c != 'e' && c != 'E') return false;
    }
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isinf(v) && errno == ERANGE;
}
} // namespace

RUXA_DEFINE_CLASS(TImportStandardPP_FST, TRecursor, kUnit)

void TImportStandardPP_FST::DeclareProperties(ClassBuilder& b) {
    using T = TImportStandardPP_FST;
    b.String("PUVOD_DAT_PP", &T::PUVOD_DAT_PP);
    b.String("Oddelovac", &T::GetOddelovac, &T::SetOddelovac);
    b.String("JmenoTextFile", &T::JmenoTextFile);
    b.Bool("Nastavuj", &T::Nastavuj);
    b.Bool("NevytvaretNoveOddeleni", &T::NevytvaretNoveOddeleni);
}

// ---- The walk ----

void TImportStandardPP_FST::ImportRecord(bool nastavuj) {
    Nastavuj = nastavuj;
    try {
        Execute();
    } catch (const std::exception& e) {
        badValues_.clear();
        outOfRange_.clear();
        notNumbers_.clear();
        notDigits_.clear();
        loadMessages().add(NoteKind::RecordNotLoaded,
                           import_messages::RecordNotImported(JmenoTextFile, recordLine(), e.what()));
    }
}

void TImportStandardPP_FST::Execute() {
    if (Nastavuj) {
        badValues_.clear();
        outOfRange_.clear();
        notNumbers_.clear();
        notDigits_.clear();
        newSpecies_ = 0;
    }
    TRecursor::Execute();
    if (!Nastavuj) leaveOutRepeatedSpecies();
    // The values a record could not take are told when its handling ends: after the loading
    // pass, or after the setting pass of the unit-header record, which has no loading pass.
    if (!Nastavuj || isFile("LHC.FST")) reportBadValues();
}

void TImportStandardPP_FST::BeginWalk() {
    header_ = unit_ ? unit_->GetLHC() : nullptr;
    stand_ = nullptr;
    group_ = nullptr;
    storey_ = nullptr;
    otherLand_ = nullptr;
    nonForest_ = nullptr;
    visit_ = 0;
}

void TImportStandardPP_FST::GoInside(TElement* element) {
    // An item holds no elements; only the reader and its list are looked into.
    if (lastWasItem_) return;
    TRecursor::GoInside(element);
}

void TImportStandardPP_FST::DoElement(TElement* element) {
    // The walk meets the reader, its list and the items in the same order every record: the
    // column of each is found once and kept by its place in that order.
    const size_t k = visit_++;
    if (k >= columns_.size()) columns_.resize(k + 1, {nullptr, cUnknown});
    auto& [seen, column] = columns_[k];
    if (seen != element) {
        seen = element;
        // Only the items of the header list are columns; the reader and the list are not.
        auto* item = dynamic_cast<TStringElement*>(element);
        column = item ? columnOf(item->GetName()) : kNoItem;
    }
    lastWasItem_ = column != kNoItem;
    if (column == cUnknown || column == kNoItem || !header_) return;
    const std::string raw = static_cast<TStringElement*>(element)->GetAsString();
    // A value that its field cannot take (a setter's or a rounding's range error) is told with
    // the record, and the other columns are still imported.
    try {
        if (Nastavuj)
            setting(column, raw);
        else
            loading(column, raw);
    } catch (const std::exception&) {
        outOfRange_.push_back(import_messages::BadValueEntry(columnName(column), text(raw)));
    }
}

bool TImportStandardPP_FST::isFile(const char* name) const {
    return sameText(JmenoTextFile, name);
}

// ---- Conversions ----

namespace {
// An integer for an integer field: the lowest integer, which a table's integer field stores for a
// blank one, is out of its range.
ExchangeInteger readFieldInteger(std::string_view form, int32_t& out) {
    const ExchangeInteger read = ReadExchangeInteger(form, out);
    return read == ExchangeInteger::Integer && out == INT32_MIN ? ExchangeInteger::OutOfRange : read;
}

// Reads a value of the integer or digits form: one that is no integer is recorded in
// `notIntegers`, one that no integer field holds in `outOfRange`. True when the value is taken.
bool integerTaken(const std::string& form, const std::string& raw, const char* column, int32_t& out,
                  std::vector<std::string>& notIntegers, std::vector<std::string>& outOfRange) {
    const ExchangeInteger read = readFieldInteger(form, out);
    if (read == ExchangeInteger::Integer) return true;
    (read == ExchangeInteger::OutOfRange ? outOfRange : notIntegers)
        .push_back(import_messages::BadValueEntry(column, text(raw)));
    return false;
}
} // namespace

bool TImportStandardPP_FST::integer(const std::string& raw, const char* column, int32_t& out) {
    return integerTaken(RemoveBlanksOrZero(raw), raw, column, out, badValues_, outOfRange_);
}

bool TImportStandardPP_FST::digits(const std::string& raw, const char* column, int32_t& out) {
    if (!integerTaken(DigitsOnly(raw), raw, column, out, badValues_, outOfRange_)) return false;
    // The field is read from its digits alone; a sign, a letter or an exponent that it drops is
    // told with the number read.
    if (!OnlyDigitsAndBlanks(raw))
        notDigits_.push_back(
            import_messages::ReadAsDigits(import_messages::BadValueEntry(column, text(raw)), out));
    return true;
}

bool TImportStandardPP_FST::numberInRange(const std::string& raw, const char* column, double& out) {
    const std::string form = RemoveBlanksOrZero(raw);
    out = 0;
    if (!TryParseFloatAnySep(form, out)) {
        out = 0;
        if (!numberTooLarge(form)) {
            notNumbers_.push_back(import_messages::BadValueEntry(column, text(raw)));
            return true;
        }
    } else {
        return true;
    }
    outOfRange_.push_back(import_messages::BadValueEntry(column, text(raw)));
    return false;
}

void TImportStandardPP_FST::makeRangedColumns() {
    ranges_.reserve(cUnknown);
    for (int c = 0; c < cUnknown; ++c) ranges_.emplace_back(columnName(c));
}

bool TImportStandardPP_FST::inDeclaredRange(TElement& target, int column, double value,
                                            const std::string& raw) {
    const RangedColumn& ranged = rangedColumn(column);
    if (ranged.holds(target, value)) return true;
    tellOutOfRange(target, ranged, raw);
    return false;
}

void TImportStandardPP_FST::tellOutOfRange(const TElement& target, const RangedColumn& column,
                                           const std::string& raw) {
    outOfRange_.push_back(
        framework_messages::StoredInstead(import_messages::BadValueEntry(column.property(), text(raw)),
                                          GetPropertyTextByName(target, column.property())));
}

void TImportStandardPP_FST::setNumber(TElement* target, int column, const std::string& raw) {
    const char* name = columnName(column);
    const size_t told = notNumbers_.size();
    double x = 0;
    if (!numberInRange(raw, name, x) || !target) return;
    // A value that is no number reads as 0; where its property's range leaves 0 out, its entry
    // says what the property keeps.
    if (notNumbers_.size() > told && !rangedColumn(column).holds(*target, x)) {
        notNumbers_.back() =
            framework_messages::StoredInstead(notNumbers_.back(), GetPropertyTextByName(*target, name));
        return;
    }
    if (inDeclaredRange(*target, column, x, raw)) set(target, name, x);
}

void TImportStandardPP_FST::setInteger(TElement* target, int column, const std::string& raw) {
    setWhole(target, column, raw, &TImportStandardPP_FST::integer);
}

void TImportStandardPP_FST::setDigits(TElement* target, int column, const std::string& raw) {
    setWhole(target, column, raw, &TImportStandardPP_FST::digits);
}

void TImportStandardPP_FST::setWhole(TElement* target, int column, const std::string& raw,
                                     bool (TImportStandardPP_FST::*read)(const std::string&, const char*,
                                                                         int32_t&)) {
    if (!target) return;
    const char* name = columnName(column);
    const size_t bad = badValues_.size(), large = outOfRange_.size();
    int32_t n = 0;
    if ((this->*read)(raw, name, n)) {
        if (inDeclaredRange(*target, column, n, raw)) set(target, name, n);
        return;
    }
    // A value that is none, or that no integer field holds, leaves the property as it was (a
    // storey's age that stays 0 makes a clearing): its entry says what the property keeps.
    std::vector<std::string>& entries = badValues_.size() > bad ? badValues_ : outOfRange_;
    if (entries.size() > (&entries == &badValues_ ? bad : large))
        entries.back() =
            framework_messages::StoredInstead(entries.back(), GetPropertyTextByName(*target, name));
}

std::string TImportStandardPP_FST::integerPieces(const std::string& list, int listColumn, ClassRef rows) {
    const char* column = columnName(listColumn);
    std::string checked;
    bool first = true;
    for (const std::string& piece : splitString(list, oddelovac_)) {
        if (!first) checked += oddelovac_;
        first = false;
        int32_t n = 0;
        ExchangeInteger read = piece.empty() ? ExchangeInteger::Integer : readFieldInteger(piece, n);
        if (read == ExchangeInteger::Integer && rows && !rangedColumn(listColumn).holds(rows, n))
            read = ExchangeInteger::OutOfRange;
        if (read == ExchangeInteger::Integer) {
            checked += piece;
            continue;
        }
        const std::string entry =
            import_messages::StoredAsZero(import_messages::BadValueEntry(column, piece));
        (read == ExchangeInteger::OutOfRange ? outOfRange_ : badValues_).push_back(entry);
        checked += "0";
    }
    return checked;
}

void TImportStandardPP_FST::set(TElement* target, const char* property, const std::string& value) {
    if (!target) return;
    const PropInfo* p = target->ClassType()->FindProperty(property);
    if (!p || !p->canWrite()) return;
    // A text the property refuses is told with the record, never in a box of the property's own.
    if (FillPropertyFromText(*target, *p, value) == TextFill::Refused)
        badValues_.push_back(import_messages::BadValueEntry(property, value));
}

void TImportStandardPP_FST::set(TElement* target, const char* property, int32_t value) {
    if (!target) return;
    const PropInfo* p = target->ClassType()->FindProperty(property);
    if (!p || !p->canWrite()) return;
    if (p->kind == TypeKind::tkFloat)
        SetPropValue(*target, *p, static_cast<double>(value));
    else if (p->isOrdinal())
        SetPropValue(*target, *p, static_cast<int64_t>(value));
    else
        set(target, property, std::to_string(value));
}

void TImportStandardPP_FST::set(TElement* target, const char* property, double value) {
    if (!target) return;
    const PropInfo* p = target->ClassType()->FindProperty(property);
    if (!p || !p->canWrite()) return;
    if (p->kind == TypeKind::tkFloat)
        SetPropValue(*target, *p, value);
    else
        set(target, property, FloatToStr(value));
}

int TImportStandardPP_FST::recordLine() {
    auto* reader = dynamic_cast<TPrenasecZeStandarduData*>(GetInput());
    return reader ? reader->LineOfRecord() : 0;
}

void TImportStandardPP_FST::reportBadValues() {
    // The first few entries, and how many more: a record of hundreds keeps its box on the screen.
    auto joined = [](const std::vector<std::string>& entries) {
        constexpr size_t kShown = 5;
        std::string list;
        for (size_t i = 0; i < entries.size() && i < kShown; ++i)
            list += (list.empty() ? "" : ", ") + entries[i];
        if (entries.size() > kShown)
            list += import_messages::AndMore(static_cast<int64_t>(entries.size() - kShown));
        return list;
    };
    if (!badValues_.empty())
        loadMessages().add(NoteKind::ValueRefused,
                           import_messages::NotIntegers(JmenoTextFile, recordLine(), joined(badValues_)));
    if (!outOfRange_.empty())
        loadMessages().add(NoteKind::ValueRefused, import_messages::ValuesOutOfRange(
                                                       JmenoTextFile, recordLine(), joined(outOfRange_)));
    if (!notNumbers_.empty())
        loadMessages().add(NoteKind::ValueRefused,
                           import_messages::NotNumbers(JmenoTextFile, recordLine(), joined(notNumbers_)));
    if (!notDigits_.empty())
        loadMessages().add(NoteKind::ValueRefused,
                           import_messages::NotDigits(JmenoTextFile, recordLine(), joined(notDigits_)));
    badValues_.clear();
    outOfRange_.clear();
    notNumbers_.clear();
    notDigits_.clear();
}

void TImportStandardPP_FST::leaveOutRepeatedSpecies() {
    auto* row = dynamic_cast<TDrevina*>(ObjectFromHandle(newSpecies_));
    newSpecies_ = 0;
    TEtaz* e = row ? row->OwnerEtaz() : nullptr;
    // The kind is known once the loading pass has read the row's PROC_SOUS.
    const TDrevina* kept = e ? e->SpeciesRowOf(row->GetDR_ZKR(), row->PROC_SOUS == 100, row) : nullptr;
    if (!kept) return;
    loadMessages().add(NoteKind::RepeatedSpecies,
                       import_messages::InRecord(JmenoTextFile, recordLine(),
                                                 model_messages::RepeatedSpecies(kept->GetCeleOznaceni())));
    TDrevinaMN* rows = e->GetDrevinaMN();
    rows->SetAktualniPrvek(nullptr);
    rows->FreeElement(row);
}

void TImportStandardPP_FST::tellCategoryWithoutRow(TPorost& stand) {
    // The stand's category as the computation derives it: one that table 1 has no row for puts
    // the stand's area in the row without a category. Told once a code per file.
    GroupClass c;
    TFVypoc::DeriveCategory(stand, c);
    static const CategoryRowList rows;
    if (trim(c.CategoryCode).empty() || rows.IndexOf(c.CategoryCode) != 0) return;
    if (categoriesTold_.insert(c.CategoryCode).second)
        loadMessages().add(import_messages::CategoryWithoutRow(JmenoTextFile, recordLine(), c.CategoryCode));
}

// ---- Targets ----

TLHC* TImportStandardPP_FST::header() {
    return header_;
}

// The current element of a level: found anew in the setting pass, which changes what is current,
// and once per loading pass, which does not.
namespace {
template <class T> T* currentOf(bool settingPass, T*& kept, TLHC& unit, T* (*find)(TLHC&)) {
    if (!settingPass && kept) return kept;
    T* found = find(unit);
    if (!settingPass) kept = found;
    return found;
}
} // namespace

TPorost* TImportStandardPP_FST::stand() {
    return currentOf(Nastavuj, stand_, *header(), CurrentStandOfUnit);
}

TPorostniSkupina* TImportStandardPP_FST::group() {
    return currentOf(Nastavuj, group_, *header(), CurrentStandGroupOfUnit);
}

TEtaz* TImportStandardPP_FST::storey() {
    return currentOf(Nastavuj, storey_, *header(), CurrentStoreyOfUnit);
}

TDrevina* TImportStandardPP_FST::species() {
    TEtaz* e = storey();
    return e ? dynamic_cast<TDrevina*>(e->GetDrevinaMN()->AktualniPrvek()) : nullptr;
}

TJinyPozemek* TImportStandardPP_FST::otherLand() {
    return currentOf(Nastavuj, otherLand_, *header(), CurrentOtherLandOfUnit);
}

TBezlesi* TImportStandardPP_FST::nonForest() {
    return currentOf(Nastavuj, nonForest_, *header(), CurrentNonForestOfUnit);
}

TElement* TImportStandardPP_FST::landTarget() {
    if (isFile("JP.FST")) return otherLand();
    if (isFile("PP.FST") || isFile("PSK.FST")) return group();
    if (isFile("BZL.FST")) return nonForest();
    return nullptr;
}

// ---- The setting pass: unit header and identity ----

void TImportStandardPP_FST::setting(int column, const std::string& raw) {
    TLHC* lhc = header();
    int32_t n = 0;
    switch (column) {
    // The unit's code is a digits field too: what is not a digit is told with the number read.
    case cLHC_KOD:
        setDigits(lhc, column, raw);
        lhc->PUVOD_DAT = PUVOD_DAT_PP;
        return;
    // The maximum fellings are digits fields: what is not a digit, and a value outside the range,
    // is told as in the other records.
    case cETAT_TV:
    case cETAT_TO:
    case cETAT_TVYB:
        setDigits(lhc, column, raw);
        return;
    case cTEZ_PROC:
    case cNOR_PAS:
    case cLHC_PN_PRO:
    case cLHC_IND:
    case cLHC_MAX:
        setInteger(lhc, column, raw);
        return;
    case cLHP_OD:
    case cLHP_DO:
    case cLHP_Z_OD:
    case cLHP_Z_DO:
    case cLHP_Z_TAX:
    case cLHP_TAX:
    case cLHP_LIC:
    case cLHP_Z_LIC:
        set(lhc, columnName(column), text(raw));
        return;
    case cLHC_NAZ:
        lhc->LHC_NAZ = ExchangeLettersToUtf8(raw);
        return;
    case cMVYCH_DO40:
        setNumber(lhc, column, raw);
        return;
    case cODD: {
        // An empty number reads as compartment 0, which no planner means: told with the record.
        if (RemoveBlanks(raw).empty())
            loadMessages().add(NoteKind::CompartmentZero,
                               import_messages::CompartmentNumberEmpty(JmenoTextFile, recordLine()));
        if (!integer(raw, "ODD", n)) return;
        if (!NevytvaretNoveOddeleni) {
            TOddeleniMN* compartments = lhc->GetOddeleniMN();
            if (compartments->GetJmenoAktualnihoPrvku() != std::to_string(n))
                compartments->SetNovyNeboAktualniPrvek(std::to_string(n));
        }
        if (TOddeleni* c = CurrentCompartmentOfUnit(*lhc)) c->SetODD(n);
        return;
    }
    case cDIL: {
        const std::string v = text(raw);
        TOddeleni* c = CurrentCompartmentOfUnit(*lhc);
        c->GetDilecMN()->SetNovyNeboAktualniPrvek(v);
        if (TDilec* d = c->GetDilec()) d->SetDIL(v);
        return;
    }
    case cPOR: {
        const std::string v = text(raw);
        TDilec* d = CurrentSubCompartmentOfUnit(*lhc);
        d->GetPorostMN()->SetNovyNeboAktualniPrvek(v);
        if (TPorost* p = d->GetPorost()) p->SetPOR(v);
        return;
    }
    case cPSK: {
        const std::string code = NormalizeDesignationPath(text(raw));
        TPorost* p = stand();
        p->GetPorostniSkupinaMN()->SetNovyNeboAktualniPrvek(code);
        if (TPorostniSkupina* g = p->GetPorostniSkupina())
            if (std::optional<std::string> refused = g->TrySetPSK(code)) loadMessages().add(*refused);
        return;
    }
    case cETAZ: {
        const std::string v = text(raw);
        TPorostniSkupina* g = group();
        g->GetEtazMN()->SetNovyNeboAktualniPrvek(v);
        if (TEtaz* e = g->GetEtaz()) e->SetETAZ(v);
        return;
    }
    case cDR_ZKR: {
        const std::string v = text(raw);
        TDrevinaMN* rows = storey()->GetDrevinaMN();
        if (v.empty()) {
            rows->SetAktualniPrvek(nullptr);
            return;
        }
        rows->SetNovyPrvekVzdy(v);
        if (auto* d = dynamic_cast<TDrevina*>(rows->AktualniPrvek())) {
            d->SetDR_ZKR(v);
            newSpecies_ = ObjectHandle(d);
        }
        return;
    }
    case cBZL: {
        TBezlesiMN* lands = stand()->GetBezlesiMN();
        lands->SetNovyPrvekVzdy(text(raw));
        if (integer(raw, "BZL", n)) set(lands->AktualniPrvek(), "BZL", n);
        return;
    }
    case cJP: {
        TPorost* p = stand();
        if (p->GetPOR().empty()) p->SetPOR("-");
        if (TDilec* d = p->OwnerDilec(); d && d->GetDIL().empty()) d->SetDIL("-");
        TJinyPozemekMN* lands = p->GetJinyPozemekMN();
        lands->SetNovyPrvekVzdy(text(raw));
        if (integer(raw, "JP", n)) set(lands->AktualniPrvek(), "JP", n);
        return;
    }
    default:
        return;
    }
}

// ---- The loading pass: attributes ----

void TImportStandardPP_FST::loading(int column, const std::string& raw) {
    const char* name = columnName(column);
    int32_t n = 0;
    switch (column) {
    // The stand.
    case cSDR_POR:
    case cPAS_OHR:
    case cLES_OBL:
        set(stand(), name, text(raw));
        return;
    case cZVL_STATUT: {
        // The first special-status entry; a non-blank value makes one when there is none.
        TPorost* p = stand();
        const std::string v = text(raw);
        if (p->HasProperty("ZVL_STATUT")) {
            set(p, "ZVL_STATUT", v);
            return;
        }
        TZvlStMN* statuses = p->GetZvlStMN();
        if (statuses->GetCount() == 0) {
            if (trim(v).empty()) return;
            statuses->SetNovyPrvekVzdy(v);
        }
        set(statuses->GetElement(0), "ZVL_STATUT", v);
        return;
    }
    case cKAT_SPEC:
        if (integer(raw, name, n)) set(stand(), name, n);
        return;
    case cOLH:
        set(stand(), "OLH_98n", text(raw));
        return;
    case cPOR_TEXT: {
        // Only the first text of a stand is kept.
        TPorost* p = stand();
        if (p->POR_TEXT.empty()) p->POR_TEXT.push_back(ExchangeLettersToUtf8(raw));
        return;
    }
    case cMAJ_KOD:
    case cMAJ_DRUH: {
        const bool applies = isFile("PP.FST") || isFile("PSK.FST") || isFile("BZL.FST") ||
                             (isFile("JP.FST") && unit_->StoredDataKind() == DataKindExchange1);
        if (!applies) return;
        if (column == cMAJ_KOD)
            set(stand(), name, RemoveBlanksOrZero(text(raw)));
        else if (integer(raw, name, n))
            set(stand(), name, n);
        return;
    }
    // The stand group.
    case cPSK_P0:
    case cPSK_V:
    case cPSK_P:
        setNumber(group(), column, raw);
        return;
    case cSLT:
    case cTER_TYP:
    case cLT:
    case cDAN:
        set(group(), name, text(raw));
        return;
    case cPRIB_VZD:
    case cHOSP_ZP:
        if (integer(raw, name, n)) set(group(), name, n);
        return;
    case cPSK_TEXT:
        set(group(), name, ExchangeLettersToUtf8(raw));
        return;
    case cETAZ_TEXT:
        // Appended for every record that carries a storey text; an empty value carries none.
        if (!raw.empty()) group()->PSK_TEXT += " ETÁŽ: " + ExchangeLettersToUtf8(raw);
        return;
    // The storey.
    case cETAZ_PS:
    case cETAZ_PP:
    case cPRO_P:
    case cTV_P:
    case cTO_P:
    case cTVYB_P:
        setNumber(storey(), column, raw);
        return;
    case cVEK:
    case cHS:
    case cOBMYTI:
    case cOBN_DOBA:
    case cPOC_OBNOVY:
    case cZAKM:
    case cM_Z_ZASOBY:
    case cM_TEZ_PROC:
        setInteger(storey(), column, raw);
        return;
    case cPRO_POC:
    case cTV_POC:
        setDigits(storey(), column, raw);
        return;
    case cODVOZ_TEZ:
    case cHOSP_TV:
    case cPRO_NAL:
    case cTV_NAL:
    case cTO_NAL:
    case cTO_DUVOD:
    case cTO_ZPUSOB:
    case cTVYB_NAL:
        set(storey(), name, text(raw));
        return;
    case cMZD:
        // An empty share is none (-1); any other must be an integer, as the other integer columns.
        if (RemoveBlanks(raw).empty())
            set(storey(), "MZDs", std::string());
        else if (integer(raw, name, n))
            set(storey(), "MZDs", std::to_string(n));
        return;
    // Other land and non-forest land.
    case cJP_PUPFL:
        set(otherLand(), name, text(raw));
        return;
    case cJP_P0:
    case cJP_P:
    case cJP_V:
        setNumber(otherLand(), column, raw);
        return;
    case cJP_VYUZ:
    case cJP_DRUH:
        set(otherLand(), name, ExchangeLettersToUtf8(raw));
        return;
    case cDRUH_POZ:
        if (isFile("JP.FST")) set(otherLand(), name, text(raw));
        return;
    case cBZL_P0:
    case cBZL_P:
    case cBZL_V:
        setNumber(nonForest(), column, raw);
        return;
    case cBZL_VYUZ:
    case cBZL_DRUH:
        set(nonForest(), name, ExchangeLettersToUtf8(raw));
        return;
    // Land columns by the file.
    case cKVAL_P:
        if (landTarget() && digits(raw, name, n)) set(landTarget(), name, n);
        return;
    case cKAT_PAR_KOD:
        if (landTarget() && integer(raw, name, n)) set(landTarget(), name, n);
        return;
    case cKU_KOD:
        setInteger(landTarget(), column, raw);
        return;
    case cLES_URAD:
        if (TElement* t = landTarget(); t && integer(raw, name, n))
            set(t, t->HasProperty("LES_URAD") ? "LES_URAD" : "LLES_URAD", n);
        return;
    // The species row, when the storey has a current one.
    case cDR_PUVOD:
    case cGEN_KLAS:
    case cVYB_STR:
    case cDR_KVAL:
    case cIMISE:
        if (TDrevina* d = species()) set(d, name, text(raw));
        return;
    case cZAST:
    case cVYSKA:
    case cTLOUSTKA:
    case cPROC_SOUS:
    case cDR_TV:
    case cDR_TO:
        setDigits(species(), column, raw);
        return;
    case cBON_R:
    case cDR_TVYB:
    case cBON_A:
    case cDR_ZAS_TAB:
    case cDR_ZAS_HA:
    case cDR_ZAS_CEL:
        setInteger(species(), column, raw);
        return;
    default:
        multiValued(column, raw);
        return;
    }
}

void TImportStandardPP_FST::multiValued(int column, const std::string& raw) {
    const std::string v = text(raw);
    const char sep = oddelovac_;
    switch (column) {
    case cKATEGORIE:
    case cORG_UROVEN: {
        TPorost* p = stand();
        TLesniMnozina* entries = column == cKATEGORIE ? static_cast<TLesniMnozina*>(p->GetKategorie1MN())
                                                      : static_cast<TLesniMnozina*>(p->GetOrg_UrovenMN());
        entries->SetNamesFromList(v, sep);
        // The categories are codes; the organisation levels are integers.
        entries->SetPropertyFromList(columnName(column),
                                     column == cKATEGORIE ? v : integerPieces(v, cORG_UROVEN), sep);
        if (column == cKATEGORIE) tellCategoryWithoutRow(*p);
        return;
    }
    case cZAL_DR: {
        if (v.empty()) return;
        TEtaz* e = storey();
        TZalesneniMN* rows = e->GetZalesneniMN();
        rows->SetNamesFromList(v, sep);
        rows->SetPropertyFromList("ZAL_DR", v, sep);
        if (rows->GetCount() < 1) return;
        std::string kind = rows->GetElement(0)->GetPropertyAsString("ZAL_DRUH");
        if (trim(kind).empty()) kind = e->GetZAL_DRUH();
        rows->SetPropertyOfAll("ZAL_DRUH", kind);
        return;
    }
    case cZAL_DRUH: {
        if (v.empty()) return;
        TEtaz* e = storey();
        TZalesneniMN* rows = e->GetZalesneniMN();
        if (rows->GetCount() == 0)
            e->SetZAL_DRUH(v);
        else
            rows->SetPropertyFromList("ZAL_DRUH", v, sep);
        return;
    }
    case cZAL_P: {
        TEtaz* e = storey();
        TZalesneniMN* rows = e->GetZalesneniMN();
        // A list, which as a whole reads as no number, gives each row the area of its piece. Each
        // area of the list must fit, as the total does: an area out of range sets none; a piece that
        // is no number is an area of 0, and so is a negative one (told).
        if (v.find(sep) != std::string::npos) {
            const size_t told = notNumbers_.size();
            std::string areas;
            for (const std::string& piece : splitString(RemoveBlanks(v), sep)) {
                double x = 0;
                if (!numberInRange(piece, "ZAL_P", x)) {
                    notNumbers_.resize(told);
                    return;
                }
                const ValueRange* range = rowArea_.range(TZalesneni::StaticClass());
                if (range && x > range->high) {
                    outOfRange_.push_back(import_messages::BadValueEntry("ZAL_P", text(piece)));
                    notNumbers_.resize(told);
                    return;
                }
                const bool negative = range && !range->holds(x);
                if (negative)
                    outOfRange_.push_back(
                        import_messages::StoredAsZero(import_messages::BadValueEntry("ZAL_P", piece)));
                areas += (negative ? std::string("0") : piece) + sep;
            }
            areas.pop_back();
            rows->SetPropertyFromList("ZAL_P", areas, sep);
            return;
        }
        double total = 0;
        if (!numberInRange(raw, "ZAL_P", total) || !inDeclaredRange(*e, cZAL_P, total, raw)) return;
        if (total > 0.001) rows->SetPropertyFromList("ZAL_P", v, sep);
        // One area for several rows is the storey's total, split by the rows' shares.
        if (!v.empty() && rows->GetCount() > 1) rows->SetPlochaZalesneni(total);
        return;
    }
    case cZAL_DR_P: {
        const std::string shares = RemoveBlanks(v);
        if (shares == "0") return;
        TZalesneniMN* rows = storey()->GetZalesneniMN();
        const std::string checked = integerPieces(shares, cZAL_DR_P, TZalesneni::StaticClass());
        // Shares that sum above 100 % would give a row a negative area in the split below.
        int64_t sum = 0;
        for (const std::string& piece : splitString(checked, sep)) sum += DigitsToInt(piece);
        if (sum > 100) {
            outOfRange_.push_back(
                framework_messages::SharesAboveHundred(import_messages::BadValueEntry("ZAL_DR_P", v), sum));
            return;
        }
        rows->SetPropertyFromList("ZAL_DR_P", checked, sep);
        rows->SetPlochaZalesneni(rows->GetPlochaZalesneni());
        return;
    }
    case cPOSKOZ_D: {
        TDrevina* d = species();
        if (v.empty() || !d) return;
        TPoskozeniMN* rows = d->GetPoskozeniMN();
        rows->SetNamesFromList(v, sep);
        rows->SetPropertyFromList("POSKOZ_D", integerPieces(v, cPOSKOZ_D), sep);
        return;
    }
    case cPOSKOZ_R: {
        TDrevina* d = species();
        if (v.empty() || !d) return;
        // A degree that is no integer, or whose tenfold value (the stored one) does not fit, is told
        // and leaves its damage row as it was; the readable degrees are set, piece by piece.
        const std::string degrees = RemoveBlanks(v);
        const std::vector<std::string> pieces = splitString(degrees, sep);
        auto readable = [](const std::string& piece) {
            int32_t degree = 0;
            return ParseExchangeInteger(piece, degree) && int64_t{degree} * 10 <= INT32_MAX &&
                   int64_t{degree} * 10 >= INT32_MIN;
        };
        bool allReadable = true;
        for (const std::string& piece : pieces)
            allReadable = allReadable && (piece.empty() || readable(piece));
        TPoskozeniMN* rows = d->GetPoskozeniMN();
        if (allReadable) {
            rows->SetPropertyFromList("POSKOZ_R10", degrees, sep);
            return;
        }
        loadMessages().add(NoteKind::ValueRefused,
                           import_messages::DamageDegreeFailed(JmenoTextFile, recordLine(), v));
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (pieces[i].empty() || !readable(pieces[i])) continue;
            while (rows->GetCount() <= static_cast<int>(i)) rows->SetNovyPrvekVzdy(std::to_string(i + 1));
            rows->GetElement(static_cast<int>(i))->SetPropertyAsString("POSKOZ_R10", pieces[i]);
        }
        return;
    }
    default:
        return;
    }
}

} // namespace ruxa
