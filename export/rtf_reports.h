#pragma once
// The RTF list reports: a never-shown holder of the list tables (list_tables.h) that builds one
// document at a time, line by line, from its table and saves it as RTF into a folder. A line
// takes the alignment, tab stops, size and style last set, as in a rich-edit control; a document
// asks for portrait A4 with margins of 1 cm at the sides and 2 cm at the top and bottom, and for
// landscape A4 once a line's stops pass the portrait line. Failures of the table layer
// (db::DbError) and of the file system (FileError) pass through to the caller.

#include <string>
#include <vector>

#include "export/list_tables.h"
#include "platform/rich_text.h"

namespace ruxa {

// The document being built, with the attributes the next line takes.
class RichEditLines {
public:
    RichEditLines();
    // Empties the document; the attributes return to 10 pt regular, left, no tab stops.
    void Clear();
    void SetSize(int points) { size_ = points; }
    void SetStyle(bool bold, bool underline = false) {
        bold_ = bold;
        underline_ = underline;
    }
    void SetCentred(bool on) { centred_ = on; }
    // Tab stops in points; they replace the previous set.
    void SetTabs(std::vector<int32_t> stops) { tabs_ = std::move(stops); }
    std::vector<int32_t>& Tabs() { return tabs_; }
    // A new line with the current attributes.
    void Add(const std::string& text);
    // A line of captions, each after a tab, over the columns of the current stops: a caption wider
    // than its column moves the next one's stop to a space past its end (on this line only), where
    // the tab would otherwise jump the next column and push every later caption along.
    void AddCaptions(const std::vector<std::string>& captions);
    // Text at the end of the last line in the current character attributes.
    void Append(const std::string& text);

    const RichDocument& Document() const { return doc_; }

private:
    RichRun run(const std::string& text) const;

    RichDocument doc_;
    int size_ = 10;
    bool bold_ = false, underline_ = false, centred_ = false;
    std::vector<int32_t> tabs_;
};

class TFSestRTF {
public:
    TFSestRTF();

    // Each builder clears the document, builds it from its table, closes the table and stores
    // its file name.
    void BuildSoilImproving();                      // "SMelDr.rtf"
    void BuildFellingDeviations(bool WithUnplaced); // "SDuvTO_N.rtf" / "SDuvTO.rtf"
    void BuildAfforestation(int Kind);              // 0..3: "SZales.rtf" ... "SZTezby.rtf"
    void BuildAfforestationBySpecies();             // "SZalDr.rtf"
    void BuildPhenotypeClasses();                   // "SGenKl.rtf"
    void BuildTending();                            // "SVychova.rtf"; uses LhcName and Validity
    // Arial, Central European character set, 10 pt; tab stops at 200 and 320 pt.
    void SetDefaultFormat();
    // Writes the document as RTF into Dir under the stored file name, replacing a file there.
    void SaveToDir(const std::string& Dir);
    // "Uložit": saves into the per-user data folder (the program folder may be read-only).
    void BUlozClick();

    RichEditLines RichEdit1;
    ListTable TbMeldr, TBDuvTO, TBZales, TBGenet, TBVych, QZalDre;

    std::string FileName; // chosen by the last builder
    std::string LhcName;  // the tending document's unit line
    std::string Validity;

private:
    void unitLine(ListTable& t, bool withOffice);
    void title(const std::string& text);
};

// The ten documents in the computation's order, each saved into Dir (the working folder): the
// caller's hand-off after all result tables are written. LhcName and Validity go to the tending
// document.
void BuildAllRtfReports(const std::string& Dir, const std::string& LhcName, const std::string& Validity);

} // namespace ruxa
