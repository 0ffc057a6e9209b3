// Gradients and patterns drawn end to end: reviewed reference pictures with exact probes
// where the colour is known, the degenerate cases SVG gives one colour, fallbacks,
// reference cycles, tile sizes that cannot be allocated, and the round trip through
// writing.

#include "svg/document/document.h"
#include "tests/support/gui_application.h"
#include "tests/support/image_compare.h"
#include "tests/support/svg_render.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QString>

#include <cstdlib>
#include <vector>

using namespace velk;
using velk::testing::CompareWithReference;
using velk::testing::RenderSVG;
using velk::testing::SvgDocumentText;

namespace {

// Fixture shared by every test below; the tests keep no state in it and each builds its own
// documents.
class PaintServers : public ::testing::Test {
protected:
    // Google Test runs SetUpTestSuite once, before the suite's first test, so EnsureGuiApplication
    // has been called before any picture is rendered or any document is loaded.
    static void SetUpTestSuite() { velk::testing::EnsureGuiApplication(); }
};

// All four channels zero, fully transparent. A probe for Clear with tolerance 0 passes only where
// nothing at all was painted.
constexpr QRgb Clear = 0;
// Opaque colours as ARGB words, alpha in the top byte, matching what QImage::pixel returns.
constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Lime = 0xFF00FF00;
constexpr QRgb Blue = 0xFF0000FF;

// One pixel to check. With Tolerance left at its default of 0, every channel must match exactly.
struct Probe {
    int X;
    int Y;
    // Half-transparent colours are written with their channels already scaled by alpha. Lime at
    // opacity 0.5 is 0x80008000: alpha 0x80, and green 255 × 0.5 rounded to 0x80.
    QRgb Colour; // premultiplied
    int Tolerance = 0;
};

// One document body to render, and what to check in the result.
struct Picture {
    const char* Name; // the reference under svg/render/paint_servers/, "" for probes only
    const char* Content;
    // May be empty, as with the skewed radial gradient, where only the reference picture is
    // compared.
    std::vector<Probe> Probes;
};

// True when each of alpha, red, green and blue differs by at most Tolerance. For 0xFF800080
// against 0xFF7F0081 with tolerance 8, every difference is at most 1, so it passes.
bool Near(QRgb A, QRgb B, int Tolerance)
{
    return std::abs(qAlpha(A) - qAlpha(B)) <= Tolerance && std::abs(qRed(A) - qRed(B)) <= Tolerance &&
           std::abs(qGreen(A) - qGreen(B)) <= Tolerance && std::abs(qBlue(A) - qBlue(B)) <= Tolerance;
}

// Each picture is 40 x 40 user units and pixels.
void Check(const std::vector<Picture>& Pictures)
{
    // Renders and checks each picture on its own. A failing probe is reported and the loop goes
    // on, because EXPECT_TRUE does not stop the test.
    for (const Picture& p : Pictures) {
        const QImage image = RenderSVG(SvgDocumentText(QLatin1String(p.Content)), QSize(40, 40));
        for (const Probe& probe : p.Probes)
            EXPECT_TRUE(Near(image.pixel(probe.X, probe.Y), probe.Colour, probe.Tolerance))
                << p.Content << " at (" << probe.X << ", " << probe.Y << "): " << std::hex
                << image.pixel(probe.X, probe.Y) << " for " << probe.Colour;
        // Tests only the first character, so an empty Name skips the reference comparison and
        // keeps the probes alone.
        if (*p.Name) {
            const QString reference = QStringLiteral("svg/render/paint_servers/%1.png").arg(QLatin1String(p.Name));
            // 4 and 8 are passed to CompareWithReference unchanged. The name is streamed so a
            // failure says which picture differed.
            EXPECT_TRUE(CompareWithReference(image, reference, 4, 8)) << p.Name;
        }
    }
}

// Red to blue, the usual two stops.
#define RED_BLUE "<stop offset='0' stop-color='red'/><stop offset='1' stop-color='blue'/>"

} // namespace

