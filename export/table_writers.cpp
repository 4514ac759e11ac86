// The document writers of tables 0 (title sheet), 1 and 7: each opens its template from the
// program folder, saves it at once under its output name in the working folder, fills the cells
// and saves it again.

#include <cmath>

#include "export/docx_document.h"
#include "export/table_readers.h"
#include "export/word_export.h"
#include "export/word_writing.h"
#include "platform/dialogs.h"
#include "platform/format.h"
#include "platform/text.h"
#include "state/shell_state.h"
#include "views/table1_page.h"

namespace ruxa {

using namespace word_writing;

namespace word_writing {

// The item is used as an index into WordOutputItems without a check, so it has to be a valid one.
// The same holds for outputName.
std::string templateName(int item, bool actualArea) {
    std::string name = WordOutputItems[item].templateName;
    return actualArea ? ActualAreaVariantName(name) : name;
}

std::string outputName(int item, bool actualArea) {
    std::string name = WordOutputItems[item].outputName;
    return actualArea ? ActualAreaVariantName(name) : name;
}

std::unique_ptr<DocxDocument> openTemplate(const std::string& name) {
    return DocxDocument::open(glo().ProgramDir + name);
}

// The one place where these writers put the document on disk. It also releases the document, so
// the caller's pointer is null afterwards and no cell can be set after this call.
void endDocument(std::unique_ptr<DocxDocument>& doc) {
    doc->save();
    doc.reset();
    dialogs().processMessages();
}

std::string num(const char* format, double v) {
    // The width in the format pads with spaces, which trim takes off again: 12.5 with "%10.2f"
    // comes out as five characters, not ten.
    return trim(Format(format, {v}));
}

std::string validity() {
    const ShellState& g = glo();
    return g.ComputedValidFrom + "-" + g.ComputedValidTo;
}

} // namespace word_writing

// Gives the opened template the path of the output, so the later save goes to the working folder
// and not over the template.
std::unique_ptr<DocxDocument> WordExport::openOutput(const std::string& templateName,
                                                     const std::string& outputName) {
    std::unique_ptr<DocxDocument> doc = openTemplate(templateName);
    // Written only when complete (endDocument): a writer that fails on the way leaves the document
    // of the last run as it was.
    doc->setPath(glo().WorkDir + outputName);
    // Noted at opening, so a name in this set does not yet mean that the document was finished.
    saved_.insert(outputName);
    return doc;
}

// Differs from openOutput in its source: the document is created from one already open instead of
// from a template file.
std::unique_ptr<DocxDocument> WordExport::newOutput(const DocxDocument& model,
                                                    const std::string& outputName) {
    std::unique_ptr<DocxDocument> doc = DocxDocument::createLike(model);
    // As openOutput: written only when complete.
    doc->setPath(glo().WorkDir + outputName);
    saved_.insert(outputName);
    return doc;
}

void WordExport::WriteTable0() {
    const ShellState& g = glo();
    std::unique_ptr<DocxDocument> doc =
        openOutput(WordOutputItems[0].templateName, WordOutputItems[0].outputName);
    doc->setCellText(1, 1, 2, g.ComputedLhcName);
    doc->setCellText(2, 1, 1, g.OsnovaFlag ? "LESNÍ HOSPODÁŘSKÁ OSNOVA" : "LESNÍ HOSPODÁŘSKÝ PLÁN");
    doc->setCellText(3, 1, 2, validity());
    doc->setCellText(3, 2, 2, g.ComputedForestOffice + g.ComputedForestOffice1 + g.ComputedForestOffice2);
    doc->setCellText(3, 3, 2, g.ComputedRegion + g.ComputedRegion1);
    TitleSheetValues v = ReadTitleSheetValues();
    // These four cells keep the padding to ten characters, unlike the later ones, which go through
    // num().
    doc->setCellText(4, 2, 3, Format("%10.2f", {v.Stat}));
    doc->setCellText(4, 3, 3, Format("%10.2f", {v.Obec}));
    doc->setCellText(4, 4, 3, Format("%10.2f", {v.Prav_os}));
    doc->setCellText(4, 5, 3, Format("%10.2f", {v.Fyz_os}));
    dialogs().processMessages();
    doc->setCellText(5, 5, 1, num("%10.2f", v.LesniP));
    doc->setCellText(5, 5, 2, num("%10.2f", v.Plocha));
    doc->setCellText(5, 5, 3, num("%10.0f", v.Zasoba));
    // Without these figures the three cells stay as the template has them.
    if (std::optional<std::array<int, 3>> felling = ReadUnitMaxFelling()) {
        doc->setCellText(5, 5, 4, num("%10.0f", (*felling)[0]));
        doc->setCellText(5, 5, 5, num("%10.0f", (*felling)[1]));
        doc->setCellText(5, 5, 6, num("%10.0f", (*felling)[2]));
    }
    // Two separate fields of the total row share this one cell, as do the two added for the last
    // cell below.
    doc->setCellText(5, 5, 7, num("%10.2f", v.Plo_Sku_Pro_40N + v.Plo_Sku_Pror_N));
    doc->setCellText(5, 5, 8, num("%10.2f", v.Plo_Pror));
    doc->setCellText(5, 5, 9, num("%10.2f", v.Zal_hol + v.Zal_tez));
    endDocument(doc);
}

void WordExport::WriteTable1() {
    // The sixteen rows written, by category; the row "  " is never written.
    static const std::array<const char*, 16> kCategories = {"10",  "21a", "21b", "21c", "31a", "31b",
                                                            "31c", "32a", "32b", "32c", "32d", "32e",
                                                            "32f", "32g", "32h", "Cel"};
    const ShellState& g = glo();
    std::unique_ptr<DocxDocument> doc =
        openOutput(WordOutputItems[1].templateName, WordOutputItems[1].outputName);
    doc->setCellText(1, 1, 2, g.ComputedLhcName);
    doc->setCellText(2, 1, 2, validity());
    Table1Data data = ReadTable1Values();
    Table1Values sums{};
    // Counts the table rows passed, including the two subtotal rows, so that it runs ahead of s
    // after each subtotal.
    int offset = 0;
    for (int s = 1; s <= 16; ++s) {
        // The column before the first value: with b = 2 the values start in cell 3, with b = 3 in
        // cell 4.
        int b = (s == 1 || s == 16) ? 2 : 3;
        // Under model "8.0" the rows inside a group start one cell further left; the first row of
        // each group, s = 2 and s = 5, keeps b = 3.
        if (TableModel == "8.0" && (s == 3 || s == 4 || (s >= 6 && s <= 15))) b = 2;
        ++offset;
        // Traced: s = 1 is row 6, s = 2 to 4 are rows 7 to 9 with their subtotal in row 10, s = 5
        // to 15 are rows 11 to 21 with theirs in row 22, and s = 16 is row 23.
        int row = offset + 5;
        // A category missing from the table leaves its row as the template has it.
        if (const Table1Values* values = data.find(kCategories[s - 1])) {
            for (int c = 0; c < kTable1ValueColumns; ++c) {
                double v = (*values)[c];
                sums[c] += v;
                // Zero leaves the template's cell untouched instead of printing "0".
                if (v > 0) doc->setCellText(3, row, b + c + 1, num(kTable1ValueFormats[c], v));
            }
        }
        // Writes the subtotal below the group just ended, "21a" to "21c" or "31a" to "32h", with
        // the column shift of the group's last row.
        if (s == 4 || s == 15)
            for (int c = 0; c < kTable1ValueColumns; ++c)
                if (sums[c] > 0)
                    doc->setCellText(3, row + 1, b + c + 1, num(kTable1ValueFormats[c], sums[c]));
        // Category "10" belongs to no subtotal, so its values are dropped after s = 1, and the
        // first group's after s = 4. The total row "Cel" is read from the table and not added up
        // here.
        if (s == 1 || s == 4) sums.fill(0);
        // Steps over the subtotal row; without it the next category would overwrite it.
        if (s == 4 || s == 15) ++offset;
        dialogs().processMessages();
    }
    if (std::optional<std::array<int, 3>> felling = ReadUnitMaxFelling())
        for (int c = 0; c < 3; ++c) doc->setCellText(3, 24, c + 2, num("%9.0f", (*felling)[c]));
    endDocument(doc);
}

void WordExport::WriteTable7(bool ActualArea) {
    const ShellState& g = glo();
    std::unique_ptr<DocxDocument> doc = openOutput(templateName(7, ActualArea), outputName(7, ActualArea));
    doc->setCellText(1, 1, 2, g.ComputedLhcName);
    doc->setCellText(1, 1, 3, validity());
    std::array<FellingIndicatorSlot, 7> slots = ReadFellingIndicatorSlots(ActualArea);
    // Replaces the template's captions when this flag is set; otherwise they stay as they are.
    if (g.OdvozTezZHs) {
        doc->setCellText(3, 3, 1, "Deduktivní etát");
        doc->setCellText(3, 4, 1, "Les hospodářský\r\n");
        doc->setCellText(3, 5, 1, "Les ochranný\r\n  a zvl. určení");
        doc->setCellText(3, 9, 1, "Induktivní etát");
        doc->setCellText(3, 11, 1, "Les zvl. určení\r\n  a hospodářský");
    }
    double S = 0;
    // S is the ready stock per unit of ready area, taken from slot 2 and, if that gives 0, from
    // slot 6. A stock of 15000 on an area of 50 gives 300. The area test prevents a division by
    // zero, and with no area in either slot S stays 0.
    for (int i : {2, 6}) {
        if (S != 0) break;
        if (slots[i].fellingReadyArea > 0) S = slots[i].fellingReadyStock / slots[i].fellingReadyArea;
    }
    // Slots 0 to 2 go to rows 4 to 6 and slots 3 to 5 to rows 10 to 12. Rows 7 and 8 between them
    // take the bounds of slot 2; slot 6 has no row and serves S alone.
    static const std::array<int, 6> kRows = {4, 5, 6, 10, 11, 12};
    for (int i = 0; i < 6; ++i) {
        const FellingIndicatorSlot& s = slots[i];
        int r = kRows[i];
        doc->setCellText(3, r, 2, num("%9.2f", s.area));
        doc->setCellText(3, r, 3, num("%9.0f", s.TVUmis));
        doc->setCellText(3, r, 4, num("%9.0f", s.valueH));
        doc->setCellText(3, r, 5, num("%9.0f", s.TOUmis));
        if (i <= 2) {
            // Kept unrounded, as the bounds below are taken from it: an area of 10 with S = 300
            // gives 3000, bounded by 2400 and 3600. Rounding happens when the text is made.
            long double normalStock = static_cast<long double>(s.normalClearCutArea) * S;
            doc->setCellText(3, r, 6, num("%9.0f", s.TOZProc));
            doc->setCellText(3, r, 7, num("%9.0f", static_cast<double>(normalStock)));
            doc->setCellText(3, r, 8, num("%9.2f", s.fellingReadyArea));
            doc->setCellText(3, r, 9, num("%9.0f", s.fellingReadyStock));
            if (i == 2) {
                auto bound = [&](int row, int col, long double v) {
                    doc->setCellText(3, row, col, num("%9.0f", static_cast<double>(v)));
                };
                // Row 7 holds the lower bound and row 8 the upper one, in the column of the value
                // they belong to. Columns 3 and 4 run from the value itself to 1.2 times it,
                // column 6 from 0.9 to 1.1, column 7 from 0.8 to 1.2.
                bound(7, 3, s.TVUmis);
                bound(8, 3, 1.2L * s.TVUmis);
                bound(7, 4, s.valueH);
                bound(8, 4, 1.2L * s.valueH);
                bound(7, 6, 0.9L * s.TOZProc);
                bound(8, 6, 1.1L * s.TOZProc);
                bound(7, 7, 0.8L * normalStock);
                bound(8, 7, 1.2L * normalStock);
            }
        }
        dialogs().processMessages();
    }
    // The closing figures come from slot 2, the same slot as the bounds, except S, which may come
    // from slot 6.
    doc->setCellText(3, 14, 4, num("%9.2f", slots[2].meanRotation));
    doc->setCellText(3, 15, 4, num("%9.2f", slots[2].meanRegenerationPeriod));
    doc->setCellText(3, 17, 4, num("%9.0f", S));
    doc->setCellText(3, 18, 4, num("%9.2f", slots[2].normalClearCutArea));
    dialogs().processMessages();
    endDocument(doc);
}

} // namespace ruxa
