/*
 * Joins group and ending into the record's key names, both for listing them and for reading values
 * back from the ini.
 */
#include "state/computed_unit_record.h"

#include "platform/ini_file.h"

namespace ruxa::computed_record {

std::string Key(std::string_view group, std::string_view ending) {
    std::string key(group);
    return key.append(ending);
}

std::vector<std::string> ResultKeys() {
    std::vector<std::string> keys;
    for (const char* group : kGroups) {
        for (const char* ending : kIdentity) keys.push_back(Key(group, ending));
        // The string_view makes this compare characters, not pointer addresses; A1_LHC_DO is thus
        // followed by A1_TypDat.
        if (std::string_view(group) == kTable1)
            for (const char* ending : kTable1Extras) keys.push_back(Key(group, ending));
    }
    return keys;
}

Identity ReadIdentity(const IniFile& ini, std::string_view group) {
    auto value = [&](const char* ending) { return ini.readString(kSection, Key(group, ending)); };
    // Filled by position: the order must match Identity's members, all of them strings.
    return {value(kCode), value(kName), value(kFrom), value(kTo)};
}

bool Etat32eInductive(const IniFile& ini) {
    return ini.readString(kSection, kEtat32e) == kEtat32eInductive;
}

} // namespace ruxa::computed_record
