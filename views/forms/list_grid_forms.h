#pragma once
// The grids of the list tables the computation writes (soil-improving species, felling deviations,
// afforestation, phenotype classes, minimum tending): TFMelDrev, never shown, holds the grid
// models of the shared datasets for as long as the program runs; each grid form binds its grids
// to them, opens them when made and closes them when closed.

#include <array>
#include <string>

#include "views/forms/result_grid.h"
#include "views/forms/table_grid_form.h"
#include "views/forms/view_form.h"

class QTabWidget;
class QTableView;

namespace ruxa {

class TFMelDrev : public ViewForm {
    Q_OBJECT
public:
    TFMelDrev();
    ResultGridModel *TB_DuvTO, *TBDuvTO_N, *Tb_Holina, *Q_holina, *Q_Vylep, *Q_ZTezb, *TB_ZalDrev, *Tb_GenKL;
};

// A list grid form: a notebook of pages, each a grid on a model of TFMelDrev (or its own).
class ListGridForm : public ViewForm {
    Q_OBJECT
public:
    ListGridForm(const char* className, FormSlot slot, const char* caption);
    // Adds a page with a grid on `model` and opens the model.
    QTableView* AddPage(const char* page, const char* gridName, ResultGridModel* model);

    QTabWidget* TabbedNotebook1;
    std::vector<ResultGridModel*> Opened;
    const char* DesignedCaption;
    // A page's table file is damaged: the form is not shown.
    bool TableDamaged = false;

protected:
    void closeEvent(QCloseEvent* e) override;
};

class TFMelDrevD : public ListGridForm {
    Q_OBJECT
public:
    TFMelDrevD();
    ResultGridModel* TBVseMelDr;
};
class TFDuvTez : public ListGridForm {
    Q_OBJECT
public:
    TFDuvTez();
};
class TFDuvTez_N : public ListGridForm {
    Q_OBJECT
public:
    TFDuvTez_N();
};
class TFHolina : public ListGridForm {
    Q_OBJECT
public:
    TFHolina();
};
class TFGenKlas : public ListGridForm {
    Q_OBJECT
public:
    TFGenKlas();
};

class TFTVychod : public TableGridForm {
    Q_OBJECT
public:
    TFTVychod();
    // The display widths of the areas (7 characters) and of the urgency and count (1).
    void SetDisplayWidths();
};

extern TFMelDrev* FMelDrev;
extern TFMelDrevD* FMelDrevD;
extern TFDuvTez* FDuvTez;
extern TFDuvTez_N* FDuvTez_N;
extern TFHolina* FHolina;
extern TFGenKlas* FGenKlas;
extern TFTVychod* FTVychod;

void ShowSoilImprovingGrid();
void ShowFellingDeviationsGrid();
void ShowFellingDeviationsAllGrid();
void ShowAfforestationGrid();
void ShowPhenotypeClassGrid();
void ShowTendingGrid();
// Each closes its grid when it is open (the recomputation rewrites the tables they hold).
void CloseSoilImprovingGrid();
void CloseFellingDeviationsGrid();
void CloseFellingDeviationsAllGrid();
void CloseAfforestationGrid();
void ClosePhenotypeClassGrid();
void CloseTendingForms();

} // namespace ruxa
