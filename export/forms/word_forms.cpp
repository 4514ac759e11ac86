/*
 * Provides the Qt side of the document export: the progress box, the settings form and the service
 * object through which the rest of the program reaches both. registerDocumentExport installs that
 * object, whose methods pass the work to the shared wordExport(). During a run the main menus are
 * locked and a modeless TFInfo shows progress; its button only raises a flag. TFWordOle edits
 * export_.settings directly as controls change, so choices hold without saving, and the save
 * button only stores them.
 */
#include "export/forms/word_forms.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "export/export_messages.h"
#include "platform/forms/dialog_keys.h"
#include "state/services.h"
#include "views/forms/view_errors.h"

namespace ruxa {

namespace {

// Decodes the bytes as UTF-8, so the accented Czech texts must reach it in that encoding.
QString q(const std::string& s) {
    return QString::fromStdString(s);
}

// Keeps the main windows' menus disabled while an export runs; the progress box stays usable.
class MainMenuLock {
public:
    // Only bars that are enabled now are disabled and remembered. One that was already disabled
    // for another reason, or by an outer lock, is left out and so stays disabled when this lock
    // ends.
    MainMenuLock() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* main = qobject_cast<QMainWindow*>(w))
                if (QMenuBar* bar = main->menuBar(); bar->isEnabled()) {
                    bar->setEnabled(false);
                    locked_.push_back(bar);
                }
    }
    // Runs on every way out of the scope, exceptions included. A window may be destroyed while the
    // export runs; its QPointer is then null and is skipped.
    ~MainMenuLock() {
        for (const QPointer<QMenuBar>& bar : locked_)
            if (bar) bar->setEnabled(true);
    }

private:
    // Holds just the bars this lock disabled itself, without owning them.
    std::vector<QPointer<QMenuBar>> locked_;
};

class QtDocumentExport : public DocumentExportServices {
public:
    // Detection must run before the result is read, as the answer comes from what it leaves in
    // detection.
    bool DetectWord() override {
        wordExport().DetectWord();
        return wordExport().detection.usable;
    }
    void WriteDocuments() override {
        // An error of the documents or the tables ends the run in the error box; the documents
        // written so far stay, the progress box goes and the menu is usable again.
        MainMenuLock lock;
        // The run receives a factory rather than a finished box, so it decides when the box is
        // made and owns it through the unique_ptr. The box has no parent that could delete it a
        // second time.
        reportViewErrors([] { wordExport().WriteDocuments([] { return std::make_unique<TFInfo>(); }); });
    }
    void ShowWordSettings() override {
        // The form lives on the stack and exec() returns only once it is closed, so it is gone
        // before its parent window. With no active window the parent is null and the form stands
        // alone.
        TFWordOle form(wordExport(), QApplication::activeWindow());
        form.exec();
    }
};

} // namespace

TFInfo::TFInfo(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FInfo"));
    setWindowTitle(q(export_messages::ProgressCaption()));
    // CustomizeWindowHint with only a title leaves out the close button, so the user ends the run
    // through "Přeruš".
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    // Modeless, so that show() returns and the run goes on behind the box. It therefore does not
    // block the main windows, which is why MainMenuLock is needed.
    setModal(false);
    resize(431, 123);
    auto* layout = new QVBoxLayout(this);
    Label3 = new QLabel(q(export_messages::WaitNotice()), this);
    QFont f = Label3->font();
    f.setBold(true);
    f.setItalic(true);
    f.setPixelSize(16);
    Label3->setFont(f);
    Label3->setStyleSheet(QStringLiteral("color: maroon"));
    Label1 = new QLabel(this);
    Label2 = new QLabel(this);
    Label1->setAlignment(Qt::AlignCenter);
    Label2->setAlignment(Qt::AlignCenter);
    // Stays empty until the run is interrupted; BitBtn1Click fills it.
    Label4 = new QLabel(this);
    BitBtn1 = new QPushButton(q(export_messages::CancelButton()), this);
    QFont bf = BitBtn1->font();
    bf.setBold(true);
    BitBtn1->setFont(bf);
    layout->addWidget(Label3);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Label4, 1);
    bottom->addWidget(BitBtn1);
    layout->addLayout(bottom);
    connect(BitBtn1, &QPushButton::clicked, this, &TFInfo::BitBtn1Click);
    // Escape interrupts the export as "Přeruš" does, rather than hiding the box of a run that goes on.
    setDialogKeys(this, nullptr, BitBtn1);
    // Each new box starts as not cancelled, so an interrupted run does not affect one that gets a
    // new box.
    WordExportCancelled = false;
}

// setText only schedules a repaint; the new text appears once the run lets Qt process events. The
// same holds for setLabel2.
void TFInfo::setLabel1(const std::string& text) {
    Label1->setText(q(text));
}
void TFInfo::setLabel2(const std::string& text) {
    Label2->setText(q(text));
}
// The base class is named explicitly here and in close(), as a plain call would recurse.
void TFInfo::show() {
    QDialog::show();
}
// Closing hides the box but does not delete it; its owner does that.
void TFInfo::close() {
    QDialog::close();
}

