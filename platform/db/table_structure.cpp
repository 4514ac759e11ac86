// A field of the current record read and set as typed values, and a table's structure: its fields,
// the primary key, named indexes and orders by a list of fields.

#include <algorithm>

#include "platform/db/table_file.h"
#include "platform/text.h"

namespace ruxa::db {

// ---- Field ---------------------------------------------------------------------------------

const FieldDef& Field::def() const {
    return table_->fieldDefs().at(index_);
}
Value Field::value() const {
    return table_->readField(index_);
}
// Text is returned as stored. Other kinds go through valueText with the field's type, so the same
// integer reads as a date in a Date field and as plain digits in a Long field.
std::string Field::textOf(const ValueRef& r) const {
    if (r.kind == ValueRef::Kind::Text) return std::string(r.s);
    try {
        return valueText(r.value(), type());
    } catch (const IntegerRangeError& e) { // a date or time that no calendar day holds
        throw table_->fieldError(index_, e.what());
    }
}

// Null reads as 0, so a caller that must tell a blank field from a stored zero has to test for
// Null itself. Bytes are refused.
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
            // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. A number with no
            // integer result is reported as an error of this field.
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

// Follows the same rules as integerOf, but a double passes through unrounded and text is parsed as
// a number that may have a fraction.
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

// Null and blank text count as false. Text is trimmed and compared without regard to ASCII case,
// and a word outside the two lists is an error rather than false. Other kinds go through asFloat,
// where whatever is not zero is true.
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
    // A Value holds owned text, so the view is copied into a string before it is passed on.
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

// ---- structure and orders ------------------------------------------------------------------

int Table::fieldIndex(std::string_view name) const {
    // Returns -1 without a file, the same negative result that field() turns into "not found".
    return file_ ? file_->fieldIndex(name) : -1;
}

Field Table::field(std::string_view name) {
    // Must come before the lookup: the error below reads the table name through file_.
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
    // A definition of the same name is replaced, so setIndexName finds at most one match. The
    // order in use is left as it is until an index is chosen again.
    std::erase_if(indexDefs_, [&](const IndexDef& d) { return sameText(d.name, def.name); });
    indexDefs_.push_back(def);
}

// On a closed table the name is only remembered. The name and the field list exclude each other,
// so setting one clears the other.
void Table::setIndexName(const std::string& name) {
    pendingIndexName_ = name;
    pendingIndexFields_.clear();
    if (!active()) return;
    // Refreshing and checking the browse state come first, while order_ and the range still belong
    // to the old order.
    refresh();
    checkBrowse();
    if (name.empty()) {
        // An empty name selects the first order of the file.
        order_ = file_->orders.front().get();
    } else {
        auto it = std::find_if(indexDefs_.begin(), indexDefs_.end(),
                               [&](const IndexDef& d) { return sameText(d.name, name); });
        if (it == indexDefs_.end()) throw DbError("Index '" + name + "' not found", file_->name);
        std::vector<int> fields;
        // An unknown field name throws here, before order_ has been touched.
        for (const std::string& f : splitFields(it->fields)) fields.push_back(field(f).index());
        order_ = &file_->orderFor(fields, it->caseInsensitive);
    }
    // The range set by the user goes with the old order, because key values are matched to
    // orderFields_ by position.
    orderFields_ = order_->fields;
    linkCheck_ = -1;
    userRange_.reset();
    // A table with a master gets its records repositioned through masterMoved. Without one, the
    // range is computed for the new order and the cursor goes to its first record.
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
    // Names are resolved before the pending settings change, so an unknown field leaves both the
    // settings and the order as they were.
    for (const std::string& f : splitFields(fields)) idx.push_back(field(f).index());
    pendingIndexFields_ = fields;
    pendingIndexName_.clear();
    // The primary key order when the fields are its leading fields.
    const Order& pk = *file_->orders.front();
    // With primary key fields 0, 1, 2, a request for 0, 1 uses the key order, while 1, 0 needs an
    // order of its own. The size test must precede std::equal, which reads as many key fields as
    // idx has.
    bool primary =
        !pk.stored && idx.size() <= pk.fields.size() && std::equal(idx.begin(), idx.end(), pk.fields.begin());
    order_ = idx.empty() || primary ? file_->orders.front().get() : &file_->orderFor(idx, false);
    // Holds just the requested fields even when order_ sorts by more. A request for field 0 on a
    // key of 0, 1, 2 thus lets coerceKey take one value, not three.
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

// Value i is converted to the type of the i-th order field. A key may be shorter than the order,
// but not longer. If a value fails, out has its new size but is filled only up to that value.
void Table::coerceKey(const std::vector<Value>& key, std::vector<Value>& out) const {
    if (orderFields_.empty()) throw DbError("No index is active", file_->name);
    if (key.size() > orderFields_.size()) throw DbError("Too many key values", file_->name);
    const std::vector<FieldDef>& defs = file_->meta.fields;
    out.resize(key.size());
    for (size_t i = 0; i < key.size(); ++i) {
        const FieldDef& def = defs[size_t(orderFields_[i])];
        // The quick path settles the common numeric cases and Null. False means only that
        // convertValue must decide, not that the value is bad.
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
    // The range's contents are moved out before the reset destroys them.
    rangeStorage_ = std::move(*userRange_);
    userRange_.reset();
}

} // namespace ruxa::db
