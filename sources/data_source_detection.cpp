// The detection of the data source of a plan data folder, and the keys of qev.ini it writes.
// The tests run in a fixed order and the last one that matches decides the kind.

#include <fstream>

#include "codelists/common_helpers.h"
#include "model/unit_levels.h"
#include "platform/db/db.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/paradox/paradox.h"
#include "platform/text.h"
#include "sources/directory_chooser.h"
#include "sources/forest_unit.h"
#include "sources/source_paths.h"
#include "sources/sources_messages.h"

namespace ruxa {

namespace {

// The shared flag that keeps the data modules from offering their data-folder dialog.
bool& noDataFolderDialog() {
    static bool flag = false;
    return flag;
}

// Whether the header of an exchange-standard data file names the column: line 3 holds the column
// count, the names follow one a line. A missing or unreadable file has no columns.
bool exchangeFileHasColumn(const std::string& path, const std::string& column) {
    auto resolved = resolvePath(path);
    if (!resolved) return false;
    std::ifstream in(*resolved, std::ios::binary);
    std::string line;
    for (int i = 0; i < 3; ++i)
        if (!std::getline(in, line)) return false;
    std::string digits;
    for (char c : line)
        if (c >= '0' && c <= '9') digits += c;
    if (digits.empty() || digits.size() > 9) return false;
    const int count = std::stoi(digits);
    for (int i = 0; i < count && std::getline(in, line); ++i) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (upperCase(trim(line)) == column) return true;
    }
    return false;
}

// The first line of a text file, trimmed; nullopt when it cannot be read.
std::optional<std::string> firstLine(const std::string& path) {
    auto resolved = resolvePath(path);
    if (!resolved) return std::nullopt;
    std::ifstream in(*resolved, std::ios::binary);
    if (!in) return std::nullopt;
    std::string line;
    if (!std::getline(in, line) && !in.eof()) return std::nullopt;
    return trim(line);
}

// Opens a table of the folder read-only by its path; nothing in the folder is written or locked.
std::unique_ptr<db::Table> openReadOnly(const std::string& folder, const std::string& name) {
    auto t = std::make_unique<db::Table>(folder, name);
    t->setReadOnly(true);
    t->open();
    return t;
}

} // namespace

bool DataModulesSkipFolderDialog() {
    return noDataFolderDialog();
}

void TLesniCelek::DetectDataSource(bool ShowNewDirButton, const std::string& DataDirIn, bool WriteManagerNe,
                                   bool SkipCompatCheck) {
    // qev.ini is written where it was read, or in the per-user folder when that one cannot be.
    const std::string readPath = qevIniPathForRead();
    const std::string writePath = qevIniPathForWrite();
    if (!sameText(readPath, writePath) && !fileExists(writePath))
        if (auto content = tryReadFile(readPath)) writeFileAtomic(writePath, *content);
    IniFile ini(writePath);

    std::string DataDir = DataDirIn;
    if (DataDir.empty()) {
        const std::string start = ini.readString("DATABASE", "DATA_OBECNE", "C:");
        DataDir = ChooseDirectory(ShowNewDirButton, localStartFolder(start),
                                  sources_messages::DetectionCaption(), "*.*", true, 0);
    }
    DataDir = trim(DataDir);
    if (DataDir.size() > 1 && (DataDir.back() == '\\' || DataDir.back() == '/')) DataDir.pop_back();
    if (DataDir.empty()) {
        SetDataKind(DataKindNone);
        return;
    }

    uint8_t kind = DataKindNone;
    if (DataDir == kAliasChosen) kind = DataKindAliasDatabase;
    if (DataDir.find("Qst-Oracle") != std::string::npos) kind = DataKindEnterpriseOracle;

    // 160-character records: <digits>.<digits>V; the first file's code is the unit's.
    if (DataDir != kNothingChosen && directoryExists(DataDir)) {
        bool haveReference = false;
        int reference = 0;
        for (const std::string& name : listFolder(DataDir, "*.*V")) {
            int code = 0, number = 0;
            if (!ParseLHP160FileName(name, code, number)) continue;
            if (!haveReference) {
                haveReference = true;
                reference = code;
                GetLHC()->LHC_KOD = code;
            } else if (code != reference) {
                dialogs().showMessage(sources_messages::TwoUnitCodes(DataDir, reference, code));
            }
            kind = DataKindPlanRecords;
        }
    }

    // Exchange-standard files.
    if (fileExists(joinPath(DataDir, "PP.FST"))) {
        if (exchangeFileHasColumn(joinPath(DataDir, "JP.FST"), "POR")) {
            const std::string catalogue = joinPath(DataDir, "KATALOG.FST");
            std::optional<std::string> line = firstLine(catalogue);
            if (!line) {
                // A missing catalogue is no 2000 one: the detection goes on.
                dialogs().showMessage(sources_messages::CatalogueUnreadable(catalogue));
                kind = DataKindExchange2;
            } else {
                kind = *line == "2000" ? DataKindExchange3 : DataKindExchange2;
            }
        } else {
            kind = DataKindExchange1;
        }
        AdresarStandardu = DataDir;
    }

    // Field-data Paradox databases. The tables are only read: the lock files of the folder are
    // another program's business and stay.
    if (fileExists(joinPath(DataDir, "OST_POZ.DB"))) {
        // The protected tables open with the session password, a setting of the installation.
        const std::string password =
            ini.readString("Database", "HesloChranenychTabulek", kDefaultParadoxPassword);
        db::session().removePassword(password);
        db::session().addPassword(password);
        try {
            {
                auto lhc = openReadOnly(DataDir, "LHC.DB");
                kind = lhc->hasField("LHC_PN_PRO") ? DataKindFieldData98 : DataKindFieldData97;
                lhc->first();
                GetLHC()->LHC_KOD = lhc->eof() ? 0 : DigitsToInt(lhc->field("LHC_KOD").asString());
            }
            auto etaz = openReadOnly(DataDir, "ETAZ.DB");
            if (!etaz->hasField("PODIL_ET") && !SkipCompatCheck) {
                dialogs().showMessage(sources_messages::NotCompatible());
                kind = DataKindNone;
            }
        } catch (const std::exception& e) {
            dialogs().showMessage(sources_messages::TableUnreadable(e.what()));
            kind = DataKindNone;
        }
        if (kind != DataKindNone) {
            if (WriteManagerNe)
                ini.writeString("DATABASE", "MANAGER", "NE");
            else
                noDataFolderDialog() = true;
        }
    }

    SetDataKind(kind);
    if (kind != DataKindNone) {
        ini.writeString("DATABASE", "DATA_OBECNE", DataDir);
        adresarObecnychDatLHP = DataDir;
    }
    if (kind == DataKindFieldData97 || kind == DataKindFieldData98)
        ini.writeString("DATABASE", "DATA", "PATH=" + DataDir);
}

} // namespace ruxa
