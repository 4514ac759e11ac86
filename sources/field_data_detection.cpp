// How detection recognises the field-data Paradox databases (kinds 1 and 2, the test that the 97
// and 98 loaders share): OST_POZ.DB in the folder, the structure told by LHC.DB, the storey table
// checked for the column of the 98 structure in its current form. The tables are only read: the
// lock files of the folder are another program's business and stay.

#include "codelists/number_helpers.h"
#include "model/unit_levels.h"
#include "platform/db/db.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/paradox/paradox.h"
#include "sources/field_data98.h"
#include "sources/field_data_loading.h"
#include "sources/forest_unit.h"
#include "sources/sources_messages.h"

namespace ruxa {

namespace {

// Opens a table of the folder read-only by its path; nothing in the folder is written or locked.
std::unique_ptr<db::Table> openReadOnly(const std::string& folder, const std::string& name) {
    auto t = std::make_unique<db::Table>(folder, name);
    t->setReadOnly(true);
    t->open();
    return t;
}

class FieldDataDetection : public SourceDetection {
public:
    int order() const override { return DetectFieldData; }

    std::optional<int> recognise(DetectedFolder& folder) const override {
        if (!fileExists(joinPath(folder.dir, "OST_POZ.DB"))) return std::nullopt;
        // The protected tables open with the session password, a setting of the installation.
        const std::string password =
            folder.ini.readString("Database", "HesloChranenychTabulek", kDefaultParadoxPassword);
        db::session().removePassword(password);
        db::session().addPassword(password);
        int kind = DataKindNone;
        std::string table = "LHC.DB";
        try {
            {
                auto lhc = openReadOnly(folder.dir, table);
                kind = lhc->hasField("LHC_PN_PRO") ? DataKindFieldData98 : DataKindFieldData97;
                lhc->first();
                folder.unit.GetLHC()->LHC_KOD =
                    lhc->eof() ? 0 : DigitsToInt(lhc->field("LHC_KOD").asString());
            }
            table = "ETAZ.DB";
            auto etaz = openReadOnly(folder.dir, table);
            if (!etaz->hasField("PODIL_ET") && !folder.skipCompatCheck) {
                dialogs().showMessage(sources_messages::NotCompatible());
                kind = DataKindNone;
            }
        } catch (const std::exception& e) {
            // What is wrong with a damaged table, or why it did not open, in Czech.
            const auto* d = dynamic_cast<const db::DbError*>(&e);
            const std::string why = !d ? e.what()
                                    : d->fault == db::DbError::Fault::Unreadable && !d->reason.empty()
                                        ? d->reason
                                        : TableNotOpenedReason(*d);
            dialogs().showMessage(sources_messages::TableUnreadable(table, why));
            kind = DataKindNone;
        }
        if (kind != DataKindNone && folder.writeManagerNe)
            folder.ini.writeString("DATABASE", "MANAGER", "NE");
        return kind;
    }
};

} // namespace

namespace field_data {

const SourceDetection& FieldDataDetectionTest() {
    static const FieldDataDetection detection;
    return detection;
}

} // namespace field_data
} // namespace ruxa
