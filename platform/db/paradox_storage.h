#pragma once
// Paradox tables (.DB with .PX and .MB) as the storage of the table layer. Encrypted tables are
// read with the session's passwords (the setting's default when the session holds none).

#include <map>
#include <string>

#include "platform/db/db.h"

namespace ruxa::db {

class ParadoxStorage : public TableStorage {
public:
    TableData load(const std::string& path) override;
    void save(const std::string& path, const TableData& data) override; // .DB, .PX, .MB replaced together
    PackedTable loadPacked(const std::string& path) override;
    void savePacked(const std::string& path, const TableData& schema, const RecordStore& records,
                    const std::vector<int>& ids) override;
    bool binaryTextOrder(const std::string& path) override; // the 'ascii' sort order

private:
    // The password that opened an encrypted table writes it back (upper-cased path -> password).
    std::map<std::string, std::string> passwordOf_;
};

} // namespace ruxa::db
