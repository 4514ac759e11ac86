// Table cursors: opening through the shared file cache, orders, ranges, master-detail links,
// editing, and the creation and deletion of table files.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <numeric>

#include "platform/db/table_file.h"
#include "platform/text.h"

namespace ruxa::db {

namespace {

// Files open in this process, by storage and upper-cased path. Never destroyed: tables held by
// other static objects (the registered loaders' data modules) still close at exit.
std::map<std::pair<const TableStorage*, std::string>, std::shared_ptr<Table::File>>& openFiles() {
    static auto* files =
        new std::map<std::pair<const TableStorage*, std::string>, std::shared_ptr<Table::File>>;
    return *files;
}

// One key for every spelling of a file's path (relative, with "..", through a link), so that all
// cursors over a file share it.
std::string fileKey(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return upperCase(ec ? fs::path(path).lexically_normal().string() : p.string());
}

std::shared_ptr<Table::File> findOpen(const TableStorage* storage, const std::string& path) {
    auto it = openFiles().find({storage, fileKey(path)});
    return it == openFiles().end() ? nullptr : it->second;
}

std::vector<std::string> splitFields(const std::string& list) {
    std::vector<std::string> out;
    for (const std::string& part : splitString(list, ';')) {
        std::string t = trim(part);
        if (!t.empty()) out.push_back(t);
    }
    return out;
}

PackedTable loadFrom(TableStorage& storage, const std::string& path) {
    return loadTableFile(storage, path).data;
}

struct Located {
    std::shared_ptr<TableStorage> storage;
    std::string path; // as found; the requested path when not found
    bool exists;
};

Located locateTable(std::string_view databaseName, std::string_view tableName) {
    std::string path = session().tablePath(databaseName, tableName);
    auto storage = session().storageFor(path);
    auto found = storage->locate(path);
    return Located{storage, found ? *found : path, found.has_value()};
}

void requireNotOpen(const Located& t) {
    if (findOpen(t.storage.get(), t.path)) throw DbError("Table is busy", t.path, DbError::Fault::Busy);
}

} // namespace

// ---- Field ---------------------------------------------------------------------------------

const FieldDef& Field::def() const {
    return table_->fieldDefs().at(index_);
}
Value Field::value() const {
    return table_->readField(index_);
}
std::string Field::textOf(const ValueRef& r) const {
    if (r.kind == ValueRef::Kind::Text) return std::string(r.s);
    try {
        return valueText(r.value(), type());
    } catch (const IntegerRangeError& e) { // a date or time that no calendar day holds
        throw table_->fieldError(index_, e.what());
    }
}

int64_t Field::integerOf(const ValueRef& r) const {
    switch (r.kind) {
    case ValueRef::Kind::Null:
        return 0;
    case ValueRef::Kind::Int:
        return r.i;
    case ValueRef::Kind::Bool:
        return r.i ? 1 : 0;
    case ValueRef::Kind::Double:
        try {
            return roundHalfEvenInt(r.d);
        } catch (const IntegerRangeError& e) {
            throw table_->fieldError(index_, e.what());
        }
    case ValueRef::Kind::Text: {
        std::string s(r.s);
        if (auto i = parseInt64(s)) return *i;
        throw table_->fieldError(index_, "'" + s + "' is not a valid integer value");
    }
    default:
        throw table_->fieldError(index_, "Field is not numeric");
    }
}

double Field::floatOf(const ValueRef& r) const {
    switch (r.kind) {
    case ValueRef::Kind::Null:
        return 0;
    case ValueRef::Kind::Int:
        return static_cast<double>(r.i);
    case ValueRef::Kind::Double:
        return r.d;
    case ValueRef::Kind::Bool:
        return r.i ? 1 : 0;
    case ValueRef::Kind::Text: {
        std::string s(r.s);
        if (auto d = parseNumber(s)) return *d;
        throw table_->fieldError(index_, "'" + s + "' is not a valid floating point value");
    }
    default:
        throw table_->fieldError(index_, "Field is not numeric");
    }
}

bool Field::asBoolean() const {
    Value v = value();
    if (ruxa::isNull(v)) return false;
    if (auto b = std::get_if<bool>(&v)) return *b;
    if (auto s = std::get_if<std::string>(&v)) {
        std::string u = upperAscii(trim(*s));
        if (u == "TRUE" || u == "T") return true;
        if (u == "FALSE" || u == "F" || u.empty()) return false;
        throw table_->fieldError(index_, "'" + *s + "' is not a valid boolean value");
    }
    return asFloat() != 0;
}

void Field::setValue(const Value& v) {
    table_->writeField(index_, v);
}
void Field::setString(std::string_view s) {
    setValue(std::string(s));
}
void Field::setInteger(int64_t v) {
    setValue(v);
}
void Field::setFloat(double v) {
    setValue(v);
}
void Field::setBoolean(bool v) {
    setValue(v);
}

// ---- opening and closing -------------------------------------------------------------------

Table::Table() = default;
Table::Table(std::string databaseName, std::string tableName)
    : databaseName_(std::move(databaseName)), tableName_(std::move(tableName)) {}

Table::~Table() {
    // After a failed close the table goes without saving: the caller was told that the changes
    // were not written, and a later write would contradict that.
    if (closeFailed_) {
        release();
    } else {
        try {
            close();
        } catch (...) {
            release(); // the pending changes are lost; close() reports them
        }
    }
    if (master_) std::erase(master_->details_, this);
    for (Table* d : details_) d->master_ = nullptr;
}

void Table::open() {
    if (active()) return;
    Located t = locateTable(databaseName_, tableName_);
    if (!t.exists) throw DbError("Table does not exist", t.path, DbError::Fault::Missing);
    const std::string key = fileKey(t.path);
    auto found = openFiles().find({t.storage.get(), key});
    std::shared_ptr<File> file = found == openFiles().end() ? nullptr : found->second;
    if (file) {
        if (file->exclusive || (exclusive_ && file->users > 0))
            throw DbError("Table is busy", t.path, DbError::Fault::Busy);
    } else {
        LoadedTable loaded = loadTableFile(*t.storage, t.path);
        file = std::make_shared<File>(t.path, t.path, t.storage, std::move(loaded.data),
                                      &t.storage->collation(t.path));
        file->readOnlyReason = t.storage->writeRefusal(t.path);
        file->readOnlyData = !t.storage->writable() || !file->readOnlyReason.empty();
        file->stamp = loaded.stamp;
        file->key = key;
        openFiles()[{t.storage.get(), file->key}] = file;
    }
    dbReadOnly_ = session().resolveDatabase(databaseName_).readOnly;
    attach(file);
}

void Table::attach(std::shared_ptr<File> file) {
    file_ = std::move(file);
    file_->users++;
    fileVersion_ = &file_->version;
    fieldDefs_ = &file_->meta.fields;
    forgetRow();
    linkCheck_ = -1;
    for (Table* d : details_) d->linkCheck_ = -1;
    if (exclusive_) file_->exclusive = true;
    state_ = TableState::Browse;
    userRange_.reset();
    std::string idxName = pendingIndexName_, idxFields = pendingIndexFields_;
    order_ = file_->orders.front().get();
    orderFields_ = order_->fields;
    if (!idxFields.empty())
        setIndexFieldNames(idxFields);
    else if (!idxName.empty())
        setIndexName(idxName);
    if (master_)
        masterMoved();
    else {
        computeRange();
        first();
    }
}

std::unique_ptr<Table> Table::fromData(TableData data, std::string name) {
    auto t = std::make_unique<Table>();
    t->tableName_ = name;
    t->readOnly_ = true;
    auto file = std::make_shared<File>(std::string(), name, nullptr, packTable(std::move(data)));
    file->readOnlyData = true;
    t->attach(file);
    return t;
}

void Table::close() {
    if (!active()) return;
    if (state_ == TableState::Edit || state_ == TableState::Insert) post();
    // The last cursor writes the file first, so that a failed write leaves the table open for the
    // caller to close again; unless it does, its changes are dropped with the cursor.
    if (file_->users == 1) {
        try {
            file_->save();
        } catch (const DbError& e) {
            closeFailed_ = true;
            // Later opens read the file as it is on disk, not this cursor's unsaved rows.
            auto open = openFiles().find({file_->storage.get(), file_->key});
            if (open != openFiles().end() && open->second == file_) openFiles().erase(open);
            // Nor are their changes held off: a retried close takes the lock again, and the stamp
            // check keeps it from overwriting a later change.
            file_->changes.reset();
            throw keptChangesError(e, file_->changesKept);
        }
    }
    release();
}

void Table::release() {
    closeFailed_ = false;
    if (!active()) return;
    unregisterStale();
    linkCheck_ = -1;
    for (Table* d : details_) d->linkCheck_ = -1;
    std::shared_ptr<File> file = std::move(file_);
    file_.reset();
    fileVersion_ = nullptr;
    fieldDefs_ = &noFields_;
    forgetRow();
    order_ = nullptr;
    state_ = TableState::Inactive;
    pos_ = -1;
    curRow_ = -1;
    eof_ = bof_ = true;
    file->users--;
    if (exclusive_) file->exclusive = false;
    if (file->users == 0 && file->storage) {
        // Not the entry of a later open when a failed close took this file out of the table.
        auto open = openFiles().find({file->storage.get(), file->key});
        if (open != openFiles().end() && open->second == file) openFiles().erase(open);
    }
    for (Table* d : details_) {
        try {
            d->masterMoved();
        } catch (const DbError&) {
            d->cancel();
            d->linkEmpty_ = true;
            d->computeRange();
        }
    }
}

void Table::flush() {
    requireActive();
    if (state_ == TableState::Edit || state_ == TableState::Insert) post();
    try {
        file_->save();
    } catch (const DbError& e) {
        // A write whose files the next open puts in place has landed: the message says so.
        if (file_->changesKept) throw keptChangesError(e, true);
        throw;
    }
}

std::string Table::path() const {
    return file_ ? file_->path : std::string();
}

bool Table::readOnly() const {
    return readOnly_ || dbReadOnly_ || (file_ && file_->readOnlyData);
}

void Table::requireActive() const {
    if (!file_) throw DbError("Cannot perform this operation on a closed dataset", tableName_);
}

void Table::requireEditable() {
    requireActive();
    if (readOnly() && !file_->readOnlyReason.empty()) throw DbError(file_->readOnlyReason, file_->name);
    if (readOnly()) throw DbError("Cannot modify a read-only dataset", file_->name);
}

// ---- structure and orders ------------------------------------------------------------------

int Table::fieldIndex(std::string_view name) const {
    return file_ ? file_->fieldIndex(name) : -1;
}

Field Table::field(std::string_view name) {
    requireActive();
    int i = fieldIndex(name);
    if (i < 0) throw DbError("Field '" + std::string(name) + "' not found", file_->name);
    return Field(this, i);
}

Field Table::fieldAt(int index) {
    requireActive();
    if (index < 0 || size_t(index) >= file_->meta.fields.size())
        throw DbError("Field index out of range", file_->name);
    return Field(this, index);
}

int Table::keyFieldCount() const {
    return file_ ? file_->keyCount() : 0;
}

void Table::addIndex(const IndexDef& def) {
    std::erase_if(indexDefs_, [&](const IndexDef& d) { return sameText(d.name, def.name); });
    indexDefs_.push_back(def);
}

void Table::setIndexName(const std::string& name) {
    pendingIndexName_ = name;
    pendingIndexFields_.clear();
    if (!active()) return;
    refresh();
    checkBrowse();
    if (name.empty()) {
        order_ = file_->orders.front().get();
    } else {
        auto it = std::find_if(indexDefs_.begin(), indexDefs_.end(),
                               [&](const IndexDef& d) { return sameText(d.name, name); });
        if (it == indexDefs_.end()) throw DbError("Index '" + name + "' not found", file_->name);
        std::vector<int> fields;
        for (const std::string& f : splitFields(it->fields)) fields.push_back(field(f).index());
        order_ = &file_->orderFor(fields, it->caseInsensitive);
    }
    orderFields_ = order_->fields;
    linkCheck_ = -1;
    userRange_.reset();
    if (master_)
        masterMoved();
    else {
        computeRange();
        first();
    }
}

void Table::setIndexFieldNames(const std::string& fields) {
    if (!active()) {
        pendingIndexFields_ = fields;
        pendingIndexName_.clear();
        return;
    }
    refresh();
    checkBrowse();
    std::vector<int> idx;
    for (const std::string& f : splitFields(fields)) idx.push_back(field(f).index());
    pendingIndexFields_ = fields;
    pendingIndexName_.clear();
    // The primary key order when the fields are its leading fields.
    const Order& pk = *file_->orders.front();
    bool primary =
        !pk.stored && idx.size() <= pk.fields.size() && std::equal(idx.begin(), idx.end(), pk.fields.begin());
    order_ = idx.empty() || primary ? file_->orders.front().get() : &file_->orderFor(idx, false);
    orderFields_ = idx.empty() ? order_->fields : idx;
    linkCheck_ = -1;
    userRange_.reset();
    if (master_)
        masterMoved();
    else {
        computeRange();
        first();
    }
}

std::vector<std::string> Table::indexFields() const {
    std::vector<std::string> out;
    for (int f : orderFields_) out.push_back(fieldDefs()[f].name);
    return out;
}

void Table::coerceKey(const std::vector<Value>& key, std::vector<Value>& out) const {
    if (orderFields_.empty()) throw DbError("No index is active", file_->name);
    if (key.size() > orderFields_.size()) throw DbError("Too many key values", file_->name);
    const std::vector<FieldDef>& defs = file_->meta.fields;
    out.resize(key.size());
    for (size_t i = 0; i < key.size(); ++i) {
        const FieldDef& def = defs[size_t(orderFields_[i])];
        if (convertQuickly(ValueRef::of(key[i]), def, out[i])) continue;
        try {
            out[i] = convertValue(key[i], def);
        } catch (const std::invalid_argument& e) {
            throw DbError(e.what(), file_->name);
        }
    }
}

void Table::dropUserRange() {
    if (!userRange_) return;
    rangeStorage_ = std::move(*userRange_);
    userRange_.reset();
}

// ---- view ----------------------------------------------------------------------------------

void Table::computeRange() const {
    const Order& o = *order_;
    int n = static_cast<int>(o.rows.size());
    if (linkEmpty_) {
        lo_ = hi_ = 0;
    } else if (userRange_) {
        lo_ = file_->lowerBound(o, userRange_->first);
        hi_ = std::max(lo_, file_->upperBound(o, userRange_->second));
    } else if (hasLinkKey_) {
        file_->equalRange(o, linkKey_, lo_, hi_);
    } else {
        lo_ = 0;
        hi_ = n;
    }
    seenVersion_ = file_->version;
}

void Table::syncView() const {
    refresh();
    if (!file_ || seenVersion_ == file_->version) return;
    computeRange();
    int size = hi_ - lo_;
    int p = file_->positionOf(*order_, curRow_);
    if (p >= lo_ && p < hi_)
        pos_ = p - lo_;
    else
        pos_ = size == 0 ? -1 : std::clamp(pos_, 0, size - 1);
    curRow_ = pos_ < 0 ? -1 : rowAtPos(lo_ + pos_);
}

int Table::rowAtPos(int pos) const {
    const size_t p = size_t(pos);
    if (leafOrder_ != order_ || leafVersion_ != file_->version || p - leafFirst_ >= leafCount_) {
        leafIds_ = order_->rows.leafAt(p, leafFirst_, leafCount_);
        leafOrder_ = order_;
        leafVersion_ = file_->version;
    }
    return leafIds_[p - leafFirst_];
}

void Table::moveTo(int pos) {
    int size = hi_ - lo_;
    pos_ = size == 0 ? -1 : std::clamp(pos, 0, size - 1);
    curRow_ = pos_ < 0 ? -1 : rowAtPos(lo_ + pos_);
    if (!details_.empty()) notifyDetails();
}

void Table::repositionOn(int rowId, int knownPos) {
    computeRange();
    int size = hi_ - lo_;
    int p = knownPos >= 0 ? knownPos : file_->positionOf(*order_, rowId);
    if (p >= lo_ && p < hi_)
        moveTo(p - lo_);
    else if (p >= hi_)
        moveTo(size - 1);
    else
        moveTo(0);
    eof_ = bof_ = size == 0;
}

int Table::currentRow() const {
    syncView();
    return curRow_;
}

Value Table::readField(int index) const {
    refresh();
    if (state_ == TableState::Edit || state_ == TableState::Insert) return buffer_.at(index);
    return readRef(index).value();
}

const ValueRef& Table::decodeRef(int index) const {
    static const ValueRef none;
    refresh();
    if (state_ == TableState::Edit || state_ == TableState::Insert) {
        bufferRef_ = ValueRef::of(buffer_.at(index));
        return bufferRef_;
    }
    if (!file_ || index < 0 || size_t(index) >= file_->meta.fields.size())
        throw std::out_of_range("field index");
    int row = seenVersion_ == file_->version ? curRow_ : currentRow(); // the view is up to date mostly
    if (row < 0) return none;
    if (row != rowValuesRow_ || rowValuesVersion_ != file_->version) {
        rowValues_.resize(file_->meta.fields.size());
        rowNext_ = file_->rows.valuesOf(row);
        rowDecoded_ = 0;
        rowValuesRow_ = row;
        rowValuesVersion_ = file_->version;
    }
    // The values up to the one asked for, each decoded once.
    ValueRef* values = rowValues_.data();
    const uint8_t* next = rowNext_;
    for (size_t k = rowDecoded_; k <= size_t(index); ++k) {
        values[k] = ValueRef{};
        next = RecordStore::decodeNext(next, values[k]);
    }
    if (rowDecoded_ <= size_t(index)) {
        rowDecoded_ = size_t(index) + 1;
        rowNext_ = next;
    }
    return values[index];
}

void Table::writeField(int index, Value v) {
    requireActive();
    if (state_ != TableState::Edit && state_ != TableState::Insert)
        throw DbError("Dataset not in edit or insert mode", file_->name);
    try {
        buffer_.at(index) = convertValue(v, fieldDefs()[index]);
    } catch (const std::invalid_argument& e) {
        if (state_ == TableState::Edit && file_->rows.alive(editRow_) &&
            isOwnBcdValue(v, file_->rows.ref(editRow_, size_t(index)), fieldDefs()[size_t(index)])) {
            buffer_.at(index) = std::move(v);
            return;
        }
        throw fieldError(index, e.what());
    }
}

DbError Table::fieldError(int index, const std::string& message) const {
    const std::string& field = fieldDefs().at(size_t(index)).name;
    return DbError(message + " (field " + field + ")", file_ ? file_->name : tableName_);
}

// ---- navigation ----------------------------------------------------------------------------

void Table::checkBrowse() {
    if (state_ == TableState::Edit || state_ == TableState::Insert) post();
}

void Table::first() {
    requireActive();
    checkBrowse();
    syncView();
    moveTo(0);
    bof_ = true;
    eof_ = hi_ == lo_;
}

void Table::last() {
    requireActive();
    checkBrowse();
    syncView();
    moveTo(hi_ - lo_ - 1);
    eof_ = true;
    bof_ = hi_ == lo_;
}

void Table::next() {
    requireActive();
    checkBrowse();
    syncView();
    if (pos_ >= 0 && pos_ + 1 < hi_ - lo_) {
        moveTo(pos_ + 1);
        bof_ = false;
    } else {
        eof_ = true;
    }
}

void Table::prior() {
    requireActive();
    checkBrowse();
    syncView();
    if (pos_ > 0) {
        moveTo(pos_ - 1);
        eof_ = false;
    } else {
        bof_ = true;
    }
}

int Table::moveBy(int distance) {
    refresh();
    int moved = 0;
    while (distance > 0 && !eof_) {
        next();
        if (!eof_) ++moved;
        --distance;
    }
    while (distance < 0 && !bof_) {
        prior();
        if (!bof_) --moved;
        ++distance;
    }
    return moved;
}

uint64_t Table::fileVersion() const {
    return file_ ? file_->version : 0;
}

int Table::recordCount() const {
    if (!file_) return 0;
    syncView();
    return hi_ - lo_;
}

int Table::recNo() const {
    if (!file_) return 0;
    syncView();
    return pos_ + 1;
}

Bookmark Table::bookmark() const {
    if (!file_) return -1;
    syncView();
    return curRow_;
}

bool Table::bookmarkValid(Bookmark b) const {
    if (!file_ || b < 0 || b >= static_cast<Bookmark>(file_->rows.idCount()) || !file_->rows.alive(int(b)))
        return false;
    syncView();
    int p = file_->positionOf(*order_, static_cast<int>(b));
    return p >= lo_ && p < hi_;
}

void Table::gotoBookmark(Bookmark b) {
    requireActive();
    refresh();
    checkBrowse();
    if (!bookmarkValid(b)) throw DbError("Record not found", file_->name);
    int p = file_->positionOf(*order_, static_cast<int>(b));
    moveTo(p - lo_);
    eof_ = bof_ = false;
}

// ---- keys and ranges -----------------------------------------------------------------------

bool Table::findKey(const std::vector<Value>& key) {
    requireActive();
    checkBrowse();
    syncView();
    std::vector<Value>& k = keyStorage2_;
    coerceKey(key, k);
    int p = std::max(lo_, file_->lowerBound(*order_, k));
    if (p >= hi_ || file_->compareKey(*order_, file_->rowAt(*order_, p), k) != 0) return false;
    moveTo(p - lo_);
    eof_ = bof_ = false;
    return true;
}

void Table::findNearest(const std::vector<Value>& key) {
    requireActive();
    checkBrowse();
    syncView();
    std::vector<Value>& k = keyStorage2_;
    coerceKey(key, k);
    int p = std::clamp(file_->lowerBound(*order_, k), lo_, std::max(lo_, hi_ - 1));
    moveTo(p - lo_);
    eof_ = bof_ = hi_ == lo_;
}

void Table::setRange(const std::vector<Value>& start, const std::vector<Value>& end) {
    requireActive();
    checkBrowse();
    // Into the storage of a previous range: a walk sets ranges often.
    coerceKey(start, rangeStorage_.first);
    coerceKey(end, rangeStorage_.second);
    // A table that has not followed its master's move needs only the link of it: the range and the
    // move to its first row replace what else following would set. (The range it had goes first,
    // so that the new keys stay where they are.)
    if (stale_) {
        userRange_.reset();
        followLink(true);
    }
    if (userRange_)
        std::swap(*userRange_, rangeStorage_);
    else
        userRange_.emplace(std::move(rangeStorage_));
    computeRange();
    first();
}

void Table::cancelRange() {
    requireActive();
    refresh();
    checkBrowse();
    dropUserRange();
    computeRange();
    first();
}

// ---- master-detail -------------------------------------------------------------------------

void Table::setMasterSource(Table* master) {
    refresh();
    for (Table* m = master; m; m = m->master_)
        if (m == this) throw DbError("Circular master link", tableName_);
    if (master_) std::erase(master_->details_, this);
    master_ = master;
    if (master_) master_->details_.push_back(this);
    linkCheck_ = -1;
    if (active()) {
        if (master_)
            masterMoved();
        else {
            hasLinkKey_ = false;
            linkEmpty_ = false;
            computeRange();
            first();
        }
    }
}

void Table::setMasterFields(const std::string& fields) {
    refresh();
    masterFields_ = splitFields(fields);
    linkCheck_ = -1;
    if (active() && master_) masterMoved();
}

void Table::notifyDetails() {
    for (Table* d : details_) {
        if (d->canDefer())
            d->markStale();
        else
            d->masterMoved();
    }
}

namespace {
// A master's value of type `from` converts to the detail's field without fail (the values of a
// field are of its type: the readers and every edit convert them).
bool convertsWithoutFail(FieldType from, FieldType to) {
    auto integer = [](FieldType t) {
        return t == FieldType::Short || t == FieldType::Long || t == FieldType::AutoInc;
    };
    auto real = [](FieldType t) { return t == FieldType::Number || t == FieldType::Currency; };
    switch (to) {
    case FieldType::Alpha:
    case FieldType::Memo:
    case FieldType::FormattedMemo:
        return from == FieldType::Alpha || from == FieldType::Memo || from == FieldType::FormattedMemo ||
               integer(from) || real(from);
    case FieldType::Number:
    case FieldType::Currency:
        return integer(from) || real(from);
    case FieldType::Long:
    case FieldType::AutoInc:
        return from == FieldType::Short || from == FieldType::Long || from == FieldType::AutoInc;
    case FieldType::Short:
        return from == FieldType::Short;
    default:
        return false;
    }
}
} // namespace

bool Table::linkSafe() const {
    if (linkCheck_ < 0) {
        linkFieldIndex_.clear();
        bool safe = true;
        if (master_ && !masterFields_.empty() && master_->active()) {
            safe = masterFields_.size() <= orderFields_.size();
            for (size_t k = 0; safe && k < masterFields_.size(); ++k) {
                int i = master_->fieldIndex(masterFields_[k]);
                safe = i >= 0 && convertsWithoutFail(master_->fieldDefs()[size_t(i)].type,
                                                     fieldDefs()[size_t(orderFields_[k])].type);
                linkFieldIndex_.push_back(i);
            }
        }
        linkCheck_ = safe ? 1 : 0;
    }
    return linkCheck_ == 1;
}

bool Table::canDefer() const {
    if (!active() || stale_) return true; // an inactive table does not follow; a stale one follows later
    if (state_ != TableState::Browse || !linkSafe()) return false;
    for (const Table* d : details_)
        if (!d->canDefer()) return false;
    return true;
}

void Table::markStale() {
    if (!active() || stale_) return; // a stale table's details are stale already
    stale_ = true;
    staleAt_ = file_->staleCursors.size();
    file_->staleCursors.push_back(this);
    if (master_ && master_->file_ && master_->file_ != file_) {
        staleMasterFile_ = master_->file_.get();
        staleMasterAt_ = staleMasterFile_->staleCursors.size();
        staleMasterFile_->staleCursors.push_back(this);
    }
    for (Table* d : details_) d->markStale();
}

void Table::unregisterStale() {
    if (!stale_) return;
    stale_ = false;
    // A stale cursor stands once in its file's list and once in its master's file's (when that is
    // another): the last of a list takes its place there.
    auto remove = [](File* file, size_t at) {
        std::vector<Table*>& list = file->staleCursors;
        Table* last = list.back();
        list[at] = last;
        list.pop_back();
        if (last->file_.get() == file)
            last->staleAt_ = at;
        else
            last->staleMasterAt_ = at;
    };
    remove(file_.get(), staleAt_);
    if (staleMasterFile_) remove(staleMasterFile_, staleMasterAt_);
    staleMasterFile_ = nullptr;
}

void Table::catchUp() {
    masterMoved(true);
}

void Table::masterMoved(bool deferred) {
    if (!active()) return;
    followLink(deferred);
    computeRange();
    moveTo(0);
    bof_ = true;
    eof_ = hi_ == lo_;
}

void Table::followLink(bool deferred) {
    // The master catches up first (which marks this table again): its current row is the link.
    if (master_) master_->refresh();
    unregisterStale();
    checkBrowse();
    dropUserRange();
    hasLinkKey_ = false;
    linkEmpty_ = false;
    if (master_ && !masterFields_.empty()) {
        int m = master_->active() ? master_->currentRow() : -1;
        if (m < 0 || (!deferred && master_->state_ == TableState::Insert)) {
            linkEmpty_ = true;
        } else {
            if (masterFields_.size() > orderFields_.size())
                throw DbError("The index has fewer fields than the master link", file_->name);
            linkKey_.resize(masterFields_.size());
            for (size_t k = 0; k < masterFields_.size(); ++k) {
                const std::string& f = masterFields_[k];
                int i = linkCheck_ == 1 && k < linkFieldIndex_.size() ? linkFieldIndex_[k]
                                                                      : master_->fieldIndex(f);
                if (i < 0) throw DbError("Field '" + f + "' not found", master_->file_->name);
                const FieldDef& def = fieldDefs()[size_t(orderFields_[k])];
                const ValueRef v = master_->file_->rows.ref(m, size_t(i));
                if (convertQuickly(v, def, linkKey_[k])) continue;
                try {
                    linkKey_[k] = convertValue(v.value(), def);
                } catch (const std::invalid_argument& e) {
                    throw DbError(e.what(), file_->name);
                }
            }
            hasLinkKey_ = true;
        }
    }
}

// ---- editing -------------------------------------------------------------------------------

TableState Table::state() const {
    return state_;
}

void Table::append() {
    requireEditable();
    refresh();
    checkBrowse();
    if (linkEmpty_) throw DbError("The master record is missing", file_->name);
    buffer_.assign(fieldCount(), Null{});
    if (hasLinkKey_)
        for (size_t i = 0; i < linkKey_.size(); ++i) buffer_[orderFields_[i]] = linkKey_[i];
    insertBeforeRow_ = -1;
    state_ = TableState::Insert;
}

void Table::insert() {
    append();
    syncView();
    insertBeforeRow_ = curRow_;
}

void Table::edit() {
    requireEditable();
    refresh();
    if (state_ == TableState::Edit || state_ == TableState::Insert) return;
    int row = currentRow();
    if (row < 0) throw DbError("No current record", file_->name);
    buffer_ = file_->rows.record(row);
    editRow_ = curRow_;
    state_ = TableState::Edit;
}

void Table::post() {
    requireActive();
    if (state_ == TableState::Insert) {
        int at = -1;
        int id = file_->insertRow(buffer_, insertBeforeRow_, order_, &at);
        state_ = TableState::Browse;
        repositionOn(id, at);
    } else if (state_ == TableState::Edit) {
        if (!file_->rows.alive(editRow_)) throw DbError("Record has been deleted", file_->name);
        bool current = seenVersion_ == file_->version && curRow_ == editRow_;
        bool keyChanged = file_->updateRow(editRow_, buffer_, order_);
        state_ = TableState::Browse;
        if (current && !keyChanged) {
            // The fields of this order kept their values: the row, the range and the view stay.
            seenVersion_ = file_->version;
            eof_ = bof_ = false;
            notifyDetails();
        } else {
            repositionOn(editRow_);
        }
    }
}

void Table::cancel() {
    if (state_ == TableState::Edit || state_ == TableState::Insert) state_ = TableState::Browse;
}

void Table::deleteRecord() {
    requireEditable();
    refresh();
    if (state_ == TableState::Insert) {
        cancel();
        return;
    }
    cancel();
    syncView();
    if (curRow_ < 0) throw DbError("No current record", file_->name);
    int pos = pos_;
    file_->eraseRow(curRow_);
    computeRange();
    moveTo(pos);
    eof_ = bof_ = hi_ == lo_;
}

// ---- table files ---------------------------------------------------------------------------

void Table::createTable(std::string_view databaseName, std::string_view tableName,
                        const std::vector<FieldDef>& fields, int keyFieldCount) {
    Located t = locateTable(databaseName, tableName);
    requireNotOpen(t);
    if (session().resolveDatabase(databaseName).readOnly) throw DbError("The database is read-only", t.path);
    if (fields.empty()) throw DbError("A table needs at least one field", t.path);
    for (size_t i = 0; i < fields.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (sameText(fields[i].name, fields[j].name))
                throw DbError("Duplicate field name " + fields[i].name, t.path);
    if (keyFieldCount < 0 || keyFieldCount > static_cast<int>(fields.size()))
        throw DbError("Bad primary key", t.path);
    TableData data;
    data.fields = fields;
    data.keyFieldCount = keyFieldCount;
    std::string path = t.exists ? t.path : t.storage->pathForCreate(t.path);
    saveTableFile(*t.storage, path, data);
}

namespace {
int leadingKeyCount(const std::vector<FieldDef>& fields, const std::string& keyFields,
                    const std::string& table) {
    std::vector<std::string> names = splitFields(keyFields);
    if (names.size() > fields.size()) throw DbError("The primary key names unknown fields", table);
    for (size_t i = 0; i < names.size(); ++i)
        if (!sameText(fields[i].name, names[i]))
            throw DbError("The primary key must be the leading fields (" + names[i] + ")", table);
    return static_cast<int>(names.size());
}
} // namespace

void Table::createTable(std::string_view databaseName, std::string_view tableName,
                        const std::vector<FieldDef>& fields, const std::string& keyFields) {
    createTable(databaseName, tableName, fields, leadingKeyCount(fields, keyFields, std::string(tableName)));
}

bool Table::deleteTable(std::string_view databaseName, std::string_view tableName) {
    Located t = locateTable(databaseName, tableName);
    requireNotOpen(t);
    if (!t.exists) return false;
    return removeTableFile(*t.storage, t.path);
}

void Table::writeTable(std::string_view databaseName, std::string_view tableName, TableData data) {
    Located t = locateTable(databaseName, tableName);
    requireNotOpen(t);
    if (session().resolveDatabase(databaseName).readOnly) throw DbError("The database is read-only", t.path);
    if (!t.exists) throw DbError("Table does not exist", t.path, DbError::Fault::Missing);
    PackedTable packed = packTable(std::move(data));
    std::vector<int> ids(packed.records.idCount());
    std::iota(ids.begin(), ids.end(), 0);
    writeWholeTable(*t.storage, t.path, packed.schema, packed.records, ids);
}

bool Table::tableExists(std::string_view databaseName, std::string_view tableName) {
    return locateTable(databaseName, tableName).exists;
}

void Table::addPrimaryIndex(std::string_view databaseName, std::string_view tableName,
                            const std::string& keyFields) {
    Located t = locateTable(databaseName, tableName);
    requireNotOpen(t);
    if (!t.exists) throw DbError("Table does not exist", t.path, DbError::Fault::Missing);
    PackedTable data = loadFrom(*t.storage, t.path);
    if (std::string refusal = t.storage->writeRefusal(t.path); !refusal.empty())
        throw DbError(refusal, t.path, DbError::Fault::Stated);
    data.schema.keyFieldCount = leadingKeyCount(data.schema.fields, keyFields, t.path);
    writeSortedTable(*t.storage, t.path, std::move(data), &t.storage->collation(t.path));
}

std::shared_ptr<Table::File> openFile(const TableStorage* storage, const std::string& path) {
    return findOpen(storage, path);
}

} // namespace ruxa::db
