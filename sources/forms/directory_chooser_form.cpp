/*
 * Runs the modal window in which the planner picks a data folder from folder and file lists, a
 * drive box or a grid of known sources. Configure sets mask, buttons and start folder, exec
 * blocks, and Answer is read once the window has closed. A change of folder from the folder list,
 * the drive box, a grid row or a newly made folder goes through DirectoryListBox1Change, which
 * keeps currentDir_, the lists, the drive box and the path line in step. The buttons only set
 * flags, and Answer turns those and currentDir_ into the result. The known sources live in
 * sources_, which the grid shows and the OK step records to.
 */
#include "sources/forms/directory_chooser_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "model/field_status.h"
#include "platform/db/db.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/forms/dialog_keys.h"
#include "platform/text.h"
#include "sources/forms/entry_grid.h"
#include "sources/forms/small_dialogs.h"
#include "sources/known_sources.h"
#include "sources/source_paths.h"
#include "sources/sources_messages.h"

namespace ruxa {

namespace fs = std::filesystem;

namespace {
QString q(const std::string& s) {
    return QString::fromStdString(s);
}

// The places the drive box offers: the home folder, then the mount points of the machine.
std::vector<std::string> drives() {
    std::vector<std::string> out = {localStartFolder("C:")};
    // When the mounts file cannot be opened the loop ends at once, and the box still offers the
    // home folder and "/".
    std::ifstream mounts("/proc/mounts");
    std::string device, point, rest;
    // Only the first two fields of a mount line matter; getline swallows the rest so that the next
    // round starts on a new line.
    while (mounts >> device >> point && std::getline(mounts, rest)) {
        if (point.rfind("/proc", 0) == 0 || point.rfind("/sys", 0) == 0 || point.rfind("/dev", 0) == 0 ||
            point.rfind("/run", 0) == 0)
            continue;
        if (std::find(out.begin(), out.end(), point) == out.end()) out.push_back(point);
    }
    if (std::find(out.begin(), out.end(), "/") == out.end()) out.push_back("/");
    return out;
}

// The mount point (or the home folder) that holds a folder: the longest that begins it.
int driveOf(const QComboBox& box, const std::string& folder) {
    // Stays -1 when no entry holds the folder, which leaves the drive box without a selection.
    int best = -1;
    size_t bestLength = 0;
    for (int i = 0; i < box.count(); ++i) {
        std::string d = box.itemText(i).toStdString();
        // The added "/" makes whole path parts match: "/mnt/a" holds "/mnt/a/x" but not "/mnt/ab".
        // The root already ends in "/", so it is taken as it is and holds every absolute path.
        bool holds = folder == d || folder.rfind(d == "/" ? d : d + "/", 0) == 0;
        if (holds && d.size() >= bestLength) {
            best = i;
            bestLength = d.size();
        }
    }
    return best;
}

// The four columns the grid shows; the alignment as the grid takes it (0 left, 2 centred).
struct Column {
    const char* property;
    int width;
    const char* caption;
    uint8_t alignment;
};
// Matched to the grid's descriptors by property name, so the order here does not set the order of
// the columns; a property without an entry stays hidden.
constexpr Column kColumns[] = {
    {"LHC_KOD", 35, "LHC_KOD", 2},
    {"LHC_NAZ", 140, "LHC_NAZ", 2},
    {"ZDROJ_ADR", 511, "Adresář zdroje dat LHC", 0},
    {"SDateTime", 140, "Poslední přihlášení", 2},
};
// The width of the lists' panel beside the source grid.
constexpr int kListsWidth = 300;
} // namespace

TS_VyhlSoub1::TS_VyhlSoub1(QWidget* parent) : QDialog(parent) {
    setObjectName("S_VyhlSoub1");
    setWindowTitle(q(sources_messages::ChooserCaption()));
    resize(360, 404);

    Panel2 = new QWidget(this);
    Edit1 = new QLineEdit(Panel2);
    (new QHBoxLayout(Panel2))->addWidget(Edit1);

    Panel3 = new QWidget(this);
    DirectoryListBox1 = new QListWidget(Panel3);
    DirectoryListBox1->setObjectName("DirectoryListBox1");
    FileListBox1 = new QListWidget(Panel3);
    FileListBox1->setObjectName("FileListBox1");
    auto* lists = new QHBoxLayout(Panel3);
    lists->addWidget(DirectoryListBox1);
    lists->addWidget(FileListBox1);

    PanelStrGrm = new QWidget(this);
    StGrmZdroje = new TStringGridMuj(PanelStrGrm);
    StGrmZdroje->setObjectName("StGrmZdroje");
    StGrmZdroje->ApplyStandardLook();
    StGrmZdroje->AutoRowHeight = true;
    StGrmZdroje->HighlightMode = 1;
    StGrmZdroje->setSelectionMode(QAbstractItemView::ContiguousSelection);
    StGrmZdroje->setSelectionBehavior(QAbstractItemView::SelectItems);
    auto* gridLayout = new QVBoxLayout(PanelStrGrm);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(StGrmZdroje);

    Panel1 = new QWidget(this);
    Panel1->setFixedHeight(64);
    DriveComboBox1 = new QComboBox(Panel1);
    ButNovAdr = new QPushButton(QStringLiteral("Vytvoř nový adresář"), Panel1);
    OKBtn = new QPushButton(QStringLiteral("Vybrat"), Panel1);
    CancelBtn = new QPushButton(QStringLiteral("Opustit"), Panel1);
    ButAlias = new QPushButton(QStringLiteral("ALIAS"), Panel1);
    ButUbRad = new QPushButton(QStringLiteral("Uber řádek"), Panel1);
    setDialogKeys(this, OKBtn);
    // Stays hidden until Configure asks for it.
    ButAlias->setVisible(false);
    // The drive box gives way to the buttons: with every button shown the row still fits the
    // window's width.
    DriveComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    DriveComboBox1->setMinimumContentsLength(4);
    auto* buttons = new QHBoxLayout(Panel1);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(DriveComboBox1, 1);
    for (QWidget* w : std::initializer_list<QWidget*>{ButNovAdr, OKBtn, CancelBtn, ButAlias, ButUbRad})
        buttons->addWidget(w);

    auto* middle = new QHBoxLayout;
    middle->addWidget(Panel3);
    middle->addWidget(PanelStrGrm, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel2);
    layout->addLayout(middle, 1);
    layout->addWidget(Panel1);

    fillDrives();
    sources_ = LoadKnownSources(knownSourcesFile());
    // The grid makes a descriptor for every property of a source; four of them are shown.
    StGrmZdroje->ObLesMN = sources_.get();
    // Needs ObLesMN set above, since the descriptors are made from the properties of its elements;
    // the loop below then adjusts them before BuildColumns uses them.
    StGrmZdroje->EnsureColumns();
    for (auto* column : RowsOf<TVlastnostiSloupcu>(StGrmZdroje->VlastnostiSloupcuMN)) {
        column->Visible = false;
        for (const Column& shown : kColumns)
            if (sameText(column->PropertyName, shown.property)) {
                column->Visible = true;
                column->Width = shown.width;
                column->Caption = shown.caption;
                column->Alignment = shown.alignment;
            }
    }
    StGrmZdroje->BuildColumns();
    RefreshSourceGrid();

    // The handlers are connected last, so nothing done while the window is being built can run
    // them.
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(ButAlias, &QPushButton::clicked, this, [this] { ButAliasClick(); });
    connect(ButNovAdr, &QPushButton::clicked, this, [this] { ButNovAdrClick(); });
    connect(ButUbRad, &QPushButton::clicked, this, [this] { ButUbRadClick(); });
    connect(DriveComboBox1, &QComboBox::currentIndexChanged, this,
            [this](int i) { DriveComboBox1Change(i); });
    // Enter or a double click opens the folder; Enter in the list presses no button (dialog_keys.h).
    connect(DirectoryListBox1, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // The name is copied before the folder changes, because the refill clears the list and
        // deletes the item. For "..", "/home/u/" loses its last separator and then its last part,
        // giving "/home".
        const std::string name = item->text().toStdString();
        DirectoryListBox1Change(name == ".." ? extractFileDir(excludeTrailingSeparator(currentDir_))
                                             : joinPath(currentDir_, name));
    });
    connect(FileListBox1, &QListWidget::currentRowChanged, this, [this](int) { FileListBox1Change(); });
    connect(StGrmZdroje, &QTableWidget::cellClicked, this, [this](int, int) {
        if (StGrmZdroje->hasFocus()) SourceGridClick();
    });
}

