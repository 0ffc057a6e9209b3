// clipPath: what each child contributes (its clip-rule, transforms, a use), the units,
// clip paths inside clip paths, clipping groups and nested viewports, invalid and
// cyclic references, hit testing and writing back.

#include "graphics/backend/canvas.h"
#include "svg/document/document.h"
#include "svg/masking/clip_path.h"
#include "tests/support/gui_application.h"
#include "tests/support/image_compare.h"
#include "tests/support/svg_render.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <string>
#include <vector>

using namespace velk;
using velk::testing::CompareWithReference;
using velk::testing::RenderSVG;
using velk::testing::SvgDocumentText;

namespace {

class ClipPath : public ::testing::Test {
protected:
    static void SetUpTestSuite() { velk::testing::EnsureGuiApplication(); }
};

constexpr QRgb Green = 0xFF008000u;

// A pixel probe: at (X, Y) the referrer's green is painted, or nothing is.
struct TProbe {
    int X;
    int Y;
    bool Painted;
};

void ExpectProbes(const QImage& Image, const std::vector<TProbe>& Probes)
{
    for (const TProbe& p : Probes) {
        SCOPED_TRACE(::testing::Message() << "at " << p.X << ", " << p.Y);
        if (p.Painted)
            EXPECT_EQ(Image.pixel(p.X, p.Y), Green);
        else
            EXPECT_EQ(qAlpha(Image.pixel(p.X, p.Y)), 0);
    }
}

QImage Render(const char* Body)
{
    return RenderSVG(SvgDocumentText(QString::fromUtf8(Body)), QSize(40, 40));
}

// A square ring: the outer square 2..18 and the inner one 6..14 wound the same way, so
// that only even-odd leaves the inner square out.
#define RING "M 2 2 h 16 v 16 h -16 z M 6 6 h 8 v 8 h -8 z"

} // namespace

