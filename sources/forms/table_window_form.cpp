#include "sources/forms/table_window_form.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <QAbstractTableModel>
#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/db/db.h"
#include "platform/dialogs.h"
#include "sources/forms/text_limit_delegate.h"
#include "sources/sources_messages.h"

namespace ruxa {

namespace fs = std::filesystem;

namespace {
QString q(const std::string& s) {
    return QString::fromStdString(s);
}
} // namespace

// The rows of an open table as a grid. Each row is bound to the record it was loaded or stored as
// (by the record's key), or is the empty last row, in which a new record is typed; the rows keep
// their places while the grid is open, whatever order the table keeps. Values typed into a row are
// held by the row until it is committed (when it is left, on Enter, or as the window closes) or
// dropped (Escape), and a committed row is written to its own record, never to the record at its
// place in the table. A new row is stored only once every field has a value (the window fills code
// lists, whose fields are all required); a row whose every value is empty is no row. No value
// longer than its text field is taken.
class TabulkaGridModel : public QAbstractTableModel {
public:
    // What committing a row did.
    enum class Commit {
        Unchanged,  // nothing was typed into it (or a new row was emptied again): nothing written
        Stored,     // written to its record (a new row: appended, and a new empty row follows)
        Incomplete, // a new row without a value in some field: held, nothing written
        Refused,    // the table refused it and the planner was told; a stored row shows its record again
    };