// Gradients in both unit systems and each spread method, each case checked against a reference
// picture and at pixels whose colour can be worked out.
TEST_F(PaintServers, GradientsInBothUnitSystemsAndEachSpread)
{
    // In linear_bbox the box runs from x 0 to 40, so x 20 is t = 0.5 and red and blue are each
    // about 128, giving 0xFF800080. In linear_repeat the period is x 10 to 20, so x 20 starts red
    // again. The reflect copy, h, runs blue to red over 20 to 30 and red to blue over 30 to 40, so
    // both x 20 and x 39 are near blue. The pad case's vector spans only x 16 to 24, so x 2 and x
    // 37 lie outside it and are exact.
    Check({
        // objectBoundingBox over a wide rectangle: the middle of the box is half way.
        {"linear_bbox",
         "<linearGradient id='g'>" RED_BLUE "</linearGradient>"
         "<rect x='0' y='10' width='40' height='20' fill='url(#g)'/>",
         {{0, 20, Red, 16}, {20, 20, 0xFF800080, 8}, {39, 20, Blue, 16}, {20, 5, Clear}}},
        // userSpaceOnUse from x = 10 to 20, repeated and reflected beyond.
        {"linear_repeat",
         "<linearGradient id='g' gradientUnits='userSpaceOnUse' x1='10' x2='20' spreadMethod='repeat'>" RED_BLUE
         "</linearGradient><rect width='40' height='20' fill='url(#g)'/>"
         "<linearGradient id='h' href='#g' spreadMethod='reflect'/>"
         "<rect y='20' width='40' height='20' fill='url(#h)'/>",
         {{10, 10, Red, 16}, {19, 10, Blue, 30}, {20, 10, Red, 30}, {20, 30, Blue, 30}, {39, 30, Blue, 30}}},
        // Pad keeps the end colours beyond the vector.
        {"",
         "<linearGradient id='g' x1='0.4' x2='0.6'>" RED_BLUE "</linearGradient>"
         "<rect width='40' height='40' fill='url(#g)'/>",
         {{2, 20, Red}, {37, 20, Blue}}},
        // A focal point off the centre; a skewing gradientTransform.
        {"radial_focal",
         "<radialGradient id='g' fx='0.25' fy='0.25'>" RED_BLUE "</radialGradient>"
         "<rect width='40' height='40' fill='url(#g)'/>",
         {{10, 10, Red, 24}, {39, 39, Blue}}},
        {"radial_reflect_transform",
         "<radialGradient id='g' gradientUnits='userSpaceOnUse' cx='20' cy='20' r='8' spreadMethod='reflect' "
         "gradientTransform='skewX(20)'>" RED_BLUE "</radialGradient>"
         "<rect width='40' height='40' fill='url(#g)'/>",
         {}},
        // A stroke, and a gradient with opacity.
        {"stroke_and_opacity",
         "<linearGradient id='g'><stop offset='0' stop-color='lime'/><stop offset='1' stop-color='blue' "
         "stop-opacity='0.5'/></linearGradient>"
         "<rect x='5' y='5' width='30' height='10' fill='none' stroke='url(#g)' stroke-width='4'/>"
         "<rect x='5' y='25' width='30' height='10' fill='url(#g)' fill-opacity='0.5'/>",
         {{5, 10, Lime, 24}, {20, 20, Clear}, {6, 30, 0x80008000, 12}}},
    });
}

// A gradient named by href supplies whatever the referring gradient leaves unset.
TEST_F(PaintServers, WhatAGradientLeavesUnsetComesAlongItsHref)
{
    // Gradient b takes a's vertical vector in user space, so row 0 is red and row 39 is blue.
    // Gradient c keeps its own two lime stops. Linear gradient l takes only the stops from radial
    // gradient r, so its vector is the default left-to-right across the box: red at x 0, blue at x
    // 39.
    Check({
        // Stops, units and vector from the gradient referred to; the own stops win.
        {"",
         "<linearGradient id='a' gradientUnits='userSpaceOnUse' x1='0' x2='0' y2='40'>" RED_BLUE "</linearGradient>"
         "<linearGradient id='b' href='#a'/>"
         "<linearGradient id='c' href='#a'><stop stop-color='lime'/><stop offset='1' stop-color='lime'/>"
         "</linearGradient>"
         "<rect width='20' height='40' fill='url(#b)'/><rect x='20' width='20' height='40' fill='url(#c)'/>",
         {{10, 0, Red, 16}, {10, 39, Blue, 16}, {30, 20, Lime}}},
        // Stops from a radial gradient, geometry only from a linear one.
        {"",
         "<radialGradient id='r' cx='0' r='0'>" RED_BLUE "</radialGradient>"
         "<linearGradient id='l' href='#r'/><rect width='40' height='40' fill='url(#l)'/>",
         {{0, 20, Red, 16}, {39, 20, Blue, 16}}},
    });
}

