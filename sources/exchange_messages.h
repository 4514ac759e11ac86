#pragma once
// The Czech texts of the exchange-standard loading: the folder check, the status texts of the
// merge and the report of a record whose value could not be read.

#include <string>

namespace ruxa::exchange_messages {

// "Adresář ISHÚL "<folder>" neexistuje."
std::string FolderMissing(const std::string& folder);
std::string LoadingCompartment(int number);
// The captions of the progress windows of the index pass and of the merge of one compartment.
std::string IndexCaption();
std::string MergeCaption(int number);
// The status texts of one record; `values` is the part after the first quote.
std::string SettingPP(const std::string& values);
std::string LoadingPP(const std::string& values);
std::string SettingBZL(const std::string& values);
std::string LoadingBZL(const std::string& values);
std::string SettingJP(const std::string& values);
std::string LoadingJP(const std::string& values);
// A record of a code-list file that did not end at its line end.
std::string BadLineLength(const std::string& lastValue);
// "Chyba při načítání POSKOZ_R10.="<value>""
std::string DamageDegreeFailed(const std::string& value);
// The values of one record that are no integers ("VEK „x5“"), left out of the import.
std::string NotIntegers(const std::string& file, int line, const std::string& values);
// A code-list file or the owners file could not be read as the standard describes it.
std::string CodeListUnreadable(const std::string& file, const std::string& reason);

} // namespace ruxa::exchange_messages
