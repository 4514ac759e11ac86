#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>

#include <pugixml.hpp>

#include "export/list_tables.h"
#include "export/rtf_reports.h"
#include "fixtures/processes.h"
#include "fixtures/result_tables_fixture.h"
#include "fixtures/temp_dir.h"
#include "platform/file_rewrite.h"
#include "platform/files.h"
#include "platform/rich_text.h"
#include "platform/text.h"
#include "support/golden_file.h"
#include "views/views_test_support.h"

namespace ruxa {
namespace {

const std::string kGoldenDir = std::string(RUXA_SOURCE_DIR) + "/tests/fixtures/rtf_reports/";

const char* const kDocuments[10] = {"SMelDr.rtf",  "SDuvTO.rtf",  "SDuvTO_N.rtf", "SZales.rtf",
                                    "SHolina.rtf", "SVyleps.rtf", "SZTezby.rtf",  "SZalDr.rtf",
                                    "SGenKl.rtf",  "SVychova.rtf"};

// The page in whole millimetres: size, then the left, right, top and bottom margins.
std::string describePage(double width, double height, const double margins[4], bool landscape) {
    auto mm = [](double twips) { return std::to_string(std::lround(twips / 1440 * 25.4)); };
    std::string out = "page " + mm(width) + "x" + mm(height) + " margins";
    for (int i = 0; i < 4; ++i) out += " " + mm(margins[i]);
    return out + (landscape ? " landscape\n" : "\n");
}

std::string describePage(const RichPage& page) {
    if (page.width == 0) return "page none\n";
    const double margins[4] = {double(page.marginLeft), double(page.marginRight), double(page.marginTop),
                               double(page.marginBottom)};
    return describePage(page.width, page.height, margins, page.landscape);
}

// The first line gives the page; then one line per paragraph: alignment, tab stops, then each run as
// "size[b][u]:" and its text, cells split at the tabs by "|".
std::string describe(const RichDocument& doc) {
    std::string out = describePage(doc.page);
    for (const RichParagraph& p : doc.paragraphs) {
        out += p.centred ? "C [" : "L [";
        for (size_t i = 0; i < p.tabStops.size(); ++i) out += (i ? "," : "") + std::to_string(p.tabStops[i]);
        out += "]";
        for (const RichRun& r : p.runs) {
            out += " " + std::to_string(r.fontSize) + (r.bold ? "b" : "") + (r.underline ? "u" : "") + ":";
            for (char c : r.text) out += c == '\t' ? '|' : c;
        }
        out += "\n";
    }
    return out;
}

// The document that a saved file reads back as.
std::string describeFile(const std::string& path) {
    RichDocument doc;
    if (!ReadOwnRtf(readFile(path), doc)) return "not RTF of ours: " + path;
    return describe(doc);
}

// Adjacent runs of the same formatting as one, so that two readers that cut runs apart
// differently describe a paragraph alike.
std::string joinRuns(const std::string& described) {
    std::istringstream lines(described);
    std::string out;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("page ", 0) == 0) {
            out += line + "\n";
            continue;
        }
        size_t end = line.find(']') + 1;
        std::string joined = line.substr(0, end), format;
        size_t p = end;
        while (p < line.size()) {
            // " size[b][u]:" starts a run; its text runs to the next such start.
            size_t colon = line.find(':', p + 1);
            std::string f = line.substr(p + 1, colon - p - 1);
            size_t next = colon + 1;
            while (true) {
                next = line.find(' ', next);
                if (next == std::string::npos) break;
                size_t c = line.find(':', next + 1);
                std::string cand = c == std::string::npos ? "" : line.substr(next + 1, c - next - 1);
                if (!cand.empty() && cand.find_first_not_of("0123456789bu") == std::string::npos &&
                    std::isdigit(static_cast<unsigned char>(cand[0])))
                    break;
                ++next;
            }
            std::string text =
                line.substr(colon + 1, (next == std::string::npos ? line.size() : next) - colon - 1);
            if (f == format)
                joined += text;
            else
                joined += " " + f + ":" + text;
            format = f;
            p = next == std::string::npos ? line.size() : next;
        }
        out += joined + "\n";
    }
    return out;
}

