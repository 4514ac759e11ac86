#pragma once
// "Seznam LHC": the unit-list window of the SQL plan database. It owns the data side of the list
// (its own connection with the login and the read transaction) and shows every unit in a grid;
// the unit current when it closes is the choice. The window owns its controls. Its maintenance
// commands (unit_list_maintenance.cpp) delete, copy and renumber the current unit, list the stand
// groups with apostrophes and open the part transfers; while one runs the others are disabled.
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

    std::unique_ptr<SqlPlanDatabase> database_;
    std::unique_ptr<SqlPlanDatabase> nova_; // the target of whole-unit copies
    bool running_ = false;
    std::unique_ptr<QSqlQueryModel> quLHC_;
};

// Sets TFVybBase as the login dialog of both databases and this window as the unit chooser of
// the SQL plan database; registers the loaders. Called once at start.
void registerSqlForms();

} // namespace ruxa
