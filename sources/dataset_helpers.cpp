/*
 * Tests tables for emptiness, rounds to hundredths and copies files without reporting failures. A
 * table makes a round trip through the per-user folder: both directions derive the copy's path
 * from the table's name in the same way, so the way back finds what the way out wrote. The index
 * travels separately beside it.
 */
#include "sources/dataset_helpers.h"

#include <cfenv>
#include <cmath>
#include <filesystem>

#include "platform/db/db.h"
#include "platform/files.h"
#include "sources/source_paths.h"

namespace ruxa {

namespace fs = std::filesystem;

namespace {
// The index beside a table: the path with its last two characters replaced by "px".
std::string indexPathOf(const std::string& path) {
    // Relies on a two-character extension: "oddeleni.db" gives "oddeleni.px". A shorter path is
    // returned unchanged, because size() - 2 would wrap round.
    return path.size() < 2 ? path : path.substr(0, path.size() - 2) + "px";
}

bool copyOver(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    return !ec;
}

std::string copyPathOf(const std::string& tablePath) {
    const std::string name = extractFileName(toNativeSeparators(tablePath));
    const std::string ext = extractFileExt(name);
    return joinPath(userDataDir(), name.substr(0, name.size() - ext.size()) + ".db");
}
} // namespace

bool DataSetIsEmpty(const db::Table* table) {
    return !table || !table->active() || table->recordCount() == 0;
}

double RoundTo2(double X) {
    // The tie rule shows on exact halves: 0.125 scales to 12.5 and gives 0.12, while 0.375 scales
    // to 37.5 and gives 0.38. It holds under the default rounding mode, which nearbyintl follows.
    const long double scaled = static_cast<long double>(X) * 100.0L;
    return static_cast<double>(std::nearbyintl(scaled) / 100.0L);
}

void CopyDirectoryFiles(const std::string& Source, const std::string& Target) {
    auto from = resolvePath(Source);
    auto to = resolvePath(Target);
    if (!from || !to) return;
    std::error_code ec;
    // With the error code, a folder that cannot be opened yields an empty loop instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(*from, ec)) {
        std::error_code fileEc;
        if (!entry.is_regular_file(fileEc)) continue;
        copyOver(entry.path().string(), (fs::path(*to) / entry.path().filename()).string());
    }
}

void CopyTableToExeDir(const std::string& TablePath, std::string& CopyPath) {
    // Set before the table is looked up, so the caller gets a path even when nothing was copied.
    CopyPath = copyPathOf(TablePath);
    auto table = resolvePath(toNativeSeparators(TablePath));
    if (!table) return;
    copyOver(*table, CopyPath);
    if (auto index = resolvePath(indexPathOf(toNativeSeparators(TablePath))))
        copyOver(*index, indexPathOf(CopyPath));
}

void CopyTableFromExeDir(const std::string& TablePath) {
    const std::string copy = copyPathOf(TablePath);
    const std::string target = resolvePathForWrite(toNativeSeparators(TablePath));
    // The copy is deleted only after it was written back; when that fails, it stays as the
    // remaining source of the changes.
    if (fileExists(copy) && copyOver(copy, target)) deleteFileIfExists(copy);
    const std::string copyIndex = indexPathOf(copy);
    if (fileExists(copyIndex) && copyOver(copyIndex, indexPathOf(target))) deleteFileIfExists(copyIndex);
}

} // namespace ruxa
