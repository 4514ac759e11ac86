/*
 * Connects a Qt table view to a live query. The view reads cells through data and cellText; an
 * edit comes back through setData, which parses the text, writes it to the query and has the cell
 * read again. NavigatorClick turns the navigator's buttons into moves of the current cell or into
 * insertRows, removeRows and reopen. Query changes made from the grid run inside reportViewErrors,
 * so a refused one ends as a message and the views are then told to read the model again.
 */
#include "views/forms/result_grid.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QTableView>
#include <QToolButton>

#include "platform/dialogs.h"
#include "sources/forms/text_limit_delegate.h"
#include "views/forms/view_errors.h"
#include "views/views_messages.h"

namespace ruxa {

namespace {
// The query gets its fields in grid order, so one column index serves columns_, fieldDef and value
// alike.
std::vector<std::string> fieldsOf(const GridColumns& columns) {
    std::vector<std::string> fields;
    for (const GridColumn& c : columns) fields.push_back(c.field);
    return fields;
}
} // namespace

// The view does not take ownership of the model, so the caller keeps it alive; the delegate
// belongs to the grid.
void ShowGridModel(QTableView& grid, ResultGridModel* model) {
    grid.setModel(model);
    // The editor of a text cell takes no more characters than the cell's field holds.
    grid.setItemDelegate(new TextLimitDelegate(
        [](const QModelIndex& index) {
            // The model is taken from the index, so the limit follows whichever model the grid
            // shows; another kind of model gives 0, no limit.
            const auto* shown = qobject_cast<const ResultGridModel*>(index.model());
            return shown ? shown->textLimit(index.column()) : 0;
        },
        &grid));
}

// columns_ is declared before query_ and so is initialized first; fieldsOf reads the member
// because the parameter has been moved from by then.
ResultGridModel::ResultGridModel(std::string tableFile, GridColumns columns, LiveQuery::Filter filter,
                                 QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)),
      query_(std::move(tableFile), fieldsOf(columns_), std::move(filter)) {}

void ResultGridModel::reopen() {
    beginResetModel();
    try {
        query_.open();
    } catch (...) {
        // The reset has to be ended on the failing path too, or the attached views would stay in
        // the middle of it; the error then goes on to the caller.
        endResetModel();
        throw;
    }
    endResetModel();
}

void ResultGridModel::closeQuery() {
    beginResetModel();
    query_.close();
    endResetModel();
}

int ResultGridModel::rowCount(const QModelIndex& parent) const {
    // A flat table: in Qt's model convention a valid parent asks for the children of a cell, and
    // cells have none.
    return parent.isValid() ? 0 : query_.rowCount();
}
int ResultGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

// Serves both display and editing. A field holding 3.14159 in a column of 2 decimals is displayed
// with two, but its editor gets all the digits, so opening and leaving it cannot cut the stored
// number.
QString ResultGridModel::cellText(const QModelIndex& index, bool forEditing) const {
    try {
        const FieldDef* def = query_.fieldDef(index.column());
        if (!def) return {};
        const int decimals =
            forEditing ? kAllDecimals : columns_[static_cast<size_t>(index.column())].decimals;
        return QString::fromStdString(CellText(query_.value(index.row(), index.column()), *def, decimals));
    } catch (const std::exception&) {
        return {}; // a record another cursor removed shows empty until the grid is refreshed
    }
}

QVariant ResultGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    return cellText(index, role == Qt::EditRole);
}

QVariant ResultGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal && section >= 0 && section < static_cast<int>(columns_.size())) {
        const GridColumn& c = columns_[static_cast<size_t>(section)];
        return QString::fromStdString(c.caption.empty() ? c.field : c.caption);
    }
    return {};
}

int ResultGridModel::textLimit(int column) const {
    const FieldDef* def = query_.fieldDef(column);
    return def ? CellTextLimit(*def) : 0;
}

Qt::ItemFlags ResultGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    const FieldDef* def = query_.fieldDef(index.column());
    const Qt::ItemFlags shown = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    return def && IsTypedField(*def) ? shown | Qt::ItemIsEditable : shown;
}

bool ResultGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    const QString typed = value.toString();
    // Leaving a cell as it was writes nothing, so that opening an editor changes no table.
    if (typed == cellText(index, true)) return true;
    const FieldDef* def = query_.fieldDef(index.column());
    if (!def) return false;
    const std::string text = typed.toStdString();
    const std::optional<Value> v = CellValue(text, *def);
    if (!v) {
        dialogs().showMessage(views_messages::RefusedCellText(text, def->type));
        return false;
    }
    bool ok = false;
    reportViewErrors([&] {
        query_.setValue(index.row(), index.column(), *v);
        // Reached only when setValue did not throw, so ok stays false after a reported error.
        ok = true;
    });
    // Also after a failure: the cell shows again what the table holds.
    emit dataChanged(index, index);
    return ok;
}

