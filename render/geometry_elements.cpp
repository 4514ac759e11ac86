/*
 * Does the geometry of the map objects: lengths, signed areas, label positions and hit tests. The
 * measuring code asks for vertices through the virtual GetCoordsCount and GetCoord, so the same
 * loops serve a plain line holding its coordinates and a composite that reads them out of its
 * parts. Composites also keep a DirectionBits entry for each position in their element list, and
 * inserting or removing a part has to move those bits together with the elements. Messages of code
 * 64 come in through HandleMessage and reach HandleCode64, where composites and strings take over
 * the element the message carries.
 */
#include "render/geometry_elements.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "framework/kadex_message.h"
#include "platform/dialogs.h"
#include "render/render_messages.h"

namespace ruxa {

namespace {
constexpr const char* kUnit = "Geometry";

// A missing coordinate becomes a default point instead of a null access, so callers that must tell
// the two apart have to test GetCoord themselves, as ringArea does.
ModelPoint pointOf(const TCoordinate* c) {
    return c ? ModelPoint{c->GetX(), c->GetY()} : ModelPoint{};
}

// The message's data element now belongs to the receiver: the message must not free it.
void keepData(TKadexMessage* msg, bool& handled) {
    msg->KillData = false;
    handled = true;
}

// Composites of poly-line parts: part k covers (its vertex count - 1) indexes of the whole line,
// read from its start when bit k is set and from its end when it is clear.
int32_t partsCoordsCount(const TEntity& self) {
    // Leaving out one vertex per part counts a shared end once: a closed ring of parts with 3 and
    // 4 vertices has 2 + 3 = 5 indexes.
    int32_t n = 0;
    for (TElement* e : self.Elements())
        if (auto* part = dynamic_cast<TPolyLineElement*>(e)) n += part->GetCoordsCount() - 1;
    return n;
}

// Walks the parts, taking n - 1 off the index for each one passed. With parts of 3 and 4 vertices,
// index 3 passes the first part and becomes 1 in the second: vertex 1 if its bit is set, vertex 4
// - 1 - 1 = 2 if clear. The vertex left out of each part is the one where the next part begins.
T2DCoordinate* partsCoord(const TEntity& self, const DirectionBits& bits, int32_t index) {
    if (index < 0) return nullptr;
    const std::vector<TElement*>& items = self.Elements();
    for (size_t k = 0; k < items.size(); ++k) {
        auto* part = dynamic_cast<TPolyLineElement*>(items[k]);
        // The bit number is the position in the whole element list, so k also advances over
        // elements that are no poly-lines.
        if (!part) continue;
        const int32_t n = part->GetCoordsCount();
        if (index < n - 1) return part->GetCoord(bits.Get(static_cast<int>(k)) ? index : n - 1 - index);
        index -= n - 1;
    }
    return nullptr;
}

// A code-64 message from one part carrying another: the new part goes next to the sender.
void insertPart(TEntity& self, DirectionBits& bits, TKadexMessage* msg, bool& handled) {
    auto* sender = dynamic_cast<TPolyLineElement*>(msg->Sender);
    auto* data = dynamic_cast<TPolyLineElement*>(msg->Data);
    // On an early return the message stays unhandled and KillData is untouched, so the data
    // element is not taken over.
    if (!sender || !data) return;
    const int a = self.IndexOf(sender);
    if (a < 0) return;
    const bool b = bits.Get(a);
    // Either way the new part lands at the sender's stored first vertex: a sender read forward
    // begins there, so the part goes before it; a reversed one ends there, so the part goes after
    // it.
    const int at = b ? a : a + 1;
    // This must run before the new bit is set and before the insertion, because it needs the old
    // count. With 3 parts and at = 1, bits 1 and 2 move to 2 and 3, which frees bit 1.
    bits.ShiftUp(at, self.GetCount());
    // The new part takes the sender's direction when the sender's Angle is 0 and the opposite
    // direction otherwise.
    bits.Set(at, b != (sender->Angle != 0));
    self.InsertElement(at, data);
    keepData(msg, handled);
}

// Before a part leaves, the bits of the parts after it move down.
void removePartBits(TEntity& self, DirectionBits& bits, TElement* element) {
    if (!dynamic_cast<TPolyLineElement*>(element)) return;
    const int a = self.IndexOf(element);
    // The element must still be in the list here, for its index and for the old count. The top bit
    // keeps its old value, which the next insertPart overwrites.
    if (a >= 0) bits.ShiftDown(a, self.GetCount());
}
} // namespace

// ---------------------------------------------------------------------------------------------
// TGeometry

RUXA_DEFINE_CLASS(TGeometry, TRectEntity, kUnit)

void TGeometry::DeclareProperties(ClassBuilder& b) {
    b.Bool("IsDone", &TGeometry::GetIsDone, &TGeometry::SetIsDone);
    b.Float("Angle", &TGeometry::Angle);
}

// Leaves handled as it is, so a class without its own override lets the message pass unhandled.
void TGeometry::HandleCode64(TKadexMessage*, bool&) {}

// Goes through the virtual ContainsPoint, so a class with a single shape needs to override just
// that test to be found by a hit.
TElement* TGeometry::ElementAt(double x, double y, double tolerance) {
    return ContainsPoint(x, y, tolerance) ? this : nullptr;
}

bool TGeometry::ContainsPoint(double x, double y, double tolerance) {
    // The comparison is strict, so a tolerance of 0 hits nothing, not even the reference point
    // itself.
    return std::fabs(tolerance) > Distance(x, y, GetX(), GetY());
}

bool TGeometry::ContainsCoordinate(const TCoordinate* point, double tolerance) {
    return point && ContainsPoint(point->GetX(), point->GetY(), tolerance);
}

void TGeometry::HandleMessage(TKadexMessage*& msg, bool& handled) {
    TRectEntity::HandleMessage(msg, handled);
    // The base call gets the pointer by reference and may change it, so msg is tested again before
    // use.
    if (!handled && msg && msg->Message == 64) HandleCode64(msg, handled);
}

RUXA_DEFINE_CLASS(TPointElement, TGeometry, kUnit)
void TPointElement::DeclareProperties(ClassBuilder&) {}

void TPointElement::SetMinX(double v) {
    GetRectangle()->SetMinX(v);
    GetRectangle()->SetMaxX(v);
}

void TPointElement::SetMinY(double v) {
    GetRectangle()->SetMinY(v);
    GetRectangle()->SetMaxY(v);
}

RUXA_DEFINE_CLASS(TTextElement, TGeometry, kUnit)

void TTextElement::DeclareProperties(ClassBuilder& b) {
    b.String("Text", &TTextElement::Text);
}

bool TTextElement::ContainsPoint(double x, double y, double) {
    return ContainsXY(x, y);
}

// ---------------------------------------------------------------------------------------------
// TPolyElement

RUXA_DEFINE_CLASS(TPolyElement, TGeometry, kUnit)

void TPolyElement::DeclareProperties(ClassBuilder& b) {
    b.Integer("CoordsCount", &TPolyElement::GetCoordsCount).NotStored();
    b.Float("Length", &TPolyElement::GetLength).NotStored();
    b.Float("Area", &TPolyElement::GetArea).NotStored();
    b.Float("LastLength", &TPolyElement::GetLastLength).NotStored();
    // There is no getter: writing any integer to this property runs the recalculation, and the
    // value itself is ignored.
    b.Integer("RecalculateLabelProps", nullptr, &TPolyElement::SetRecalculateLabelProps).NotStored();
}

int32_t TPolyElement::GetCoordsCount() {
    return GetCount();
}

T2DCoordinate* TPolyElement::GetCoord(int32_t index) {
    // GetCoordsCount is virtual and may differ from the number of elements, so the index is held
    // below both before GetElement is called.
    if (index < 0 || index >= GetCoordsCount() || index >= GetCount()) return nullptr;
    return dynamic_cast<T2DCoordinate*>(GetElement(index));
}

ModelPoint TPolyElement::Vertex(int32_t index) {
    return pointOf(GetCoord(index));
}

double TPolyElement::GetLength() {
    double length = 0;
    const int32_t n = GetCoordsCount();
    for (int32_t i = 0; i + 1 < n; ++i) length += Distance(Vertex(i), Vertex(i + 1));
    return length;
}

// Adds the trapezoid between each edge and the X axis. The square (0,0), (0,1), (1,1), (1,0) gives
// 0 + 1 + 0 + 0 = 1, and the same square walked the other way gives -1.
double TPolyElement::ringArea() {
    const int32_t n = GetCoordsCount();
    // Also ends quietly for an element list that does not begin with a coordinate, so no message
    // box appears there.
    if (!GetCoord(0)) return 0;
    double sum = 0;
    for (int32_t i = 0; i < n; ++i) {
        const T2DCoordinate* a = GetCoord(i);
        // The modulo adds the closing edge from the last vertex to the first. If the ring already
        // repeats its first vertex at the end, that edge has no length and adds 0.
        const T2DCoordinate* b = GetCoord((i + 1) % n);
        if (!a || !b) {
            dialogs().messageBox(render_messages::AreaNotComputed(), "", MessageKind::Error, BtnsOk);
            return sum;
        }
        sum += (b->GetX() - a->GetX()) * (b->GetY() + a->GetY()) / 2;
    }
    return sum;
}

double TPolyElement::GetArea() {
    return ringArea();
}

double TPolyElement::GetLastLength() {
    const int32_t n = GetCoordsCount();
    return n < 2 ? 0 : Distance(Vertex(n - 2), Vertex(n - 1));
}

// Finds the segment where the running length passes the distance. On the line (0,0), (3,0), (3,4)
// a distance of 5 passes the first segment, since 3 is not above 5, and stops 2 along the second.
// An empty line gives zeros, and a result at the line's end has Angle 0.
LinePosition TPolyElement::PointAtDistance(double distance) {
    LinePosition r;
    const int32_t n = GetCoordsCount();
    if (n == 0) return r;
    auto atEnd = [&] {
        ModelPoint last = Vertex(n - 1);
        r.X = last.X;
        r.Y = last.Y;
        return r;
    };
    if (n == 1 || distance >= GetLength()) return atEnd();
    double sum = 0;
    for (int32_t i = 0; i + 1 < n; ++i) {
        const ModelPoint a = Vertex(i), b = Vertex(i + 1);
        const double segment = Distance(a, b);
        // Being strict, the test gives a distance that falls exactly on an inner vertex to the
        // segment that starts there. For distances from 0 up it also skips segments of zero
        // length, which have no direction for Azimuth.
        if (sum + segment > distance) {
            ModelPoint p = PointAlongSegment(a, b, distance - sum, 0);
            r.X = p.X;
            r.Y = p.Y;
            r.Angle = Azimuth(b.X - a.X, b.Y - a.Y) + std::numbers::pi / 2;
            return r;
        }
        sum += segment;
    }
    return atEnd();
}

// Overwrites Angle, which insertPart also reads from a sending part, so running this on a part can
// change the direction bit of a part inserted next to it later.
void TPolyElement::RecalculateLabelProps() {
    LinePosition p = PointAtDistance(GetLength() / 2);
    SetAbsRefX(p.X);
    SetAbsRefY(p.Y);
    Angle = p.Angle;
}

// ---------------------------------------------------------------------------------------------
// TPolyLineElement

RUXA_DEFINE_CLASS(TPolyLineElement, TPolyElement, kUnit)
void TPolyLineElement::DeclareProperties(ClassBuilder&) {}

bool TPolyLineElement::ContainsPoint(double x, double y, double tolerance) {
    const int32_t n = GetCoordsCount();
    const ModelPoint p{x, y};
    // The vertices need their own pass: for a point just outside a corner, the foot on both
    // adjoining segments can lie beyond their ends, and the second loop would miss it. It is also
    // the one test that can hit a line of a single vertex.
    for (int32_t i = 0; i < n; ++i) {
        ModelPoint v = Vertex(i);
        if (PointsNear(v.X, v.Y, x, y, tolerance)) return true;
    }
    for (int32_t i = 0; i + 1 < n; ++i) {
        Projection f = ProjectPointOnSegment(p, Vertex(i), Vertex(i + 1));
        if (f.inBox && f.distance < tolerance) return true;
    }
    return false;
}

// A coarse test on segment boxes, so it can report an overlap where the line itself passes by: the
// segment (0,0) to (10,10) overlaps the box from (8,0) to (9,1). A line with fewer than two
// vertices overlaps nothing.
bool TPolyLineElement::Overlaps(double minX, double minY, double maxX, double maxY) {
    const int32_t n = GetCoordsCount();
    for (int32_t i = 0; i + 1 < n; ++i) {
        const ModelPoint a = Vertex(i), b = Vertex(i + 1);
        if (std::fmax(a.X, b.X) >= minX && std::fmin(a.X, b.X) <= maxX && std::fmax(a.Y, b.Y) >= minY &&
            std::fmin(a.Y, b.Y) <= maxY)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Direction bits

bool DirectionBits::Get(int k) const {
    if (k < 0) return false;
    const size_t byte = static_cast<size_t>(k) / 8;
    return byte < bytes_.size() && (static_cast<unsigned char>(bytes_[byte]) >> (k % 8)) & 1;
}

void DirectionBits::Set(int k, bool value) {
    if (k < 0) return;
    const size_t byte = static_cast<size_t>(k) / 8;
    // Grows with zero bytes, so the new bits in between read as clear. This happens for a false
    // value too, which lengthens the text Hex returns.
    if (byte >= bytes_.size()) bytes_.resize(byte + 1, '\0');
    const unsigned char mask = static_cast<unsigned char>(1u << (k % 8));
    unsigned char c = static_cast<unsigned char>(bytes_[byte]);
    bytes_[byte] = static_cast<char>(value ? c | mask : c & ~mask);
}

void DirectionBits::ShiftUp(int from, int count) {
    // Runs from the top down so that each bit is read before it is overwritten; going upwards
    // would copy bit `from` into all the others.
    for (int k = count; k > from; --k) Set(k, Get(k - 1));
}

void DirectionBits::ShiftDown(int from, int count) {
    // Runs upwards for the same reason: with from = 1 and count = 4, bit 1 takes bit 2, then bit 2
    // takes bit 3.
    for (int k = from; k <= count - 2; ++k) Set(k, Get(k + 1));
}

std::string DirectionBits::Hex() const {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (char c : bytes_) {
        // Without the unsigned cast, a byte with its top bit set could be negative and index
        // outside the digits.
        const auto b = static_cast<unsigned char>(c);
        // The high half is written first: bits 0 and 3 set make the byte 9 and the text "09",
        // which SetHex reads back to the same bits.
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

void DirectionBits::SetHex(const std::string& text) {
    auto digit = [&](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        throw std::invalid_argument(render_messages::BadHexNumber(text));
    };
    // Builds the bytes apart and moves them in at the end, so a bad digit throws with the old bits
    // still in place.
    std::string bytes;
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        bytes += static_cast<char>(digit(text[i]) * 16 + digit(text[i + 1]));
    bytes_ = std::move(bytes);
}

// ---------------------------------------------------------------------------------------------
// TMultiPolyLineElement

RUXA_DEFINE_CLASS(TMultiPolyLineElement, TPolyLineElement, kUnit)

void TMultiPolyLineElement::DeclareProperties(ClassBuilder& b) {
    // The bits go by element position, so the text fits only the same elements in the same order.
    b.String("LinesOriginesHex", &TMultiPolyLineElement::GetLinesOriginesHex,
             &TMultiPolyLineElement::SetLinesOriginesHex);
}

int32_t TMultiPolyLineElement::GetCoordsCount() {
    return partsCoordsCount(*this);
}

T2DCoordinate* TMultiPolyLineElement::GetCoord(int32_t index) {
    return partsCoord(*this, Bits, index);
}

// Adds up the parts' own lengths instead of walking the joined vertices, so directions do not
// matter and the last segment counts too, although partsCoord has no index for the final end
// vertex.
double TMultiPolyLineElement::GetLength() {
    double length = 0;
    for (TElement* e : Elements())
        if (auto* part = dynamic_cast<TPolyElement*>(e)) length += part->GetLength();
    return length;
}

bool TMultiPolyLineElement::ContainsPoint(double x, double y, double tolerance) {
    for (TElement* e : Elements())
        if (auto* g = dynamic_cast<TGeometry*>(e); g && g->ContainsPoint(x, y, tolerance)) return true;
    return false;
}

// Answers with the part that was hit, not the composite; the first hit in element order wins.
TElement* TMultiPolyLineElement::ElementAt(double x, double y, double tolerance) {
    for (TElement* e : Elements())
        if (auto* part = dynamic_cast<TPolyElement*>(e))
            if (TElement* hit = part->ElementAt(x, y, tolerance)) return hit;
    return nullptr;
}

void TMultiPolyLineElement::HandleCode64(TKadexMessage* msg, bool& handled) {
    insertPart(*this, Bits, msg, handled);
}

void TMultiPolyLineElement::SetElementToRemove(TElement* element) {
    // The bits go first, because the base call may take the element out of the list and its index
    // would be lost.
    removePartBits(*this, Bits, element);
    TPolyLineElement::SetElementToRemove(element);
}

// ---------------------------------------------------------------------------------------------
// Areas

RUXA_DEFINE_CLASS(THolesEntity, TRectEntity, kUnit)

void THolesEntity::DeclareProperties(ClassBuilder& b) {
    b.Object("OwnerArea", &THolesEntity::GetOwnerArea).NotStored();
}

RUXA_DEFINE_CLASS(TAreaElement, TPolyElement, kUnit)

void TAreaElement::DeclareProperties(ClassBuilder& b) {
    b.Object("Holes", &TAreaElement::GetHoles, &TAreaElement::SetHoles);
    b.Bool("IsHole", &TAreaElement::IsHole);
    b.Float("SavedArea", &TAreaElement::GetSavedArea).NotStored();
    b.Object("HoleOwnerArea", &TAreaElement::GetHoleOwnerArea).NotStored();
    b.Float("WholeArea", &TAreaElement::WholeArea).NotStored();
    b.Float("FixedArea", &TAreaElement::GetFixedArea, &TAreaElement::SetFixedArea);
    b.Integer("FixedAreaIndex", &TAreaElement::GetFixedAreaIndex, &TAreaElement::SetFixedAreaIndex);
    b.Bool("SameFAI", &TAreaElement::GetSameFAI).NotStored();
}

// Frees nothing once ReleaseOwnedParts has set Holes to null.
TAreaElement::~TAreaElement() {
    delete Holes;
}

void TAreaElement::SetHoles(THolesEntity* holes) {
    // Passing the entity already held must not free it, so in that case only its link back to this
    // area is renewed. Passing null frees the old entity and leaves the area without holes.
    if (holes != Holes) {
        delete Holes;
        Holes = holes;
    }
    if (Holes) Holes->OwnerArea = this;
}

// Creates the holes entity on first use, and sets the IsHole mark without which GetHoleOwnerArea
// answers null.
void TAreaElement::AddHole(TAreaElement* hole) {
    if (!hole) return;
    if (!Holes) SetHoles(new THolesEntity);
    Holes->AddAndUpdate(hole);
    hole->IsHole = true;
}

TAreaElement* TAreaElement::HoleAt(double x, double y) {
    if (!Holes) return nullptr;
    for (TElement* e : Holes->Elements())
        if (auto* hole = dynamic_cast<TAreaElement*>(e);
            hole && hole->ContainsXY(x, y) && hole->PointInside(x, y))
            return hole;
    return nullptr;
}

TAreaElement* TAreaElement::GetHoleOwnerArea() const {
    if (!IsHole) return nullptr;
    auto* holes = dynamic_cast<THolesEntity*>(OwnerOfClass(THolesEntity::StaticClass()));
    return holes ? holes->OwnerArea : nullptr;
}

bool TAreaElement::PointInside(double x, double y) {
    return PointInPolygon(*this, {x, y});
}

double TAreaElement::WholeArea() {
    // Each call refreshes SavedArea, which otherwise keeps the result of the last calculation even
    // if vertices have changed since.
    SavedArea = ringArea();
    return SavedArea;
}

// The absolute value makes a hole's direction irrelevant: a ring of 100 with holes of 10 and -5
// gives 85. Holes inside a hole are not looked at.
double TAreaElement::GetArea() {
    double area = WholeArea();
    if (Holes)
        for (TElement* e : Holes->Elements())
            if (auto* hole = dynamic_cast<TAreaElement*>(e)) area -= std::fabs(hole->WholeArea());
    return area;
}

bool TAreaElement::ContainsPoint(double x, double y, double tolerance) {
    // The tolerance takes part in the rectangle test alone; the ring and the holes are tested with
    // the exact point. A point inside a hole does not hit the area.
    return ContainsBounds(x - tolerance, y - tolerance, x + tolerance, y + tolerance) && PointInside(x, y) &&
           !HoleAt(x, y);
}

// The holes entity is reached through the area only: its ID -2 tells the writer so.
void TAreaElement::Mark() {
    TPolyElement::Mark();
    if (Holes) {
        Holes->Mark();
        // Set after Mark so that -2 stands whatever ID marking leaves there.
        Holes->ID = -2;
    }
}

RUXA_DEFINE_CLASS(TMultiAreaElement, TAreaElement, kUnit)
void TMultiAreaElement::DeclareProperties(ClassBuilder&) {}

double TMultiAreaElement::GetArea() {
    double area = 0;
    for (TElement* e : Elements())
        if (auto* part = dynamic_cast<TPolyElement*>(e)) area += part->GetArea();
    return area;
}

double TMultiAreaElement::GetFixedArea() {
    double area = 0;
    for (TElement* e : Elements())
        if (auto* part = dynamic_cast<TAreaElement*>(e)) area += part->GetFixedArea();
    return area;
}

// The first area part speaks for all of them; GetSameFAI tells whether the others agree. Without
// any area part the index is 0.
uint8_t TMultiAreaElement::GetFixedAreaIndex() {
    for (TElement* e : Elements())
        if (auto* part = dynamic_cast<TAreaElement*>(e)) return part->GetFixedAreaIndex();
    return 0;
}

bool TMultiAreaElement::GetSameFAI() {
    // Indexes 3, 3, 5 give false; with no area parts there is nothing to differ and the result is
    // true.
    const uint8_t first = GetFixedAreaIndex();
    for (TElement* e : Elements())
        if (auto* part = dynamic_cast<TAreaElement*>(e); part && part->GetFixedAreaIndex() != first)
            return false;
    return true;
}

bool TMultiAreaElement::ContainsPoint(double x, double y, double tolerance) {
    // Spares the parts' own tests when the common rectangle already rules the point out.
    if (!ContainsBounds(x - tolerance, y - tolerance, x + tolerance, y + tolerance)) return false;
    for (TElement* e : Elements())
        if (auto* g = dynamic_cast<TGeometry*>(e); g && g->ContainsPoint(x, y, tolerance)) return true;
    return false;
}

TElement* TMultiAreaElement::ElementAt(double x, double y, double tolerance) {
    for (TElement* e : Elements())
        if (auto* part = dynamic_cast<TGeometry*>(e))
            if (TElement* hit = part->ElementAt(x, y, tolerance)) return hit;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// TPolyLineAreaElement

RUXA_DEFINE_CLASS(TPolyLineAreaElement, TAreaElement, kUnit)

void TPolyLineAreaElement::DeclareProperties(ClassBuilder& b) {
    b.String("LinesOriginesHex", &TPolyLineAreaElement::GetLinesOriginesHex,
             &TPolyLineAreaElement::SetLinesOriginesHex);
}

int32_t TPolyLineAreaElement::GetCoordsCount() {
    return partsCoordsCount(*this);
}

T2DCoordinate* TPolyLineAreaElement::GetCoord(int32_t index) {
    return partsCoord(*this, Bits, index);
}

void TPolyLineAreaElement::HandleCode64(TKadexMessage* msg, bool& handled) {
    insertPart(*this, Bits, msg, handled);
}

void TPolyLineAreaElement::SetElementToRemove(TElement* element) {
    removePartBits(*this, Bits, element);
    TAreaElement::SetElementToRemove(element);
}

// The ring's vertices in order: each part by its bit, every part after the first without the
// vertex it shares with the one before.
std::unique_ptr<TAreaElement> TPolyLineAreaElement::BuildArea() {
    auto area = std::make_unique<TAreaElement>();
    bool first = true;
    const std::vector<TElement*>& items = Elements();
    for (size_t k = 0; k < items.size(); ++k) {
        auto* part = dynamic_cast<TPolyLineElement*>(items[k]);
        if (!part) continue;
        const int32_t n = part->GetCoordsCount();
        const bool forward = Bits.Get(static_cast<int>(k));
        for (int32_t j = first ? 0 : 1; j < n; ++j)
            if (T2DCoordinate* c = part->GetCoord(forward ? j : n - 1 - j)) area->SetNextElement(c->Clone());
        first = false;
    }
    area->SetRectangle(GetRectangle()->Clone());
    area->GetRefCoordinate()->SetX(GetRelRefX());
    area->GetRefCoordinate()->SetY(GetRelRefY());
    return area;
}

std::unique_ptr<TAreaElement> TPolyLineAreaElement::BuildAreaWithHoles() {
    std::unique_ptr<TAreaElement> area = BuildArea();
    area->FixedArea = FixedArea;
    area->FixedAreaIndex = FixedAreaIndex;
    if (Holes)
        for (TElement* e : Holes->Elements())
            if (auto* hole = dynamic_cast<TPolyLineAreaElement*>(e))
                area->AddHole(hole->BuildArea().release());
    return area;
}

// The ring alone decides; holes are asked apart by the hit test.
bool TPolyLineAreaElement::PointInside(double x, double y) {
    // The built object is a plain TAreaElement, so this runs the base ring test and does not call
    // itself again. Every call copies all the vertices, which matters when many points are tested.
    return BuildArea()->PointInside(x, y);
}

// ---------------------------------------------------------------------------------------------
// Strings

RUXA_DEFINE_CLASS(TGeometryString, TGeometry, kUnit)
void TGeometryString::DeclareProperties(ClassBuilder&) {}

// Appends the data whoever sent it, unlike insertPart, which needs the sender among its elements.
// A message without data stays unhandled.
void TGeometryString::HandleCode64(TKadexMessage* msg, bool& handled) {
    if (!msg->Data) return;
    SetNextElement(msg->Data);
    keepData(msg, handled);
}

RUXA_DEFINE_CLASS(TPointString, TGeometryString, kUnit)
void TPointString::DeclareProperties(ClassBuilder&) {}
RUXA_DEFINE_CLASS(TTextString, TGeometryString, kUnit)
void TTextString::DeclareProperties(ClassBuilder&) {}
RUXA_DEFINE_CLASS(TPolyLineString, TGeometryString, kUnit)
void TPolyLineString::DeclareProperties(ClassBuilder&) {}
RUXA_DEFINE_CLASS(TAreaString, TGeometryString, kUnit)
void TAreaString::DeclareProperties(ClassBuilder&) {}

} // namespace ruxa
