// Values of the plan database and the enterprise database that their properties cannot take,
// started and computed as the program starts a database unit: a value below and one above the
// range its property declares (on SQLite), and values the driver gives as no number the column can
// mean (on SQLite and PostgreSQL). Each is told once by the run (a header's by the start too), with its
// table, the row's key, the column and what stays stored, and the unit's result tables are those
// of the unit whose column is NULL. A compartment row, a sub-compartment, a stand or a stand group
// that comes twice is loaded once and told with its table and key. Volumes within their ranges
// are computed, and a sum of them beyond 32 bits is told where a 32-bit field would take it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <sstream>

#include "app/forms/main_window.h"
#include "app/forms/shell_windows.h"
#include "app/start_up.h"
#include "app_test_support.h"
#include "codelists/forestry_functions.h"
#include "compute/compute_messages.h"
#include "every_kind_support.h"
#include "forms_application.h"
#include "framework/framework_messages.h"
#include "framework/property_access.h"
#include "import/import_messages.h"
#include "import/sql_enterprise.h"
#include "model/stand_parts.h"
#include "model/storey_rows.h"
#include "model/unit_levels.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "shell_wiring.h"
#include "sources/directory_chooser.h"
#include "sources/source_kinds.h"
#include "sources/sources_messages.h"
#include "state/shell_state.h"
#include "tests/import/sql_unit_fixtures.h"

