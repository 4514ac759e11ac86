// Aliases, passwords, storages by extension, and the storages of memory and dBase files.

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/db/db.h"
#include "platform/db/paradox_storage.h"
#include "platform/dbase/dbase_reader.h"
#include "platform/files.h"
#include "platform/platform_messages.h"
#include "platform/text.h"

namespace ruxa::db {

// ---- storages ------------------------------------------------------------------------------

std::optional<std::string> TableStorage::locate(const std::string& path) {
    auto found = resolvePath(path);
    if (found && fileExists(*found)) return found;
    return std::nullopt;
}

std::string TableStorage::stamp(const std::string& path) {
    // With the change time: a write in place whose size and times were put back moves it too. The
    // layer takes its stamps after its own backup links and renames, which move it as well.
    return fileStamp(path, nullptr, true);
}

// Cuts the last of five parts: "7:42:512:100:200" becomes "7:42:512:100". A stamp with any other
// number of parts comes back whole, so a second cut changes nothing.
std::string withoutChangeTime(const std::string& stamp) {
    // device:inode:size:mtime:ctime
    if (std::count(stamp.begin(), stamp.end(), ':') != 4) return stamp;
    return stamp.substr(0, stamp.rfind(':'));
}

// Only `kept` may lack its change time. A kept "7:42:512:100" matches a current
// "7:42:512:100:200", but two full stamps that differ just in the change time do not match.
bool stampHolds(const std::string& kept, const std::string& now) {
    if (kept == now) return true;
    // A stamp kept without its change time stands for a file whose change time the layer's own
    // rename or link was still to move.
    return std::count(kept.begin(), kept.end(), ':') == 3 && withoutChangeTime(now) == kept;
}

void TableStorage::savePacked(const std::string& path, const TableData& schema, const RecordStore& records,
                              const std::vector<int>& ids) {
    // Works on a copy of the schema and hands over to save(). Rows go out in the order of `ids`,
    // and a record whose id is not listed is left out: with ids {2, 0}, record 2 is written first
    // and record 1 not at all.
    TableData data = schema;
    data.records.clear();
    data.records.reserve(ids.size());
    for (int id : ids) data.records.push_back(records.record(id));
    save(path, data);
}

std::string TableStorage::pathForCreate(const std::string& path) {
    return resolvePathForWrite(path);
}

bool TableStorage::remove(const std::string& path) {
    // The table file and the files of its family: same base name, known companion extensions,
    // and the secondary index files (.Xnn, .Ynn).
    std::string dir = extractFileDir(path);
    std::string base = extractFileName(changeFileExt(path, ""));
    std::string ext = extractFileExt(path);
    bool any = false;
    for (const std::string& name : listFolder(dir.empty() ? "." : dir, base + ".*")) {
        std::string e = upperAscii(extractFileExt(name));
        // The hex test keeps strangers with the same base name out of the family: ".X0A" is
        // deleted with the table, ".XML" is not.
        bool family = sameText(e, ext) || e == ".PX" || e == ".MB" || e == ".VAL" || e == ".TV" ||
                      e == ".FAM" || e == ".DBT" || e == ".MDX" ||
                      (e.size() == 4 && (e[1] == 'X' || e[1] == 'Y') &&
                       std::isxdigit(static_cast<unsigned char>(e[2])) &&
                       std::isxdigit(static_cast<unsigned char>(e[3])));
        if (family && deleteFileIfExists(joinPath(dir.empty() ? "." : dir, name))) any = true;
    }
    // True when at least one file went, even if that was a leftover companion of a table already
    // gone.
    return any;
}

TableData MemoryStorage::load(const std::string& path) {
    auto it = tables_.find(upperCase(path));
    if (it == tables_.end()) throw DbError("Table does not exist", path, DbError::Fault::Missing);
    return it->second;
}

void MemoryStorage::save(const std::string& path, const TableData& data) {
    // Keys are upper-cased here and in the other lookups, so "a.db" and "A.DB" are one table and
    // the later save replaces the earlier.
    tables_[upperCase(path)] = data;
    ++saves_;
}

std::optional<std::string> MemoryStorage::locate(const std::string& path) {
    // Gives back the spelling asked for, not the stored key; load and remove fold the case again
    // themselves.
    if (tables_.count(upperCase(path))) return path;
    return std::nullopt;
}

bool MemoryStorage::remove(const std::string& path) {
    return tables_.erase(upperCase(path)) > 0;
}

TableData DbaseStorage::load(const std::string& path) {
    try {
        return readDbaseTable(path, defaultCodePage_);
    } catch (const DbaseError& e) {
        // Becomes a DbError because loadTableFile passes that type on unchanged, with the table it
        // names.
        throw DbError::naming(e.what(), e.path);
    }
}

void DbaseStorage::save(const std::string& path, const TableData&) {
    throw DbError("dBase tables are read-only", path);
}

// ---- session -------------------------------------------------------------------------------

Session& session() {
    // Built once, at the first call, with both drivers in place before a caller can see it. The
    // ".DB" entry is also what storageFor falls back on.
    static Session s = [] {
        Session init;
        init.setStorage(".DBF", std::make_shared<DbaseStorage>());
        init.setStorage(".DB", std::make_shared<ParadoxStorage>());
        return init;
    }();
    return s;
}

void Session::addDatabase(const std::string& alias, const std::string& folder, bool readOnly, int codePage) {
    // Keeps aliases unique whatever their case. Adding an alias again replaces it and moves it to
    // the end, which counts where the first match wins, as in fallbackCodePage.
    removeDatabase(alias);
    databases_.push_back(Database{alias, folder, readOnly, codePage});
}

namespace {
// One spelling of a path for the code-page settings: absolute, normalised, upper-cased.
std::string settingKey(std::string_view path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(toNativeSeparators(std::string(path))), ec);
    // Purely textual: "a/../b" is folded, but a link and its target keep two keys, unlike fileKey
    // in table.cpp. When no absolute path can be formed, the path is normalised as given.
    p = (ec ? fs::path(std::string(path)) : p).lexically_normal();
    if (!p.has_filename() && p.has_parent_path()) p = p.parent_path(); // "/x/" is "/x"
    return upperCase(p.string());
}
} // namespace

