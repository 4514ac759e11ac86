// A cursor's view of its file: the rows of its order within its range, moving over them, bookmarks,
// and finding by key.

#include <algorithm>
#include <filesystem>

#include "platform/db/table_file.h"
#include "platform/platform_messages.h"

namespace ruxa::db {

// ---- view ----------------------------------------------------------------------------------

void Table::computeRange() const {
    // The order of the tests is the precedence: a link without a master record gives an empty view
    // whatever else is set, and a user range replaces the link key instead of narrowing it.
    const Order& o = *order_;
    int n = static_cast<int>(o.rows.size());
    if (linkEmpty_) {
        lo_ = hi_ = 0;
    } else if (userRange_) {
        lo_ = file_->lowerBound(o, userRange_->first);
        // A range whose end sorts before its start gives an upper bound below lo_; the max turns
        // that into an empty view, so that hi_ - lo_ is never negative.
        hi_ = std::max(lo_, file_->upperBound(o, userRange_->second));
    } else if (hasLinkKey_) {
        file_->equalRange(o, linkKey_, lo_, hi_);
    } else {
        lo_ = 0;
        hi_ = n;
    }
    seenVersion_ = file_->version;
}

// Brings the view up to the file's version while staying on the same record, found again by its
// row id. If that record has left the view, the position number is kept as far as it fits: on the
// last of 5 rows (pos_ 4), deleting that row leaves 4 and pos_ becomes 3. A view that was empty
// and gained rows lands on its first.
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

// Takes a position in the whole order, so callers add lo_. The leaf found last is kept, and
// neighbouring positions need no new search until the order or the version changes.
int Table::rowAtPos(int pos) const {
    const size_t p = size_t(pos);
    // The subtraction is unsigned: a p below leafFirst_ wraps to a huge number, so this one
    // comparison rejects positions on both sides of the leaf.
    if (leafOrder_ != order_ || leafVersion_ != file_->version || p - leafFirst_ >= leafCount_) {
        leafIds_ = order_->rows.leafAt(p, leafFirst_, leafCount_);
        leafOrder_ = order_;
        leafVersion_ = file_->version;
    }
    return leafIds_[p - leafFirst_];
}

// Takes a position within the view and clamps it. It leaves bof_ and eof_ alone, so callers set
// them afterwards.
void Table::moveTo(int pos) {
    int size = hi_ - lo_;
    pos_ = size == 0 ? -1 : std::clamp(pos, 0, size - 1);
    curRow_ = pos_ < 0 ? -1 : rowAtPos(lo_ + pos_);
    if (!details_.empty()) notifyDetails();
}

// knownPos counts in the whole order, not in the view. A row outside the view leads to the nearer
// end of it, and a row not found (-1) to the first record.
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

// The reference points into this cursor's own storage and later calls overwrite it; while editing,
// every call reuses the one bufferRef_, so two fields cannot be held at once.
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
    // Decoding resumes where it stopped: after field 5, asking for field 2 decodes nothing, and
    // field 7 then decodes just 6 and 7.
    if (rowDecoded_ <= size_t(index)) {
        rowDecoded_ = size_t(index) + 1;
        rowNext_ = next;
    }
    return values[index];
}

// Changes the edit buffer only. A value that fails to convert throws before the assignment, so the
// buffer keeps what it had.
void Table::writeField(int index, Value v) {
    requireActive();
    if (state_ != TableState::Edit && state_ != TableState::Insert)
        throw DbError("Dataset not in edit or insert mode", file_->name);
    try {
        buffer_.at(index) = convertValue(v, fieldDefs()[index]);
    } catch (const IntegerFieldRangeError& e) {
        // Told as it stands: the value, the field and the table.
        const std::string file = file_ ? file_->name : tableName_;
        throw DbError::naming(
            platform_messages::ValueOutOfFieldRange(std::to_string(e.value), fieldDefs()[size_t(index)].name,
                                                    std::filesystem::path(file).filename().string(), e.limit),
            file, DbError::Fault::Stated);
    } catch (const std::invalid_argument& e) {
        // A value that convertValue refuses is still taken, unconverted, if isOwnBcdValue accepts
        // it against what the edited record stores. An insert has no stored record to compare
        // with.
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
    // Callers do this before syncView, because posting can change the file's version and with it
    // the range.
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

// At the last record the cursor stays there and only eof_ is set, so the current row remains
// readable.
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

// Counts only the steps that reached another record: from the first of 3 rows, moveBy(5) returns
// 2, as the third step just sets eof_. Backward moves count negative.
int Table::moveBy(int distance) {
    // Following the master resets bof_ and eof_, which the loops test before their first step.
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

// The bookmark is the row id, not a position, so it survives changes of order; an empty view gives
// -1.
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
    // bookmarkValid has just synced the view, so lo_ is current here.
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
    // Equal keys may begin before the range, so the search starts no earlier than lo_. Only the
    // fields given are compared, and a miss leaves the cursor where it was.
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
    // Past the last key this lands on the last record of the view. The inner max keeps the clamp's
    // bounds in order when the view is empty.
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
        // This also ends the stale state; otherwise the sync in first() would follow the master
        // and drop the new range.
        followLink(true);
    }
    if (userRange_)
        std::swap(*userRange_, rangeStorage_);
    else
        userRange_.emplace(std::move(rangeStorage_));
    // Needed before first(), whose sync recomputes the range only when the file's version has
    // changed.
    computeRange();
    first();
}

// A linked table falls back to the records of its link key, not to the whole file.
void Table::cancelRange() {
    requireActive();
    refresh();
    checkBrowse();
    dropUserRange();
    computeRange();
    first();
}

} // namespace ruxa::db