// An ODF length ("8.2681in", "2cm") in twentieths of a point.
double odfTwips(const std::string& length) {
    if (length.empty()) return 0;
    double v = std::stod(length);
    if (length.find("cm") != std::string::npos) return v / 2.54 * 1440;
    if (length.find("mm") != std::string::npos) return v / 25.4 * 1440;
    if (length.find("pt") != std::string::npos) return v * 20;
    return v * 1440;
}

// LibreOffice's reading of a document saved as flat ODF text, in the lines of describe(): the
// page of the standard master page, the alignment and tab stops of each paragraph's style and
// each span's size, bold and underline.
std::string describeFlatOdt(const std::string& path) {
    pugi::xml_document d;
    // Spaces between elements are text here (a run of spaces is one space and a text:s).
    if (!d.load_file(path.c_str(), pugi::parse_default | pugi::parse_ws_pcdata)) return "not read: " + path;
    std::string layout = d.select_node("//style:master-page[@style:name='Standard']")
                             .node()
                             .attribute("style:page-layout-name")
                             .value();
    pugi::xml_node page =
        d.select_node(
             ("//style:page-layout[@style:name='" + layout + "']/style:page-layout-properties").c_str())
            .node();
    const double margins[4] = {odfTwips(page.attribute("fo:margin-left").value()),
                               odfTwips(page.attribute("fo:margin-right").value()),
                               odfTwips(page.attribute("fo:margin-top").value()),
                               odfTwips(page.attribute("fo:margin-bottom").value())};
    std::string out = describePage(
        odfTwips(page.attribute("fo:page-width").value()), odfTwips(page.attribute("fo:page-height").value()),
        margins, std::string_view(page.attribute("style:print-orientation").value()) == "landscape");
    struct Format {
        bool centred = false;
        std::vector<int> tabs;
        int size = 0;
        bool bold = false, underline = false;
    };
    std::map<std::string, Format> styles;
    for (pugi::xpath_node n : d.select_nodes("//office:automatic-styles/style:style")) {
        Format f;
        pugi::xml_node pp = n.node().child("style:paragraph-properties");
        f.centred = std::string_view(pp.attribute("fo:text-align").value()) == "center";
        for (pugi::xml_node t : pp.child("style:tab-stops").children("style:tab-stop")) {
            std::string pos = t.attribute("style:position").value();
            double v = std::stod(pos);
            double points = pos.find("cm") != std::string::npos ? v / 2.54 * 72 : v * 72;
            f.tabs.push_back(static_cast<int>(std::lround(points)));
        }
        pugi::xml_node tp = n.node().child("style:text-properties");
        f.size = static_cast<int>(std::lround(tp.attribute("fo:font-size").as_double()));
        f.bold = std::string_view(tp.attribute("fo:font-weight").value()) == "bold";
        f.underline = tp.attribute("style:text-underline-style") &&
                      std::string_view(tp.attribute("style:text-underline-style").value()) != "none";
        styles[n.node().attribute("style:name").value()] = f;
    }
    std::function<void(pugi::xml_node, std::string&)> text = [&](pugi::xml_node n, std::string& t) {
        for (pugi::xml_node c : n.children()) {
            std::string_view name = c.name();
            if (c.type() == pugi::node_pcdata)
                t += c.value();
            else if (name == "text:tab")
                t += '|';
            else if (name == "text:s")
                t += std::string(c.attribute("text:c") ? c.attribute("text:c").as_uint() : 1, ' ');
            else
                text(c, t);
        }
    };
    for (pugi::xpath_node n : d.select_nodes("//office:text/text:p")) {
        const Format& pf = styles[n.node().attribute("text:style-name").value()];
        out += pf.centred ? "C [" : "L [";
        for (size_t i = 0; i < pf.tabs.size(); ++i) out += (i ? "," : "") + std::to_string(pf.tabs[i]);
        out += "]";
        for (pugi::xml_node c : n.node().children()) {
            const Format& f = std::string_view(c.name()) == "text:span"
                                  ? styles[c.attribute("text:style-name").value()]
                                  : pf;
            std::string t;
            if (std::string_view(c.name()) == "text:span") {
                text(c, t);
            } else {
                pugi::xml_document holder;
                holder.append_copy(c);
                text(holder, t);
            }
            out += " " + std::to_string(f.size) + (f.bold ? "b" : "") + (f.underline ? "u" : "") + ":" + t;
        }
        out += "\n";
    }
    return out;
}

