#pragma once
// The Word export: the 19 output items, their settings in Ruxa.ini ("Word nastaveni", "Word
// seznam"), the detection of the document layer and its templates, and the export run that calls
// the writers in item order behind a progress box and joins the outputs into "Tabulky.docx".
// Documents are .docx files filled from the templates in the program folder and saved into the
// working folder. Errors of the document layer (DocxError) and of the table layer pass through.

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ruxa {

class DocxDocument;

inline constexpr int kWordItemCount = 19;

// An output item's files; its caption and progress text are export_messages::WordItemCaption and
// WordItemProgress of its number.
struct WordOutputItem {
    const char* templateName; // in the program folder
    const char* outputName;   // in the working folder
    bool actualAreaVariant;   // written twice, the second time as the "sk" variant
};
extern const std::array<WordOutputItem, kWordItemCount> WordOutputItems;

// The "sk" variant of a file name: the name up to its first ".doc", then "sk" and the rest.
std::string ActualAreaVariantName(const std::string& name);

// What the settings form shows and the run uses, whether stored or not.
struct WordSettings {
    bool oneDocument = false; // "Ukládat jako jeden dokument"
    bool visible = false;     // "Zviditelnit zápis do  MS Word"
    std::array<bool, kWordItemCount> checked{};
    WordSettings() { checked.fill(true); }
};

// Writes the settings into Ruxa.ini of the working folder (the settings form's "Uložit nastavení").
void SaveWordSettings(const WordSettings& s);
// Reads them back; an empty or missing "Word seznam" leaves the check states as they are.
void LoadWordSettings(WordSettings& s);

// What the detection found.
struct WordDetection {
    bool usable = false;      // the document layer and the templates of every item are there
    std::string version;      // the document layer's version text
    std::string tableModel;   // the cell numbering of the templates' tables
    std::string versionLabel; // the settings form's version line
};

// The progress box of a run. The run creates one per phase; creating one clears
// WordExportCancelled, and its cancel button sets it.
class WordProgressBox {
public:
    virtual ~WordProgressBox() = default;
    virtual void setLabel1(const std::string& text) = 0;
    virtual void setLabel2(const std::string& text) = 0;
    virtual void show() = 0;
    virtual void close() = 0;
};
using WordProgressFactory = std::function<std::unique_ptr<WordProgressBox>()>;

// The cancel flag of the export; its own, not the computation's.
extern bool WordExportCancelled;

class WordExport {
public:
    WordSettings settings;
    WordDetection detection;

    // Sets the detection and reads the settings from Ruxa.ini.
    void DetectWord();
    // The export run. progress makes the boxes; without one the run shows none.
    void WriteDocuments(const WordProgressFactory& progress = {});
    // Joins the stand-area outputs that the last run wrote, in item order, into "Tabulky.docx".
    void MergeDocuments();

    void WriteTable0();
    void WriteTable1();
    void WriteTable7(bool ActualArea);
    // Tables 2 to 5 from the stand area, or from the actual area into the "sk" documents.
    void WriteTable2(bool ActualArea);
    void WriteTable3(bool ActualArea);
    void WriteTable4(bool ActualArea);
    void WriteTable5(bool ActualArea);
    void WriteTable6();
    // The list reports 8 to 18.
    void WriteSoilImproving(bool Exceeded);
    void WriteFellingDeviations(bool WithUnplaced);
    void WriteAfforestation(int Kind);
    void WriteAfforestationBySpecies();
    void WritePhenotypeClasses();
    void WriteTending();

    // The table model the writers of tables 1, 2 and 5 choose their columns by.
    std::string TableModel = "9.0";

private:
    void writeItem(int item);
    // The two ways a writer makes its output, saved at once in the working folder and noted as
    // written by this run. Direct: the template opened and saved under the output name.
    // Assembled: a blank document in the model's page layout saved under the output name.
    std::unique_ptr<DocxDocument> openOutput(const std::string& templateName, const std::string& outputName);
    std::unique_ptr<DocxDocument> newOutput(const DocxDocument& model, const std::string& outputName);
    // The progress box's second line; the list writers append their record progress to it.
    void setProgressText(const std::string& text);
    void showRecordProgress(const std::string& prefix, int record, int count);
    // The output names saved since the run began; a writer that returns before making its
    // output (a list table that must be computed again) adds nothing, and the merge takes
    // only these, never a file of an earlier run.
    std::set<std::string> saved_;
    WordProgressBox* box_ = nullptr; // the run's box while it writes, not owned
    std::string progressText_;
};

// The export object of the program (made on first use, living until the program ends).
WordExport& wordExport();

} // namespace ruxa
