#pragma once
// The folder chooser window: drive box, folder list, file list, the path edit, the list of the
// last nine sources and the buttons "Vybrat", "Opustit", "ALIAS", "Uber řádek" and "Vytvoř nový
// adresář". The window owns its controls and its copy of the known sources, which it writes back
// only after "Vybrat" on a folder holding LHC.DB.

#include <QDialog>

#include <memory>
#include <string>

#include "sources/directory_chooser.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace ruxa {

class TStringGridMuj;
class TZdrojeMN;

class TS_VyhlSoub1 : public QDialog {
    Q_OBJECT
public:
    explicit TS_VyhlSoub1(QWidget* parent = nullptr);
    ~TS_VyhlSoub1() override;

    // Caption, mask, buttons, layout and the start folder of one choice.
    void Configure(const DirectoryChoice& choice);
    void SetCompactMode(uint8_t mode);
    // The answer: "NicSeNevybralo", "ALIAS" or the folder list's current folder.
    std::string Answer() const;

    // The handlers, callable as the buttons and lists call them.
    void OKBtnClick();
    void CancelBtnClick();
    void ButAliasClick();
    void ButNovAdrClick();
    void ButUbRadClick();
    void DirectoryListBox1Change(const std::string& folder);
    void DriveComboBox1Change(int index);
    void FileListBox1Change();
    // Takes the folder of the source in the grid's current row.
    void SourceGridClick();
    void RefreshSourceGrid();

    const std::string& CurrentFolder() const { return currentDir_; }
    TZdrojeMN& Sources() { return *sources_; }

    QWidget* Panel1 = nullptr;
    QComboBox* DriveComboBox1 = nullptr;
    QPushButton* ButNovAdr = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* ButAlias = nullptr;
    QPushButton* ButUbRad = nullptr;
    QWidget* Panel2 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QWidget* Panel3 = nullptr;
    QListWidget* DirectoryListBox1 = nullptr;
    QListWidget* FileListBox1 = nullptr;
    QWidget* PanelStrGrm = nullptr;
    TStringGridMuj* StGrmZdroje = nullptr; // the known sources, bound to the set

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillDrives();
    void fillLists();

    std::unique_ptr<TZdrojeMN> sources_;
    std::string currentDir_;
    std::string mask_ = "*.db";
    bool ok_ = false, alias_ = false, newDir_ = false;
};

// Shows the chooser modally for one choice; the port that core code asks through.
std::string RunDirectoryChooser(const DirectoryChoice& choice);

} // namespace ruxa
