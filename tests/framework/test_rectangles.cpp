// Coordinates, rectangles and rectangle entities: emptiness, reference positions, moves, growth
// and their component-stream data.

#include <gtest/gtest.h>

#include <functional>

#include "framework/framework_classes.h"
#include "framework/model_file_format.h"
#include "framework/rectangles.h"
#include "model_file_test_support.h"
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

std::string hexOf(std::string_view bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The tagged short string of a class name, in hex.
std::string nameHex(std::string_view name) {
    return hexOf(std::string(1, char(vaString)) + char(name.size()) + std::string(name));
}

// Doubles as little-endian IEEE bytes and as tagged extended numbers.
const std::string d0 = "00 00 00 00 00 00 00 00", d05 = "00 00 00 00 00 00 e0 3f",
                  d15 = "00 00 00 00 00 00 f8 3f", dm2 = "00 00 00 00 00 00 00 c0";
const std::string x0 = "05 00 00 00 00 00 00 00 00 00 00", x15 = "05 00 00 00 00 00 00 00 c0 ff 3f",
                  xm2 = "05 00 00 00 00 00 00 00 80 00 c0", x10 = "05 00 00 00 00 00 00 00 a0 02 40";

struct StreamCase {
    const char* what;
    // Builds the element to write; `loaded` holds the elements read before it, by record number.
    std::function<TElement*(TEntity& loaded)> make;
    std::string hex; // everything written
};

std::vector<StreamCase> streamCases() {
    auto rect = [](TRectEntity* e) {
        e->GetRectangle()->SetMinX(0);
        e->GetRectangle()->SetMinY(-2);
        e->GetRectangle()->SetMaxX(1.5);
        e->GetRectangle()->SetMaxY(10);
        return e;
    };
    return {
        {"coordinate: CS after class name and ID",
         [](TEntity&) -> TElement* {
             auto* c = new TCoordinate;
             c->ID = 5;
             c->CS = 255;
             return c;
         },
         nameHex("TCoordinate") + " 02 05 03 ff 00"},
        {"2D coordinate: X and Y untagged",
         [](TEntity&) -> TElement* {
             auto* c = new T2DCoordinate(1.5, -2);
             c->ID = 3;
             c->CS = 7;
             return c;
         },
         nameHex("T2DCoordinate") + " 02 03 02 07 " + d15 + " " + dm2},
        {"3D coordinate: Z as a float",
         [](TEntity&) -> TElement* {
             auto* c = new T3DCoordinate;
             c->ID = 0;
             c->SetY(0.5);
             c->SetZ(10);
             return c;
         },
         nameHex("T3DCoordinate") + " 02 00 02 00 " + d0 + " " + d05 + " " + x10},
        {"rectangle: four floats",
         [](TEntity&) -> TElement* {
             auto* r = new TRectangle;
             r->ID = 300;
             r->SetMinX(0);
             r->SetMinY(-2);
             r->SetMaxX(1.5);
             r->SetMaxY(10);
             return r;
         },
         nameHex("TRectangle") + " 03 2c 01 " + x0 + " " + xm2 + " " + x15 + " " + x10},
        {"rectangle entity: bounds after elements and name",
         [rect](TEntity& loaded) -> TElement* {
             auto* e = rect(new TRectEntity);
             e->ID = 1;
             e->Index = 9; // not streamed
             e->SetName("Blok");
             e->SetNextElement(loaded.GetElement(0));
             return e;
         },
         nameHex("TRectEntity") + " 02 01 01 02 00 00 06 04 42 6c 6f 6b " + x0 + " " + xm2 + " " + x15 + " " +
             x10},
        {"text: text, orientation and height after the bounds",
         [rect](TEntity&) -> TElement* {
             auto* t = static_cast<TText*>(rect(new TText));
             t->ID = 2;
             t->Text = "Ab";
             t->Orientation = -2;
             t->Color = 255; // not streamed
             return t;
         },
         nameHex("TText") + " 02 02 01 00 06 00 " + x0 + " " + xm2 + " " + x15 + " " + x10 + " 06 02 41 62 " +
             xm2 + " 05 00 00 00 00 00 00 00 c0 02 40"},
    };
}

// Each class writes its bytes; reading them back gives an element that writes the same bytes, and
// any shorter data or a wrong tag is a read error, never a read past the end.
TEST_F(Rectangles, ComponentStreamDataOfEachClass) {
    for (const StreamCase& c : streamCases()) {
        SCOPED_TRACE(c.what);
        TOwnerEntity loaded;
        auto* first = new TOwnerElement; // knows its holders, so each reader may hold it
        first->ID = 0;
        loaded.SetNextElement(first);
        std::unique_ptr<TElement> element(c.make(loaded));
        ValueWriter writer;
        element->WriteData(writer);
        const std::string& bytes = writer.Bytes();
        EXPECT_EQ(hexOf(bytes), c.hex);

        const size_t nameEnd = 2 + element->ClassName().size(); // the loader reads the class name
        std::unique_ptr<TElement> copy(element->ClassType()->Create());
        ValueReader reader(bytes, nameEnd);
        copy->ReadData(reader, loaded);
        EXPECT_EQ(reader.Position(), bytes.size());
        ValueWriter again;
        copy->WriteData(again);
        EXPECT_EQ(hexOf(again.Bytes()), c.hex);

        for (size_t n = nameEnd; n < bytes.size(); ++n) {
            std::unique_ptr<TElement> partial(element->ClassType()->Create());
            ValueReader shortReader(std::string_view(bytes).substr(0, n), nameEnd);
            EXPECT_THROW(partial->ReadData(shortReader, loaded), EReadError) << n << " bytes";
        }
    }

    // A float with a string's tag is refused; an integer reads as a float.
    using namespace std::string_literals;
    const std::string z = "\x02\x00\x02\x00"s + std::string(16, '\0'); // ID, CS, X, Y
    const std::string wrongTag = z + "\x06\x01x", integerTag = z + "\x02\x07";
    T3DCoordinate p;
    TOwnerEntity none;
    ValueReader wrong(wrongTag);
    EXPECT_THROW(p.ReadData(wrong, none), EReadError);
    EXPECT_EQ(wrong.Position(), z.size() + 1); // at Z's tag
    ValueReader integer(integerTag);
    p.ReadData(integer, none);
    EXPECT_DOUBLE_EQ(p.GetZ(), 7);
}

TEST_F(Rectangles, HeightIsReadBackThroughTheHeightSetter) {
    ValueWriter w;
    w.WriteInteger(0); // ID
    w.WriteListBegin();
    w.WriteListEnd();
    w.WriteString(""); // name
    for (double v : {1.0, 2.0, 3.0, 4.0}) w.WriteFloat(v);
    w.WriteString("Popis");
    w.WriteFloat(90);
    w.WriteFloat(0.5); // height: MaxY follows from MinY
    TText t;
    TOwnerEntity loaded;
    ValueReader r(w.Bytes());
    t.ReadData(r, loaded);
    expectBounds(t, 1, 2, 3, 2.5);
    EXPECT_EQ(t.Text, "Popis");
    EXPECT_DOUBLE_EQ(t.Orientation, 90);
}

// A rectangle entity holding texts, one with a point, goes through the component-stream saver and
// loader with its streamed values (a text of zero height stays so).
TEST_F(Rectangles, RectEntityWithTextsRoundTripsThroughAComponentStream) {
    testing::TempDir dir;
    TRectEntity root;
    root.SetName("Porost 12a");
    auto* text = new TText;
    text->SetName("popisek");
    text->Text = "Číslo porostu";
    text->Orientation = 45.5;
    text->GetRectangle()->SetMinX(-3.25);
    text->GetRectangle()->SetMinY(2.5);
    text->GetRectangle()->SetMaxX(8);
    text->GetRectangle()->SetMaxY(4.75);
    auto* flat = new TText;
    flat->Text = "čára";
    flat->SetX(1);
    flat->SetY(3);
    auto* point = new T3DCoordinate;
    point->SetX(0.1);
    point->SetY(-7);
    point->SetZ(312.4);
    point->CS = 42;
    text->SetNextElement(point);
    root.AddAndUpdate(text);
    root.AddAndUpdate(flat);

    TSaver saver;
    saver.SetName(dir.file("plocha.kdx"));
    saver.SetInput(&root);
    saver.Execute();
    std::unique_ptr<TElement> back(testing::loadFile(dir.file("plocha.kdx")));
    ASSERT_TRUE(back);
    const std::string picture = testing::TreePicture()(&root);
    EXPECT_NE(picture.find("Text=Číslo porostu"), std::string::npos) << picture;
    EXPECT_NE(picture.find("MaxY=3 "), std::string::npos) << picture;
    EXPECT_EQ(testing::TreePicture()(back.get()), picture);
}

} // namespace
} // namespace ruxa

