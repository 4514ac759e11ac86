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

void paradoxIndex(const uint8_t* data, size_t size); // a .PX file of a keyed table
void paradoxMemo(const uint8_t* data, size_t size);  // the .MB file of a sound .DB
void paradoxTable(const uint8_t* data, size_t size); // a .DB file (the same bytes as its .MB)
// A model file (or component stream). Its leaks are not reported: an element that only a property
// refers to (a copy of an element outside the written tree) belongs to no one once read, as the
// format has it, and freeing the root leaves it.
void modelFile(const uint8_t* data, size_t size);
void dbaseTable(const uint8_t* data, size_t size);     // a .DBF file
void expressionText(const uint8_t* data, size_t size); // expression and condition texts
void iniFile(const uint8_t* data, size_t size);        // an ini file
void phsFile(const uint8_t* data, size_t size);        // PHS.POM
void localSql(const uint8_t* data, size_t size);       // a local SQL statement
// An exchange-standard folder: the input split at kFileMarker into the files of kExchangeFiles
// (pieces beyond the input are absent files); detected, loaded from its header to the walk's end,
// and walked again after a restart.
void exchangeFolder(const uint8_t* data, size_t size);
// The plan-record files of unit 12345, split at kFileMarker into kPlanRecordFiles; walked from
// the start to the end, and again after a restart.
void planRecords(const uint8_t* data, size_t size);

inline constexpr const char* kFileMarker = "\n=====\n";
inline constexpr const char* kExchangeFiles[] = {"PP.FST",      "BZL.FST",     "JP.FST",      "LHC.FST",
                                                 "Maj.FST",     "KATALOG.FST", "Cis_051.FST", "Cis_052.FST",
                                                 "Cis_053.FST", "Cis_054.FST", "Cis_055.FST"};
inline constexpr const char* kPlanRecordFiles[] = {"12345.01V", "12345.02V", "1234501.tlh"};

// Writes a starting corpus for every entry into Dir/<entry folder>/ (the folders of the stored
// finds: paradox_index, paradox_memo, paradox_table, model_file, dbase, expression, ini, phs,
// local_sql, exchange, plan_records).
void writeSeeds(const std::string& dir);

} // namespace ruxa::fuzz
