// Coordinates, rectangles and rectangle entities: emptiness, reference positions, moves and growth.

#include <gtest/gtest.h>

#include "framework/framework_classes.h"
#include "framework/rectangles.h"
#include "platform/dialogs.h"

namespace ruxa {
namespace {

void expectBounds(TRectEntity& r, double minX, double minY, double maxX, double maxY) {
    EXPECT_DOUBLE_EQ(r.GetMinX(), minX);
    EXPECT_DOUBLE_EQ(r.GetMinY(), minY);
    EXPECT_DOUBLE_EQ(r.GetMaxX(), maxX);
    EXPECT_DOUBLE_EQ(r.GetMaxY(), maxY);
}

class Rectangles : public ::testing::Test {
protected:
    void SetUp() override { registerFrameworkClasses(); }
    ScriptedDialogs dialogs;
};

TEST_F(Rectangles, EmptyRectangles) {
    TRectangle r;
    EXPECT_FALSE(r.IsValid());
    r.ExtendByPoint(2, 3); // the first point gives a point rectangle, which is valid
    EXPECT_TRUE(r.IsValid());
    EXPECT_DOUBLE_EQ(r.GetWidth(), 0);
    r.Reset();
    EXPECT_FALSE(r.IsValid());
    TRectangle big;
    big.ExtendByPoint(0, 0);
    big.ExtendByPoint(1e30, 1);
    EXPECT_FALSE(big.IsValid()); // values of 1e30 count as empty
    r.ExtendByRectangle(&big);   // only a valid rectangle extends another
    EXPECT_FALSE(r.IsValid());

    TRectEntity e;
    EXPECT_FALSE(e.GetIsValid());
    EXPECT_DOUBLE_EQ(e.GetWidth(), -2e30);
    EXPECT_DOUBLE_EQ(e.GetHeight(), -2e30);
    EXPECT_DOUBLE_EQ(e.GetCenterX(), 0);
    EXPECT_EQ(e.GetPropertyAsString("IsValid"), "False");
    // X then Y on an empty entity make a valid point rectangle.
    e.SetPropertyAsString("X", "2,5");
    e.SetPropertyAsString("Y", "-1");
    EXPECT_TRUE(e.GetIsValid());
    expectBounds(e, 2.5, -1, 2.5, -1);
    EXPECT_DOUBLE_EQ(e.GetWidth(), 0.00001);

    TRectangle unit, grown;
    unit.ExtendByPoint(0, 0);
    unit.ExtendByPoint(1, 1);
    unit.GetGrownBounds(grown);
    EXPECT_DOUBLE_EQ(grown.GetMinX(), -10);
    EXPECT_DOUBLE_EQ(grown.GetMinY(), -10);
    EXPECT_DOUBLE_EQ(grown.GetMaxX(), 11);
    EXPECT_DOUBLE_EQ(grown.GetMaxY(), 11);
}

TEST_F(Rectangles, GrowsByItsContentsAndMovesAroundItsReferencePoint) {
    TRectEntity e;
    e.AddAndUpdate(new T2DCoordinate(1, 1));
    e.AddAndUpdate(new T2DCoordinate(3, 2));
    e.AddAndUpdate(nullptr);
    expectBounds(e, 1, 1, 3, 2);
    EXPECT_EQ(e.GetRefPosition(), 1);
    EXPECT_DOUBLE_EQ(e.GetX(), 1);
    EXPECT_DOUBLE_EQ(e.GetY(), 1);

    e.SetRefPosition(5); // the reference position stays at (1, 1)
    expectBounds(e, 0, 0.5, 2, 1.5);
    EXPECT_DOUBLE_EQ(e.GetX(), 1);
    EXPECT_DOUBLE_EQ(e.GetY(), 1);
    e.SetPropertyAsInteger("RefPosition", 9);
    expectBounds(e, -1, 0, 1, 1);
    EXPECT_EQ(e.GetRefPosition(), 9);
    EXPECT_EQ(e.GetHorizAllign(), "RIGHT");
    EXPECT_EQ(e.GetVertAllign(), "TOP");
    e.SetRefPosition(0); // outside 1 to 9: nothing
    e.SetRefPosition(10);
    EXPECT_EQ(e.GetRefPosition(), 9);

    e.SetHorizAllign("doprava"); // an unknown text changes nothing
    EXPECT_EQ(e.GetHorizAllign(), "RIGHT");
    e.SetHorizAllign("left");
    EXPECT_EQ(e.GetRefPosition(), 3);
    expectBounds(e, 1, 0, 3, 1);
    e.SetHorizAllign("right");
    EXPECT_EQ(e.GetHorizAllign(), "RIGHT");

    e.SetRelRefX(0.25); // moves the rectangle half a unit left around the reference position
    expectBounds(e, 0.5, 0, 2.5, 1);
    EXPECT_EQ(e.GetRefPosition(), 0);
    EXPECT_EQ(e.GetHorizAllign(), "OTHER");
    EXPECT_EQ(e.GetVertAllign(), "TOP");

    // Moves.
    e.SetPropertyAsString("DeltaX", "2");
    e.SetPropertyAsString("DeltaY", "-1");
    expectBounds(e, 2.5, -1, 4.5, 0);
    EXPECT_DOUBLE_EQ(e.GetX(), 3);
    e.SetX(13);
    EXPECT_DOUBLE_EQ(e.GetMinX(), 12.5);
    // Width keeps the absolute reference position; the relative one changes.
    e.SetWidth(4);
    EXPECT_DOUBLE_EQ(e.GetMaxX(), 16.5);
    EXPECT_DOUBLE_EQ(e.GetX(), 13);
    EXPECT_DOUBLE_EQ(e.GetRelRefX(), 0.125);
    // AbsRefX moves the reference point, not the rectangle.
    e.SetPropertyAsString("AbsRefX", "14,5");
    EXPECT_DOUBLE_EQ(e.GetRelRefX(), 0.5);
    EXPECT_DOUBLE_EQ(e.GetMinX(), 12.5);

    // Growth by elements after a reset.
    e.SetUpdateNoReset(false);
    EXPECT_FALSE(e.GetIsValid());
    e.SetUpdateNoReset(true);
    expectBounds(e, 1, 1, 3, 2);
    e.SetMinX(-5);
    e.ResetAndUpdate();
    expectBounds(e, 1, 1, 3, 2);
}

TEST_F(Rectangles, ZeroWidthAndNestedEntities) {
    TRectEntity thin;
    thin.SetUpdateByElement(nullptr);
    T2DCoordinate a(2, 0), b(2, 4);
    thin.SetUpdateByElement(&a);
    thin.SetUpdateByElement(&b);
    EXPECT_DOUBLE_EQ(thin.GetWidth(), 0.00001);
    thin.SetDeltaRefX(1);
    EXPECT_DOUBLE_EQ(thin.GetRelRefX(), 100000);

    TRectEntity outer;
    auto* inner = new TRectEntity;
    inner->SetUpdateByElement(&a);
    inner->SetUpdateByElement(&b);
    auto* empty = new TRectEntity; // an invalid rectangle does not grow its holder
    outer.AddAndUpdate(inner);
    outer.AddAndUpdate(empty);
    outer.AddAndUpdate(new TOwnerEntity); // neither coordinate nor rectangle entity
    expectBounds(outer, 2, 0, 2, 4);
}

TEST_F(Rectangles, BoundsTestsIncludeTheBorders) {
    TRectEntity e;
    e.AddAndUpdate(new T2DCoordinate(0, 0));
    e.AddAndUpdate(new T2DCoordinate(2, 2));
    EXPECT_TRUE(e.OverlapsBounds(2, 2, 5, 5)); // touches a corner
    EXPECT_TRUE(e.Overlaps(-3, 1, 0, 1));
    EXPECT_FALSE(e.OverlapsBounds(2.01, 0, 5, 5));
    EXPECT_TRUE(e.ContainsXY(2, 0));
    EXPECT_FALSE(e.ContainsPoint(2, 2.5));
    T2DCoordinate inside(1, 1);
    EXPECT_TRUE(e.ContainsCoordinate(&inside));
    EXPECT_FALSE(e.ContainsCoordinate(nullptr));
    EXPECT_TRUE(e.ContainsBounds(0, 0, 2, 2));
    EXPECT_FALSE(e.ContainsBounds(0, 0, 2, 3));
    EXPECT_TRUE(e.IsInsideBounds(0, 0, 2, 2));
    EXPECT_FALSE(e.IsInsideBounds(0.5, 0, 2, 2));
}

TEST_F(Rectangles, TextDoesNotGrowByItsElements) {
    TText text;
    text.SetY(1);
    text.SetX(1);
    text.SetNextElement(new T2DCoordinate(5, 5));
    text.UpdateByElements();
    expectBounds(text, 1, 1, 1, 1);
    TRectEntity plain;
    plain.SetNextElement(new T2DCoordinate(5, 5));
    plain.UpdateByElements();
    expectBounds(plain, 5, 5, 5, 5);
}

TEST_F(Rectangles, ClonesAndAssignment) {
    T3DCoordinate p;
    p.SetX(1);
    p.SetY(2);
    p.SetZ(3);
    p.CS = 7;
    std::unique_ptr<TCoordinate> c(p.Clone());
    EXPECT_EQ(c->ClassName(), "T3DCoordinate");
    EXPECT_DOUBLE_EQ(c->GetZ(), 3);
    EXPECT_EQ(c->CS, 7);
    EXPECT_DOUBLE_EQ(T2DCoordinate(1, 2).GetZ(), -1);
    EXPECT_DOUBLE_EQ(TCoordinate().GetX(), -1);

    TRectEntity a, b;
    a.Index = 4;
    a.AddAndUpdate(new T2DCoordinate(1, 1));
    a.AddAndUpdate(new T2DCoordinate(2, 3));
    a.SetRefPosition(9);
    b.Assign(a);
    EXPECT_EQ(b.Index, 4);
    expectBounds(b, 0, -1, 1, 1);
    EXPECT_EQ(b.GetRefPosition(), 1); // the reference point is not copied
    a.SetMinX(-3);
    EXPECT_DOUBLE_EQ(b.GetMinX(), 0); // b has a copy of its own
}

} // namespace
} // namespace ruxa