// A gradient whose vector or radius has no length, or that has a single stop, fills with one
// colour. A gradient with no stops paints nothing.
TEST_F(PaintServers, DegenerateGradientsPaintTheirLastStop)
{
    // With x1 equal to x2, both corners show the last stop, lime, not red. With r = 0, the last
    // stop is blue at opacity 0.5, premultiplied to 0x80000080. The last case has no probes: it
    // passes as long as rendering returns.
    Check({
        {"",
         "<linearGradient id='g' x1='0.5' x2='0.5'><stop stop-color='red'/><stop offset='1' stop-color='lime'/>"
         "</linearGradient><rect width='40' height='40' fill='url(#g)'/>",
         {{1, 1, Lime}, {38, 38, Lime}}},
        // With its opacity.
        {"",
         "<radialGradient id='g' r='0'><stop stop-color='red'/><stop offset='1' stop-color='blue' "
         "stop-opacity='0.5'/></radialGradient><rect width='40' height='40' fill='url(#g)'/>",
         {{20, 20, 0x80000080, 1}}},
        {"",
         "<linearGradient id='g'><stop stop-color='lime'/></linearGradient>"
         "<rect width='40' height='40' fill='url(#g)'/>",
         {{20, 20, Lime}}},
        // No stops: nothing.
        {"", "<linearGradient id='g'/><rect width='40' height='40' fill='url(#g)'/>", {{20, 20, Clear}}},
        // Absurd offsets repeat within the same bounded work.
        {"",
         "<linearGradient id='g' gradientUnits='userSpaceOnUse' x2='1e-30' spreadMethod='repeat'>" RED_BLUE
         "</linearGradient><rect width='40' height='40' fill='url(#g)'/>",
         {}},
    });
}

// When the server is missing, is not a paint server, or cannot be used, the colour after the url
// is painted. Without such a colour, nothing is painted.
TEST_F(PaintServers, FallbacksAndReplacedReferences)
{
    // The line's bounding box has no height, so objectBoundingBox cannot map onto it and lime is
    // drawn. In the last case the stylesheet's fill: none outranks the fill attribute, and the
    // inline style outranks the stylesheet.
    Check({
        // A missing server: the fallback, or nothing.
        {"", "<rect width='20' height='40' fill='url(#missing) lime'/>", {{10, 20, Lime}}},
        {"", "<rect width='20' height='40' fill='url(#missing)'/>", {{10, 20, Clear}}},
        // An element that is no paint server.
        {"", "<rect id='r' width='1' height='1' fill='none'/><rect width='20' height='40' fill='url(#r) lime'/>",
         {{10, 20, Lime}}},
        // objectBoundingBox on a line without height: the fallback.
        {"",
         "<linearGradient id='g'>" RED_BLUE "</linearGradient>"
         "<line x1='0' y1='20' x2='40' y2='20' stroke='url(#g) lime' stroke-width='4'/>",
         {{20, 20, Lime}}},
        // A later none or colour replaces the reference.
        {"",
         "<style>rect { fill: none }</style><linearGradient id='g'>" RED_BLUE "</linearGradient>"
         "<rect width='20' height='40' fill='url(#g)'/><rect x='20' width='20' height='40' fill='url(#g)' "
         "style='fill: lime'/>",
         {{10, 20, Clear}, {30, 20, Lime}}},
    });
}

// Pattern tiles are worked out from the device pixels they cover, in both unit systems, through a
// view box, under patternTransform and with opacity.
TEST_F(PaintServers, PatternsTileAtDeviceResolution)
{
    // In pattern_bbox_content a width of 0.5 on the 40 × 20 rect gives 20 × 10 tiles. Their 0.25
    // content square covers 10 × 5 pixels, so (5, 2) and (25, 2) are lime and (15, 2) is clear. In
    // the flipped case, scale(-1 1) mirrors the lime half of each 20-wide tile into x 10 to 20 and
    // 30 to 40.
    Check({
        // userSpaceOnUse tiles of 10: a checker.
        {"pattern_user",
         "<pattern id='p' width='10' height='10' patternUnits='userSpaceOnUse'>"
         "<rect width='5' height='5' fill='red'/><rect x='5' y='5' width='5' height='5' fill='blue'/></pattern>"
         "<rect width='40' height='40' fill='url(#p)'/>",
         {{2, 2, Red}, {7, 7, Blue}, {7, 2, Clear}, {32, 32, Red}, {37, 37, Blue}}},
        // objectBoundingBox tiles, content in bounding-box units, through a view box,
        // turned by patternTransform.
        {"pattern_bbox_content",
         "<pattern id='p' width='0.5' height='0.5' patternContentUnits='objectBoundingBox'>"
         "<rect width='0.25' height='0.25' fill='lime'/></pattern>"
         "<rect width='40' height='20' fill='url(#p)'/>"
         "<pattern id='v' width='20' height='20' patternUnits='userSpaceOnUse' viewBox='0 0 2 2' "
         "patternTransform='rotate(45 20 30)'><circle cx='1' cy='1' r='1' fill='blue'/></pattern>"
         "<rect y='20' width='40' height='20' fill='url(#v)'/>",
         {{5, 2, Lime}, {15, 2, Clear}, {25, 2, Lime}}},
        // fill-opacity and opacity fade the tile.
        {"",
         "<pattern id='p' width='10' height='10' patternUnits='userSpaceOnUse'>"
         "<rect width='10' height='10' fill='lime'/></pattern>"
         "<rect width='20' height='40' fill='url(#p)' fill-opacity='0.5'/>"
         "<rect x='20' width='20' height='40' fill='url(#p)' opacity='0.5'/>",
         {{10, 20, 0x80008000, 2}, {30, 20, 0x80008000, 2}}},
        // Content, size and units from the pattern referred to; a flipped transform.
        {"",
         "<pattern id='a' width='20' height='20' patternUnits='userSpaceOnUse'>"
         "<rect width='10' height='20' fill='lime'/></pattern>"
         "<pattern id='b' href='#a' patternTransform='scale(-1 1)'/>"
         "<rect width='40' height='40' fill='url(#b)'/>",
         {{5, 20, Clear}, {15, 20, Lime}, {25, 20, Clear}, {35, 20, Lime}}},
    });
}

