#pragma once
// Table 7 on the screen and the printer: the drawn form TFRuxaEt (page image, print button, the
// button to the felling-totals dialog), the dialog TFRuxaTez that writes the unit's maximum
// fellings into its header, and the entry points the main menu calls. TFRuxa1 draws the page.

#include <optional>

#include <QDialog>

#include "state/forms/form_kit.h"
#include "views/forms/view_form.h"
#include "views/table7_page.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace ruxa {

// The rows of the last drawing of table 7.
extern FellingIndicatorRows LastFellingIndicatorRows;

class TFRuxaEt : public PageViewForm {
    Q_OBJECT
public:
    TFRuxaEt();

    void ZaznEtatClick(); // opens the felling-totals dialog
    void TiskClick();

    QPushButton* ZaznEtat;
    QPushButton* Tisk;
    QPushButton* BitBtn1;
};

class TFRuxaTez : public QDialog {
    Q_OBJECT
public:
    TFRuxaTez();
    ~TFRuxaTez() override;

    // Fills the edits from the unit header.
    void FormShow();
    // Puts the placed tending felling, rounded, into Edit2.
    void Button1Click();
    // Stores ETAT_TO and ETAT_TV with the sums LHC_MAX and ETAT and closes; a text that is no
    // whole number, or a source that cannot store the header, is refused with a message.
    void OKBtnClick();

    double PlacedTendingFelling = 0;
    QLineEdit *Edit3, *Edit4, *E_Tez_Proc, *E_Norm_Pas, *E_LHC_IND_TO, *Edit1, *E_LHC_IND_TV, *Edit2,
        *E_LHC_Ind, *E_LHC_Max, *Edit5, *E_Etat, *E_MVYCH_DO40;
    QPushButton *OKBtn, *BitBtn1, *Button1;

protected:
    void showEvent(QShowEvent* e) override;

private:
    std::optional<ComponentEntry> entry_;
};

extern TFRuxaEt* FRuxaEt;

void ShowFellingIndicators();
void PrintFellingIndicators();

} // namespace ruxa
