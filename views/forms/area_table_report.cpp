/*
 * Prints the result tables tabploch and tabplosu as three paged reports: left page, right page and
 * summary. The Open functions first run the computed check, which also loads the unit's code, name
 * and years into the shell; showPart then finds or creates the form, and PreviewPart sets the
 * captions, runs the query, builds the bands with Report and shows a modal preview. Report copies
 * captions and labels into the band lambdas, so they have to be set before it is called.
 */
#include "views/forms/area_table_report.h"

#include <QCloseEvent>
#include <QPainter>
#include <QPen>

#include "platform/format.h"
#include "state/components.h"
#include "state/shell_state.h"
#include "views/computed_check.h"
#include "views/forms/canvas_text.h"
#include "views/forms/report_canvas_kit.h"
#include "views/forms/view_errors.h"
#include "views/result_tables.h"

namespace ruxa {

// Set by showPart when it creates the form and cleared when the form closes or is destroyed, so a
// non-null value means a form not yet closed.
TFPloRep1* FPloRep1 = nullptr;

namespace {

inline constexpr ResultRecordKind kAreaTableResult{computed_record::kAreaTables, "TABPLOCH.DB"};

// The page columns' fields; acreage mode selects its fields under the area names.
const char* const kPageAreas[][2] = {{"PorPlo", "PorVymera"}, {"Plo1", "Vymera1"},    {"Plo2", "Vymera2"},
                                     {"Plo3", "Vymera3"},     {"Plo4", "Vymera4"},    {"Plo5", "Vymera5"},
                                     {"Plo6", "Vymera6"},     {"Plo7", "Vymera7"},    {"PloBe", "VymeraBe"},
                                     {"PloJOP", "VymeraJOP"}, {"CelPlo", "CelVymera"}};
// Field names used in both modes: as they stand they are the area fields, with "Vymera" in front
// the acreage fields.
const char* const kFunctions[] = {"RP", "NC", "SK", "LS", "SP", "PR", "OP",
                                  "DB", "ZC", "VP", "HP", "ZP", "NP", "DJP"};
const char* const kSumAreas[][2] = {{"PorPlo", "PorVymera"},
                                    {"Bezlesi", "BezlesiVymera"},
                                    {"Jine", "JineVymera"},
                                    {"Ostatni", "OstatniVymera"},
                                    {"Celkem", "CelkemVymera"}};

// Builds the select shared by the left and right pages. In acreage mode the area columns become
// aliases, such as "PorVymera as PorPlo" or "VymeraRP as RP", so the band code reads the same
// field names in both modes.
std::string pageSql(bool acreage) {
    auto area = [&](int i) {
        return acreage ? std::string(kPageAreas[i][1]) + " as " + kPageAreas[i][0]
                       : std::string(kPageAreas[i][0]);
    };
    std::string s = "select Podtrz, TOdd, Vlastnik, Katastr, Odd, Dil, Por, " + area(0);
    for (int i = 1; i <= 7; ++i) s += ", Kat" + std::to_string(i);
    for (int i = 1; i <= 7; ++i) s += ", " + area(i);
    s += ", KodBe, " + area(8) + ", PozBe, KodJOP, " + area(9) + ", KultJOP, PozJOP, KodOP, " + area(10);
    for (const char* f : kFunctions)
        s += acreage ? std::string(", Vymera") + f + " as " + f : std::string(", ") + f;
    return s + " from tabploch";
}

std::string sumSql(bool acreage) {
    std::string s = "select Katastr, Vlastnik, Kateg";
    for (const auto& a : kSumAreas)
        s += acreage ? std::string(", ") + a[1] + " as " + a[0] : std::string(", ") + a[0];
    return s + ", Katastr_Jmeno, Vlastnik_Jmeno from tabplosu";
}

// Texts placed in a band, in millimetres from the band's top-left corner.
void Text(const BandFrame& f, double x, double y, const std::string& text, int size = 8, bool bold = false,
          bool italic = false) {
    SetCanvasFont(f.canvas, "Arial", size, bold);
    // Has to follow SetCanvasFont, since it takes the font now on the canvas and adds the slant to
    // it.
    if (italic) {
        QFont font = f.canvas.font();
        font.setItalic(true);
        f.canvas.setFont(font);
    }
    TextOut(f.canvas, f.x(x), f.y(y), text);
}
void Right(const BandFrame& f, double x, double y, const std::string& text) {
    SetCanvasFont(f.canvas, "Arial", 8);
    TextOutRight(f.canvas, f.x(x), f.y(y), text);
}
void Centred(const BandFrame& f, double x, double y, const std::string& text, int size = 8) {
    SetCanvasFont(f.canvas, "Arial", size);
    TextOutCentred(f.canvas, f.x(x), f.y(y), text);
}
void Line(const BandFrame& f, double x1, double y1, double x2, double y2) {
    QPen pen(Qt::black);
    // A quarter of a millimetre at the canvas's resolution, but at least one pixel: at 96 dpi it
    // is about 0.94 pixel, at 600 dpi about 5.9.
    pen.setWidth(std::max(1, roundPixel(0.25 * f.pixelsPerMm)));
    f.canvas.setPen(pen);
    f.canvas.drawLine(f.x(x1), f.y(y1), f.x(x2), f.y(y2));
}
// A value with the mask "0.00", shown only when greater than zero.
void Positive(const BandFrame& f, double x, double y, db::Table& q, const char* field) {
    const double v = q.field(field).asFloat();
    if (v > 0) Right(f, x, y, formatFixed(v, 2));
}
// A null field becomes an empty string, so it prints as nothing; where the result serves as a
// group key, null and empty text fall into the same group.
std::string Field(db::Table& q, const char* name) {
    db::Field f = q.field(name);
    return f.isNull() ? std::string() : f.asString();
}

// Usable width in millimetres: the 210 mm page less the 12 mm left margin and as much on the
// right.
const double kWidth = 186;

Band PageFooter() {
    return {8, [](const BandFrame& f, db::Table&) {
                Text(f, 140, 2, "Stránka číslo:");
                Text(f, 162, 2, std::to_string(f.pageNo));
            }};
}

// The lambda holds copies of the labels and texts, so the band keeps the values from the moment it
// was built and does not touch the form while drawing. A null part, as the summary passes, becomes
// an empty string, because constructing a std::string from null is undefined.
Band UnitHeader(const TFPloRep1& form, const char* table, const char* title, const char* part) {
    const std::string code = form.LabLHC, name = form.LabNazev, validity = form.LabPlatn;
    const std::string t = table, ti = title, pa = part ? part : "";
    return {20, [=](const BandFrame& f, db::Table&) {
                Text(f, 0, 0, t, 10, true);
                Text(f, 40, 0, ti, 14, true);
                if (!pa.empty()) Text(f, 110, 1.5, pa, 10, false, true);
                Text(f, 0, 10, "LHC:", 10);
                Text(f, 12, 10, code, 10);
                Text(f, 35, 10, name, 10, true);
                Text(f, 130, 10, "Platnost:", 10);
                Text(f, 150, 10, validity, 10);
            }};
}

// The left page's columns: ends of Katastr, Vlastník, Odd; starts of Díl, Por; the categories.
const double kCategoryX = 60, kCategoryW = 18;

// Numbers the columns consecutively from `first`: the left page has 1 to 12, and the right page
// goes on from 13 to 21.
void ColumnNumbers(const BandFrame& f, double y, const std::vector<double>& centres, int first) {
    for (size_t i = 0; i < centres.size(); ++i)
        Centred(f, centres[i], y, std::to_string(first + static_cast<int>(i)));
}

} // namespace

// Both variants of the two query texts are built up front, and PreviewPart picks one by the mode.
// Qt deletes the form after it closes, so it must be created with new.
TFPloRep1::TFPloRep1() {
    entry_.emplace("TFPloRep1", this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("PLochová tabulka"));
    QPlocha = pageSql(false);
    QVymera = pageSql(true);
    QSumPlocha = sumSql(false);
    QSumVymera = sumSql(true);
}

// A closed form is deleted some time after its close, when the pointer may already hold a newer
// form; the comparison leaves that one alone.
TFPloRep1::~TFPloRep1() {
    if (FPloRep1 == this) FPloRep1 = nullptr;
}

// Gives up entry_ and the global pointer here instead of waiting for the destructor, which Qt runs
// later. With FPloRep1 null, the next showPart creates a fresh form and does not reuse one that
// awaits deletion.
void TFPloRep1::closeEvent(QCloseEvent* e) {
    reportViewErrors([this] {
        if (Query1 && Query1->active()) Query1->close();
        if (Query2 && Query2->active()) Query2->close();
    });
    entry_.reset();
    if (FPloRep1 == this) FPloRep1 = nullptr;
    e->accept();
}

// Describes the bands without reading the query; the lambdas receive the table when the pages are
// laid out and drawn. 'S' gives the summary, 'R' the right page and any other letter the left
// page. The result must outlive a preview made from it, whose placed bands point into it.
BandedReport TFPloRep1::Report(char Part) const {
    BandedReport r;
    r.pageFooter = PageFooter();
    if (Part == 'S') {
        r.pageHeader = UnitHeader(*this, "Tabulka: 9", "Sumář plochové tabulky", nullptr);
        const std::string stand = SQRLabel66;
        r.columnHeader = {12, [stand](const BandFrame& f, db::Table&) {
                              Line(f, 0, 0, kWidth, 0);
                              Text(f, 0, 3, "Katastr");
                              Text(f, 58, 3, "Vlastník");
                              Text(f, 74, 3, "Kategorie");
                              Text(f, 88, 3, stand);
                              Text(f, 112, 3, "Bezlesí");
                              Text(f, 132, 3, "Celkem");
                              // Two lines each: on one line the two captions would run together
                              // and past the rule.
                              Text(f, 152, 1, "Jiné");
                              Text(f, 152, 5, "pozemky");
                              Text(f, 170, 1, "Ostatní");
                              Text(f, 170, 5, "pozemky");
                              Line(f, 0, 11, kWidth, 11);
                          }};
        r.detail = {5, [](const BandFrame& f, db::Table& q) {
                        Text(f, 0, 0.5, Field(q, "Katastr"));
                        Text(f, 16, 0.5, Field(q, "Katastr_Jmeno"));
                        Right(f, 70, 0.5, Field(q, "Vlastnik"));
                        Text(f, 74, 0.5, Field(q, "Kateg"));
                        Positive(f, 106, 0.5, q, "PorPlo");
                        Positive(f, 126, 0.5, q, "Bezlesi");
                        Positive(f, 146, 0.5, q, "Celkem");
                        Positive(f, 166, 0.5, q, "Jine");
                        Positive(f, 186, 0.5, q, "Ostatni");
                    }};
        r.groups.push_back({[](db::Table& q) { return Field(q, "Katastr"); }, std::nullopt,
                            Band{3, [](const BandFrame& f, db::Table&) { Line(f, 0, 1.5, kWidth, 1.5); }}});
        // Returns before the Podtrz group is added below, since the summary query does not select
        // that field.
        return r;
    }
    // Both sides use equal band heights (page header 20 mm, column header 26, group header and
    // rows 5), so a record stands on the same page and at the same height on both. The body runs
    // from 56 to 279 mm: after one group header, 43 rows end at 276 mm, and a 44th would end at
    // 281 and moves to the next page. Change a height on both sides together.
    const bool left = Part != 'R';
    r.pageHeader = left ? UnitHeader(*this, "Tabulka: 8", "Plochová tabulka", "-  levá strana")
                        : UnitHeader(*this, "Tabulka: 8", "Plochová tabulka", "-  pravá strana");
    if (left) {
        const std::string stand = LQRLabel7;
        r.columnHeader = {26, [stand](const BandFrame& f, db::Table&) {
                              Line(f, 0, 0, kWidth, 0);
                              Text(f, 0, 8, "Katastr");
                              Text(f, 18, 8, "Vlastník");
                              Centred(f, 47, 8, "Označení");
                              Centred(f, 123, 1, "Pozemky určené k plnění funkcí lesa");
                              Centred(f, 123, 5.5, stand);
                              Centred(f, 123, 10, "Kategorie a subkategorie");
                              Centred(f, 123, 14, "(překryvy)");
                              Line(f, 0, 20, kWidth, 20);
                              std::vector<double> centres = {9, 26, 40, 49.5, 56.5};
                              // The seven categories fill the rest of the width, 60 + 7 * 18 = 186
                              // mm, with centres from 69 to 177 mm.
                              for (int i = 0; i < 7; ++i)
                                  centres.push_back(kCategoryX + kCategoryW * (i + 0.5));
                              ColumnNumbers(f, 21, centres, 1);
                              Line(f, 0, 25.5, kWidth, 25.5);
                          }};
        // A change of TOdd puts a line with Kat1 to Kat7 of the group's first record above its
        // rows. The line follows the key alone, so a page break inside a group does not repeat it.
        r.groups.push_back({[](db::Table& q) { return Field(q, "TOdd"); },
                            Band{5,
                                 [](const BandFrame& f, db::Table& q) {
                                     Text(f, 0, 0.5, "Kategorie a subkategorie");
                                     for (int i = 0; i < 7; ++i) {
                                         const std::string kat = "Kat" + std::to_string(i + 1);
                                         Centred(f, kCategoryX + kCategoryW * (i + 0.5), 0.5,
                                                 Field(q, kat.c_str()));
                                     }
                                 }},
                            std::nullopt});
        r.detail = {5, [](const BandFrame& f, db::Table& q) {
                        Right(f, 17, 0.5, Field(q, "Katastr"));
                        Right(f, 33, 0.5, Field(q, "Vlastnik"));
                        Right(f, 45, 0.5, Field(q, "Odd"));
                        Text(f, 47, 0.5, Field(q, "Dil"));
                        Text(f, 54, 0.5, Field(q, "Por"));
                        for (int i = 0; i < 7; ++i) {
                            const std::string plo = "Plo" + std::to_string(i + 1);
                            Positive(f, kCategoryX + kCategoryW * (i + 1) - 1, 0.5, q, plo.c_str());
                        }
                    }};
    } else {
        const std::string area = RQRLabel27, standArea = RQRLabel28, otherArea = RQRLabel41;
        r.columnHeader = {26, [=](const BandFrame& f, db::Table&) {
                              Line(f, 0, 0, kWidth, 0);
                              Centred(f, 43, 1, "Pozemky určené k plnění funkcí lesa");
                              Centred(f, 33, 5.5, "Bezlesí");
                              Text(f, 1, 10, "označení");
                              Text(f, 18, 10, area);
                              Text(f, 38, 10, "poznámka");
                              Text(f, 68, 5.5, standArea);
                              Text(f, 68, 10, "porostu");
                              Centred(f, 127, 5.5, "Jiné pozemky");
                              Text(f, 87, 10, "označení");
                              Text(f, 104, 10, otherArea);
                              Text(f, 123, 10, "kultura");
                              Text(f, 140, 10, "poznámka");
                              Text(f, 170, 5.5, "ostatní");
                              Line(f, 0, 20, kWidth, 20);
                              ColumnNumbers(f, 21, {8, 26, 51, 76, 94, 112, 130, 153, 177}, 13);
                              Line(f, 0, 25.5, kWidth, 25.5);
                          }};
        // The compartment's band without its fields keeps the rows level with the left page.
        r.groups.push_back({[](db::Table& q) { return Field(q, "TOdd"); }, Band{5, {}}, std::nullopt});
        r.detail = {5, [](const BandFrame& f, db::Table& q) {
                        // Code and note hang on the area here, so a row without PloBe leaves these
                        // columns blank. KodJOP and KultJOP below are tested by their own value,
                        // which keeps a zero code from being printed.
                        if (q.field("PloBe").asFloat() > 0) {
                            Text(f, 1, 0.5, Field(q, "KodBe"));
                            Text(f, 37, 0.5, Field(q, "PozBe"));
                        }
                        Positive(f, 35, 0.5, q, "PloBe");
                        Positive(f, 85, 0.5, q, "CelPlo");
                        if (q.field("KodJOP").asFloat() > 0) Text(f, 87, 0.5, Field(q, "KodJOP"));
                        Positive(f, 121, 0.5, q, "PloJOP");
                        if (q.field("KultJOP").asFloat() > 0) Text(f, 123, 0.5, Field(q, "KultJOP"));
                        Text(f, 139, 0.5, Field(q, "PozJOP"));
                        Text(f, 169, 0.5, Field(q, "KodOP"));
                    }};
    }
    // The computation marks in Podtrz where a rule belongs: a thin line where its value changes.
    r.groups.push_back({[](db::Table& q) { return Field(q, "Podtrz"); }, std::nullopt,
                        Band{1, [](const BandFrame& f, db::Table&) { Line(f, 0, 0.5, kWidth, 0.5); }}});
    // Podtrz is added last and so is the innermost group: its rule also appears when TOdd changes
    // while Podtrz stays the same, and after the last record.
    return r;
}

// Relies on the shell's Computed values that the check in openPart has just loaded. It ends by
// closing the form, which Qt then deletes, so callers must not go on using the form.
void TFPloRep1::PreviewPart(char Part) {
    // Read once, so that captions and query text agree; 0 means areas and any other value
    // acreages.
    const bool areas = glo().AreaTableMode == 0;
    LQRLabel7 = areas ? "Porostní půda - plocha" : "Porostní půda - výměra";
    RQRLabel27 = areas ? "plocha" : "výměra";
    RQRLabel28 = areas ? "Plocha" : "Výměra";
    RQRLabel41 = areas ? "plocha" : "výměra";
    SQRLabel66 = areas ? "Porostní plocha" : "Porostní výměra";
    const std::string& pages = areas ? QPlocha : QVymera;
    const std::string& summary = areas ? QSumPlocha : QSumVymera;
    // Bound to the member, so the table outlives the preview and closeEvent can close it. The left
    // and right pages share Query1.
    std::unique_ptr<db::Table>& query = Part == 'S' ? Query2 : Query1;
    query = ResultTables::query(Part == 'S' ? summary : pages);
    const ShellState& g = glo();
    LabPlatn = g.ComputedValidFrom + "-" + g.ComputedValidTo;
    LabLHC = g.ComputedLhcCode;
    LabNazev = g.ComputedLhcName;
    {
        // The block destroys the preview and report before close() shuts the query they read. The
        // report is declared first because the preview keeps a reference to it and locals are
        // destroyed in reverse order.
        const BandedReport report = Report(Part);
        BandedPreview preview(report, *query, windowTitle(), this);
        preview.exec();
    }
    close();
}

namespace {

bool IsAreaTableComputed() {
    return IsResultComputed(kAreaTableResult);
}

// Creates the form when none of its class exists and previews the part in it.
void showPart(char part) {
    // Reuse needs both the registered class and a set pointer; if either is missing, a new form is
    // made.
    if (!FormOfClassExists("TFPloRep1") || !FPloRep1) FPloRep1 = new TFPloRep1;
    TFPloRep1* form = FPloRep1;
    try {
        form->PreviewPart(part);
    } catch (...) {
        // PreviewPart closes the form itself when it succeeds. If the query or the layout throws,
        // the form is closed here so that none stays behind, and the error goes on to the caller.
        form->close();
        throw;
    }
}
// The check must run before show: besides refusing tables not computed for the current unit, it
// loads the code, name and years that PreviewPart puts into the labels.
void openPart(void (*show)()) {
    if (IsAreaTableComputed())
        show();
    else
        ShowNotComputedMessage();
}

void ShowAreaTableReportL() {
    showPart('L');
}
void ShowAreaTableReportR() {
    showPart('R');
}
void ShowAreaTableReportS() {
    showPart('S');
}
} // namespace

void OpenAreaTableLeftPage() {
    openPart(ShowAreaTableReportL);
}
void OpenAreaTableRightPage() {
    openPart(ShowAreaTableReportR);
}
void OpenAreaTableSummary() {
    openPart(ShowAreaTableReportS);
}

} // namespace ruxa