namespace ruxa {
namespace {

namespace msg = import_messages;
using testing::Backend;

struct DbUnit {
    int kind;
    const char* alias;
    void (*fill)(testing::SqlFixture&);
    SqlUnitKey pick;
};
const DbUnit kPlan{DataKindAliasDatabase,
                   SqlPlanDatabase::kAlias,
                   [](testing::SqlFixture& f) { testing::fillPlanUnit(f); },
                   {"101", "1"}};
const DbUnit kEnterprise{DataKindEnterpriseOracle,
                         kEnterpriseAlias,
                         [](testing::SqlFixture& f) { testing::fillEnterpriseUnit(f); },
                         {"201", "7"}};

// What the start's box and the run's box said, and the result tables of the run.
struct Outcome {
    bool ran = false; // false: the back end is not there
    std::vector<std::string> atStart, byRun;
    std::map<std::string, std::string> tables;
    // Table 1's and table E's totals, and the header's sums as the run left them in the unit.
    std::map<std::string, double> totals;
};

// The unit filled by its fixture and changed by `change`, started as the program starts it and
// computed from the main menu.
Outcome startAndCompute(const DbUnit& unit, Backend backend,
                        const std::function<void(testing::SqlFixture&)>& change) {
    Outcome out;
    test::ShellSandbox box;
    test::writeSampleProgramFolder(box);
    testing::SqlFixture sql(backend, unit.alias);
    if (!sql.skipReason().empty()) return out;
    unit.fill(sql);
    if (change) change(sql);
    testing::ScriptedLogin login({{"", "", sql.password()}});
    testing::ScriptedUnitLists lists({unit.pick});
    ScriptedDialogs dialogs;
    test::wireShellAsTheProgramDoes();
    glo().DataDir = unit.kind == DataKindEnterpriseOracle ? sql.dir().file("Qst-Oracle") : kAliasChosen;
    std::unique_ptr<ShellWindows> windows = CreateShellWindows();
    TFRuxaMn& main = *windows->mainWindow;
    EXPECT_TRUE(main.FormShow()) << ::testing::PrintToString(dialogs.texts());
    out.atStart = dialogs.texts();
    dialogs.events.clear();
    main.menuItem(QStringLiteral("Tabulka11"))->trigger();
    QApplication::processEvents();
    out.byRun = dialogs.texts();
    const std::string work = resolvePath(glo().WorkDir).value_or("");
    out.tables = test::resultTableRows(work);
    EXPECT_FALSE(out.tables.empty());
    out.totals = test::resultTotals(work);
    const TLHC& header = *glo().ForestUnit->LesniCelek()->GetLHC();
    for (const auto& [name, value] :
         std::initializer_list<std::pair<const char*, int32_t>>{{"TEZ_PROC", header.TEZ_PROC},
                                                                {"LHC_IND", header.LHC_IND},
                                                                {"LHC_IND_TV", header.LHC_IND_TV},
                                                                {"LHC_IND_TO", header.LHC_IND_TO},
                                                                {"ETAT_TVYB", header.ETAT_TVYB}})
        out.totals[std::string("LHC ") + name] = value;
    test::closeShell(windows);
    out.ran = true;
    return out;
}

// How often a box of `texts` holds the line.
long linesEqual(const std::vector<std::string>& texts, const std::string& line) {
    long n = 0;
    for (const std::string& t : texts) {
        std::istringstream in(t);
        for (std::string l; std::getline(in, l);) n += l == line;
    }
    return n;
}

// The start reads the header only: a value of a compartment's row is told by the run alone.
void expectToldOnce(const Outcome& o, const std::string& line, bool byTheStartToo = false) {
    EXPECT_EQ(linesEqual(o.atStart, line), byTheStartToo ? 1 : 0) << line << "\n"
                                                                  << ::testing::PrintToString(o.atStart);
    EXPECT_EQ(linesEqual(o.byRun, line), 1) << line << "\n" << ::testing::PrintToString(o.byRun);
}

// The key of a row as told: "COLUMN value" pieces.
std::string keyOf(const std::vector<std::pair<std::string, std::string>>& parts) {
    std::string key;
    for (const auto& [column, value] : parts)
        key += (key.empty() ? "" : ", ") + msg::DatabaseKeyPart(column, value);
    return key;
}

const std::string kPlanPsk = NormalizeDesignationPath("1a");
const std::string kPlanEtaz = NormalizedDesignation("1");
using Key = std::vector<std::pair<std::string, std::string>>;
const Key kPlanStand = {{"LHC_KOD", "101"}, {"LHC_KOD_ID", "1"}, {"ODD", "1"},
                        {"ODD_ID", "0"},    {"DIL", "a"},        {"POR", "1"}};
const Key kEnterpriseStand = {{"LHC_ID", "7"}, {"ODD", "1"}, {"DIL", "a"}, {"POR", "1"}, {"MAJ_KOD", "12"}};
Key operator+(Key a, const Key& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A numeric column of a fixture's row and the property whose declared range it must hold.
struct Column {
    const DbUnit* unit;
    const char* table;
    const char* column;
    const char* where; // the row's condition
    ClassRef cls;
    const char* property;
    bool integer;
    Key key;                  // the row's as told
    std::string stored = "0"; // what the element keeps for a value left out
    const char* pgType = "";  // the column's type on PostgreSQL to hold the case's value
};

std::vector<Column> rangeColumns() {
    const Key group = kPlanStand + Key{{"PSK", kPlanPsk}};
    const Key storey = group + Key{{"ETAZ", kPlanEtaz}};
    const Key egroup = kEnterpriseStand + Key{{"PSK", "01a"}};
    const Key estorey = egroup + Key{{"ETAZ", "01"}};
    const Key unit = {{"LHC_KOD", "101"}, {"LHC_KOD_ID", "1"}};
    return {
        // The header's maximum fellings: the thinning felling is what the total leaves.
        {&kPlan, "LHC", "ETAT_TO", "1 = 1", TLHC::StaticClass(), "ETAT_TO", true, unit},
        {&kPlan, "LHC", "ETAT_TC", "1 = 1", TLHC::StaticClass(), "ETAT_TV", true, unit},
        {&kPlan, "ETAZ", "VEK", "1 = 1", TEtaz::StaticClass(), "VEK", true, storey},
        {&kPlan, "ETAZ", "ZAKM", "1 = 1", TEtaz::StaticClass(), "ZAKM", true, storey},
        {&kPlan, "BEZLESI", "KU_KOD", "1 = 1", TBezlesi::StaticClass(), "KU_KOD", true,
         kPlanStand + Key{{"BZL", "1"}}},
        {&kPlan, "ETAZ", "ETAZ_PP", "1 = 1", TEtaz::StaticClass(), "ETAZ_PP", false, storey},
        {&kPlan, "DREVINA", "ZAST", "DR_ZKR = 'SM'", TDrevina::StaticClass(), "ZAST", true,
         storey + Key{{"DR_ZKR", "SM"}}},
        {&kPlan, "POROST_SKUP", "PSK_P", "1 = 1", TPorostniSkupina::StaticClass(), "PSK_P", false, group,
         "1"},
        {&kPlan, "BEZLESI", "BZL_P", "1 = 1", TBezlesi::StaticClass(), "BZL_P", false,
         kPlanStand + Key{{"BZL", "1"}}},
        {&kPlan, "JINE_POZ", "JP_P", "1 = 1", TJinyPozemek::StaticClass(), "JP_P", false,
         kPlanStand + Key{{"JP", "3"}}},
        {&kPlan, "DREV_ZALES", "ZAL_DR_P", "1 = 1", TZalesneni::StaticClass(), "ZAL_DR_P", true,
         storey + Key{{"ZAL_DR", "DB"}}},
        {&kPlan, "DREVINA", "DR_ZAS_CEL", "DR_ZKR = 'SM'", TDrevina::StaticClass(), "DR_ZAS_CEL", true,
         storey + Key{{"DR_ZKR", "SM"}}},
        {&kPlan, "DREVINA", "DR_TO", "DR_ZKR = 'SM'", TDrevina::StaticClass(), "DR_TO", true,
         storey + Key{{"DR_ZKR", "SM"}}},
        {&kEnterprise, "T_ETAZ", "VEK", "ETAZ = '01'", TEtaz::StaticClass(), "VEK", true, estorey},
        {&kEnterprise, "T_ETAZ", "ZAKM", "ETAZ = '01'", TEtaz::StaticClass(), "ZAKM", true, estorey},
        {&kEnterprise, "T_PSK", "KU_KOD", "1 = 1", TPorostniSkupina::StaticClass(), "KU_KOD", true, egroup},
        {&kEnterprise, "T_ETAZ", "ZAL_P", "ETAZ = '01'", TEtaz::StaticClass(), "ZAL_P", false, estorey},
        {&kEnterprise, "T_DREVIN", "ZAST", "DR_ZKR = 'SM'", TDrevina::StaticClass(), "ZAST", true,
         estorey + Key{{"DR_ZKR", "SM"}}},
        {&kEnterprise, "T_PSK", "PSK_P", "1 = 1", TPorostniSkupina::StaticClass(), "PSK_P", false, egroup,
         "1"},
        {&kEnterprise, "T_BZL", "BZL_P", "1 = 1", TBezlesi::StaticClass(), "BZL_P", false,
         kEnterpriseStand + Key{{"BZL", "2"}}},
        {&kEnterprise, "T_JP", "JP_P", "1 = 1", TJinyPozemek::StaticClass(), "JP_P", false,
         kEnterpriseStand + Key{{"JP", "4"}}},
        {&kEnterprise, "T_ZAL_DR", "ZAL_DR_P", "1 = 1", TZalesneni::StaticClass(), "ZAL_DR_P", true,
         estorey + Key{{"ZAL_DR", "JD"}}},
        {&kEnterprise, "T_DREVIN", "DR_TV", "DR_ZKR = 'SM'", TDrevina::StaticClass(), "DR_TV", true,
         estorey + Key{{"DR_ZKR", "SM"}}},
    };
}

void setValue(testing::SqlFixture& f, const Column& c, const SqlValue& value) {
    f.writer().run(std::string("UPDATE ") + c.table + " SET " + c.column + " = ? WHERE " + c.where, {value});
}

// A value as the driver gives it back as text.
std::string asRead(const SqlValue& value) {
    if (const auto* i = std::get_if<int64_t>(&value))
        return QVariant::fromValue<qlonglong>(*i).toString().toStdString();
    if (const auto* d = std::get_if<double>(&value)) return QVariant(*d).toString().toStdString();
    return std::get<std::string>(value);
}

// The values just outside the declared range: below it, and above it where a value of the column
// can be (an area bounded by the largest double has none).
std::vector<SqlValue> outside(const Column& c) {
    const ValueRange* range = DeclaredRange(c.cls, c.property);
    EXPECT_NE(range, nullptr) << c.property;
    if (!range) return {};
    std::vector<SqlValue> values;
    if (c.integer) {
        values.push_back(static_cast<int64_t>(range->lowOpen ? range->low : range->low - 1));
        if (range->high < std::numeric_limits<int32_t>::max())
            values.push_back(static_cast<int64_t>(range->high + 1));
    } else {
        values.push_back(range->lowOpen ? range->low : range->low - 1);
        if (range->high < std::numeric_limits<double>::max())
            values.push_back(range->high + std::max(1.0, std::fabs(range->high)));
    }
    return values;
}

// A value told with its row: what it is, and what stays stored.
std::string toldEntry(const Column& c, const std::string& read) {
    return framework_messages::StoredInstead(sources_messages::ColumnValue(c.column, read), c.stored);
}

// The run of the unit whose columns take the values (nothing: NULL) beside the run of the unit whose
// columns are all NULL: each value is told once, with its row, and the result tables are the same.
struct Damage {
    const Column* column;
    SqlValue value;
    bool outOfRange; // else: no number its property takes
};
void expectToldAndLeftOut(const DbUnit& unit, Backend backend, const std::vector<Damage>& damages,
                          const std::function<void(testing::SqlFixture&)>& prepare = {}) {
    auto with = [&](bool damaged) {
        return [&, damaged](testing::SqlFixture& f) {
            if (prepare) prepare(f);
            for (const Damage& d : damages) setValue(f, *d.column, damaged ? d.value : SqlValue{});
        };
    };
    const Outcome asNull = startAndCompute(unit, backend, with(false));
    if (!asNull.ran) return;
    const Outcome o = startAndCompute(unit, backend, with(true));
    for (const Damage& d : damages) {
        if (std::holds_alternative<std::monostate>(d.value)) continue;
        const Column& c = *d.column;
        std::string read = asRead(d.value);
        if (const auto* v = std::get_if<double>(&d.value); v && std::isnan(*v)) read = "nan";
        SCOPED_TRACE(std::string(c.table) + "." + c.column + " " + read);
        const std::string row = msg::DatabaseRow(c.table, keyOf(c.key));
        expectToldOnce(o,
                       d.outOfRange ? msg::DatabaseValueOutOfRange(row, toldEntry(c, read))
                                    : msg::DatabaseValueNotNumber(row, toldEntry(c, read)),
                       std::string(c.table) == "LHC");
    }
    // Nothing of the table layer's English, and nothing of the values in the tables.
    for (const std::vector<std::string>* box : {&o.atStart, &o.byRun})
        for (const std::string& t : *box) {
            EXPECT_EQ(t.find("out of the range"), std::string::npos) << t;
            EXPECT_EQ(t.find("cannot be read"), std::string::npos) << t;
        }
    EXPECT_TRUE(o.tables == asNull.tables);
}

// Each loader's columns below their ranges in one unit, and above them in another (a column whose
// range no value of it passes, an area bounded by the largest number, NULL there).
TEST(DatabaseValues, OutsideTheirDeclaredRangeAreToldOnceWithTheirRowAndLeftOutOfTheTables) {
    testing::application();
    const std::vector<Column> columns = rangeColumns();
    // A box shows its first ten messages: a unit takes ten damaged columns at a time.
    constexpr size_t kShown = 10;
    for (const DbUnit* unit : {&kPlan, &kEnterprise}) {
        std::vector<const Column*> own;
        for (const Column& c : columns)
            if (c.unit == unit) own.push_back(&c);
        for (size_t from = 0; from < own.size(); from += kShown)
            for (const bool above : {false, true}) {
                SCOPED_TRACE(std::string(unit->alias) + (above ? " above" : " below") + " from " +
                             std::to_string(from));
                std::vector<Damage> damages;
                for (size_t i = from; i < std::min(own.size(), from + kShown); ++i) {
                    const std::vector<SqlValue> values = outside(*own[i]);
                    damages.push_back(
                        {own[i], values.size() > size_t{above} ? values[above] : SqlValue{}, true});
                }
                expectToldAndLeftOut(*unit, Backend::SQLite, damages);
            }
    }
}

// A value of a numeric column that is no number its property takes: more than 32 bits in an
// integer column, an infinity, NaN (PostgreSQL: SQLite keeps no NaN), a text, a digits column of
// eleven digits, a felling total whose difference no integer holds. PostgreSQL's column takes the
// type that holds the value.
TEST(DatabaseValues, ThatTheDriverGivesAsNoNumberAreToldInCzechOnceAndLeftOutOfTheTables) {
    testing::application();
    const Key group = kPlanStand + Key{{"PSK", kPlanPsk}};
    const Key storey = group + Key{{"ETAZ", kPlanEtaz}};
    const Key egroup = kEnterpriseStand + Key{{"PSK", "01a"}};
    const Key estorey = egroup + Key{{"ETAZ", "01"}};
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        Column column;
        SqlValue value;
        bool onSQLite = true;
    };
    const std::vector<Case> cases = {
        {{&kPlan, "ETAZ", "VEK", "1 = 1", TEtaz::StaticClass(), "VEK", true, storey, "0", "BIGINT"},
         int64_t{2362234374}},
        {{&kPlan, "ETAZ", "ETAZ_PP", "1 = 1", TEtaz::StaticClass(), "ETAZ_PP", false, storey}, inf},
        {{&kPlan, "POROST_SKUP", "PSK_P", "1 = 1", TPorostniSkupina::StaticClass(), "PSK_P", false, group,
          "1"},
         std::numeric_limits<double>::quiet_NaN(),
         false},
        {{&kPlan, "DREVINA", "ZAST", "DR_ZKR = 'SM'", TDrevina::StaticClass(), "ZAST", true,
          storey + Key{{"DR_ZKR", "SM"}}, "0", "VARCHAR(20)"},
         std::string("osmdesát")},
        {{&kPlan, "LHC", "ETAT_TC", "1 = 1", TLHC::StaticClass(), "ETAT_TV", true,
          Key{{"LHC_KOD", "101"}, {"LHC_KOD_ID", "1"}}, "0", "BIGINT"},
         int64_t{-2147483649}},
        {{&kEnterprise, "T_ETAZ", "OBMYTI", "ETAZ = '01'", TEtaz::StaticClass(), "OBMYTI", true, estorey, "0",
          "BIGINT"},
         int64_t{2147483648}},
        {{&kEnterprise, "T_PSK", "PSK_P", "1 = 1", TPorostniSkupina::StaticClass(), "PSK_P", false, egroup,
          "1"},
         -inf},
        {{&kEnterprise, "T_PSK", "KVAL_P", "1 = 1", TPorostniSkupina::StaticClass(), "KVAL_P", true, egroup},
         std::string("q99999999999")},
        {{&kEnterprise, "T_DREVIN", "DR_ZAS_CEL", "DR_ZKR = 'SM'", TDrevina::StaticClass(), "DR_ZAS_CEL",
          true, estorey + Key{{"DR_ZKR", "SM"}}, "0", "VARCHAR(20)"},
         std::string("1365 m3")},
    };
    for (Backend backend : {Backend::SQLite, Backend::PostgreSQL})
        for (const DbUnit* unit : {&kPlan, &kEnterprise}) {
            SCOPED_TRACE(std::string(backend == Backend::SQLite ? "SQLite " : "PostgreSQL ") + unit->alias);
            std::vector<Damage> damages;
            for (const Case& k : cases)
                if (k.column.unit == unit)
                    damages.push_back(
                        {&k.column, backend == Backend::SQLite && !k.onSQLite ? SqlValue{} : k.value, false});
            // PostgreSQL's columns take the types that hold the values.
            auto typed = [&](testing::SqlFixture& f) {
                if (backend != Backend::PostgreSQL) return;
                for (const Damage& d : damages)
                    if (const char* type = d.column->pgType; *type)
                        f.writer().run(std::string("ALTER TABLE ") + d.column->table + " ALTER COLUMN " +
                                       d.column->column + " TYPE " + type + " USING " + d.column->column +
                                       "::" + type);
            };
            expectToldAndLeftOut(*unit, backend, damages, typed);
        }
}

// Rows that come twice, each of another level: each compartment, sub-compartment, stand, stand
// group and storey is loaded once and its repeat told with its table and key, and the tables are those of the
// unit without the repeats; no stand group is refused as already there.
TEST(DatabaseValues, RowsThatComeTwiceAreLoadedOnceAndTold) {
    testing::application();
    struct Repeat {
        const char* table;
        const char* where;
        Key key;
    };
    struct Case {
        const DbUnit* unit;
        std::vector<Repeat> repeats;
    };
    const std::vector<Case> cases = {
        {&kEnterprise,
         {{"T_ODD", "LHC_ID = 7 AND ODD = 1", {{"LHC_ID", "7"}, {"ODD", "1"}}},
          {"T_DIL", "LHC_ID = 7 AND ODD = 1", {{"LHC_ID", "7"}, {"ODD", "1"}, {"DIL", "a"}}},
          {"T_POR",
           "LHC_ID = 7 AND ODD = 1",
           {{"LHC_ID", "7"}, {"ODD", "1"}, {"DIL", "a"}, {"POR", "1"}, {"MAJ_KOD", "12"}}},
          {"T_PSK", "1 = 1", kEnterpriseStand + Key{{"PSK", "01a"}}},
          {"T_ETAZ", "ETAZ = '01'", kEnterpriseStand + Key{{"PSK", "01a"}, {"ETAZ", "01"}}}}},
        {&kPlan,
         {{"POROST", "LHC_KOD = 101 AND ODD = 1 AND ODD_ID = 0 AND DIL = 'a'", kPlanStand},
          {"POROST_SKUP", "1 = 1", kPlanStand + Key{{"PSK", kPlanPsk}}},
          {"ETAZ", "1 = 1", kPlanStand + Key{{"PSK", kPlanPsk}, {"ETAZ", kPlanEtaz}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit->alias);
        const Outcome once = startAndCompute(*c.unit, Backend::SQLite, {});
        const Outcome o = startAndCompute(*c.unit, Backend::SQLite, [&](testing::SqlFixture& f) {
            for (const Repeat& r : c.repeats)
                f.writer().run(std::string("INSERT INTO ") + r.table + " SELECT * FROM " + r.table +
                               " WHERE " + r.where);
        });
        for (const Repeat& r : c.repeats)
            expectToldOnce(o, msg::DatabaseRowRepeated(msg::DatabaseRow(r.table, keyOf(r.key))));
        for (const std::vector<std::string>* box : {&o.atStart, &o.byRun})
            for (const std::string& t : *box) EXPECT_EQ(t.find("už existuje"), std::string::npos) << t;
        EXPECT_TRUE(o.tables == once.tables);
    }
}

// Volumes each within its range: a stock at the top of it (the largest whose volume over bark fits
// an integer for every species) is loaded and computed (table E's tabulated felling of the enterprise's stand
// is 12 % of it); the fellings of a storey's two species rows of 1.5e9 m3 each go on through the run, into
// tables 1 and E whole. A sum that a 32-bit field must take is told, naming the field: the header
// keeps what it held (0: the databases hold no computed totals), a storey that the lists of fellings
// needing permission would take (the plan database's, of age 45) is left out of them. `gain` is
// what each total gains over the unit as filled; every other total stays.
TEST(DatabaseValues, WithinTheirRangesAreComputedAndSumsThatNoIntegerHoldsAreTold) {
    testing::application();
    const double most = kMostVolumeUnderBark, twice = 3e9;
    const std::vector<std::string> lists = {"TBDuvTO.DB", "TBDuvTO_N.DB"};
    auto header = [](const char* field, double sum) {
        return compute_messages::HeaderSumDoesNotFit(field, sum, 0);
    };
    struct Case {
        const DbUnit* unit;
        const char* set; // of the species rows of the storey
        const char* where;
        std::map<std::string, double> gain;
        std::vector<std::string> told;
    };
    const std::vector<Case> cases = {
        {&kPlan, "DR_ZAS_CEL = 1867365875", "DR_ZKR = 'SM'", {{"TABULKA1.DB Cel Zasoba", most - 697}}, {}},
        {&kEnterprise,
         "DR_ZAS_CEL = 1867365875",
         "DR_ZKR = 'SM'",
         {{"TABULKA1.DB Cel Zasoba", most - 1365}, {"TABULKAE.DB Celkem TOzProc", 0.12 * (most - 1365)}},
         {}},
        {&kPlan,
         "DR_TO = 1500000000, DR_TV = 1500000000",
         "1 = 1",
         {{"TABULKA1.DB Cel Tez_Mytni", twice},
          {"TABULKA1.DB Cel Tez_Predmyt", twice - 40},
          {"TABULKAE.DB Celkem TOUmis", twice},
          {"TABULKAE.DB Celkem TVUmis", twice - 40}},
         {compute_messages::StoreySumDoesNotFit("Porost: ODD 1a1 Skup:  1a Etáž:  1", 3000000000, "ETAZ_TO",
                                                lists)}},
        // The enterprise's stand is protective: its fellings are the header's LHC_IND.
        {&kEnterprise,
         "DR_TO = 1500000000, DR_TV = 1500000000, DR_TVYB = 1500000000",
         "1 = 1",
         {{"TABULKA1.DB Cel Tez_Mytni", twice - 120},
          {"TABULKA1.DB Cel Tez_Predmyt", twice - 15},
          {"TABULKAE.DB Celkem TOUmis", twice - 120},
          {"TABULKAE.DB Celkem TVUmis", twice - 15},
          {"TABULKAE.DB Celkem VybTVyb", twice},
          {"LHC LHC_IND", -135},
          {"LHC LHC_IND_TV", -15},
          {"LHC LHC_IND_TO", -120}},
         {header("LHC_IND", 2 * twice), header("LHC_IND_TV", twice), header("LHC_IND_TO", twice),
          header("ETAT_TVYB", twice)}},
    };
    for (Backend backend : {Backend::SQLite, Backend::PostgreSQL})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(backend == Backend::SQLite ? "SQLite " : "PostgreSQL ") + c.unit->alias +
                         " " + c.set);
            const Outcome base = startAndCompute(*c.unit, backend, {});
            if (!base.ran) continue;
            const Outcome o = startAndCompute(*c.unit, backend, [&](testing::SqlFixture& f) {
                f.writer().run(std::string("UPDATE ") + (c.unit == &kPlan ? "DREVINA" : "T_DREVIN") +
                               " SET " + c.set + " WHERE " + c.where);
            });
            std::map<std::string, double> expected = base.totals;
            for (const auto& [total, gain] : c.gain) expected[total] += gain;
            ASSERT_EQ(o.totals.size(), expected.size());
            for (const auto& [total, value] : o.totals) EXPECT_NEAR(value, expected[total], 0.01) << total;
            for (const std::string& line : c.told) expectToldOnce(o, line);
            for (const std::string& t : o.byRun) EXPECT_EQ(t.find("přerušen"), std::string::npos) << t;
            if (!c.told.empty() && c.unit == &kPlan)
                for (const std::string& list : lists) {
                    EXPECT_FALSE(base.tables.at(list).empty()) << list;
                    EXPECT_TRUE(o.tables.at(list).empty()) << list;
                }
        }
}

} // namespace
} // namespace ruxa