class RtfReports : public ::testing::Test {
protected:
    void SetUp() override {
        testing::writeResultFixtureFile(box.work, std::string(RUXA_SOURCE_DIR) +
                                                      "/tests/fixtures/results/list_tables.txt");
    }
    // LibreOffice's conversion of documents of the working folder into `format` ("fodt",
    // "txt:Text", "pdf"), in a new folder of the sandbox named `out`, which it returns.
    std::string convert(const std::string& format, const std::string& out,
                        const std::vector<std::string>& names) {
        const std::string dir = box.dir.mkdir(out);
        const std::string profile = box.dir.mkdir(out + "-profile");
        std::string cmd = "cd '" + box.work + "' && soffice -env:UserInstallation=file://" + profile +
                          " --headless --convert-to " + format + " --outdir '" + dir + "'";
        for (const std::string& name : names) cmd += " " + name;
        cmd += " >'" + dir + "/log' 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd << "\n" << testing::slurp(dir + "/log");
        return dir;
    }

    testing::ViewsSandbox box;
};

const std::vector<std::string> kAllDocuments(std::begin(kDocuments), std::end(kDocuments));

bool haveLibreOffice() {
    return std::system("command -v soffice >/dev/null 2>&1") == 0;
}

// The ten documents in the computation's order, read back from their files, against the golden
// dumps beside the fixture (RUXA_UPDATE_GOLDEN=1 rewrites them).
TEST_F(RtfReports, TheTenDocumentsReadBackAsTheirGoldenLines) {
    BuildAllRtfReports(box.work, "LHC Horka", "2012-2021");
    for (const char* name : kDocuments) {
        const std::string golden = kGoldenDir + std::filesystem::path(name).stem().string() + ".txt";
        EXPECT_TRUE(testing::matchesGoldenFile(describeFile(box.work + name), golden)) << name;
    }
}

