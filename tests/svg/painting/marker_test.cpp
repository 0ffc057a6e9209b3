// The marker element: its attributes, and markers drawn and hit at the vertices of
// paths, lines, polylines and polygons.

#include "graphics/backend/canvas.h"
#include "svg/document/document.h"
#include "svg/painting/marker.h"
#include "tests/support/gui_application.h"
#include "tests/support/image_compare.h"
#include "tests/support/svg_render.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <cmath>
#include <memory>
#include <numbers>

using namespace velk;
using velk::testing::CompareWithReference;
using velk::testing::FindAt;
using velk::testing::RenderSVG;
using velk::testing::SvgDocumentText;

namespace {

constexpr QRgb Blue = 0xFF0000FF;
constexpr QRgb Red = 0xFFFF0000;
constexpr float Pi = std::numbers::pi_v<float>;

std::unique_ptr<TSVGDocument> Load(const QString& Body, const QString& Size = QStringLiteral("40"))
{
    auto document = std::make_unique<TSVGDocument>();
    document->LoadFromText(SvgDocumentText(Body, Size));
    return document;
}

template <typename T = TSVGGraphicElement>
T* Find(const TSVGDocument& Document, const QString& ID)
{
    TSVGElement* element = nullptr;
    if (!Document.AllItems().TryGetValue(ID, element))
        return nullptr;
    return dynamic_cast<T*>(element);
}

QString SaveToText(TSVGDocument& Document)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Document.SaveToStream(buffer);
    return QString::fromUtf8(buffer.data());
}

bool IsClear(const QImage& Image, int X, int Y)
{
    return qAlpha(Image.pixel(X, Y)) == 0;
}

class Marker : public ::testing::Test {
protected:
    static void SetUpTestSuite() { velk::testing::EnsureGuiApplication(); }
};

} // namespace

// --- The element ---

TEST_F(Marker, ReadsItsAttributesAndWritesThemBack)
{
    auto document = Load(QStringLiteral(
        "<marker id=\"m\" refX=\"2\" refY=\"25%\" markerWidth=\"8\" markerHeight=\"6\" markerUnits=\"userSpaceOnUse\" "
        "orient=\"45\" viewBox=\"0 0 4 3\" preserveAspectRatio=\"xMinYMax slice\" transform=\"scale(9)\"/>"
        "<marker id=\"d\"/>"));
    const TSVGMarker* m = Find<TSVGMarker>(*document, QStringLiteral("m"));
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->RefX().Value(), 2);
    EXPECT_FLOAT_EQ(m->RefY().Value(), 10); // a percentage of the viewport the marker stands in
    EXPECT_FLOAT_EQ(m->MarkerWidth().Value(), 8);
    EXPECT_FLOAT_EQ(m->MarkerHeight().Value(), 6);
    EXPECT_EQ(m->Units(), muUserSpaceOnUse);
    EXPECT_FLOAT_EQ(m->Orientation(), Pi / 4);
    EXPECT_FALSE(m->AutomaticOrientation());
    EXPECT_TRUE(m->ViewBoxSpecified());
    EXPECT_EQ(m->AspectRatio().Align(), saXMinYMax);
    EXPECT_TRUE(IsIdentityMatrix(m->Matrix())); // a marker has no transform
    // SVG's initial values.
    const TSVGMarker* d = Find<TSVGMarker>(*document, QStringLiteral("d"));
    ASSERT_NE(d, nullptr);
    EXPECT_FLOAT_EQ(d->RefX().Value(), 0);
    EXPECT_FLOAT_EQ(d->MarkerWidth().Value(), 3);
    EXPECT_FLOAT_EQ(d->MarkerHeight().Value(), 3);
    EXPECT_EQ(d->Units(), muStrokeWidth);
    EXPECT_FLOAT_EQ(d->Orientation(), 0);

    const QString text = SaveToText(*document);
    for (const char* attribute : {"refX=\"2\"", "refY=\"25%\"", "markerWidth=\"8\"", "markerHeight=\"6\"",
                                  "markerUnits=\"userSpaceOnUse\"", "orient=\"45\"", "viewBox=\"0 0 4 3\""})
        EXPECT_TRUE(text.contains(QLatin1String(attribute))) << attribute << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("transform"))) << text.toStdString();
    // It reads back as it was.
    auto reread = std::make_unique<TSVGDocument>();
    reread->LoadFromText(text);
    const TSVGMarker* again = Find<TSVGMarker>(*reread, QStringLiteral("m"));
    ASSERT_NE(again, nullptr);
    EXPECT_FLOAT_EQ(again->Orientation(), Pi / 4);
    EXPECT_FLOAT_EQ(again->RefY().Value(), 10);
    EXPECT_EQ(again->Units(), muUserSpaceOnUse);

    // Copies take the marker's own values.
    TSVGMarker copy;
    copy.Assign(m);
    EXPECT_EQ(copy.Units(), muUserSpaceOnUse);
    EXPECT_FLOAT_EQ(copy.Orientation(), Pi / 4);
    EXPECT_FLOAT_EQ(copy.MarkerWidth().Value(), 8);
    copy.Clear();
    EXPECT_EQ(copy.Units(), muStrokeWidth);
    EXPECT_FLOAT_EQ(copy.MarkerWidth().Value(), 3);
}

