#pragma once
// Tables 4, 5 and 6 on the screen and the printer: the grids TFRuxa4D, TFRuxa5D and TFRuxa6D over
// their tables, the drawn one-page forms TFRuxa4 and TFRuxa5 with their own page measure, and the
// data form TFRuxa6 that holds table 6 and its column sums for the document writer.

#include <memory>

#include "platform/db/db.h"
#include "views/forms/table_grid_form.h"
#include "views/forms/view_form.h"
#include "views/page_measure.h"
#include "views/table5_page.h"

class QPainter;
class QPushButton;

namespace ruxa {

class TFRuxa4D : public TableGridForm {
    Q_OBJECT
public:
    TFRuxa4D();
};
class TFRuxa5D : public TableGridForm {
    Q_OBJECT
public:
    TFRuxa5D();
};
class TFRuxa6D : public TableGridForm {
    Q_OBJECT
public:
    TFRuxa6D();
};

// The drawn page of table 4 or 5: the image is 52 (table 4) or 66 (table 5) text lines high and
// √2 times as wide; the print is one portrait page.
class CategoryPageForm : public PageViewForm {
    Q_OBJECT
public:
    CategoryPageForm(const char* className, FormSlot slot, int imageLines);
    virtual void Draw(QPainter& canvas) = 0;
    void RedrawImage();
    void PrintClick();

    QPushButton* PrintButton;
    TTableMeasure Measure;

protected:
    void setMeasure(QPainter& canvas);
    CategoryPageCaptions captions() const;

private:
    int imageLines_;
};

class TFRuxa4 : public CategoryPageForm {
    Q_OBJECT
public:
    TFRuxa4();
    void Draw(QPainter& canvas) override { DrawTable4(canvas); }
    void DrawTable4(QPainter& canvas);
    void TiskClick() { PrintClick(); }
};

class TFRuxa5 : public CategoryPageForm {
    Q_OBJECT
public:
    TFRuxa5();
    void Draw(QPainter& canvas) override { DrawTable5(canvas); }
    // Reads every cell afresh (all start at zero) and draws the page.
    void DrawTable5(QPainter& canvas);
    void BitBtn1Click() { PrintClick(); }
    Table5Cells Cells;
};

// Never shown: table 6 with its display formats, and the column sums.
class TFRuxa6 : public ViewForm {
    Q_OBJECT
public:
    TFRuxa6();
    // Opens the table; the six area fields then show two decimals (`DisplayDecimals`).
    db::Table& OpenPracovni();
    std::unique_ptr<db::Table> Qcelkem();

    std::unique_ptr<db::Table> Pracovni;
    std::vector<std::pair<std::string, int>> DisplayDecimals; // field, decimals; set after each open
};

extern TFRuxa4* FRuxa4;
extern TFRuxa4D* FRuxa4D;
extern TFRuxa5* FRuxa5;
extern TFRuxa5D* FRuxa5D;
extern TFRuxa6* FRuxa6;
extern TFRuxa6D* FRuxa6D;

void ShowTable4Grid();
void ShowTable4();
void PrintTable4();
void CloseTable4Forms();
void ShowTable5Grid();
void ShowTable5();
void PrintTable5();
void CloseTable5Forms();
void ShowTable6Grid();
void CloseTable6Forms();

} // namespace ruxa
