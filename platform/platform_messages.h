#pragma once
// The Czech texts of the platform layer, one function each, used by the code and by the tests that
// assert them (the table layer's engine texts stay English where they are raised, and reach the
// user only as the detail of a Czech sentence).

#include <cstdint>
#include <string>

namespace ruxa::platform_messages {

// A file that cannot be read.
std::string FileUnreadable(const std::string& path);
// An ini file that is not written: `what` says what it refused; the file locked by another process.
std::string IniWriteRefused(const std::string& path, const std::string& what);
std::string IniFileBusy(const std::string& path);
// A table opened through an alias without a folder.
std::string AliasWithoutFolder(const std::string& alias);

// The reasons of a failed file operation by its error number.
std::string DiskFull();
std::string DiskQuotaExceeded();
std::string AccessDenied();
std::string DiskReadOnly();
std::string FileIsReadOnly(); // a write refused for a read-only file, without its name
std::string DiskIoError();
std::string FolderMissing();
std::string FileNameTooLong();
std::string FileInUse();
std::string FileTooLarge();
// A file, a table or a workbook not written for `reason`; one that is read-only.
std::string FileNotWritten(const std::string& path, const std::string& reason);
std::string TableNotWritten(const std::string& path, const std::string& reason);
std::string WorkbookNotWritten(const std::string& path, const std::string& reason);
std::string FileReadOnly(const std::string& path);
std::string TableReadOnly(const std::string& path); // by the table's file name, with what to do
std::string WorkbookReadOnly(const std::string& path);
// What a table's failed write left on disk: the changes kept for the next open to complete, or
// not saved.
std::string ChangesKeptForNextOpen();
std::string ChangesNotSaved();

// What an ini file refuses to write: a text its code page lacks characters of, a section or key
// name that would not read back, a value with a line break.
std::string IniTextNotEncodable(const std::string& text, int codePage);
std::string IniSectionNameWrong(const std::string& section);
std::string IniKeyNameWrong(const std::string& key);
std::string IniValueWithLineBreak(const std::string& key);

// A table's failure as the user is told it, naming the table by its file name and saying what to
// do: a key already in the table, the table held by a grid or another program, changed by another
// program since it was read, a damaged file (`detail` says what is wrong, as below), a missing file,
// and any other failure of the table layer (`detail` its own text).
std::string TableKeyViolation(const std::string& file);
std::string TableBusy(const std::string& file);
std::string TableChangedElsewhere(const std::string& file);
std::string TableDamaged(const std::string& file, const std::string& detail);
std::string TableMissing(const std::string& file);
std::string TableFailed(const std::string& file, const std::string& detail);
// The same four failures without what to do: the sentence that names the table and what failed.
std::string TableBusyCause(const std::string& file);
std::string TableChangedElsewhereCause(const std::string& file);
std::string TableDamagedCause(const std::string& file);
std::string TableMissingCause(const std::string& file);
// An integer that field `field` of table `file` cannot hold: it holds -limit to limit.
std::string ValueOutOfFieldRange(const std::string& value, const std::string& field, const std::string& file,
                                 int64_t limit);

// What is wrong with a table file that reads but holds no table (the detail of TableDamaged): no
// table of the format, shorter than its header says, a header or record blocks that cannot be, a
// session password that does not open it, a code page not supported, its memo file missing or
// damaged, its primary index damaged, or damage not named.
std::string TableNotOfFormat();
std::string TableTruncated();
std::string TableHeaderDamaged();
std::string TableRecordsDamaged();
std::string TablePasswordRefused();
std::string TableCodePageUnsupported(int codePage);
std::string TableMemoFileMissing();
std::string TableMemoDamaged();
std::string TableIndexDamaged();
std::string TableContentDamaged();

// The caption of the table layer's warnings; a table read without its memo file, a table of an
// unknown language driver, and the refusal to write the table while its memo file is missing.
std::string TableWarningCaption();
std::string MemoFileMissing(const std::string& memoFile, const std::string& table);
std::string UnknownLanguageDriver(const std::string& path, int sortOrder, int codePage);
std::string MemoFileMissingRefusal(const std::string& memoFile);

} // namespace ruxa::platform_messages