// Loops through href or through pattern content end instead of recursing without limit, and
// drawing carries on with what was found.
TEST_F(PaintServers, ReferenceCyclesEnd)
{
    // The gradient that names itself has no stops and paints nothing; the lime after its url is
    // not used. In the a-to-b loop, a reaches b's stops. In the mutual patterns, b's 20 × 20 rect
    // paints nothing, but its lime 5 × 5 rect shows through a's 10 × 10 rect. (15, 15) lies
    // outside that rect and stays clear.
    Check({
        // href chains that loop: the stops found before the loop closes.
        {"", "<linearGradient id='g' href='#g'/><rect width='40' height='40' fill='url(#g) lime'/>",
         {{20, 20, Clear}}},
        {"",
         "<linearGradient id='a' href='#b'/><linearGradient id='b' href='#a'>" RED_BLUE "</linearGradient>"
         "<rect width='40' height='40' fill='url(#a)'/>",
         {{0, 20, Red, 16}}},
        {"",
         "<pattern id='a' href='#b'/><pattern id='b' href='#a'/><rect width='40' height='40' fill='url(#a)'/>",
         {{20, 20, Clear}}},
        // A pattern whose content paints with the same pattern: that content paints nothing.
        {"",
         "<pattern id='p' width='20' height='20' patternUnits='userSpaceOnUse'>"
         "<rect width='10' height='10' fill='lime'/><rect x='10' width='10' height='10' fill='url(#p)'/></pattern>"
         "<rect width='40' height='40' fill='url(#p)'/>",
         {{5, 5, Lime}, {15, 5, Clear}}},
        // Two patterns painting with each other.
        {"",
         "<pattern id='a' width='20' height='20' patternUnits='userSpaceOnUse'>"
         "<rect width='10' height='10' fill='url(#b)'/></pattern>"
         "<pattern id='b' width='20' height='20' patternUnits='userSpaceOnUse'>"
         "<rect width='20' height='20' fill='url(#a)'/><rect width='5' height='5' fill='lime'/></pattern>"
         "<rect width='40' height='40' fill='url(#a)'/>",
         {{2, 2, Lime}, {15, 15, Clear}}},
    });
}

// Tiles whose bitmap would be too large, or would have no area, paint nothing and do not fall back
// to lime.
TEST_F(PaintServers, TilesTooLargeForABitmapPaintNothing)
{
    // The first tile is 1e9 units wide in user space. The second is 10 units scaled by 1e7,
    // mirrored on the y axis. The last two have zero width, directly or through scale(0 1).
    Check({
        {"",
         "<pattern id='p' width='1e9' height='1e9' patternUnits='userSpaceOnUse'>"
         "<rect width='10' height='10' fill='red'/></pattern><rect width='40' height='40' fill='url(#p) lime'/>",
         {{5, 5, Clear}}},
        {"",
         "<pattern id='p' width='10' height='10' patternUnits='userSpaceOnUse' patternTransform='scale(1e7 -1e7)'>"
         "<rect width='10' height='10' fill='red'/></pattern><rect width='40' height='40' fill='url(#p)'/>",
         {{5, 5, Clear}}},
        // No area, or flattened by its transform: nothing.
        {"",
         "<pattern id='p' width='0' height='10' patternUnits='userSpaceOnUse'>"
         "<rect width='10' height='10' fill='red'/></pattern><rect width='40' height='40' fill='url(#p)'/>",
         {{5, 5, Clear}}},
        {"",
         "<pattern id='p' width='10' height='10' patternUnits='userSpaceOnUse' patternTransform='scale(0 1)'>"
         "<rect width='10' height='10' fill='red'/></pattern><rect width='40' height='40' fill='url(#p)'/>",
         {{5, 5, Clear}}},
    });
}

