#pragma once
// Table 0, the title sheet: the drawn form TFRuxa0 with its own page measure, its drawing routine
// (the unit, its offices and regions, the ownership box and the summary row of table 1 with the
// unit header's maximum fellings) and the entry points. The form frees itself when closed.

#include "views/forms/view_form.h"
#include "views/page_measure.h"

class QLabel;
class QPainter;
class QPushButton;
class QScrollArea;

namespace ruxa {

class TFRuxa0 : public PageViewForm {
    Q_OBJECT
public:
    TFRuxa0();

    // Reads the total row of table 1 and the unit header and draws the sheet on any painter.
    void DrawTitleSheet(QPainter& canvas);
    void BBTiskClick();

    QPushButton* BitBtn1;
    QPushButton* BBTisk;
    TOMira Measure;
};

extern TFRuxa0* FRuxa0;

void ShowTitleSheet();

} // namespace ruxa
