// Master-detail links: a detail cursor follows its master's current record, at once or when it is
// next used.

#include "platform/db/table_file.h"

namespace ruxa::db {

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

} // namespace ruxa::db
