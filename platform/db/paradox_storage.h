#pragma once
// Paradox tables (.DB with .PX and .MB) as the storage of the table layer. Encrypted tables are
// read with the session's passwords (the setting's default when the session holds none).

#include "platform/db/db.h"

namespace ruxa::db {

class ParadoxStorage : public TableStorage {
public:
    TableData load(const std::string& path) override;
    void save(const std::string& path, const TableData& data) override; // .DB, .PX, .MB replaced together
    bool binaryTextOrder(const std::string& path) override;             // the 'ascii' sort order
};

} // namespace ruxa::db
