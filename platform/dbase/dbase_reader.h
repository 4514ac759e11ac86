#pragma once
// dBase (.DBF) tables read into the table model through shapelib's DBF API. Text is decoded by
// the language driver byte of the header (offset 29); files without one use a default code page.

#include <stdexcept>
#include <string>

#include "platform/table_data.h"

namespace ruxa {

struct DbaseError : std::runtime_error {
    std::string path;
    DbaseError(const std::string& message, std::string p);
};

// Reads the whole table. Field types: C -> Alpha (its width), N/F with decimals -> Number,
// N without decimals up to 9 digits -> Long, wider ones -> Number, L -> Logical, D -> Date,
// M and others -> Memo (null: memo files are not read). Blank values are null. Records marked
// deleted are skipped. A file shorter than its header promises, an unreadable header, or a number
// that no field of its type holds (infinite, NaN, a Long beyond 32 bits) throws DbaseError naming
// the file.
TableData readDbaseTable(const std::string& path, int defaultCodePage = 1250);

} // namespace ruxa
