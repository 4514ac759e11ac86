// The list-table grids: the afforestation form's five pages by kind of afforestation, its caption
// and reuse; a missing list table; the tending grid with the computed check of its unit; the
// column captions and the tending grid's display widths; an exclusive list table refused while
// another user holds it; and a grid's cells shown and edited by the type of their fields.

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include <QFontMetrics>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableView>

#include "platform/files.h"
#include "state/components.h"
#include "views/forms/list_grid_forms.h"
#include "views/forms_test_support.h"
#include "views/result_tables.h"

namespace ruxa {
namespace {

const char* const kAfforestation =
    "table TBHolina.DB\nfields Odd:I Dil:A1 Por:A1 Skup:A12 Zp_zal:I PlochZal:N Drev:A4 Procento:I "
    "PlochDrev:N "
    "LHC_KOD:I LHC_NAZ:A80 Platnost:A12 StareOzn:A30\n"
    "Odd | Zp_zal | PlochZal\n1 | 1 | 0,5\n2 | 4 | 1\n3 | 2 | 1,5\n4 | 3 | 2\n5 | 5 | 2,5\n6 | 5 | 3\nend\n"
    "table TBZalDre.DB\nfields DREV:A4 PlochHol:N PlochVyl:N PlochTez:N PlochCel:N LHC_NAZ:A80 LHC_KOD:I "
    "Platnost:A12 Jehl:L Kod:I ProcPloHol:N ProcPloVyl:N ProcPloTez:N ProcPloCel:N\n"
    "DREV | Kod\nSM | 1\nBK | 20\nend\n";

class ListGridForms : public testing::ResultForms {
protected:
    void TearDown() override {
        for (QWidget* w : std::initializer_list<QWidget*>{FHolina, FDuvTez, FTVychod, FMelDrev})
            if (w) w->close();
        ResultForms::TearDown();
    }
};

TEST_F(ListGridForms, AfforestationPagesFilterTheKindsAndTheFormIsReused) {
    testing::writeResultFixture(box.work, kAfforestation);
    // No computed check has run: the caption ends in an empty name.
    showResultView(ResultView::AfforestationGrid);
    ASSERT_TRUE(FHolina && FMelDrev);
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();
    EXPECT_EQ(FHolina->windowTitle(), "Zalesnění - ");
    EXPECT_FALSE(FMelDrev->isVisible());
    QTabWidget& tabs = *FHolina->TabbedNotebook1;
    ASSERT_EQ(tabs.count(), 5);
    EXPECT_EQ(tabs.tabText(tabs.currentIndex()), "Vše");
    const int rows[5] = {2, 1, 3, 6, 2}; // kinds 1 and 4, 2, 3 and 5, every record, the species
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(static_cast<QTableView*>(tabs.widget(i))->model()->rowCount(), rows[i]) << i;
    glo().ComputedLhcName = "LHC Horka";
    TFHolina* first = FHolina;
    showResultView(ResultView::AfforestationGrid);
    EXPECT_EQ(FHolina, first);
    EXPECT_EQ(FHolina->windowTitle(), "Zalesnění - LHC Horka");
    // Closing closes what the form opened; the data module stays.
    FHolina->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FMelDrev->Tb_Holina->query().active());
    EXPECT_TRUE(FormOfClassExists("TFMelDrev"));
}

TEST_F(ListGridForms, MissingTablesAndTheTendingGridsUnit) {
    showResultView(ResultView::FellingDeviationsGrid);
    showResultView(ResultView::PhenotypeClassGrid);
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Dosud nebyl proveden výpočet !!!",
                                                         "Dosud nebyl proveden výpočet !!!"}));
    EXPECT_FALSE(FDuvTez || FGenKlas);

    testing::writeResultFixture(
        box.work, "[Vypoctene LHC]\nVYCH_LHC_KOD = 210001\nVYCH_LHC_NAZ = LHC Horka\n"
                  "VYCH_LHC_OD = 2012\nVYCH_LHC_DO = 2021\n"
                  "table TABVYCHO.DB\nfields POddel:A3 Dilec:A1 Porost:A1 PorSk:A3 Etaz:A3 PloPor:N "
                  "Prorez:N Probir:N Naleh:S PocZas:S StareOzn:A30\n"
                  "POddel | PloPor\n12 | 1,5\n13 | 2\nend\n");
    showResultView(ResultView::TendingGrid);
    ASSERT_TRUE(FTVychod);
    EXPECT_EQ(FTVychod->windowTitle(), "LHC Horka");
    EXPECT_EQ(FTVychod->GridModel->rowCount(), 2);
    EXPECT_EQ(FTVychod->GridModel->data(FTVychod->GridModel->index(0, 5), Qt::DisplayRole).toString(),
              "1,50");
    closeResultView(ResultView::TendingGrid);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(FTVychod);

    dialogs.events.clear();
    glo().CurrentLhcCode = "999999";
    showResultView(ResultView::TendingGrid);
    EXPECT_EQ(dialogs.lastText(), "Dosud nebyl proveden výpočet !!!");
    EXPECT_FALSE(FTVychod);
}

