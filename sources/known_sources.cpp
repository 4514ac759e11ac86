/*
 * Keeps a short list of the data folders picked, one element per folder with its unit and the time
 * of the pick. LoadKnownSources gives the caller a set to own; RecordChosenSource changes that
 * same set and then saves it. The negated time property lets a search for the maximum find the
 * oldest pick. The registration function enters these classes along with both field-data loaders.
 */
#include "sources/known_sources.h"
#include "sources/load97.h"
#include "sources/load98.h"

#include "framework/kadex_classes.h"
#include "model/element_files.h"
#include "model/model_classes.h"
#include "model/record_view.h"
#include "platform/db/db.h"
#include "platform/files.h"
#include "platform/text.h"
#include "sources/cursor_rules.h"
#include "sources/map_blocks.h"

namespace ruxa {

RUXA_DEFINE_CLASS(TZdroje, TObecnyLesniPrvek, "Sp_vyhso")

void TZdroje::DeclareProperties(ClassBuilder& b) {
    using T = TZdroje;
    b.Integer("LHC_KOD", &T::LHC_KOD);
    b.String("LHC_NAZ", &T::LHC_NAZ);
    b.String("ZDROJ_ADR", &T::ZDROJ_ADR);
    b.Float("MDateTime", &T::MDateTime);
    b.String("SDateTime", &T::GetSDateTime).NotStored();
    b.Float("DateTimeJakoMinusFloat", &T::GetDateTimeJakoMinusFloat).NotStored();
}

std::string TZdroje::GetSDateTime() const {
    return MDateTime == 0 ? std::string() : formatDateTime(MDateTime);
}

RUXA_DEFINE_CLASS(TZdrojeMN, TLesniMnozina, "Sp_vyhso")

void TZdrojeMN::DeclareProperties(ClassBuilder&) {}

TZdrojeMN::TZdrojeMN() {
    SetElementClass(TZdroje::StaticClass());
    PredponaName = "Zdroje";
}

std::unique_ptr<TZdrojeMN> LoadKnownSources(const std::string& file) {
    if (fileExists(file)) {
        std::unique_ptr<TOwnerEntity> loaded = LoadElementFile(file, false);
        // Ownership moves to the new pointer only when the cast succeeds. A set of another class
        // stays with `loaded`, is freed there, and the caller gets an empty set.
        if (auto* set = dynamic_cast<TZdrojeMN*>(loaded.get())) {
            loaded.release();
            return std::unique_ptr<TZdrojeMN>(set);
        }
    }
    return std::make_unique<TZdrojeMN>();
}

bool RecordChosenSource(TZdrojeMN& sources, const std::string& chosen, const std::string& file,
                        DateTime when) {
    const std::string folder = trim(chosen);
    const std::string key = upperCase(folder);
    TZdroje* entry = nullptr;
    for (TElement* e : sources.Elements())
        if (auto* z = dynamic_cast<TZdroje*>(e); z && upperCase(trim(z->ZDROJ_ADR)) == key) {
            entry = z;
            break;
        }
    const std::string table = joinPath(folder, "LHC.DB");
    if (!fileExists(table)) return false; // returned as the answer, but not recorded
    int32_t code = 0;
    std::string name;
    // The row is read before an entry is made or changed, so a table that fails to open leaves the
    // set as it was. A table without rows is still recorded, with code 0 and no name.
    try {
        db::Table t(folder, "LHC.DB");
        t.setReadOnly(true);
        t.open();
        t.first();
        if (!t.eof()) {
            code = static_cast<int32_t>(t.field("LHC_KOD").asInteger());
            name = t.field("LHC_NAZ").asString();
        }
    } catch (const std::exception&) {
        return false;
    }
    if (!entry) {
        if (sources.GetCount() < kMaxKnownSources) {
            entry = new TZdroje;
            // With 1, 2 and 4 taken, the loop stops at 3.
            int free = 1; // the first number no entry is named with
            while (sources.ElementByName(sources.PrefixedName(std::to_string(free)))) ++free;
            entry->SetName(std::to_string(free));
            sources.SetNextElement(entry);
        } else {
            // The largest negated time is the oldest: for times 45000 and 45010, -45000 exceeds
            // -45010, so the entry of 45000 is reused and keeps its name.
            entry = dynamic_cast<TZdroje*>(sources.ElementWithMaxValue("DateTimeJakoMinusFloat"));
        }
        if (!entry) return false;
        entry->ZDROJ_ADR = folder;
    }
    entry->LHC_KOD = code;
    entry->LHC_NAZ = name;
    entry->MDateTime = when;
    // The entry in memory keeps its new values even when this returns false.
    return SaveSetWithBackups(sources, file, 0);
}

void registerSourcesClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    registerModelClasses();
    RegisterKadexClass(TZdroje::StaticClass());
    RegisterKadexClass(TZdrojeMN::StaticClass());
    registerMapBlockClasses();
    registerCursorRuleClasses();
    SetFlatRecordFactory([](TLHC* unit) { return MakeRecordView(unit); });
    registerFieldData98Loader();
    registerFieldData97Loader();
}

} // namespace ruxa
