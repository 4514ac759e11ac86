#pragma once
// The main window: the unit's identity, the outline check box and the whole main menu.

#include <QMainWindow>
#include <functional>

#include "app/forms/shell_forms.h"
#include "app/settings.h"

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;

namespace ruxa {

enum class ResultView;

class TFRuxaMn : public QMainWindow {
    Q_OBJECT
public:
    TFRuxaMn();
    ~TFRuxaMn() override;

    // The menu item (or submenu item) of that name; nullptr when there is none.
    QAction* menuItem(const QString& name) const;

    // The start-up of the first show; false when the program ends.
    bool FormShow();
    // Runs a modal dialog; tests replace it so that nothing blocks.
    std::function<int(QDialog&)> execModal = [](QDialog& d) { return d.exec(); };
    // Where the set-up looks (tests point it at their folders).
    SetUpOptions setUpOptions;

    QLineEdit* ECestaData;
    QLineEdit* ELHCNaz;
    QLineEdit* ELHCKod;
    QLineEdit* ELHPOD;
    QCheckBox* Osnova;

    // Menu handlers of the items that open no result view.
    void Tabulka11Click();
    void Volitelnnastaven1Click();
    void ZPSClick();
    void DevinySLHP1Click();
    void Podrobnseznamdevin1Click();
    void Plochovtabulkaplochy1Click();
    void Plochovtabulka2Click();
    void PlochovtabulkaverzeAplochy1Click();
    void PlochovtabulkaverzeAvmry1Click();
    void iskovsestavy1Click();
    void Dokumentword1Click();
    void Nastaven91Click();
    void N1Click();
    void Verze1Click();
    void Tebnprocenta1Click();
    void Konec1Click();
    void OsnovaClick();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QMenu* topMenu(const char* caption);
    QMenu* subMenu(QMenu* parent, const char* name, const char* caption);
    QAction* item(QMenu* menu, const char* name, const char* caption, void (TFRuxaMn::*handler)());
    // The slot of a command: the handler run through RunMenuCommand, so that an error it throws is
    // told and the program goes on.
    std::function<void()> command(void (TFRuxaMn::*handler)());
    // An item that opens the result view of that key.
    QAction* view(QMenu* menu, const char* name, const char* caption, ResultView key);
    QAction* separator(QMenu* menu, const char* name);
    void buildPanel();
    void buildMenu();
    void showHelpText(const std::string& title, const std::string& text);
    // The current unit's code, name and validity in the panel.
    void showCurrentUnit();

    ComponentEntry entry_;
    bool shown_ = false;
    QWidget* helpWindow_ = nullptr;
};

} // namespace ruxa