TEST_F(Marker, OrientTakesAutoAndSVGsAngleUnits)
{
    struct TCase {
        const char* Orient;
        float Angle;
        bool Automatic;
    };
    const TCase cases[] = {
        {"auto", 0, true},   {"30", Pi / 6, false},     {"-45", -Pi / 4, false},
        {"90deg", Pi / 2, false}, {"1.5rad", 1.5f, false}, {"40grad", Pi / 5, false},
        {"bogus", 0, false}, // not an angle: the initial 0
    };
    for (const TCase& c : cases) {
        auto document = Load(QStringLiteral("<marker id=\"m\" orient=\"%1\"/>").arg(QLatin1String(c.Orient)));
        const TSVGMarker* m = Find<TSVGMarker>(*document, QStringLiteral("m"));
        ASSERT_NE(m, nullptr) << c.Orient;
        EXPECT_NEAR(m->Orientation(), c.Angle, 1e-6f) << c.Orient;
        EXPECT_EQ(m->AutomaticOrientation(), c.Automatic) << c.Orient;
    }
}

TEST_F(Marker, PublishesItsProperties)
{
    QStringList names;
    for (const TPropertyInfo& property : TSVGMarker::StaticClass().OwnProperties())
        names += property.Name;
    EXPECT_EQ(names, (QStringList{"AspectRatio", "AutomaticOrientation", "MarkerHeight", "MarkerWidth", "Orientation",
                                  "RefX", "RefY", "Units", "ViewBoxRect"}));
    EXPECT_EQ(TSVGMarker::StaticClass().Parent(), &TSVGCustomViewBox::StaticClass());
}

// --- Drawing ---

