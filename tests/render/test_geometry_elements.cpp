// The geometry element classes: areas with holes, lengths and labels, hit tests with a tolerance,
// composites of parts with their direction bits, code-64 messages, registration and model files.

#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "fixtures/temp_dir.h"
#include "framework/framework_classes.h"
#include "framework/kadex_classes.h"
#include "framework/kadex_message.h"
#include "framework/model_file_test_support.h"
#include "platform/dialogs.h"
#include "render/geometry_elements.h"
#include "render/render_classes.h"
#include "render/render_messages.h"

namespace ruxa {
namespace {

constexpr double kPi = std::numbers::pi;

// Adds the vertices as coordinates and grows the rectangle by them.
template <class T> T* withVertices(T* e, std::initializer_list<ModelPoint> points) {
    for (ModelPoint p : points) e->AddAndUpdate(new T2DCoordinate(p.X, p.Y));
    return e;
}

// The vertices as "(x,y) ..." through GetCoord.
std::string vertices(TPolyElement& e) {
    std::string s;
    for (int32_t i = 0; i < e.GetCoordsCount(); ++i) {
        ModelPoint p = e.Vertex(i);
        s += (s.empty() ? "(" : " (") + FloatToStr(p.X) + "," + FloatToStr(p.Y) + ")";
    }
    return s;
}

TEST(GeometryAreas, SignedAreaLessTheHoles) {
    TAreaElement clockwise;
    withVertices(&clockwise, {{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    EXPECT_EQ(clockwise.GetArea(), 100);
    TAreaElement counter;
    withVertices(&counter, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_EQ(counter.GetArea(), -100);

    for (bool clockwiseHole : {false, true}) {
        TAreaElement area;
        withVertices(&area, {{0, 0}, {0, 10}, {10, 10}, {10, 0}});
        auto* hole = new TAreaElement;
        if (clockwiseHole)
            withVertices(hole, {{4, 4}, {4, 6}, {6, 6}, {6, 4}});
        else
            withVertices(hole, {{4, 4}, {6, 4}, {6, 6}, {4, 6}});
        area.AddHole(hole);
        EXPECT_EQ(area.GetArea(), 96) << clockwiseHole;
        EXPECT_EQ(area.GetPropertyAsString("WholeArea"), "100");
        EXPECT_EQ(area.SavedArea, 100);
        EXPECT_TRUE(hole->IsHole);
        EXPECT_EQ(hole->GetHoleOwnerArea(), &area);
        EXPECT_EQ(area.GetHoles()->OwnerArea, &area);
        EXPECT_EQ(area.GetHoles()->GetMaxX(), 6); // the holes entity grew by the hole
    }
    EXPECT_EQ(clockwise.GetHoleOwnerArea(), nullptr);
    // A whole-graph pass marks the holes too and tells the writer they hang on the area alone.
    TAreaElement marked;
    marked.AddHole(new TAreaElement);
    marked.MarkAll();
    EXPECT_EQ(marked.GetHoles()->ID, -2);
    EXPECT_EQ(marked.GetHoles()->GetElement(0)->ID, CurrentVisitMark());
    TAreaElement empty;
    EXPECT_EQ(empty.GetArea(), 0);
}

TEST(GeometryAreas, AMissingVertexOnTheWayIsReportedAndTheSumSoFarKept) {
    ScriptedDialogs dialogs;
    TAreaElement area;
    withVertices(&area, {{0, 0}, {0, 10}, {10, 10}});
    area.SetNextElement(new TRectangle); // no vertex
    EXPECT_EQ(area.GetArea(), 100);      // (0,0)->(0,10)->(10,10), then the gap
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(dialogs.texts()[0], render_messages::AreaNotComputed());
}

TEST(GeometryLines, LengthAndLabelAtHalfTheLength) {
    TPolyLineElement line;
    withVertices(&line, {{0, 0}, {10, 0}, {10, 10}});
    EXPECT_EQ(line.GetLength(), 20);
    EXPECT_EQ(line.GetLastLength(), 10);
    EXPECT_EQ(line.GetPropertyAsInteger("CoordsCount"), 3);
    // Half the length is reached exactly at the end of the first segment: the point lies on the
    // second at distance 0, which runs north (pi/2) plus a quarter turn.
    ASSERT_TRUE(line.SetPropertyAsString("RecalculateLabelProps", "1"));
    EXPECT_DOUBLE_EQ(line.GetX(), 10);
    EXPECT_DOUBLE_EQ(line.GetY(), 0);
    EXPECT_DOUBLE_EQ(line.Angle, kPi);

    struct Case {
        double distance, x, y, angle;
    } cases[] = {
        {5, 5, 0, 2.5 * kPi}, // east: 2*pi plus a quarter turn
        {15, 10, 5, kPi},
        {20, 10, 10, 0}, // the full length: the last vertex
        {99, 10, 10, 0},
    };
    for (const Case& c : cases) {
        LinePosition p = line.PointAtDistance(c.distance);
        EXPECT_DOUBLE_EQ(p.X, c.x) << c.distance;
        EXPECT_DOUBLE_EQ(p.Y, c.y) << c.distance;
        EXPECT_DOUBLE_EQ(p.Angle, c.angle) << c.distance;
    }
    TPolyLineElement one;
    withVertices(&one, {{3, 4}});
    EXPECT_EQ(one.PointAtDistance(0).X, 3);
    EXPECT_EQ(one.GetLastLength(), 0);
    TPolyLineElement none;
    EXPECT_EQ(none.PointAtDistance(0).X, 0);
    EXPECT_EQ(none.Vertex(5), (ModelPoint{0, 0}));
}

TEST(GeometryHitTests, EachClassWithItsTolerance) {
    TPolyLineElement line;
    withVertices(&line, {{0, 0}, {10, 0}});
    EXPECT_TRUE(line.ContainsPoint(5, 0.5, 1));
    EXPECT_FALSE(line.ContainsPoint(5, 1.5, 1));
    EXPECT_TRUE(line.ContainsPoint(10.5, 0, 1)); // near the end vertex
    EXPECT_FALSE(line.ContainsPoint(11.5, 0, 1));
    EXPECT_EQ(line.ElementAt(5, 0.5, 1), &line);
    EXPECT_EQ(line.ElementAt(5, 3, 1), nullptr);
    T2DCoordinate near(2, 0.2);
    EXPECT_TRUE(line.ContainsCoordinate(&near, 1));
    EXPECT_FALSE(line.ContainsCoordinate(nullptr, 1));
    EXPECT_TRUE(line.Overlaps(10, -1, 12, 1)); // touching counts
    EXPECT_FALSE(line.Overlaps(10.1, -1, 12, 1));
    TPolyLineElement single;
    withVertices(&single, {{1, 1}});
    EXPECT_FALSE(single.Overlaps(0, 0, 5, 5));

    TAreaElement area;
    withVertices(&area, {{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    area.AddHole(withVertices(new TAreaElement, {{4, 4}, {4, 6}, {6, 6}, {6, 4}}));
    EXPECT_TRUE(area.ContainsPoint(2, 2, 1));
    EXPECT_FALSE(area.ContainsPoint(0.5, 5, 1)); // inside, but nearer than the tolerance to the edge
    EXPECT_FALSE(area.ContainsPoint(5, 5, 0.1)); // in the hole
    EXPECT_NE(area.HoleAt(5, 5), nullptr);
    EXPECT_EQ(area.HoleAt(2, 2), nullptr);

    TGeometry point; // by its reference point
    point.SetX(3);
    point.SetY(4);
    EXPECT_TRUE(point.ContainsPoint(3.5, 4, -1));
    EXPECT_FALSE(point.ContainsPoint(4, 4, 1)); // at the tolerance: not nearer

    TTextElement text;
    text.SetMinX(0);
    text.SetMinY(0);
    text.SetMaxX(4);
    text.SetMaxY(1);
    EXPECT_TRUE(text.ContainsPoint(4, 1, 0)); // borders included, tolerance unused
    EXPECT_FALSE(text.ContainsPoint(4.1, 1, 10));

    TPointElement pe;
    pe.SetMinX(3);
    pe.SetMinY(-2);
    EXPECT_EQ(pe.GetMaxX(), 3);
    EXPECT_EQ(pe.GetMaxY(), -2);
    ASSERT_TRUE(pe.SetPropertyAsString("MinX", "7"));
    EXPECT_EQ(pe.GetMaxX(), 7);
}

TEST(GeometryElements, IsDoneFollowsTheID) {
    TPolyLineElement line;
    EXPECT_FALSE(line.GetPropertyAsBoolean("IsDone"));
    ASSERT_TRUE(line.SetPropertyAsBoolean("IsDone", true));
    EXPECT_EQ(line.ID, 0);
    ASSERT_TRUE(line.SetPropertyAsBoolean("IsDone", false));
    EXPECT_EQ(line.ID, -1);
}

TEST(DirectionBits, HexTextAndBitsBeyondTheString) {
    TMultiPolyLineElement multi;
    ASSERT_TRUE(multi.SetPropertyAsString("LinesOriginesHex", "05"));
    std::string bits;
    for (int k = 0; k < 10; ++k) bits += multi.Bits.Get(k) ? '1' : '0';
    EXPECT_EQ(bits, "1010000000"); // parts 0 and 2 forward, all others backward
    EXPECT_EQ(multi.GetPropertyAsString("LinesOriginesHex"), "05");
    ASSERT_TRUE(multi.SetPropertyAsString("LinesOriginesHex", "a0ff7"));
    EXPECT_EQ(multi.GetLinesOriginesHex(), "A0FF"); // the odd last digit is ignored
    multi.Bits.Set(17, true);
    EXPECT_EQ(multi.GetLinesOriginesHex(), "A0FF02");

    ScriptedDialogs dialogs; // the refusal is shown
    EXPECT_FALSE(multi.SetPropertyAsString("LinesOriginesHex", "0G"));
    EXPECT_EQ(multi.GetLinesOriginesHex(), "A0FF02");
}

// Two parts of a line: (0,0)-(5,0) and, stored backwards, (5,5)-(5,0).
std::unique_ptr<TMultiPolyLineElement> twoParts() {
    auto multi = std::make_unique<TMultiPolyLineElement>();
    multi->AddAndUpdate(withVertices(new TPolyLineElement, {{0, 0}, {5, 0}}));
    multi->AddAndUpdate(withVertices(new TPolyLineElement, {{5, 5}, {5, 2}, {5, 0}}));
    multi->SetLinesOriginesHex("01");
    return multi;
}

TEST(MultiPolyLines, PartsReadInTheirDirection) {
    auto multi = twoParts();
    // Each part covers its vertex count less one; the second is read from its end.
    EXPECT_EQ(multi->GetCoordsCount(), 3);
    EXPECT_EQ(vertices(*multi), "(0,0) (5,0) (5,2)");
    EXPECT_EQ(multi->GetLength(), 10);
    EXPECT_TRUE(multi->ContainsPoint(5.2, 3, 0.5));
    TElement* second = multi->GetElement(1);
    EXPECT_EQ(multi->ElementAt(5.2, 3, 0.5), second);
    EXPECT_EQ(multi->ElementAt(20, 20, 0.5), nullptr);
}

TEST(MultiPolyLines, ACodeSixtyFourMessageInsertsAPartNextToItsSender) {
    // The sender's (index 1) bit b decides: clear inserts after it, set before it; the new part's bit is
    // b xor (the sender's angle is not 0).
    struct Case {
        const char* hex; // bits before
        double senderAngle;
        int insertedAt;
        const char* after; // bits after
    } cases[] = {
        {"01", 0, 2, "01"},
        {"03", 0, 1, "07"},
        {"01", 1, 2, "05"},
        {"03", 1, 1, "05"},
    };
    for (const Case& c : cases) {
        auto multi = twoParts();
        multi->SetLinesOriginesHex(c.hex);
        auto* sender = static_cast<TPolyLineElement*>(multi->GetElement(1));
        sender->Angle = c.senderAngle;
        auto* part = withVertices(new TPolyLineElement, {{9, 9}, {8, 8}});
        auto* msg = new TKadexMessage(64, sender, multi.get(), part);
        msg->KillData = true;
        bool handled = false;
        multi->HandleMessage(msg, handled);
        EXPECT_TRUE(handled) << c.hex << " " << c.senderAngle;
        delete msg; // the part now belongs to the line, not to the message
        EXPECT_EQ(multi->IndexOf(part), c.insertedAt) << c.hex << " " << c.senderAngle;
        EXPECT_EQ(multi->GetLinesOriginesHex(), c.after) << c.hex << " " << c.senderAngle;
    }

    // A sender that is no part of it, or data that is no line, changes nothing.
    auto multi = twoParts();
    TPolyLineElement stranger;
    TKadexMessage msg(64, &stranger, multi.get(), multi->GetElement(0));
    bool handled = false;
    multi->HandleCode64(&msg, handled);
    EXPECT_FALSE(handled);
    EXPECT_EQ(multi->GetCount(), 2);
}

TEST(MultiPolyLines, RemovingAPartMovesTheLaterBitsDown) {
    auto multi = twoParts();
    multi->AddAndUpdate(withVertices(new TPolyLineElement, {{5, 2}, {9, 2}}));
    multi->SetLinesOriginesHex("05"); // parts 0 and 2 forward
    TElement* first = multi->GetElement(0);
    multi->SetElementToRemove(first);
    delete first;
    // Bit k := bit k + 1 up to the second-to-last part; the last keeps its old value.
    EXPECT_EQ(multi->GetLinesOriginesHex(), "06");
    EXPECT_EQ(multi->GetCount(), 2);
}

TEST(GeometryStrings, CollectWhatCodeSixtyFourSends) {
    TAreaString areas;
    auto* area = new TAreaElement;
    auto* msg = new TKadexMessage(64, nullptr, &areas, area);
    msg->KillData = true;
    bool handled = false;
    areas.HandleMessage(msg, handled);
    delete msg;
    EXPECT_TRUE(handled);
    ASSERT_EQ(areas.GetCount(), 1);
    EXPECT_EQ(areas.GetElement(0), area);

    TKadexMessage other(65, nullptr, &areas, area);
    TKadexMessage* p = &other;
    handled = false;
    areas.HandleMessage(p, handled);
    EXPECT_EQ(areas.GetCount(), 1); // other codes are not collected
}

TEST(MultiAreas, SumsAndFixedAreaIndexes) {
    TMultiAreaElement multi;
    auto* a = withVertices(new TAreaElement, {{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    auto* b = withVertices(new TAreaElement, {{20, 0}, {20, 2}, {22, 2}, {22, 0}});
    a->FixedArea = 1.5;
    a->FixedAreaIndex = 3;
    b->FixedArea = 2;
    b->FixedAreaIndex = 3;
    EXPECT_EQ(multi.GetFixedAreaIndex(), 0);
    multi.AddAndUpdate(a);
    multi.AddAndUpdate(b);
    EXPECT_EQ(multi.GetArea(), 104);
    EXPECT_EQ(multi.GetFixedArea(), 3.5);
    EXPECT_EQ(multi.GetPropertyAsInteger("FixedAreaIndex"), 3);
    EXPECT_TRUE(multi.GetSameFAI());
    b->FixedAreaIndex = 4;
    EXPECT_FALSE(multi.GetPropertyAsBoolean("SameFAI"));
    EXPECT_TRUE(multi.ContainsPoint(21, 1, 0.5));
    EXPECT_FALSE(multi.ContainsPoint(15, 5, 0.5));
    EXPECT_EQ(multi.ElementAt(21, 1, 0.5), b);
}

// A square ring of four sides, the second and fourth stored backwards, with a hole made of one
// closed line.
std::unique_ptr<TPolyLineAreaElement> squareRing() {
    auto ring = std::make_unique<TPolyLineAreaElement>();
    ring->AddAndUpdate(withVertices(new TPolyLineElement, {{0, 0}, {0, 10}}));
    ring->AddAndUpdate(withVertices(new TPolyLineElement, {{10, 10}, {5, 10}, {0, 10}}));
    ring->AddAndUpdate(withVertices(new TPolyLineElement, {{10, 10}, {10, 0}}));
    ring->AddAndUpdate(withVertices(new TPolyLineElement, {{0, 0}, {10, 0}}));
    ring->SetLinesOriginesHex("05");
    ring->FixedArea = 99;
    ring->FixedAreaIndex = 2;
    auto* hole = new TPolyLineAreaElement;
    hole->AddAndUpdate(withVertices(new TPolyLineElement, {{4, 4}, {4, 6}, {6, 6}, {6, 4}, {4, 4}}));
    hole->SetLinesOriginesHex("01");
    ring->AddHole(hole);
    return ring;
}

TEST(PolyLineAreas, BuildTheirRingAndHolesAsPlainAreas) {
    auto ring = squareRing();
    EXPECT_EQ(ring->GetCoordsCount(), 5);
    EXPECT_EQ(vertices(*ring), "(0,0) (0,10) (5,10) (10,10) (10,0)");
    // Every part after the first leaves out the vertex it shares: the last part closes the ring.
    std::unique_ptr<TAreaElement> area = ring->BuildAreaWithHoles();
    EXPECT_EQ(vertices(*area), "(0,0) (0,10) (5,10) (10,10) (10,0) (0,0)");
    EXPECT_EQ(area->GetArea(), 96);
    EXPECT_EQ(area->FixedArea, 99);
    EXPECT_EQ(area->FixedAreaIndex, 2);
    EXPECT_EQ(area->GetMaxY(), 10);
    ASSERT_TRUE(area->GetHoles());
    EXPECT_EQ(area->GetHoles()->GetCount(), 1);
    EXPECT_EQ(ring->GetArea(), 96);

    EXPECT_TRUE(ring->PointInside(5, 5));
    EXPECT_TRUE(ring->ContainsPoint(2, 2, 0.5));
    EXPECT_FALSE(ring->ContainsPoint(5, 5, 0.5)); // in the hole
    EXPECT_FALSE(ring->ContainsPoint(11, 5, 0.5));
}

TEST(GeometryRegistration, RegistersPageProjectionAndTheFourteenGeometryClasses) {
    registerFrameworkClasses();
    registerRenderClasses();
    for (const char* name : {"T_Page", "TProjection", "TPageProjection", "TGeometry", "TPointElement",
                             "TTextElement", "TPolyElement", "TPolyLineElement", "TMultiPolyLineElement",
                             "TAreaElement", "TMultiAreaElement", "TPolyLineAreaElement", "THolesEntity",
                             "TPointString", "TTextString", "TPolyLineString", "TAreaString"})
        EXPECT_NE(FindKadexClass(name), nullptr) << name;
    EXPECT_EQ(FindKadexClass("TGeometryString"), nullptr);
}

} // namespace
} // namespace ruxa

namespace ruxa {
namespace {

class GeometryModelFiles : public ::testing::Test {
protected:
    void SetUp() override {
        registerFrameworkClasses();
        registerRenderClasses();
    }
    // Saves the root as a model file, reads it back and compares the two pictures; the holes
    // entities, reached only through their area's property, are pictured apart.
    std::unique_ptr<TElement> roundTrip(TElement& root, const std::string& name) {
        std::vector<std::string> posted;
        std::string path = testing::saveToFile(dir, name, &root, &posted);
        EXPECT_EQ(::testing::PrintToString(posted), "{}");
        std::unique_ptr<TElement> back(testing::loadFile(path, &posted));
        EXPECT_EQ(::testing::PrintToString(posted), "{}");
        EXPECT_TRUE(back);
        if (!back) return back;
        EXPECT_EQ(picture(*back), picture(root));
        return back;
    }
    std::string picture(TElement& root) {
        std::string s = testing::TreePicture()(&root);
        for (TAreaElement* area : areasBelow(root))
            if (area->GetHoles())
                s += "holes of " + area->GetName() + ":\n" + testing::TreePicture()(area->GetHoles());
        return s;
    }
    static std::vector<TAreaElement*> areasBelow(TElement& e) {
        std::vector<TAreaElement*> found;
        if (auto* area = dynamic_cast<TAreaElement*>(&e)) found.push_back(area);
        if (auto* entity = dynamic_cast<TEntity*>(&e))
            for (TElement* child : entity->Elements())
                for (TAreaElement* a : areasBelow(*child)) found.push_back(a);
        return found;
    }
    testing::TempDir dir;
};

template <class T> T* named(T* e, const std::string& name) {
    e->SetName(name);
    return e;
}

TEST_F(GeometryModelFiles, EveryGeometryClassRoundTrips) {
    TOwnerEntity map;
    map.SetName("mapa");
    // Coordinates keep off 0: see ZeroBoundsRoundTrip below.
    auto* g = named(new TGeometry, "obecny");
    g->SetX(101);
    g->SetY(202);
    g->Angle = 0.5;
    auto* point = named(new TPointElement, "bod");
    point->SetMinX(150);
    point->SetMinY(250);
    auto* text = named(new TTextElement, "popis");
    text->Text = "Číslo porostu";
    text->SetX(110);
    text->SetY(220);
    auto* poly = withVertices(named(new TPolyElement, "poly"), {{101, 101}, {105, 103}});
    auto* line =
        withVertices(named(new TPolyLineElement, "cara"), {{100.5, 100.5}, {110, 100.5}, {110, 120}});
    line->Angle = kPi;
    auto* multi = named(new TMultiPolyLineElement, "vicecara");
    multi->AddAndUpdate(withVertices(new TPolyLineElement, {{101, 101}, {105, 101}}));
    multi->AddAndUpdate(withVertices(new TPolyLineElement, {{105, 105}, {105, 101}}));
    multi->SetLinesOriginesHex("01");
    auto* area =
        withVertices(named(new TAreaElement, "plocha"), {{101, 101}, {101, 111}, {111, 111}, {111, 101}});
    area->AddHole(
        withVertices(named(new TAreaElement, "dira"), {{104, 104}, {104, 106}, {106, 106}, {106, 104}}));
    area->FixedArea = 12.5;
    area->FixedAreaIndex = 3;
    auto* multiArea = named(new TMultiAreaElement, "viceplocha");
    multiArea->AddAndUpdate(withVertices(new TAreaElement, {{101, 101}, {101, 103}, {103, 103}, {103, 101}}));
    multiArea->AddAndUpdate(withVertices(new TAreaElement, {{121, 101}, {121, 102}, {122, 102}, {122, 101}}));
    auto* ring = named(new TPolyLineAreaElement, "prstenec");
    ring->AddAndUpdate(withVertices(new TPolyLineElement, {{101, 101}, {101, 110}, {110, 110}}));
    ring->AddAndUpdate(withVertices(new TPolyLineElement, {{101, 101}, {110, 101}, {110, 110}}));
    ring->SetLinesOriginesHex("01");
    auto* ringHole = new TPolyLineAreaElement;
    ringHole->AddAndUpdate(
        withVertices(new TPolyLineElement, {{104, 104}, {104, 106}, {106, 106}, {106, 104}, {104, 104}}));
    ringHole->SetLinesOriginesHex("01");
    ring->AddHole(named(ringHole, "dira prstence"));
    auto* holes = named(new THolesEntity, "diry");
    holes->AddAndUpdate(withVertices(new TAreaElement, {{131, 131}, {131, 132}, {132, 132}}));
    auto* points = named(new TPointString, "body");
    auto* p1 = new TPointElement;
    p1->SetMinX(140);
    p1->SetMinY(141);
    points->AddAndUpdate(p1);
    auto* texts = named(new TTextString, "texty");
    auto* t1 = new TTextElement;
    t1->Text = "Oddělení 12";
    t1->SetX(160);
    t1->SetY(161);
    texts->AddAndUpdate(t1);
    auto* lines = named(new TPolyLineString, "cary");
    lines->AddAndUpdate(withVertices(new TPolyLineElement, {{170, 171}, {172, 173}}));
    auto* areas = named(new TAreaString, "plochy");
    areas->AddAndUpdate(withVertices(new TAreaElement, {{180, 181}, {180, 185}, {184, 185}}));
    for (TElement* e : std::initializer_list<TElement*>{g, point, text, poly, line, multi, area, multiArea,
                                                        ring, holes, points, texts, lines, areas})
        map.SetNextElement(e);

    std::unique_ptr<TElement> back = roundTrip(map, "mapa.kdx");
    ASSERT_TRUE(back);
    const std::string pic = picture(map);
    for (const char* expected :
         {"TPointElement Name=bod Index=0 MinX=150 MinY=250 MaxX=150 MaxY=250 ",
          "RefPosition=1 IsDone=True Angle=0 Text=Číslo porostu\n", "Angle=0,5", "LinesOriginesHex=01",
          "FixedArea=12,5 FixedAreaIndex=3", "Holes=THolesEntity:", "IsHole=True"})
        EXPECT_NE(pic.find(expected), std::string::npos) << expected << "\n" << pic;

    // What the classes compute from what was stored comes out the same.
    auto& loaded = dynamic_cast<TEntity&>(*back);
    auto* area2 = dynamic_cast<TAreaElement*>(loaded.ElementByName("plocha"));
    ASSERT_TRUE(area2 && area2->GetHoles());
    EXPECT_EQ(area2->GetArea(), 96);
    EXPECT_EQ(area2->GetHoles()->OwnerArea, area2);
    EXPECT_EQ(dynamic_cast<TAreaElement*>(area2->GetHoles()->GetElement(0))->GetHoleOwnerArea(), area2);
    auto* ring2 = dynamic_cast<TPolyLineAreaElement*>(loaded.ElementByName("prstenec"));
    ASSERT_TRUE(ring2);
    EXPECT_EQ(vertices(*ring2), vertices(*ring));
    EXPECT_EQ(ring2->GetArea(), ring->GetArea());
    EXPECT_TRUE(ring2->ContainsPoint(102, 102, 0.5));
    EXPECT_FALSE(ring2->ContainsPoint(105, 105, 0.5));
    auto* multi2 = dynamic_cast<TMultiPolyLineElement*>(loaded.ElementByName("vicecara"));
    ASSERT_TRUE(multi2);
    EXPECT_EQ(vertices(*multi2), "(101,101) (105,101)");
    EXPECT_EQ(dynamic_cast<TPolyLineElement*>(loaded.ElementByName("cara"))->GetLength(), line->GetLength());

    // Saved again, the file reads back to the same picture.
    std::unique_ptr<TElement> again = roundTrip(*back, "znovu.kdx");
    ASSERT_TRUE(again);
    EXPECT_EQ(picture(*again), pic);
}

// A line at the origin keeps its zero bounds and its label's reference point.
TEST_F(GeometryModelFiles, ZeroBoundsAndLabelPositionRoundTrip) {
    TOwnerEntity map;
    auto* line = withVertices(new TPolyLineElement, {{0, 0}, {10, 0}, {10, 10}});
    line->RecalculateLabelProps();
    map.SetNextElement(line);
    std::unique_ptr<TElement> back = roundTrip(map, "nula.kdx");
    ASSERT_TRUE(back);
    auto* line2 = dynamic_cast<TPolyLineElement*>(dynamic_cast<TEntity&>(*back).GetElement(0));
    ASSERT_TRUE(line2);
    EXPECT_EQ(line2->GetMinX(), 0);
    EXPECT_DOUBLE_EQ(line2->GetX(), 10);
    EXPECT_DOUBLE_EQ(line2->GetY(), 0);
    EXPECT_DOUBLE_EQ(line2->Angle, kPi);
}

// A file that breaks off after an area with holes: the reader's clean-up frees every element it
// read, the holes entity among them, while the area frees its holes entity too. The reader has to
// leave an element that an owning property took over to its holder; until the framework does,
// this test frees the holes entity twice and stays disabled.
TEST_F(GeometryModelFiles, ATruncatedFileFreesAnAreasHolesOnce) {
    TOwnerEntity map;
    auto* area = withVertices(new TAreaElement, {{101, 101}, {101, 111}, {111, 111}});
    area->AddHole(withVertices(new TAreaElement, {{104, 104}, {104, 106}, {106, 106}}));
    map.SetNextElement(area);
    const std::string bytes = testing::slurp(testing::saveToFile(dir, "diry.kdx", &map));
    for (size_t cut = 1; cut < 40; ++cut) {
        TLoad load(dir.file("diry.kdx"));
        try {
            load.LoadFromBytes(bytes.substr(0, bytes.size() - cut));
        } catch (const std::exception&) {
        }
        delete load.GetOutput();
    }
}

} // namespace
} // namespace ruxa
