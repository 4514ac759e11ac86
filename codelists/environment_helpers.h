#pragma once
// One-call ini access, the computer's name, Paradox lock files, the writable-folder test, the
// read-only database, the status line and the alarm beeps.

#include <string>
#include <string_view>

namespace ruxa {

void IniWriteValue(const std::string& fileName, std::string_view section, std::string_view ident,
                   std::string_view value);
void IniReadValue(const std::string& fileName, std::string_view section, std::string_view ident,
                  std::string_view def, std::string& value);
std::string GetComputerNameText();
// Removes "Pdoxusrs.lck" and "Paradox.lck" from the data folder, the folder "PHS" beside it and
// the code-list folder "ciselnik" of the program folder; failures are ignored.
void DeleteParadoxLockFiles(std::string_view dataFolder);
// Writes and removes the test file folder + "testZapi.pok" (the folder text is the prefix as it
// stands, so it ends with a separator); false when any step fails.
bool IsFolderWritable(std::string_view folder);
// Marks the table layer's database of that alias (or folder) read-only. Throws db::DbError
// when its folder does not exist.
void PrepareReadOnlyDatabase(const std::string& alias);
// The status line, then one turn of the message loop.
void ShowStatusText(const std::string& text);
void BeepAlarm(); // 32 system beeps
void BeepAndShowMessage(const std::string& text);

} // namespace ruxa
