/*
 * Builds the list reports as rich text and writes them as RTF files. Each builder of TFSestRTF
 * clears the shared RichEdit1, opens its table for the length of the build, adds heading, rows and
 * totals, and leaves the target name in FileName. RichEditLines works like a pen: size, style,
 * centring and tab stops stay as set and are copied into the lines added afterwards, so the order
 * of the Set calls and Add matters. SaveToDir() writes whatever was built last, hence
 * BuildAllRtfReports() saves after every build.
 */
#include "export/rtf_reports.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/file_rewrite.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/text.h"

namespace ruxa {

// ---- the line model ----

namespace {

// A4 with side margins of 1 cm and top and bottom margins of 2 cm, in twentieths of a point: the
// page whose line the lists' stops are measured against.
constexpr int32_t kA4Short = 11906, kA4Long = 16838, kSideMargin = 567, kEndMargin = 1134;
// 11906 - 2 * 567 = 10772 twentieths, or 538.6 pt: a stop at 538 pt still fits a portrait page,
// one at 539 pt does not.
constexpr int32_t kPortraitLineWidth = kA4Short - 2 * kSideMargin;

const char* const kTab = "\t";

// Portrait, or landscape for a list too wide for a portrait page: the line of 785 pt holds the
// widest list (stops to 549 pt).
RichPage a4Page(bool landscape) {
    RichPage page;
    page.width = landscape ? kA4Long : kA4Short;
    page.height = landscape ? kA4Short : kA4Long;
    page.marginLeft = page.marginRight = kSideMargin;
    page.marginTop = page.marginBottom = kEndMargin;
    page.landscape = landscape;
    return page;
}

} // namespace

RichEditLines::RichEditLines() {
    Clear();
}

// Resets the format along with the text, because the same object serves one report after another
// and title() leaves bold switched on.
void RichEditLines::Clear() {
    doc_ = RichDocument{};
    // A word processor lays a document without a page on its own default page, where the lines
    // measured against A4 wrap.
    doc_.page = a4Page(false);
    size_ = 10;
    bold_ = underline_ = centred_ = false;
    tabs_.clear();
}

// Takes a copy of the current format, so later Set calls leave text already added as it was.
RichRun RichEditLines::run(const std::string& text) const {
    RichRun r;
    r.text = text;
    r.fontSize = size_;
    r.bold = bold_;
    r.underline = underline_;
    return r;
}

// The paragraph gets its own copy of centring and stops. The page belongs to the whole document:
// one line with a stop beyond the portrait width turns all of it to landscape, and it stays so
// until Clear(). A last stop of 549 pt gives 549 * 20 = 10980 > 10772, so landscape.
void RichEditLines::Add(const std::string& text) {
    RichParagraph& p = doc_.paragraphs.emplace_back();
    p.centred = centred_;
    p.tabStops = tabs_;
    p.runs.push_back(run(text));
    // A line whose stops pass a portrait page would wrap there, its cells off their columns.
    if (!tabs_.empty() && *std::max_element(tabs_.begin(), tabs_.end()) * 20 > kPortraitLineWidth)
        doc_.page = a4Page(true);
}

// Adds a caption line whose cells cannot run into each other. Widths are measured with the current
// size and weight, so set those first. A caption that reaches the next stop pushes that stop to
// one blank behind its end, rounded up: an end at 33.5 with a blank of 2.8 moves a stop at 30 to
// 37. The moved stop counts for the next caption, so a shift can carry on to the right.
void RichEditLines::AddCaptions(const std::vector<std::string>& captions) {
    const std::vector<int32_t> stops = tabs_;
    const double gap = RichTextWidth(" ", size_, bold_);
    double end = 0; // where the caption before ends
    std::string line;
    for (size_t i = 0; i < captions.size(); ++i) {
        // Captions beyond the last stop are still added, but without measuring.
        if (i < tabs_.size()) {
            if (i > 0 && end >= tabs_[i]) tabs_[i] = static_cast<int32_t>(std::ceil(end + gap));
            end = tabs_[i] + RichTextWidth(captions[i], size_, bold_);
        }
        line += kTab + captions[i];
    }
    Add(line);
    // The shift is for the caption line alone; the rows that follow use the stops the caller set.
    tabs_ = stops;
}

// Continues the last paragraph with a run in the current format, which allows two sizes in one
// line. The paragraph keeps the centring and stops it was added with.
void RichEditLines::Append(const std::string& text) {
    if (doc_.paragraphs.empty()) {
        Add(text);
        return;
    }
    doc_.paragraphs.back().runs.push_back(run(text));
}

// ---- the holder ----

namespace {

std::string fixed(const char* format, double v) {
    return Format(format, {v});
}

std::string whole(const char* format, int64_t v) {
    return Format(format, {v});
}

// n must not be negative: the cast to size_t would turn it into a huge length.
std::string underscores(int n) {
    return std::string(static_cast<size_t>(n), '_');
}

// Tab-separated cells, each preceded by a tab.
std::string cells(std::initializer_list<std::string> values) {
    std::string s;
    // An empty value still gets its tab, so the cells after it keep their columns.
    for (const std::string& v : values) s += kTab + v;
    return s;
}

// Opens a table for one builder and closes it however the builder ends.
class OpenTable {
public:
    // If open() throws, the destructor does not run, but ListTable::open() has then left the table
    // closed. The table must be closed beforehand, or the builder would start at the record where
    // the cursor stands.
    explicit OpenTable(ListTable& t) : t_(t) { t_.open(); }
    ~OpenTable() { t_.close(); }
    OpenTable(const OpenTable&) = delete;
    OpenTable& operator=(const OpenTable&) = delete;

private:
    ListTable& t_;
};

} // namespace

// The component functions build their statics during this constructor, so for the program's holder
// those statics are destroyed after the tables that refer to them.
TFSestRTF::TFSestRTF()
    : TbMeldr(TbMeldrComponent()), TBDuvTO(TBDuvTOComponent()), TBZales(TBZalesComponent()),
      TBGenet(TBGenetComponent()), TBVych(TBVychComponent()), QZalDre(QZalDreComponent()) {}

// The stops at 200 and 320 pt are the ones unitLine() counts on.
void TFSestRTF::SetDefaultFormat() {
    RichEdit1.SetSize(10);
    RichEdit1.SetTabs({200, 320});
}

// Takes the unit's name and validity from the current record, so it has to run before the loop
// moves on. With the office the validity stands at the first stop and the office at the second;
// without it a second tab carries the validity to the second stop. The office needs a component
// that offers Okr_nazev.
void TFSestRTF::unitLine(ListTable& t, bool withOffice) {
    std::string line =
        t.text("LHC_NAZ") + kTab + (withOffice ? "" : kTab) + "Platnost: " + t.text("Platnost");
    if (withOffice) line += std::string(kTab) + "Lesní úřad: " + t.text("Okr_nazev");
    RichEdit1.Add(line);
}

// A centred 14 pt bold title, then left-aligned 10 pt (still bold) and an empty line.
void TFSestRTF::title(const std::string& text) {
    RichEdit1.SetCentred(true);
    RichEdit1.SetSize(14);
    RichEdit1.SetStyle(true);
    RichEdit1.Add(text);
    RichEdit1.SetCentred(false);
    RichEdit1.SetSize(10);
    RichEdit1.Add("");
}

// Lists the units whose planned share of these species is below the required one, two lines per
// unit: the figures, then the reason.
void TFSestRTF::BuildSoilImproving() {
    RichEdit1.Clear();
    SetDefaultFormat();
    OpenTable open(TbMeldr);
    ListTable& t = TbMeldr;
    unitLine(t, true);
    RichEdit1.SetCentred(true);
    RichEdit1.SetSize(14);
    RichEdit1.SetStyle(true, true);
    RichEdit1.Add("Seznam jednotek rozdělení lesa ve kterých nebyl dodržen podíl");
    RichEdit1.SetStyle(true);
    RichEdit1.Add("mel. a zpev. dřevin dle přílohy č.3 vyhlášky č.83/1996 Sb.");
    RichEdit1.SetCentred(false);
    // Three wide stops for the upper caption line, which names groups of columns; the line below
    // sets the stops that the rows share.
    RichEdit1.SetTabs({30, 200, 320});
    RichEdit1.SetSize(10);
    RichEdit1.Add(cells({"Označení", "Skutečná", "Meliorační a zpevňující dřev."}));
    RichEdit1.SetTabs({10, 32, 54, 76, 190, 255, 290, 330, 390});
    RichEdit1.Add(
        cells({"Odd", "Dil", "Por", "Skup", "Etáž", "plocha etáže", "HS", "LT", "% dle vyhl.", "% dle LHP"}));
    RichEdit1.Add("");
    for (; !t.eof(); t.next()) {
        // The comparison uses the rounded percentages, the same ones that are printed. Required
        // 25.4 and planned 24.6 both become 25 and the unit is left out; planned 24.4 becomes 24
        // and the unit is listed with 25 and 24.
        int64_t required = roundHalfEvenInt(t.field("MZDDleHS").asFloat());
        int64_t planned = roundHalfEvenInt(t.field("MZD").asFloat());
        if (planned >= required) continue;
        // Back to 10 pt, as the reason line of the record before switched to 8.
        RichEdit1.SetSize(10);
        RichEdit1.Add(cells({t.text("Odd"), t.text("Dil"), t.text("Por"), t.text("Skup"), t.text("Etaz"),
                             fixed("%10.2f", t.field("ETAZ_PS").asFloat()), t.text("HS"), t.text("LT"),
                             whole("%8d", required), whole("%8d", planned)}));
        RichEdit1.SetSize(8);
        RichEdit1.Add("Důvod nedodržení:" + std::string(kTab) + t.text("Poznamka"));
        RichEdit1.Add("");
    }
    FileName = "SMelDr.rtf";
}

// Writes a full heading whenever Paragraf changes from one record to the next. Records are taken
// in table order, so a paragraph that returns later gets its heading again. An empty table gives a
// document without lines.
void TFSestRTF::BuildFellingDeviations(bool WithUnplaced) {
    RichEdit1.Clear();
    RichEdit1.SetSize(10);
    // Set on both branches and before opening: the holder is reused, so the file name of the
    // previous build would otherwise remain, and open() reads the name just once.
    TBDuvTO.setTableFile(WithUnplaced ? "TBDuvTO_N.DB" : "TBDuvTO.DB");
    OpenTable open(TBDuvTO);
    ListTable& t = TBDuvTO;
    bool first = true;
    std::string paragraph;
    for (; !t.eof(); t.next()) {
        std::string p = t.field("Paragraf").asString();
        // The flag gives the first record its heading even when its Paragraf is empty and so
        // equals the initial value of paragraph.
        if (first || p != paragraph) {
            if (!first) RichEdit1.Add("");
            // From the second heading on, the column stops of the rows are still set; the unit
            // line needs its own two.
            RichEdit1.SetTabs({200, 320});
            unitLine(t, true);
            RichEdit1.SetCentred(true);
            RichEdit1.SetSize(14);
            RichEdit1.SetStyle(true, true);
            RichEdit1.Add("Mýtní těžby vyžadující povolení orgánu státní správy lesů podle " + trim(p) +
                          " lesního zákona");
            if (WithUnplaced) {
                RichEdit1.SetSize(10);
                RichEdit1.SetStyle(false);
                // Joins the centred title line as a smaller run without bold, which is why size
                // and style change before the call and no new line is added.
                RichEdit1.Append("  (včetně neumístěných těžeb)");
            }
            RichEdit1.SetSize(10);
            RichEdit1.SetStyle(false);
            RichEdit1.SetCentred(false);
            RichEdit1.SetTabs({10, 32, 54, 76, 160, 190, 260, 310, 360});
            RichEdit1.Add(cells({"Odd", "Dil", "Por", "Skup", "Etáž", "HS", "věk", "důvod", "pl.těž.mýt"}));
            RichEdit1.SetSize(8);
            RichEdit1.Add(underscores(100));
            RichEdit1.SetSize(10);
            RichEdit1.Add("");
            paragraph = p;
            first = false;
        }
        RichEdit1.SetSize(10);
        RichEdit1.Add(
            cells({t.text("Odd"), t.text("Dil"), t.text("Por"), t.text("Skup"), t.text("Etaz"), t.text("HS"),
                   t.text("VEK"), t.text("DuvTO"), fixed("%10.2f", t.field("PlochTO").asFloat())}));
        RichEdit1.SetSize(8);
        RichEdit1.Add("Důvod:" + std::string(kTab) + t.text("Poznamka"));
        RichEdit1.Add("");
    }
    FileName = WithUnplaced ? "SDuvTO_N.rtf" : "SDuvTO.rtf";
}

// One table yields four reports: Kind picks title, file name and which Zp_zal values belong. Kind
// 0 takes every record, 1 takes values 1 and 4, 2 takes 2, and 3 takes 3 and 5.
void TFSestRTF::BuildAfforestation(int Kind) {
    static const char* const titles[4] = {"Plánované zalesnění", "Zalesnění holin", "Plánované vylepšení",
                                          "Zalesnění z umístěné těžby"};
    static const char* const files[4] = {"SZales.rtf", "SHolina.rtf", "SVyleps.rtf", "SZTezby.rtf"};
    // Keeps the index inside titles and files; a Kind out of range gives the full list.
    if (Kind < 0 || Kind > 3) Kind = 0;
    // In the other two reports the old-designation column stays as an empty cell in caption and
    // rows, so the same ten stops fit all four.
    const bool oldDesignation = Kind == 1 || Kind == 2;
    auto belongs = [Kind](const std::string& manner) {
        switch (Kind) {
        case 1:
            return manner == "1" || manner == "4";
        case 2:
            return manner == "2";
        case 3:
            return manner == "3" || manner == "5";
        default:
            return true;
        }
    };
    RichEdit1.Clear();
    SetDefaultFormat();
    OpenTable open(TBZales);
    ListTable& t = TBZales;
    unitLine(t, false);
    title(titles[Kind]);
    RichEdit1.SetTabs({8, 30, 48, 70, 100, 170, 250, 350, 385, 420});
    RichEdit1.AddCaptions({"Odd", "Dil", "Por", "Skup", oldDesignation ? "Staré ozn." : "", "Druh zalesnění",
                           "Plocha zalesnění", "Dřevina", "v %", "ha"});
    RichEdit1.SetSize(8);
    RichEdit1.Add(underscores(100));
    RichEdit1.Add("");
    // The captions are already laid out with the sixth stop at 170; from here on the values of
    // that column start at 200, further in under their long caption.
    RichEdit1.Tabs()[5] = 200;
    double sum = 0;
    for (; !t.eof(); t.next()) {
        std::string manner = t.text("Zp_zal");
        if (!belongs(manner)) continue;
        std::string line = cells({t.text("Odd"), t.text("Dil"), t.text("Por"), t.text("Skup"),
                                  oldDesignation ? t.text("StareOzn") : "", manner});
        db::Field area = t.field("PlochZal");
        // A record with PlochZal prints that area and adds it to the total. One without it prints
        // species, percentage and species area instead, behind an empty cell that skips the area
        // column; its PlochDrev stays out of the sum.
        if (!area.isNull()) {
            line += kTab + fixed("%10.2f", area.asFloat());
            sum += area.asFloat();
        } else {
            line += cells({"", t.text("Drev"), whole("%3d", t.field("Procento").asInteger()),
                           fixed("%6.2f", t.field("PlochDrev").asFloat())});
        }
        RichEdit1.Add(line);
    }
    RichEdit1.SetSize(8);
    RichEdit1.Add(underscores(100));
    // Six cells come before the sum, which puts it at the seventh stop, under the areas.
    RichEdit1.Add(cells({"", "", "", "", "Celkem", "", fixed("%10.2f", sum)}));
    FileName = files[Kind];
}

// Prints one row per species and adds up the areas while reading, then closes with the overall
// line and the conifer and broadleaf lines.
void TFSestRTF::BuildAfforestationBySpecies() {
    RichEdit1.Clear();
    SetDefaultFormat();
    OpenTable open(QZalDre);
    ListTable& t = QZalDre;
    unitLine(t, false);
    title("Zalesnění po dřevinách");
    RichEdit1.SetTabs({10, 90, 180, 270, 360, 440});
    RichEdit1.Add(cells({"Dřevina", "Holina [ha]", "Vylepšení [ha]", "Z těžby [ha]", "Celkem [ha]", "%"}));
    RichEdit1.SetSize(8);
    RichEdit1.Add(underscores(104));
    RichEdit1.Add("");
    static const char* const areas[4] = {"PlochHol", "PlochVyl", "PlochTez", "PlochCel"};
    double sums[4] = {0, 0, 0, 0};
    // The overall percentage adds up the stored ProcPloCel values, whereas the two group lines
    // work theirs out from areas, so small rounding differences between them are possible.
    double shareSum = 0, conifer = 0, broadleaf = 0;
    for (; !t.eof(); t.next()) {
        std::string line = kTab + t.text("DREV");
        for (int i = 0; i < 4; ++i) {
            double v = t.field(areas[i]).asFloat();
            sums[i] += v;
            line += kTab + fixed("%10.2f", v);
        }
        double share = t.field("ProcPloCel").asFloat();
        shareSum += share;
        line += kTab + fixed("%5.1f", share);
        (t.field("Jehl").asBoolean() ? conifer : broadleaf) += t.field("PlochCel").asFloat();
        RichEdit1.Add(line);
    }
    RichEdit1.SetSize(8);
    RichEdit1.Add(underscores(104));
    RichEdit1.Add("");
    RichEdit1.Add(cells({"Celkem", fixed("%10.2f", sums[0]), fixed("%10.2f", sums[1]),
                         fixed("%10.2f", sums[2]), fixed("%10.2f", sums[3]), fixed("%5.1f", shareSum)}));
    auto groupLine = [&](const char* label, double value) {
        // Share of the total area sums[3]: 30 ha out of 40 ha gives 75.0. A total of zero gives 0
        // instead of a division by zero. The three empty cells put the value under the total
        // column and the share under the percentages.
        double share = sums[3] > 0 ? value / sums[3] * 100 : 0;
        RichEdit1.Add("");
        RichEdit1.Add(cells({"", "", "", label, fixed("%10.2f", value), fixed("%5.1f", share)}));
    };
    groupLine("Jehličnaté", conifer);
    groupLine("Listnaté", broadleaf);
    FileName = "SZalDr.rtf";
}

// Reads a component without a field list, so a column missing from the file is first noticed at
// the access that names it.
void TFSestRTF::BuildPhenotypeClasses() {
    RichEdit1.Clear();
    SetDefaultFormat();
    OpenTable open(TBGenet);
    ListTable& t = TBGenet;
    unitLine(t, false);
    title("Fenotypově hodnotné porosty");
    // Built from column widths: 5, 29, 75, 103 and so on up to 549, giving 18 stops for 18 cells.
    // Widening one column shifts those behind it. The last stop is past the portrait width, so
    // this report comes out in landscape.
    std::vector<int32_t> stops{5};
    for (int step : {24, 46, 28, 18, 18, 18, 48, 72, 28, 38, 26, 32, 34, 18, 30, 30, 36})
        stops.push_back(stops.back() + step);
    RichEdit1.SetTabs(stops);
    // The size goes before the captions because AddCaptions() measures with it.
    RichEdit1.SetSize(8);
    RichEdit1.AddCaptions({"L.úřad", "Majetek", "lesObl", "Odd", "Dil", "Por", "Skup", "St.označení", "Dřev",
                           "Fenot.tř", "Věk", "Pl.Skup", "Pl.dřev.", "LVS", "LT", "HS", "Zásoba", "OT"});
    RichEdit1.Add(underscores(127));
    RichEdit1.Add("");
    for (; !t.eof(); t.next()) {
        // Drops blanks inside the value as well, where text() removes just the outer ones: "12 a"
        // is printed as "12a".
        std::string group;
        for (char c : t.text("Skup"))
            if (c != ' ') group += c;
        RichEdit1.Add(cells({t.text("Okres"), t.text("Majetek"), t.text("LesObl"), t.text("Odd"),
                             t.text("Dil"), t.text("Por"), group, t.text("StareOzn"), t.text("Drev"),
                             t.text("GenKl"), t.text("Vek"), fixed("%6.2f", t.field("Plocha").asFloat()),
                             fixed("%6.2f", t.field("PlDrev").asFloat()), t.text("LVS"), t.text("LT"),
                             t.text("HospSoub"), whole("%6d", t.field("ZasobaDrev").asInteger()),
                             whole("%4d", t.field("ObnTez").asInteger())}));
    }
    FileName = "SGenKl.rtf";
}

// Prints the rows with a subtotal after each run of equal POddel values and a grand total at the
// end. LhcName and Validity must be set beforehand, as the table's component offers neither.
void TFSestRTF::BuildTending() {
    RichEdit1.Clear();
    SetDefaultFormat();
    OpenTable open(TBVych);
    ListTable& t = TBVych;
    // Same layout as unitLine() without the office: two tabs carry the validity to the second
    // stop.
    RichEdit1.Add(LhcName + kTab + kTab + "Platnost: " + Validity);
    title("Minimální plošný rozsah výchovy do 40 let");
    RichEdit1.SetTabs({10, 50, 80, 110, 160, 210, 260, 310, 360, 410});
    RichEdit1.SetSize(8);
    RichEdit1.Add(cells({"Oddělení", "Dílec", "Porost", "Porostní", "Etáž", "Plocha", "Plocha", "Plocha",
                         "Naléhavost", "Počet"}));
    RichEdit1.Add(cells({"", "", "", "skupina", "", "por.skup.", "probírky", "prořezávky", "", "zásahů"}));
    RichEdit1.Add(underscores(100));
    RichEdit1.Add("");
    // Leaves a cell blank for amounts that would print as 0.00, such as 0.004; negative ones are
    // blank too. The totals go through fixed() and do show zeros.
    auto area = [](double v) { return v < 0.005 ? std::string() : fixed("%6.2f", v); };
    // Follows the captions, thinning before clearing, and not the component's field order, which
    // has Prorez before Probir. Both sum arrays use the same index.
    static const char* const areas[3] = {"PloPor", "Probir", "Prorez"};
    std::string compartment = t.text("POddel");
    double compartmentSums[3] = {0, 0, 0}, sums[3] = {0, 0, 0};
    while (!t.eof()) {
        std::string line =
            cells({t.text("Oddel"), t.text("Dilec"), t.text("Porost"), t.text("PorSk"), t.text("Etaz")});
        for (int i = 0; i < 3; ++i) {
            double v = t.field(areas[i]).asFloat();
            compartmentSums[i] += v;
            sums[i] += v;
            line += kTab + area(v);
        }
        line += cells({t.text("Naleh"), t.text("PocZas")});
        RichEdit1.Add(line);
        // Moves on before testing for a group end, so the test sees the following record while
        // compartment still names the group just finished.
        t.next();
        // The end is tested first, so no field is read past the last record, and the last group
        // gets its subtotal as well. Grouping relies on records of one compartment standing
        // together; a compartment split in the table gets several subtotals.
        if (t.eof() || t.text("POddel") != compartment) {
            RichEdit1.SetSize(8);
            RichEdit1.Add(std::string(196, '.'));
            RichEdit1.SetSize(10);
            RichEdit1.Add(cells({"Celkem za oddělení:", compartment, "", fixed("%6.2f", compartmentSums[0]),
                                 fixed("%6.2f", compartmentSums[1]), fixed("%6.2f", compartmentSums[2])}));
            // Back to 8 pt for the rows of the next compartment, after the subtotal in 10 pt.
            RichEdit1.SetSize(8);
            RichEdit1.Add(underscores(84));
            if (!t.eof()) RichEdit1.Add("");
            // Reset for the next group; sums runs on for the grand total.
            compartmentSums[0] = compartmentSums[1] = compartmentSums[2] = 0;
            if (!t.eof()) compartment = t.text("POddel");
        }
    }
    RichEdit1.SetSize(8);
    RichEdit1.Add(underscores(98));
    // The label and four empty cells fill the first five columns, so the three sums start at the
    // sixth stop, under the group area.
    RichEdit1.Add(
        cells({"Celkem :", "", "", "", "",
               fixed("%6.2f", sums[0]) + kTab + fixed("%6.2f", sums[1]) + kTab + fixed("%6.2f", sums[2])}));
    FileName = "SVychova.rtf";
}

// Needs a builder to have run first: both the content and FileName come from the last one. Dir may
// be given with or without its trailing separator.
void TFSestRTF::SaveToDir(const std::string& Dir) {
    // What a killed writer of this report left goes before the new one is written.
    StagedFile file(includeTrailingSeparator(Dir) + FileName);
    file.write(WriteRtf(RichEdit1.Document()));
    file.commit();
}

void TFSestRTF::BUlozClick() {
    SaveToDir(userDataDir());
}

namespace {
// The holder of the program, made on first use and living until the program ends.
TFSestRTF& FSestRTF() {
    static TFSestRTF form;
    return form;
}
} // namespace

// Builds and saves the ten reports in turn with the one holder. An exception from a builder or
// from saving ends the run and goes to the caller; the files saved before it remain and the later
// reports are not made.
void BuildAllRtfReports(const std::string& Dir, const std::string& LhcName, const std::string& Validity) {
    TFSestRTF& f = FSestRTF();
    const std::function<void()> builders[] = {
        [&] { f.BuildSoilImproving(); },
        [&] { f.BuildFellingDeviations(false); },
        [&] { f.BuildFellingDeviations(true); },
        [&] { f.BuildAfforestation(0); },
        [&] { f.BuildAfforestation(1); },
        [&] { f.BuildAfforestation(2); },
        [&] { f.BuildAfforestation(3); },
        [&] { f.BuildAfforestationBySpecies(); },
        [&] { f.BuildPhenotypeClasses(); },
        [&] {
            // Handed over before the build, because BuildTending() puts them in its very first
            // line.
            f.LhcName = LhcName;
            f.Validity = Validity;
            f.BuildTending();
        },
    };
    // Each builder clears the document and sets a different FileName, so saving has to follow at
    // once, and no report overwrites another.
    for (const auto& build : builders) {
        build();
        f.SaveToDir(Dir);
    }
}

} // namespace ruxa
