/*
 * Lays out a navigator above a grid and ties the life of the query to the form's. Showing the form
 * opens the query if needed, navigator clicks act on grid and model together, and closing the form
 * closes the query.
 */
#include "views/forms/table_grid_form.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QTableView>
#include <QVBoxLayout>

#include "views/forms/view_errors.h"

namespace ruxa {

// The model starts without a parent; the constructor it is passed to makes the form its owner.
TableGridForm::TableGridForm(const char* className, FormSlot slot, std::string tableFile, GridColumns columns)
    : TableGridForm(className, std::move(slot),
                    new ResultGridModel(std::move(tableFile), std::move(columns), nullptr)) {}

TableGridForm::TableGridForm(const char* className, FormSlot slot, ResultGridModel* model)
    : ViewForm(className, std::move(slot)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* top = new QHBoxLayout(Panel1);
    DBNavigator1 = NewDBNavigator(Panel1, [this](NavigatorButton b) { navigatorClick(b); });
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    top->addWidget(DBNavigator1);
    top->addStretch(1);
    layout->addWidget(Panel1);
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* body = new QVBoxLayout(Panel2);
    body->setContentsMargins(0, 0, 0, 0);
    DBGrid1 = new QTableView(Panel2);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    body->addWidget(DBGrid1);
    layout->addWidget(Panel2, 1);
    GridModel = model;
    GridModel->setParent(this);
    ShowGridModel(*DBGrid1, GridModel);
    resize(800, 500);
}

TableGridForm::~TableGridForm() {
    // Covers a form deleted without a close event. The model is a child of the form, so it still
    // exists here and is freed later by the base destructor.
    GridModel->query().close();
}

void TableGridForm::navigatorClick(NavigatorButton b) {
    NavigatorClick(*DBGrid1, *GridModel, b);
}

bool TableGridForm::OpenTable() {
    // An open query is left alone, so a repeated show event does not reopen it. After a reported
    // failure it is still inactive, which gives the result false.
    if (!GridModel->query().active()) reportViewErrors([this] { GridModel->reopen(); });
    return GridModel->query().active();
}

void TableGridForm::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    OpenTable();
}

void TableGridForm::closeEvent(QCloseEvent* e) {
    reportViewErrors([this] { GridModel->closeQuery(); });
    ViewForm::closeEvent(e);
}

} // namespace ruxa
