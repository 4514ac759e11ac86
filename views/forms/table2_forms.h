#pragma once
// Table 2 on the screen and the printer: the grid form TFRuxa2D with one editable grid per forest
// category and one for the total, the drawn form TFRuxa2 with one page per tab and its own page
// measure, and the entry points the main menu calls. Each form exists at most once and frees
// itself when closed.

#include <array>
#include <memory>

#include "platform/db/db.h"
#include "views/forms/result_grid.h"
#include "views/forms/view_form.h"
#include "views/page_measure.h"
#include <QImage>

class QLabel;
class QPainter;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTableView;

namespace ruxa {

class TFRuxa2D : public ViewForm {
    Q_OBJECT
public:
    TFRuxa2D();
    ~TFRuxa2D() override;

    // Points the navigator at the grid of tab NewTab.
    void TabbedNotebook1Change(int NewTab);
    void navigatorClick(NavigatorButton b);
    // Opens the four queries of the table; false (the user told why, once) when it cannot be read.
    bool OpenTable();

    QWidget* DBNavigator1;
    QTabWidget* TabbedNotebook1;
    std::array<QTableView*, 4> DBGrids{};         // DBGrid1, DBGrid2, DBGrid3, DBGridC
    std::array<ResultGridModel*, 4> GridModels{}; // the tables under the grids, by tab
    int NavigatorTab = 0;                         // the grid the navigator works on

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};

class TFRuxa2 : public ViewForm {
    Q_OBJECT
public:
    TFRuxa2();

    // Draws page 1, 2 or 3 (a forest category) or 0 (the total) on any painter.
    void DrawPage(QPainter& canvas, int Page);
    // The tabs' captions in the language of the computed tables (a run may have changed it since
    // the form was made).
    void NameTabs();
    // Names the tabs and draws the four pages into their images, 8.25 by 12 inches at the
    // screen's resolution.
    void RedrawImages();
    // Prints the page of the current tab.
    void Button4Click();
    // The stand areas per category, for the document writer.
    std::unique_ptr<db::Table> QSoucty();

    QTabWidget* TabbedNotebook1;
    std::array<QLabel*, 4> Images{}; // Image1, Image2, Image3, ImageC
    std::array<QImage, 4> PageImages;
    QPushButton* BitBtn1;
    TTableMeasure Measure;
};

extern TFRuxa2* FRuxa2;
extern TFRuxa2D* FRuxa2D;

void ShowTable2Grid();
void ShowTable2();
void PrintTable2();
void CloseTable2Forms();

} // namespace ruxa