TEST_F(RtfReports, EmptyTablesGiveHeadersAndZeroTotalsAndTheFellingDocumentNothing) {
    testing::writeResultFixture(box.work, R"(
table TBDuvTO.DB key 1
fields Paragraf:A20 Okres:I LHC_KOD:I Odd:I Dil:A1 Por:A1 Skup:A12 Etaz:A4 HS:I VEK:I DuvTO:I PlochTO:N Poznamka:A100 LHC_NAZ:A80 Okr_nazev:A80 Platnost:A12
Paragraf
end
table TBZalDre.DB key 1
fields DREV:A4 LHC_KOD:I LHC_NAZ:A80 PlochHol:N PlochVyl:N PlochTez:N PlochCel:N Platnost:A12 Jehl:L Kod:I ProcPloHol:N ProcPloVyl:N ProcPloTez:N ProcPloCel:N
DREV
end
table TABVYCHO.DB
fields LHC:A6 POddel:A3 Oddel:A3 Dilec:A1 Porost:A1 PorSk:A15 Etaz:A3 PloPor:N Prorez:N Probir:N Naleh:S PocZas:S
LHC
end
)");
    TFSestRTF f;
    f.BuildFellingDeviations(false);
    EXPECT_TRUE(f.RichEdit1.Document().paragraphs.empty());

    f.BuildAfforestationBySpecies();
    std::string species = describe(f.RichEdit1.Document());
    EXPECT_NE(species.find("8b:|Celkem|      0,00|      0,00|      0,00|      0,00|  0,0\n"),
              std::string::npos)
        << species;
    EXPECT_NE(species.find("8b:||||Jehličnaté|      0,00|  0,0\n"), std::string::npos) << species;
    EXPECT_NE(species.find("8b:||||Listnaté|      0,00|  0,0\n"), std::string::npos) << species;

    f.LhcName = "LHC Horka";
    f.Validity = "2012-2021";
    f.BuildTending();
    std::string tending = describe(f.RichEdit1.Document());
    EXPECT_EQ(tending.substr(tending.rfind("\n", tending.size() - 2) + 1),
              "L [10,50,80,110,160,210,260,310,360,410] 8b:|Celkem :|||||  0,00|  0,00|  0,00\n");
    EXPECT_EQ(tending.find("Celkem za oddělení"), std::string::npos);
}

TEST_F(RtfReports, SaveToDirAddsTheSeparatorAndReplacesTheFile) {
    TFSestRTF f;
    f.BuildPhenotypeClasses();
    std::string dir = box.dir.mkdir("out");
    box.dir.write("out/SGenKl.rtf", "old");
    f.SaveToDir(dir); // no trailing separator
    EXPECT_TRUE(LooksLikeRtf(readFile(dir + "/SGenKl.rtf")));
    EXPECT_NE(describeFile(dir + "/SGenKl.rtf").find("|1a|12a1|"), std::string::npos);

    // "Uložit" saves into the per-user data folder, not beside the program.
    const char* old = std::getenv("XDG_DATA_HOME");
    std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", box.dir.file("xdg").c_str(), 1);
    f.BUlozClick();
    if (old)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    EXPECT_TRUE(LooksLikeRtf(readFile(box.dir.file("xdg/ruxa/SGenKl.rtf"))));
}

// A report writer killed at its rename leaves a temporary beside the report; the next run's
// reports remove it, with the working folder spelt as the shell spells it (upper-cased).
TEST_F(RtfReports, TheReportsRemoveWhatAKilledWriterLeftInTheUpperCasedWorkingFolder) {
    auto temporaries = [&] {
        std::vector<std::string> out;
        for (const std::string& name : listFolder(box.work))
            if (name.find(".tmp-") != std::string::npos) out.push_back(name);
        return out;
    };
    pid_t child = testing::spawn([&] {
        file_faults::failNth(file_faults::Op::Rename, 1, 0);
        BuildAllRtfReports(box.work, "LHC Horka", "2012-2021");
        return 0;
    });
    ASSERT_EQ(testing::exitCode(child), 86);
    ASSERT_EQ(temporaries().size(), 1u);
    EXPECT_EQ(temporaries()[0].rfind("SMelDr.rtf.tmp-", 0), 0u) << temporaries()[0];

    BuildAllRtfReports(upperAscii(box.dir.file("data")) + "/Tabulky", "LHC Horka", "2012-2021");
    EXPECT_EQ(temporaries(), std::vector<std::string>{});
    for (const char* name : kDocuments) EXPECT_TRUE(LooksLikeRtf(readFile(box.work + name))) << name;
}

