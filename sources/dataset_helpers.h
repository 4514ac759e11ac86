#pragma once
// Small helpers of the loaders and data modules: the empty-dataset test, rounding to hundredths,
// and the copies of a folder's files and of a table (with its primary index) to and from the
// per-user data folder, which stands in for the program folder because that may be read-only.
// Copy failures of single files are skipped.

#include <string>

namespace ruxa {

namespace db {
class Table;
}

// True when the table is not open or holds no record.
bool DataSetIsEmpty(const db::Table* table);
// X × 100 rounded to the nearest integer (ties to even) in extended precision, divided by 100.
double RoundTo2(double X);
// Copies every file of Source into Target, overwriting, without descending into subfolders.
void CopyDirectoryFiles(const std::string& Source, const std::string& Target);
// CopyPath := the per-user data folder + the table's name without its extension + ".db"; the table
// file is copied there, and its ".px" primary index beside it when there is one.
void CopyTableToExeDir(const std::string& TablePath, std::string& CopyPath);
// Copies the per-user copy back over the table (and the index), then deletes the copy.
void CopyTableFromExeDir(const std::string& TablePath);

} // namespace ruxa
