#include "framework/database_class.h"

#include <algorithm>

#include "framework/framework_messages.h"
#include "framework/kadex_classes.h"
#include "platform/db/db.h"
#include "platform/dialogs.h"
#include "platform/text.h"

namespace ruxa {

namespace {
constexpr const char* kUnit = "DatabaseClass";

} // namespace

std::string KeyFieldAt(std::string_view text, int n) {
    if (n < 1) return {};
    size_t start = 0;
    for (int i = 1; i < n; ++i) {
        size_t p = text.find(';', start);
        if (p == std::string_view::npos) return {};
        start = p + 1;
    }
    if (start > text.size()) return {};
    size_t end = text.find(';', start);
    if (end == std::string_view::npos) {
        // After the last ";": a field only when the text does not end with one.
        if (start == text.size() && n > 1) return {};
        return std::string(text.substr(start));
    }
    return std::string(text.substr(start, end - start));
}

// ---- TDatabaseClass ----

RUXA_DEFINE_CLASS(TDatabaseClass, TOwnerEntity, kUnit)
void TDatabaseClass::DeclareProperties(ClassBuilder& b) {
    b.String("DataSourcePath", &TDatabaseClass::GetDataSourcePath, &TDatabaseClass::SetDataSourcePath);
    b.Enum("DataSourceType", {"dstTable", "dstSQL", "dstSQLdef", "dstQBE", "dstText"},
           &TDatabaseClass::GetDataSourceType, &TDatabaseClass::SetDataSourceType);
    b.String("DataSource", &TDatabaseClass::GetDataSource, &TDatabaseClass::SetDataSource);
    b.String("AdressField", &TDatabaseClass::GetAdressField, &TDatabaseClass::SetAdressField);
    b.String("NameField", &TDatabaseClass::GetNameField, &TDatabaseClass::SetNameField);
    b.Integer("PropertyCount", &TDatabaseClass::GetPropertyCount);
    b.Integer("RecordSize", &TDatabaseClass::GetRecordSize);
}

TDatabaseClass::TDatabaseClass() = default;

TDatabaseClass::~TDatabaseClass() {
    // Elements that somebody owns live on, unlinked; the unowned reusable one goes with us.
    std::vector<TVirtualElement*> handed;
    handed.swap(handedOut_);
    for (TVirtualElement* e : handed) {
        e->adapter_ = nullptr;
        if (e == reusable_ && e->HasNoOwners()) delete e;
    }
    reusable_ = nullptr;
}

bool TDatabaseClass::OpenDataSource() const {
    try {
        switch (dataSourceType_) {
        case dstTable:
            if (!dataSet_ || !dataSet_->active()) {
                auto t = std::make_unique<db::Table>();
                t->setDatabaseName(dataSourcePath_);
                t->setTableName(dataSource_);
                t->setIndexName(indexName_);
                t->open();
                dataSet_ = std::move(t);
            }
            return true;
        case dstSQL:
        case dstSQLdef:
            if (!dataSet_ || !dataSet_->active()) {
                std::string text;
                for (const std::string& line : sql_) text += line + "\n";
                dataSet_ = db::openQuery(dataSourcePath_, text);
            }
            return true;
        case dstText:
            // No text driver here: the source cannot be opened.
            throw db::DbError(framework_messages::TextSourcesUnsupported(), dataSource_);
        case dstQBE:
            return false;
        }
        return false;
    } catch (...) {
        dialogs().beep(0);
        return false;
    }
}

int TDatabaseClass::keyFieldCount() const {
    if (adressField_.empty()) return 0;
    std::string a = adressField_;
    if (a.back() != ';') a += ';';
    return static_cast<int>(std::count(a.begin(), a.end(), ';'));
}

std::string TDatabaseClass::keyField(int i) const {
    return KeyFieldAt(adressField_ + ";", i);
}

std::string TDatabaseClass::currentAddress() const {
    std::string address;
    for (int i = 1, n = keyFieldCount(); i <= n; ++i)
        address += dataSet_->field(keyField(i)).asString() + ";";
    return address;
}

TVirtualElement* TDatabaseClass::handOut() const {
    std::string address = currentAddress();
    std::string name = nameField_.empty() ? std::string() : dataSet_->field(nameField_).asString();
    TVirtualElement* e = reusable_;
    if (!e || !e->HasNoOwners()) {
        e = new TVirtualElement;
        e->adapter_ = const_cast<TDatabaseClass*>(this);
        handedOut_.push_back(e);
        reusable_ = e;
    }
    e->SetName(name);
    e->elementAdress_ = address;
    return e;
}

void TDatabaseClass::forget(TVirtualElement* e) const {
    handedOut_.erase(std::remove(handedOut_.begin(), handedOut_.end(), e), handedOut_.end());
    if (reusable_ == e) reusable_ = nullptr;
}

int32_t TDatabaseClass::GetWholeSize() {
    return GetCount() * GetRecordSize();
}

bool TDatabaseClass::IsEmpty() const {
    return GetCount() < 1;
}

int32_t TDatabaseClass::GetCount() const {
    return OpenDataSource() ? dataSet_->recordCount() : 0;
}

TElement* TDatabaseClass::GetElement(int index) const {
    if (!OpenDataSource()) return nullptr;
    db::Table& t = *dataSet_;
    if (index < 0 || index >= t.recordCount()) return nullptr;
    if (index == 0) {
        t.first();
    } else if (index == lastIndex_ + 1 && lastBookmark_ >= 0 && t.bookmark() == lastBookmark_) {
        t.next();
    } else {
        t.first();
        t.moveBy(index);
    }
    lastIndex_ = index;
    lastBookmark_ = t.bookmark();
    return handOut();
}

int TDatabaseClass::IndexOf(const TElement* element) const {
    auto* v = dynamic_cast<const TVirtualElement*>(element);
    if (!v || !OpenDataSource()) return -1;
    db::Table& t = *dataSet_;
    int n = keyFieldCount();
    int pos = 0;
    for (t.first(); !t.eof(); t.next(), ++pos) {
        bool all = true;
        for (int i = 1; i <= n && all; ++i)
            all = upperCase(t.field(keyField(i)).asString()) == upperCase(KeyFieldAt(v->elementAdress_, i));
        if (all) return pos;
    }
    return -1;
}

void TDatabaseClass::FreeAll() {}

TElement* TDatabaseClass::ElementByName(std::string_view name) const {
    if (IsEmpty() || !OpenDataSource() || keyFieldCount() == 0) return nullptr;
    db::Table& t = *dataSet_;
    std::string wanted = upperCase(name);
    std::string field = keyField(1);
    int n = t.recordCount();
    if (t.eof() || t.bookmark() < 0) t.first();
    // Every record once: from the current one to the last, then from the first.
    for (int k = 0; k < n; ++k) {
        if (upperCase(t.field(field).asString()) == wanted) return handOut();
        t.next();
        if (t.eof()) t.first();
    }
    return nullptr;
}

bool TDatabaseClass::HasField(std::string_view name) const {
    return OpenDataSource() && dataSet_->fieldIndex(name) >= 0;
}

void TDatabaseClass::GetFieldValue(std::string_view fieldName, std::string_view address,
                                   std::string& text) const {
    text.clear();
    if (!OpenDataSource()) return;
    db::Table& t = *dataSet_;
    if (dataSourceType_ == dstTable && t.keyFieldCount() > 0) {
        t.setIndexName(indexName_);
        std::vector<std::string> fields = t.indexFields();
        std::vector<Value> key;
        for (size_t i = 0; i < fields.size(); ++i) {
            std::string part = KeyFieldAt(address, static_cast<int>(i) + 1);
            key.push_back(part.empty() ? Value(Null{}) : Value(part));
        }
        if (t.findKey(key)) text = t.field(fieldName).asString();
        return;
    }
    int n = keyFieldCount();
    int count = t.recordCount();
    if (t.eof() || t.bookmark() < 0) t.first();
    for (int k = 0; k < count; ++k) {
        bool all = true;
        for (int i = 1; i <= n && all; ++i) all = t.field(keyField(i)).asString() == KeyFieldAt(address, i);
        if (all) {
            text = t.field(fieldName).asString();
            return;
        }
        t.next();
        if (t.eof()) t.first();
    }
}

int32_t TDatabaseClass::GetPropertyCount() const {
    return OpenDataSource() ? dataSet_->fieldCount() : 0;
}

int32_t TDatabaseClass::GetRecordSize() const {
    if (!OpenDataSource()) return 0;
    int32_t size = 0;
    for (const FieldDef& f : dataSet_->fieldDefs()) size += db::fieldDataSize(f);
    return size;
}

// ---- TVirtualElement ----

RUXA_DEFINE_CLASS(TVirtualElement, TOwnerElement, kUnit)
void TVirtualElement::DeclareProperties(ClassBuilder& b) {
    b.String("ElementAdress", &TVirtualElement::GetElementAdress, &TVirtualElement::SetElementAdress);
    b.Integer("PropertyCount", &TVirtualElement::GetPropertyCount);
}

TVirtualElement::~TVirtualElement() {
    if (adapter_) adapter_->forget(this);
}

std::string TVirtualElement::GetPropertyAsString(std::string_view name) const {
    if (!adapter_) return {};
    if (adapter_->HasField(name)) {
        std::string text;
        adapter_->GetFieldValue(name, elementAdress_, text);
        return text;
    }
    return TOwnerElement::GetPropertyAsString(name);
}

int32_t TVirtualElement::GetSize() const {
    return adapter_ ? adapter_->GetRecordSize() : 0;
}

void registerDatabaseClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterKadexClass(TDatabaseClass::StaticClass());
}

} // namespace ruxa
