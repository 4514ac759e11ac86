#include "platform/db/paradox_storage.h"

#include "platform/paradox/paradox.h"
#include "platform/text.h"

namespace ruxa::db {

namespace {

std::vector<std::string> candidatePasswords() {
    std::vector<std::string> list = session().passwords();
    if (list.empty()) list.push_back(kDefaultParadoxPassword);
    return list;
}

} // namespace

TableData ParadoxStorage::load(const std::string& path) {
    return unpackTable(loadPacked(path));
}

PackedTable ParadoxStorage::loadPacked(const std::string& path) {
    try {
        if (!readParadoxInfo(path).schema.encrypted) return readParadoxPacked(path);
        // An encrypted table opens with the first session password that fits.
        std::vector<std::string> passwords = candidatePasswords();
        for (size_t i = 0;; ++i) {
            ParadoxOptions options;
            options.password = passwords[i];
            try {
                PackedTable data = readParadoxPacked(path, options);
                passwordOf_[upperCase(path)] = passwords[i];
                return data;
            } catch (const ParadoxError&) {
                if (i + 1 == passwords.size()) throw;
            }
        }
    } catch (const ParadoxError& e) {
        throw DbError(e.what(), path);
    }
}

void ParadoxStorage::save(const std::string& path, const TableData& data) {
    PackedTable packed = packTable(data);
    std::vector<int> ids(packed.records.idCount());
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = int(i);
    savePacked(path, packed.schema, packed.records, ids);
}

void ParadoxStorage::savePacked(const std::string& path, const TableData& schema, const RecordStore& records,
                                const std::vector<int>& ids) {
    ParadoxOptions options;
    auto known = passwordOf_.find(upperCase(path));
    options.password = known != passwordOf_.end() ? known->second : candidatePasswords().front();
    try {
        writeParadoxPacked(path, schema, records, ids, options);
    } catch (const ParadoxError& e) {
        throw DbError(e.what(), path);
    }
}

bool ParadoxStorage::binaryTextOrder(const std::string& path) {
    try {
        return readParadoxInfo(path).sortOrder == paradox_sort::Ascii;
    } catch (const ParadoxError&) {
        return false; // a table about to be created: the writer's linguistic order
    }
}

} // namespace ruxa::db