namespace ruxa {
namespace {

// Every readable property of the element as text, one "name=value" a line; the record number and
// the memory sizes (parts are made on first use) aside.
std::string propertyTexts(const TElement& e) {
    std::string out;
    for (const PropInfo* p : e.ClassType()->props) {
        if (!p->canRead() || p->kind == TypeKind::tkClass) continue;
        if (p->name == "ID" || p->name == "Size" || p->name == "WholeSize") continue;
        out += p->name + "=" + GetPropertyText(e, *p) + "\n";
    }
    return out;
}

// Every rectangle class with zero, negative and awkward bounds, an empty rectangle, each reference
// position and one between them, goes through a model file and comes back property by property,
// the bounds and the reference point to the last bit.
TEST_F(Rectangles, EveryRectangleClassRoundTripsThroughAModelFile) {
    struct Bounds {
        double minX, minY, maxX, maxY;
    };
    const Bounds bounds[] = {
        {-5, 0, 0, 3},                            // zero bounds, which a writer that skips zeros loses
        {0, 0, 0, 0},                             // a point: zero width and height
        {-2.5, -7, -1, -0.25},                    // negative only
        {-1234567.891, 0.1, -1234000.3, 1.0 / 3}, // values that an addition rounds
        {1e30, 1e30, -1e30, -1e30},               // empty
    };
    const double relPoints[][2] = {{0, 0},   {0, 0.5}, {0, 1},   {0.5, 0}, {0.5, 0.5},
                                   {0.5, 1}, {1, 0},   {1, 0.5}, {1, 1},   {0.3, 0.7}};
    TOwnerEntity root;
    std::vector<TElement*> made;
    int index = 0;
    for (const Bounds& b : bounds) {
        auto* r = new TRectangle;
        r->SetMinX(b.minX);
        r->SetMinY(b.minY);
        r->SetMaxX(b.maxX);
        r->SetMaxY(b.maxY);
        made.push_back(r);
        for (ClassRef cls : {TRectEntity::StaticClass(), TSelectedElement::StaticClass(),
                             TDrawRectangle::StaticClass(), TText::StaticClass()}) {
            for (const auto& rel : relPoints) {
                auto* e = static_cast<TRectEntity*>(cls->Create());
                e->Index = index++ % 3; // 0 too
                e->GetRectangle()->Assign(*r);
                e->GetRefCoordinate()->SetX(rel[0]);
                e->GetRefCoordinate()->SetY(rel[1]);
                if (auto* d = dynamic_cast<TDrawRectangle*>(e)) {
                    d->PenWidth = index % 2 ? 0 : 1.5;
                    d->PenStyle = TPenStyle::psDot;
                    d->BrushColor = 0xFF00;
                }
                if (auto* t = dynamic_cast<TText*>(e)) {
                    t->Text = index % 2 ? "" : "Popis";
                    t->Orientation = -90;
                    t->FontStyle = 5;
                }
                made.push_back(e);
            }
        }
    }
    for (double v : {0.0, -3.5}) {
        auto* p2 = new T2DCoordinate(v, -v);
        auto* p3 = new T3DCoordinate;
        p3->SetX(v);
        p3->SetY(1);
        p3->SetZ(v);
        p3->CS = 7;
        made.push_back(p2);
        made.push_back(p3);
    }
    for (TElement* e : made) root.SetNextElement(e);

    testing::TempDir dir;
    std::vector<std::string> posted;
    std::unique_ptr<TElement> back(
        testing::loadFile(testing::saveToFile(dir, "obdelniky.kdx", &root), &posted));
    EXPECT_TRUE(posted.empty()) << posted.front();
    auto* entity = dynamic_cast<TEntity*>(back.get());
    ASSERT_TRUE(entity);
    ASSERT_EQ(entity->GetCount(), static_cast<int>(made.size()));
    for (size_t i = 0; i < made.size(); ++i) {
        TElement* a = made[i];
        TElement* b = entity->GetElement(static_cast<int>(i));
        SCOPED_TRACE(std::to_string(i) + " " + a->ClassName() + "\n" + propertyTexts(*a));
        ASSERT_EQ(b->ClassType(), a->ClassType());
        EXPECT_EQ(propertyTexts(*b), propertyTexts(*a));
        if (auto* ra = dynamic_cast<TRectEntity*>(a)) {
            auto* rb = static_cast<TRectEntity*>(b);
            for (auto get : {&TRectEntity::GetMinX, &TRectEntity::GetMinY, &TRectEntity::GetMaxX,
                             &TRectEntity::GetMaxY, &TRectEntity::GetRelRefX, &TRectEntity::GetRelRefY})
                EXPECT_EQ((rb->*get)(), (ra->*get)());
        }
        if (auto* ra = dynamic_cast<TRectangle*>(a)) {
            auto* rb = static_cast<TRectangle*>(b);
            EXPECT_EQ(rb->GetMaxX(), ra->GetMaxX());
            EXPECT_EQ(rb->GetMaxY(), ra->GetMaxY());
        }
    }
}

} // namespace
} // namespace ruxa
