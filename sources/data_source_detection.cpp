// The detection of the data source of a plan data folder, and the keys of qev.ini it writes. The
// tests are the registered loaders' (source_reader.h); they run in their fixed order and the last
// one that names a kind decides it.

#include "platform/file_rewrite.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/text.h"
#include "sources/directory_chooser.h"
#include "sources/forest_unit.h"
#include "sources/source_paths.h"
#include "sources/source_reader.h"
#include "sources/sources_messages.h"

namespace ruxa {

void TLesniCelek::DetectDataSource(bool ShowNewDirButton, const std::string& DataDirIn, bool WriteManagerNe,
                                   bool SkipCompatCheck) {
    // A unit detected anew is a new choice: a database asks for its unit again.
    PickedDatabaseUnit.reset();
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

    DetectedFolder folder{*this, DataDir, ini, WriteManagerNe, SkipCompatCheck};
    int kind = DataKindNone;
    for (const SourceDetection* test : sourceReaders().detections())
        if (std::optional<int> found = test->recognise(folder)) kind = *found;

    SetDataKind(static_cast<uint8_t>(kind));
    if (kind != DataKindNone) {
        // The chooser opens at the last folder: a database's name ("ALIAS") keeps the one before.
        if (directoryExists(DataDir)) ini.writeString("DATABASE", "DATA_OBECNE", DataDir);
        adresarObecnychDatLHP = DataDir;
    }
    if (kind == DataKindFieldData97 || kind == DataKindFieldData98)
        ini.writeString("DATABASE", "DATA", "PATH=" + DataDir);
}

} // namespace ruxa