TS_VyhlSoub1::~TS_VyhlSoub1() = default;

void TS_VyhlSoub1::Configure(const DirectoryChoice& choice) {
    SetCompactMode(choice.compactMode);
    setWindowTitle(q(choice.caption));
    // Must be set before the folder change below, which fills the file list through this mask.
    mask_ = choice.mask.empty() ? "*.*" : choice.mask;
    ButAlias->setVisible(choice.showNewDirAndAlias && choice.showAliasButton);
    std::string start = toNativeSeparators(choice.startDir);
    DirectoryListBox1Change(directoryExists(start) ? start : localStartFolder("C:\\"));
    ButNovAdr->setVisible(choice.showNewDirAndAlias && choice.showNewDirButton);
}

void TS_VyhlSoub1::SetCompactMode(uint8_t mode) {
    // Only 1 means compact; other values show the grid and its row button.
    const bool compact = mode == 1;
    PanelStrGrm->setVisible(!compact);
    ButUbRad->setVisible(!compact);
    // Beside the grid the lists keep a narrow width, so that the grid shows its first columns
    // whole; alone they take the window.
    if (compact) {
        // Lifts both limits that setFixedWidth put on the panel, so a window switched back to
        // compact can stretch its lists again.
        Panel3->setMinimumWidth(0);
        Panel3->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        // Of the 665 width, 300 goes to the lists and somewhat under 365 is left: LHC_KOD and
        // LHC_NAZ (35 + 140 = 175) fit, while ZDROJ_ADR with its 511 does not fit whole.
        Panel3->setFixedWidth(kListsWidth);
    }
    resize(compact ? 360 : 665, height());
}

