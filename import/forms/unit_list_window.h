#pragma once
// "Seznam LHC": the unit-list window of the SQL plan database. It owns the data side of the list
// (its own connection with the login and the read transaction) and shows every unit in a grid;
// the unit current when it closes is the choice. The window owns its controls; the buttons of the
// maintenance commands are there but stay disabled here. registerSqlForms() sets the login dialog
// and this window as the ports of the loaders.

#include <QDialog>

#include <memory>
#include <optional>

#include "import/sql_plan_database.h"

class QLineEdit;
class QPushButton;
class QSqlQueryModel;
class QTableView;
class QTextEdit;

namespace ruxa {

class TFU_DTB_LES : public QDialog {
    Q_OBJECT
public:
    explicit TFU_DTB_LES(QWidget* parent = nullptr);
    ~TFU_DTB_LES() override;

    // Connects (asking for the login), starts the transaction and opens the list; while shown it
    // sizes the grid, keeps the current row and says "Tabulka LHC nastavena.".
    bool OpenLHCList();
    // The unit of the list's current row; nothing when the list is closed or empty.
    std::optional<SqlUnitKey> CurrentUnit() const;
    SqlPlanDatabase& Database() { return *database_; }

    QTableView* GU_LHC = nullptr;
    QLineEdit* Edit1 = nullptr;
    QTextEdit* RichEdit1 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QPushButton* VybCarka = nullptr;
    QPushButton* ZrusLHC = nullptr;
    QPushButton* ZobrazJenLHC = nullptr;
    QPushButton* KopirujLHC = nullptr;
    QPushButton* LHCVybery = nullptr;
    QPushButton* PrecislujLHC = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<SqlPlanDatabase> database_;
    std::unique_ptr<QSqlQueryModel> quLHC_;
};

// Sets TFVybBase as the login dialog of both databases and this window as the unit chooser of
// the SQL plan database; registers the loaders. Called once at start.
void registerSqlForms();

} // namespace ruxa
