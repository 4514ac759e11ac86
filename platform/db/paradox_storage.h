#pragma once
// Paradox tables (.DB with .PX and .MB) as the storage of the table layer. Encrypted tables are
// read with the session's passwords (the setting's default when the session holds none). Text is
// read in the code page the session sets for the table, else in the header's, else in that of the
// language driver the header names, else in the code page of the table's alias or session. A
// table whose memo file is missing is read with its memo and blob fields Null and is not written.
// The user is warned once per table of a missing memo file and of an unknown language driver.

#include <map>
#include <set>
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
    bool remove(const std::string& path) override;
    const TextCollation& collation(const std::string& path) override; // that of the table's language driver
    std::string writeRefusal(const std::string& path) override;       // the memo file is missing

private:
    // The password that opened an encrypted table writes it back (upper-cased path -> password).
    std::map<std::string, std::string> passwordOf_;
    // Tables read without their memo file: upper-cased path -> the memo file as the table names it.
    std::map<std::string, std::string> missingMemo_;
    std::set<std::string> warned_; // "kind|upper-cased path" of the warnings given
};

} // namespace ruxa::db