    explicit TabulkaGridModel(db::Table* table) : table_(table) { load(); }
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() || !open() ? 0 : int(rows_.size());
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() || !open() ? 0 : table_->fieldCount();
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (role != Qt::DisplayRole || !open()) return {};
        if (o == Qt::Vertical)
            return size_t(section) < rows_.size() && rows_[size_t(section)].bound
                       ? QVariant(section + 1)
                       : QVariant(QStringLiteral("*"));
        return q(table_->fieldDefs()[static_cast<size_t>(section)].name);
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if ((role != Qt::DisplayRole && role != Qt::EditRole) || !valid(index)) return {};
        return rows_[size_t(index.row())].values[size_t(index.column())];
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        return table_->readOnly() ? f : f | Qt::ItemIsEditable;
    }
    // Holds a typed value in its row; a value of blanks only fills no field, a code is written in
    // decimal digits, and a field of a stored record keeps a value.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::EditRole || !valid(index) || table_->readOnly()) return false;
        const QString text = value.toString();
        const size_t column = size_t(index.column());
        Row& row = rows_[size_t(index.row())];
        if (text == row.values[column]) return true;
        if (!text.isEmpty() && !acceptable(column, text)) {
            dialogs().showMessage(
                sources_messages::TableValueRefused(text.toStdString(), table_->fieldDefs()[column].name));
            return false;
        }
        if (text.isEmpty() && row.bound) {
            dialogs().showMessage(sources_messages::TableValueRefused("", table_->fieldDefs()[column].name));
            return false;
        }
        row.values[column] = text;
        emit dataChanged(index, index);
        return true;
    }
    // Commits every row that holds typed values (the window closes, or the model is used alone);
    // stored rows before a new one, so that a new row cannot take a key a stored row gives up.
    bool submit() override {
        bool all = true;
        for (int r = 0; r < int(rows_.size()); ++r)
            if (commitRow(r) == Commit::Refused) all = false;
        return all;
    }
    // Writes the typed values of `row` to its record, or appends them as a new record.
    Commit commitRow(int r) {
        if (!open() || r < 0 || size_t(r) >= rows_.size()) return Commit::Unchanged;
        Row& row = rows_[size_t(r)];
        if (row.values == row.saved) return Commit::Unchanged;
        if (!row.bound &&
            std::all_of(row.values.begin(), row.values.end(), [](const QString& v) { return v.isEmpty(); })) {
            row.saved = row.values;
            return Commit::Unchanged;
        }
        if (!missingFields(r).empty()) return Commit::Incomplete;
        int refused = -1; // the field being set
        try {
            if (row.bound) {
                if (!locate(row)) throw db::DbError("Record not found", table_->tableName());
                table_->edit();
            } else {
                table_->append();
            }
            for (size_t f = 0; f < row.values.size(); ++f) {
                if (row.bound && row.values[f] == row.saved[f]) continue;
                refused = int(f);
                table_->fieldAt(int(f)).setString(row.values[f].toStdString());
            }
            refused = -1;
            table_->post();
        } catch (const db::DbError& e) {
            table_->cancel();
            tellRefusal(e, row, refused);
            emit dataChanged(index(r, 0), index(r, columnCount({}) - 1));
            return Commit::Refused;
        }
        const bool appended = !row.bound;
        row = currentRecord(); // the values as the table holds them ("+5" is 5)
        emit dataChanged(index(r, 0), index(r, columnCount({}) - 1));
        emit headerDataChanged(Qt::Vertical, r, r);
        if (appended) {
            const int next = int(rows_.size());
            beginInsertRows({}, next, next);
            rows_.push_back(emptyRow());
            endInsertRows();
        }
        return Commit::Stored;
    }
    bool changed(int r) const {
        return r >= 0 && size_t(r) < rows_.size() && rows_[size_t(r)].values != rows_[size_t(r)].saved;
    }
    // Drops the values typed into row `r` and not committed; false when it holds none.
    bool dropRow(int r) {
        if (!changed(r)) return false;
        rows_[size_t(r)].values = rows_[size_t(r)].saved;
        emit dataChanged(index(r, 0), index(r, columnCount({}) - 1));
        return true;
    }
    // The most characters field `column` holds; 0 for a field not of text.
    int width(int column) const {
        if (!open() || column < 0 || column >= table_->fieldCount()) return 0;
        const FieldDef& def = table_->fieldDefs()[size_t(column)];
        return def.type == FieldType::Alpha ? def.size : 0;
    }
    // Whether `r` is a new row (not bound to a record).
    bool isNew(int r) const { return r >= 0 && size_t(r) < rows_.size() && !rows_[size_t(r)].bound; }
    // The empty last row, where a new record is typed; -1 for a table that cannot be written.
    int newRow() const {
        return open() && !rows_.empty() && !rows_.back().bound ? int(rows_.size()) - 1 : -1;
    }
    // The first field of row `r` without a value, -1 when none is missing or nothing was typed.
    int firstMissingField(int r) const {
        if (missingFields(r).empty()) return -1;
        const Row& row = rows_[size_t(r)];
        for (size_t f = 0; f < row.values.size(); ++f)
            if (row.values[f].isEmpty()) return int(f);
        return -1;
    }
    // The fields of new row `r` that have no value yet, ", "-separated; empty when nothing was
    // typed there.
    std::string missingFields(int r) const {
        std::string missing;
        if (!isNew(r)) return missing;
        const Row& row = rows_[size_t(r)];
        if (std::all_of(row.values.begin(), row.values.end(), [](const QString& v) { return v.isEmpty(); }))
            return missing;
        for (size_t f = 0; f < row.values.size(); ++f)
            if (row.values[f].isEmpty())
                missing += (missing.empty() ? "" : ", ") + table_->fieldDefs()[f].name;
        return missing;
    }
    // Names the fields of new rows that were begun but not stored for want of them (and empties
    // those rows); empty when there is none.
    std::string dropHeldRows() {
        std::string missing;
        for (int r = 0; r < int(rows_.size()); ++r) {
            if (!isNew(r)) continue;
            if (missing.empty()) missing = missingFields(r);
            Row& row = rows_[size_t(r)];
            if (row.values == row.saved) continue;
            row.values = row.saved;
            emit dataChanged(index(r, 0), index(r, columnCount({}) - 1));
        }
        return missing;
    }

    // Writes what was stored, as the window closes. When the write fails, the changes it did not
    // store are undone in the table (the grid shows the table as it was last read or written), so
    // that no later close of the table writes them without a word; a write whose files the next
    // open of the table completes stored them.
    void write() {
        if (!open() || table_->readOnly()) return;
        try {
            table_->flush();
        } catch (const db::DbError& e) {
            if (table_->revertToFile()) {
                beginResetModel();
                load();
                endResetModel();
            }
            using Fault = db::DbError::Fault;
            const std::string file = fs::path(table_->path()).filename().string();
            const std::string reason =
                e.fault == Fault::Busy ? sources_messages::TableWrittenElsewhereNow() : e.writeReason;
            dialogs().showMessage(e.fault == Fault::ChangedElsewhere
                                      ? sources_messages::TableRowsNotStoredChangedElsewhere(file)
                                      : sources_messages::TableRowsNotStored(file, reason, e.onDisk));
        }
    }