// Stops nothing by itself: the run has to read the flag and end. The box stays open meanwhile, and
// further clicks change nothing.
void TFInfo::BitBtn1Click() {
    WordExportCancelled = true;
    Label4->setText(q(export_messages::CancelNotice()));
}

TFWordOle::TFWordOle(WordExport& exportRun, QWidget* parent) : QDialog(parent), export_(exportRun) {
    setObjectName(QStringLiteral("FWordOle"));
    setWindowTitle(QStringLiteral("Nastavení výstupů do dokumentu MS Word"));
    resize(493, 376);
    setMinimumSize(460, 240);
    BitBtn3 = new QPushButton(QStringLiteral("&Návrat"), this);
    CheckBox1 = new QCheckBox(QStringLiteral("Ukládat jako jeden dokument"), this);
    CheckListBox1 = new QListWidget(this);
    Label1 = new QLabel(QStringLiteral("Výběr výstupních sestavy"), this);
    QFont f = Label1->font();
    f.setBold(true);
    Label1->setFont(f);
    BitBtn1 = new QPushButton(QStringLiteral("&Všechno"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Nic"), this);
    LabWVersion = new QLabel(this);
    CBVisible = new QCheckBox(QStringLiteral("Zviditelnit zápis do  MS Word"), this);
    BBSave = new QPushButton(QStringLiteral("Uložit nastavení"), this);
    for (int i = 0; i < kWordItemCount; ++i) {
        // Giving the list as parent appends the item and hands over ownership. Items are added in
        // number order, so row i is output item i, which the handlers and fromSettings rely on.
        auto* it =
            new QListWidgetItem(QString::fromStdString(export_messages::WordItemCaption(i)), CheckListBox1);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    }

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(LabWVersion, 1);
    top->addWidget(CheckBox1);
    layout->addLayout(top);
    layout->addWidget(Label1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(CheckListBox1, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(BitBtn1);
    side->addWidget(BitBtn2);
    side->addStretch(1);
    middle->addLayout(side);
    layout->addLayout(middle, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(CBVisible, 1);
    bottom->addWidget(BBSave);
    bottom->addWidget(BitBtn3);
    layout->addLayout(bottom);

    // The controls are filled before their signals are connected, so loading does not write back
    // into the settings being read.
    fromSettings();
    // The row is the index into checked: unticking "Tabulka 3" sets checked[3] to false at once.
    connect(CheckListBox1, &QListWidget::itemChanged, this, [this](QListWidgetItem* it) {
        export_.settings.checked[CheckListBox1->row(it)] = it->checkState() == Qt::Checked;
    });
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) { export_.settings.oneDocument = on; });
    connect(CBVisible, &QCheckBox::toggled, this, [this](bool on) { export_.settings.visible = on; });
    // An error of a button (the settings file not written) goes to the error box and the form
    // stays open with its choices; none escapes into the event loop.
    auto guarded = [this](void (TFWordOle::*handler)()) {
        // Turns a member function into a slot. The returned lambda copies this and the handler, so
        // it stays valid after the constructor and its local guarded are gone.
        return [this, handler] { reportViewErrors([this, handler] { (this->*handler)(); }); };
    };
    connect(BitBtn1, &QPushButton::clicked, this, guarded(&TFWordOle::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, guarded(&TFWordOle::BitBtn2Click));
    // Closing does not undo changes, as they are already in export_.settings.
    connect(BitBtn3, &QPushButton::clicked, this, [this] { close(); });
    connect(BBSave, &QPushButton::clicked, this, guarded(&TFWordOle::BBSaveClick));
}

void TFWordOle::fromSettings() {
    const WordSettings& s = export_.settings;
    for (int i = 0; i < kWordItemCount; ++i)
        CheckListBox1->item(i)->setCheckState(s.checked[i] ? Qt::Checked : Qt::Unchecked);
    CheckBox1->setChecked(s.oneDocument);
    CBVisible->setChecked(s.visible);
    // With no version label known, the field is left blank.
    if (!export_.detection.versionLabel.empty()) LabWVersion->setText(q(export_.detection.versionLabel));
}

// Needs no access to the settings: each item whose state changes emits itemChanged, and that
// handler stores it. BitBtn2Click works the same way.
void TFWordOle::BitBtn1Click() {
    for (int i = 0; i < kWordItemCount; ++i) CheckListBox1->item(i)->setCheckState(Qt::Checked);
}

void TFWordOle::BitBtn2Click() {
    for (int i = 0; i < kWordItemCount; ++i) CheckListBox1->item(i)->setCheckState(Qt::Unchecked);
}

// Nothing is collected from the controls, since their handlers have kept the settings current. A
// failure to write passes to the guarded wrapper.
void TFWordOle::BBSaveClick() {
    SaveWordSettings(export_.settings);
}

// The static object lasts until the program ends, so the registered pointer stays valid; a
// repeated call registers the same object.
void registerDocumentExport() {
    static QtDocumentExport instance;
    setDocumentExportServices(&instance);
}

} // namespace ruxa
