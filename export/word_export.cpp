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

const std::array<WordOutputItem, kWordItemCount> WordOutputItems = {{
    {"Tabulka 0    Titulní list", "ftab0.docx", "Tabulka0.docx", "Zapisuji tabulku 0.", false},
    {"Tabulka 1    Základní údaje podle kategorií lesa", "ftab1.docx", "Tabulka1.docx", "Zapisuji tabulku 1.",
     false},
    {"Tabulka 2    Základní údaje podle kategorií a věkových stupňů", "ftab2.docx", "Tabulka2.docx",
     "Zapisuji tabulku 2.", true},
    {"Tabulka 3    Základní údaje podle dřevin", "ftab3.docx", "Tabulka3.docx", "Zapisuji tabulku 3.", true},
    {"Tabulka 4    Základní údaje dle kategorie lesa a obmýtí", "ftab4.docx", "Tabulka4.docx",
     "Zapisuji tabulku 4.", true},
    {"Tabulka 5    Základní údaje podle hospodářských způsobů, kategorií a tvarů lesa", "ftab5.docx",
     "Tabulka5.docx", "Zapisuji tabulku 5.", true},
    {"Tabulka 6    Výčet zaujatých katastrálních území", "ftab6.docx", "Tabulka6.docx", "Zapisuji tabulku 6.",
     false},
    {"Tabulka 7    Těžební ukazatelé", "ftab7.docx", "Tabulka7.docx", "Zapisuji tabulku 7.", true},
    {"Sestava 8    Meliorační dřeviny - podíl MZD nedodržen", "fMelDr.docx", "SMelDr.docx",
     "Zapisuji sestavu 8.", false},
    {"Sestava 9    Meliorační dřeviny - podíl MZD překročen", "fMelDr.docx", "SMelDr_h.docx",
     "Zapisuji sestavu 9.", false},
    {"Sestava 10   Odchylky těžby obnovní - jen umístěná těžba", "fDuvTO.docx", "SDuvTO.docx",
     "Zapisuji sestavu 10.", false},
    {"Sestava 11  Odchylky těžby obnovní - včetně neumístěné těžby", "fDuvTO.docx", "SDuvTO_N.docx",
     "Zapisuji sestavu 11.", false},
    {"Sestava 12  Plánované zalesnění", "fZales.docx", "SZales.docx", "Zapisuji sestavu 12.", false},
    {"Sestava 13  Zalesnění holin", "fZales.docx", "SHolina.docx", "Zapisuji sestavu 13.", false},
    {"Sestava 14  Vylepšení", "fZales.docx", "SVyleps.docx", "Zapisuji sestavu 14.", false},
    {"Sestava 15  Zalesnění z těžby", "fZales.docx", "SZTezby.docx", "Zapisuji sestavu 15.", false},
    {"Sestava 16  Zalesnění po dřevinách", "fZalDr.docx", "SZalDr.docx", "Zapisuji sestavu 16.", false},
    {"Sestava 17  Fenotypové třídy", "fGenKl.docx", "SGenKl.docx", "Zapisuji sestavu 17.", false},
    {"Sestava 18  Minimální rozsah výchovy do 40 let", "fVychova.docx", "SVychova.docx",
     "Zapisuji sestavu 18.", false},
}};

bool WordExportCancelled = false;

namespace {

constexpr const char* kSettingsSection = "Word nastaveni";
constexpr const char* kListSection = "Word seznam";

std::string ruxaIni() {
    return glo().WorkDir + "Ruxa.ini";
}

} // namespace

std::string ActualAreaVariantName(const std::string& name) {
    size_t p = name.find(".doc");
    if (p == std::string::npos) return name + "sk";
    return name.substr(0, p) + "sk" + name.substr(p);
}

void SaveWordSettings(const WordSettings& s) {
    IniFile ini(ruxaIni());
    ini.writeString(kSettingsSection, "Ukladani dokumentu", s.oneDocument ? "VseVJednom" : "Separaty");
    ini.writeString(kSettingsSection, "Generovani dokumentu", s.visible ? "Viditelne" : "Skryte");
    if (ini.sectionExists(kListSection)) ini.eraseSection(kListSection);
    for (int i = 0; i < kWordItemCount; ++i)
        if (s.checked[i]) ini.writeString(kListSection, WordOutputItems[i].caption, std::to_string(i));
}

void LoadWordSettings(WordSettings& s) {
    IniFile ini(ruxaIni());
    s.oneDocument = trim(ini.readString(kSettingsSection, "Ukladani dokumentu")) == "VseVJednom";
    s.visible = trim(ini.readString(kSettingsSection, "Generovani dokumentu")) == "Viditelne";
    std::vector<std::string> keys = ini.keys(kListSection);
    if (keys.empty()) return;
    for (int i = 0; i < kWordItemCount; ++i) {
        std::string caption = trim(WordOutputItems[i].caption);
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
    if (detection.tableModel != detection.version)
        detection.versionLabel += " / (" + detection.tableModel + ")";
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
                if (!settings.checked[i] || WordExportCancelled) continue;
                setProgressText(WordOutputItems[i].progressText);
                dialogs().processMessages();
                writeItem(i);
            }
        } catch (...) {
            box_ = nullptr;
            throw;
        }
        box_ = nullptr;
        if (box) box->close();
    }
    bool anySaved = false;
    for (const WordOutputItem& item : WordOutputItems)
        anySaved = anySaved || saved_.count(item.outputName) > 0;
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
