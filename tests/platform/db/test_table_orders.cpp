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
