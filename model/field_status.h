#pragma once
// Field status and column descriptors. A field's status is a colour with a code that the
// field-data databases store; an element keeps one descriptor per field in its field-status list
// (a child named TVlastnostiMN, freed with the element). Column descriptors lay out the published
// properties of an element class in the entry grid. An unexpected colour is a message and False.

#include <cstdint>
#include <memory>
#include <string>

#include "model/forest_set.h"

namespace ruxa {

// Status colours (the values of the colour type of the desktop platform).
inline constexpr TColor clInfoBk = static_cast<TColor>(0xFF000018);  // code 0: no status yet
inline constexpr TColor clWhite = 0x00FFFFFF;                        // code 1: a plain value
inline constexpr TColor clYellow = 0x0000FFFF;                       // code 2: set by the program
inline constexpr TColor clAqua = 0x00FFFF00;                         // code 5: typed in by hand
inline constexpr TColor cl3DLight = static_cast<TColor>(0xFF000016); // code -1: no such field
inline constexpr TColor clBlack = 0;

// Code to colour (another code gives black) and colour to code (another colour gives -1).
TColor StatusCodeToColor(int32_t code);
int32_t ColorToStatusCode(TColor colour);
// The value was typed by hand (clAqua); it may be recomputed (clYellow, clWhite, clInfoBk).
bool StatusColorIsManual(TColor colour);
bool StatusColorAllowsRecompute(TColor colour);

// The status descriptor of one field.
class TVlastnosti : public TOwnerEntity {
    RUXA_CLASS(TVlastnosti)
    int32_t GetBarvaCis() const { return ColorToStatusCode(UklBarva); }

    TColor UklBarva = clInfoBk;
    int32_t Mark = 0; // read by the entry grid; the model leaves it 0
};

// The field-status list of an element: the descriptor of a field is named "VLAS " + the field.
class TVlastnostiMN : public TLesniMnozina {
    RUXA_CLASS(TVlastnostiMN)
    TVlastnostiMN();
};

// One column of the entry grid.
class TVlastnostiSloupcu : public TOwnerEntity {
    RUXA_CLASS(TVlastnostiSloupcu)

    // Accessors that answer for a missing descriptor: "neni", -1 and False; setters then do nothing.
    static std::string GetCaption(const TVlastnostiSloupcu* column);
    static std::string GetPropertyName(const TVlastnostiSloupcu* column);
    static int32_t GetPosition(const TVlastnostiSloupcu* column);
    static int32_t GetPropertyIndex(const TVlastnostiSloupcu* column);
    static int32_t GetWidth(const TVlastnostiSloupcu* column);
    static bool GetVisible(const TVlastnostiSloupcu* column);
    static void SetCaption(TVlastnostiSloupcu* column, const std::string& value);
    static void SetPropertyName(TVlastnostiSloupcu* column, const std::string& value);
    static void SetPosition(TVlastnostiSloupcu* column, int32_t value);
    static void SetPropertyIndex(TVlastnostiSloupcu* column, int32_t value);
    static void SetWidth(TVlastnostiSloupcu* column, int32_t value);
    static void SetVisible(TVlastnostiSloupcu* column, bool value);

    std::string Caption;
    std::string PropertyName;
    int32_t Position = 0;      // the grid column, -1 when hidden
    int32_t PropertyIndex = 0; // index of the published property in its class
    int32_t Width = 0;         // pixels
    bool Visible = false;
    uint8_t Alignment = 0;   // 0 left, 1 right, 2 centre
    int32_t MaxLength = 0;   // 0: no limit
    int32_t MaxDecimals = 0; // 0: no limit
    char TypeLetter = 0;     // 'I' integer, 'A' letters, 'F' number, another: free text
};

// The column list of a grid.
class TVlastnostiSloupcuMN : public TLesniMnozina {
    RUXA_CLASS(TVlastnostiSloupcuMN)
    TVlastnostiSloupcuMN();
    // One visible column of width 80 per published property that the class adds after the
    // framework's own, in class order.
    static std::unique_ptr<TVlastnostiSloupcuMN> CreateForClass(ClassRef elementClass);
    // Positions from 0 for the visible columns in set order, -1 for the hidden ones.
    void RenumberVisible();

    int32_t VisibleCount = 0;
};

} // namespace ruxa
