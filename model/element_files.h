#pragma once
// Element trees in model files: the preferred "nn" sibling, the wrapper root "BaUKL", numbered
// backups and the sharing lock of a set's file (an ini file ".UZI" beside it naming the computer
// that holds the set open for writing). A save replaces the file only after a complete write and
// rotates the backups only after that; the lock's read-check-write runs under an OS advisory
// lock of the .UZI file. Failures are messages; a failed load gives nil, a failed save false.

#include <memory>
#include <string>

#include "model/forest_set.h"

namespace ruxa {

// The names beside a file F = base + "." + ext (the extension of the file name's last "."):
// base + "nn." + ext, base + i + "." + ext, base + ".UZI"; without an extension the mark is
// appended and the lock file is F + ".UZI".
std::string PreferredSiblingName(const std::string& fileName);
std::string BackupFileName(const std::string& fileName, int number);
std::string LockFileName(const std::string& fileName);

// Whether the model file or its "nn" sibling exists.
bool ElementFileExists(const std::string& fileName);

// The tree of a model file (its "nn" sibling when that exists), unwrapped from a "BaUKL" root;
// nil with a message when the file is missing (only with reportMissing), unreadable or holds no
// owner entity. The caller owns the tree.
std::unique_ptr<TOwnerEntity> LoadElementFile(const std::string& fileName, bool reportMissing);

// Writes the set's tree to the file, then moves the file to backup 1, backup 1 to backup 2 and
// so on up to backupCount (0: no backups). On failure a message names the file and the step;
// the file and the backups stay as they were.
bool SaveSetWithBackups(TLesniMnozina& set, const std::string& fileName, int backupCount);

// The holder named in a lock file ("nikdo" when the file or key is missing).
std::string ReadLockHolder(const std::string& lockFile);

} // namespace ruxa
