// Packed records: every kind of value comes back as it went in, ids stay through replacements,
// erasures and the reclaiming of space, and records larger than a chunk are kept whole.

#include "platform/table_data.h"

#include <gtest/gtest.h>

#include <limits>

using namespace ruxa;

TEST(RecordStore, ValuesComeBackAsTheyWentIn) {
    const Record values = {Null{},
                           false,
                           true,
                           int64_t(0),
                           int64_t(-1),
                           int64_t(127),
                           int64_t(-128),
                           int64_t(128),
                           int64_t(-32769),
                           int64_t(1) << 40,
                           std::numeric_limits<int64_t>::min(),
                           std::numeric_limits<int64_t>::max(),
                           0.0,
                           -1.25,
                           std::numeric_limits<double>::infinity(),
                           std::string(),
                           std::string("Žluťoučký kůň"),
                           std::string(300, 'x'),
                           Bytes{},
                           Bytes{0, 255, 0, 7}};
    RecordStore store(values.size());
    int id = store.add(values);
    EXPECT_EQ(values, store.record(id));
    for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(values[i], store.value(id, i)) << i;
    // A short record is padded with Null; text and bytes stay apart from Null and each other.
    int short_ = store.add({std::string("A")});
    EXPECT_EQ(Value(std::string("A")), store.value(short_, 0));
    EXPECT_TRUE(isNull(store.value(short_, 1)));
    EXPECT_EQ(ValueRef::Kind::Text, store.ref(id, 15).kind);
    EXPECT_EQ(ValueRef::Kind::Bytes, store.ref(id, 18).kind);
}

TEST(RecordStore, IdsStayThroughReplacementsErasuresAndReclaimedSpace) {
    RecordStore store(2);
    std::vector<Record> model;
    for (int i = 0; i < 2000; ++i) {
        model.push_back({int64_t(i), std::string(size_t(i % 50), 'a')});
        store.add(model.back());
    }
    // Growing and shrinking records many times over makes the store reclaim space repeatedly.
    for (int round = 0; round < 200; ++round)
        for (int i = round % 7; i < 2000; i += 7) {
            model[size_t(i)][1] = std::string(size_t((i + round) % 90), char('a' + round % 26));
            store.replace(i, model[size_t(i)]);
        }
    for (int i = 0; i < 2000; i += 3) {
        store.erase(i);
        model[size_t(i)].clear();
    }
    EXPECT_EQ(2000u, store.idCount());
    EXPECT_EQ(2000u - 667u, store.size());
    EXPECT_LT(store.memoryBytes(), size_t(4) << 20);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(!model[size_t(i)].empty(), store.alive(i)) << i;
        if (store.alive(i)) {
            ASSERT_EQ(model[size_t(i)], store.record(i)) << i;
        }
    }
    // A copy holds the same records under the same ids.
    RecordStore copy = store;
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(store.record(i), copy.record(i));
    int next = store.add({int64_t(-5)});
    EXPECT_EQ(2000, next);
}

TEST(RecordStore, RecordsLargerThanAChunkAreKeptWhole) {
    RecordStore store(3);
    std::string memo(1 << 20, 'm');
    int a = store.add({int64_t(1), memo, std::string("za")});
    int b = store.add({int64_t(2), std::string("krátký"), Null{}});
    memo[12345] = 'x';
    store.replace(a, {int64_t(1), memo, std::string("za")});
    EXPECT_EQ(Value(memo), store.value(a, 1));
    EXPECT_EQ(Value(std::string("za")), store.value(a, 2));
    EXPECT_EQ(Value(std::string("krátký")), store.value(b, 1));
}

TEST(RecordStore, RebuildPacksEveryRecordAnewUnderItsId) {
    // Many records over several chunks, some erased; a field is dropped and one added.
    RecordStore store(3);
    for (int i = 0; i < 30000; ++i) store.add({int64_t(i), std::string(size_t(i % 40), 'x'), double(i) / 2});
    for (int i = 0; i < 30000; i += 4) store.erase(i);
    store.rebuild(3, [&](int id, RecordStore::Builder& out) {
        out.value(store.ref(id, 2));
        out.value(store.ref(id, 0));
        out.null();
    });
    EXPECT_EQ(3u, store.fieldCount());
    EXPECT_EQ(22500u, store.size());
    for (int i = 0; i < 30000; ++i) {
        ASSERT_EQ(i % 4 != 0, store.alive(i));
        if (store.alive(i)) {
            ASSERT_EQ((Record{double(i) / 2, int64_t(i), Null{}}), store.record(i));
        }
    }
}
