#pragma once
// The language drivers of Paradox tables: the sort-order byte of a table's header (and the
// sort-order name after its field list) names the driver, which gives the code page of the text
// and the order of the keys. Level-3 headers carry no code page, so for them the driver is the
// only source of it.

#include "platform/text.h"

#include <string_view>

namespace ruxa {

struct LanguageDriver {
    int sortOrder;         // the header's sort-order byte
    int codePage;          // the code page of the text (as this program numbers it)
    const char* id;        // the sort-order name the header holds after the field list
    const char* name;      // the driver as the engine's configuration lists it
    const char* collation; // ICU locale of the key order ("" the root collation); nullptr: byte order
};

// The driver a header names. The sort-order name decides where the header holds a known one, then
// the byte; where one byte names several drivers, the one of `codePage` (the header's, 0 when it
// has none) wins, else the DOS driver. nullptr when the header names no known driver.
const LanguageDriver* findLanguageDriver(int sortOrder, std::string_view id, int codePage);

// The driver the writer sets for a code page: a Czech one for the Czech code pages, else the first
// driver of that code page, 'ascii' for a code page no driver has.
const LanguageDriver& languageDriverForCodePage(int codePage);

// A code page as a header states it, numbered as this program numbers it: 867 (the engine's
// number of the Kamenický page) is 895, 592 (its ISO 8859-2) is 28592.
int normalizeParadoxCodePage(int codePage);

// The key order of a table of this driver whose text is in `codePage`; the Czech collation for an
// unknown driver.
const TextCollation& collationOf(const LanguageDriver* driver, int codePage);

} // namespace ruxa
