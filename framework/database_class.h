#pragma once
// A database table seen as an entity: its records are its elements, each handed out as a
// TVirtualElement that carries the record's key values and answers property reads by field name
// from its record. Nothing is copied into memory; counting, fetching and searching work on a data
// set of the table layer that the adapter opens on first use and keeps open.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/element.h"

namespace ruxa::db {
class Table;
}

namespace ruxa {

class TVirtualElement;

// Kinds of data set. dstQBE and dstText (a text-driver source) have no data set here: opening
// them fails like any data set that cannot be opened.
enum TDSType : uint8_t { dstTable, dstSQL, dstSQLdef, dstQBE, dstText };

// The N-th (from 1) field of a ";"-separated text; empty when the text has fewer fields.
std::string KeyFieldAt(std::string_view text, int n);

class TDatabaseClass : public TOwnerEntity {
    RUXA_CLASS(TDatabaseClass)
    TDatabaseClass();
    ~TDatabaseClass() override;

    // Entity operations over the records.
    int32_t GetWholeSize() override;
    bool IsEmpty() const override;
    int32_t GetCount() const override;
    // The record at Index as the reusable virtual element; nil when the data set cannot be opened
    // or there is no such record.
    TElement* GetElement(int index) const override;
    int IndexOf(const TElement* element) const override;
    void FreeAll() override; // records are not freed through the adapter
    TElement* ElementByName(std::string_view name) const override;

    // True when the data set is open and usable; a failure sounds a beep.
    bool OpenDataSource() const;
    bool HasField(std::string_view name) const;
    // The text of field FieldName in the record whose key values are Address ("12;" or "A;3;").
    void GetFieldValue(std::string_view fieldName, std::string_view address, std::string& text) const;

    const std::string& GetDataSourcePath() const { return dataSourcePath_; }
    void SetDataSourcePath(const std::string& v) { dataSourcePath_ = v; }
    const std::string& GetDataSource() const { return dataSource_; }
    void SetDataSource(const std::string& v) { dataSource_ = v; }
    const std::string& GetAdressField() const { return adressField_; }
    void SetAdressField(const std::string& v) { adressField_ = v; }
    const std::string& GetNameField() const { return nameField_; }
    void SetNameField(const std::string& v) { nameField_ = v; }
    TDSType GetDataSourceType() const { return dataSourceType_; }
    void SetDataSourceType(TDSType v) { dataSourceType_ = v; }
    int32_t GetPropertyCount() const;
    int32_t GetRecordSize() const;

    // The query text of the SQL kinds (set by code; no published property fills it).
    std::vector<std::string>& SQL() { return sql_; }
    // The open data set (nil before the first successful open).
    db::Table* DataSet() const { return dataSet_.get(); }

protected:
    // The data set positioned on the record to read; for the classes that compute properties from
    // the current record.
    db::Table* currentDataSet() const { return OpenDataSource() ? dataSet_.get() : nullptr; }

private:
    friend class TVirtualElement;
    int keyFieldCount() const;
    std::string keyField(int i) const; // 1-based
    std::string currentAddress() const;
    TVirtualElement* handOut() const;
    void forget(TVirtualElement* e) const;

    std::string dataSourcePath_, dataSource_, adressField_, nameField_;
    std::string indexName_; // the primary index; no property sets it
    TDSType dataSourceType_ = dstTable;
    std::vector<std::string> sql_;
    mutable std::unique_ptr<db::Table> dataSet_;
    mutable TVirtualElement* reusable_ = nullptr;
    mutable std::vector<TVirtualElement*> handedOut_; // every element still linked to the adapter
    mutable int32_t lastIndex_ = -1;
    mutable int64_t lastBookmark_ = -1; // the record fetched last, to see whether the cursor moved since
};

class TVirtualElement : public TOwnerElement {
    RUXA_CLASS(TVirtualElement)
    ~TVirtualElement() override;

    // A field of the record by name; the element's own published properties otherwise.
    std::string GetPropertyAsString(std::string_view name) const override;
    int32_t GetSize() const override;

    const std::string& GetElementAdress() const { return elementAdress_; }
    void SetElementAdress(const std::string& v) { elementAdress_ = v; }
    int32_t GetPropertyCount() const { return adapter_ ? adapter_->GetPropertyCount() : 0; }

private:
    friend class TDatabaseClass;
    TDatabaseClass* adapter_ = nullptr;
    std::string elementAdress_;
};

// Registers TDatabaseClass with the class registry (once).
void registerDatabaseClasses();

} // namespace ruxa
