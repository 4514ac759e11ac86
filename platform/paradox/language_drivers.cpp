#include "platform/paradox/language_drivers.h"

namespace ruxa {

namespace {

// DOS drivers first: a level-3 table whose byte two drivers share was written by the DOS engine.
const LanguageDriver kDrivers[] = {
    {0x00, 437, "ascii", "Paradox 'ascii'", nullptr},
    {0xB7, 437, "intl", "Paradox 'intl'", ""},
    {0x54, 850, "intl850", "Paradox 'intl' 850", ""},
    {0x0D, 852, "czech", "Paradox Czech 852", "cs"},
    {0x84, 852, "czechw", "pdx Czech 852 'CH'", "cs"},
    {0xE2, 895, "cskamen", "Paradox Czech 867", "cs"},
    {0x59, 895, "cskamenw", "pdx Czech 867 'CH'", "cs"},
    {0x5B, 28592, "il2czw", "pdx ISO L_2 Czech", "cs"},
    {0xB1, 852, "hun852dc", "Paradox Hun 852 DC", "hu"},
    {0x8F, 852, "polish", "Paradox Polish 852", "pl"},
    {0xFC, 852, "slovene", "Paradox Slovene 852", "sl"},
    {0xC0, 866, "cyrr", "Paradox Cyrr 866", "ru"},
    {0x47, 868, "BULGARIA", "Paradox BUL 868", "bg"},
    {0x4A, 737, "grcp437", "Paradox Greek GR437", "el"},
    {0xC6, 857, "turk", "Paradox 'turk'", "tr"},
    {0x7D, 862, "hebrew", "Paradox 'hebrew'", "he"},
    {0xD0, 861, "iceland", "Paradox ISL 861", "is"},
    {0x82, 865, "nordan", "Paradox 'nordan'", "da"},
    {0xE6, 865, "nordan40", "Paradox 'nordan40'", "da"},
    {0xF0, 437, "swedfin", "Paradox 'swedfin'", "sv"},
    {0x16, 437, "SPANISH", "Paradox ESP 437", "es"},
    {0xA6, 874, "thai", "Paradox Thai 874", "th"},
    {0x0A, 932, "japan", "Paradox 'japan'", "ja"},
    {0x12, 949, "korea", "Paradox Korea 949", "ko"},
    {0x03, 936, "china", "Paradox China 936", "zh"},
    {0x84, 950, "taiwan", "Paradox Taiwan 950", "zh_Hant"},
    {0xDC, 1250, "anczech", "Pdox ANSI Czech", "cs"},
    {0x53, 1250, "anczechw", "pdx ANSI Czech 'CH'", "cs"},
    {0x2A, 1250, "anil2czw", "pdx ANSI ISO L_2 CZ", "cs"},
    {0xE1, 1250, "anhundc", "Pdox ANSI Hun. DC", "hu"},
    {0x5E, 1250, "anpolish", "Pdox ANSI Polish", "pl"},
    {0x6F, 1250, "ansislov", "Pdox ANSI Slovene", "sl"},
    {0x8F, 1251, "ancyrr", "Pdox ANSI Cyrillic", "ru"},
    {0xE6, 1251, "BGPD1251", "Pdox ANSI Bulgaria", "bg"},
    {0x0E, 1253, "angreek1", "Pdox ANSI Greek", "el"},
    {0xD5, 1254, "ANTURK", "Pdox ANSI Turkish", "tr"},
    {0x4C, 1255, "ANHEBREW", "Paradox ANSI HEBREW", "he"},
    {0x62, 1252, "ANSIINTL", "Pdox ANSI Intl", ""},
    {0x11, 1252, "ANSII850", "Pdox ANSI Intl850", ""},
    {0x4E, 1252, "ANSINOR4", "Pdox ANSI Nordan4", "da"},
    {0x5D, 1252, "ANSISPAN", "Pdox ANSI Spanish", "es"},
    {0x69, 1252, "ANSISWFN", "Pdox ANSI Swedfin", "sv"},
};

} // namespace

int normalizeParadoxCodePage(int codePage) {
    switch (codePage) {
    case 867:
        return 895;
    case 592:
        return 28592;
    default:
        return codePage;
    }
}

const LanguageDriver* findLanguageDriver(int sortOrder, std::string_view id, int codePage) {
    codePage = normalizeParadoxCodePage(codePage);
    const LanguageDriver* byName = nullptr;
    if (!id.empty())
        for (const LanguageDriver& d : kDrivers)
            if (sameText(id, d.id) && (!byName || (d.codePage == codePage && byName->codePage != codePage)))
                byName = &d;
    if (byName) return byName;
    const LanguageDriver* found = nullptr;
    for (const LanguageDriver& d : kDrivers) {
        if (d.sortOrder != sortOrder) continue;
        if (!found || (d.codePage == codePage && found->codePage != codePage)) found = &d;
    }
    return found;
}

const LanguageDriver& languageDriverForCodePage(int codePage) {
    // The drivers are constant, so each one is looked up once.
    switch (codePage) {
    case 0:
    case 1250: {
        static const LanguageDriver& anczech = *findLanguageDriver(0xDC, "anczech", 1250);
        return anczech;
    }
    case 852: {
        static const LanguageDriver& czech = *findLanguageDriver(0x0D, "czech", 852);
        return czech;
    }
    case 850: {
        static const LanguageDriver& intl850 = *findLanguageDriver(0x54, "intl850", 850);
        return intl850;
    }
    case 437:
        return kDrivers[0];
    default:
        for (const LanguageDriver& d : kDrivers)
            if (d.codePage == codePage) return d;
        return kDrivers[0];
    }
}

const TextCollation& collationOf(const LanguageDriver* driver, int codePage) {
    if (!driver) return TextCollation::czech();
    if (!driver->collation) return TextCollation::byteOrder(codePage ? codePage : driver->codePage);
    return TextCollation::locale(driver->collation);
}

} // namespace ruxa
