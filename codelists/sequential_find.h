#pragma once
// A sequential search over the records of a data set for a field value: the code lookups scan
// their small tables from the first record with it.

#include <string>

namespace ruxa::db {
class Table;
}

namespace ruxa {

enum TFindStyle { FromCurrent, FromTop, FromNext };

class TKSekvenFind {
public:
    db::Table* DataSource = nullptr;
    std::string DataField;
    TFindStyle FindStyle = FromCurrent;
    bool ToBack = false; // return to the start record also after a match

    // Moves to the first record from the start position whose field text equals Value (upper-cased
    // on both sides unless CaseSensitive); without a match the cursor returns to where it started.
    bool Find(const std::string& value, bool caseSensitive);
    // The number of records whose field text equals Value exactly; the cursor stays.
    int Count(const std::string& value);

private:
    bool usable() const;
};

} // namespace ruxa
