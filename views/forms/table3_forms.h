#pragma once
// Table 3 on the screen and the printer: the grids TFRuxa3D (species groups) and TFRuxa3DDet
// (single species), and the drawn form TFRuxa3 with pages 3a, 3b and 3c on three tabs, its own
// page measure and the printer's paging of long lists.

#include <array>
#include <string>
#include <vector>

#include <QImage>

#include "views/forms/table_grid_form.h"
#include "views/forms/view_form.h"
#include "views/page_measure.h"
#include "views/table3_page.h"

class QLabel;
class QPainter;
class QPushButton;
class QTabWidget;

namespace ruxa {

class TFRuxa3D : public TableGridForm {
    Q_OBJECT
public:
    explicit TFRuxa3D(bool detailed = false);
};

class TFRuxa3DDet : public TFRuxa3D {
    Q_OBJECT
public:
    TFRuxa3DDet();
};

class TFRuxa3 : public ViewForm {
    Q_OBJECT
public:
    TFRuxa3();

    // The list to show and print; counts N.
    void SetList(bool detailed);
    // Draws page 0 (3a), 1 (3b) or 2 (3c) on one canvas (the screen: one image, never broken).
    void DrawPage(QPainter& canvas, int page);
    // Prints the page of the current tab as one portrait job, breaking sheets every
    // RowsPerPageA3 rows.
    void TiskClick();
    // The same for the three pages, one job each.
    void PrintAllPages();
    void RedrawImages();

    QTabWidget* TabbedNotebook1;
    std::array<QLabel*, 3> Images{}; // Image1 .. Image3
    std::array<QImage, 3> PageImages;
    QPushButton* Tisk;
    TTableMeasure Measure;
    bool Detailed = false;
    std::string PracovniTableName = "TABULKA3.DB";
    int N = 0;

private:
    void printPages(const std::vector<int>& pages);
    void setMeasure(QPainter& canvas);
    Table3Captions captions() const;
};

extern TFRuxa3* FRuxa3;
extern TFRuxa3D* FRuxa3D;
extern TFRuxa3DDet* FRuxa3DDet;

void ShowTable3Grid(bool Detailed);
void ShowTable3(bool Detailed);
void PrintTable3(bool Detailed);
void CloseTable3Forms();

} // namespace ruxa
