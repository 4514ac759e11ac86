/*
 * Turns an entity's coordinates into a run of device pixels and trims that run to the clip
 * rectangle. SetRectEntity fills the buffer through the projection, and Clip or ClipLine then
 * replaces its contents, so each setting has to be in place before the step that reads it. The
 * private take and clear change the array, its counts and the piece list together. Both clipping
 * calls leave the buffer as it is when it holds no points or the entity lies inside the model
 * rectangle.
 */
#include "render/border_buffer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "render/page_projection.h"

namespace ruxa {

namespace {
constexpr const char* kUnit = "Devices";

double squaredDistance(double x1, double y1, double x2, double y2) {
    return (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1);
}

// The visible part of the segment a -> b, in the direction of the segment.
bool visiblePart(const PixelRect& r, DevicePoint a, DevicePoint b, DevicePoint& from, DevicePoint& to) {
    double x1 = a.x, y1 = a.y, x2 = b.x, y2 = b.y;
    // The clipper shortens the segment in place, so the original ends a and b stay at hand for the
    // order test below.
    if (!ClipSegment(r, x1, y1, x2, y2)) return false;
    // The clipper may hand the ends back swapped; the end nearer to a is where the part begins.
    if (squaredDistance(a.x, a.y, x2, y2) < squaredDistance(a.x, a.y, x1, y1)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // The casts cut towards zero: 10.9 becomes 10 and -0.5 becomes 0.
    from = {static_cast<int32_t>(x1), static_cast<int32_t>(y1)};
    to = {static_cast<int32_t>(x2), static_cast<int32_t>(y2)};
    return true;
}
} // namespace

RUXA_DEFINE_CLASS(TBorderBuffer, TRectangle, kUnit)

void TBorderBuffer::DeclareProperties(ClassBuilder& b) {
    b.Object("Projection", nullptr, &TBorderBuffer::SetProjection).NotStored();
    b.Object("RectEntity", nullptr, &TBorderBuffer::SetRectEntity).NotStored();
    b.Integer("BufferSize", &TBorderBuffer::GetBufferSize).NotStored();
    b.Integer("PointNo", &TBorderBuffer::GetPointNo).NotStored();
    b.Integer("MinPointNo", &TBorderBuffer::GetMinPointNo, &TBorderBuffer::SetMinPointNo);
}

void TBorderBuffer::SetModelRect(double minX, double minY, double maxX, double maxY) {
    SetMinX(minX);
    SetMinY(minY);
    SetMaxX(maxX);
    SetMaxY(maxY);
}

void TBorderBuffer::clear() {
    Buffer = PointBuffer{};
    BufferSize = 0;
    PointNo = 0;
    PieceSizes.clear();
}

// Takes over the array. A buffer without points counts as empty whatever count it carries;
// otherwise all its points are entered as one piece.
void TBorderBuffer::take(PointBuffer buffer) {
    Buffer = std::move(buffer);
    BufferSize = Buffer.points ? Buffer.byteSize : 0;
    PointNo = Buffer.points ? Buffer.count : 0;
    PieceSizes.clear();
    if (PointNo > 0) PieceSizes.push_back(PointNo);
}

void TBorderBuffer::SetRectEntity(TRectEntity* entity) {
    clear();
    RectEntity = entity;
    const int64_t count = entity ? entity->GetCount() : 0;
    // The product is formed in 64 bits so that the limit is tested on the true size. With 8-byte
    // points, 312,500 coordinates give exactly 2,500,000 and still pass. On a refusal BufferSize
    // keeps the size asked for, although there are no points.
    const int64_t size = count * int64_t(sizeof(DevicePoint));
    BufferSize = static_cast<int32_t>(std::min<int64_t>(size, INT32_MAX));
    if (size > kMaxBufferSize) return;
    if (MinPointNo == 0) MinPointNo = 3;
    if (entity && Projection && count > 0) {
        Buffer.points.reset(new (std::nothrow) DevicePoint[static_cast<size_t>(count)]);
        Buffer.byteSize = BufferSize;
        if (Buffer.points)
            for (TElement* e : entity->Elements()) {
                auto* c = dynamic_cast<T2DCoordinate*>(e);
                if (!c) continue;
                const DevicePoint p{Projection->ModelToPixelX(c->GetX()),
                                    Projection->ModelToPixelY(c->GetY())};
                // Only the last kept point is compared, so a ring whose closing point equals its
                // first keeps both.
                if (PointNo > 0 && Buffer.points[static_cast<size_t>(PointNo - 1)] == p) continue;
                Buffer.points[static_cast<size_t>(PointNo++)] = p;
            }
        Buffer.count = PointNo;
    }
    // A missing entity or projection and a failed allocation also arrive here, with PointNo still
    // 0.
    if (PointNo < MinPointNo) {
        clear();
        return;
    }
    PieceSizes.push_back(PointNo);
}

bool TBorderBuffer::insideModelRect() {
    return RectEntity && RectEntity->IsInsideBounds(GetMinX(), GetMinY(), GetMaxX(), GetMaxY());
}

void TBorderBuffer::Clip() {
    if (!Buffer.points || insideModelRect()) return;
    // The clipper owns the points from here on; take brings the result back and renews the counts.
    TOrezavacPloch clipper(ClipPixels, std::move(Buffer));
    clipper.Run();
    take(clipper.TakeResult());
}

void TBorderBuffer::ClipLine() {
    if (!Buffer.points || insideModelRect()) return;
    std::vector<DevicePoint> out;
    std::vector<int32_t> pieces;
    out.reserve(static_cast<size_t>(PointNo) * 2);
    bool open = false; // the last piece ends at the start of the next segment
    for (int32_t i = 0; i + 1 < PointNo; ++i) {
        const DevicePoint a = Buffer.points[static_cast<size_t>(i)],
                          b = Buffer.points[static_cast<size_t>(i + 1)];
        DevicePoint from, to;
        if (!visiblePart(ClipPixels, a, b, from, to)) {
            open = false;
            continue;
        }
        // A segment continues the piece only if the one before reached its end uncut and this one
        // starts uncut. With cuts at x = 0 and x = 100, the line (-50,10), (50,10), (150,10) gives
        // (0,10), (50,10), then only (100,10): one piece of three points.
        if (!open || !(from == a)) {
            pieces.push_back(1);
            out.push_back(from);
        }
        if (!(to == out.back())) {
            out.push_back(to);
            ++pieces.back();
        }
        open = to == b;
    }
    // A piece that shrank to one pixel draws nothing.
    std::vector<DevicePoint> kept;
    std::vector<int32_t> sizes;
    size_t at = 0;
    for (int32_t n : pieces) {
        if (n >= 2) {
            kept.insert(kept.end(), out.begin() + static_cast<std::ptrdiff_t>(at),
                        out.begin() + static_cast<std::ptrdiff_t>(at + static_cast<size_t>(n)));
            sizes.push_back(n);
        }
        // The offset also moves past dropped pieces: sizes 3, 1, 2 keep points 0 to 2 and 4 to 5.
        at += static_cast<size_t>(n);
    }
    if (kept.empty()) {
        clear();
        return;
    }
    PointBuffer result;
    result.points.reset(new DevicePoint[kept.size()]);
    std::memcpy(result.points.get(), kept.data(), kept.size() * sizeof(DevicePoint));
    result.count = static_cast<int32_t>(kept.size());
    result.byteSize = result.count * int32_t(sizeof(DevicePoint));
    take(std::move(result));
    // This must follow take, which has just entered all the points as a single piece.
    PieceSizes = std::move(sizes);
}

} // namespace ruxa
