/*
 * Gives the forest unit its lazily made children, the folder and file paths derived from how it
 * was loaded, and the loader that matches its data kind. LoadLHCHeader asks that loader for the
 * header and notes a load way in JakBylNacten; the data folder, the PHS folder and the
 * standard-field lists then depend on that text, so they give their field-data answers only once
 * it holds one of the two Paradox values. Linked headers and loaded lists are kept as object
 * handles and looked up again at each use. Two free functions for compartment numbers and one for
 * plan-record file names close the unit.
 */
#include "sources/forest_unit.h"

#include <algorithm>
#include <optional>
#include <tuple>

#include "codelists/ciselnik.h"
#include "framework/small_tools.h"
#include "framework/string_lists.h"
#include "model/code_list_elements.h"
#include "model/unit_levels.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/ini_file.h"
#include "platform/text.h"
#include "sources/load_messages.h"
#include "sources/source_paths.h"
#include "sources/source_reader.h"
#include "sources/sources_messages.h"

namespace ruxa {

namespace {
constexpr const char* kUnit = "LesniCelek";
// JakBylNacten is compared with these texts exactly, and it is also published as a property, so a
// changed spelling alters both the tests below and what readers of the property see.
constexpr const char* kVun97 = "Vun97-Paradox";
constexpr const char* kVun98 = "Vun98-Paradox";
constexpr const char* kLhp160 = "LHP160";

// The nine standard-field lists: property slot, ini section, element name, and whether reading it
// from a source that is no Paradox one is told.
struct StandardList {
    const char* section;
    const char* name;
    bool tell;
};
// The position in this table is the slot number: the getters pass it on and standardList keeps the
// loaded list's handle under the same index. Entry 0 must stay the export list, because slot 0 has
// its own choice of ini file.
constexpr StandardList kStandardLists[9] = {
    {"PolozkyStandardu_ExportDoStandardu", "SeznamExportStandard", true},
    {"PolozkyStandarduPP_FST", "SeznamStandardPP_FST", true},
    {"PolozkyStandarduBZL_FST", "SeznamStandardBZL_FST", false},
    {"PolozkyStandarduCPP_FST", "SeznamStandardCPP_FST", false},
    {"PolozkyStandarduCPB_FST", "SeznamStandardCPB_FST", false},
    {"PolozkyStandarduCPJ_FST", "SeznamStandardCPJ_FST", false},
    {"PolozkyStandarduJP_FST", "SeznamStandardJP_FST", true},
    {"PolozkyStandarduOST_FST", "SeznamStandardOST_FST", true},
    {"PolozkyStandarduLHC_FST", "SeznamStandardLHC_FST", true},
};

} // namespace

RUXA_DEFINE_CLASS(TLesniCelek, TObecnyLesniPrvek, kUnit)

void TLesniCelek::DeclareProperties(ClassBuilder& b) {
    using T = TLesniCelek;
    b.Object("LHC", &T::GetLHC, &T::SetLHC).NotStored();
    b.String("JakBylNacten", &T::JakBylNacten).NotStored();
    b.String("adresarObecnychDatLHP", &T::adresarObecnychDatLHP).NotStored();
    b.String("AdresarStandardu", &T::AdresarStandardu).NotStored();
    b.String("AdresarIshulu", &T::GetAdresarIshulu).NotStored();
    b.String("AdrStandardIniFile", &T::AdrStandardIniFile).NotStored();
    b.String("AdresarTabulky_TBSepMaj", &T::GetAdresarTabulky_TBSepMaj).NotStored();
    b.String("ZdrojNazev", &T::GetZdrojNazev).NotStored();
    b.String("PHSNazev", &T::GetPHSNazev).NotStored();
    b.Object("TransforDleMajiteleMN", &T::GetTransforDleMajiteleMN).NotStored();
    // Reading one of these list properties runs its getter, which may load an ini section, add an
    // element to the unit or show a message.
    b.Object("SeznamStandardPP_FST", &T::GetSeznamStandardPP_FST).NotStored();
    b.Object("SeznamStandardBZL_FST", &T::GetSeznamStandardBZL_FST).NotStored();
    b.Object("SeznamStandardCPP_FST", &T::GetSeznamStandardCPP_FST).NotStored();
    b.Object("SeznamStandardCPB_FST", &T::GetSeznamStandardCPB_FST).NotStored();
    b.Object("SeznamStandardCPJ_FST", &T::GetSeznamStandardCPJ_FST).NotStored();
    b.Object("SeznamStandardJP_FST", &T::GetSeznamStandardJP_FST).NotStored();
    b.Object("SeznamStandardOST_FST", &T::GetSeznamStandardOST_FST).NotStored();
    b.Object("SeznamStandardLHC_FST", &T::GetSeznamStandardLHC_FST).NotStored();
    b.String("AdresarMapy", &T::GetAdresarMapy, &T::SetAdresarMapy).NotStored();
    b.Integer("stareOddeleni", &T::GetstareOddeleni).NotStored();
    b.Object("OddeleniABlokMapy", &T::GetOddeleniABlokMapyElement).NotStored();
    b.Object("OddDilPorSkABlokMapy", &T::GetOddDilPorSkABlokMapy).NotStored();
}

TLesniCelek::TLesniCelek() {
    NenacitatBarvy = true;
}

TLesniCelek::~TLesniCelek() {
    // The enterprise database's connection goes first, while the unit is whole.
    oraQstForm_.reset();
}

// The form is made by the enterprise database's reader and then owned by the unit. Without such a
// reader the result is nil, and the next call looks for the reader again.
SourceDataForm* TLesniCelek::GetOraQstForm() {
    if (!oraQstForm_)
        if (auto* reader =
                dynamic_cast<EnterpriseDatabaseReader*>(sourceReaders().find(DataKindEnterpriseOracle)))
            oraQstForm_ = reader->CreateOraQstForm();
    return oraQstForm_.get();
}

// ---- Children made on first use ----

TLHC* TLesniCelek::GetLHC() {
    // A linked header goes before the unit's own. When the handle no longer leads to a TLHC, the
    // call falls through to the own header instead of failing.
    if (lhcRef_)
        if (auto* set = dynamic_cast<TLHC*>(ObjectFromHandle(lhcRef_))) return set;
    return lhc_.ensure(*this);
}

// Only the handle is kept, so the unit does not take ownership of the header. Passing nil removes
// the link, and GetLHC goes back to the unit's own header.
void TLesniCelek::SetLHC(TLHC* header) {
    lhcRef_ = header ? ObjectHandle(header) : 0;
}

// Making the child changes the unit although the getter is const, hence the cast.
tciselnik* TLesniCelek::GetCiselnik() const {
    return ciselnik_.ensure(const_cast<TLesniCelek&>(*this));
}

TCiselKadex* TLesniCelek::GetCiselKadex() {
    // A root that is found but does not have this unit as an owner is not used; the unit then gets
    // a root of its own.
    if (TCiselKadex* root = GetciselKadexOwnEnt(); root && root->HasOwner(this)) return root;
    auto* root = new TCiselKadex();
    root->SetName("CiselKadex");
    SetNextElement(root);
    const std::string table = joinPath(programDir(), "ciselnik", "CisDokum.DB");
    // When the path cannot be resolved, the plain joined path is passed on, so the load is
    // attempted either way.
    root->LoadDecisionTypes(resolvePath(table).value_or(table));
    return root;
}

TLesniMnozina* TLesniCelek::GetTransforDleMajiteleMN() {
    // Without a linked unit-list item there is no transformation file: the set starts empty.
    return transformations_.ensure(*this, "TransforDleMajiteleMN");
}

// Replaces the whole set. The old one is freed and the holder cleared before anything else, so nil
// rows leave the unit without a set until GetTransforDleMajiteleMN makes an empty one.
void TLesniCelek::SetOwnerTransformations(std::unique_ptr<TLesniMnozina> rows) {
    if (TLesniMnozina* old = transformations_.get()) FreeElement(old);
    transformations_ = {};
    if (!rows) return;
    rows->SetName("TransforDleMajiteleMN");
    // Ownership passes from the unique_ptr to the unit here; the holder then takes up the set
    // under the name given just above.
    SetNextElement(rows.release());
    transformations_.adoptOrEnsure(*this, "TransforDleMajiteleMN");
}

// ---- Published texts ----

std::string TLesniCelek::GetAdresarIshulu() const {
    // The comparison ignores case but needs the backslash: "D:\lhp\Qst.ini" selects ISHULQST,
    // while a bare "qst.ini" selects ISHUL.
    if (upperCase(AdrStandardIniFile).find("\\QST.INI") != std::string::npos)
        return AdresarStandardu + "\\ISHULQST";
    return AdresarStandardu + "\\ISHUL";
}

std::string TLesniCelek::GetAdresarTabulky_TBSepMaj() const {
    int k = StoredDataKind();
    if (k == DataKindFieldData97 || k == DataKindFieldData98) return GetZdrojNazev() + "/TBSepMaj.DB";
    return {};
}

std::string TLesniCelek::GetZdrojNazev() const {
    // The Paradox back ends read their data folder from qev.ini [DATABASE] DATA ("PATH=<folder>").
    if (JakBylNacten == kVun97 || JakBylNacten == kVun98) {
        // The ini file is read at every call, so a changed folder is followed at once. A missing
        // DATA entry gives the default path written here; the general data folder steps in only
        // when the entry yields no folder.
        IniFile ini(qevIniPathForRead());
        std::string folder =
            folderOfPathParameter(ini.readString("DATABASE", "DATA", "path=\\zyp\\data\\zdroj"));
        return folder.empty() ? adresarObecnychDatLHP : folder;
    }
    // This text is no folder. Callers that build a path from the result must check the load way
    // first, as GetPHSNazev does.
    return "Pěkná blbost";
}

std::string TLesniCelek::GetPHSNazev() const {
    if (JakBylNacten != kVun97 && JakBylNacten != kVun98) return {};
    // The PHS database lies in the folder "PHS" beside the data folder.
    std::string data = excludeTrailingSeparator(toNativeSeparators(GetZdrojNazev()));
    // The trailing separator has to be gone by now, or the parent would be the data folder itself:
    // "D:\lhp\zdroj\" becomes "D:\lhp\zdroj", its parent is "D:\lhp" and the result "D:\lhp\PHS".
    // A bare folder name has no parent, so "." stands in.
    std::string parent = extractFileDir(data);
    return joinPath(parent.empty() ? "." : parent, "PHS");
}

int32_t TLesniCelek::GetstareOddeleni() {
    // Uses get rather than GetLHC, so that merely reading this property does not create a header.
    // Without an own or linked header the answer is -1.
    TLHC* header = lhc_.get();
    if (!header && lhcRef_) header = dynamic_cast<TLHC*>(ObjectFromHandle(lhcRef_));
    if (!header) return -1;
    std::string name = trim(replacedCompartment_);
    // Nine digits give at most 999999999, which fits int32_t, so stoi below cannot overflow. " 12
    // " gives 12; "12a", an empty text and ten digits give -1.
    if (name.empty() || name.size() > 9) return -1;
    for (char c : name)
        if (c < '0' || c > '9') return -1;
    return std::stoi(name);
}

// ---- Standard-field lists ----

TLesniStringListElement* TLesniCelek::standardList(const char* section, const char* name, bool tell,
                                                   int slot) const {
    // A list already loaded is returned before the load way is checked, so it stays available even
    // if JakBylNacten changes later. A handle that no longer gives a list leads to a new load.
    if (lists_[slot])
        if (auto* kept = dynamic_cast<TLesniStringListElement*>(ObjectFromHandle(lists_[slot]))) return kept;
    if (JakBylNacten != kVun97 && JakBylNacten != kVun98) {
        if (tell) dialogs().showMessage(sources_messages::UnknownLoadWay());
        return nullptr;
    }
    std::string file = AdrStandardIniFile;
    // Only the export list chooses its file: UnivExp.ini in the program folder first, then the
    // unit's QST.INI, then PHS.INI in the PHS folder. The other slots read AdrStandardIniFile.
    if (slot == 0) {
        std::string own = joinPath(programDir(), "UnivExp.ini");
        if (fileExists(own))
            file = own;
        else if (upperCase(AdrStandardIniFile).find("\\QST.INI") != std::string::npos) {
            // This also changes the unit's published path to upper case, not just the local copy,
            // in spite of the const method.
            const_cast<TLesniCelek*>(this)->AdrStandardIniFile = upperCase(AdrStandardIniFile);
            file = AdrStandardIniFile;
        } else
            file = joinPath(GetPHSNazev(), "PHS.INI");
    }
    TLesniStringListElement* list = nullptr;
    LoadIniSectionList(list, toNativeSeparators(file), section);
    // Nothing is remembered when no list comes back, so the next request tries the file again.
    if (!list) return nullptr;
    list->SetName(name);
    auto* self = const_cast<TLesniCelek*>(this);
    self->SetNextElement(list);
    lists_[slot] = ObjectHandle(list);
    return list;
}

// Written out instead of using the macro below because it is const and returns the general
// TElement type.
TElement* TLesniCelek::GetSeznamExportStandard() const {
    return standardList(kStandardLists[0].section, kStandardLists[0].name, kStandardLists[0].tell, 0);
}
#define RUXA_STANDARD_LIST(Getter, slot)                                                                     \
    TLesniStringListElement* TLesniCelek::Getter() {                                                         \
        return standardList(kStandardLists[slot].section, kStandardLists[slot].name,                         \
                            kStandardLists[slot].tell, slot);                                                \
    }
RUXA_STANDARD_LIST(GetSeznamStandardPP_FST, 1)
RUXA_STANDARD_LIST(GetSeznamStandardBZL_FST, 2)
RUXA_STANDARD_LIST(GetSeznamStandardCPP_FST, 3)
RUXA_STANDARD_LIST(GetSeznamStandardCPB_FST, 4)
RUXA_STANDARD_LIST(GetSeznamStandardCPJ_FST, 5)
RUXA_STANDARD_LIST(GetSeznamStandardJP_FST, 6)
RUXA_STANDARD_LIST(GetSeznamStandardOST_FST, 7)
RUXA_STANDARD_LIST(GetSeznamStandardLHC_FST, 8)
#undef RUXA_STANDARD_LIST

// ---- Loaders by kind ----

SourceReader* TLesniCelek::Reader() const {
    int k = StoredDataKind();
    if (k == DataKindNeverProduced || k == DataKindNone) return nullptr;
    SourceReader* r = sourceReaders().find(k);
    // The third exchange format falls back to the reader of the second when none is registered for
    // it. Other kinds without a reader give nil silently; ReaderOrTell is the variant with a
    // message.
    if (!r && k == DataKindExchange3) r = sourceReaders().find(DataKindExchange2);
    return r;
}

void TLesniCelek::SetWalkState(std::unique_ptr<SourceWalkState> state) {
    walkState_ = std::move(state);
}

SourceReader* TLesniCelek::ReaderOrTell() {
    int k = StoredDataKind();
    if (k == DataKindNeverProduced || k == DataKindNone) return nullptr;
    SourceReader* r = Reader();
    if (!r && !toldMissingLoader_) {
        // The flag is set before the box is shown and keeps later requests from showing it again.
        toldMissingLoader_ = true;
        dialogs().showMessage(sources_messages::NoLoaderForKind(k));
    }
    return r;
}

void TLesniCelek::LoadLHCHeader() {
    const int k = StoredDataKind();
    // Cleared first, so that a return without a loader does not leave the flag of an earlier load
    // standing.
    HeaderLoaded = false;
    SourceReader* reader = ReaderOrTell();
    if (!reader) return;
    TLHC* header = GetLHC();
    switch (k) {
    case DataKindPlanRecords:
        // The first record of the lowest file gives the header, before the start takes the unit's
        // code, name and validity; the first compartment reads it again.
        JakBylNacten = kLhp160;
        header->VerzeProPark1 = header->VerzeProLorvik = header->VerzeProBresk = header->VerzeProTormanov =
            false;
        break;
    case DataKindFieldData97:
    case DataKindFieldData98:
        // Must be set before GetZdrojNazev is called at the end, which would otherwise not return
        // a data folder. Kinds in the default branch keep the text they had.
        JakBylNacten = k == DataKindFieldData97 ? kVun97 : kVun98;
        if (k == DataKindFieldData97)
            header->VerzeProPark1 = header->VerzeProLorvik = header->VerzeProBresk =
                header->VerzeProTormanov = false;
        break;
    default:
        // The exchange-standard folders open and index their files; the databases connect and
        // let the planner pick the unit on this first request.
        break;
    }
    HeaderLoaded = reader->loadHeader(*this);
    const bool fieldData = k == DataKindFieldData97 || k == DataKindFieldData98;
    if (!HeaderLoaded && !reader->lastError().empty()) {
        // A field-data header that does not load refuses a run's walk (compartment_walk.cpp): the
        // box says that the run stopped.
        const bool refusesRun = fieldData && loadMessages().held();
        dialogs().showMessage(refusesRun
                                  ? reader->lastError() + " " + sources_messages::RunStoppedNotRecorded()
                                  : reader->lastError());
    }
    // Done even when the header failed to load, so the standard folder, and the ISHUL path built
    // from it, follow the data folder either way.
    if (fieldData) AdresarStandardu = GetZdrojNazev();
}

bool TLesniCelek::SaveLHCHeader(HeaderWrite what) {
    // Only the 98 structure takes the header back; its loader does the writing.
    if (StoredDataKind() != DataKindFieldData98) return false;
    // Stays false without a registered loader. Reader is used rather than ReaderOrTell, so a
    // missing loader shows no box during a save.
    bool stored = false;
    if (SourceReader* reader = Reader()) {
        stored = reader->saveHeader(*this, what);
        if (!stored && !reader->lastError().empty())
            loadMessages().addNotice(NoteKind::HeaderNotWritten, reader->lastError());
    }
    // The write's messages, with what the load left; kept to the end of a computation under way.
    loadMessages().flush();
    return stored;
}

// Trimming comes first, so the same number written with different surrounding blanks gives one
// padded text.
std::string PaddedCompartment(const std::string& number) {
    return padLeft(trim(number), 3);
}

void SortCompartmentNumbers(std::vector<std::string>& list) {
    auto key = [](const std::string& padded) {
        const std::optional<int32_t> n = parseInt(trim(padded));
        // Numbers come first, in order of value, then texts that are no number, in text order: 2,
        // 10, "A1". The text as third part settles the order of equal values written differently.
        return std::make_tuple(!n, n.value_or(0), padded);
    };
    std::sort(list.begin(), list.end(),
              [&](const std::string& a, const std::string& b) { return key(a) < key(b); });
    // Sorting has put equal texts side by side, which unique needs. Only identical texts are
    // merged; two spellings of one value both stay.
    list.erase(std::unique(list.begin(), list.end()), list.end());
}

bool ParseLHP160FileName(const std::string& name, int& code, int& number) {
    size_t dot = name.find('.');
    if (dot == std::string::npos) return false;
    std::string part = trim(name.substr(0, dot));
    std::string ext = name.substr(dot + 1);
    if (ext.empty()) return false;
    // The last character of the extension is dropped, and what precedes it is the number: "12.3X"
    // gives code 12 and number 3, while "12.3" leaves nothing and is refused.
    std::string seq = trim(ext.substr(0, ext.size() - 1));
    auto digits = [](const std::string& s) {
        if (s.empty() || s.size() > 9) return false;
        for (char c : s)
            if (c < '0' || c > '9') return false;
        return true;
    };
    // Both parts are checked before either output is written, so a refused name leaves code and
    // number untouched. The nine-digit limit keeps stoi within range.
    if (!digits(part) || !digits(seq)) return false;
    code = std::stoi(part);
    number = std::stoi(seq);
    return true;
}

} // namespace ruxa
