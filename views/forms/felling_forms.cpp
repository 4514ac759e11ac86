/*
 * Draws table 7 through table 1's form, on a page image for the screen form or straight on the
 * printer, and lets the user enter two maximum fellings for the unit header. Both entry points
 * first check that table 1 is computed, borrow or make its form, draw, and close that form again
 * if they made it. Each drawing leaves its rows in LastFellingIndicatorRows, from which the screen
 * form hands one value to the dialog. The dialog reads the header when shown and writes it on OK,
 * together with the sums that depend on the two entries.
 */
#include "views/forms/felling_forms.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cstdint>

#include "platform/dialogs.h"
#include "platform/format.h"
#include "platform/forms/dialog_keys.h"
#include "platform/text.h"
#include "sources/forest_unit_services.h"
#include "state/components.h"
#include "state/shell_state.h"
#include "views/computed_check.h"
#include "views/forms/canvas_text.h"
#include "views/forms/page_image.h"
#include "views/forms/page_painter.h"
#include "views/forms/print_frame.h"
#include "views/forms/table1_forms.h"
#include "views/forms/view_errors.h"
#include "views/table1_page.h"
#include "views/views_messages.h"

namespace ruxa {

// Replaced by each drawing, on the screen or the printer, so the dialog is offered the value of
// whichever came last.
FellingIndicatorRows LastFellingIndicatorRows{};
TFRuxaEt* FRuxaEt = nullptr;

// ---- the page, drawn by table 1's form ---------------------------------------------------------

void TFRuxa1::DrawFellingIndicators(QPainter& canvas) {
    const bool inductive = InductiveEtat32e();
    LastFellingIndicatorRows = ReadFellingIndicators();
    // Size 10 in the canvas's font and style: bold on the screen image, regular on the printer.
    const bool bold = canvas.font().bold();
    // Bold is read from the canvas before this call and handed back in. The font has to be set
    // before the measure, because the measure is taken from the canvas's font metrics.
    SetCanvasFont(canvas, "Courier New", 10, bold);
    // Done anew at each drawing: Measure belongs to the form, and the screen image and the printer
    // have different metrics.
    Measure.InitMeasure(MetricsOf(canvas));
    const ShellState& g = glo();
    Table7Captions c;
    c.german = g.GermanCaptions;
    c.twoBlocks = g.OdvozTezZHs;
    c.inductive32e = inductive;
    c.boldValidity = bold;
    c.unitName = g.ComputedLhcName;
    c.validity = g.ComputedValidFrom + "-" + g.ComputedValidTo;
    PaintPageItems(canvas, Measure, BuildFellingIndicatorsPage(LastFellingIndicatorRows, c));
}

// ---- the drawn form ----------------------------------------------------------------------------

TFRuxaEt::TFRuxaEt() : PageViewForm("TFRuxaEt", FRuxaEt) {
    ZaznEtat = new QPushButton(QStringLiteral("Výše těžeb a ukazatelé ZU"), Panel1);
    Tisk = new QPushButton(QStringLiteral("Tisk"), Panel1);
    Tisk->setToolTip(QStringLiteral("Výstup na výchozí tiskárnu"));
    BitBtn1 = new QPushButton(QStringLiteral("&Návrat"), Panel1);
    for (QPushButton* b : {ZaznEtat, Tisk, BitBtn1}) PanelLayout->addWidget(b);
    PanelLayout->addStretch(1);
    // Exceptions must not pass through Qt's event loop, so the handlers run inside
    // reportViewErrors.
    connect(ZaznEtat, &QPushButton::clicked, this, [this] { reportViewErrors([this] { ZaznEtatClick(); }); });
    connect(Tisk, &QPushButton::clicked, this, [this] { reportViewErrors([this] { TiskClick(); }); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { close(); });
    resize(1000, 700);
}

// The placed felling is handed over before exec(), which blocks until the dialog closes;
// Button1Click has no other source for it.
void TFRuxaEt::ZaznEtatClick() {
    TFRuxaTez dialog;
    dialog.PlacedTendingFelling = LastFellingIndicatorRows[6].TVUmis;
    dialog.exec();
}

// Draws the page anew on the printer rather than sending the screen image, so a print also
// refreshes LastFellingIndicatorRows.
void TFRuxaEt::TiskClick() {
    PrintFellingIndicators();
}

// ---- the felling-totals dialog -----------------------------------------------------------------

TFRuxaTez::TFRuxaTez() {
    entry_.emplace("TFRuxaTez", this);
    setWindowTitle(QStringLiteral("Vstupní dialog pro záznam maximální výše těžeb"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Maximální výše těžby a ukazatelé závazných ustanovení těžby a výchovy")));
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    int row = 0;
    // Fills one grid row with label, edit and explanation, then moves to the next. Edits are
    // read-only unless the last argument is true, as it is for Edit1 and Edit2, the two that
    // OKBtnClick reads back.
    auto add = [&](const char* name, const char* label, const char* explanation, bool editable = false) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromUtf8(name));
        e->setReadOnly(!editable);
        grid->addWidget(new QLabel(QString::fromUtf8(label)), row, 0);
        grid->addWidget(e, row, 1);
        grid->addWidget(new QLabel(QString::fromUtf8(explanation)), row, 2);
        ++row;
        return e;
    };
    grid->addWidget(new QLabel(QStringLiteral("LHC")), row++, 0);
    Edit3 = add("Edit3", "Kód", "");
    Edit4 = add("Edit4", "Název", "");
    E_Tez_Proc = add("E_Tez_Proc", "TEZ_PROC", "Ukazatel těžební procento");
    E_Norm_Pas = add("E_Norm_Pas", "NORM_PAS", "Ukazatel normální paseka");
    E_LHC_IND_TO = add("E_LHC_IND_TO", "", "Mýtní těžba odvozená induktivně");
    Edit1 = add("Edit1", "ETAT_TO+ind_TO",
                "Mýtní těžba navržená v LHP včetně\nvýše těžeb odvozených induktivně", true);
    E_LHC_IND_TV = add("E_LHC_IND_TV", "", "Předmýtní těžba odvozená induktivně");
    Edit2 = add("Edit2", "ETAT_TV+ind_TV",
                "Výše předmýtní těžby navržená v LHP včetně\nvýše těžeb odvozených induktivně", true);
    E_LHC_Ind = add("E_LHC_Ind", "LHC_IND", "Výše těžeb v LHP odvozených induktivně");
    E_LHC_Max = add("E_LHC_Max", "LHC_MAX",
                    "Celková maximální výše těžeb v lesích \nobhospodařovaných jinak než výběrným způsobem");
    Edit5 = add("Edit5", "ETAT_TVYB",
                "Celková výše těžeb pro lesy obhospodařované \nhospodářským způsobem výběrným");
    E_Etat = add("E_Etat", "ETAT",
                 "Maximální výše celkové těžby daná součtem těžeb \nvýchovných, obnovních a pro výběrné lesy "
                 "nerozlišených");
    E_MVYCH_DO40 = add("E_MVYCH_DO40", "MVYCH_DO40", "Minimální plošný rozsah výchovných zásahů do 40 let");

    auto* panel = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("TV umístěná"), this);
    auto* MTVPopis =
        new QLabel(QStringLiteral("Etát těžby \nvýchovné odvodit \nz umístěných \nvýchovných \ntěžeb"), this);
    MTVPopis->setObjectName(QStringLiteral("MTVPopis"));
    panel->addWidget(Button1);
    panel->addWidget(MTVPopis);
    panel->addStretch(1);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1 = new QPushButton(QStringLiteral("Cancel"), this);
    panel->addWidget(OKBtn);
    panel->addWidget(BitBtn1);
    layout->addLayout(panel);
    // Enter confirms what was typed; "TV umístěná" replaces an entry, so it takes only a click or Space.
    setDialogKeys(this, OKBtn, nullptr, {Button1});
    connect(Button1, &QPushButton::clicked, this, [this] { reportViewErrors([this] { Button1Click(); }); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { reportViewErrors([this] { OKBtnClick(); }); });
    // Leaves without touching the header; nothing typed is stored before OK.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { reject(); });
}

TFRuxaTez::~TFRuxaTez() = default;

// The edits are filled at showing, not in the constructor, so they carry the header as it is when
// the dialog opens.
void TFRuxaTez::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormShow();
}

// Without a unit the edits are left as they are.
void TFRuxaTez::FormShow() {
    reportViewErrors([this] {
        ForestUnitServices* unit = ForestUnitForViews();
        if (!unit) return;
        // The header as it stands in the source (another program may have rewritten it since the
        // unit read it); while a computation walks the source, the header the unit holds.
        if (!glo().ComputationRunning) {
            unit->ReadLHCHeaderAsStored();
            unit->ShowLoadMessages(); // what the header load told, in its box
        }
        // Taken after the reread, so that the edits show the fresh values.
        const LhcHeaderFields h = unit->GetLHC();
        auto put = [](QLineEdit* e, int v) { e->setText(QString::number(v)); };
        put(Edit3, h.LHC_KOD);
        Edit4->setText(QString::fromStdString(h.LHC_NAZ));
        put(E_Tez_Proc, h.TEZ_PROC);
        put(E_Norm_Pas, h.NOR_PAS);
        put(E_LHC_IND_TO, h.LHC_IND_TO);
        put(Edit1, h.ETAT_TO);
        put(E_LHC_IND_TV, h.LHC_IND_TV);
        put(Edit2, h.ETAT_TV);
        put(E_LHC_Ind, h.LHC_IND);
        put(E_LHC_Max, h.LHC_MAX);
        put(Edit5, h.ETAT_TVYB);
        put(E_Etat, h.ETAT);
        E_MVYCH_DO40->setText(QString::fromStdString(Format("%10.2f", {h.MVYCH_DO40})));
    });
}

// Changes only the text; the header gets the value when OK is pressed. A half goes to the even
// neighbour: 2.5 gives 2 and 3.5 gives 4.
void TFRuxaTez::Button1Click() {
    Edit2->setText(QString::number(roundHalfEvenInt(PlacedTendingFelling)));
}

// Checks everything before it changes anything: both texts, then the kind of data, then the range
// of the sums. With entries 300 and 200 and ETAT_TVYB 50, LHC_MAX becomes 500 and ETAT 550.
void TFRuxaTez::OKBtnClick() {
    int32_t entered[2] = {0, 0};
    QLineEdit* edits[2] = {Edit1, Edit2};
    for (int i = 0; i < 2; ++i) {
        const std::string text = edits[i]->text().toStdString();
        std::optional<int32_t> v = parseInt(text);
        if (!v) {
            dialogs().showMessage(views_messages::InvalidNumberText(text));
            // Only the first wrong entry is told; the focus goes to it and the dialog stays open.
            edits[i]->setFocus();
            return;
        }
        entered[i] = *v;
    }
    reportViewErrors([&] {
        ForestUnitServices* unit = ForestUnitForViews();
        if (!unit || unit->GetDataKind() != DataKindFieldData98) {
            // Stored nowhere, the values would be gone at the next drawing.
            dialogs().showMessage(views_messages::CannotStoreMaxFellingsText());
            reject();
            return;
        }
        // This copy supplies ETAT_TVYB for the total and also the old values to put back if the
        // write fails.
        const LhcHeaderFields h = unit->GetLHC();
        // A sum the header's integer fields cannot hold is told with the number it would be, and
        // the dialog stays open for another entry.
        const int64_t sum = int64_t(entered[0]) + entered[1];
        const int64_t total = sum + h.ETAT_TVYB;
        // The sum is tested before the total, so the message's flag is false for LHC_MAX and true
        // for ETAT. A sum of 2147483000 fits, but with ETAT_TVYB 1000 the total 2147484000 is
        // above 2147483647 and is refused.
        for (int64_t whole : {sum, total})
            if (whole < INT32_MIN || whole > INT32_MAX) {
                dialogs().showMessage(views_messages::FellingSumTooLargeText(whole, whole != sum));
                Edit1->setFocus();
                return;
            }
        const auto max = static_cast<int32_t>(sum);
        const auto etat = static_cast<int32_t>(total);
        // The header in memory is changed first, since SaveLHCHeader takes no values of its own.
        unit->SetMaxFellings(entered[0], entered[1], max, etat);
        if (!unit->SaveLHCHeader()) {
            // Told by the write. Nothing typed stays in the header as if stored; the dialog stays
            // open with the entries it could not store.
            unit->SetMaxFellings(h.ETAT_TO, h.ETAT_TV, h.LHC_MAX, h.ETAT);
            return;
        }
        E_LHC_Max->setText(QString::number(max));
        E_Etat->setText(QString::number(etat));
        accept();
    });
}

// ---- entry points ------------------------------------------------------------------------------

namespace {
// The page is 12 by 8.25 inches, which is 1152 by 792 pixels at 96 pixels per inch.
void drawOnImage(TFRuxa1& source, TFRuxaEt& form) {
    QImage image = NewPageImage(12, 8.25);
    {
        // The inner block ends the painter before the image is handed on; a QImage should not be
        // used elsewhere while it is still being painted.
        QPainter canvas(&image);
        // DrawFellingIndicators takes its boldness from the canvas, so this font must be set
        // first.
        canvas.setFont(PageFormFont());
        source.DrawFellingIndicators(canvas);
    }
    form.ShowPage(image);
}
} // namespace

void ShowFellingIndicators() {
    if (!ComputedOrSay(IsTable1Computed())) return;
    bool existed = false;
    TFRuxa1* source = EnsureTable1Form(&existed);
    // A form that is still there is reused and only gets a new image.
    if (!FormOfClassExists("TFRuxaEt") || !FRuxaEt) FRuxaEt = new TFRuxaEt;
    reportViewErrors([source] {
        drawOnImage(*source, *FRuxaEt);
        FRuxaEt->setWindowTitle(QString::fromStdString(glo().ComputedLhcName));
        FRuxaEt->show();
        FRuxaEt->raise();
    });
    // Reached after a reported error too, because the drawing runs inside reportViewErrors. A
    // table 1 form that was already open stays open.
    if (!existed) source->close();
}

void PrintFellingIndicators() {
    if (!ComputedOrSay(IsTable1Computed())) return;
    bool existed = false;
    TFRuxa1* source = EnsureTable1Form(&existed);
    // The callback draws with the table 1 form, so that form may be closed only after
    // PrintReportPage has returned.
    reportViewErrors([source] {
        PrintReportPage(
            QPageLayout::Landscape, [source](QPainter& canvas) { source->DrawFellingIndicators(canvas); },
            false);
    });
    if (!existed) source->close();
}

} // namespace ruxa
