#pragma once
// The editable grids of the result tables: a table model over a live query of chosen fields, each
// cell shown and edited by the type of its field in the table (numbers with their column's display
// decimals), and the data navigator with its ten buttons. Edits go to the table at once; an edit
// that leaves a cell's text as it was writes nothing, a text that is no value of the field's type
// (or longer than the field) is refused with a message, and errors of the table layer are shown
// in the error box.

#include <functional>
#include <string>
#include <vector>

#include <QAbstractTableModel>

#include "views/live_query.h"

class QTableView;
class QWidget;

namespace ruxa {

// One column of a grid: its field, the display decimals of a number (kAllDecimals: all it holds;
// the other types show as their field holds them) and its title when it is not the field name.
inline constexpr int kAllDecimals = -1;
struct GridColumn {
    std::string field;
    int decimals = kAllDecimals;
    std::string caption = {};
};
// The columns of a grid, in grid order.
using GridColumns = std::vector<GridColumn>;

class ResultGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The rows of the table file that `filter` accepts (all without one).
    ResultGridModel(std::string tableFile, GridColumns columns, LiveQuery::Filter filter,
                    QObject* parent = nullptr);
    LiveQuery& query() { return query_; }
    void reopen(); // throws db::DbError
    void closeQuery();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    // How many characters a cell of the column takes (CellTextLimit); 0 for no limit.
    int textLimit(int column) const;
    bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

private:
    // The text of a cell, with the column's decimals or, to edit it, all its digits; empty where
    // there is no record or field.
    QString cellText(const QModelIndex& index, bool forEditing) const;
    // After an insertion or removal the query refused: the views read the rows again.
    void resetAfterFailure() {
        beginResetModel();
        endResetModel();
    }

    GridColumns columns_;
    mutable LiveQuery query_;
};

// Shows the model in the grid, with editors that take no longer texts than their fields hold.
void ShowGridModel(QTableView& grid, ResultGridModel* model);

// The navigator's buttons, in the order of their hints.
enum class NavigatorButton { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };
// A row of the ten buttons with their hints; a click calls `onClick`.
QWidget* NewDBNavigator(QWidget* parent, std::function<void(NavigatorButton)> onClick);
// What a button does to the grid and its model.
void NavigatorClick(QTableView& grid, ResultGridModel& model, NavigatorButton b);

} // namespace ruxa
