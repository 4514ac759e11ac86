#pragma once
// The small dialogs of the unit maintenance and the part transfers: the new-key dialog "Zadej
// LHC", the end of a transaction "Ukončení transakce" and the choice of an ODD_ID "Výběr ODD_ID".

#include <string>
#include <vector>

#include "import/sql_maintenance.h"
#include "sources/forms/small_dialogs.h"

class QLabel;
class QListWidget;

namespace ruxa {

// "Zadej LHC": OK trims both edits and closes only when both are whole numbers, else says
// "Zadání není v pořádku." and stays open.
class TFVybLHCID : public OkFlagDialog {
    Q_OBJECT
public:
    explicit TFVybLHCID(QWidget* parent = nullptr);
    QLineEdit* ELHC_KOD = nullptr;
    QLineEdit* ELHC_KOD_ID = nullptr;
    QPushButton* ButOK = nullptr;
    QPushButton* ButStorno = nullptr;
    void ButOKClick();
    // The key after OK.
    SqlUnit Key() const { return key_; }

    // Shows the dialog prefilled with `key`; false on "Storno".
    static bool Ask(SqlUnit& key, QWidget* parent = nullptr);

private:
    SqlUnit key_;
};

// "Ukončení transakce": OK is "ANO - provést definitivně změny".
class TFUkonTrans : public OkFlagDialog {
    Q_OBJECT
public:
    explicit TFUkonTrans(QWidget* parent = nullptr);
    QPushButton* ButAno = nullptr;
    QPushButton* ButNe = nullptr;
    static bool Ask(QWidget* parent = nullptr);
};

// "Výběr ODD_ID": the ODD_IDs found for a compartment number and the one to use; OK accepts a
// whole number only.
class TFVyODDID : public QDialog {
    Q_OBJECT
public:
    explicit TFVyODDID(QWidget* parent = nullptr);
    QLabel* LODD = nullptr;
    QListWidget* Grid = nullptr;
    QLineEdit* EODD_IDNove = nullptr;
    QPushButton* ButOK = nullptr;
    void ButOKClick();
    // Shows the ODD_IDs found for the compartment number `odd`, `chosen` in the edit. True after
    // "OK", with `chosen` the edit's whole number; false when the dialog was left otherwise
    // (Escape), `chosen` as it was.
    static bool Ask(const std::string& odd, const std::vector<std::string>& ids, std::string& chosen,
                    QWidget* parent = nullptr);
};

} // namespace ruxa
