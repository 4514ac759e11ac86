/*
 * Reads and writes Paradox tables for the table layer and turns the reader's errors into DbError.
 * Plain TableData calls go through the packed ones, so loadPacked and savePacked hold the actual
 * rules. A load leaves behind what a later save of the same path needs: the password that opened
 * the table and whether its memo file was missing. That state is keyed by the upper-cased path, so
 * paths differing only in ASCII case share it.
 */
#include "platform/db/paradox_storage.h"

#include <cerrno>
#include <filesystem>

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paradox/paradox.h"
#include "platform/platform_messages.h"
#include "platform/text.h"

namespace ruxa::db {

namespace {

// The list is never empty, so callers may take its first entry without a check.
std::vector<std::string> candidatePasswords() {
    std::vector<std::string> list = session().passwords();
    if (list.empty()) list.push_back(kDefaultParadoxPassword);
    return list;
}

// The session's code pages for the table at `path`.
ParadoxOptions readOptions(const std::string& path) {
    ParadoxOptions options;
    options.codePage = session().tableCodePage(path);
    options.fallbackCodePage = session().fallbackCodePage(path);
    return options;
}

std::string fileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// What is wrong with a file the reader refused, in the planner's words.
std::string damageText(const ParadoxError& e) {
    using Damage = ParadoxError::Damage;
    switch (e.damage) {
    case Damage::NotATable:
        return platform_messages::TableNotOfFormat();
    case Damage::Truncated:
        return platform_messages::TableTruncated();
    case Damage::Header:
        return platform_messages::TableHeaderDamaged();
    case Damage::Records:
        return platform_messages::TableRecordsDamaged();
    case Damage::Encrypted:
        return platform_messages::TablePasswordRefused();
    case Damage::CodePage:
        return platform_messages::TableCodePageUnsupported(e.codePage);
    case Damage::MemoMissing:
        return platform_messages::TableMemoFileMissing();
    case Damage::Memo:
        return platform_messages::TableMemoDamaged();
    case Damage::Index:
        return platform_messages::TableIndexDamaged();
    case Damage::None:
        break;
    }
    // Reached for an error that names no particular damage.
    return platform_messages::TableContentDamaged();
}

void warn(const std::string& text) {
    dialogs().messageBox(text, platform_messages::TableWarningCaption(), MessageKind::Warning, BtnsOk);
}

} // namespace

TableData ParadoxStorage::load(const std::string& path) {
    return unpackTable(loadPacked(path));
}

PackedTable ParadoxStorage::loadPacked(const std::string& path) {
    ParadoxReadNotes notes;
    ParadoxOptions options = readOptions(path);
    PackedTable data;
    try {
        // The header is read first, on its own, to learn whether a password is needed at all.
        if (!readParadoxInfo(path, options).schema.encrypted) {
            data = readParadoxPacked(path, options, &notes);
        } else {
            // An encrypted table opens with the first session password that fits.
            std::vector<std::string> passwords = candidatePasswords();
            // The loop has no end condition: it leaves by the break after a successful read, or by
            // rethrowing the error of the last password. With two passwords, a failure at i = 0 is
            // swallowed and one at i = 1 goes on to the outer handler.
            for (size_t i = 0;; ++i) {
                options.password = passwords[i];
                try {
                    data = readParadoxPacked(path, options, &notes);
                    // Remembered so that savePacked writes with the same password instead of the
                    // first one in the session's list.
                    passwordOf_[upperCase(path)] = passwords[i];
                    break;
                } catch (const ParadoxError&) {
                    if (i + 1 == passwords.size()) throw;
                }
            }
        }
    } catch (const ParadoxError& e) {
        // A file that the system did not open or read is no damaged table: the system's reason
        // stands; one gone since it was found is missing.
        if (e.systemError == ENOENT)
            throw DbError::naming(e.what(), e.path, DbError::Fault::Missing, e.problem);
        // A system error other than a missing file is reported with the system's own reason and
        // not as damage, so a table that is merely out of reach is not called unreadable.
        if (e.systemError != 0) {
            DbError error =
                DbError::naming(e.what(), e.path, DbError::Fault::Other, systemErrorReason(e.systemError));
            error.readReason = error.reason;
            throw error;
        }
        throw DbError::naming(e.what(), e.path, DbError::Fault::Unreadable, damageText(e));
    }
    const std::string key = upperCase(path);
    // A load that finds the memo file, or needs none, lifts an earlier write refusal for this
    // path.
    if (notes.missingBlobFile.empty()) {
        missingMemo_.erase(key);
    } else {
        missingMemo_[key] = notes.missingBlobFile;
        // insert reports true only the first time a key is added, which limits the warning to one
        // per table for the life of this object. The prefix keeps the memo and sort order warnings
        // of one path apart.
        if (warned_.insert("memo|" + key).second)
            warn(platform_messages::MemoFileMissing(notes.missingBlobFile, fileName(path)));
    }
    if (notes.unknownSortOrder && warned_.insert("sort|" + key).second)
        warn(platform_messages::UnknownLanguageDriver(path, notes.sortOrder, data.schema.codePage));
    return data;
}

// Answers from what the last load recorded, without looking at the disk. Empty text means there is
// no objection; requireWritable throws any other text as its error.
std::string ParadoxStorage::writeRefusal(const std::string& path) {
    auto it = missingMemo_.find(upperCase(path));
    if (it == missingMemo_.end()) return {};
    return platform_messages::MemoFileMissingRefusal(fileName(it->second));
}

void ParadoxStorage::save(const std::string& path, const TableData& data) {
    PackedTable packed = packTable(data);
    std::vector<int> ids(packed.records.idCount());
    // Saves every record in packing order, with the ids 0, 1, 2 and so on.
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = int(i);
    savePacked(path, packed.schema, packed.records, ids);
}

void ParadoxStorage::savePacked(const std::string& path, const TableData& schema, const RecordStore& records,
                                const std::vector<int>& ids) {
    // A table read without its memo file is not written over while that file is still missing.
    auto missing = missingMemo_.find(upperCase(path));
    if (missing != missingMemo_.end()) {
        // Writing now would replace the table with records whose memo fields were read as Null. If
        // no table file exists at the path, there is nothing to lose and the write goes ahead.
        if (std::filesystem::exists(path) && !std::filesystem::exists(missing->second))
            throw DbError(writeRefusal(path), path, DbError::Fault::Stated);
        // Dropped only after the check, because writeRefusal builds its text from this entry.
        missingMemo_.erase(missing);
    }
    ParadoxOptions options;
    auto known = passwordOf_.find(upperCase(path));
    // A path with no remembered password gets the session's first one, or the default when the
    // session has none.
    options.password = known != passwordOf_.end() ? known->second : candidatePasswords().front();
    // A rewritten table keeps its language driver.
    try {
        // The driver has to be taken from the existing header before the write below replaces it.
        ParadoxInfo info = readParadoxInfo(path, readOptions(path));
        if (info.driver) options.sortOrder = info.sortOrder;
    } catch (const ParadoxError&) {
        // a new table, or one that cannot be read: the driver of its code page
    }
    try {
        writeParadoxPacked(path, schema, records, ids, options);
    } catch (const ParadoxError& e) {
        // Every failure of the writer is passed on as Other with the writer's own description; the
        // damage texts are for reading only.
        throw DbError::naming(e.what(), e.path, DbError::Fault::Other, e.problem);
    }
}

bool ParadoxStorage::remove(const std::string& path) {
    // Without this, a new table created later at the same path could still be refused by
    // writeRefusal for the memo file of the removed one.
    missingMemo_.erase(upperCase(path));
    return TableStorage::remove(path);
}

// Reads the header afresh on each call, so the answer follows the file as it is now. Any failure
// to read it, and not just a missing file, leads to the Czech collation.
const TextCollation& ParadoxStorage::collation(const std::string& path) {
    try {
        return paradoxCollation(readParadoxInfo(path, readOptions(path)));
    } catch (const ParadoxError&) {
        return TextCollation::czech(); // a table about to be created: the writer's Czech driver
    }
}

} // namespace ruxa::db
