#pragma once
// The next identifier of a table from a counter table.

#include <string>

namespace ruxa {

namespace db {
class Table;
}

// What AssignNextTableId needs of a table cursor; the tables layer implements it.
class IdTable {
public:
    enum class State { Inactive, Browse, Edit, Insert };
    virtual ~IdTable() = default;
    virtual State state() const = 0;
    virtual std::string componentName() const = 0;
    virtual void open() = 0;
    // Restricts the cursor to the rows whose text field equals the value (an index range).
    virtual void setRange(const std::string& field, const std::string& value) = 0;
    virtual bool isEmpty() const = 0;
    virtual void insert() = 0;
    virtual void edit() = 0;
    virtual void post() = 0;
    // Has the engine save the table's changes.
    virtual void flush() = 0;
    virtual int fieldAsInteger(const std::string& field) const = 0;
    virtual void setField(const std::string& field, int value) = 0;
    virtual void setField(const std::string& field, const std::string& value) = 0;
};

// A table-layer cursor as an IdTable; `componentName` names it in messages.
class DbIdTable : public IdTable {
public:
    DbIdTable(db::Table& table, std::string componentName);
    State state() const override;
    std::string componentName() const override { return name_; }
    void open() override;
    void setRange(const std::string& field, const std::string& value) override;
    bool isEmpty() const override;
    void insert() override;
    void edit() override;
    void post() override;
    void flush() override;
    int fieldAsInteger(const std::string& field) const override;
    void setField(const std::string& field, int value) override;
    void setField(const std::string& field, const std::string& value) override;

private:
    db::Table& table_;
    std::string name_;
};

// Sets Table's ID to the next number of the counter row TABULKA = Name of the counter table.
void AssignNextTableId(IdTable& counterTable, IdTable& table, const std::string& name);

} // namespace ruxa