// Each picture's markers are drawn over a green stroke; the probes say where a marker's
// content must be (blue) and where it must not.
TEST_F(Marker, Pictures)
{
    // An arrow pointing along +x with its middle on the reference point.
    const QString arrowMarker = QStringLiteral(
        "<marker id=\"a\" markerUnits=\"userSpaceOnUse\" markerWidth=\"8\" markerHeight=\"8\" refX=\"4\" refY=\"4\" "
        "orient=\"auto\"><path d=\"M0,1 L8,4 L0,7 Z\" fill=\"#0000ff\"/></marker>");
    const QString all = QStringLiteral(" marker-start=\"url(#a)\" marker-mid=\"url(#a)\" marker-end=\"url(#a)\"");
    struct TProbe {
        int X;
        int Y;
        bool Marker; // blue, or no blue at all
    };
    // An arrow at a vertex turned by Degrees: the pixel holding the point 2.5 units behind
    // the vertex lies wholly in its wide back (turned otherwise, that pixel is not).
    struct TArrow {
        float X;
        float Y;
        float Degrees;
    };
    struct TCase {
        const char* Name;
        QString Body;
        const char* Reference;
        std::vector<TProbe> Probes;
        std::vector<TArrow> Arrows;
    };
    const TCase cases[] = {
        {"auto orientation at starts, mids and ends, on lines, curves and a closed subpath",
         arrowMarker +
             QStringLiteral("<path d=\"M6,6 L28,6 L28,20 C28,34 6,34 6,24\" fill=\"none\" stroke=\"#008000\"%1/>"
                            "<path d=\"M10,34 L34,34 L22,20 Z\" fill=\"none\" stroke=\"#008000\"%1/>")
                 .arg(all),
         "svg/render/marker_orient_auto.png",
         {},
         // A start takes the first segment, an end the last (into the close), a mid the
         // bisector; a curve's direction is its tangent (towards the control point).
         {{6, 6, 0}, {28, 6, 45}, {28, 20, 90}, {6, 24, -90}, {10, 34, 0}, {34, 34, -65.3f}, {22, 20, 180},
          {10, 34, 130.6f}}},
        {"markerUnits: the stroke width scales the viewport and content, or not",
         QStringLiteral("<marker id=\"s\" markerWidth=\"4\" markerHeight=\"4\" refX=\"2\" refY=\"2\">"
                        "<rect width=\"4\" height=\"4\" fill=\"#0000ff\"/></marker>"
                        "<marker id=\"u\" markerUnits=\"userSpaceOnUse\" markerWidth=\"4\" markerHeight=\"4\" "
                        "refX=\"2\" refY=\"2\"><rect width=\"4\" height=\"4\" fill=\"#0000ff\"/></marker>"
                        "<line x1=\"10\" y1=\"10\" x2=\"30\" y2=\"10\" stroke=\"#008000\" stroke-width=\"3\" "
                        "marker-start=\"url(#s)\" marker-end=\"url(#u)\"/>"),
         "svg/render/marker_units.png",
         // 12 x 12 round (10, 10), 4 x 4 round (30, 10).
         {{5, 5, true}, {15, 14, true}, {3, 3, false}, {29, 9, true}, {33, 13, false}},
         {}},
        {"a view box fitted by preserveAspectRatio",
         QStringLiteral("<marker id=\"v\" markerUnits=\"userSpaceOnUse\" markerWidth=\"20\" markerHeight=\"10\" "
                        "refX=\"0\" refY=\"0\" viewBox=\"0 0 10 10\" preserveAspectRatio=\"xMaxYMid meet\">"
                        "<rect x=\"-10\" width=\"30\" height=\"10\" fill=\"#0000ff\"/></marker>"
                        "<marker id=\"n\" markerUnits=\"userSpaceOnUse\" markerWidth=\"20\" markerHeight=\"10\" "
                        "viewBox=\"0 0 10 10\" preserveAspectRatio=\"none\">"
                        "<rect width=\"10\" height=\"10\" fill=\"#0000ff\"/></marker>"
                        "<line x1=\"5\" y1=\"5\" x2=\"5\" y2=\"25\" stroke=\"#008000\" "
                        "marker-start=\"url(#v)\" marker-end=\"url(#n)\"/>"),
         "svg/render/marker_view_box.png",
         // meet: the view box 10 x 10 at the right of the 20 x 10 viewport, its origin (the
         // reference point) on the vertex, so the viewport's clip spans 10 units either
         // side of it; none: stretched to 20 x 10 right of the vertex.
         {{3, 7, true}, {13, 13, true}, {16, 7, false}, {7, 27, true}, {23, 33, true}, {3, 27, false}},
         {}},
        {"overflow: hidden clips to the viewport, visible does not",
         QStringLiteral("<marker id=\"h\" markerUnits=\"userSpaceOnUse\" markerWidth=\"6\" markerHeight=\"6\" "
                        "refX=\"3\" refY=\"3\"><circle cx=\"3\" cy=\"3\" r=\"8\" fill=\"#0000ff\"/></marker>"
                        "<marker id=\"o\" markerUnits=\"userSpaceOnUse\" markerWidth=\"6\" markerHeight=\"6\" "
                        "refX=\"3\" refY=\"3\" overflow=\"visible\"><circle cx=\"3\" cy=\"3\" r=\"8\" "
                        "fill=\"#0000ff\"/></marker>"
                        "<polyline points=\"10,10 30,10 30,30\" fill=\"none\" stroke=\"#008000\" "
                        "marker-start=\"url(#h)\" marker-end=\"url(#o)\"/>"),
         "svg/render/marker_overflow.png",
         {{10, 10, true}, {8, 8, true}, {4, 10, false}, {10, 16, false}, {30, 30, true}, {30, 36, true}},
         {}},
        {"every shape that takes markers: line, polyline, polygon, path",
         arrowMarker + QStringLiteral("<line x1=\"4\" y1=\"6\" x2=\"16\" y2=\"6\" stroke=\"#008000\"%1/>"
                                "<polyline points=\"24,4 36,4 36,16\" fill=\"none\" stroke=\"#008000\"%1/>"
                                "<polygon points=\"4,24 16,24 16,36\" fill=\"none\" stroke=\"#008000\"%1/>"
                                "<path d=\"M24,24 L36,24 L36,36\" fill=\"none\" stroke=\"#008000\"%1/>")
                     .arg(all),
         "svg/render/marker_shapes.png",
         {},
         // A polygon's markers go as on a closed path: its end sits on its start.
         {{4, 6, 0}, {16, 6, 0}, {24, 4, 0}, {36, 4, 45}, {36, 16, 90}, {4, 24, 0}, {16, 24, 45}, {16, 36, 157.5f},
          {4, 24, -135}, {24, 24, 0}, {36, 24, 45}, {36, 36, 90}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QImage image = RenderSVG(SvgDocumentText(c.Body), QSize(40, 40));
        for (const TProbe& probe : c.Probes) {
            const QRgb pixel = image.pixel(probe.X, probe.Y);
            if (probe.Marker)
                EXPECT_EQ(pixel, Blue) << probe.X << ", " << probe.Y;
            else
                EXPECT_EQ(qBlue(pixel), 0) << probe.X << ", " << probe.Y;
        }
        for (const TArrow& arrow : c.Arrows) {
            const double angle = arrow.Degrees * std::numbers::pi / 180;
            const int x = static_cast<int>(std::floor(arrow.X - 2.5 * std::cos(angle)));
            const int y = static_cast<int>(std::floor(arrow.Y - 2.5 * std::sin(angle)));
            EXPECT_EQ(image.pixel(x, y), Blue) << arrow.X << ", " << arrow.Y << " at " << arrow.Degrees;
        }
        EXPECT_TRUE(CompareWithReference(image, QString::fromLatin1(c.Reference), 2, 4));
    }
}

// The content of a marker is styled by the marker's ancestors, never by the element
// that refers to it, and a fixed angle turns it.
TEST_F(Marker, ContentIsStyledWhereTheMarkerStandsAndTurnsByAFixedAngle)
{
    const QImage image = RenderSVG(
        SvgDocumentText(QStringLiteral(
            "<g fill=\"#0000ff\"><marker id=\"m\" markerUnits=\"userSpaceOnUse\" markerWidth=\"10\" "
            "markerHeight=\"4\" refY=\"2\" orient=\"90deg\"><rect width=\"10\" height=\"4\"/></marker></g>"
            "<g fill=\"#ff0000\"><line x1=\"20\" y1=\"10\" x2=\"30\" y2=\"10\" marker-start=\"url(#m)\"/></g>")),
        QSize(40, 40));
    // Turned a quarter: it runs down from the vertex, 4 wide.
    EXPECT_EQ(image.pixel(20, 17), Blue);
    EXPECT_TRUE(IsClear(image, 25, 11));
    EXPECT_TRUE(IsClear(image, 20, 7));
    EXPECT_NE(image.pixel(20, 17), Red);
}

// --- Hit testing ---

TEST_F(Marker, AHitOnAMarkerReportsTheReferringElement)
{
    auto document = Load(QStringLiteral(
        "<marker id=\"m\" markerUnits=\"userSpaceOnUse\" markerWidth=\"8\" markerHeight=\"8\" refX=\"4\" refY=\"4\">"
        "<rect id=\"content\" width=\"8\" height=\"8\"/></marker>"
        "<path id=\"p\" d=\"M10,10 L30,10 L30,30\" fill=\"none\" stroke=\"#000000\" marker-mid=\"url(#m)\"/>"
        "<line id=\"l\" x1=\"5\" y1=\"35\" x2=\"15\" y2=\"35\" stroke=\"#000000\" marker-end=\"url(#m)\"/>"));
    TSVGGraphicElement* path = Find(*document, QStringLiteral("p"));
    EXPECT_EQ(FindAt(*document, {32.5f, 12.5f}), path); // on the mid marker, off the stroke
    EXPECT_EQ(FindAt(*document, {20, 10}), path);       // the stroke itself
    EXPECT_EQ(FindAt(*document, {12, 13}), nullptr);    // no marker at the start
    EXPECT_EQ(FindAt(*document, {17.5f, 37.5f}), Find(*document, QStringLiteral("l")));
    // The marker content itself is never found where it stands.
    EXPECT_EQ(FindAt(*document, {2, 2}, {foFindHiddenElements}), nullptr);
}

// --- Cycles ---

TEST_F(Marker, MarkersThatReferToThemselvesEnd)
{
    struct TCase {
        const char* Name;
        const char* Body;
    };
    const TCase cases[] = {
        {"self",
         "<marker id=\"a\" markerUnits=\"userSpaceOnUse\" markerWidth=\"10\" markerHeight=\"10\" refX=\"5\" refY=\"5\">"
         "<path d=\"M0,0 H10 V10 H0 Z\" fill=\"#0000ff\" marker-start=\"url(#a)\" marker-end=\"url(#a)\"/>"
         "</marker>"},
        {"mutual",
         "<marker id=\"a\" markerUnits=\"userSpaceOnUse\" markerWidth=\"10\" markerHeight=\"10\" refX=\"5\" refY=\"5\">"
         "<path d=\"M0,0 H10 V10 H0 Z\" fill=\"#0000ff\" marker-end=\"url(#b)\"/></marker>"
         "<marker id=\"b\" markerUnits=\"userSpaceOnUse\" markerWidth=\"10\" markerHeight=\"10\" refX=\"5\" refY=\"5\">"
         "<polygon points=\"0,0 10,0 10,10 0,10\" fill=\"#0000ff\" marker-start=\"url(#a)\"/></marker>"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString referrer = QStringLiteral("<path id=\"p\" d=\"M20,20 L30,20\" stroke=\"#008000\" "
                                                "marker-start=\"url(#a)\" marker-mid=\"url(#a)\" "
                                                "marker-end=\"url(#a)\"/>");
        auto document = Load(QString::fromUtf8(c.Body) + referrer);
        const QImage image = RenderSVG(*document, QSize(40, 40));
        // Each marker of the path is drawn once, its own markers inside it skipped.
        EXPECT_EQ(image.pixel(20, 20), Blue);
        EXPECT_EQ(image.pixel(30, 20), Blue);
        EXPECT_EQ(FindAt(*document, {22, 23}), Find(*document, QStringLiteral("p")));
        const TRectF bounds = document->GetBoundsRect();
        EXPECT_TRUE(std::isfinite(bounds.Left) && std::isfinite(bounds.Right));
    }
}
