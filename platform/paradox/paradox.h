#pragma once
// Paradox tables: the .DB file with its .PX primary index and .MB memo/blob file, read and written
// by our own code. Tables of levels 3 to 7 are read with every field type; tables are written at
// level 4 when their field types allow it and at level 5 otherwise (long integers, logicals, times
// and the other types the level-4 format lacks), which every engine of the field-data programs reads.

#include "platform/table_data.h"
#include "platform/text.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace ruxa {

// A table that cannot be read or written. The message names the file; `path` is that file.
// `damage` says what is wrong with a file that reads but holds no table it can be, so that the
// layers above can tell it in their own words.
struct ParadoxError : std::runtime_error {
    enum class Damage {
        None,        // no damage: a failure of the system (systemError) or of a write
        NotATable,   // the file is no table (or no primary index) of this format
        Truncated,   // the file is shorter than its header says
        Header,      // a count, size, level or type of the header that cannot be
        Records,     // the chain of record blocks or a block's record count that cannot be
        Encrypted,   // the session password does not open the table
        CodePage,    // the table's code page (`codePage`) is not supported
        MemoMissing, // the memo file that the table needs is not there
        Memo,        // a memo that lies outside its memo file or block
        Index,       // the primary index does not match its table or cannot be
    };
    std::string path;
    std::string problem; // the message without the file
    int systemError = 0; // the system's error number when the file did not open or read, else 0
    Damage damage = Damage::None;
    int codePage = 0;
    ParadoxError(const std::string& filePath, const std::string& problem, int systemError = 0);
    ParadoxError(const std::string& filePath, Damage damage, const std::string& problem, int codePage = 0);
};

// The value that the session password setting has unless configured otherwise.
inline constexpr const char* kDefaultParadoxPassword = "Qz";

struct ParadoxOptions {
    // Session password: opens encrypted tables and encrypts tables written with `encrypted` set.
    // It is never put into a message or a log.
    std::string password = kDefaultParadoxPassword;
    // Reading: false leaves memo and blob fields Null without opening the .MB file.
    bool readBlobs = true;
    // Reading: when not 0, the code page of the table's text whatever its header says (a caller's
    // choice for one table).
    int codePage = 0;
    // Reading: the code page of a table whose header states none and whose sort order names no
    // known language driver (852, the Czech DOS page, unless the session or the alias sets another).
    int fallbackCodePage = 852;
    // Writing: table level (0 chooses 4 or 5 by the field types; 7 writes the level-7 header).
    int level = 0;
    // Writing: the sort-order byte to keep. When it is -1 or names no driver of the table's code
    // page ('ascii' serves any), the writer sets the driver of the code page.
    int sortOrder = -1;
};

// What reading a table found that the caller may have to tell the user.
struct ParadoxReadNotes {
    // The memo file as the table names it ("x.mb" beside "x.db"), when the table has memo or blob
    // fields and the file is missing; those fields were read as Null.
    std::string missingBlobFile;
    // The header's sort order names no known language driver; the text was read in the code page
    // of the header or in the fallback code page, and keys are ordered by the Czech collation.
    bool unknownSortOrder = false;
    int sortOrder = 0;
};

struct LanguageDriver;

// Sort orders (language drivers) as the header's sort-order byte names them. The writer sets the
// one that belongs to the table's code page.
namespace paradox_sort {
inline constexpr int Ascii = 0x00;     // "Paradox 'ascii'", code page 437, byte order
inline constexpr int Intl = 0xB7;      // "Paradox 'intl'", code page 437
inline constexpr int Intl850 = 0x54;   // "Paradox 'intl' 850"
inline constexpr int Czech852 = 0x0D;  // "Paradox Czech 852" (sort order "czech")
inline constexpr int AnsiCzech = 0xDC; // "Pdox ANSI Czech" (sort order "anczech"), code page 1250
inline constexpr int AnsiIntl = 0x62;  // "Pdox ANSI Intl" (sort order "ANSIINTL"), code page 1252
} // namespace paradox_sort

