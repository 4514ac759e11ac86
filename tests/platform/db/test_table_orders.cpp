// Every order of an open table (the primary key, named indexes, a field list, the stored order of an
// unkeyed table) stays right through mixed edits, deletes and inserts: after each batch the cursors
// walk their orders and the walks are compared with a model sorted from scratch.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "db_test_support.h"
#include "platform/db/db.h"

using namespace ruxa;
using namespace ruxa::db;
using namespace ruxa::db::testing;

namespace {

struct Row {
    int64_t id;
    std::string name;
    Value group; // Long or Null
    double amount;
};

std::string nameFor(std::mt19937& rng) {
    static const char* names[] = {"Smrk", "smrk",  "Šárka", "Buk",   "Čáp",
                                  "buk",  "Jedle", "Žluva", "ňadro", "Ořech"};
    return std::string(names[rng() % 10]) + " " + std::to_string(rng() % 40);
}

// The key of a row in an order: its fields, then the primary key.
std::vector<Value> sortKey(const Row& r, const std::string& order) {
    if (order == "primary") return {r.id};
    if (order == "group") return {r.group, r.name, r.id};
    if (order == "name") return {r.name, r.id};
    return {r.amount, r.id}; // field list HODNOTA
}

std::vector<int64_t> modelWalk(const std::map<int64_t, Row>& model, const std::string& order) {
    std::vector<std::pair<std::vector<Value>, int64_t>> rows;
    for (const auto& [id, r] : model) rows.emplace_back(sortKey(r, order), id);
    bool ci = order == "name";
    std::sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
        for (size_t i = 0; i < a.first.size(); ++i)
            if (int c = compareValues(a.first[i], b.first[i], ci && i == 0)) return c < 0;
        return false;
    });
    std::vector<int64_t> out;
    for (const auto& r : rows) out.push_back(r.second);
    return out;
}

std::vector<int64_t> cursorWalk(Table& t) {
    std::vector<int64_t> out;
    for (t.first(); !t.eof(); t.next()) out.push_back(t.field("ID").asInteger());
    return out;
}

void fill(Table& t, const Row& r) {
    t.field("ID").setInteger(r.id);
    t.field("NAZEV").setString(r.name);
    t.field("SKUPINA").setValue(r.group);
    t.field("HODNOTA").setFloat(r.amount);
}

} // namespace

TEST(TableOrders, EveryOrderStaysSortedThroughMixedEditsDeletesAndInserts) {
    MemoryTables mem;
    Table::createTable("Test", "PORADI",
                       {longField("ID"), alpha("NAZEV", 20), longField("SKUPINA"), number("HODNOTA")}, 1);
    std::mt19937 rng(11);
    std::map<int64_t, Row> model;
    auto randomRow = [&](int64_t id) {
        return Row{id, nameFor(rng), rng() % 7 == 0 ? Value(Null{}) : Value(int64_t(rng() % 30)),
                   double(rng() % 500) / 4};
    };
    {
        // Enough rows for trees of three levels, appended in random key order.
        Table t("Test", "PORADI");
        t.open();
        for (int i = 0; i < 20000; ++i) {
            int64_t id = int64_t(rng() % 1000000);
            if (model.count(id)) continue;
            Row r = randomRow(id);
            t.append();
            fill(t, r);
            t.post();
            model[id] = r;
        }
        t.close();
    }

    Table primary("Test", "PORADI"), byGroup("Test", "PORADI"), byName("Test", "PORADI"),
        byAmount("Test", "PORADI");
    for (Table* t : {&byGroup, &byName}) {
        t->addIndex({"skupina", "SKUPINA;NAZEV", false});
        t->addIndex({"nazev", "NAZEV", true});
    }
    byGroup.setIndexName("skupina");
    byName.setIndexName("nazev");
    byAmount.setIndexFieldNames("HODNOTA");
    for (Table* t : {&primary, &byGroup, &byName, &byAmount}) t->open();
    const std::vector<std::pair<Table*, std::string>> orders = {
        {&primary, "primary"}, {&byGroup, "group"}, {&byName, "name"}, {&byAmount, "amount"}};

    auto existing = [&] {
        auto it = model.lower_bound(int64_t(rng() % 1000000));
        return it == model.end() ? model.begin()->first : it->first;
    };
    for (int batch = 0; batch < 8; ++batch) {
        for (int op = 0; op < 600; ++op) {
            int kind = int(rng() % 10);
            if (kind < 4) { // edit the fields of the named orders, sometimes the key
                int64_t id = existing();
                ASSERT_TRUE(primary.findKey({Value(id)}));
                Row r = randomRow(rng() % 5 == 0 ? int64_t(rng() % 1000000) : id);
                if (r.id != id && model.count(r.id)) r.id = id;
                primary.edit();
                fill(primary, r);
                primary.post();
                model.erase(id);
                model[r.id] = r;
            } else if (kind < 7) { // delete, through the cursor of another order
                int64_t id = existing();
                ASSERT_TRUE(primary.findKey({Value(id)}));
                Table& t = kind == 5 ? byName : byGroup;
                t.gotoBookmark(primary.bookmark());
                ASSERT_EQ(id, t.field("ID").asInteger());
                t.deleteRecord();
                model.erase(id);
            } else if (kind < 9) { // insert a new key
                int64_t id = int64_t(rng() % 1000000);
                if (model.count(id)) continue;
                Row r = randomRow(id);
                byAmount.insert();
                fill(byAmount, r);
                byAmount.post();
                model[id] = r;
            } else { // a duplicate key is refused and changes nothing
                int64_t id = existing();
                primary.append();
                fill(primary, randomRow(id));
                EXPECT_THROW(primary.post(), DbError);
                primary.cancel();
            }
        }
        for (const auto& [t, name] : orders) {
            SCOPED_TRACE("batch " + std::to_string(batch) + ", order " + name);
            ASSERT_EQ(int(model.size()), t->recordCount());
            ASSERT_EQ(modelWalk(model, name), cursorWalk(*t));
        }
    }
}