TEST_F(RtfReports, AListTableOffersOnlyItsPersistentFieldsAndRefusesAMissingOne) {
    ListTable t(TBZalesComponent());
    t.open();
    EXPECT_EQ(t.text("StareOzn"), "1a1/1");
    EXPECT_THROW(t.field("LHC_NAZ_X"), db::DbError);
    t.close();

    ListTable all(TBGenetComponent());
    all.open();
    EXPECT_EQ(all.fieldNames().size(), 22u); // no persistent list: every field of the table
    all.close();

    testing::writeResultFixture(box.work, R"(
table TABVYCHO.DB
fields LHC:A6 POddel:A3 Oddel:A3 Dilec:A1 Porost:A1 PorSk:A15 Etaz:A3 PloPor:N Prorez:N Probir:N Naleh:N PocZas:S
LHC
end
)");
    ListTable tending(TBVychComponent()); // Naleh is a number, not a small integer
    EXPECT_THROW(tending.open(), db::DbError);
    EXPECT_FALSE(tending.active());
    std::filesystem::remove(box.work + "TBHolina.DB");
    TFSestRTF f;
    EXPECT_THROW(f.BuildAfforestation(1), db::DbError);
}

// LibreOffice reads the page, sizes, bold and underlined runs, centring and tab stops of every
// document as the golden lines give them.
TEST_F(RtfReports, LibreOfficeReadsTheFormattingOfTheGoldenLines) {
    if (!haveLibreOffice()) GTEST_SKIP() << "soffice is not installed";
    BuildAllRtfReports(box.work, "LHC Horka", "2012-2021");
    const std::string out = convert("fodt", "fodt", kAllDocuments);
    for (const char* name : kDocuments) {
        std::string stem = std::filesystem::path(name).stem().string();
        EXPECT_EQ(joinRuns(describeFlatOdt(out + "/" + stem + ".fodt")),
                  joinRuns(testing::slurp(kGoldenDir + stem + ".txt")))
            << name;
    }
}

// LibreOffice opens every written document and finds its lines.
TEST_F(RtfReports, LibreOfficeOpensEveryDocument) {
    if (!haveLibreOffice()) GTEST_SKIP() << "soffice is not installed";
    BuildAllRtfReports(box.work, "LHC Horka", "2012-2021");
    const std::string out = convert("txt:Text", "txt", kAllDocuments);
    struct {
        const char* file;
        const char* shows;
    } cases[] = {
        {"SMelDr.txt", "\t1\ta\t1\t1\t1\t      3,46\t43\t5S\t      40\t      20"},
        {"SDuvTO.txt", "podle §33 odstavec 4 lesního zákona"},
        {"SDuvTO_N.txt", "(včetně neumístěných těžeb)"},
        {"SZales.txt", "\t\t\t\t\tCelkem\t\t      4,50"},
        {"SHolina.txt", "\t1\ta\t1\t1\t1a1/1\t1\t      2,50"},
        {"SVyleps.txt", "Plánované vylepšení"},
        {"SZTezby.txt", "\t\t\t\t\tCelkem\t\t      1,20"},
        {"SZalDr.txt", "\t\t\t\tJehličnaté\t      2,50\t 55,6"},
        {"SGenKl.txt", "Fenotypově hodnotné porosty"},
        {"SVychova.txt", "\tCelkem :\t\t\t\t\t  5,00\t  1,50\t  0,30"},
    };
    for (const auto& c : cases) {
        std::string t = testing::slurp(out + "/" + c.file);
        ASSERT_FALSE(t.empty()) << c.file << " was not converted: " << testing::slurp(out + "/log");
        EXPECT_NE(t.find(c.shows), std::string::npos) << c.file << " lacks " << c.shows << "\n" << t;
    }
}

// A text without its blanks and tabs.
std::string withoutSpaces(const std::string& s) {
    std::string out;
    for (char c : s)
        if (!std::isspace(static_cast<unsigned char>(c))) out += c;
    return out;
}

// The lines of a PDF's text as pdftotext lays it out, each without its blanks.
std::vector<std::string> pdfLines(const std::string& pdf) {
    std::vector<std::string> lines;
    if (std::system(("pdftotext -layout '" + pdf + "' '" + pdf + ".txt'").c_str()) != 0) {
        ADD_FAILURE() << "pdftotext (poppler-utils) failed on " << pdf;
        return lines;
    }
    std::istringstream text(testing::slurp(pdf + ".txt"));
    for (std::string line; std::getline(text, line);) lines.push_back(withoutSpaces(line));
    return lines;
}

