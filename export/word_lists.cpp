// The document writers of the list reports 8 to 18, reading the list tables through their
// components. Most build a blank document from pasted copies of their template: one copy per
// section, and the template's record rows again for every further record. A cancel of the run
// ends a report after the record at hand with "Sestava je nedokončená." at its end.

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "export/docx_document.h"
#include "export/export_messages.h"
#include "export/list_tables.h"
#include "export/word_export.h"
#include "export/word_writing.h"
#include "platform/dialogs.h"
#include "platform/format.h"
#include "platform/text.h"
#include "state/shell_state.h"

namespace ruxa {

using namespace word_writing;

namespace {

constexpr int kSmall = 16; // 8 pt in half-points

// One written list report: the template copied from and the output assembled of it.
struct SectionDocument {
    // templ is open from construction, but doc is null until the writer assigns the result of
    // newOutput, which must happen before startSection, extendRows or finish. After finish both
    // are released and the object is used up.
    std::unique_ptr<DocxDocument> templ, doc;
    int sections = 0;

    // The output is made by the export's newOutput from the template.
    explicit SectionDocument(const std::string& templateName) : templ(openTemplate(templateName)) {}

    // A new section: the whole template pasted at the end, after a page break but for the first.
    int startSection() {
        // The returned section number also serves the callers as the table number in the output:
        // section 3 is filled as table 3. That holds for a template with a single table; a
        // template with more tables can only be used with one section, as WriteAfforestation does.
        ++sections;
        doc->pasteBody(*templ, sections > 1);
        return sections;
    }
    // The template's rows from firstRow to the end of its first table, appended to table k.
    void extendRows(int k, int firstRow) { doc->appendRows(k, *templ, 1, firstRow, templ->rowCount(1)); }
    void finish() {
        // The note has to be added before the save, or the stored document would not show that the
        // report was cut short.
        if (WordExportCancelled) doc->appendText(export_messages::ReportUnfinished());
        doc->save();
        doc.reset();
        templ.reset();
        dialogs().processMessages();
    }
};

// Keeps the text as the table holds it, where ListTable::text is used for cells that need it
// trimmed.
std::string raw(ListTable& t, const char* name) {
    return t.field(name).asString();
}

std::string untrimmed(const char* format, double v) {
    // The padding of the format stays in the cell text: 3.5 with "%10.2f" gives six spaces and
    // "3.50".
    return Format(format, {v});
}

// The unit's name and validity of the record in cells (1, 1) and (1, 3), as the table holds them.
void writeUnit(DocxDocument& doc, int table, ListTable& t) {
    doc.setCellText(table, 1, 1, raw(t, "LHC_NAZ"));
    doc.setCellText(table, 1, 3, raw(t, "Platnost"));
}

// Writes the listed fields as trimmed texts into consecutive cells of the row, from column 1.
void writeTexts(DocxDocument& doc, int table, int row, ListTable& t,
                std::initializer_list<const char*> fields) {
    int c = 0;
    for (const char* f : fields) doc.setCellText(table, row, ++c, t.text(f));
}

} // namespace

// Lists the records two rows at a time, the data above and the reason below, and starts a new
// section whenever the paragraph or the district name differs from the record before. Only
// neighbours are compared, so the order of the table decides the sections: a group whose records
// are scattered gets several.
void WordExport::WriteFellingDeviations(bool WithUnplaced) {
    const int item = WithUnplaced ? 11 : 10;
    // Taken before the loop because showRecordProgress overwrites progressText_; building on the
    // member itself would string the counts of all records together.
    const std::string prefix = progressText_;
    SectionDocument out(templateName(item));
    out.doc = newOutput(*out.templ, outputName(item));
    // Read from the template once, so that the replacement below starts from the original wording
    // in each section and not from a title already changed.
    const std::string templateTitle = out.templ->cellText(1, 2, 1);
    ListTable t(TBDuvTOComponent());
    t.setTableFile(WithUnplaced ? "TBDuvTO_N.DB" : "TBDuvTO.DB");
    t.open();
    const int count = t.recordCount();
    int k = 0, row = 0, record = 0;
    std::string previousKey;
    for (t.first(); !t.eof(); t.next()) {
        const std::string key = raw(t, "Paragraf") + raw(t, "Okr_nazev");
        // The test for k == 0 opens the first section even if the first key is empty and so equals
        // the initial previousKey.
        if (k == 0 || key != previousKey) {
            previousKey = key;
            k = out.startSection();
            // The pasted section already has rows 5 and 6 for its first record, so rows are added
            // only from the second record on, when row is 7.
            row = 5;
            writeUnit(*out.doc, k, t);
            out.doc->setCellText(k, 1, 5, raw(t, "Okr_nazev"));
            std::string title = templateTitle;
            const std::string phrase = "§33 odstavec 4";
            // A template title without the phrase is left as it is.
            if (size_t p = title.find(phrase); p != std::string::npos)
                title.replace(p, phrase.size(), raw(t, "Paragraf"));
            out.doc->setCellText(k, 2, 1, title);
            if (WithUnplaced) out.doc->appendCellText(k, 2, 1, " (včetně neumístěných těžeb)", false, 20);
        }
        if (row > 6) out.extendRows(k, 5);
        writeTexts(*out.doc, k, row, t, {"Odd", "Dil", "Por", "Skup", "Etaz", "HS", "VEK", "DuvTO"});
        out.doc->setCellText(k, row, 9, untrimmed("%10.2f", t.field("PlochTO").asFloat()));
        // "nil" removes the line above the data row; the row with the reason is not touched.
        out.doc->setRowBorder(k, row, DocxDocument::Side::Top, {"nil", 0});
        out.doc->setCellText(k, row + 1, 1, "Důvod:");
        out.doc->setCellFontSize(k, row + 1, 1, kSmall);
        out.doc->setCellText(k, row + 1, 2, raw(t, "Poznamka"));
        out.doc->setCellAlignment(k, row + 1, 2, "left");
        out.doc->setCellFontSize(k, row + 1, 2, kSmall);
        row += 2;
        showRecordProgress(prefix, ++record, count);
        dialogs().processMessages();
        // Tested after the message processing, where a click on the cancel button can take effect,
        // so the record at hand is complete when the loop ends.
        if (WordExportCancelled) break;
    }
    t.close();
    out.finish();
}

// Lists the records whose planned share lies below the required one, or above it with Exceeded,
// and starts a new section when OKRES changes between listed neighbours. Each listed record takes
// two rows.
void WordExport::WriteSoilImproving(bool Exceeded) {
    const int item = Exceeded ? 9 : 8;
    const std::string prefix = progressText_;
    SectionDocument out(templateName(item));
    out.doc = newOutput(*out.templ, outputName(item));
    ListTable t(TbMeldrComponent());
    t.open();
    const int count = t.recordCount();
    int k = 0, row = 0, record = 0;
    std::string previousKey;
    for (t.first(); !t.eof(); t.next(), ++record) {
        // Both shares are rounded before they are compared, so differences within the same whole
        // number do not count: 24.6 planned and 25.4 required are both 25, and the record appears
        // in neither report.
        const int64_t planned = roundHalfEvenInt(t.field("MZD").asFloat());
        const int64_t required = roundHalfEvenInt(t.field("MZDDleHS").asFloat());
        // The skip still advances record, which is counted in the loop header, so the progress
        // follows the position in the table and not the number of rows written.
        if (Exceeded ? !(planned > required) : !(planned < required)) continue;
        const std::string key = t.field("OKRES").asString();
        if (k == 0 || key != previousKey) {
            previousKey = key;
            k = out.startSection();
            // Rows 6 and 7 of the pasted section hold the first record; the second starts at row 8
            // and needs the template's rows from 6 on appended again.
            row = 6;
            if (Exceeded)
                out.doc->setCellText(k, 2, 1,
                                     "Seznam jednotek rozdělení lesa ve kterých byl překročen podíl\r"
                                     "mel. a zpev. dřevin dle přílohy č.3 vyhlášky č.83/1996 Sb.");
            writeUnit(*out.doc, k, t);
            out.doc->setCellText(k, 1, 5, raw(t, "Okr_nazev"));
        }
        if (row > 7) out.extendRows(k, 6);
        writeTexts(*out.doc, k, row, t, {"Odd", "Dil", "Por", "Skup", "Etaz"});
        out.doc->setCellText(k, row, 6, untrimmed("%10.2f", t.field("ETAZ_PS").asFloat()));
        out.doc->setCellText(k, row, 7, t.text("HS"));
        out.doc->setCellText(k, row, 8, t.text("LT"));
        // The rounded numbers of the test are written, so the two cells of a listed row always
        // differ.
        out.doc->setCellText(k, row, 9, std::to_string(required));
        out.doc->setCellText(k, row, 10, std::to_string(planned));
        out.doc->setCellText(k, row + 1, 2, raw(t, "Poznamka"));
        row += 2;
        showRecordProgress(prefix, record, count);
        dialogs().processMessages();
        if (WordExportCancelled) break;
    }
    t.close();
    out.finish();
}

// Fills one section, table 1, with the records whose Zp_zal belongs to the kind. Kind must be 0 to
// 3, as it indexes the titles and is added to item number 12.
void WordExport::WriteAfforestation(int Kind) {
    // Kind 0 has no title of its own and keeps the one in the template.
    static const char* const kTitles[4] = {nullptr, "Zalesnění holin", "Plánované vylepšení",
                                           "Zalesnění z umístěné těžby"};
    const int item = 12 + Kind;
    const std::string prefix = progressText_;
    SectionDocument out(templateName(item));
    out.doc = newOutput(*out.templ, outputName(item));
    ListTable t(TBZalesComponent());
    t.open();
    out.startSection();
    const int count = t.recordCount();
    int row = 5, record = 0;
    // The heading comes from the first record of the table, whether or not that record is listed;
    // an empty table leaves the template's heading cells.
    if (!t.eof()) {
        writeUnit(*out.doc, 1, t);
    }
    if (kTitles[Kind]) out.doc->setCellText(1, 2, 1, kTitles[Kind]);
    double total = 0;
    for (t.first(); !t.eof(); t.next()) {
        // Kind 0 takes every record, kind 1 the values 1 and 4, kind 2 the value 2, and kind 3 the
        // values 3 and 5. A record with 5 is therefore written for kinds 0 and 3.
        const int64_t manner = t.field("Zp_zal").asInteger();
        const bool written = Kind == 0 || (Kind == 1 && (manner == 1 || manner == 4)) ||
                             (Kind == 2 && manner == 2) || (Kind == 3 && (manner == 3 || manner == 5));
        if (written) {
            // Rows are appended for the first record too, so the table stays ahead of the data.
            // With a template that ends at row 5, three records fill rows 5 to 7 and row 8 remains
            // as the template has it.
            out.extendRows(1, 5);
            writeTexts(*out.doc, 1, row, t, {"Odd", "Dil", "Por", "Skup", "StareOzn", "Zp_zal"});
            // A null area leaves its cell alone and adds nothing to the total; a zero area is
            // written as 0.00.
            if (db::Field area = t.field("PlochZal"); !area.isNull()) {
                out.doc->setCellText(1, row, 7, untrimmed("%10.2f", area.asFloat()));
                total += area.asFloat();
            }
            out.doc->setCellText(1, row, 8, t.text("Drev"));
            out.doc->setCellText(1, row, 9, t.text("Procento"));
            if (db::Field area = t.field("PlochDrev"); !area.isNull())
                out.doc->setCellText(1, row, 10, untrimmed("%10.2f", area.asFloat()));
            ++row;
        }
        showRecordProgress(prefix, ++record, count);
        dialogs().processMessages();
        if (WordExportCancelled) break;
    }
    t.close();
    // After a cancel the sum would cover only part of the records, so it is left out. The sum
    // belongs in the template's second table; if there is none, the user is told, and the document
    // is still saved without it.
    if (!WordExportCancelled) {
        if (out.doc->tableCount() > 1)
            out.doc->setCellText(2, 2, 4, untrimmed("%10.2f", total));
        else
            dialogs().showMessage(export_messages::WrongTemplate(templateName(item)));
    }
    out.finish();
}

// Fills the opened template itself, with one row per record of the query and three summary rows
// below. The cancel flag is not looked at, so the report is written to its end once begun.
void WordExport::WriteAfforestationBySpecies() {
    std::unique_ptr<DocxDocument> doc = openOutput(templateName(16), outputName(16));
    ListTable q(QZalDreComponent());
    q.open();
    const int n = q.recordCount();
    // The template brings one data row, row 5, so n - 1 more are needed. With three records two
    // rows are inserted, the data fills rows 5 to 7, and everything below moves down by two.
    if (n > 1) doc->insertRowsAbove(1, 5, n - 1);
    if (!q.eof()) {
        writeUnit(*doc, 1, q);
    }
    double clearings = 0, beatingUp = 0, afterFelling = 0, total = 0, conifers = 0, broadleaves = 0;
    int r = 5;
    for (q.first(); !q.eof(); q.next(), ++r) {
        const double hol = q.field("PlochHol").asFloat(), vyl = q.field("PlochVyl").asFloat(),
                     tez = q.field("PlochTez").asFloat(), cel = q.field("PlochCel").asFloat();
        doc->setCellText(1, r, 1, raw(q, "DREV"));
        doc->setCellText(1, r, 2, num("%10.2f", hol));
        doc->setCellText(1, r, 3, num("%10.2f", vyl));
        doc->setCellText(1, r, 4, num("%10.2f", tez));
        doc->setCellText(1, r, 5, num("%10.2f", cel));
        // The share of the single row is read from the query, while the shares in the summary are
        // worked out here from the sums.
        doc->setCellText(1, r, 6, num("%10.1f", q.field("ProcPloCel").asFloat()));
        clearings += hol;
        beatingUp += vyl;
        afterFelling += tez;
        total += cel;
        (q.field("Jehl").asBoolean() ? conifers : broadleaves) += cel;
    }
    q.close();
    // An empty list keeps the template's data row, so its summary stays three rows below that.
    const int last = std::max(n, 1) + 4;
    // With three records last is 7, so the totals go into row 10, the conifers into row 11 and the
    // broadleaves into row 12.
    doc->setCellText(1, last + 3, 2, num("%10.2f", clearings));
    doc->setCellText(1, last + 3, 3, num("%10.2f", beatingUp));
    doc->setCellText(1, last + 3, 4, num("%10.2f", afterFelling));
    doc->setCellText(1, last + 3, 5, num("%10.2f", total));
    doc->setCellText(1, last + 4, 5, num("%10.2f", conifers));
    doc->setCellText(1, last + 5, 5, num("%10.2f", broadleaves));
    // Without an area there is no share to give.
    if (total != 0) {
        // The first share is 100.0 by construction; 30 of 40 conifer area gives 75.0 in the next
        // row.
        doc->setCellText(1, last + 3, 6, num("%10.1f", total / total * 100));
        doc->setCellText(1, last + 4, 6, num("%10.1f", conifers / total * 100));
        doc->setCellText(1, last + 5, 6, num("%10.1f", broadleaves / total * 100));
    }
    endDocument(doc);
}

// Checks that the table can be opened and has the needed fields before it makes any output. Each
// early return therefore leaves saved_ without this item, and the merge passes over it.
void WordExport::WritePhenotypeClasses() {
    ListTable t(TBGenetComponent());
    try {
        t.open();
    } catch (const db::DbError& e) {
        // A computation of an older version wrote no such table; one that cannot be opened (held
        // by a grid with an unsaved edit, damaged ...) is told as the table layer tells it.
        dialogs().showMessage(e.fault == db::DbError::Fault::Missing
                                  ? export_messages::PhenotypeTableOutdated()
                                  : db::userMessage(e));
        return;
    }
    // A table of an older computation lacks fields that the document reads.
    static const char* const kRead[] = {"LHC_NAZ", "Platnost", "Okres",    "Majetek",    "LesObl",
                                        "Odd",     "Dil",      "Por",      "Skup",       "StareOzn",
                                        "Drev",    "GenKl",    "Vek",      "Plocha",     "PlDrev",
                                        "LVS",     "LT",       "HospSoub", "ZasobaDrev", "ObnTez"};
    // All names are checked before newOutput, so a missing field is reported to the user once and
    // not met halfway through a document.
    const std::vector<std::string> held = t.fieldNames();
    for (const char* name : kRead)
        if (std::none_of(held.begin(), held.end(), [&](const std::string& f) { return sameText(f, name); })) {
            dialogs().showMessage(export_messages::PhenotypeTableOutdated());
            return;
        }
    const std::string prefix = progressText_;
    SectionDocument out(templateName(17));
    out.doc = newOutput(*out.templ, outputName(17));
    out.startSection();
    const int count = t.recordCount();
    int row = 5, record = 0;
    t.first();
    if (!t.eof()) {
        writeUnit(*out.doc, 1, t);
    }
    for (; !t.eof(); t.next()) {
        // As in WriteAfforestation, rows are appended ahead of each record, the first included, so
        // the template's last rows remain after the data.
        out.extendRows(1, 5);
        writeTexts(
            *out.doc, 1, row, t,
            {"Okres", "Majetek", "LesObl", "Odd", "Dil", "Por", "Skup", "StareOzn", "Drev", "GenKl", "Vek"});
        out.doc->setCellText(1, row, 12, untrimmed("%10.2f", t.field("Plocha").asFloat()));
        out.doc->setCellText(1, row, 13, untrimmed("%10.2f", t.field("PlDrev").asFloat()));
        out.doc->setCellText(1, row, 14, t.text("LVS"));
        out.doc->setCellText(1, row, 15, t.text("LT"));
        out.doc->setCellText(1, row, 16, t.text("HospSoub"));
        out.doc->setCellText(1, row, 17, std::to_string(t.field("ZasobaDrev").asInteger()));
        out.doc->setCellText(1, row, 18, std::to_string(t.field("ObnTez").asInteger()));
        // The flag is tested before the messages are processed, so a cancel taken in during one
        // record takes effect after the next one has been written.
        if (WordExportCancelled) break;
        showRecordProgress(prefix, record++, count);
        ++row;
        dialogs().processMessages();
    }
    t.close();
    out.finish();
}

// Builds one continuous table: the data rows of a compartment, its subtotal, a blank row, the next
// compartment, and a closing sum. Compartments are runs of neighbouring records with the same
// POddel, so the table has to be ordered by it.
void WordExport::WriteTending() {
    const std::string prefix = progressText_;
    SectionDocument out(templateName(18));
    out.doc = newOutput(*out.templ, outputName(18));
    DocxDocument& doc = *out.doc;
    const DocxDocument& templ = *out.templ;
    ListTable t(TBVychComponent());
    t.open();
    // Holds the compartment being summed; it changes only after that compartment's subtotal is
    // written.
    std::string key = t.eof() ? std::string() : raw(t, "POddel");
    doc.pasteTable(templ, 1);
    doc.setCellText(1, 1, 1, glo().ComputedLhcName);
    doc.setCellText(1, 1, 3, validity());
    const int count = t.recordCount();
    int row = 5, record = 0;
    struct Sums {
        double area = 0, thinning = 0, cleaning = 0;
    } compartment, grand;
    // The subtotal pattern (row 1 of the template's table 2) and an empty data row after it; the
    // pasted row takes the pattern's borders.
    auto sumRow = [&]() {
        // The order of the two appends matters: the blank row comes last, so the pattern row is
        // the one before the end, which is the row number returned.
        doc.appendRows(1, templ, 2, 1, 1);
        doc.appendRows(1, templ, 1, 5, 5);
        const int r = doc.rowCount(1) - 1;
        for (DocxDocument::Side side : {DocxDocument::Side::Bottom, DocxDocument::Side::Top})
            doc.setRowBorder(1, r, side, templ.rowBorder(2, 1, side));
        return r;
    };
    while (!WordExportCancelled && !t.eof()) {
        ++record;
        // The pasted table already has row 5 for the first record. Each later record needs one
        // more row, and row keeps step with the table only if the template's first table ends at
        // row 5.
        if (row > 5) doc.appendRows(1, templ, 1, 5, 5);
        writeTexts(doc, 1, row, t, {"Oddel", "Dilec", "Porost", "PorSk", "Etaz"});
        const double area = t.field("PloPor").asFloat(), thinning = t.field("Probir").asFloat(),
                     cleaning = t.field("Prorez").asFloat();
        doc.setCellText(1, row, 6, num("%10.2f", area));
        doc.setCellText(1, row, 7, num("%10.2f", thinning));
        doc.setCellText(1, row, 8, num("%10.2f", cleaning));
        doc.setCellText(1, row, 9, t.text("Naleh"));
        doc.setCellText(1, row, 10, t.text("PocZas"));
        compartment.area += area;
        compartment.thinning += thinning;
        compartment.cleaning += cleaning;
        // The record is advanced before the group test, so its values must be read and added to
        // the sums above this line.
        t.next();
        ++row;
        showRecordProgress(prefix, record, count);
        // An empty text stands in at the end of the table; the test below asks for eof as well, so
        // the last compartment gets its subtotal.
        const std::string next = t.eof() ? std::string() : raw(t, "POddel");
        dialogs().processMessages();
        if (!t.eof() && next == key) continue;
        const int r = sumRow();
        doc.setCellText(1, r, 2, key);
        // The subtotal row has its own cell layout: its cells 4 to 6 carry the sums of what the
        // data rows hold in cells 6 to 8.
        doc.setCellText(1, r, 4, num("%10.2f", compartment.area));
        doc.setCellText(1, r, 5, num("%10.2f", compartment.thinning));
        doc.setCellText(1, r, 6, num("%10.2f", compartment.cleaning));
        // Steps over the subtotal and the blank row. With records in rows 5 and 6 the subtotal is
        // row 7, row 8 stays blank, and the next compartment starts at row 9.
        row += 2;
        key = next;
        // grand grows only here, when a compartment is closed by its subtotal.
        grand.area += compartment.area;
        grand.thinning += compartment.thinning;
        grand.cleaning += compartment.cleaning;
        compartment = {};
    }
    t.close();
    const int c = sumRow();
    // The closing row is written after a cancel too, but is then labelled as an interim sum and
    // not as the total.
    doc.setCellText(1, c, 1, WordExportCancelled ? "Mezisoučet:" : "Celkem:");
    doc.setCellText(1, c, 4, untrimmed("%10.2f", grand.area));
    doc.setCellText(1, c, 5, untrimmed("%10.2f", grand.thinning));
    doc.setCellText(1, c, 6, untrimmed("%10.2f", grand.cleaning));
    out.finish();
}

} // namespace ruxa
