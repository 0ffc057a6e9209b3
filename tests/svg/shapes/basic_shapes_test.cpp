// The basic shapes: classes and children, reading (rect corner radii, circle, line and
// point lists), writing in both export modes, bounds, cached geometry and the setters.

#include "platform/exceptions.h"
#include "platform/xml/document.h"
#include "svg/document/document.h"
#include "svg/document/element_registry.h"
#include "svg/shapes/basic_shapes.h"
#include "tests/support/gui_application.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <memory>

using namespace velk;

namespace {

// Each test in the suite uses this fixture. SetUpTestSuite runs once before the first test, so the
// GUI application exists before any document or shape is built.
class BasicShapes : public ::testing::Test {
protected:
    static void SetUpTestSuite() { velk::testing::EnsureGuiApplication(); }
};

// A shape whose cached geometry the tests may read.
template <typename T>
class TExposed : public T {
public:
    using T::T;
    using T::GetShape;
};

// Element (owned by Document) reads the single element of Xml.
template <typename T>
std::unique_ptr<TExposed<T>> Read(TSVGDocument& Document, const QString& Xml)
{
    // The element is made with a pointer to Document, so the caller must keep Document alive for
    // as long as it uses the returned element.
    auto element = std::make_unique<TExposed<T>>(&Document);
    // Xml is parsed from its UTF-8 bytes, and its root node is the single element handed to
    // LoadFromXML.
    const TXMLDocument xml = TXMLDocument::LoadFromBytes(Xml.toUtf8());
    element->LoadFromXML(xml.DocumentElement());
    return element;
}

// The attributes Element writes into a node of its tag.
TXMLDocument Written(TSVGElement& Element)
{
    // The new node carries the element's own tag, so SaveToXML writes into a node of the same kind
    // it was read from. Callers then read the attributes off DocumentElement.
    TXMLDocument xml = TXMLDocument::CreateDocument(Element.SVGTypeName());
    Element.SaveToXML(xml.DocumentElement());
    return xml;
}

// Bounds compared within float noise.
void ExpectRect(const TRectF& Actual, const TRectF& Expected, const char* What)
{
    // Each edge is checked on its own so a failure shows which one differs. What labels the case
    // in the message.
    EXPECT_FLOAT_EQ(Actual.Left, Expected.Left) << What;
    EXPECT_FLOAT_EQ(Actual.Top, Expected.Top) << What;
    EXPECT_FLOAT_EQ(Actual.Right, Expected.Right) << What;
    EXPECT_FLOAT_EQ(Actual.Bottom, Expected.Bottom) << What;
}

TEST_F(BasicShapes, TagsCreateTheirClassesWhichAcceptOnlyDescriptiveChildren)
{
    struct Case {
        const char* Tag;
        const char* ClassName;
        TSVGElementType Type;
    } cases[] = {
        {"rect", "TSVGRectangle", etRectangle}, {"circle", "TSVGCircle", etCircle},
        {"ellipse", "TSVGEllipse", etEllipse},  {"line", "TSVGLine", etLine},
        {"polyline", "TSVGPolyline", etPolyline}, {"polygon", "TSVGPolygon", etPolygon},
    };
    // A fresh document per case keeps the ID "s" unique in AllItems and stops elements of earlier
    // tags from leaking in.
    for (const Case& c : cases) {
        TSVGDocument doc;
        // Every shape gets two descriptive children and two others (g and rect), so the counts
        // below show that only desc and title are taken in.
        doc.LoadFromText(QStringLiteral("<svg><%1 id='s'><desc>about</desc><title>name</title><g/><rect/></%1></svg>")
                             .arg(QLatin1String(c.Tag)));
        TSVGElement* shape = doc.AllItems().Get(QStringLiteral("s"));
        ASSERT_NE(shape, nullptr) << c.Tag;
        EXPECT_EQ(shape->ClassInfo().Name(), QLatin1String(c.ClassName));
        EXPECT_EQ(shape->SVGType(), c.Type) << c.Tag;
        EXPECT_EQ(shape->SVGTypeName(), QLatin1String(c.Tag));
        // The set of child types a shape accepts is exactly the descriptive element types.
        EXPECT_EQ(shape->ChildSVGTypes(), SVGDescriptiveElementTypes) << c.Tag;
        // desc and title become the element's own values; other elements are skipped.
        EXPECT_EQ(shape->Count(), 0) << c.Tag;
        EXPECT_EQ(shape->Title(), "name") << c.Tag;
        // Lines splits the description into its lines, so a single "about" line means no text from
        // the skipped children is appended.
        EXPECT_EQ(velk::testing::Lines(shape->Description()), QStringList{QStringLiteral("about")}) << c.Tag;
        // Looking the class up in the registry by name must give the same class info that the tag
        // produced when the document was read.
        EXPECT_EQ(GetSVGElementClass(QString::fromLatin1(c.ClassName)).Info, &shape->ClassInfo());
        // Create with no owner builds a new element of the same SVG type.
        EXPECT_EQ(shape->Create(nullptr)->SVGType(), c.Type);
    }
}

// The cases trace two steps: a missing or negative radius is copied from the other one, and then
// each is clamped to half its own side. For example, rx='-20' ry='20' copies 20 into rx, and both
// stay within 20 and 50. With ry='70', rx becomes 70 and is clamped to 20, while ry is clamped to
// 50.
TEST_F(BasicShapes, RectangleCornerRadiiAreCopiedClampedAndNegativesCountAsMissing)
{
    struct Case {
        const char* Attributes;
        float RX;
        float RY;
    } cases[] = {
        {"", 0, 0},
        {"rx='10'", 10, 10},
        {"ry='8'", 8, 8},
        {"rx='5' ry='3'", 5, 3},
        // A negative radius counts as not given.
        {"rx='-5'", 0, 0},
        {"rx='-5' ry='-3'", 0, 0},
        {"rx='10' ry='-3'", 10, 10},
        {"rx='-20' ry='20'", 20, 20},
        // So does one whose number does not parse.
        {"rx='abc' ry='6'", 6, 6},
        {"rx='abc'", 0, 0},
        // Clamped to half the width (40) and half the height (100) after the copy.
        {"rx='30'", 20, 30},
        {"ry='70'", 20, 50},
        {"rx='1e30' ry='1e30'", 20, 50},
    };
    for (const Case& c : cases) {
        TSVGDocument doc;
        // A width of 40 and a height of 100 give the clamp limits 20 and 50. Because they differ,
        // a radius clamped on the wrong axis would show.
        auto rect = Read<TSVGRectangle>(
            doc, QStringLiteral("<rect width='40' height='100' %1/>").arg(QLatin1String(c.Attributes)));
        EXPECT_FLOAT_EQ(rect->RX().Value(), c.RX) << c.Attributes;
        EXPECT_FLOAT_EQ(rect->RY().Value(), c.RY) << c.Attributes;
    }
}

// The second read starts from rx 5 and ry 7. Its node has a negative rx and no ry, so both radii
// count as missing and fall back to 0 instead of keeping the earlier values.
TEST_F(BasicShapes, RectangleReadAgainForgetsRadiiTheNodeDoesNotName)
{
    TSVGDocument doc;
    auto rect = Read<TSVGRectangle>(doc, QStringLiteral("<rect width='40' height='100' rx='5' ry='7'/>"));
    const TXMLDocument xml = TXMLDocument::LoadFromBytes("<rect width='40' height='100' rx='-1'/>");
    rect->LoadFromXML(xml.DocumentElement());
    EXPECT_FLOAT_EQ(rect->RX().Value(), 0);
    EXPECT_FLOAT_EQ(rect->RY().Value(), 0);
}

// Unlike reading, each setter here changes only its own radius. Setting ry to 4 leaves rx at its
// clamped 20, and 4 stays under the limit of 5, which is half the height of 10.
TEST_F(BasicShapes, RectangleRadiusSettersClampToHalfTheSize)
{
    TSVGDocument doc;
    TSVGRectangle rect(&doc);
    rect.SetWidth(40);
    rect.SetHeight(10);
    rect.SetRX(TSVGLength(30, false, suNone));
    rect.SetRY(TSVGLength(4, false, suNone));
    EXPECT_FLOAT_EQ(rect.RX().Value(), 20);
    EXPECT_FLOAT_EQ(rect.RY().Value(), 4);
    rect.SetRY(TSVGLength(-4, false, suNone));
    EXPECT_FLOAT_EQ(rect.RY().Value(), 0);
    // The unit is the given length's.
    rect.SetRX(TSVGLength(2, false, suMillimeters));
    EXPECT_EQ(rect.RX().aUnit(), suMillimeters);
    EXPECT_NEAR(rect.RX().Value(), 7.56f, 0.001f);
}

TEST_F(BasicShapes, ShapesReadTheirOwnGeometryAttributes)
{
    TSVGDocument doc;
    // The x of a circle is not its centre; r goes into both radius lengths.
    auto circle = Read<TSVGCircle>(doc, QStringLiteral("<circle x='50' width='9' cx='5' cy='6' r='2mm'/>"));
    EXPECT_FLOAT_EQ(circle->CenterX().Value(), 5);
    EXPECT_FLOAT_EQ(circle->CenterY().Value(), 6);
    EXPECT_EQ(circle->Radius().aUnit(), suMillimeters);
    EXPECT_EQ(circle->HeightLength().aUnit(), suMillimeters);
    // Raw is the number as written (2), and Value would be the converted length. The radius length
    // keeps the millimetre unit.
    EXPECT_FLOAT_EQ(circle->HeightLength().Raw(), 2);

    // A missing radius stays 0.
    auto ellipse = Read<TSVGEllipse>(doc, QStringLiteral("<ellipse height='7' cx='1' cy='2' rx='3'/>"));
    EXPECT_FLOAT_EQ(ellipse->RadiusX().Value(), 3);
    EXPECT_FLOAT_EQ(ellipse->RadiusY().Value(), 0);

    // The x attribute is ignored; only x1, y1, x2 and y2 place a line.
    auto line = Read<TSVGLine>(doc, QStringLiteral("<line x='9' x1='1' y1='2' x2='3' y2='-4'/>"));
    EXPECT_FLOAT_EQ(line->StartX().Value(), 1);
    EXPECT_FLOAT_EQ(line->StartY().Value(), 2);
    EXPECT_FLOAT_EQ(line->EndX().Value(), 3);
    EXPECT_FLOAT_EQ(line->EndY().Value(), -4);

    // An odd last number is ignored; a missing attribute gives no points.
    auto polyline = Read<TSVGPolyline>(doc, QStringLiteral("<polyline points='0,0 10-5 7'/>"));
    // "10-5" reads as two numbers because a minus sign starts a new one. The trailing 7 has no
    // partner and is dropped.
    EXPECT_EQ(polyline->Points(), (TVelkPoints{{0, 0}, {10, -5}}));
    // A polygon with no points attribute gives an empty list rather than a point at the origin.
    EXPECT_TRUE(Read<TSVGPolygon>(doc, QStringLiteral("<polygon/>"))->Points().isEmpty());
}

// Each case is read inside an svg root, and its bounds are checked without the element's
// transform. A line's bounds are left in the order of its ends, so Right can be less than Left, as
// in {50, 40, 10, 10}.
TEST_F(BasicShapes, BoundsAreInUserUnitsWithoutTheTransform)
{
    struct Case {
        const char* Xml;
        TRectF Bounds;
    } cases[] = {
        {"<rect x='1' y='2' width='10' height='5' transform='scale(3)'/>", {1, 2, 11, 7}},
        {"<circle cx='10' cy='20' r='5' transform='scale(3)'/>", {5, 15, 15, 25}},
        {"<circle x='50' cx='10' cy='20' r='1'/>", {9, 19, 11, 21}},
        // r 0: the centre as an empty rectangle.
        {"<circle cx='10' cy='20'/>", {10, 20, 10, 20}},
        {"<ellipse cx='10' cy='20' rx='5' ry='2'/>", {5, 18, 15, 22}},
        // A line's bounds are its ends in order; a vertical or horizontal one keeps 1 unit.
        {"<line x1='10' y1='10' x2='10' y2='50'/>", {10, 10, 11, 50}},
        {"<line x1='10' y1='10' x2='50' y2='10'/>", {10, 10, 50, 11}},
        {"<line x1='50' y1='40' x2='10' y2='10'/>", {50, 40, 10, 10}},
        {"<line x1='3' y1='3' x2='3' y2='3'/>", {3, 3, 4, 4}},
        {"<polyline points='5,5 -2,8 4,-1'/>", {-2, -1, 5, 8}},
        {"<polygon points='5,5'/>", {5, 5, 5, 5}},
        {"<polygon/>", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        TSVGDocument doc;
        doc.LoadFromText(QStringLiteral("<svg>%1</svg>").arg(QLatin1String(c.Xml)));
        // The shape must be the document's only child, so Child(0) is the shape under test.
        ASSERT_EQ(doc.Count(), 1) << c.Xml;
        ExpectRect(doc.Child(0)->GetBoundsRect(), c.Bounds, c.Xml);
    }
}

TEST_F(BasicShapes, BoundsThroughAMatrixIncludeTheTransform)
{
    TSVGDocument doc;
    doc.LoadFromText(QStringLiteral("<svg><line x1='50' y1='40' x2='10' y2='10' transform='translate(1 2)'/>"
                                    "<circle cx='10' cy='20' r='5' transform='scale(2)'/></svg>"));
    // A uniform scale keeps the expected corners simple multiples of the untransformed ones.
    const TMatrix scale = CreateScalingMatrix(10, 10);
    // Only the two corners move: the line's bounds stay in the order of its ends.
    ExpectRect(doc.Child(0)->GetBoundsRect(scale), {510, 420, 110, 120}, "line");
    ExpectRect(doc.Child(1)->GetBoundsRect(scale), {100, 300, 300, 500}, "circle");
}

// The cached geometry of the T that Xml describes.
template <typename T>
std::unique_ptr<TVelkGPPath> ShapeOf(const char* Xml)
{
    TSVGDocument doc;
    // The document and element die when this returns, so the cached path is cloned into an object
    // the caller owns. The template keyword is needed because GetShape's result depends on T.
    return Read<T>(doc, QLatin1String(Xml))->GetShape().template CloneAs<TVelkGPPath>();
}

// Each case picks its element class through Shape and states the point count, whether the figure
// ends closed, and the bounds. A count of 0 means the shape builds no geometry at all.
TEST_F(BasicShapes, CachedGeometryFollowsTheShapeRules)
{
    struct Case {
        const char* Xml;
        std::unique_ptr<TVelkGPPath> (*Shape)(const char*);
        int Points;  // 0: no geometry
        bool Closed; // the figure's last point closes it
        TRectF Bounds;
    } cases[] = {
        {"<rect x='1' y='2' width='10' height='5'/>", ShapeOf<TSVGRectangle>, 4, true, {1, 2, 11, 7}},
        {"<rect width='10' height='10' rx='2'/>", ShapeOf<TSVGRectangle>, 16, true, {0, 0, 10, 10}},
        {"<rect width='0' height='5'/>", ShapeOf<TSVGRectangle>, 0, false, {}},
        {"<rect width='5' height='-5'/>", ShapeOf<TSVGRectangle>, 0, false, {}},
        {"<circle cx='5' cy='5' r='3'/>", ShapeOf<TSVGCircle>, 13, true, {2, 2, 8, 8}},
        {"<circle cx='5' cy='5' r='0'/>", ShapeOf<TSVGCircle>, 0, false, {}},
        {"<circle cx='5' cy='5' r='-3'/>", ShapeOf<TSVGCircle>, 0, false, {}},
        {"<ellipse cx='5' cy='5' rx='4' ry='2'/>", ShapeOf<TSVGEllipse>, 13, true, {1, 3, 9, 7}},
        {"<ellipse cx='5' cy='5' rx='4'/>", ShapeOf<TSVGEllipse>, 0, false, {}},
        {"<line x1='1' y1='2' x2='10' y2='2'/>", ShapeOf<TSVGLine>, 2, false, {1, 2, 10, 2}},
        {"<line x1='3' y1='3' x2='3' y2='3'/>", ShapeOf<TSVGLine>, 0, false, {}},
        {"<polyline points='0,0 10,0 10,10'/>", ShapeOf<TSVGPolyline>, 3, false, {0, 0, 10, 10}},
        {"<polygon points='0,0 10,0 10,10'/>", ShapeOf<TSVGPolygon>, 3, true, {0, 0, 10, 10}},
        // Two points: a closed figure still, which strokes there and back.
        {"<polygon points='0,0 10,5'/>", ShapeOf<TSVGPolygon>, 2, true, {0, 0, 10, 5}},
        {"<polyline points='4,4'/>", ShapeOf<TSVGPolyline>, 0, false, {}},
        {"<polyline/>", ShapeOf<TSVGPolyline>, 0, false, {}},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<TVelkGPPath> path = c.Shape(c.Xml);
        EXPECT_EQ(path->Count(), c.Points) << c.Xml;
        // An empty path has no kinds, so Kinds().back() must not be reached for cases without
        // geometry.
        if (c.Points == 0)
            continue;
        // Whether the figure is closed is carried by the kind of its last point.
        EXPECT_EQ(path->Kinds().back().IsClosed(), c.Closed) << c.Xml;
        // The bounds are taken from the path's own points, so a circle's extremes must land on its
        // centre ± radius within 1e-4.
        const TRectF bounds = path->GetBounds();
        EXPECT_NEAR(bounds.Left, c.Bounds.Left, 1e-4) << c.Xml;
        EXPECT_NEAR(bounds.Top, c.Bounds.Top, 1e-4) << c.Xml;
        EXPECT_NEAR(bounds.Right, c.Bounds.Right, 1e-4) << c.Xml;
        EXPECT_NEAR(bounds.Bottom, c.Bounds.Bottom, 1e-4) << c.Xml;
    }
}

TEST_F(BasicShapes, GeometryIsRebuiltAfterAChangeOnly)
{
    TSVGDocument doc;
    TExposed<TSVGPolygon> polygon(&doc);
    polygon.SetPolygon(QStringLiteral("0,0 10,0 10,10"));
    // The address of the cached path is kept to show that a later change rebuilds the same object
    // in place rather than replacing it.
    const TVelkGPPath* first = &polygon.GetShape();
    EXPECT_EQ(first->Count(), 3);
    polygon.SetPoints({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    EXPECT_EQ(polygon.GetShape().Count(), 4);
    // The cache object's address is the same as before the change, while its contents now have 4
    // points.
    EXPECT_EQ(&polygon.GetShape(), first);

    TExposed<TSVGRectangle> rect(&doc);
    rect.SetWidth(10);
    rect.SetHeight(10);
    EXPECT_EQ(rect.GetShape().Count(), 4);
    // The radii are changes of the rectangle; both round the corners.
    rect.SetRX(TSVGLength(2, false, suNone));
    // With only rx set, ry is still 0 and the corners stay square, so the path keeps 4 points. It
    // gains curve points only once ry is set too.
    EXPECT_EQ(rect.GetShape().Count(), 4);
    rect.SetRY(TSVGLength(2, false, suNone));
    EXPECT_GT(rect.GetShape().Count(), 4);
    rect.SetHeight(0);
    // A height of 0 leaves the rectangle with no geometry, as in the cached-geometry cases.
    EXPECT_EQ(rect.GetShape().Count(), 0);
}

TEST_F(BasicShapes, WritingLeavesOutZerosOnlyInCompactExport)
{
    struct Case {
        const char* Xml;
        const char* Compact;    // attribute=value pairs written in compact export
        const char* NotCompact; // and otherwise
    } cases[] = {
        {"<rect x='0' y='5' width='10' height='20' rx='2' ry='0'/>", "y=5 width=10 height=20 rx=2",
         "x=0 y=5 width=10 height=20 rx=2 ry=0"},
        {"<rect x='1.5mm' y='10%' width='10' height='20'/>", "x=1.5mm y=10% width=10 height=20",
         "x=1.5mm y=10% width=10 height=20 rx=0 ry=0"},
        {"<circle cx='0' cy='3' r='4'/>", "cy=3 r=4", "cx=0 cy=3 r=4"},
        {"<ellipse cx='1' cy='0' rx='4' ry='0'/>", "cx=1 rx=4", "cx=1 cy=0 rx=4 ry=0"},
        // A line leaves out its zeros whatever the mode.
        {"<line x1='0' y1='0' x2='10' y2='0'/>", "x2=10", "x2=10"},
        {"<polyline points='0,0 10.25,0 10,10 7'/>", "points=0,0 10.25,0 10,10", "points=0,0 10.25,0 10,10"},
        {"<polygon/>", "", ""},
    };
    // The fixed name order makes the joined string independent of the order in which the node
    // stores its attributes.
    const QStringList names{"x", "y", "width", "height", "cx", "cy", "r", "rx", "ry",
                            "x1", "y1", "x2", "y2", "points"};
    for (const Case& c : cases) {
        for (const bool compact : {true, false}) {
            TSVGDocument doc;
            // Non-compact mode is the default options without soCompactExport. Everything else
            // stays the same, so the two strings differ only by that one option.
            doc.SetOptions(compact ? SVGDefaultOptions : SVGDefaultOptions - TSVGOptions{soCompactExport});
            doc.LoadFromText(QStringLiteral("<svg>%1</svg>").arg(QLatin1String(c.Xml)));
            const TXMLDocument xml = Written(*doc.Child(0));
            const TXMLNode node = xml.DocumentElement();
            QStringList written;
            for (const QString& name : names)
                if (node.HasAttribute(name))
                    written += name + u'=' + node.Attribute(name);
            // For example, the first rect drops x=0 and ry=0 in compact mode. The second rect,
            // which names no radii, gains rx=0 ry=0 in non-compact mode.
            EXPECT_EQ(written.join(u' '), QLatin1String(compact ? c.Compact : c.NotCompact))
                << c.Xml << (compact ? " compact" : "");
        }
    }
}

TEST_F(BasicShapes, WrittenShapesReadBackTheSame)
{
    const QString text = QStringLiteral(
        "<svg><rect x='1' y='2' width='30' height='20' rx='4' ry='3'/><circle cx='5' cy='6' r='7'/>"
        "<ellipse cx='5' cy='6' rx='7' ry='8'/><line x1='1' y1='2' x2='3' y2='4'/>"
        "<polyline points='1,2 3,4 5,6'/><polygon points='1,2 3,4 5,6'/></svg>");
    TSVGDocument first;
    first.LoadFromText(text);
    TSVGDocument second;
    // The text written by the first document is read back by a second one, and the two are
    // compared child by child.
    second.LoadFromText(first.ToString());
    ASSERT_EQ(second.Count(), first.Count());
    for (int i = 0; i < first.Count(); ++i) {
        EXPECT_EQ(second.Child(i)->SVGType(), first.Child(i)->SVGType());
        EXPECT_EQ(second.Child(i)->GetBoundsRect(), first.Child(i)->GetBoundsRect()) << i;
    }
    // Bounds do not reveal the corner radii, so ry is checked directly. It must come back as 3 and
    // not be copied from rx.
    EXPECT_FLOAT_EQ(static_cast<TSVGRectangle*>(second.Child(0))->RY().Value(), 3);
    EXPECT_EQ(static_cast<TSVGPolygon*>(second.Child(5))->Points().size(), 3);
}

// The size is the distance between the ends: 10 to 4 gives 6, and 1 to 9 gives 8.
TEST_F(BasicShapes, LineSizeIsTheDistanceOfItsEnds)
{
    TSVGDocument doc;
    TSVGLine line(&doc);
    line.SetStartX(TSVGLength(10, false, suNone));
    line.SetEndX(TSVGLength(4, false, suNone));
    line.SetStartY(TSVGLength(1, false, suNone));
    line.SetEndY(TSVGLength(9, false, suNone));
    EXPECT_FLOAT_EQ(line.Width(), 6);
    EXPECT_FLOAT_EQ(line.Height(), 8);
    // The expectations trace End = Start + size, floored at 0. So 10 + 5 gives 15, 1 − 3 = −2
    // becomes 0, and 10 − 20 = −10 becomes 0.
    line.SetWidth(5);
    EXPECT_FLOAT_EQ(line.EndX().Value(), 15);
    line.SetHeight(-3);
    EXPECT_FLOAT_EQ(line.EndY().Value(), 0);
    line.SetWidth(-20);
    EXPECT_FLOAT_EQ(line.EndX().Value(), 0);
}

TEST_F(BasicShapes, CircleSizeSettersSetBothRadiusLengths)
{
    TSVGDocument doc;
    TSVGCircle circle(&doc);
    // One call sets both Radius and HeightLength to 6.
    circle.SetWidth(6);
    EXPECT_FLOAT_EQ(circle.Radius().Value(), 6);
    EXPECT_FLOAT_EQ(circle.HeightLength().Value(), 6);
    // The length named clamps a negative value; the copy keeps it.
    circle.SetHeight(-2);
    EXPECT_FLOAT_EQ(circle.HeightLength().Value(), 0);
    EXPECT_FLOAT_EQ(circle.Radius().Value(), -2);
    circle.SetRadius(TSVGLength(3, false, suPoints));
    // SetRadius passes its unit and raw number on to HeightLength as well.
    EXPECT_EQ(circle.HeightLength().aUnit(), suPoints);
    EXPECT_FLOAT_EQ(circle.HeightLength().Raw(), 3);
}

TEST_F(BasicShapes, PolylinePointsAsText)
{
    TSVGDocument doc;
    // The format "0.#" keeps one decimal place, so 1.25 is written back as "1.3".
    doc.SetFormatStr(QStringLiteral("0.#"));
    TSVGPolyline polyline(&doc);
    // "4e1" reads as 40, and the unpaired 5 at the end is dropped.
    polyline.SetPolygon(QStringLiteral("1.25,2 3,4e1 5"));
    EXPECT_EQ(polyline.Points(), (TVelkPoints{{1.25f, 2}, {3, 40}}));
    EXPECT_EQ(polyline.Polygon(), "1.3,2 3,40");
    EXPECT_THROW(polyline.SetPolygon(QStringLiteral("1,nan")), EConvertError);
    // After the failed set, the list still holds the two points it had before the exception.
    EXPECT_EQ(polyline.Points().size(), 2);
}

TEST_F(BasicShapes, CopiesKeepAndClearDropTheShapesOwnValues)
{
    TSVGDocument doc;
    doc.LoadFromText(QStringLiteral("<svg><rect id='r' width='40' height='20' rx='4' ry='3'/>"
                                    "<polygon id='p' points='1,2 3,4 5,6'/></svg>"));
    auto* rect = static_cast<TSVGRectangle*>(doc.AllItems().Get(QStringLiteral("r")));
    auto* polygon = static_cast<TSVGPolygon*>(doc.AllItems().Get(QStringLiteral("p")));

    // Clone with no owner copies the radii along with the rest of the rectangle.
    const std::unique_ptr<TSVGElement> rectCopy = rect->Clone(nullptr);
    EXPECT_FLOAT_EQ(static_cast<TSVGRectangle&>(*rectCopy).RX().Value(), 4);
    EXPECT_FLOAT_EQ(static_cast<TSVGRectangle&>(*rectCopy).RY().Value(), 3);
    const std::unique_ptr<TSVGElement> polygonCopy = polygon->Clone(nullptr);
    EXPECT_EQ(polygonCopy->SVGType(), etPolygon);
    EXPECT_EQ(static_cast<TSVGPolygon&>(*polygonCopy).Points(), polygon->Points());

    // Clear resets the radii and the size. For the polygon, it empties the list, so its bounds
    // become the default TRectF.
    rect->Clear();
    EXPECT_FLOAT_EQ(rect->RX().Value(), 0);
    EXPECT_FLOAT_EQ(rect->RY().Value(), 0);
    EXPECT_FLOAT_EQ(rect->Width(), 0);
    polygon->Clear();
    EXPECT_TRUE(polygon->Points().isEmpty());
    EXPECT_EQ(polygon->GetBoundsRect(), TRectF{});
}

// Only each class's own properties are listed, and in their published order. The polygon is absent
// because it publishes none of its own.
TEST_F(BasicShapes, PublishedPropertiesNameTheGeometry)
{
    struct Case {
        const TClassInfo* Info;
        QStringList Names;
    } cases[] = {
        {&TSVGRectangle::StaticClass(),
         {"X", "Y", "Width", "Height", "XLength", "YLength", "WidthLength", "HeightLength", "RX", "RY"}},
        {&TSVGCircle::StaticClass(), {"CenterX", "CenterY", "Radius"}},
        {&TSVGEllipse::StaticClass(), {"CenterX", "CenterY", "RadiusX", "RadiusY"}},
        {&TSVGLine::StaticClass(), {"StartX", "StartY", "EndX", "EndY"}},
        {&TSVGPolyline::StaticClass(), {"Polygon"}},
    };
    for (const Case& c : cases) {
        QStringList names;
        for (const TPropertyInfo& property : c.Info->OwnProperties())
            names += property.Name;
        EXPECT_EQ(names, c.Names) << c.Info->Name().toStdString();
    }
    // The polygon inherits its "Polygon" property and its point handling from the polyline class.
    EXPECT_EQ(TSVGPolygon::StaticClass().Parent(), &TSVGPolyline::StaticClass());
}

} // namespace