// The one line that does not hold on its page: in the soil-improving list "plocha etáže" is
// wider than its column, as is every area under it, so the captions and the values after it fall
// a stop to the right alike and the last caption passes the line.
const char* const kPassesTheLine =
    "\tOdd\tDil\tPor\tSkup\tEtáž\tplocha etáže\tHS\tLT\t% dle vyhl.\t% dle LHP";

// Every list asks for the A4 page its stops were measured against, landscape only for the one
// whose stops pass the portrait line (the phenotype classes, stops to 549 pt). As LibreOffice
// prints them, every line of every list but the centred titles (a long one wraps as a heading
// does) stays on one line of its page.
TEST_F(RtfReports, EveryListIsOnA4AndNoLineOfItWraps) {
    BuildAllRtfReports(box.work, "LHC Horka", "2012-2021");
    const std::vector<int32_t> portrait{11906, 16838, 567, 567, 1134, 1134};
    const std::vector<int32_t> landscape{16838, 11906, 567, 567, 1134, 1134};
    const std::map<std::string, bool> isLandscape = {
        {"SMelDr.rtf", false},  {"SDuvTO.rtf", false},  {"SDuvTO_N.rtf", false}, {"SZales.rtf", false},
        {"SHolina.rtf", false}, {"SVyleps.rtf", false}, {"SZTezby.rtf", false},  {"SZalDr.rtf", false},
        {"SGenKl.rtf", true},   {"SVychova.rtf", false}};
    std::map<std::string, RichDocument> docs;
    for (const char* name : kDocuments) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(ReadOwnRtf(readFile(box.work + name), docs[name]));
        const RichPage& page = docs[name].page;
        EXPECT_EQ(std::vector<int32_t>({page.width, page.height, page.marginLeft, page.marginRight,
                                        page.marginTop, page.marginBottom}),
                  isLandscape.at(name) ? landscape : portrait);
        EXPECT_EQ(page.landscape, isLandscape.at(name));
    }

    if (!haveLibreOffice()) GTEST_SKIP() << "soffice is not installed";
    const std::string out = convert("pdf", "pdf", kAllDocuments);
    for (const char* name : kDocuments) {
        SCOPED_TRACE(name);
        const std::string pdf = out + "/" + std::filesystem::path(name).stem().string() + ".pdf";
        ASSERT_EQ(std::system(("pdfinfo '" + pdf + "' >'" + pdf + ".info' 2>&1").c_str()), 0)
            << "pdfinfo (poppler-utils) failed";
        EXPECT_NE(
            testing::slurp(pdf + ".info").find(isLandscape.at(name) ? "841.89 x 595." : "595.304 x 841.89"),
            std::string::npos)
            << testing::slurp(pdf + ".info");
        const std::vector<std::string> lines = pdfLines(pdf);
        size_t checked = 0;
        for (const RichParagraph& p : docs[name].paragraphs) {
            const std::string want = withoutSpaces(p.Text());
            if (want.empty() || p.centred || p.Text() == kPassesTheLine) continue;
            ++checked;
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                    [&](const std::string& l) { return l.find(want) != std::string::npos; }))
                << "\"" << p.Text() << "\" does not stay on one line";
        }
        EXPECT_GE(checked, 3u); // the unit, the captions and a rule at least
    }
}

// One word of a PDF as pdftotext -bbox gives it.
struct PdfWord {
    double x, y;
    std::string text;
};