TEST(TableOrders, StoredOrderKeepsInsertsBeforeTheCurrentRecord) {
    // An unkeyed table: rows go where insert() puts them, also when one place takes many inserts
    // in a row (the places between rows run out and are spread anew).
    MemoryTables mem;
    Table::createTable("Test", "PORADI", {longField("ID"), number("HODNOTA")}, 0);
    Table t("Test", "PORADI"), byAmount("Test", "PORADI");
    t.open();
    byAmount.setIndexFieldNames("HODNOTA");
    byAmount.open();
    std::vector<int64_t> model;
    std::mt19937 rng(5);
    auto seek = [&](size_t pos) {
        t.first();
        for (size_t i = 0; i < pos; ++i) t.next();
    };
    for (int64_t id = 0; id < 3000; ++id) {
        int mode = int(rng() % 4);
        if (model.empty() || mode == 0) {
            t.append();
            model.push_back(id);
        } else {
            // Half the inserts go before the same record, the others anywhere.
            size_t pos = mode == 1 ? std::min<size_t>(model.size() - 1, 7) : size_t(rng() % model.size());
            seek(pos);
            t.insert();
            model.insert(model.begin() + std::ptrdiff_t(pos), id);
        }
        t.field("ID").setInteger(id);
        t.field("HODNOTA").setFloat(double(rng() % 100));
        t.post();
        if (id % 5 == 4) { // and some deletes
            size_t pos = size_t(rng() % model.size());
            seek(pos);
            t.deleteRecord();
            model.erase(model.begin() + std::ptrdiff_t(pos));
        }
    }
    EXPECT_EQ(model, cursorWalk(t));
    std::vector<int64_t> amounts = cursorWalk(byAmount);
    ASSERT_EQ(model.size(), amounts.size());
    for (byAmount.first(); !byAmount.eof();) {
        double a = byAmount.field("HODNOTA").asFloat();
        byAmount.next();
        if (!byAmount.eof()) {
            ASSERT_LE(a, byAmount.field("HODNOTA").asFloat());
        }
    }
}

