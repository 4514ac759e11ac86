// Editing through a cursor: append, insert, edit, post, cancel, delete and the revert to the file.

#include "platform/db/table_file.h"

namespace ruxa::db {

// ---- editing -------------------------------------------------------------------------------

TableState Table::state() const {
    return state_;
}

void Table::append() {
    requireEditable();
    refresh();
    checkBrowse();
    if (linkEmpty_) throw DbError("The master record is missing", file_->name);
    // Every field starts as Null, then the link fields take the master's values, so that the new
    // row belongs to the current master record: linkKey_ {7} with orderFields_ {2, 0} puts 7 into
    // field 2.
    buffer_.assign(fieldCount(), Null{});
    if (hasLinkKey_)
        for (size_t i = 0; i < linkKey_.size(); ++i) buffer_[orderFields_[i]] = linkKey_[i];
    insertBeforeRow_ = -1;
    state_ = TableState::Insert;
}

void Table::insert() {
    append();
    // Has to follow append(), which resets insertBeforeRow_ to -1; the view is synced before
    // curRow_ is read.
    syncView();
    insertBeforeRow_ = curRow_;
}

void Table::edit() {
    requireEditable();
    refresh();
    // An edit under way keeps its buffer; loading the row again would lose the values already
    // entered.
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
        // If this throws, as on a key violation, the state is still Insert and buffer_ is intact,
        // so the caller can correct the values or cancel.
        int id = file_->insertRow(buffer_, insertBeforeRow_, order_, &at);
        state_ = TableState::Browse;
        repositionOn(id, at);
    } else if (state_ == TableState::Edit) {
        if (!file_->rows.alive(editRow_)) throw DbError("Record has been deleted", file_->name);
        // Must be worked out before updateRow, as it compares with the file's version before this
        // change.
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
    // The file needs no undoing, since values entered stay in buffer_ until post().
    if (state_ == TableState::Edit || state_ == TableState::Insert) state_ = TableState::Browse;
}

bool Table::revertToFile() {
    requireActive();
    cancel();
    // Rows are shared, so changes posted through other cursors are undone too.
    return file_->revertToStored();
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
    // After the erase the next row slides into this position: deleting at 2 brings the former row
    // 3 there.
    int pos = pos_;
    file_->eraseRow(curRow_);
    computeRange();
    moveTo(pos);
    eof_ = bof_ = hi_ == lo_;
}

} // namespace ruxa::db