// Attributes written by SaveToStream read back into a document that renders pixel for pixel the
// same.
TEST_F(PaintServers, WrittenAndReadBackTheyPaintTheSame)
{
    // Covers percentages, bare numbers, href chains across gradient kinds and patterns, view boxes
    // with preserveAspectRatio, and both fill and stroke.
    const QString text = SvgDocumentText(QStringLiteral(
        "<linearGradient id='a' x1='10%' y2='1' gradientUnits='userSpaceOnUse' spreadMethod='reflect' "
        "gradientTransform='rotate(10)'><stop offset='0.2' stop-color='red' stop-opacity='0.5'/>"
        "<stop offset='80%' stop-color='blue'/></linearGradient>"
        "<radialGradient id='b' href='#a' cx='0.4' fx='0.3' r='0.6' spreadMethod='repeat'/>"
        "<pattern id='p' x='2' width='10' height='12' patternUnits='userSpaceOnUse' "
        "patternContentUnits='objectBoundingBox' viewBox='0 0 4 4' preserveAspectRatio='xMinYMin slice' "
        "patternTransform='translate(1 2)'><rect width='2' height='2' fill='url(#b)'/></pattern>"
        "<pattern id='q' href='#p' y='3'/>"
        "<rect width='20' height='20' fill='url(#a)'/><rect x='20' width='20' height='20' fill='url(#b)'/>"
        "<rect y='20' width='20' height='20' fill='url(#p)'/><rect x='20' y='20' width='20' height='20' "
        "stroke='url(#q)' stroke-width='4'/>"));
    TSVGDocument original;
    original.LoadFromText(text);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    original.SaveToStream(buffer);
    const QString written = QString::fromUtf8(buffer.data());
    // The spellings the writer produces: blue comes back as "#0000ff", href as xlink:href, and
    // "10%" and "80%" keep their percent signs.
    for (const char* attribute :
         {"gradientUnits=\"userSpaceOnUse\"", "spreadMethod=\"reflect\"", "gradientTransform=", "x1=\"10%\"",
          "offset=\"0.2\"", "offset=\"80%\"", "stop-opacity=\"0.5\"", "stop-color=\"#0000ff\"",
          "xlink:href=\"#a\"", "fx=\"0.3\"", "patternContentUnits=\"objectBoundingBox\"",
          "patternTransform=\"translate(1 2)\"", "viewBox=", "xlink:href=\"#p\""})
        EXPECT_TRUE(written.contains(QLatin1String(attribute))) << attribute << "\n" << written.toStdString();

    TSVGDocument reread;
    reread.LoadFromText(written);
    const QImage before = RenderSVG(original, QSize(40, 40));
    // QImage equality compares every pixel. The written text is printed on failure so the lost
    // attribute can be found.
    EXPECT_EQ(RenderSVG(reread, QSize(40, 40)), before) << written.toStdString();
    // Stops the comparison above from passing on two pictures that both came out empty.
    EXPECT_NE(before.pixel(10, 10), Clear);
}

// Disabling an element turns its gradient paint grey.
TEST_F(PaintServers, ADisabledElementPaintsItsGradientInGrey)
{
    TSVGDocument document;
    document.LoadFromText(SvgDocumentText(QStringLiteral(
        "<linearGradient id='g'><stop stop-color='red'/><stop offset='1' stop-color='red'/></linearGradient>"
        "<rect id='r' width='40' height='40' fill='url(#g)'/>")));
    TSVGElement* rect = nullptr;
    ASSERT_TRUE(document.FindID(QStringLiteral("r"), rect));
    // Both stops are red, so the centre pixel is exactly opaque red while the rect is enabled.
    EXPECT_EQ(RenderSVG(document, QSize(40, 40)).pixel(20, 20), Red);
    // The same document is rendered again after the change. Red is (255, 0, 0), so only 255 × 0.56
    // = 142.8 counts, which rounds to 143 for each channel.
    rect->SetEnabled(false);
    // GrayColor: round(R × 0.56 + G × 0.33 + B × 0.11).
    EXPECT_EQ(RenderSVG(document, QSize(40, 40)).pixel(20, 20), qRgb(143, 143, 143));
}