namespace {

// A linked detail walked many times over one version of its file finds its ranges through the runs
// of its first key field; they must stay right through edits, inserts and deletes made between the
// walks (by the linked cursor and by another one), with Null and fractional link values present,
// with a range over the further key fields, and in the file reopened. With whole numbers only, the
// runs are found through their dense table (values without a master lie among and after them).
void linkedRangesThroughWalksAndEdits(bool wholeNumbers) {
    MemoryTables mem;
    Table::createTable("Test", "MASTER", {longField("ID")}, 1);
    Table::createTable("Test", "DETAIL",
                       {longField("ID"), number("VAZBA"), longField("KIND"), alpha("TEXT", 5)}, 1);
    struct Detail {
        Value vazba; // double or Null
        int64_t kind;
    };
    std::map<int64_t, Detail> model; // by ID
    std::mt19937 rng(28);
    auto randomVazba = [&]() -> Value {
        int r = int(rng() % 50);
        if (r < 3) return Null{};
        if (r < 6 && !wholeNumbers) return double(r) + 0.5; // between two master IDs
        return double(1 + rng() % 45);                      // 41..45 have no master
    };
    // Appends a detail row with random values, in the table and in the model.
    auto appendDetail = [&](Table& t, int64_t id) {
        Detail x{randomVazba(), int64_t(rng() % 4)};
        t.append();
        t.fieldAt(0).setInteger(id);
        t.fieldAt(1).setValue(x.vazba);
        t.fieldAt(2).setInteger(x.kind);
        t.post();
        model[id] = x;
    };
    {
        Table m("Test", "MASTER");
        m.open();
        for (int id = 1; id <= 40; ++id) {
            m.append();
            m.fieldAt(0).setInteger(id);
            m.post();
        }
        Table d("Test", "DETAIL");
        d.open();
        for (int64_t id = 1; id <= 400; ++id) appendDetail(d, id);
    }
    Table master("Test", "MASTER"), detail("Test", "DETAIL"), other("Test", "DETAIL");
    detail.setIndexFieldNames("VAZBA;KIND;ID");
    detail.setMasterSource(&master);
    detail.setMasterFields("ID");
    auto openAll = [&] {
        master.open();
        detail.open();
        other.open();
    };
    openAll();
    auto expected = [&](int64_t masterId, int64_t kindFrom, int64_t kindTo) {
        std::vector<std::pair<int64_t, int64_t>> out; // (KIND, ID) in the order's sequence
        for (auto& [id, x] : model)
            if (!isNull(x.vazba) && std::get<double>(x.vazba) == double(masterId) && x.kind >= kindFrom &&
                x.kind <= kindTo)
                out.emplace_back(x.kind, id);
        std::sort(out.begin(), out.end());
        std::vector<int64_t> ids;
        for (auto& p : out) ids.push_back(p.second);
        return ids;
    };
    auto walkDetail = [&] {
        std::vector<int64_t> ids;
        for (detail.first(); !detail.eof(); detail.next()) ids.push_back(detail.fieldAt(0).asInteger());
        return ids;
    };
    auto check = [&](const std::string& when) {
        for (int pass = 0; pass < 3; ++pass) // often enough at one version for the runs to be made
            for (master.first(); !master.eof(); master.next()) {
                const int64_t id = master.fieldAt(0).asInteger();
                ASSERT_EQ(walkDetail(), expected(id, 0, 3)) << when << ", master " << id;
                ASSERT_EQ(detail.findKey({Value(id), Value(int64_t(2))}), !expected(id, 2, 2).empty())
                    << when;
                detail.setRange({Value(id), Value(int64_t(1)), Value(int64_t(0))},
                                {Value(id), Value(int64_t(2)), Value(int64_t(900000))});
                ASSERT_EQ(walkDetail(), expected(id, 1, 2)) << when << ", range of master " << id;
            }
    };
    check("as written");
    for (int round = 0; round < 4; ++round) {
        const std::string when = "round " + std::to_string(round);
        // Through the other cursor: values moved to other masters, rows added and deleted.
        for (int k = 0; k < 20; ++k) {
            int64_t id = int64_t(1 + rng() % 400);
            if (!other.findKey({Value(id)})) continue;
            if (k % 5 == 4) {
                other.deleteRecord();
                model.erase(id);
                continue;
            }
            Detail x{randomVazba(), int64_t(rng() % 4)};
            other.edit();
            other.fieldAt(1).setValue(x.vazba);
            other.fieldAt(2).setInteger(x.kind);
            other.post();
            model[id] = x;
        }
        for (int k = 0; k < 10; ++k) appendDetail(other, 1000 + round * 10 + k);
        check(when + ", after the other cursor's changes");
        // Through the linked cursor: a row of the current master edited, then moved to master 1.
        master.findKey({Value(int64_t(7 + round))});
        detail.first();
        if (!detail.eof()) {
            const int64_t id = detail.fieldAt(0).asInteger();
            detail.edit();
            detail.fieldAt(3).setString("x");
            detail.post();
            detail.edit();
            detail.fieldAt(1).setFloat(1);
            detail.post();
            model[id].vazba = 1.0;
        }
        check(when + ", after the linked cursor's edits");
    }
    master.close();
    detail.close();
    other.close();
    openAll();
    check("reopened");
}

} // namespace

TEST(TableOrders, LinkedRangesStayRightThroughRepeatedWalksAndEdits) {
    for (bool wholeNumbers : {false, true}) {
        SCOPED_TRACE(wholeNumbers ? "whole numbers" : "with fractions");
        linkedRangesThroughWalksAndEdits(wholeNumbers);
    }
}
