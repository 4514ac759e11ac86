#pragma once
// The importer of one exchange-standard data file: a walker over its reader's current record
// (the reader, its header list, one item per column) that acts on each column by its name. The
// setting pass (Nastavuj True) takes the unit header and the identity columns, which select or
// make the elements; the loading pass fills them from the attribute columns. It owns nothing:
// the unit and the reader are the forest unit's. A value that is no integer is left out and the
// rest of the record is imported; the record is then reported once, with file, line and columns.
// So is a value out of the range of its field, a number or a piece of a list that is stored
// as 0 because it is none, and a value of a digits field that holds more than digits and blanks
// (read from its digits), and a species row that repeats one of its storey (left out): the
// importer shows no box of its own. An error that still escapes a
// record's import is told with file and line, and the next record is imported.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "framework/property_access.h"
#include "framework/walkers.h"
#include "sources/exchange_standard_walk.h"

namespace ruxa {

class TLesniCelek;
class TLHC;
class TPorost;
class TPorostniSkupina;
class TEtaz;
class TDrevina;
class TBezlesi;
class TJinyPozemek;
class TPrenasecZeStandarduData;

class TImportStandardPP_FST : public TRecursor, public ExchangeRecordImporter {
    RUXA_CLASS(TImportStandardPP_FST)

    bool QGoInside(TElement*) override { return true; }
    bool QBefore(TElement*) override { return true; }
    void DoElement(TElement* element) override;
    void GoInside(TElement* element) override;
    void BeginWalk() override;
    void Execute() override;

    // The record of the input reader in one pass.
    void ImportRecord(bool nastavuj) override;
    void SetNevytvaretNoveOddeleni(bool value) override { NevytvaretNoveOddeleni = value; }
    // The forest unit whose tree is filled (not owned).
    void SetUnit(TLesniCelek* unit) { unit_ = unit; }

    std::string GetOddelovac() const { return std::string(1, oddelovac_); }
    void SetOddelovac(const std::string& value) { oddelovac_ = value.empty() ? '$' : value[0]; }

    std::string PUVOD_DAT_PP;
    std::string JmenoTextFile;
    bool Nastavuj = false;
    bool NevytvaretNoveOddeleni = false;

private:
    void setting(int column, const std::string& raw);
    void loading(int column, const std::string& raw);
    void multiValued(int column, const std::string& raw);
    // Records a value that is no integer, or one that the integer fields cannot hold; false then.
    bool integer(const std::string& raw, const char* column, int32_t& out);
    bool digits(const std::string& raw, const char* column, int32_t& out);
    // A value in the number form; false (and recorded) when it is too large for any number. A
    // value that is no number reads as 0 and is recorded.
    bool numberInRange(const std::string& raw, const char* column, double& out);
    // The pieces of a list for an integer field: a piece that is no integer, or one that the field
    // cannot hold, is recorded and becomes "0", as the field takes it.
    // A piece outside the range that the property of the column's name declares in `rows`, the class
    // of the list's rows, is recorded and becomes "0" as well.
    std::string integerPieces(const std::string& list, int column, ClassRef rows = nullptr);
    // Sets the property of the column's name from a value of the number, integer or digits form
    // that the column holds; a value that is none, that no field holds or that lies outside the
    // range the property declares is recorded and left out.
    void setNumber(TElement* target, int column, const std::string& raw);
    void setInteger(TElement* target, int column, const std::string& raw);
    void setDigits(TElement* target, int column, const std::string& raw);
    void setWhole(TElement* target, int column, const std::string& raw,
                  bool (TImportStandardPP_FST::*read)(const std::string&, const char*, int32_t&));
    // False, and recorded with what the property keeps, for a value outside the range that the
    // property of the column's name declares.
    bool inDeclaredRange(TElement& target, int column, double value, const std::string& raw);
    // Records the column's value `raw` as one outside its property's range, with what the property
    // of the target keeps.
    void tellOutOfRange(const TElement& target, const RangedColumn& column, const std::string& raw);
    // The column with its property's range, made once for every column and kept for the
    // importer's life.
    const RangedColumn& rangedColumn(int column) {
        if (ranges_.empty()) [[unlikely]]
            makeRangedColumns();
        return ranges_[static_cast<size_t>(column)];
    }
    void makeRangedColumns();
    // Sets a property by name from a value in its native form; a setter's refusal is recorded.
    void set(TElement* target, const char* property, const std::string& text);
    void set(TElement* target, const char* property, int32_t value);
    void set(TElement* target, const char* property, double value);
    void reportBadValues();
    // After the loading pass: the species row that the record made, when it repeats one of its
    // storey (its code and kind, TEtaz::SpeciesRowOf), is freed and told with the record.
    void leaveOutRepeatedSpecies();
    // Tells, once a code per file, a stand category that table 1 has no row for.
    void tellCategoryWithoutRow(TPorost& stand);
    // The file's line of the current record.
    int recordLine();

    TLHC* header();
    TPorost* stand();
    TPorostniSkupina* group();
    TEtaz* storey();
    TDrevina* species(); // nil when the storey has no current species row
    TJinyPozemek* otherLand();
    TBezlesi* nonForest();
    TElement* landTarget(); // by the file: other land, stand group or non-forest land
    bool isFile(const char* name) const;

    TLesniCelek* unit_ = nullptr;
    TLHC* header_ = nullptr; // the unit's header, found once per pass
    // The column of each element of the walk, by its place in the walk's order.
    std::vector<std::pair<const TElement*, int>> columns_;
    size_t visit_ = 0;
    bool lastWasItem_ = false;
    char oddelovac_ = '$';
    // The targets of the loading pass, found once per pass.
    TPorost* stand_ = nullptr;
    TPorostniSkupina* group_ = nullptr;
    TEtaz* storey_ = nullptr;
    TJinyPozemek* otherLand_ = nullptr;
    TBezlesi* nonForest_ = nullptr;
    int64_t newSpecies_ = 0;               // the handle of the species row the record's setting pass made
    std::vector<std::string> badValues_;   // "VEK „x“" of the record
    std::vector<std::string> outOfRange_;  // "ZAL_P „6E63“" of the record
    std::vector<std::string> notNumbers_;  // "PSK_P „10,1x“" of the record, read as 0
    std::vector<std::string> notDigits_;   // "DR_TV „1e309“ (čte se jako 1309)" of the record
    std::set<std::string> categoriesTold_; // the stands' categories without a table-1 row, told
    std::vector<RangedColumn> ranges_;     // by column
    RangedColumn rowArea_{"ZAL_P"};        // of an afforestation row, for the pieces of a list
};

// Registers the classes of the exchange-standard import and the loaders of kinds 3, 4 and 8, with
// the files port they are given (exchange_source.cpp).
void registerExchangeStandardImport();

} // namespace ruxa
