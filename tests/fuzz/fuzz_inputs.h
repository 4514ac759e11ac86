#pragma once
// One entry per parser of outside input: each takes any bytes and must read them or refuse them
// with the parser's own error, never crash, hang or leak. The libFuzzer targets (RUXA_FUZZ=ON)
// call them, and test_fuzz_replay runs every stored input of tests/fixtures/fuzz/<name>/ through
// them in the normal build.

#include <cstddef>
#include <cstdint>
#include <string>

namespace ruxa::fuzz {

using Entry = void (*)(const uint8_t* data, size_t size);

void paradoxIndex(const uint8_t* data, size_t size);   // a .PX file of a keyed table
void paradoxMemo(const uint8_t* data, size_t size);    // the .MB file of a sound .DB
void dbaseTable(const uint8_t* data, size_t size);     // a .DBF file
void expressionText(const uint8_t* data, size_t size); // expression and condition texts
void iniFile(const uint8_t* data, size_t size);        // an ini file
void phsFile(const uint8_t* data, size_t size);        // PHS.POM
void localSql(const uint8_t* data, size_t size);       // a local SQL statement

// Writes a starting corpus for every entry into Dir/<entry folder>/ (the folders of the stored
// finds: paradox_index, paradox_memo, dbase, expression, ini, phs, local_sql).
void writeSeeds(const std::string& dir);

} // namespace ruxa::fuzz