// What the header says about a table (the fast schema read; no records are read).
struct ParadoxInfo {
    TableData schema;        // fields, keyFieldCount, codePage, encrypted, fileVersion; no records
    int64_t recordCount = 0; // as the header states it
    int recordSize = 0;
    int blockSize = 0;
    int sortOrder = 0;                      // the sort-order byte
    std::string sortOrderName;              // e.g. "anczech", "ascii"; empty when the header holds none
    const LanguageDriver* driver = nullptr; // the language driver they name; nullptr when unknown
    int autoIncrement = 0;                  // last value given to an auto-increment field
};

ParadoxInfo readParadoxInfo(const std::string& dbPath, const ParadoxOptions& options = {});
// The key order of a table: that of its language driver, in the code page of its text.
const TextCollation& paradoxCollation(const ParadoxInfo& info);

// Values as the model holds them: Alpha and Memo text (UTF-8); Short, Long, AutoInc, Date (day
// number) and Time (milliseconds) as int64_t; Number, Currency, BCD and Timestamp (day number with
// fraction) as double; Logical as bool; Bytes and the other blob types as Bytes.
//
// Reads the whole table: records in file order (which is key order for keyed tables), blank fields
// as Null, text converted from the table's code page to UTF-8, memos and blobs from the .MB file
// (graphics without the 8-byte header the engine puts before the image). Without `notes` a missing
// .MB file is an error; with them its fields read as Null and the notes say so.
TableData readParadoxTable(const std::string& dbPath, const ParadoxOptions& options = {},
                           ParadoxReadNotes* notes = nullptr);
// The same into packed records (ids in file order), the form the table layer holds in memory; the
// data blocks are read a window at a time, not the whole file at once.
PackedTable readParadoxPacked(const std::string& dbPath, const ParadoxOptions& options = {},
                              ParadoxReadNotes* notes = nullptr);

// Writes the table anew: .DB, the .PX of a keyed table (a stale .PX of an unkeyed one is removed)
// and the .MB when a memo or blob does not fit its leader. Records of keyed tables are written in
// key order; two records with the same key are refused. Text is converted to data.codePage (1250
// when 0). The files are replaced together only once all are complete (replaceFileGroup); a
// failure to write them throws FileError naming the table and the system's reason.
void writeParadoxTable(const std::string& dbPath, const TableData& data, const ParadoxOptions& options = {});
// The same for the records `ids` of `records` (fields and header data from `schema`); records
// already in key order are not sorted again, and the data blocks are written as they fill.
void writeParadoxPacked(const std::string& dbPath, const TableData& schema, const RecordStore& records,
                        const std::vector<int>& ids, const ParadoxOptions& options = {});

// One entry of the primary index: the key of the first record of the block it points to.
struct ParadoxIndexEntry {
    Record key;
    int block = 0; // a .DB block at level 1, a .PX block above
    int count = 0; // records under this entry
    int level = 1;
    int pxBlock = 0; // the .PX block holding the entry
};
struct ParadoxIndex {
    int levels = 0;
    int rootBlock = 0;
    std::vector<ParadoxIndexEntry> entries; // level by level from the top, in key order
};

// Reads a .PX file; `keyFields` are the table's key field definitions (from readParadoxInfo).
ParadoxIndex readParadoxIndex(const std::string& pxPath, const std::vector<FieldDef>& keyFields, int codePage,
                              const ParadoxOptions& options = {});

// Key order as the engine keeps a keyed table: Null first, numbers and dates numerically, logicals
// false before true, Alpha by the collation of the table's language driver (byte order of the code
// page for 'ascii', the Czech collation for the Czech drivers and for unknown ones).
int compareParadoxValues(const Value& a, const Value& b, FieldType type, const TextCollation& collation);
int compareParadoxValues(const Value& a, const Value& b, FieldType type, int sortOrder);
// The same over values seen in place; it allocates nothing.
int compareParadoxRefs(const ValueRef& a, const ValueRef& b, FieldType type, const TextCollation& collation);
// Compares the first keyFieldCount fields of two records (text by the driver of `sortOrder` in
// the table's code page).
int compareParadoxKeys(const Record& a, const Record& b, const TableData& table, int sortOrder);
int compareParadoxKeys(const Record& a, const Record& b, const TableData& table,
                       const TextCollation& collation);
// Whether a BCD field of `decimals` decimals holds `value`: a finite number of at most 32 digits.
bool bcdHolds(double value, int decimals);

// The password checksum stored in the header of an encrypted table.
uint32_t paradoxPasswordChecksum(const std::string& password);

} // namespace ruxa
