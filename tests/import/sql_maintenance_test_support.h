#pragma once
// A small plan database for the maintenance tests: every table of a unit with its key columns and
// one or two columns of its own, two source compartments with every kind of row below them, and a
// destination unit; and a dump of a unit's rows (without its key, columns by name) to compare.

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

#include "import/sql_maintenance.h"
#include "tests/import/sql_test_support.h"

namespace ruxa::testing {

using MRow = std::vector<std::pair<std::string, SqlValue>>;

// The table's columns: the key of its level and its own.
inline std::vector<std::pair<std::string, std::vector<std::string>>> maintenanceSchema() {
    const std::vector<std::string> unit = {"LHC_KOD int", "LHC_KOD_ID int"};
    const std::vector<std::string> stand = {"LHC_KOD int", "LHC_KOD_ID int", "ODD int",
                                            "ODD_ID int",  "DIL text",       "POR text"};
    auto plus = [](std::vector<std::string> c, std::vector<std::string> more) {
        c.insert(c.end(), more.begin(), more.end());
        return c;
    };
    return {
        {"LHC", plus(unit, {"LHC_NAZ text", "LHP_OD text", "ETAT_TO int"})},
        {"MAJETEK", plus(unit, {"MAJ_KOD text"})},
        {"POROST", plus(stand, {"POR_TEXT text"})},
        {"BEZLESI", plus(stand, {"BZL int", "BZL_ID int", "BZL_P dec"})},
        {"JINE_POZ", plus(stand, {"JP int", "JP_ID int", "JP_P dec"})},
        {"PREKRYV", plus(stand, {"KATEGORIE text"})},
        {"POROST_SKUP", plus(stand, {"PSK text", "PSK_P dec", "PSK_TEXT text"})},
        {"PS_V_KU", plus(stand, {"PSK text", "KU_KOD int"})},
        {"ETAZ", plus(stand, {"PSK text", "ETAZ text", "VEK int"})},
        {"DREV_ZALES", plus(stand, {"PSK text", "ETAZ text", "ZAL_DR text", "ZAL_P dec"})},
        {"DREVINA", plus(stand, {"PSK text", "ETAZ text", "DR_ZKR text", "ZAST int"})},
        {"SKODY", plus(stand, {"PSK text", "ETAZ text", "DR_ZKR text", "POSKOZ_D int"})},
    };
}

// The schema; `reversed` writes every table's columns in the opposite order.
inline void createMaintenanceSchema(SqlFixture& f, bool reversed = false) {
    for (auto [name, columns] : maintenanceSchema()) {
        if (reversed) std::reverse(columns.begin(), columns.end());
        f.table(name, columns);
    }
}

inline MRow mkey(int64_t unit, int64_t odd, int64_t oddId, const std::string& dil, const std::string& por) {
    return {{"LHC_KOD", unit}, {"LHC_KOD_ID", int64_t{0}}, {"ODD", odd}, {"ODD_ID", oddId}, {"DIL", dil},
            {"POR", por}};
}
inline MRow operator+(MRow a, const MRow& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Source unit 101000/0 "Zdroj": compartment 1 (stand a/1 with a group, storey, species, damage,
// afforestation, KU row and category; stand a/2 with non-forest and other land only) and
// compartment 2 (stand b/1 with one group). Destination 202000/0 "Cíl": compartment 1 with stand
// c/1. Unit 303000/0 "Jiný" holds one stand, to show that nothing else is touched.
inline void fillMaintenanceUnits(SqlFixture& f) {
    f.row("LHC", {{"LHC_KOD", int64_t{101000}},
                  {"LHC_KOD_ID", int64_t{0}},
                  {"LHC_NAZ", "Zdroj"},
                  {"LHP_OD", "2020"},
                  {"ETAT_TO", int64_t{12}}});
    f.row("LHC", {{"LHC_KOD", int64_t{202000}}, {"LHC_KOD_ID", int64_t{0}}, {"LHC_NAZ", "Cíl"}});
    f.row("LHC", {{"LHC_KOD", int64_t{303000}}, {"LHC_KOD_ID", int64_t{0}}, {"LHC_NAZ", "Jiný"}});
    f.row("MAJETEK", {{"LHC_KOD", int64_t{101000}}, {"LHC_KOD_ID", int64_t{0}}, {"MAJ_KOD", "M1"}});
    const MRow a1 = mkey(101000, 1, 0, "a", "1"), a2 = mkey(101000, 1, 0, "a", "2"),
               b1 = mkey(101000, 2, 0, "b", "1");
    f.row("POROST", a1 + MRow{{"POR_TEXT", "smrčina"}});
    f.row("POROST", a2 + MRow{{"POR_TEXT", "louka"}});
    f.row("POROST", b1);
    f.row("BEZLESI", a2 + MRow{{"BZL", int64_t{1}}, {"BZL_ID", int64_t{0}}, {"BZL_P", 0.25}});
    f.row("JINE_POZ", a2 + MRow{{"JP", int64_t{3}}, {"JP_ID", int64_t{0}}, {"JP_P", 0.5}});
    f.row("PREKRYV", a1 + MRow{{"KATEGORIE", "10a"}});
    const MRow g1 = a1 + MRow{{"PSK", "1"}};
    f.row("POROST_SKUP", g1 + MRow{{"PSK_P", 1.5}, {"PSK_TEXT", "u O'Brienova pole"}});
    f.row("POROST_SKUP", b1 + MRow{{"PSK", "2"}, {"PSK_P", 2.0}});
    f.row("PS_V_KU", g1 + MRow{{"KU_KOD", int64_t{600001}}});
    f.row("ETAZ", g1 + MRow{{"ETAZ", "1"}, {"VEK", int64_t{85}}});
    f.row("DREV_ZALES", g1 + MRow{{"ETAZ", "1"}, {"ZAL_DR", "BK"}, {"ZAL_P", 0.1}});
    f.row("DREVINA", g1 + MRow{{"ETAZ", "1"}, {"DR_ZKR", "SM"}, {"ZAST", int64_t{9}}});
    f.row("SKODY", g1 + MRow{{"ETAZ", "1"}, {"DR_ZKR", "SM"}, {"POSKOZ_D", int64_t{2}}});
    f.row("POROST", mkey(202000, 1, 0, "c", "1"));
    f.row("POROST", mkey(303000, 5, 0, "x", "1"));
}

// The unit's rows, table by table in the renumber order, each row as "NAME=value" sorted by
// column name without LHC_KOD and LHC_KOD_ID; the rows of a table sorted.
inline std::string unitDump(SqlConnection& c, SqlUnit unit) {
    std::string out;
    for (const std::string& table : RenumberOrder()) {
        std::vector<std::string> lines;
        try {
            QSqlQuery q = c.runBound(
                "SELECT * FROM " + table + " WHERE LHC_KOD = ? AND LHC_KOD_ID = ?",
                {QVariant::fromValue<qlonglong>(unit.kod), QVariant::fromValue<qlonglong>(unit.id)});
            while (q.next()) {
                std::vector<std::string> cells;
                const QSqlRecord r = q.record();
                for (int i = 0; i < r.count(); ++i) {
                    const std::string name = r.fieldName(i).toUpper().toStdString();
                    if (name == "LHC_KOD" || name == "LHC_KOD_ID") continue;
                    cells.push_back(name + "=" +
                                    (r.isNull(i) ? "NULL" : r.value(i).toString().toStdString()));
                }
                std::sort(cells.begin(), cells.end());
                std::string line;
                for (const std::string& cell : cells) line += (line.empty() ? "" : " ") + cell;
                lines.push_back(line);
            }
        } catch (const SqlError&) {
            lines.push_back("(no table)");
        }
        std::sort(lines.begin(), lines.end());
        for (const std::string& line : lines) out += table + ": " + line + "\n";
    }
    return out;
}

// The number of rows of a unit in all its tables.
inline int unitRowCount(SqlConnection& c, SqlUnit unit) {
    const std::string d = unitDump(c, unit);
    return static_cast<int>(std::count(d.begin(), d.end(), '\n'));
}

} // namespace ruxa::testing
