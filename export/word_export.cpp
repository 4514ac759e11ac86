/*
 * Drives the Word export from stored settings to finished documents. DetectWord looks for the
 * templates, sets TableModel, by which some table writers choose their cell columns, and loads the
 * settings, so it belongs before a run. WriteDocuments then takes the checked items in number
 * order, and writeItem turns each number into one or two writer calls. The outputs made on the way
 * are noted in saved_, which MergeDocuments reads to join the files of that run.
 * WordExportCancelled is the flag through which a cancel reaches the loops, and box_ lends the
 * writers the progress box while a run is writing.
 */
#include "export/word_export.h"

#include "export/docx_document.h"
#include "export/export_messages.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/ini_file.h"
#include "platform/text.h"
#include "state/shell_state.h"
#include "views/computed_check.h"

namespace ruxa {

// The position in this array is the item number used by writeItem, the check states and the
// captions, and it sets the merge order, so a new item needs all of these changed together. Items
// may share a template, as 12 to 15 do, but the output names must differ because saved_ is keyed
// by them.
const std::array<WordOutputItem, kWordItemCount> WordOutputItems = {{
    {"ftab0.docx", "Tabulka0.docx", false},    {"ftab1.docx", "Tabulka1.docx", false},
    {"ftab2.docx", "Tabulka2.docx", true},     {"ftab3.docx", "Tabulka3.docx", true},
    {"ftab4.docx", "Tabulka4.docx", true},     {"ftab5.docx", "Tabulka5.docx", true},
    {"ftab6.docx", "Tabulka6.docx", false},    {"ftab7.docx", "Tabulka7.docx", true},
    {"fMelDr.docx", "SMelDr.docx", false},     {"fMelDr.docx", "SMelDr_h.docx", false},
    {"fDuvTO.docx", "SDuvTO.docx", false},     {"fDuvTO.docx", "SDuvTO_N.docx", false},
    {"fZales.docx", "SZales.docx", false},     {"fZales.docx", "SHolina.docx", false},
    {"fZales.docx", "SVyleps.docx", false},    {"fZales.docx", "SZTezby.docx", false},
    {"fZalDr.docx", "SZalDr.docx", false},     {"fGenKl.docx", "SGenKl.docx", false},
    {"fVychova.docx", "SVychova.docx", false},
}};

bool WordExportCancelled = false;

namespace {

constexpr const char* kSettingsSection = "Word nastaveni";
constexpr const char* kListSection = "Word seznam";

std::string ruxaIni() {
    // The folder and the name are joined without a separator, so WorkDir has to end with one.
    return glo().WorkDir + "Ruxa.ini";
}

} // namespace

std::string ActualAreaVariantName(const std::string& name) {
    // "ftab2.docx" becomes "ftab2sk.docx"; a name without ".doc", such as "ftab2", becomes
    // "ftab2sk".
    size_t p = name.find(".doc");
    if (p == std::string::npos) return name + "sk";
    return name.substr(0, p) + "sk" + name.substr(p);
}

void SaveWordSettings(const WordSettings& s) {
    IniFile ini(ruxaIni());
    ini.writeString(kSettingsSection, "Ukladani dokumentu", s.oneDocument ? "VseVJednom" : "Separaty");
    ini.writeString(kSettingsSection, "Generovani dokumentu", s.visible ? "Viditelne" : "Skryte");
    // Loading takes a caption's presence as checked, so the old list must go first, or items
    // unchecked since the last save would come back checked.
    if (ini.sectionExists(kListSection)) ini.eraseSection(kListSection);
    for (int i = 0; i < kWordItemCount; ++i)
        if (s.checked[i])
            ini.writeString(kListSection, export_messages::WordItemCaption(i), std::to_string(i));
}

void LoadWordSettings(WordSettings& s) {
    IniFile ini(ruxaIni());
    // Any text other than the one expected word reads as false, here and for the visibility.
    s.oneDocument = trim(ini.readString(kSettingsSection, "Ukladani dokumentu")) == "VseVJednom";
    s.visible = trim(ini.readString(kSettingsSection, "Generovani dokumentu")) == "Viditelne";
    std::vector<std::string> keys = ini.keys(kListSection);
    if (keys.empty()) return;
    for (int i = 0; i < kWordItemCount; ++i) {
        std::string caption = trim(export_messages::WordItemCaption(i));
        // The match is by caption and not by the stored number, so a changed caption loses its
        // stored check.
        s.checked[i] = false;
        for (const std::string& k : keys)
            if (sameText(trim(k), caption)) s.checked[i] = true;
    }
}

void WordExport::DetectWord() {
    // The document layer is built in; the export is usable when the templates of every item lie
    // in the program folder.
    detection = {};
    bool templates = true;
    for (int i = 0; i < kWordItemCount; ++i) {
        std::string t = glo().ProgramDir + WordOutputItems[i].templateName;
        templates = templates && fileExists(t);
        if (WordOutputItems[i].actualAreaVariant)
            templates = templates &&
                        fileExists(glo().ProgramDir + ActualAreaVariantName(WordOutputItems[i].templateName));
    }
    detection.usable = templates;
    // The probe: a template of table 2 whose table 3 has the cell (3, 9) numbers its cells as the
    // writers' "9.0" columns do; otherwise they take the "8.0" columns.
    if (fileExists(glo().ProgramDir + WordOutputItems[2].templateName)) {
        // The probe writes to a cell and takes DxError-free success as proof that the cell exists;
        // no save follows, so the template file keeps its text. If the template is missing,
        // TableModel keeps the value it had.
        std::unique_ptr<DocxDocument> probe =
            DocxDocument::open(glo().ProgramDir + WordOutputItems[2].templateName);
        try {
            probe->setCellText(3, 3, 9, "");
            TableModel = "9.0";
        } catch (const DocxError&) {
            TableModel = "8.0";
        }
        probe.reset();
        dialogs().processMessages();
    }
    detection.version = "docx";
    detection.tableModel = TableModel;
    detection.versionLabel = export_messages::VersionLabelPrefix() + detection.version;
    // With the version "docx" and the model "9.0" the label ends in "docx / (9.0)".
    if (detection.tableModel != detection.version)
        detection.versionLabel += " / (" + detection.tableModel + ")";
    // Without a working folder there is no settings file to read, so the current settings stay.
    if (!glo().WorkDir.empty()) LoadWordSettings(settings);
}

void WordExport::writeItem(int item) {
    switch (item) {
    case 0:
        WriteTable0();
        break;
    case 1:
        WriteTable1();
        break;
    case 2:
        WriteTable2(false);
        WriteTable2(true);
        break;
    case 3:
        WriteTable3(false);
        WriteTable3(true);
        break;
    case 4:
        WriteTable4(false);
        WriteTable4(true);
        break;
    case 5:
        WriteTable5(false);
        WriteTable5(true);
        break;
    case 6:
        WriteTable6();
        break;
    case 7:
        WriteTable7(false);
        dialogs().processMessages();
        WriteTable7(true);
        break;
    case 8:
        WriteSoilImproving(false);
        break;
    case 9:
        WriteSoilImproving(true);
        break;
    case 10:
        WriteFellingDeviations(false);
        break;
    case 11:
        WriteFellingDeviations(true);
        break;
    case 12:
    case 13:
    case 14:
    case 15:
        // Items 12 to 15 are one report in four kinds: item 13 gives kind 1.
        WriteAfforestation(item - 12);
        break;
    case 16:
        WriteAfforestationBySpecies();
        break;
    case 17:
        WritePhenotypeClasses();
        break;
    case 18:
        WriteTending();
        break;
    }
}

void WordExport::setProgressText(const std::string& text) {
    progressText_ = text;
    if (box_) box_->setLabel2(text);
}

void WordExport::showRecordProgress(const std::string& prefix, int record, int count) {
    setProgressText(prefix + export_messages::RecordProgress(record, count));
}

void WordExport::WriteDocuments(const WordProgressFactory& progress) {
    bool any = false;
    for (bool c : settings.checked) any = any || c;
    if (!any) return;
    if (!IsTable1Computed()) {
        ShowNotComputedMessage();
        return;
    }
    auto makeBox = [&]() -> std::unique_ptr<WordProgressBox> {
        std::unique_ptr<WordProgressBox> box = progress ? progress() : nullptr;
        WordExportCancelled = false;
        return box;
    };
    // Cleared for each run, so that the merge cannot pick up names from an earlier one.
    saved_.clear();
    {
        std::unique_ptr<WordProgressBox> box = makeBox();
        if (box) {
            box->setLabel1(export_messages::WritingDocuments());
            box->show();
        }
        box_ = box.get();
        try {
            for (int i = 0; i < kWordItemCount; ++i) {
                // After a cancel the loop still counts to its end but starts no further writer.
                if (!settings.checked[i] || WordExportCancelled) continue;
                setProgressText(export_messages::WordItemProgress(i));
                dialogs().processMessages();
                writeItem(i);
            }
        } catch (...) {
            // The box is destroyed as the exception leaves this block, so the borrowed pointer
            // must be cleared before that.
            box_ = nullptr;
            throw;
        }
        box_ = nullptr;
        if (box) box->close();
    }
    bool anySaved = false;
    for (const WordOutputItem& item : WordOutputItems)
        anySaved = anySaved || saved_.count(item.outputName) > 0;
    // The cancel flag has to be tested before makeBox, which clears it for the new phase.
    if (settings.oneDocument && !WordExportCancelled && anySaved) {
        std::unique_ptr<WordProgressBox> box = makeBox();
        if (box) {
            box->setLabel2("");
            box->setLabel1(export_messages::MergingDocuments());
            box->show();
        }
        dialogs().processMessages();
        MergeDocuments();
        if (box) box->close();
    }
}

// The first saved output becomes the base document and the later ones are appended to it. With
// nothing saved no joined file is written.
void WordExport::MergeDocuments() {
    std::unique_ptr<DocxDocument> merged;
    for (const WordOutputItem& item : WordOutputItems) {
        if (!saved_.count(item.outputName)) continue;
        std::unique_ptr<DocxDocument> part = DocxDocument::open(glo().WorkDir + item.outputName);
        if (!merged)
            merged = std::move(part);
        else
            merged->appendDocument(*part);
        dialogs().processMessages();
    }
    if (merged) merged->saveAs(glo().WorkDir + "Tabulky.docx");
    dialogs().processMessages();
}

WordExport& wordExport() {
    static WordExport instance;
    return instance;
}

} // namespace ruxa
