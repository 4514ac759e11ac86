/*
 * Translates field statuses between colours and stored codes through one small table, and supplies
 * two kinds of descriptor list: the field statuses of an element and the columns of the entry
 * grid. The conversions and the yes/no questions about a colour all search that table. Column
 * lists are built from the published properties of a class; after a column is shown or hidden the
 * list has to be renumbered, because the accessors change the flag alone.
 */
#include "model/field_status.h"

#include "framework/kadex_classes.h"
#include "model/model_messages.h"
#include "platform/dialogs.h"

namespace ruxa {

namespace {
constexpr const char* kUnit = "Vlastnosti";

// Two flags are needed because a status can be neither: the row of code -1 is not manual and still
// bars recomputation.
struct StatusRow {
    int32_t code;
    TColor colour;
    bool manual;
    bool allowsRecompute;
};
// One row per status colour; black answers code 3 and every other unknown code.
constexpr StatusRow kStatuses[] = {
    {0, clInfoBk, false, true}, {1, clWhite, false, true},     {2, clYellow, false, true},
    {5, clAqua, true, false},   {-1, cl3DLight, false, false},
};

// The pointer leads into the constant table, so it stays valid for the whole run. Null means a
// colour without a row, and each caller chooses its own answer for that.
const StatusRow* rowOfColour(TColor colour) {
    for (const StatusRow& r : kStatuses)
        if (r.colour == colour) return &r;
    return nullptr;
}
} // namespace

TColor StatusCodeToColor(int32_t code) {
    for (const StatusRow& r : kStatuses)
        if (r.code == code) return r.colour;
    return clBlack;
}

// The two directions are not inverse for unknown input: code 3 becomes black, black has no row and
// comes back as -1, and -1 then reads as cl3DLight.
int32_t ColorToStatusCode(TColor colour) {
    const StatusRow* r = rowOfColour(colour);
    return r ? r->code : -1;
}

bool StatusColorIsManual(TColor colour) {
    if (const StatusRow* r = rowOfColour(colour)) return r->manual;
    dialogs().showMessage(model_messages::StrangeFieldColour());
    return false;
}

bool StatusColorAllowsRecompute(TColor colour) {
    if (const StatusRow* r = rowOfColour(colour)) return r->allowsRecompute;
    dialogs().showMessage(model_messages::StrangeFieldColour());
    return false;
}

// ---- Field-status descriptors and lists ----

RUXA_DEFINE_CLASS(TVlastnosti, TOwnerEntity, kUnit)

void TVlastnosti::DeclareProperties(ClassBuilder& b) {
    b.Integer("UklBarva", &TVlastnosti::UklBarva);
    // Worked out from UklBarva at each read, so only the colour is stored and the two cannot
    // disagree.
    b.Integer("barva_cis", &TVlastnosti::GetBarvaCis).NotStored();
}

RUXA_DEFINE_CLASS(TVlastnostiMN, TLesniMnozina, kUnit)
void TVlastnostiMN::DeclareProperties(ClassBuilder&) {}

TVlastnostiMN::TVlastnostiMN() {
    SetElementClass(TVlastnosti::StaticClass());
    PredponaName = "VLAS";
}

// ---- Column descriptors ----

RUXA_DEFINE_CLASS(TVlastnostiSloupcu, TOwnerEntity, kUnit)

void TVlastnostiSloupcu::DeclareProperties(ClassBuilder& b) {
    using T = TVlastnostiSloupcu;
    b.String("Caption", &T::Caption);
    b.String("PropertyName", &T::PropertyName);
    b.Integer("Position", &T::Position);
    b.Integer("PropertyIndex", &T::PropertyIndex);
    b.Integer("Width", &T::Width);
    b.Bool("Visible", &T::Visible);
    b.Integer("Alignment", &T::Alignment);
    b.Integer("MaxLength", &T::MaxLength);
    b.Integer("MaxDecimals", &T::MaxDecimals);
    b.Char("TypeLetter", &T::TypeLetter);
}

std::string TVlastnostiSloupcu::GetCaption(const TVlastnostiSloupcu* column) {
    return column ? column->Caption : "neni";
}
std::string TVlastnostiSloupcu::GetPropertyName(const TVlastnostiSloupcu* column) {
    return column ? column->PropertyName : "neni";
}
// An answer of -1 has two meanings: the descriptor is missing, or RenumberVisible found the column
// hidden.
int32_t TVlastnostiSloupcu::GetPosition(const TVlastnostiSloupcu* column) {
    return column ? column->Position : -1;
}
int32_t TVlastnostiSloupcu::GetPropertyIndex(const TVlastnostiSloupcu* column) {
    return column ? column->PropertyIndex : -1;
}
int32_t TVlastnostiSloupcu::GetWidth(const TVlastnostiSloupcu* column) {
    return column ? column->Width : -1;
}
bool TVlastnostiSloupcu::GetVisible(const TVlastnostiSloupcu* column) {
    return column ? column->Visible : false;
}
void TVlastnostiSloupcu::SetCaption(TVlastnostiSloupcu* column, const std::string& value) {
    if (column) column->Caption = value;
}
void TVlastnostiSloupcu::SetPropertyName(TVlastnostiSloupcu* column, const std::string& value) {
    if (column) column->PropertyName = value;
}
void TVlastnostiSloupcu::SetPosition(TVlastnostiSloupcu* column, int32_t value) {
    if (column) column->Position = value;
}
void TVlastnostiSloupcu::SetPropertyIndex(TVlastnostiSloupcu* column, int32_t value) {
    if (column) column->PropertyIndex = value;
}
void TVlastnostiSloupcu::SetWidth(TVlastnostiSloupcu* column, int32_t value) {
    if (column) column->Width = value;
}
void TVlastnostiSloupcu::SetVisible(TVlastnostiSloupcu* column, bool value) {
    if (column) column->Visible = value;
}

RUXA_DEFINE_CLASS(TVlastnostiSloupcuMN, TLesniMnozina, kUnit)

void TVlastnostiSloupcuMN::DeclareProperties(ClassBuilder& b) {
    b.Integer("VisibleCount", &TVlastnostiSloupcuMN::VisibleCount);
}

TVlastnostiSloupcuMN::TVlastnostiSloupcuMN() {
    SetElementClass(TVlastnostiSloupcu::StaticClass());
    PredponaName = "SLOUP";
}

// A null class gives an empty list, not a null pointer.
std::unique_ptr<TVlastnostiSloupcuMN> TVlastnostiSloupcuMN::CreateForClass(ClassRef elementClass) {
    auto columns = std::make_unique<TVlastnostiSloupcuMN>();
    if (!elementClass) return columns;
    // LastIndex serves as the end of the framework's own properties. Were it at index 9, the first
    // column would take property 10 with Position 0, the next property 11 with Position 1.
    const int last = TEntity::StaticClass()->PropertyIndexOf("LastIndex");
    int32_t position = 0;
    for (int index = last + 1; index < elementClass->PropCount(); ++index) {
        const PropInfo* prop = elementClass->PropAt(index);
        columns->SetNovyPrvekVzdy(prop->name);
        // The new entry is fetched back as the current element; the unchecked cast relies on the
        // element class set in the constructor.
        auto* column = static_cast<TVlastnostiSloupcu*>(columns->AktualniPrvek());
        column->Caption = prop->name;
        column->PropertyName = prop->name;
        column->Position = position++;
        column->PropertyIndex = index;
        column->Width = 80;
        column->Visible = true;
    }
    return columns;
}

// Visible, hidden, visible gives positions 0, -1, 1 and a VisibleCount of 2. An element that is
// not a column is passed over and uses up no position.
void TVlastnostiSloupcuMN::RenumberVisible() {
    int32_t position = 0;
    for (TElement* e : Elements())
        if (auto* column = dynamic_cast<TVlastnostiSloupcu*>(e))
            column->Position = column->Visible ? position++ : -1;
    VisibleCount = position;
}

} // namespace ruxa