bool ResultGridModel::insertRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || count != 1) return false;
    bool ok = false;
    // Qt wants the begin call before the data changes and the end call after it, so the views are
    // told of the row before the query has accepted it. Only single rows are taken, as the query
    // inserts one at a time.
    beginInsertRows(parent, row, row);
    reportViewErrors([&] {
        query_.insertRow(row);
        ok = true;
    });
    endInsertRows();
    // With 5 rows and a refused insertion the views now count 6; the reset makes them ask rowCount
    // again and return to 5.
    if (!ok) resetAfterFailure();
    return ok;
}

bool ResultGridModel::removeRows(int row, int count, const QModelIndex& parent) {
    // The range is checked first because beginRemoveRows may only name rows that exist.
    if (parent.isValid() || count != 1 || row < 0 || row >= query_.rowCount()) return false;
    bool ok = false;
    beginRemoveRows(parent, row, row);
    reportViewErrors([&] {
        query_.deleteRow(row);
        ok = true;
    });
    endRemoveRows();
    if (!ok) resetAfterFailure();
    return ok;
}

QWidget* NewDBNavigator(QWidget* parent, std::function<void(NavigatorButton)> onClick) {
    auto* navigator = new QWidget(parent);
    auto* nav = new QHBoxLayout(navigator);
    nav->setContentsMargins(0, 0, 0, 0);
    static const char* const hints[] = {"Začátek",      "Předchozí", "Následující", "Konec", "Vložit řádek",
                                        "Zrušit řádek", "Editace",   "Uložit",      "Zpět",  "Obnovit"};
    static const char* const glyphs[] = {"|◀", "◀", "▶", "▶|", "+", "−", "▲", "✓", "✗", "↻"};
    // The position i is cast to NavigatorButton, so hints, glyphs and the enum must keep the same
    // order and length: 0 is First, 9 is Refresh.
    for (int i = 0; i < 10; ++i) {
        auto* b = new QToolButton(navigator);
        b->setText(QString::fromUtf8(glyphs[i]));
        b->setToolTip(QString::fromUtf8(hints[i]));
        nav->addWidget(b);
        QObject::connect(b, &QToolButton::clicked, navigator,
                         [onClick, i] { onClick(static_cast<NavigatorButton>(i)); });
    }
    return navigator;
}

void NavigatorClick(QTableView& grid, ResultGridModel& model, NavigatorButton b) {
    const int rows = model.rowCount();
    QModelIndex cur = grid.currentIndex();
    const int row = cur.isValid() ? cur.row() : -1;
    const int col = cur.isValid() ? cur.column() : 0;
    auto go = [&](int r) {
        // Moves past either end stay on the edge row: with 5 rows, Next on row 4 asks for 5 and
        // gets 4. Without a current cell row is -1, so Next goes to row 0. An empty grid is left
        // alone, since clamp needs an upper bound not below the lower one.
        if (rows > 0) grid.setCurrentIndex(model.index(std::clamp(r, 0, rows - 1), col));
    };
    switch (b) {
    case NavigatorButton::First:
        go(0);
        break;
    case NavigatorButton::Prior:
        go(row - 1);
        break;
    case NavigatorButton::Next:
        go(row + 1);
        break;
    case NavigatorButton::Last:
        go(rows - 1);
        break;
    case NavigatorButton::Insert: {
        int at = row < 0 ? 0 : row;
        // The index is made directly, not through go, whose row count dates from before the
        // insertion.
        if (model.insertRows(at, 1)) grid.setCurrentIndex(model.index(at, col));
        break;
    }
    case NavigatorButton::Delete:
        if (row >= 0 &&
            dialogs().messageBox(views_messages::DeleteRecordQuestionText(), "", MessageKind::Confirmation,
                                 BtnsOkCancel, DialogResult::Ok) == DialogResult::Ok)
            model.removeRows(row, 1);
        break;
    case NavigatorButton::Edit:
        if (cur.isValid()) grid.edit(cur);
        break;
    case NavigatorButton::Post:
        // A cell goes to the table when its editor loses the focus.
        grid.setFocus();
        break;
    case NavigatorButton::Cancel:
        // Nothing waits to be posted: every cell was written when its editor closed (Escape in
        // the editor drops what was typed).
        break;
    case NavigatorButton::Refresh:
        // reopen can throw, and the error must not leave the click handler. The reset also clears
        // the grid's current cell.
        reportViewErrors([&model] { model.reopen(); });
        break;
    }
}

} // namespace ruxa