std::vector<PdfWord> pdfWords(const std::string& pdf) {
    std::vector<PdfWord> words;
    if (std::system(("pdftotext -bbox '" + pdf + "' '" + pdf + ".html'").c_str()) != 0) {
        ADD_FAILURE() << "pdftotext (poppler-utils) failed on " << pdf;
        return words;
    }
    pugi::xml_document d;
    d.load_file((pdf + ".html").c_str());
    for (pugi::xpath_node n : d.select_nodes("//word"))
        words.push_back({n.node().attribute("xMin").as_double(), n.node().attribute("yMin").as_double(),
                         n.node().text().get()});
    return words;
}

// As LibreOffice prints them, each bold caption of the phenotype classes and of the afforestation
// lists starts over its own column (from its stop to the next), though "L.úřad" and "Dřevina" are
// wider than theirs.
TEST_F(RtfReports, TheCaptionsEachStartOverTheirColumn) {
    if (!haveLibreOffice()) GTEST_SKIP() << "soffice is not installed";
    BuildAllRtfReports(box.work, "LHC Horka", "2012-2021");
    const std::vector<std::string> phenotype = {
        "L.úřad",   "Majetek", "lesObl",  "Odd",      "Dil", "Por", "Skup", "St.označení", "Dřev",
        "Fenot.tř", "Věk",     "Pl.Skup", "Pl.dřev.", "LVS", "LT",  "HS",   "Zásoba",      "OT"};
    const std::vector<double> phenotypeStops = {5,   29,  75,  103, 121, 139, 157, 205, 277, 305,
                                                343, 369, 401, 435, 453, 483, 513, 549, 785};
    auto afforestation = [](const char* oldDesignation) {
        return std::vector<std::string>{
            "Odd",     "Dil", "Por", "Skup", oldDesignation, "Druh zalesnění", "Plocha zalesnění",
            "Dřevina", "v %", "ha"};
    };
    const std::vector<double> afforestationStops = {8, 30, 48, 70, 100, 170, 250, 350, 385, 420, 538};
    const struct {
        const char* file;
        std::vector<std::string> captions;
        std::vector<double> stops; // the columns' stops and the end of the line
    } cases[] = {
        {"SGenKl", phenotype, phenotypeStops},
        {"SZales", afforestation(""), afforestationStops},
        {"SHolina", afforestation("Staré ozn."), afforestationStops},
        {"SVyleps", afforestation("Staré ozn."), afforestationStops},
        {"SZTezby", afforestation(""), afforestationStops},
    };
    const std::string out =
        convert("pdf", "pdf", {"SGenKl.rtf", "SZales.rtf", "SHolina.rtf", "SVyleps.rtf", "SZTezby.rtf"});
    const double margin = 567 / 20.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::vector<PdfWord> words = pdfWords(out + "/" + c.file + ".pdf");
        auto first = std::find_if(words.begin(), words.end(),
                                  [&](const PdfWord& w) { return w.text == c.captions[0]; });
        ASSERT_NE(first, words.end());
        std::vector<PdfWord> line;
        for (const PdfWord& w : words)
            if (std::abs(w.y - first->y) < 1) line.push_back(w);
        std::sort(line.begin(), line.end(), [](const PdfWord& a, const PdfWord& b) { return a.x < b.x; });
        size_t at = 0; // the caption's first word on the printed line
        for (size_t i = 0; i < c.captions.size(); ++i) {
            if (c.captions[i].empty()) continue;
            SCOPED_TRACE(c.captions[i]);
            std::istringstream split(c.captions[i]);
            const std::vector<std::string> parts{std::istream_iterator<std::string>(split), {}};
            ASSERT_LE(at + parts.size(), line.size());
            for (size_t k = 0; k < parts.size(); ++k) EXPECT_EQ(line[at + k].text, parts[k]);
            EXPECT_GE(line[at].x - margin, c.stops[i] - 0.5);
            EXPECT_LT(line[at].x - margin, c.stops[i + 1]);
            at += parts.size();
        }
        EXPECT_EQ(at, line.size());
    }
}

} // namespace
} // namespace ruxa
