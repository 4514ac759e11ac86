#include "framework/rectangles.h"

#include <bit>
#include <cmath>

#include "framework/component_stream.h"

#include "framework/kadex_classes.h"
#include "platform/text.h"

namespace ruxa {

namespace {
constexpr const char* kUnit = "Rectangles";
constexpr double kEmpty = 1e30;

// The relative reference point of positions 1 to 9 (index 0 unused).
constexpr double kRelX[] = {0, 0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1};
constexpr double kRelY[] = {0, 0, 0.5, 1, 0, 0.5, 1, 0, 0.5, 1};

// 0, 1, 2 for a relative value of 0, 0.5, 1; -1 for any other.
int axisIndex(double rel) {
    if (rel == 0) return 0;
    if (rel == 0.5) return 1;
    if (rel == 1) return 2;
    return -1;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Coordinates

RUXA_DEFINE_CLASS(TCoordinate, TElement, kUnit)

void TCoordinate::DeclareProperties(ClassBuilder& b) {
    b.Integer("CS", &TCoordinate::CS);
    b.Float("X", &TCoordinate::GetX, &TCoordinate::SetX);
    b.Float("Y", &TCoordinate::GetY, &TCoordinate::SetY);
}

TCoordinate* TCoordinate::Clone() const {
    auto* c = static_cast<TCoordinate*>(ClassType()->Create());
    c->SetX(GetX());
    c->SetY(GetY());
    c->SetZ(GetZ());
    c->CS = CS;
    return c;
}

void TCoordinate::GetBounds(TRectangle& bounds) const {
    bounds.SetMinX(GetX());
    bounds.SetMaxX(GetX());
    bounds.SetMinY(GetY());
    bounds.SetMaxY(GetY());
}

TElement* TCoordinate::CreateEnvelope() {
    auto* env = static_cast<TCoordinate*>(TElement::CreateEnvelope());
    env->SetX(GetX());
    env->SetY(GetY());
    env->SetZ(GetZ());
    return env;
}

void TCoordinate::WriteData(TWriter& writer) {
    TElement::WriteData(writer);
    writer.WriteInteger(CS);
}

void TCoordinate::ReadData(TReader& reader, TEntity& loaded) {
    TElement::ReadData(reader, loaded);
    CS = static_cast<uint8_t>(reader.ReadInteger());
}

RUXA_DEFINE_CLASS(T2DCoordinate, TCoordinate, kUnit)
void T2DCoordinate::DeclareProperties(ClassBuilder&) {}

// X and Y follow as two little-endian IEEE doubles, untagged.
void T2DCoordinate::WriteData(TWriter& writer) {
    TCoordinate::WriteData(writer);
    unsigned char bytes[16];
    uint64_t bits[2] = {std::bit_cast<uint64_t>(x_), std::bit_cast<uint64_t>(y_)};
    for (int i = 0; i < 16; ++i) bytes[i] = static_cast<unsigned char>(bits[i / 8] >> (8 * (i % 8)));
    writer.WriteRaw(bytes, sizeof bytes);
}

void T2DCoordinate::ReadData(TReader& reader, TEntity& loaded) {
    TCoordinate::ReadData(reader, loaded);
    unsigned char bytes[16];
    reader.ReadRaw(bytes, sizeof bytes);
    uint64_t bits[2] = {0, 0};
    for (int i = 0; i < 16; ++i) bits[i / 8] |= uint64_t(bytes[i]) << (8 * (i % 8));
    x_ = std::bit_cast<double>(bits[0]);
    y_ = std::bit_cast<double>(bits[1]);
}

RUXA_DEFINE_CLASS(T3DCoordinate, T2DCoordinate, kUnit)
void T3DCoordinate::DeclareProperties(ClassBuilder& b) {
    b.Float("Z", &T3DCoordinate::GetZ, &T3DCoordinate::SetZ);
}

void T3DCoordinate::WriteData(TWriter& writer) {
    T2DCoordinate::WriteData(writer);
    writer.WriteFloat(z_);
}

void T3DCoordinate::ReadData(TReader& reader, TEntity& loaded) {
    T2DCoordinate::ReadData(reader, loaded);
    z_ = reader.ReadFloat();
}

// ---------------------------------------------------------------------------------------------
// TRectangle

RUXA_DEFINE_CLASS(TRectangle, TElement, kUnit)

void TRectangle::DeclareProperties(ClassBuilder& b) {
    b.Float("MinX", &TRectangle::GetMinX, &TRectangle::SetMinX);
    b.Float("MinY", &TRectangle::GetMinY, &TRectangle::SetMinY);
    b.Float("MaxX", &TRectangle::GetMaxX, &TRectangle::SetMaxX);
    b.Float("MaxY", &TRectangle::GetMaxY, &TRectangle::SetMaxY);
    b.Float("Height", &TRectangle::GetHeight, &TRectangle::SetHeight);
    b.Float("Width", &TRectangle::GetWidth, &TRectangle::SetWidth);
}

TRectangle* TRectangle::Clone() const {
    auto* r = static_cast<TRectangle*>(ClassType()->Create());
    r->Assign(*this);
    return r;
}

void TRectangle::Assign(const TRectangle& other) {
    minX_ = other.minX_;
    minY_ = other.minY_;
    maxX_ = other.maxX_;
    maxY_ = other.maxY_;
}

void TRectangle::WriteData(TWriter& writer) {
    TElement::WriteData(writer);
    writer.WriteFloat(minX_);
    writer.WriteFloat(minY_);
    writer.WriteFloat(maxX_);
    writer.WriteFloat(maxY_);
}

void TRectangle::ReadData(TReader& reader, TEntity& loaded) {
    TElement::ReadData(reader, loaded);
    minX_ = reader.ReadFloat();
    minY_ = reader.ReadFloat();
    maxX_ = reader.ReadFloat();
    maxY_ = reader.ReadFloat();
}

void TRectangle::Reset() {
    minX_ = minY_ = kEmpty;
    maxX_ = maxY_ = -kEmpty;
}

bool TRectangle::IsValid() const {
    return minX_ <= maxX_ && minY_ <= maxY_ && std::fabs(minX_) < kEmpty && std::fabs(minY_) < kEmpty &&
           std::fabs(maxX_) < kEmpty && std::fabs(maxY_) < kEmpty;
}

void TRectangle::GetCenter(double& x, double& y) const {
    x = minX_ + (maxX_ - minX_) / 2;
    y = minY_ + (maxY_ - minY_) / 2;
}

void TRectangle::GetGrownBounds(TRectangle& grown) const {
    grown.minX_ = minX_ - 10;
    grown.minY_ = minY_ - 10;
    grown.maxX_ = maxX_ + 10;
    grown.maxY_ = maxY_ + 10;
}

void TRectangle::ExtendByPoint(double x, double y) {
    if (minX_ > x) minX_ = x;
    if (x > maxX_) maxX_ = x;
    if (minY_ > y) minY_ = y;
    if (y > maxY_) maxY_ = y;
}

void TRectangle::ExtendByCoordinate(const TCoordinate* point) {
    if (point) ExtendByPoint(point->GetX(), point->GetY());
}

void TRectangle::ExtendByRectangle(const TRectangle* other) {
    if (!other || !other->IsValid()) return;
    ExtendByPoint(other->minX_, other->minY_);
    ExtendByPoint(other->maxX_, other->maxY_);
}

void TRectangle::Move(double dx, double dy) {
    minX_ += dx;
    maxX_ += dx;
    minY_ += dy;
    maxY_ += dy;
}

int32_t TRectangle::GetSize() const {
    return TElement::GetSize() + 2 * static_cast<int32_t>(T2DCoordinate::StaticClass()->instanceSize);
}

// ---------------------------------------------------------------------------------------------
// TRectEntity

RUXA_DEFINE_CLASS(TRectEntity, TOwnerEntity, kUnit)

// Every read-write property is stored, in this order; a model file read back applies the bounds
// and the relative reference point and leaves the derived values aside (BeginStoredValues).
void TRectEntity::DeclareProperties(ClassBuilder& b) {
    b.Integer("Index", &TRectEntity::Index);
    b.Float("MinX", &TRectEntity::GetMinX, &TRectEntity::SetMinX);
    b.Float("MinY", &TRectEntity::GetMinY, &TRectEntity::SetMinY);
    b.Float("MaxX", &TRectEntity::GetMaxX, &TRectEntity::SetMaxX);
    b.Float("MaxY", &TRectEntity::GetMaxY, &TRectEntity::SetMaxY);
    b.Bool("IsValid", &TRectEntity::GetIsValid).NotStored();
    b.Float("Width", &TRectEntity::GetWidth, &TRectEntity::SetWidth);
    b.Float("Height", &TRectEntity::GetHeight, &TRectEntity::SetHeight);
    b.Float("CenterX", &TRectEntity::GetCenterX).NotStored();
    b.Float("CenterY", &TRectEntity::GetCenterY).NotStored();
    b.Float("X", &TRectEntity::GetX, &TRectEntity::SetX);
    b.Float("Y", &TRectEntity::GetY, &TRectEntity::SetY);
    b.Float("AbsRefX", &TRectEntity::GetX, &TRectEntity::SetAbsRefX);
    b.Float("AbsRefY", &TRectEntity::GetY, &TRectEntity::SetAbsRefY);
    b.Float("RelRefX", &TRectEntity::GetRelRefX, &TRectEntity::SetRelRefX);
    b.Float("RelRefY", &TRectEntity::GetRelRefY, &TRectEntity::SetRelRefY);
    b.Float("DeltaRefX", &TRectEntity::GetDeltaRefX, &TRectEntity::SetDeltaRefX);
    b.Float("DeltaRefY", &TRectEntity::GetDeltaRefY, &TRectEntity::SetDeltaRefY);
    b.String("HorizAllign", &TRectEntity::GetHorizAllign, &TRectEntity::SetHorizAllign);
    b.String("VertAllign", &TRectEntity::GetVertAllign, &TRectEntity::SetVertAllign);
    b.Integer("RefPosition", &TRectEntity::GetRefPosition, &TRectEntity::SetRefPosition);
    b.Float("DeltaX", nullptr, &TRectEntity::SetDeltaX).NotStored();
    b.Float("DeltaY", nullptr, &TRectEntity::SetDeltaY).NotStored();
    b.Bool("UpdateNoReset", nullptr, &TRectEntity::SetUpdateNoReset).NotStored();
    b.Object("UpdateByElement", nullptr, &TRectEntity::SetUpdateByElement).NotStored();
}

void TRectEntity::WriteData(TWriter& writer) {
    TOwnerEntity::WriteData(writer);
    TRectangle* r = GetRectangle();
    writer.WriteFloat(r->GetMinX());
    writer.WriteFloat(r->GetMinY());
    writer.WriteFloat(r->GetMaxX());
    writer.WriteFloat(r->GetMaxY());
}

void TRectEntity::ReadData(TReader& reader, TEntity& loaded) {
    TOwnerEntity::ReadData(reader, loaded);
    TRectangle* r = GetRectangle();
    r->SetMinX(reader.ReadFloat());
    r->SetMinY(reader.ReadFloat());
    r->SetMaxX(reader.ReadFloat());
    r->SetMaxY(reader.ReadFloat());
}

TRectEntity::TRectEntity() = default;
TRectEntity::~TRectEntity() = default;

TRectangle* TRectEntity::GetRectangle() {
    if (!rectangle_) rectangle_ = std::make_unique<TRectangle>();
    return rectangle_.get();
}

void TRectEntity::SetRectangle(TRectangle* rectangle) {
    if (rectangle == rectangle_.get()) return;
    rectangle_.reset(rectangle);
}

T2DCoordinate* TRectEntity::GetRefCoordinate() {
    if (!refPoint_) refPoint_ = std::make_unique<T2DCoordinate>(0, 0);
    return refPoint_.get();
}

void TRectEntity::SetRefCoordinate(T2DCoordinate* point) {
    if (!point || point == refPoint_.get()) return;
    double oldDx = GetDeltaRefX(), oldDy = GetDeltaRefY();
    refPoint_.reset(point);
    Move(oldDx - GetDeltaRefX(), oldDy - GetDeltaRefY());
}

void TRectEntity::SetRefPoint(double relX, double relY) {
    T2DCoordinate* ref = GetRefCoordinate();
    if (ref->GetX() == relX && ref->GetY() == relY) return;
    double oldDx = GetDeltaRefX(), oldDy = GetDeltaRefY();
    ref->SetX(relX);
    ref->SetY(relY);
    Move(oldDx - GetDeltaRefX(), oldDy - GetDeltaRefY());
}

void TRectEntity::SetRelRefX(double v) {
    if (storedValues_)
        GetRefCoordinate()->SetX(v);
    else
        SetRefPoint(v, GetRelRefY());
}

void TRectEntity::SetRelRefY(double v) {
    if (storedValues_)
        GetRefCoordinate()->SetY(v);
    else
        SetRefPoint(GetRelRefX(), v);
}

void TRectEntity::SetRefPosition(int32_t position) {
    if (storedValues_) return; // derived: see BeginStoredValues
    if (position < 1 || position > 9) return;
    SetRefPoint(kRelX[position], kRelY[position]);
}

int32_t TRectEntity::GetRefPosition() {
    int ix = axisIndex(GetRelRefX()), iy = axisIndex(GetRelRefY());
    if (ix < 0 || iy < 0) return 0;
    return ix * 3 + iy + 1;
}

std::string TRectEntity::GetHorizAllign() {
    static const char* names[] = {"LEFT", "CENTER", "RIGHT"};
    int ix = axisIndex(GetRelRefX());
    return ix < 0 ? "OTHER" : names[ix];
}

std::string TRectEntity::GetVertAllign() {
    static const char* names[] = {"DOWN", "CENTER", "TOP"};
    int iy = axisIndex(GetRelRefY());
    return iy < 0 ? "OTHER" : names[iy];
}

void TRectEntity::SetHorizAllign(const std::string& text) {
    if (storedValues_) return; // derived: see BeginStoredValues
    if (sameText(text, "LEFT"))
        SetRelRefX(0);
    else if (sameText(text, "CENTER"))
        SetRelRefX(0.5);
    else if (sameText(text, "RIGHT"))
        SetRelRefX(1);
}

void TRectEntity::SetVertAllign(const std::string& text) {
    if (storedValues_) return; // derived: see BeginStoredValues
    if (sameText(text, "DOWN"))
        SetRelRefY(0);
    else if (sameText(text, "CENTER"))
        SetRelRefY(0.5);
    else if (sameText(text, "TOP"))
        SetRelRefY(1);
}

double TRectEntity::GetWidth() {
    double w = GetRectangle()->GetWidth();
    return w == 0 ? 0.00001 : w;
}

double TRectEntity::GetHeight() {
    double h = GetRectangle()->GetHeight();
    return h == 0 ? 0.00001 : h;
}

void TRectEntity::SetWidth(double w) {
    if (storedValues_) return; // derived: see BeginStoredValues
    double x = GetX();
    GetRectangle()->SetWidth(w);
    SetAbsRefX(x);
}

void TRectEntity::SetHeight(double h) {
    if (storedValues_) return; // derived: see BeginStoredValues
    double y = GetY();
    GetRectangle()->SetHeight(h);
    SetAbsRefY(y);
}

double TRectEntity::GetCenterX() {
    double x, y;
    GetRectangle()->GetCenter(x, y);
    return x;
}

double TRectEntity::GetCenterY() {
    double x, y;
    GetRectangle()->GetCenter(x, y);
    return y;
}

double TRectEntity::GetX() {
    return GetMinX() + GetWidth() * GetRelRefX();
}
double TRectEntity::GetY() {
    return GetMinY() + GetHeight() * GetRelRefY();
}

void TRectEntity::SetX(double x) {
    if (storedValues_) return; // derived: see BeginStoredValues
    TRectangle* r = GetRectangle();
    if (r->IsValid()) {
        Move(x - GetX(), 0);
    } else {
        r->SetMinX(x);
        r->SetMaxX(x);
    }
}

void TRectEntity::SetY(double y) {
    if (storedValues_) return; // derived: see BeginStoredValues
    TRectangle* r = GetRectangle();
    if (r->IsValid()) {
        Move(0, y - GetY());
    } else {
        r->SetMinY(y);
        r->SetMaxY(y);
    }
}

void TRectEntity::SetAbsRefX(double x) {
    if (storedValues_) return; // derived: see BeginStoredValues
    double w = GetWidth();
    GetRefCoordinate()->SetX(w < 1e-20 ? 0 : (x - GetMinX()) / w);
}

void TRectEntity::SetAbsRefY(double y) {
    if (storedValues_) return; // derived: see BeginStoredValues
    double h = GetHeight();
    GetRefCoordinate()->SetY(h < 1e-20 ? 0 : (y - GetMinY()) / h);
}

void TRectEntity::SetDeltaRefX(double d) {
    if (storedValues_) return; // derived: see BeginStoredValues
    double w = GetWidth();
    SetRelRefX(d == 0 || w < 1e-20 ? 0 : d / w);
}

void TRectEntity::SetDeltaRefY(double d) {
    if (storedValues_) return; // derived: see BeginStoredValues
    double h = GetHeight();
    SetRelRefY(d == 0 || h < 1e-20 ? 0 : d / h);
}

void TRectEntity::SetUpdateByElement(TElement* element) {
    if (!element) return;
    if (auto* c = dynamic_cast<TCoordinate*>(element)) {
        GetRectangle()->ExtendByPoint(c->GetX(), c->GetY());
    } else if (auto* r = dynamic_cast<TRectEntity*>(element)) {
        GetRectangle()->ExtendByRectangle(r->GetRectangle());
    }
}

void TRectEntity::AddAndUpdate(TElement* element) {
    SetUpdateByElement(element);
    SetNextElement(element);
}

void TRectEntity::UpdateByElements() {
    std::vector<TElement*> items = Elements();
    for (TElement* e : items) SetUpdateByElement(e);
}

void TRectEntity::ResetAndUpdate() {
    GetRectangle()->Reset();
    UpdateByElements();
}

void TRectEntity::SetUpdateNoReset(bool value) {
    if (value)
        UpdateByElements();
    else
        GetRectangle()->Reset();
}

bool TRectEntity::ContainsCoordinate(const TCoordinate* point) {
    return point && ContainsXY(point->GetX(), point->GetY());
}

bool TRectEntity::IsInsideBounds(double minX, double minY, double maxX, double maxY) {
    TRectangle* r = GetRectangle();
    return r->GetMinX() >= minX && r->GetMaxX() <= maxX && r->GetMinY() >= minY && r->GetMaxY() <= maxY;
}

bool TRectEntity::ContainsBounds(double minX, double minY, double maxX, double maxY) {
    TRectangle* r = GetRectangle();
    return minX >= r->GetMinX() && maxX <= r->GetMaxX() && minY >= r->GetMinY() && maxY <= r->GetMaxY();
}

bool TRectEntity::OverlapsBounds(double minX, double minY, double maxX, double maxY) {
    TRectangle* r = GetRectangle();
    return r->GetMaxX() >= minX && r->GetMinX() <= maxX && r->GetMaxY() >= minY && r->GetMinY() <= maxY;
}

bool TRectEntity::ContainsXY(double x, double y) {
    TRectangle* r = GetRectangle();
    return r->GetMinX() <= x && x <= r->GetMaxX() && r->GetMinY() <= y && y <= r->GetMaxY();
}

void TRectEntity::Assign(TRectEntity& other) {
    Index = other.Index;
    SetRectangle(other.GetRectangle()->Clone());
}

int32_t TRectEntity::GetSize() const {
    int32_t size = TOwnerEntity::GetSize();
    if (rectangle_) size += rectangle_->GetSize();
    if (refPoint_) size += refPoint_->GetSize();
    return size;
}

TElement* TRectEntity::CreateEnvelope() {
    TElement* env = TOwnerEntity::CreateEnvelope();
    if (auto* r = dynamic_cast<TRectEntity*>(env)) r->GetRectangle()->Assign(*GetRectangle());
    return env;
}

// ---------------------------------------------------------------------------------------------
// Selected element, drawn rectangle, text

RUXA_DEFINE_CLASS(TSelectedElement, TRectEntity, kUnit)

void TSelectedElement::DeclareProperties(ClassBuilder& b) {
    b.String("SelectName", &TSelectedElement::GetSelectName).NotStored();
}

std::string TSelectedElement::GetSelectName() const {
    try {
        return Selected ? Selected->GetName() : std::string();
    } catch (...) {
        return {};
    }
}

RUXA_DEFINE_CLASS(TDrawRectangle, TRectEntity, kUnit)

void TDrawRectangle::DeclareProperties(ClassBuilder& b) {
    b.Float("PenWidth", &TDrawRectangle::PenWidth);
    b.Integer("PenColor", &TDrawRectangle::PenColor);
    b.Enum("PenStyle",
           {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame"},
           &TDrawRectangle::PenStyle);
    b.Integer("BrushColor", &TDrawRectangle::BrushColor);
    b.Enum("BrushStyle",
           {"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal", "bsBDiagonal", "bsCross",
            "bsDiagCross"},
           &TDrawRectangle::BrushStyle);
}

TElement* TDrawRectangle::CreateEnvelope() {
    TElement* env = TRectEntity::CreateEnvelope();
    if (auto* d = dynamic_cast<TDrawRectangle*>(env)) {
        d->PenWidth = PenWidth;
        d->PenColor = PenColor;
        d->PenStyle = PenStyle;
        d->BrushColor = BrushColor;
        d->BrushStyle = BrushStyle;
    }
    return env;
}

RUXA_DEFINE_CLASS(TText, TRectEntity, kUnit)

void TText::DeclareProperties(ClassBuilder& b) {
    b.String("Text", &TText::Text);
    b.Float("Orientation", &TText::Orientation);
    b.Integer("Color", &TText::Color);
    b.String("FontName", &TText::FontName);
    b.Set("FontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}, &TText::FontStyle);
    b.Integer("Charset", &TText::Charset);
}

void TText::UpdateByElements() {
    TRectangle* r = GetRectangle();
    SetHeight(r->GetMaxY() - r->GetMinY());
}

// The height written is the rectangle's own (a zero height stays zero, unlike the Height
// property); it is read back through the Height setter.
void TText::WriteData(TWriter& writer) {
    TRectEntity::WriteData(writer);
    writer.WriteString(Text);
    writer.WriteFloat(Orientation);
    writer.WriteFloat(GetRectangle()->GetHeight());
}

void TText::ReadData(TReader& reader, TEntity& loaded) {
    TRectEntity::ReadData(reader, loaded);
    Text = reader.ReadString();
    Orientation = reader.ReadFloat();
    SetHeight(reader.ReadFloat());
}

TElement* TText::CreateEnvelope() {
    TElement* env = TRectEntity::CreateEnvelope();
    if (auto* t = dynamic_cast<TText*>(env)) {
        t->Text = Text;
        t->FontName = FontName;
        t->FontStyle = FontStyle;
        t->Charset = Charset;
        t->Color = Color;
        t->Orientation = Orientation;
        t->SetHeight(GetRectangle()->GetHeight());
    }
    return env;
}

void registerRectangleClasses() {
    for (ClassRef c : {T2DCoordinate::StaticClass(), T3DCoordinate::StaticClass(), TRectangle::StaticClass(),
                       TDrawRectangle::StaticClass(), TText::StaticClass(), TRectEntity::StaticClass(),
                       TSelectedElement::StaticClass()})
        RegisterKadexClass(c);
}

} // namespace ruxa
