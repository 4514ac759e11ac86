#pragma once
// A grid view of one result or list table: the navigator in the top panel and one editable grid
// over the whole table below it. The table opens when the form is shown (the entry points open it
// first and show no form for a table that cannot be read) and closes with the form, which frees
// itself.

#include <string>
#include <vector>

#include "views/forms/result_grid.h"
#include "views/forms/view_form.h"

class QTableView;

namespace ruxa {

class TableGridForm : public ViewForm {
    Q_OBJECT
public:
    TableGridForm(const char* className, FormSlot slot, std::string tableFile, GridColumns columns);
    // The same over a model of the caller's (the form takes it over).
    TableGridForm(const char* className, FormSlot slot, ResultGridModel* model);
    ~TableGridForm() override;
    void navigatorClick(NavigatorButton b);
    // Opens the table when it is not open; false (the user told why) when it cannot be read, so
    // that no empty grid stands for it.
    bool OpenTable();

    QWidget* Panel1;
    QWidget* DBNavigator1;
    QWidget* Panel2;
    QTableView* DBGrid1;
    ResultGridModel* GridModel; // the table under the grid

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};

} // namespace ruxa
