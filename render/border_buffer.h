#pragma once
// The device points of one line or ring on their way to drawing (TBorderBuffer): the entity's
// coordinates projected to pixels without consecutive repeats, then cut to the clip rectangle:
// a ring edge by edge with the ring clipper, an open line into the visible pieces of its
// segments. The buffer owns its points; the projection and the entity are only named. An entity
// of more than 312,500 coordinates, fewer than MinPointNo distinct pixels or a failed clip leaves
// the buffer empty, and nothing is drawn.

#include <cstdint>
#include <span>
#include <vector>

#include "framework/rectangles.h"
#include "render/plane_geometry.h"

namespace ruxa {

class TPageProjection;

// The inherited rectangle holds the model rectangle of the clip rectangle.
class TBorderBuffer : public TRectangle {
    RUXA_CLASS(TBorderBuffer)
    static constexpr int32_t kMaxBufferSize = 2500000;

    void SetProjection(TPageProjection* projection) { Projection = projection; }
    // Projects the entity's T2DCoordinate elements in order, a pixel equal to the one before it
    // left out.
    void SetRectEntity(TRectEntity* entity);
    void SetClipPixels(const PixelRect& r) { ClipPixels = r; }
    void SetModelRect(double minX, double minY, double maxX, double maxY);
    // Cuts the points as a closed ring, unless the entity lies inside the model rectangle.
    void Clip();
    // Cuts the points as an open line into its visible pieces (one piece when the entity lies
    // inside the model rectangle); consecutive pieces never join through the clip edge.
    void ClipLine();

    int32_t GetBufferSize() const { return BufferSize; }
    int32_t GetPointNo() const { return PointNo; }
    int32_t GetMinPointNo() const { return MinPointNo; }
    void SetMinPointNo(int32_t n) { MinPointNo = n; }
    std::span<const DevicePoint> Points() const {
        return {Buffer.points.get(), static_cast<size_t>(Buffer.points ? PointNo : 0)};
    }
    // The point counts of the pieces after ClipLine, or of the one ring after SetRectEntity or
    // Clip; empty when there are no points.
    const std::vector<int32_t>& Pieces() const { return PieceSizes; }

    TPageProjection* Projection = nullptr; // not owned
    TRectEntity* RectEntity = nullptr;     // not owned
    int32_t PointNo = 0;
    PixelRect ClipPixels;
    int32_t MinPointNo = 0; // 0 means 3
    int32_t BufferSize = 0;
    PointBuffer Buffer;
    std::vector<int32_t> PieceSizes;

private:
    void clear();
    bool insideModelRect();
    void take(PointBuffer buffer);
};

} // namespace ruxa