private:
    struct Row {
        bool bound = false;          // shows a record of the table
        std::vector<Value> key;      // the key of that record (keyed tables)
        db::Bookmark bookmark = -1;  // that record (tables without a key)
        std::vector<QString> values; // as the grid shows them, typed values included
        std::vector<QString> saved;  // as the record holds them (all empty for a new row)
    };
    bool open() const { return table_ && table_->active(); }
    // The rows of the table's records, and the empty row where the table can be written.
    void load() {
        rows_.clear();
        if (!open()) return;
        for (table_->first(); !table_->eof(); table_->next()) rows_.push_back(currentRecord());
        if (!table_->readOnly()) rows_.push_back(emptyRow());
    }
    bool valid(const QModelIndex& index) const {
        return open() && index.isValid() && size_t(index.row()) < rows_.size() &&
               index.column() < table_->fieldCount();
    }
    Row emptyRow() const {
        Row row;
        row.values.resize(size_t(table_->fieldCount()));
        row.saved = row.values;
        return row;
    }
    // The table's current record as a bound row.
    Row currentRecord() const {
        Row row;
        row.bound = true;
        for (int f = 0; f < table_->keyFieldCount(); ++f) row.key.push_back(table_->fieldAt(f).value());
        row.bookmark = table_->bookmark();
        for (int f = 0; f < table_->fieldCount(); ++f) row.values.push_back(q(table_->fieldAt(f).asString()));
        row.saved = row.values;
        return row;
    }
    // Makes the record of `row` current.
    bool locate(const Row& row) const {
        if (!row.key.empty()) return table_->findKey(row.key);
        if (!table_->bookmarkValid(row.bookmark)) return false;
        table_->gotoBookmark(row.bookmark);
        return true;
    }
    bool acceptable(size_t column, const QString& text) const {
        const QString value = text.trimmed();
        if (value.isEmpty()) return false;
        if (const int most = width(int(column)); most > 0 && text.toUcs4().size() > most) return false;
        switch (table_->fieldDefs()[column].type) {
        case FieldType::Short:
        case FieldType::Long:
        case FieldType::AutoInc: {
            const QStringView digits = value.startsWith('+') || value.startsWith('-')
                                           ? QStringView(value).mid(1)
                                           : QStringView(value);
            return !digits.isEmpty() &&
                   std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= '0' && c <= '9'; });
        }
        default:
            return true;
        }
    }
    // Tells why the table refused `row`: a value its field refuses (of a new row, that value is
    // forgotten), a key another record has (of a new row, the key is forgotten), or the table's
    // own error. A stored row shows its record again.
    void tellRefusal(const db::DbError& e, Row& row, int refused) {
        const int keys = table_->keyFieldCount();
        if (refused >= 0) {
            const size_t f = size_t(refused);
            dialogs().showMessage(sources_messages::TableValueRefused(row.values[f].toStdString(),
                                                                      table_->fieldDefs()[f].name));
            if (!row.bound) row.values[f].clear();
        } else if (keys > 0 && e.fault == db::DbError::Fault::KeyViolation) {
            std::string key;
            for (int f = 0; f < keys; ++f) key += (f ? ", " : "") + row.values[size_t(f)].toStdString();
            dialogs().showMessage(sources_messages::TableKeyTaken(key));
            if (!row.bound)
                for (int f = 0; f < keys; ++f) row.values[size_t(f)].clear();
        } else {
            dialogs().showMessage(db::userMessage(e));
        }
        if (row.bound) row.values = row.saved;
    }
    db::Table* table_;
    std::vector<Row> rows_;
};

// The table window's grid: Tab in a row's last field and Enter finish the row (the window commits
// it and says where the current cell goes), so that neither wraps to the first row nor walks into
// the next stored record. Escape drops the values typed into the current row and not committed, in
// its editor or in the row; with none, it is the window's own (which closes).
class TabulkaGrid : public QTableView {
public:
    TabulkaGrid(QWidget* parent, std::function<QModelIndex(int row, bool tab)> finishRow)
        : QTableView(parent), finishRow_(std::move(finishRow)) {
        // Editors that take no more characters than their field holds.
        setItemDelegate(new TextLimitDelegate(
            [](const QModelIndex& index) {
                const auto* rows = dynamic_cast<const TabulkaGridModel*>(index.model());
                return rows ? rows->width(index.column()) : 0;
            },
            this));
    }

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
        const QModelIndex current = currentIndex();
        if (action == MoveNext && current.isValid() && model() &&
            current.column() == model()->columnCount() - 1)
            return finishRow_(current.row(), true);
        return QTableView::moveCursor(action, modifiers);
    }
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
        if (hint == QAbstractItemDelegate::RevertModelCache) { // Escape in the editor
            QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
            if (TabulkaGridModel* m = rows()) m->dropRow(currentIndex().row());
            return;
        }
        if (hint != QAbstractItemDelegate::SubmitModelCache) return QTableView::closeEditor(editor, hint);
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        enter();
    }
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState &&
            currentIndex().isValid()) {
            enter();
            return;
        }
        if (event->key() == Qt::Key_Escape && state() != EditingState && rows() &&
            rows()->dropRow(currentIndex().row()))
            return;
        QTableView::keyPressEvent(event);
    }

