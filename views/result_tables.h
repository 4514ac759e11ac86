#pragma once
// The result tables of the working folder, found by name: the views open them through this holder
// and run their local SQL over them here. The tables belong to the table layer; a cursor returned
// here is the caller's. Failures of the table layer pass through as db::DbError.

#include <memory>
#include <string>
#include <string_view>

#include "platform/db/db.h"

namespace ruxa {

class ResultTables {
public:
    // The database the working folder is reached by: the shell's alias once connected, else the
    // working folder itself.
    static std::string databaseName();
    // True when the table file (with its extension, "TABULKA1.DB") lies in the working folder.
    static bool exists(std::string_view tableFile);
    // An open cursor on the table; shared, so that an open grid and a drawing see one another.
    static std::unique_ptr<db::Table> open(std::string_view tableFile, bool readOnly = true,
                                           bool exclusive = false);
    // The result of a SELECT over the working folder's tables.
    static std::unique_ptr<db::Table> query(std::string_view sql);
};

} // namespace ruxa