// ok_ is tested first, so a cancelled window gives kNothingChosen whatever else was set. The
// folder returned is the one the lists show: with a file picked, the path line holds the file's
// path and the answer is its folder.
std::string TS_VyhlSoub1::Answer() const {
    if (!ok_) return kNothingChosen;
    if (alias_) return kAliasChosen;
    return currentDir_;
}

void TS_VyhlSoub1::showEvent(QShowEvent* event) {
    // Cleared on showing, so that an answer from an earlier run does not carry over.
    ok_ = alias_ = newDir_ = false;
    RefreshSourceGrid();
    QDialog::showEvent(event);
}

void TS_VyhlSoub1::fillDrives() {
    // Clearing the box and adding its first item both move the current index; with signals on,
    // that would pass for the planner's choice of a drive.
    DriveComboBox1->blockSignals(true);
    DriveComboBox1->clear();
    for (const std::string& d : drives()) DriveComboBox1->addItem(q(d));
    DriveComboBox1->blockSignals(false);
}

void TS_VyhlSoub1::fillLists() {
    DirectoryListBox1->clear();
    // Keeps the refill from reaching FileListBox1Change, which would write a file path over the
    // path line.
    FileListBox1->blockSignals(true);
    FileListBox1->clear();
    // The root has no parent to go up to.
    if (currentDir_ != "/") DirectoryListBox1->addItem(QStringLiteral(".."));
    for (const std::string& name : listFolder(currentDir_, "*", true)) DirectoryListBox1->addItem(q(name));
    std::vector<std::string> masks;
    // Splits the mask at ";" and trims each part: "*.fst; *.db" (11 characters) gives "*.fst" from
    // 0 to 5, then " *.db" from 6 to 11, trimmed to "*.db"; start becomes 12 and the loop ends.
    for (size_t start = 0; start <= mask_.size();) {
        size_t end = mask_.find(';', start);
        if (end == std::string::npos) end = mask_.size();
        masks.push_back(trim(mask_.substr(start, end - start)));
        start = end + 1;
    }
    for (const std::string& name : listFolder(currentDir_, "*"))
        for (const std::string& m : masks)
            if (wildcardMatch(name, m)) {
                FileListBox1->addItem(q(name));
                // A name that fits several masks is listed once.
                break;
            }
    FileListBox1->blockSignals(false);
}

