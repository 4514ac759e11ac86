#pragma once
// Tables in memory under the alias "Test" for the table-layer tests.

#include <memory>
#include <string>

#include "platform/db/db.h"

namespace ruxa::db::testing {

inline FieldDef alpha(std::string name, int size) {
    return FieldDef{std::move(name), FieldType::Alpha, size};
}
inline FieldDef longField(std::string name) {
    return FieldDef{std::move(name), FieldType::Long, 0};
}
inline FieldDef number(std::string name) {
    return FieldDef{std::move(name), FieldType::Number, 0};
}

// Puts a memory storage in place of the ".DB" storage for the lifetime of the object.
struct MemoryTables {
    std::shared_ptr<MemoryStorage> storage = std::make_shared<MemoryStorage>();
    std::shared_ptr<TableStorage> previous;
    MemoryTables() {
        try {
            previous = session().storageFor("x.DB");
        } catch (const DbError&) {
        }
        session().setStorage(".DB", storage);
        session().addDatabase("Test", "/mem");
    }
    ~MemoryTables() {
        session().setStorage(".DB", previous);
        session().removeDatabase("Test");
    }
    std::string path(const std::string& name) const { return "/mem/" + name; }
    void put(const std::string& name, TableData data) { storage->save(path(name), data); }
    TableData get(const std::string& name) const { return storage->load(path(name)); }
};

} // namespace ruxa::db::testing
