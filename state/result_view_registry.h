#pragma once
// The result views by key. Each view registers once, at start, what it can do (show, print,
// close); the main menu opens views by key, the print of all tables prints and the recomputation
// closes them by key. A key that no view answers says that nothing was computed.

#include <functional>
#include <vector>

namespace ruxa {

// One key per view the menu opens, grouped by table; the recomputation closes in this order.
enum class ResultView {
    TitleSheet,
    Table1Grid,
    Table1,
    Table2Grid,
    Table2,
    Table3Grid,
    Table3DetailGrid,
    Table3,
    Table3Detail,
    Table4Grid,
    Table4,
    Table5Grid,
    Table5,
    Table6Grid,
    Table6,
    FellingIndicators,
    AreaTableLeftPage,
    AreaTableRightPage,
    AreaTableSummary,
    SoilImprovingGrid,
    SoilImprovingShort,    // the soil-improving share not reached
    SoilImprovingExceeded, // the share exceeded
    FellingDeviationsGrid,
    FellingDeviationsAllGrid,
    FellingDeviations,
    FellingDeviationsWithUnplaced,
    AfforestationGrid,
    Afforestation,
    AfforestationClearings,
    AfforestationBeatingUp,
    AfforestationAfterFelling,
    AfforestationBySpecies,
    PhenotypeClassGrid,
    PhenotypeClass,
    TendingGrid,
    Tending,
};

// What a view can do; an empty action leaves the key's answer for a view that is not there.
struct ResultViewActions {
    std::function<void()> show = {};
    std::function<void()> print = {};
    std::function<void()> close = {}; // closes the view's forms when they are open
};

// Registers the view under its key; false (the view dropped) when the key already has one.
bool registerResultView(ResultView key, ResultViewActions actions);
// Forgets the view of a key (tests).
void removeResultView(ResultView key);
// Forgets every view.
void clearResultViews();

// Opens the view; without one, "Dosud nebyl proveden výpočet !!!".
void showResultView(ResultView key);
// Prints the view; without one, the same message, except for tables 4 and 5, which say nothing.
void printResultView(ResultView key);
// Prints the views in turn. A job the printer cannot start ends the run: the print routines say
// so once and print nothing more until the run is over.
void printResultViews(const std::vector<ResultView>& keys);
// False within a run of printResultViews once the printer could not start a job.
bool printRunGoesOn();
// Said by the print routines when the printer could not start a job; ends the run going on.
void printerCouldNotStart();
// Closes the view's forms; without one, nothing.
void closeResultView(ResultView key);
// Closes the forms of every view that can close them, in the order of the keys.
void closeResultViews();

} // namespace ruxa
