// The workbooks' holder, its entry points and the sheets "Tabulka_1" and "Tezebni ukazatele"; the
// sheets of tables 2 to 6 are in workbook_sheets.cpp.

#include "export/workbooks.h"

#include <algorithm>

#include "export/export_messages.h"
#include "state/shell_state.h"
#include "views/table1_page.h"

namespace ruxa {

namespace {

// Feeds the result tables into the two books and saves them. An entry point hands its data and a
// sheet writer to forBothBooks, which runs the writer with current set to one book and then the
// other; book() and standAreaBook() read that shared pointer. A writer calls frame, fills its
// cells and, for table 1 and the felling indicators, ends with writeBook. A file holds only what
// was filled before its last save, so tables 2 to 6 must come earlier in the run.
std::unique_ptr<TFTabExc>& holder() {
    static std::unique_ptr<TFTabExc> form;
    return form;
}

// Makes the holder when needed and runs the sheet writer once for each book.
template <typename Data> void forBothBooks(void (TFTabExc::*write)(const Data&), const Data& data) {
    if (!holder()) holder() = std::make_unique<TFTabExc>();
    TFTabExc& f = *holder();
    // The destructor clears current even when a writer throws, for example on a file that cannot
    // be written, so no book stays selected between entry points.
    struct NoBook {
        TFTabExc& f;
        ~NoBook() { f.current = nullptr; }
    } reset{f};
    // An exception from the first book ends the loop, and the second book then keeps its earlier
    // content.
    for (SheetBook* b : {&f.F1Book1, &f.F1Book2}) {
        f.current = b;
        (f.*write)(data);
    }
}

} // namespace

TFTabExc::TFTabExc() = default;

TFTabExc* FTabExc() {
    return holder().get();
}

// Both books go with the holder, so a pointer taken from FTabExc before this call must not be used
// after it. The next entry point makes a new holder.
void ResetXlsForm() {
    holder().reset();
}

SheetBook& TFTabExc::book() {
    // Stops a sheet writer that was called outside forBothBooks before it can follow a null
    // pointer.
    if (!current) throw std::logic_error(export_messages::NoCurrentSheet("TFTabExc"));
    return *current;
}

void TFTabExc::SelectSheet(const std::string& Name) {
    SheetBook& b = book();
    // Sheets count from 1, so 0 can stand for "not found".
    int found = 0;
    for (int i = 1; i <= b.NumSheets(); ++i)
        if (b.SheetName(i) == Name) found = i;
    if (found == 0) {
        b.InsertSheets(b.NumSheets() + 1, 1);
        // The count is read again because the insertion has just raised it; the new sheet is the
        // last one.
        found = b.NumSheets();
        b.SetSheetName(found, Name);
    }
    b.SetCurrentSheet(found);
}

void TFTabExc::SetCellNumber(int Row, int Column, int Decimals, double Value) {
    SheetBook& b = book();
    b.SetNumber(Row, Column, Value);
    if (Value > 0) {
        Decimals = std::clamp(Decimals, 0, 10);
        // The format applies to the selection, so the cell is selected first and stays selected
        // afterwards. Two decimals give "#0.00", none gives "#0".
        b.SetSelection(Row, Column, Row, Column);
        // The file's format codes always take the point as the decimal sign.
        b.SetSelectionNumberFormat(Decimals > 0 ? "#0." + std::string(static_cast<size_t>(Decimals), '0')
                                                : "#0");
    }
}

void TFTabExc::texts(std::initializer_list<CellText> cells) {
    SheetBook& b = book();
    for (const CellText& c : cells) b.SetText(c.row, c.column, c.text);
}

void TFTabExc::frame(const std::string& name) {
    SelectSheet(name);
    SheetBook& b = book();
    // The coordinates -1 select the whole sheet. The holder reuses its sheets from run to run, so
    // without the clearing a shorter table would leave rows of a longer one below it.
    b.SetSelection(-1, -1, -1, -1);
    b.ClearSelection();
    b.SetSelectionFont("Arial CE", 10);
    b.SetSelection(1, 1, 1, 1);
    b.SetText(1, 1, glo().ComputedLhcCode);
    b.SetText(1, 2, glo().ComputedLhcName);
}

void TFTabExc::writeBook() {
    // WorkDir is joined without a separator, so it must already end in one.
    book().WriteFile(glo().WorkDir + (standAreaBook() ? "Tabulky.xlsx" : "Tabulky_skutp.xlsx"));
}

void TFTabExc::WriteTable1Sheet(const std::vector<XlsTable1Category>& List) {
    // The category labels in Czech, whatever the drawn views show.
    const std::vector<std::string> labels = CategoryLabelTexts(false);
    size_t nextLabel = 0;
    // Labels are used up in the order the rows are written, subtotals included, so a row added or
    // moved shifts the labels after it. Past the end of the list the label is empty.
    auto label = [&]() { return nextLabel < labels.size() ? labels[nextLabel++] : std::string(); };

    frame("Tabulka_1");
    SheetBook& b = book();
    texts({{2, 1, "Kategorie"},
           {2, 2, "Plocha"},
           {2, 3, "Zásoba"},
           {2, 4, "Těžba umístěná          "},
           {2, 7, "Probírky          "},
           {2, 9, "Prořezávky"},
           {2, 10, "Zalesnění          "},
           {3, 4, "Celková"},
           {3, 5, "Mýtní"},
           {3, 6, "Předmýtní"},
           {3, 7, "Celkem"},
           {3, 8, "naléh. do 40 let"},
           {3, 10, "Holiny"},
           {3, 11, "Z těžby"}});
    b.SetSelection(3, 8, 3, 8);
    b.SetSelectionFont("Arial CE", 8);

    auto values = [&](int row, const XlsTable1Category& c) {
        SetCellNumber2(row, 2, c.Plocha);
        b.SetNumber(row, 3, c.Zasoba);
        b.SetNumber(row, 4, c.Tez_Celk);
        b.SetNumber(row, 5, c.Tez_Mytni);
        b.SetNumber(row, 6, c.Tez_Predmyt);
        SetCellNumber2(row, 7, c.Plo_Prob);
        SetCellNumber2(row, 8, c.Plo_Pro_40_N);
        SetCellNumber2(row, 9, c.Plo_Pror);
        SetCellNumber2(row, 10, c.Zal_hol);
        SetCellNumber2(row, 11, c.Zal_tez);
    };
    int row = 4, groupStart = 4, protectiveRow = 0, specialRow = 0;
    // Sums the rows from groupStart to the one above by formula, so groupStart must be moved past
    // the reserved heading row before the next group begins.
    auto subtotal = [&]() {
        b.SetText(row, 1, label());
        for (int col = 2; col <= 11; ++col) {
            std::string letter = ColumnLetters(col);
            b.SetFormula(row, col,
                         "SUM(" + letter + std::to_string(groupStart) + ":" + letter +
                             std::to_string(row - 1) + ")");
        }
        ++row;
    };
    int written = 0;
    // The first entry is left out and the last is kept for "CELKEM". Comparing i + 1 instead of
    // subtracting 1 from size() keeps an empty list from wrapping the unsigned value.
    for (size_t i = 1; i + 1 < List.size(); ++i) {
        b.SetText(row, 1, label());
        values(row, List[i]);
        ++row;
        ++written;
        // The first category stands in row 4 and row 5 is kept for a heading. The next three fill
        // rows 6 to 8, and their subtotal in row 9 is SUM(B6:B8) for column 2. Row 10 is kept for
        // the second heading, and the remaining categories start in row 11.
        if (written == 1) {
            protectiveRow = row++;
            groupStart = row;
        } else if (written == 4) {
            subtotal();
            specialRow = row++;
            groupStart = row;
        }
    }
    // With exactly four categories the last group is empty, and a subtotal would sum a range that
    // ends above its start.
    if (written > 4) subtotal();
    if (protectiveRow) b.SetText(protectiveRow, 1, "Les Ochranný");
    if (specialRow) b.SetText(specialRow, 1, "Les zvláštního určení");

    // The measured ranges end at the blank row after the table, so the long text of the felling
    // maximum further down does not widen column 1.
    b.FitColumnWidths(2, 1, row, 1);
    b.FitColumnWidths(3, 8, row, 8);
    b.FitColumnWidths(2, 9, row, 9);
    b.FitColumnWidths(3, 6, row, 6);

    row += 1;
    // The total row is the computation's own last entry, not a sum of the subtotals above.
    if (!List.empty()) {
        b.SetText(row, 1, "CELKEM");
        values(row, List.back());
    }
    row += 2;
    b.SetText(row, 1, "Maximální výše těžeb                     ");
    // Without a stored maximum the label stands alone. Otherwise the three numbers go under the
    // total, final and pre-final felling columns.
    if (std::optional<std::array<int, 3>> etat = ReadUnitMaxFelling()) {
        b.SetNumber(row, 4, (*etat)[0]);
        b.SetNumber(row, 5, (*etat)[1]);
        b.SetNumber(row, 6, (*etat)[2]);
    }
    writeBook();
}

void TFTabExc::WriteFellingIndicatorsSheet(const XlsFellingBlocks& Record) {
    using B = XlsFellingBlocks;
    frame("Tezebni ukazatele");
    SheetBook& b = book();
    texts({{2, 1, "Kategorie"},
           {2, 2, "Plocha"},
           {2, 3, "Těžba předmýtní"},
           {3, 3, "Umístěná"},
           {3, 4, "dle %"},
           {2, 5, "Těžba mýtní                  "},
           {3, 5, "Umístěná"},
           {3, 6, "dle %"},
           {3, 7, "dle norm. paseky"},
           {2, 8, "Mýtní porosty"},
           {3, 8, "Plocha"},
           {3, 9, "Zásoba"},
           {2, 10, "Norm. paseka"}});

    const auto& third = Record.blocks[2];
    const bool fellingReady = third[B::PloMytV] > 0;
    // Stock per unit of area of the mature stands, taken from the third block: 5000 over 20 gives
    // 250. It stays 0 when there is no such area.
    const double m = fellingReady ? third[B::ZasMytV] / third[B::PloMytV] : 0;
    static const char* const names[7] = {"Hospodářský", "Zvl_urč.",  "Hosp+ZU", "Ochranný",
                                         "Zóny",        "Ochr+zóny", "Celkem"};
    for (int i = 0; i < 7; ++i) {
        const auto& v = Record.blocks[static_cast<size_t>(i)];
        int row = 4 + i;
        double area = 0;
        for (int a = 0; a < B::AgeClassAreas; ++a) area += v[static_cast<size_t>(a)];
        b.SetText(row, 1, names[i]);
        SetCellNumber2(row, 2, area);
        b.SetNumber(row, 3, v[B::TVUmis]);
        b.SetNumber(row, 5, v[B::TOUmis]);
        // The first three blocks fill all ten columns; the other four show only the name, the area
        // and the two placed fellings.
        if (i < 3) {
            SetCellNumber2(row, 4, v[B::TVzProcVEt]);
            SetCellNumber2(row, 6, v[B::TOzProc]);
            // The third block's stock figure serves all three rows: a normal clearing of 3 with m
            // = 250 gives 750.
            SetCellNumber2(row, 7, v[B::NPasHaV] * m);
            SetCellNumber2(row, 8, v[B::PloMytV]);
            b.SetNumber(row, 9, v[B::ZasMytV]);
            SetCellNumber2(row, 10, v[B::NPasHaV]);
        }
    }
    b.FitColumnWidths(2, 1, 10, 1);
    b.FitColumnWidths(2, 7, 10, 7);
    b.SetText(12, 1, "Průměrné obmýtí");
    SetCellNumber2(12, 4, third[B::PrumObm]);
    b.SetText(13, 1, "Průměrná obnovní doba");
    SetCellNumber2(13, 4, third[B::PrumObnD]);
    b.SetText(14, 1, "Hektarová zásoba mýtních porostů");
    // Without mature area the cell stays empty, so that a missing figure does not read as 0.
    if (fellingReady) SetCellNumber2(14, 4, m);
    b.SetSelection(1, 1, 1, 1);
    writeBook();
}

void WriteXlsTable1(const std::vector<XlsTable1Category>& List) {
    forBothBooks(&TFTabExc::WriteTable1Sheet, List);
}
void WriteXlsFellingIndicators(const XlsFellingBlocks& Record) {
    forBothBooks(&TFTabExc::WriteFellingIndicatorsSheet, Record);
}
void WriteXlsTable2(const XlsTable2Accumulator& Data) {
    forBothBooks(&TFTabExc::WriteTable2Sheet, Data);
}
void WriteXlsTable3(const XlsTable3Accumulator& Data) {
    forBothBooks(&TFTabExc::WriteTable3Sheet, Data);
}
void WriteXlsTable4(const XlsTable4List& Data) {
    forBothBooks(&TFTabExc::WriteTable4Sheet, Data);
}
void WriteXlsTable5(const XlsTable5Sums& Data) {
    forBothBooks(&TFTabExc::WriteTable5Sheet, Data);
}
void WriteXlsTable6(const XlsTable6List& Data) {
    forBothBooks(&TFTabExc::WriteTable6Sheet, Data);
}

// Only clears the flag. The books keep their sheets for the next run, and no holder is made if
// none exists.
void CloseXlsForm() {
    if (holder()) holder()->visible = false;
}

} // namespace ruxa