// Each case is drawn against a reviewed reference and probed where the colour is known.
TEST_F(ClipPath, ClipsAsSVGDoes)
{
    struct TCase {
        const char* Name;
        const char* Body;
        std::vector<TProbe> Probes;
    };
    const TCase cases[] = {
        // Each child has its own clip-rule; the children are united.
        {"clip_rules",
         "<clipPath id='c'><path d='" RING "' clip-rule='evenodd'/>"
         "<path d='" RING "' transform='translate(20 0)'/></clipPath>"
         "<rect width='40' height='40' fill='green' clip-path='url(#c)'/>",
         {{4, 4, true}, {10, 10, false}, {30, 10, true}, {24, 4, true}, {10, 30, false}}},
        // The child's transform, then the clip path's, then the referrer's.
        {"transforms",
         "<clipPath id='c' transform='translate(20 0)'>"
         "<rect width='10' height='10' transform='translate(0 20)'/></clipPath>"
         "<rect width='40' height='40' fill='green' clip-path='url(#c)' transform='translate(5 5)'/>",
         {{30, 30, true}, {26, 26, true}, {23, 23, false}, {36, 36, false}, {10, 10, false}}},
        // The unit square is the referrer's bounding box (a group's: its children's),
        // in the referrer's user space.
        {"object_bounding_box",
         "<clipPath id='c' clipPathUnits='objectBoundingBox'>"
         "<rect width='0.5' height='0.5' transform='translate(0.5 0)'/></clipPath>"
         "<rect x='10' y='4' width='20' height='20' fill='green' clip-path='url(#c)'/>"
         "<g clip-path='url(#c)' transform='translate(0 20)'><rect x='4' y='4' width='16' height='8' fill='green'/>"
         "<rect x='20' y='8' width='16' height='8' fill='green'/></g>",
         {{25, 8, true}, {15, 8, false}, {25, 18, false}, {30, 29, true}, {30, 35, false}, {10, 26, false}}},
        // A use contributes the shape it shows: its x, y and transform, the shape's own
        // transform.
        {"use_child",
         "<defs><rect id='r' width='10' height='10' transform='translate(2 2)'/></defs>"
         "<clipPath id='c'><use xlink:href='#r' x='20' transform='translate(0 20)'/></clipPath>"
         "<rect width='40' height='40' fill='green' clip-path='url(#c)'/>",
         {{27, 27, true}, {23, 23, true}, {21, 21, false}, {33, 33, false}, {7, 7, false}}},
        // A clip-path on the clip path intersects the whole; one on a child cuts that
        // child's contribution only.
        {"nested",
         "<clipPath id='left'><rect width='20' height='40'/></clipPath>"
         "<clipPath id='top'><rect width='40' height='20'/></clipPath>"
         "<clipPath id='c' clip-path='url(#left)'><rect x='2' y='2' width='36' height='36'/></clipPath>"
         "<clipPath id='d'><rect x='22' width='18' height='40' clip-path='url(#top)'/>"
         "<rect width='10' height='40'/></clipPath>"
         "<rect width='40' height='20' fill='green' clip-path='url(#c)'/>"
         "<rect y='20' width='40' height='20' fill='green' clip-path='url(#d)'/>",
         {{10, 10, true}, {30, 10, false}, {1, 10, false}, {5, 30, true}, {15, 30, false}, {30, 30, false}}},
        // A group is clipped as a whole, each child in the group's user space.
        {"group",
         "<clipPath id='c'><circle cx='20' cy='20' r='15'/></clipPath>"
         "<g clip-path='url(#c)' transform='translate(2 2)'><rect width='20' height='40' fill='green'/>"
         "<rect x='20' width='20' height='40' fill='green'/></g>",
         {{22, 22, true}, {10, 22, true}, {34, 22, true}, {4, 4, false}, {38, 38, false}}},
        // A nested svg is clipped in the space its x, y, width and height are in, not in
        // its view box.
        {"nested_svg",
         "<clipPath id='c'><rect width='20' height='20'/></clipPath>"
         "<svg x='10' y='10' width='20' height='20' viewBox='0 0 10 10' clip-path='url(#c)'>"
         "<rect width='10' height='10' fill='green'/></svg>",
         {{15, 15, true}, {19, 19, true}, {21, 21, false}, {25, 25, false}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QImage image = Render(c.Body);
        ExpectProbes(image, c.Probes);
        EXPECT_TRUE(CompareWithReference(image, QStringLiteral("svg/render/clip_%1.png").arg(QLatin1String(c.Name)),
                                         2, 8));
    }
}

// What leaves nothing to clip with clips everything away; a reference that does not name
// a clip path is not followed.
TEST_F(ClipPath, EmptyAndInvalidReferences)
{
    struct TCase {
        const char* Name;
        const char* Body;
        bool Painted;
    };
    const TCase cases[] = {
        {"no children", "<clipPath id='c'/>", false},
        {"only a group", "<clipPath id='c'><g><rect width='40' height='40'/></g></clipPath>", false},
        {"display none child", "<clipPath id='c'><rect width='40' height='40' display='none'/></clipPath>", false},
        {"hidden child", "<clipPath id='c'><rect width='40' height='40' visibility='hidden'/></clipPath>", false},
        {"empty clip on the clip path", "<clipPath id='e'/><clipPath id='c' clip-path='url(#e)'>"
                                        "<rect width='40' height='40'/></clipPath>", false},
        {"empty clip on the child", "<clipPath id='e'/><clipPath id='c'>"
                                    "<rect width='40' height='40' clip-path='url(#e)'/></clipPath>", false},
        // fill, stroke and opacity do not matter to the clip.
        {"unpainted child", "<clipPath id='c'><rect width='40' height='40' fill='none' opacity='0'/></clipPath>",
         true},
        {"display none on the clip path", "<clipPath id='c' display='none'><rect width='40' height='40'/></clipPath>",
         true},
        {"missing element", "", true},
        {"not a clip path", "<rect id='c' width='1' height='1' fill='none'/>", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QImage image = Render(
            (std::string(c.Body) + "<rect x='10' y='10' width='20' height='20' fill='green' clip-path='url(#c)'/>")
                .c_str());
        ExpectProbes(image, {{20, 20, c.Painted}});
    }
}

// A clip path that leads back to itself skips the reference that closes the cycle, and
// drawing, bounds and hit testing end.
TEST_F(ClipPath, CyclesEnd)
{
    struct TCase {
        const char* Name;
        const char* Body;
        std::vector<TProbe> Probes;
    };
    const TCase cases[] = {
        {"on itself",
         "<clipPath id='c' clip-path='url(#c)'><rect width='20' height='40'/></clipPath>",
         {{10, 20, true}, {30, 20, false}}},
        {"through each other",
         "<clipPath id='c' clip-path='url(#d)'><rect width='20' height='40'/></clipPath>"
         "<clipPath id='d' clip-path='url(#c)'><rect width='40' height='20'/></clipPath>",
         {{10, 10, true}, {10, 30, false}, {30, 10, false}}},
        {"through a child",
         "<clipPath id='c'><rect width='20' height='40' clip-path='url(#c)'/></clipPath>",
         {{10, 20, true}, {30, 20, false}}},
        {"through a use of the referrer",
         "<clipPath id='c'><use xlink:href='#r'/></clipPath>",
         {{10, 20, true}, {30, 20, false}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TSVGDocument document;
        document.LoadFromText(SvgDocumentText(
            QString::fromUtf8(c.Body) +
            u"<rect id='r' width='20' height='40' fill='green' clip-path='url(#c)'/>"
            u"<rect width='40' height='40' fill='green' clip-path='url(#c)'/>"_qs));
        ExpectProbes(RenderSVG(document, QSize(40, 40)), c.Probes);
        TVelkGPCanvas canvas;
        EXPECT_EQ(document.ElementAtPos(canvas, {30, 20}, {0, 0, 40, 40}, {}), nullptr);
        EXPECT_NE(document.ElementAtPos(canvas, {10, 10}, {0, 0, 40, 40}, {}), nullptr);
    }
}

// Nothing the clip path cuts away is hit: not a clipped shape, nor what a clipped group
// or use holds.
TEST_F(ClipPath, HitTestingHonoursTheClip)
{
    TSVGDocument document;
    document.LoadFromText(SvgDocumentText(QStringLiteral(
        "<clipPath id='c'><rect width='20' height='40'/></clipPath>"
        "<rect id='shape' width='40' height='10' fill='green' clip-path='url(#c)'/>"
        "<g clip-path='url(#c)'><rect id='inGroup' y='10' width='40' height='10' fill='green'/></g>"
        "<rect id='shown' y='20' width='40' height='10' fill='green'/>"
        "<use id='use' xlink:href='#shown' clip-path='url(#c)' y='10'/>")));
    TVelkGPCanvas canvas;
    const auto find = [&](float X, float Y) -> QString {
        TSVGGraphicElement* found = document.ElementAtPos(canvas, {X, Y}, {0, 0, 40, 40}, {});
        return found ? found->ID() : QString();
    };
    EXPECT_EQ(find(10, 5), u"shape"_qs);
    EXPECT_EQ(find(30, 5), QString());
    EXPECT_EQ(find(10, 15), u"inGroup"_qs);
    EXPECT_EQ(find(30, 15), QString());
    EXPECT_EQ(find(10, 35), u"use"_qs);
    EXPECT_EQ(find(30, 35), QString());
    EXPECT_EQ(find(30, 25), u"shown"_qs);
}

// clipPathUnits is read, written back only when it is not the initial userSpaceOnUse,
// and copied with the element.
TEST_F(ClipPath, UnitsRoundTrip)
{
    TSVGDocument document;
    document.LoadFromText(SvgDocumentText(QStringLiteral(
        "<clipPath id='b' clipPathUnits='objectBoundingBox'><rect width='1' height='1'/></clipPath>"
        "<clipPath id='u' clipPathUnits='userSpaceOnUse'/><clipPath id='x' clipPathUnits='bogus'/>")));
    const auto units = [&](const char* ID) {
        TSVGElement* element = nullptr;
        EXPECT_TRUE(document.FindID(QString::fromLatin1(ID), element));
        return static_cast<TSVGClipPath*>(element)->ClipPathUnits();
    };
    EXPECT_EQ(units("b"), csuObjectBoundingBox);
    EXPECT_EQ(units("u"), csuUserSpaceOnUse);
    EXPECT_EQ(units("x"), csuUserSpaceOnUse);

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    document.SaveToStream(buffer);
    const QString text = QString::fromUtf8(buffer.data());
    EXPECT_EQ(text.count(u"clipPathUnits"_qs), 1) << text.toStdString();
    TSVGDocument reloaded;
    reloaded.LoadFromText(text);
    TSVGElement* element = nullptr;
    ASSERT_TRUE(reloaded.FindID(u"b"_qs, element));
    EXPECT_EQ(static_cast<TSVGClipPath*>(element)->ClipPathUnits(), csuObjectBoundingBox);

    TSVGClipPath copy(&document);
    copy.Assign(element);
    EXPECT_EQ(copy.ClipPathUnits(), csuObjectBoundingBox);
}

// GetClipPath: the displayed, visible children that clip, through their transforms and
// the clip path's own, in user units; a group inside adds nothing.
TEST_F(ClipPath, GetClipPathUnitesTheChildrenInUserUnits)
{
    TSVGDocument document;
    document.LoadFromText(SvgDocumentText(QStringLiteral(
        "<clipPath id='c' transform='translate(5 0)'><rect width='10' height='10'/>"
        "<rect y='20' width='10' height='10' visibility='hidden'/>"
        "<g><rect x='20' width='10' height='10'/></g></clipPath>")));
    TSVGElement* element = nullptr;
    ASSERT_TRUE(document.FindID(u"c"_qs, element));
    TVelkGPCanvas canvas;
    const TVelkGPRegion& region = static_cast<TSVGClipPath*>(element)->GetClipPath(canvas);
    EXPECT_TRUE(region.IsVisible(TPointF{10, 5}));
    EXPECT_FALSE(region.IsVisible(TPointF{2, 5}));
    EXPECT_FALSE(region.IsVisible(TPointF{10, 25}));
    EXPECT_FALSE(region.IsVisible(TPointF{27, 5}));
}
