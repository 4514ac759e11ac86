#pragma once
// The editable grids of the result tables: a table model over a live query of chosen fields (the
// first text fields shown as they stand, numbers with their display decimals), and the data
// navigator with its ten buttons. Edits go to the table at once; a cell that is no number is
// refused with a message, and errors of the table layer are shown in the error box.

#include <functional>
#include <string>
#include <vector>

#include <QAbstractTableModel>

#include "views/live_query.h"

class QTableView;
class QWidget;

namespace ruxa {

class ResultGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // `textColumns` leading fields are texts; `decimals` gives the display decimals of a number column.
    ResultGridModel(std::string tableFile, std::vector<std::string> fields, LiveQuery::Filter filter,
                    int textColumns, std::function<int(int column)> decimals, QObject* parent = nullptr);
    // The same where the text columns are not all leading: `isText` tells them.
    ResultGridModel(std::string tableFile, std::vector<std::string> fields, LiveQuery::Filter filter,
                    std::function<bool(int column)> isText, std::function<int(int column)> decimals,
                    QObject* parent = nullptr);
    LiveQuery& query() { return query_; }
    // The column titles in field order; a field without one (or an empty one) is titled by its name.
    void setCaptions(std::vector<std::string> captions) { captions_ = std::move(captions); }
    void reopen(); // throws db::DbError
    void closeQuery();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

private:
    std::vector<std::string> fields_, captions_;
    std::function<bool(int)> isText_;
    std::function<int(int)> decimals_;
    mutable LiveQuery query_;
};

// The navigator's buttons, in the order of their hints.
enum class NavigatorButton { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };
// A row of the ten buttons with their hints; a click calls `onClick`.
QWidget* NewDBNavigator(QWidget* parent, std::function<void(NavigatorButton)> onClick);
// What a button does to the grid and its model.
void NavigatorClick(QTableView& grid, ResultGridModel& model, NavigatorButton b);

} // namespace ruxa
