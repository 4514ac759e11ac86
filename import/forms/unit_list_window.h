#pragma once
// "Seznam LHC": the unit-list window of the SQL plan database. It holds the data side of the list
// (a connection with the login and the read transaction: its own, or the loader's) and shows every
// unit in a grid; the unit current when it closes is the choice. The window owns its controls. Its
// maintenance commands (unit_list_maintenance.cpp) delete, copy and renumber the current unit,
// list the stand groups with apostrophes and open the part transfers; while one runs the others
// are disabled.
// registerSqlForms() sets the login dialog and this window as the ports of the loaders.

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

#include "import/sql_maintenance.h"
#include "import/sql_plan_database.h"

class QLineEdit;
class QPushButton;
class QSqlQueryModel;
class QTableView;
class QTextEdit;
class QVBoxLayout;

namespace ruxa {

// "Seznam LHC": the grid of a database's units. It shows the rows of a statement on a connection
// it does not own; the row current when it closes is the choice. The plan database's window below
// builds on it, and the enterprise database's unit list is this window on T_LHC.
class UnitListDialog : public QDialog {
    Q_OBJECT
public:
    explicit UnitListDialog(QWidget* parent = nullptr);
    ~UnitListDialog() override;

    // Fills the grid with every row of `sql` on the connection; false, told, when it fails.
    bool ShowUnits(SqlConnection& connection, const char* sql);
    // Empties the grid.
    void CloseUnits();
    // The two key columns of the current row (the first row when none is current) as texts;
    // nothing when the list is closed or empty.
    std::optional<SqlUnitKey> CurrentKey(const char* codeColumn, const char* idColumn) const;

    QTableView* GU_LHC = nullptr;

protected:
    QVBoxLayout* layout_ = nullptr;
    std::unique_ptr<QSqlQueryModel> quLHC_;
};

class TFU_DTB_LES : public UnitListDialog {
    Q_OBJECT
public:
    // With a database of its own, connected (with the login) when the list opens.
    explicit TFU_DTB_LES(QWidget* parent = nullptr);
    // On the loader's database, which stays open when the window goes.
    explicit TFU_DTB_LES(SqlPlanDatabase& shared, QWidget* parent = nullptr);
    ~TFU_DTB_LES() override;

    // Connects (asking for the login), starts the transaction and opens the list; while shown it
    // sizes the grid, keeps the current row and says "Tabulka LHC nastavena.".
    bool OpenLHCList();
    // The unit of the list's current row; nothing when the list is closed or empty.
    std::optional<SqlUnitKey> CurrentUnit() const;
    SqlPlanDatabase& Database() { return *database_; }

    QLineEdit* Edit1 = nullptr;
    QTextEdit* RichEdit1 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QPushButton* VybCarka = nullptr;
    QPushButton* ZrusLHC = nullptr;
    QPushButton* ZobrazJenLHC = nullptr;
    QPushButton* KopirujLHC = nullptr;
    QPushButton* LHCVybery = nullptr;
    QPushButton* PrecislujLHC = nullptr;

    // The maintenance commands on the current unit.
    void Button5Click();      // "Zrus LHC"
    void ButCopyLHCClick();   // "Kopíruj LHC"
    void Button3Click();      // "Přečísluj  LHC "
    void Button4Click();      // "VybČárka"
    void ButLHCVyberyClick(); // "LHC výběry"
    // Reopens the list and makes the first unit not smaller than the key current.
    void LocateLHC(SqlUnit key);
    // The new-key dialog (TFVybLHCID; a test sets its own).
    std::function<bool(SqlUnit&)> AskKey;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void reloadList(int row);
    // The new-key dialog until the key is not in `connection` (else `exists` is told); false on "Storno".
    bool askNewKey(SqlConnection& connection, SqlUnit& key,
                   std::string (*exists)(const std::string&, const std::string&));
    template <typename Work> void runCommand(Work&& work);
    void commandStatus(const std::string& text);

    std::unique_ptr<SqlPlanDatabase> owned_;
    SqlPlanDatabase* database_ = nullptr;
    std::unique_ptr<SqlPlanDatabase> nova_; // the target of whole-unit copies
    bool running_ = false;
};

// Sets TFVybBase as the login dialog of both databases, TFU_DTB_LES as the unit chooser of the
// SQL plan database and the unit list on T_LHC as that of the enterprise database (the loaders
// themselves register with the program's core, app/program_core.h). Called once at start.
void registerSqlForms();

} // namespace ruxa
