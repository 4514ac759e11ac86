/*
 * Wraps small tasks on the machine around the program: ini values, the host name, lock files, a
 * write test, database registration and user signals. Failures are handled differently: the lock
 * file clean-up swallows them, the write test turns them into false, and the database function
 * throws.
 */
#include "codelists/environment_helpers.h"

#include <unistd.h>

#include "codelists/codelists_messages.h"
#include "codelists/text_helpers.h"
#include "platform/db/db.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/ini_file.h"

namespace ruxa {

void IniWriteValue(const std::string& fileName, std::string_view section, std::string_view ident,
                   std::string_view value) {
    // The IniFile lives for this call only, so nothing stays open between calls.
    IniFile ini(fileName);
    ini.writeString(section, ident, value);
}

void IniReadValue(const std::string& fileName, std::string_view section, std::string_view ident,
                  std::string_view def, std::string& value) {
    IniFile ini(fileName);
    value = ini.readString(section, ident, def);
}

std::string GetComputerNameText() {
    char buf[256] = {};
    if (::gethostname(buf, sizeof buf - 1) != 0) return {};
    return buf;
}

void DeleteParadoxLockFiles(std::string_view dataFolder) {
    std::string data = toNativeSeparators(dataFolder);
    // The second folder is a sibling of the data folder: "/a/data" leads to "/a/PHS".
    std::string folders[3] = {data, TextBeforeLastChar(data, '/') + "/PHS",
                              joinPath(programDir(), "ciselnik")};
    for (const std::string& folder : folders) {
        for (const char* name : {"Pdoxusrs.lck", "Paradox.lck"}) {
            try {
                deleteFileIfExists(joinPath(folder, name));
            } catch (...) {
            }
        }
    }
}

bool IsFolderWritable(std::string_view folder) {
    try {
        std::string path = toNativeSeparators(std::string(folder) + "testZapi.pok");
        IniWriteValue(path, "Test", "Zapis", "1");
        // Deleting is part of the test: if it throws, the folder counts as not writable.
        deleteFileIfExists(path);
        return true;
    } catch (...) {
        return false;
    }
}

void PrepareReadOnlyDatabase(const std::string& alias) {
    db::Database d = db::session().resolveDatabase(alias);
    if (d.folder.empty() || !directoryExists(d.folder))
        throw db::DbError(codelists_messages::DatabaseNotConnected(), alias);
    // The flag is what marks the folder read-only for the table layer: nothing opened through
    // this database writes its tables there.
    db::session().addDatabase(d.name, d.folder, true);
}

void ShowStatusText(const std::string& text) {
    dialogs().setStatusText(text);
    // Handlers may run during this turn of the message loop, before the function returns to its
    // caller.
    dialogs().processMessages();
}

void BeepAlarm() {
    for (int i = 0; i < 32; ++i) dialogs().beep(0);
}

void BeepAndShowMessage(const std::string& text) {
    BeepAlarm();
    dialogs().showMessage(text);
}

} // namespace ruxa