void TS_VyhlSoub1::DirectoryListBox1Change(const std::string& folder) {
    // An empty folder, as going up from a top-level folder may give, counts as the root.
    currentDir_ = folder.empty() ? "/" : folder;
    // Without the block, selecting the drive would call DriveComboBox1Change, which would come
    // back here with the mount point: opening "/mnt/a/x" would end in "/mnt/a".
    DriveComboBox1->blockSignals(true);
    DriveComboBox1->setCurrentIndex(driveOf(*DriveComboBox1, currentDir_));
    DriveComboBox1->blockSignals(false);
    fillLists();
    Edit1->setText(q(currentDir_));
}

void TS_VyhlSoub1::DriveComboBox1Change(int index) {
    // The index is -1 when the box has no selection; the folder then stays.
    if (index >= 0) DirectoryListBox1Change(DriveComboBox1->itemText(index).toStdString());
}

void TS_VyhlSoub1::FileListBox1Change() {
    // Changes the path line only; currentDir_ remains the folder that holds the file.
    if (QListWidgetItem* item = FileListBox1->currentItem())
        Edit1->setText(q(joinPath(currentDir_, item->text().toStdString())));
}

void TS_VyhlSoub1::SourceGridClick() {
    auto* source = dynamic_cast<TZdroje*>(StGrmZdroje->RowElement(StGrmZdroje->GetLRow()));
    // A row with no source behind it changes nothing.
    if (!source) return;
    Edit1->setText(q(source->ZDROJ_ADR));
    // The address of a source whose folder is gone still shows in the path line, but the lists
    // stay where they are.
    if (directoryExists(source->ZDROJ_ADR)) DirectoryListBox1Change(source->ZDROJ_ADR);
}

void TS_VyhlSoub1::RefreshSourceGrid() {
    StGrmZdroje->ObLesMN = sources_.get();
    StGrmZdroje->FillRows();
}

void TS_VyhlSoub1::OKBtnClick() {
    const std::string chosen = Edit1->text().toStdString();
    // A folder not made or a list not written is told, and the window stays open: no error
    // escapes into the event loop.
    try {
        // The templates come before the recording, so a folder that could not be filled is not
        // entered among the known sources. ok_ is set after both, so a failure leaves the answer
        // at nothing chosen.
        if (newDir_) CreateSourceFromTemplates(chosen);
        RecordChosenSource(*sources_, chosen, knownSourcesFile());
    } catch (const std::exception& e) {
        dialogs().showMessage(db::userMessage(e));
        return;
    }
    ok_ = true;
    accept();
}

void TS_VyhlSoub1::CancelBtnClick() {
    ok_ = false;
    reject();
}

void TS_VyhlSoub1::ButAliasClick() {
    // Closes without recording a source; Answer then gives kAliasChosen instead of a folder.
    ok_ = true;
    alias_ = true;
    accept();
}

void TS_VyhlSoub1::ButUbRadClick() {
    StGrmZdroje->FreeCurrentRowElement();
    // The list has just lost an element, so the rows are filled again from what remains.
    RefreshSourceGrid();
}

void TS_VyhlSoub1::ButNovAdrClick() {
    TFdotazZad ask(this);
    ask.setWindowTitle(q(sources_messages::NewFolderCaption()));
    ask.Label1->setText(q(sources_messages::NewFolderPrompt()));
    ask.Edit2->setVisible(false);
    ask.CheckBox1->setVisible(false);
    ask.Edit1->setText(QStringLiteral("zdroj"));
    ask.Edit1->setFocus();
    ask.exec();
    if (!ask.OK) return;
    const std::string name = trim(ask.Edit1->text().toStdString());
    const std::string path = joinPath(currentDir_, name);
    std::error_code ec;
    // With ec passed, a failure does not throw; the tests that follow decide instead. An empty
    // name is refused there because its path would be the current folder, which exists, and X_OK
    // asks whether the folder can be entered.
    fs::create_directories(path, ec);
    if (name.empty() || !directoryExists(path) || ::access(path.c_str(), X_OK) != 0) {
        dialogs().showMessage(sources_messages::FolderNotCreated(path));
        return;
    }
    // Only marks the folder as new; its templates are copied when the planner confirms with OK, so
    // leaving the window creates no source in it.
    newDir_ = true;
    DirectoryListBox1Change(path);
}

std::string RunDirectoryChooser(const DirectoryChoice& choice) {
    TS_VyhlSoub1 window;
    window.Configure(choice);
    window.exec();
    return window.Answer();
}

} // namespace ruxa