TEST_F(ListGridForms, GridColumnsCarryTheirCaptionsAndTheTendingGridItsDisplayWidths) {
    testing::writeResultFixture(box.work, "[Vypoctene LHC]\nVYCH_LHC_KOD = 210001\nVYCH_LHC_NAZ = LHC "
                                          "Horka\nVYCH_LHC_OD = 2012\nVYCH_LHC_DO = 2021\n"
                                          "table TABVYCHO.DB\nfields POddel:A3 Dilec:A1 Porost:A1 PorSk:A3 "
                                          "Etaz:A3 PloPor:N Prorez:N Probir:N Naleh:S "
                                          "PocZas:S StareOzn:A30\nPOddel | PloPor\n12 | 1,5\nend\n");
    showResultView(ResultView::TendingGrid);
    ASSERT_TRUE(FTVychod);
    TFMelDrev lists;
    TFMelDrevD soil; // its table is missing: the page stays without data
    auto titles = [](QAbstractItemModel& m) {
        std::vector<std::string> out;
        for (int c = 0; c < m.columnCount(); ++c)
            out.push_back(m.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(titles(*lists.TB_DuvTO),
              (V{"Okres", "Odd", "Dil", "Por", "Skupina", "Etáž", "HS", "VEK", "Dův. těžb.", "Pl. těž.",
                 "Poznámka", "LHC_KOD", "LHC_NAZ", "Okr_nazev", "Paragraf", "Platnost", "StareOzn"}));
    EXPECT_EQ(titles(*lists.TBDuvTO_N),
              (V{"Okres", "Odd", "Dil", "Por", "Skupina", "Etáž", "HS", "Dův.těžb.", "Plo.těž.", "Poznámka",
                 "LHC_NAZ", "Okr_nazev", "VEK", "LHC_KOD", "Paragraf", "Platnost", "StareOzn", "Proc_TO"}));
    EXPECT_EQ(titles(*soil.TBVseMelDr), (V{"Okres:",
                                           "LHC_KOD",
                                           "Odd",
                                           "Díl",
                                           "Por",
                                           "Skup",
                                           "Etáž",
                                           "Skut. plocha etáže",
                                           "LHC_NAZ",
                                           "HS",
                                           "LT",
                                           "PrcZkRzh",
                                           "MZD",
                                           "MZDDleHS",
                                           "Proc_HS",
                                           "Proc_Skut",
                                           "Ploch_HS",
                                           "Ploch_Skut",
                                           "Důvod nedodržení",
                                           "PSK_P"}));
    EXPECT_EQ(titles(*FTVychod->GridModel), (V{"Oddel", "Dilec", "Porost", "PorSk", "Etaz", "PloPor",
                                               "Prorez", "Probir", "Naleh", "PocZas"}));

    // Seven digits for the areas, one for the urgency and the count, never narrower than the title;
    // kept when the table opens again.
    QTableView& grid = *FTVychod->DBGrid1;
    const int digit = QFontMetrics(grid.font()).horizontalAdvance(QLatin1Char('0'));
    FTVychod->GridModel->reopen();
    for (const auto& [column, chars] : {std::pair{5, 7}, std::pair{7, 7}, std::pair{8, 1}, std::pair{9, 1}}) {
        SCOPED_TRACE(column);
        const int title = grid.horizontalHeader()->sectionSizeHint(column);
        EXPECT_EQ(grid.columnWidth(column), std::max(chars * digit + 4, title));
    }
    EXPECT_GT(grid.columnWidth(5), grid.columnWidth(9));
}

TEST_F(ListGridForms, AnExclusiveListTableHeldElsewhereLeavesTheFormWithoutData) {
    testing::writeResultFixture(
        box.work, "table TBDuvTO.DB\nfields Okres:I Odd:I Dil:A1 Por:A1 Skup:A12 Etaz:A4 HS:I VEK:I DuvTO:I "
                  "PlochTO:N Poznamka:A100 LHC_KOD:I LHC_NAZ:A80 Okr_nazev:A80 Paragraf:A10 Platnost:A12 "
                  "StareOzn:A30\nOdd | PlochTO\n7 | 1,25\nend\n");
    showResultView(ResultView::FellingDeviationsGrid);
    ASSERT_TRUE(FDuvTez);
    EXPECT_EQ(FMelDrev->TB_DuvTO->rowCount(), 1);
    EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();
    FDuvTez->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    auto other = ResultTables::open("TBDuvTO.DB");
    showResultView(ResultView::FellingDeviationsGrid);
    ASSERT_TRUE(FDuvTez);
    EXPECT_EQ(dialogs.texts().size(), 1u); // the error box
    EXPECT_EQ(FMelDrev->TB_DuvTO->rowCount(), 0);
    other->close();
}

// Each type of field in a grid: what its cell shows and gives to edit, what a typed text stores,
// and the Czech message that refuses a text of another type, which leaves the table as it was.
TEST_F(ListGridForms, CellsAreShownAndEditedByTheTypeOfTheirField) {
    const char* const table = "table TBTYPY.DB\nfields Nazev:A10 Kod:I Mala:S Plo:N Jehl:L Den:D\n"
                              "Nazev | Kod | Mala | Plo | Jehl | Den\n"
                              "Horka | 765401 | 80 | 10,5 | true | 1.1.2024\nend\n";
    ResultGridModel m("TBTYPY.DB", {{"Nazev"}, {"Kod"}, {"Mala"}, {"Plo", 2}, {"Jehl"}, {"Den"}}, nullptr);
    struct Case {
        int column;
        const char* shown;
        const char* edited;  // the text the editor starts with
        const char* typed;   // then written over it
        const char* stored;  // shown after the edit, or
        const char* refused; // the message and the cell as it was
    };
    const Case cases[] = {
        {0, "Horka", "Horka", "Doubrava", "Doubrava", nullptr},
        {1, "765401", "765401", "80", "80", nullptr},
        {1, "765401", "765401", "8,5", nullptr, "'8,5' není celé číslo od -2147483647 do 2147483647."},
        {2, "80", "80", "40000", nullptr, "'40000' není celé číslo od -32767 do 32767."},
        {3, "10,50", "10,5", "2,5", "2,50", nullptr},
        {3, "10,50", "10,5", "deset", nullptr, "'deset' není platné číslo."},
        {4, "True", "True", "False", "False", nullptr},
        {4, "True", "True", "ano", nullptr, "'ano' není logická hodnota (True nebo False)."},
        {5, "1.1.2024", "1.1.2024", "31.12.2033", "31.12.2033", nullptr},
        {5, "1.1.2024", "1.1.2024", "zítra", nullptr, "'zítra' není platné datum."},
    };
    const std::string file = box.work + "/TBTYPY.DB";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case starts from the table as the fixture wrote it.
        m.closeQuery();
        testing::writeResultFixture(box.work, table);
        m.reopen();
        dialogs.events.clear();
        const QModelIndex cell = m.index(0, c.column);
        EXPECT_EQ(m.data(cell, Qt::DisplayRole).toString().toStdString(), c.shown);
        EXPECT_EQ(m.data(cell, Qt::EditRole).toString().toStdString(), c.edited);
        const std::string bytes = readFile(file);
        // Left as it was, the cell writes nothing.
        EXPECT_TRUE(m.setData(cell, QString::fromUtf8(c.edited), Qt::EditRole));
        EXPECT_EQ(readFile(file), bytes);
        EXPECT_EQ(m.setData(cell, QString::fromUtf8(c.typed), Qt::EditRole), c.stored != nullptr);
        if (c.stored) {
            EXPECT_TRUE(dialogs.texts().empty()) << dialogs.lastText();
            m.reopen(); // read back from the file
            EXPECT_EQ(m.data(m.index(0, c.column), Qt::DisplayRole).toString().toStdString(), c.stored);
        } else {
            EXPECT_EQ(dialogs.texts(), std::vector<std::string>{c.refused});
            EXPECT_EQ(readFile(file), bytes);
            EXPECT_EQ(m.data(cell, Qt::DisplayRole).toString().toStdString(), c.shown);
        }
    }
    m.closeQuery();
}

} // namespace
} // namespace ruxa