void Session::setTableCodePage(std::string_view databaseName, std::string_view tableName, int codePage) {
    // The setting belongs to the path as it resolves now; pointing the alias at another folder
    // later does not carry it along. A code page of 0 removes the setting.
    std::string key = settingKey(tablePath(databaseName, tableName));
    if (codePage)
        tableCodePages_[key] = codePage;
    else
        tableCodePages_.erase(key);
}

int Session::tableCodePage(std::string_view path) const {
    auto it = tableCodePages_.find(settingKey(path));
    return it == tableCodePages_.end() ? 0 : it->second;
}

int Session::fallbackCodePage(std::string_view path) const {
    // The inner call makes the path absolute, so that a bare file name has a parent too; the outer
    // one gives that parent the form the database folders get. "/data/x.db" yields "/DATA", which
    // a database folder "/data/" matches.
    std::string folder = settingKey(std::filesystem::path(settingKey(path)).parent_path().string());
    for (const Database& d : databases_)
        if (d.codePage && !d.folder.empty() && settingKey(d.folder) == folder) return d.codePage;
    return codePage_;
}

void Session::removeDatabase(std::string_view alias) {
    std::erase_if(databases_, [&](const Database& d) { return sameText(d.name, alias); });
}

const Database* Session::findDatabase(std::string_view alias) const {
    // The result points into databases_, so it must not be kept across addDatabase or
    // removeDatabase.
    for (const Database& d : databases_)
        if (sameText(d.name, alias)) return &d;
    return nullptr;
}

void Session::addPassword(const std::string& password) {
    // Compared exactly, case included, unlike aliases and extensions.
    if (std::find(passwords_.begin(), passwords_.end(), password) == passwords_.end())
        passwords_.push_back(password);
}

void Session::removePassword(std::string_view password) {
    std::erase_if(passwords_, [&](const std::string& p) { return p == password; });
}

void Session::clearPasswords() {
    passwords_.clear();
}

void Session::setStorage(const std::string& extension, std::shared_ptr<TableStorage> storage) {
    std::erase_if(storages_, [&](const auto& s) { return sameText(s.first, extension); });
    // A null storage just unregisters the extension.
    if (storage) storages_.emplace_back(extension, std::move(storage));
}

std::shared_ptr<TableStorage> Session::storageFor(std::string_view path) const {
    std::string ext = extractFileExt(path);
    for (const auto& s : storages_)
        if (sameText(s.first, ext)) return s.second;
    // An unknown or absent extension goes to the ".DB" driver; the error below is reached only
    // when that driver has been unregistered as well.
    for (const auto& s : storages_)
        if (sameText(s.first, ".DB")) return s.second;
    throw DbError("No table driver for this file", std::string(path));
}

Database Session::resolveDatabase(std::string_view databaseName) const {
    if (const Database* d = findDatabase(databaseName)) return *d;
    // A name that is no alias is taken as the folder itself, and as writable.
    return Database{std::string(databaseName), std::string(databaseName), false};
}

std::string Session::tablePath(std::string_view databaseName, std::string_view tableName) const {
    std::string name = toNativeSeparators(trim(tableName));
    const Database* alias = findDatabase(databaseName);
    // Checked first, because an empty folder would otherwise make the bare table name a path
    // relative to the current folder.
    if (alias && alias->folder.empty())
        throw DbError(platform_messages::AliasWithoutFolder(alias->name), std::string(trim(tableName)),
                      DbError::Fault::Stated);
    std::string folder = resolveDatabase(databaseName).folder;
    std::string path = folder.empty() ? name : joinPath(toNativeSeparators(folder), name);
    // Looks at the file name alone, so a dot in a folder does not count as an extension:
    // "data.v1/orders" becomes "data.v1/orders.DB", while "orders.dbf" stays.
    if (extractFileExt(extractFileName(path)).empty()) path += ".DB";
    return path;
}

} // namespace ruxa::db
