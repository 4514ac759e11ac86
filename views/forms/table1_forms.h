#pragma once
// Table 1 on the screen and the printer: the drawn form TFRuxa1 with its page image and print
// button, the editable grid TFRuxa1D, and the entry points the main menu calls. Each form exists
// at most once, is kept in its global reference and frees itself when closed.

#include <memory>
#include <optional>

#include <QAbstractTableModel>
#include <QImage>
#include <QWidget>

#include "state/forms/form_kit.h"
#include "views/forms/result_grid.h"
#include "views/forms/table_grid_form.h"
#include "views/forms/view_form.h"
#include "views/live_query.h"
#include "views/page_measure.h"

class QLabel;
class QPainter;
class QPushButton;
class QScrollArea;
class QTableView;
class QToolButton;

namespace ruxa {

class TFRuxa1 : public PageViewForm {
    Q_OBJECT
public:
    TFRuxa1();

    // Reads "TABULKA1.DB" and the unit header and draws the page on any painter.
    void DrawTable1(QPainter& canvas);
    // Reads "TABULKAE.DB" and draws table 7 on any painter; the rows stay for the felling dialog.
    void DrawFellingIndicators(QPainter& canvas);
    // Draws the page into the image, 12 by 8.25 inches at the screen's resolution.
    void RedrawImage();
    // The print button: prints the open table without the computed check.
    void Button4Click();

    QPushButton* Tisk;
    TTableMeasure Measure;
};

// The rows of "TABULKA1.DB" with an area, editable.
class Table1GridModel : public ResultGridModel {
    Q_OBJECT
public:
    explicit Table1GridModel(QObject* parent = nullptr);
};

class TFRuxa1D : public TableGridForm {
    Q_OBJECT
public:
    TFRuxa1D();

    // The navigator's buttons, by their hints' order.
    enum Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };
    void navigatorClick(Button b);
};

// The forms while they exist (nullptr otherwise).
extern TFRuxa1* FRuxa1;
extern TFRuxa1D* FRuxa1D;

// The drawn form of table 1, made when none exists; `existed` tells whether it did.
TFRuxa1* EnsureTable1Form(bool* existed = nullptr);

void ShowTable1Grid();
void ShowTable1();
void PrintTable1();
void CloseTable1Forms();

} // namespace ruxa
