/*
 * Shows the computation's list tables in grids. For most lists, one hidden form holds the models,
 * and a list form's constructor binds a grid to each model it needs and opens it; closing the form
 * closes those models, which releases the tables for the next computation. The Show functions test
 * that the table is there, make or reuse the form, and bring it to the front unless a table proved
 * damaged. The tending grid takes another path: it checks the computed record, and its table is
 * opened on each call, after the form is made.
 */
#include "views/forms/list_grid_forms.h"

#include <algorithm>
#include <utility>

#include <QCloseEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/text.h"
#include "state/components.h"
#include "state/shell_state.h"
#include "views/computed_check.h"
#include "views/forms/view_errors.h"
#include "views/result_tables.h"

namespace ruxa {

// These pointers are tested together with FormOfClassExists before use; neither is relied on
// alone.
TFMelDrev* FMelDrev = nullptr;
TFMelDrevD* FMelDrevD = nullptr;
TFDuvTez* FDuvTez = nullptr;
TFDuvTez_N* FDuvTez_N = nullptr;
TFHolina* FHolina = nullptr;
TFGenKlas* FGenKlas = nullptr;
TFTVychod* FTVychod = nullptr;

namespace {

// Fills the decimals place of a column entry that needs a title but no fixed number of decimals.
constexpr int kAll = kAllDecimals;

// Sets up a model without opening it; AddPage does that later, so the exclusive flag is in place
// by then. The parent decides the lifetime: models made by TFMelDrev outlast the list forms that
// show them.
ResultGridModel* model(const char* file, const GridColumns& columns, LiveQuery::Filter filter, bool exclusive,
                       QObject* parent) {
    auto* m = new ResultGridModel(file, columns, std::move(filter), parent);
    m->query().setExclusive(exclusive);
    return m;
}

// An entry gives the field, then its decimals, then a title where the field name is not to be the
// heading.
const GridColumns kDuvTO = {{"Okres"},
                            {"Odd"},
                            {"Dil"},
                            {"Por"},
                            {"Skup", kAll, "Skupina"},
                            {"Etaz", kAll, "Etáž"},
                            {"HS"},
                            {"VEK"},
                            {"DuvTO", kAll, "Dův. těžb."},
                            {"PlochTO", 2, "Pl. těž."},
                            {"Poznamka", kAll, "Poznámka"},
                            {"LHC_KOD"},
                            {"LHC_NAZ"},
                            {"Okr_nazev"},
                            {"Paragraf"},
                            {"Platnost"},
                            {"StareOzn"}};
const GridColumns kDuvTO_N = {{"Okres"},
                              {"Odd"},
                              {"Dil"},
                              {"Por"},
                              {"Skup", kAll, "Skupina"},
                              {"Etaz", kAll, "Etáž"},
                              {"HS"},
                              {"DuvTO", kAll, "Dův.těžb."},
                              {"PlochTO", 2, "Plo.těž."},
                              {"Poznamka", kAll, "Poznámka"},
                              {"LHC_NAZ"},
                              {"Okr_nazev"},
                              {"VEK"},
                              {"LHC_KOD"},
                              {"Paragraf"},
                              {"Platnost"},
                              {"StareOzn"},
                              {"Proc_TO"}};
const GridColumns kHolina = {{"Odd"},         {"Dil"},      {"Por"},      {"Skup"},         {"Zp_zal"},
                             {"PlochZal", 2}, {"Drev"},     {"Procento"}, {"PlochDrev", 2}, {"LHC_KOD"},
                             {"LHC_NAZ"},     {"Platnost"}, {"StareOzn"}};
const GridColumns kZalDrev = {{"DREV"},          {"PlochHol", 2},  {"PlochVyl", 2},   {"PlochTez", 2},
                              {"PlochCel", 2},   {"LHC_NAZ"},      {"LHC_KOD"},       {"Platnost"},
                              {"Jehl"},          {"Kod"},          {"ProcPloHol", 2}, {"ProcPloVyl", 2},
                              {"ProcPloTez", 2}, {"ProcPloCel", 2}};
const GridColumns kGenKL = {{"Okres"},     {"Majetek"},   {"LesObl"},    {"Drev"},     {"Odd"},
                            {"Dil"},       {"Por"},       {"Skup"},      {"Vek"},      {"GenKl"},
                            {"VybStr"},    {"Plocha", 2}, {"PlDrev", 2}, {"HospSoub"}, {"ZasobaDrev", 0},
                            {"ObnTez", 0}, {"LHC_KOD"},   {"LHC_NAZ"},   {"Platnost"}, {"StareOzn"},
                            {"LT"},        {"LVS"}};
const GridColumns kVseMelDr = {{"OKRES", kAll, "Okres:"},
                               {"LHC_KOD"},
                               {"Odd"},
                               {"Dil", kAll, "Díl"},
                               {"Por"},
                               {"Skup"},
                               {"Etaz", kAll, "Etáž"},
                               {"ETAZ_PS", 2, "Skut. plocha etáže"},
                               {"LHC_NAZ"},
                               {"HS"},
                               {"LT"},
                               {"PrcZkRzh", 2},
                               {"MZD", 2},
                               {"MZDDleHS", 2},
                               {"Proc_HS", 2},
                               {"Proc_Skut", 2},
                               {"Ploch_HS", 2},
                               {"Ploch_Skut", 2},
                               {"Poznamka", kAll, "Důvod nedodržení"},
                               {"PSK_P", 2}};

// Makes a row filter on Zp_zal: kinds({1, 4}) keeps a row with 4 and drops one with 3. An empty
// list would keep no row.
LiveQuery::Filter kinds(std::vector<int> accepted) {
    // The list is captured by value, because the filter is used long after this call has returned.
    return [accepted](db::Table& t) {
        const int64_t k = t.field("Zp_zal").asInteger();
        for (int a : accepted)
            if (k == a) return true;
        return false;
    };
}

// Makes the form that holds the models on first use, so a list form's constructor can call it
// without caring who came first.
TFMelDrev& dataModule() {
    if (!FormOfClassExists("TFMelDrev") || !FMelDrev) FMelDrev = new TFMelDrev;
    return *FMelDrev;
}

// Step 1 of every list grid: only the table file is tested, not the computed unit.
bool listTableExists(const char* file) {
    if (ResultTables::exists(file)) return true;
    ShowNotComputedMessage();
    return false;
}

// Shows one list form, in a fixed order: table file, data module, form, damage test, title. The
// form pointer is taken by reference because a new form is stored in it.
template <class Form>
void showList(Form*& form, const char* className, const char* file, bool needsDataModule) {
    if (!listTableExists(file)) return;
    if (needsDataModule) dataModule();
    // The constructor opens the tables, so a form that is reused here is only retitled and raised,
    // not read again.
    if (!FormOfClassExists(className) || !form) form = new Form;
    // Set while the constructor added its pages. Closing the form, though it was never shown,
    // still runs closeEvent and so closes the models that did open.
    if (form->TableDamaged) {
        form->close();
        return;
    }
    form->setWindowTitle(QString::fromUtf8(form->DesignedCaption) + " - " +
                         QString::fromStdString(glo().ComputedLhcName));
    form->show();
    form->raise();
}

// Does nothing when the form is not open, so callers need not ask first.
template <class Form> void closeList(Form* form, const char* className) {
    if (FormOfClassExists(className) && form) form->close();
}

} // namespace

TFMelDrev::TFMelDrev() : ViewForm("TFMelDrev", FMelDrev) {
    setWindowTitle(QStringLiteral("Zastoupení melioračních dřevin"));
    TB_DuvTO = model("TBDuvTO.DB", kDuvTO, nullptr, true, this);
    TBDuvTO_N = model("TBDuvTO_N.DB", kDuvTO_N, nullptr, true, this);
    // Shared, not exclusive: the three queries of the same form read the same file.
    Tb_Holina = model("TBHolina.DB", kHolina, nullptr, false, this);
    // The three filters share out the codes 1 to 5 without overlap: 1 and 4 here, 2 in Q_Vylep, 3
    // and 5 in Q_ZTezb. A row with another code, say 6, is seen only through the unfiltered
    // Tb_Holina.
    Q_holina = model("TBHolina.DB", kHolina, kinds({1, 4}), false, this);
    Q_Vylep = model("TBHolina.DB", kHolina, kinds({2}), false, this);
    Q_ZTezb = model("TBHolina.DB", kHolina, kinds({3, 5}), false, this);
    TB_ZalDrev = model("TBZalDre.DB", kZalDrev, nullptr, false, this);
    Tb_GenKL = model("TBGenKl.DB", kGenKL, nullptr, true, this);
}

// Builds an empty notebook; the derived constructors add the pages. DesignedCaption keeps the
// pointer, not a copy, so the caption must outlive the form, as the string literals passed here
// do.
ListGridForm::ListGridForm(const char* className, FormSlot slot, const char* caption)
    : ViewForm(className, std::move(slot)), DesignedCaption(caption) {
    setWindowTitle(QString::fromUtf8(caption));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    TabbedNotebook1 = new QTabWidget(this);
    TabbedNotebook1->setObjectName(QStringLiteral("TabbedNotebook1"));
    layout->addWidget(TabbedNotebook1);
    resize(900, 500);
}

QTableView* ListGridForm::AddPage(const char* page, const char* gridName, ResultGridModel* m) {
    auto* grid = new QTableView;
    grid->setObjectName(QString::fromUtf8(gridName));
    ShowGridModel(*grid, m);
    TabbedNotebook1->addTab(grid, QString::fromUtf8(page));
    // Noted before the opening is tried, so that closeEvent also closes a model whose opening
    // failed halfway.
    Opened.push_back(m);
    // A table another program holds open goes to the error box and the page stays without data;
    // a damaged one keeps the form from being shown.
    try {
        m->reopen();
    } catch (const std::exception& e) {
        // Gives null for an exception that is no DbError; such an error is reported and does not
        // mark the table as damaged.
        auto* d = dynamic_cast<const db::DbError*>(&e);
        if (d && d->fault == db::DbError::Fault::Unreadable) TableDamaged = true;
        reportViewError(e);
    }
    return grid;
}

// The models of TFMelDrev live on after this form, so they have to be closed here or their tables
// would stay open. Each is closed in its own reportViewErrors, so that a failure in one does not
// keep the rest open.
void ListGridForm::closeEvent(QCloseEvent* e) {
    for (ResultGridModel* m : Opened) reportViewErrors([m] { m->closeQuery(); });
    ViewForm::closeEvent(e);
}

// The model belongs to this form and not to TFMelDrev, which is why ShowSoilImprovingGrid asks for
// no data module.
TFMelDrevD::TFMelDrevD() : ListGridForm("TFMelDrevD", FMelDrevD, "Zastoupení melioračních dřevin") {
    TBVseMelDr = model("TBMelDr1.DB", kVseMelDr, nullptr, false, this);
    AddPage("Databázová tabulka", "DBVseMelDr", TBVseMelDr);
}

TFDuvTez::TFDuvTez() : ListGridForm("TFDuvTez", FDuvTez, "Mimořádné těžby") {
    AddPage("Databázová tabulka", "DB_DuvTezb", dataModule().TB_DuvTO);
}

TFDuvTez_N::TFDuvTez_N() : ListGridForm("TFDuvTez_N", FDuvTez_N, "Mimořádné těžby") {
    AddPage("Databázová tabulka", "DB_DuvTezb_N", dataModule().TBDuvTO_N);
}

// The first four pages read the same file, TBHolina.DB, three of them through a filter; the fifth
// reads TBZalDre.DB.
TFHolina::TFHolina() : ListGridForm("TFHolina", FHolina, "Zalesnění") {
    TFMelDrev& d = dataModule();
    AddPage("Holina", "DB_Holina", d.Q_holina);
    AddPage("Vylepšení", "DB_Vylep", d.Q_Vylep);
    AddPage("Z těžby", "DB_ZTezb", d.Q_ZTezb);
    AddPage("Vše", "DB_Vse", d.Tb_Holina);
    AddPage("Po dřevinách", "DB_DrevZal", d.TB_ZalDrev);
    // Counted from zero, so the form starts on "Vše", the page with the unfiltered rows.
    TabbedNotebook1->setCurrentIndex(3);
}

TFGenKlas::TFGenKlas() : ListGridForm("TFGenKlas", FGenKlas, "Genetická klasifikace") {
    AddPage("Databázová tabulka", "DB_genKlas", dataModule().Tb_GenKL);
}

// SetDisplayWidths addresses these columns by position, so adding, removing or moving one means
// changing its numbers too.
TFTVychod::TFTVychod()
    : TableGridForm("TFTVychod", FTVychod, "TABVYCHO.DB",
                    {{"POddel", kAll, "Oddel"},
                     {"Dilec"},
                     {"Porost"},
                     {"PorSk"},
                     {"Etaz"},
                     {"PloPor", 2},
                     {"Prorez", 2},
                     {"Probir", 2},
                     {"Naleh", 0},
                     {"PocZas", 0}}) {
    setWindowTitle(QStringLiteral("Minimální plošný rozsah výchovy do 40 let"));
    // A reset of the model (the table opens when the form is shown) gives the columns their
    // default widths again.
    SetDisplayWidths();
    // This form is the context object, so Qt drops the connection when the form is destroyed.
    connect(GridModel, &QAbstractItemModel::modelReset, this, [this] { SetDisplayWidths(); });
}

// Column numbers count from zero: 5 to 7 are PloPor, Prorez and Probir, 8 is Naleh and 9 is
// PocZas.
void TFTVychod::SetDisplayWidths() {
    // The areas 7 characters wide, the urgency and the count 1; no column narrower than its title.
    constexpr std::pair<int, int> kWidths[] = {{5, 7}, {6, 7}, {7, 7}, {8, 1}, {9, 1}};
    const QFontMetrics digits(DBGrid1->font());
    for (const auto& [column, chars] : kWidths) {
        // With a digit 8 pixels wide, 7 characters give 7 * 8 + 4 = 60 pixels and 1 character
        // gives 12. A title that needs 50 pixels leaves the first at 60 and widens the second to
        // 50.
        const int width = chars * digits.horizontalAdvance(QLatin1Char('0')) + 4;
        DBGrid1->setColumnWidth(column,
                                std::max(width, DBGrid1->horizontalHeader()->sectionSizeHint(column)));
    }
}

namespace {

// Asks for the computed record as well as the file, where listTableExists is content with the
// file.
bool IsTendingTableComputed() {
    return IsResultComputed({computed_record::kTending, "TABVYCHO.DB"});
}
} // namespace

void ShowSoilImprovingGrid() {
    showList(FMelDrevD, "TFMelDrevD", "TBMelDr1.DB", false);
}
void ShowFellingDeviationsGrid() {
    showList(FDuvTez, "TFDuvTez", "TBDuvTO.DB", true);
}
void ShowFellingDeviationsAllGrid() {
    showList(FDuvTez_N, "TFDuvTez_N", "TBDuvTO_N.DB", true);
}
void ShowAfforestationGrid() {
    showList(FHolina, "TFHolina", "TBHolina.DB", true);
}
void ShowPhenotypeClassGrid() {
    showList(FGenKlas, "TFGenKlas", "TBGenKl.DB", true);
}

void CloseSoilImprovingGrid() {
    closeList(FMelDrevD, "TFMelDrevD");
}
void CloseFellingDeviationsGrid() {
    closeList(FDuvTez, "TFDuvTez");
}
void CloseFellingDeviationsAllGrid() {
    closeList(FDuvTez_N, "TFDuvTez_N");
}
void CloseAfforestationGrid() {
    closeList(FHolina, "TFHolina");
}
void ClosePhenotypeClassGrid() {
    closeList(FGenKlas, "TFGenKlas");
}

// Unlike showList, this opens the table on each call, also for a form that is already there. If
// the opening fails, the form is closed and not shown.
void ShowTendingGrid() {
    if (!ComputedOrSay(IsTendingTableComputed())) return;
    if (!FormOfClassExists("TFTVychod") || !FTVychod) FTVychod = new TFTVychod;
    if (!FTVychod->OpenTable()) {
        FTVychod->close();
        return;
    }
    // Replaces the title given in the constructor with the unit's name alone.
    FTVychod->setWindowTitle(QString::fromStdString(glo().ComputedLhcName));
    FTVychod->show();
    FTVychod->raise();
}

void CloseTendingForms() {
    if (FormOfClassExists("TFTVychod") && FTVychod) FTVychod->close();
}

} // namespace ruxa