private:
    TabulkaGridModel* rows() const { return dynamic_cast<TabulkaGridModel*>(model()); }
    void enter() {
        const QModelIndex current = currentIndex();
        if (!current.isValid()) return;
        const QModelIndex next = finishRow_(current.row(), false);
        if (next.isValid() && next != current) setCurrentIndex(next);
    }
    std::function<QModelIndex(int row, bool tab)> finishRow_;
};

TTabulkaForm::TTabulkaForm(QWidget* parent) : QDialog(parent) {
    setObjectName("TabulkaForm");
    setWindowTitle(QStringLiteral("Tabulka"));
    resize(420, 320);
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    DBGrid1 = new TabulkaGrid(this, [this](int row, bool tab) { return FinishRow(row, tab); });
    layout->addWidget(Label1);
    layout->addWidget(DBGrid1);
}

TTabulkaForm::~TTabulkaForm() {
    DBGrid1->setModel(nullptr);
}

void TTabulkaForm::SetTable(db::Table* table) {
    // The view leaves the selection model of the old model to its owner.
    std::unique_ptr<QItemSelectionModel> oldSelection(DBGrid1->selectionModel());
    DBGrid1->setModel(nullptr);
    model_ = std::make_unique<TabulkaGridModel>(table);
    DBGrid1->setModel(model_.get());
    // A row left (by an arrow, Shift+Tab, Page Up, Home or a click) is committed. A new row left
    // before it is whole stores nothing yet: the planner hears so, and the current cell goes back
    // to the row's first empty field, so that what is typed next goes there.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                if (!previous.isValid() || current.row() == previous.row()) return;
                const int row = previous.row();
                const TabulkaGridModel::Commit done = model_->commitRow(row);
                if (!model_->isNew(row) || model_->firstMissingField(row) < 0) return;
                const bool tell = done == TabulkaGridModel::Commit::Incomplete;
                // After the view has finished its move (it may open an editor on the new cell).
                QTimer::singleShot(0, this, [this, row, tell] { ReturnToHeldRow(row, tell); });
            });
}

QModelIndex TTabulkaForm::FinishRow(int row, bool tab) {
    const QModelIndex current = DBGrid1->currentIndex();
    switch (model_->commitRow(row)) {
    case TabulkaGridModel::Commit::Incomplete:
        dialogs().showMessage(sources_messages::TableRowIncomplete(model_->missingFields(row)));
        return model_->index(row, model_->firstMissingField(row));
    case TabulkaGridModel::Commit::Refused:
        // A new row goes to the value it has to be given again; a stored row shows its record.
        return model_->isNew(row) && model_->firstMissingField(row) >= 0
                   ? model_->index(row, model_->firstMissingField(row))
                   : current;
    case TabulkaGridModel::Commit::Unchanged:
        // Enter on a row without typed values, and Tab in the empty row, stay where they are.
        if (!tab || row == model_->newRow()) return current;
        [[fallthrough]];
    case TabulkaGridModel::Commit::Stored:
        break;
    }
    return model_->index(model_->newRow(), 0);
}

void TTabulkaForm::ReturnToHeldRow(int row, bool tell) {
    const int field = model_ ? model_->firstMissingField(row) : -1;
    if (field < 0) return;
    // An editor opened on the cell left to: closed without storing what it holds.
    const QModelIndex current = DBGrid1->currentIndex();
    if (QWidget* editor = current.isValid() ? DBGrid1->indexWidget(current) : nullptr)
        emit DBGrid1->itemDelegateForIndex(current)->closeEditor(editor, QAbstractItemDelegate::NoHint);
    DBGrid1->setCurrentIndex(model_->index(row, field));
    if (tell) dialogs().showMessage(sources_messages::TableRowIncomplete(model_->missingFields(row)));
}

void TTabulkaForm::done(int result) {
    // A cell still being edited (the window closed otherwise than by Escape, which the grid takes
    // first) is kept as the grid keeps a cell left.
    const QModelIndex current = DBGrid1->currentIndex();
    if (QWidget* editor = current.isValid() ? DBGrid1->indexWidget(current) : nullptr) {
        emit DBGrid1->itemDelegateForIndex(current)->commitData(editor);
        emit DBGrid1->itemDelegateForIndex(current)->closeEditor(editor);
    }
    if (model_) {
        // The rows still holding typed values are committed; a row begun but not whole is not
        // stored, and the user is told so; the rest is written now, not only when the table is
        // closed.
        model_->submit();
        if (std::string missing = model_->dropHeldRows(); !missing.empty())
            dialogs().showMessage(sources_messages::TableRowWithoutKey(missing));
        model_->write();
    }
    QDialog::done(result);
}

void ShowTabulkaForm(db::Table& table, const std::string& label) {
    TTabulkaForm form(QApplication::activeWindow());
    form.Label1->setText(q(label));
    form.SetTable(&table);
    form.exec();
}

} // namespace ruxa
