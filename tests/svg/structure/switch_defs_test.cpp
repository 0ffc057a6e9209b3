/*
 * Tests switch and defs elements. A switch must pick the first child whose conditions hold and
 * then draw, hit test and measure only that child. A defs must never be drawn, while its children
 * can still be shown through a use. Load fixes the preferred language to "en" and turns off the
 * locale option, so systemLanguage conditions do not depend on the machine's locale. Elements are
 * looked up through the document's ID table.
 */
#include "graphics/backend/canvas.h"
#include "svg/document/document.h"
#include "svg/structure/defs.h"
#include "svg/structure/switch.h"
#include "tests/support/gui_application.h"
#include "tests/support/image_compare.h"
#include "tests/support/svg_render.h"

#include <gtest/gtest.h>

#include <QImage>

#include <memory>

using namespace velk;
using velk::testing::CompareWithReference;
using velk::testing::RenderSVG;
using velk::testing::SvgDocumentText;

namespace {

std::unique_ptr<TSVGDocument> Load(const QString& Body)
{
    auto document = std::make_unique<TSVGDocument>();
    // Languages are tested against "en", not against the user's locale.
    TSVGOptions options = document->Options();
    // The options are copied, changed and set back before LoadFromText, so the document loads with
    // these settings.
    options.Exclude(soUseLocaleForLanguage);
    document->SetOptions(options);
    document->SetPreferredLanguage(QStringLiteral("en"));
    document->LoadFromText(SvgDocumentText(Body));
    return document;
}

TSVGGraphicElement* Find(const TSVGDocument& Document, const QString& ID)
{
    TSVGElement* element = nullptr;
    return Document.AllItems().TryGetValue(ID, element) ? element->AsGraphicElement() : nullptr;
}

// Opaque blue in Qt's ARGB QRgb layout.
constexpr QRgb Blue = 0xFF0000FF;

// A feature this library does not support.
const QString Unsupported = QStringLiteral("http://www.w3.org/TR/SVG11/feature#Animation");
// A feature string that passes requiredFeatures, in contrast to Unsupported.
const QString Supported = QStringLiteral("http://www.w3.org/TR/SVG11/feature#Shape");

class SwitchAndDefs : public ::testing::Test {
protected:
    static void SetUpTestSuite() { velk::testing::EnsureGuiApplication(); }
};

} // namespace

// --- switch ---

TEST_F(SwitchAndDefs, TheFirstChildWhoseConditionsHoldIsChosen)
{
    struct TCase {
        QString Children;
        // An empty string means the switch chooses no child at all.
        QString Chosen; // "" for none
    };
    // In the language case, "ru, en" matches the preferred "en", so b wins over a, which lists
    // only "ru". A switch with no children chooses nothing.
    const TCase cases[] = {
        {QStringLiteral("<rect id=\"a\" requiredFeatures=\"%1\"/><rect id=\"b\"/><rect id=\"c\"/>").arg(Unsupported),
         QStringLiteral("b")},
        {QStringLiteral("<rect id=\"a\" requiredFeatures=\"%1\"/><rect id=\"b\"/>").arg(Supported), QStringLiteral("a")},
        {QStringLiteral("<rect id=\"a\" requiredExtensions=\"http://example.org/x\"/><rect id=\"b\"/>"),
         QStringLiteral("b")},
        {QStringLiteral("<rect id=\"a\" systemLanguage=\"ru\"/><rect id=\"b\" systemLanguage=\"ru, en\"/>"),
         QStringLiteral("b")},
        // Visibility plays no part in the choice.
        {QStringLiteral("<rect id=\"a\" visibility=\"hidden\"/><rect id=\"b\"/>"), QStringLiteral("a")},
        // A container is chosen like a shape.
        {QStringLiteral("<g id=\"a\" systemLanguage=\"en\"/><rect id=\"b\"/>"), QStringLiteral("a")},
        {QStringLiteral("<rect id=\"a\" systemLanguage=\"ru\"/>"), QString()},
        {QString(), QString()},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Children.toStdString());
        auto document = Load(QStringLiteral("<switch id=\"s\">%1</switch>").arg(c.Children));
        auto* choice = dynamic_cast<TSVGSwitch*>(Find(*document, QStringLiteral("s")));
        ASSERT_NE(choice, nullptr);
        // An empty Chosen maps to nullptr, because Find would look up an empty ID.
        EXPECT_EQ(choice->ChosenChild(), c.Chosen.isEmpty() ? nullptr : Find(*document, c.Chosen));
    }
}

TEST_F(SwitchAndDefs, TheSwitchIsDisplayedByItsConditionsAndDisplay)
{
    // Only conditions and display count toward IsDisplayed: the hidden switch is still displayed,
    // while the failing language and display none are not.
    auto document = Load(QStringLiteral("<switch id=\"hidden\" visibility=\"hidden\"/>"
                                        "<switch id=\"none\" display=\"none\"/>"
                                        "<switch id=\"foreign\" systemLanguage=\"ru\"/>"));
    EXPECT_TRUE(Find(*document, QStringLiteral("hidden"))->IsDisplayed());
    EXPECT_FALSE(Find(*document, QStringLiteral("foreign"))->IsDisplayed());
    EXPECT_FALSE(Find(*document, QStringLiteral("none"))->IsDisplayed());
}

// Only the chosen child is drawn, found and measured.
TEST_F(SwitchAndDefs, OnlyTheChosenChildIsDrawnFoundAndMeasured)
{
    // The first rect fails requiredFeatures and the second is chosen. The third also passes its
    // conditions but comes after the chosen one, so it must not be drawn.
    const QString body = QStringLiteral(
        "<switch id=\"s\">"
        "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#ff0000\" requiredFeatures=\"%1\"/>"
        "<rect id=\"chosen\" x=\"15\" y=\"15\" width=\"10\" height=\"10\" fill=\"#0000ff\"/>"
        "<rect x=\"30\" y=\"30\" width=\"10\" height=\"10\" fill=\"#ff0000\"/>"
        "</switch>")
                             .arg(Unsupported);
    auto document = Load(body);
    const QImage image = RenderSVG(*document, QSize(40, 40));
    // Only the chosen rect at 15..25 paints; the points in the first and third rects stay
    // transparent.
    EXPECT_EQ(image.pixel(20, 20), Blue);
    EXPECT_EQ(qAlpha(image.pixel(5, 5)), 0);
    EXPECT_EQ(qAlpha(image.pixel(35, 35)), 0);
    EXPECT_TRUE(CompareWithReference(image, QStringLiteral("svg/render/switch.png"), 4, 8));

    TVelkGPCanvas canvas;
    // Empty options: the search skips groups and hidden elements.
    const auto find = [&](const TPointF& Pt) {
        return document->ElementAtPos(canvas, Pt, TRectF{0, 0, 40, 40}, {});
    };
    EXPECT_EQ(find({20, 20}), Find(*document, QStringLiteral("chosen")));
    EXPECT_EQ(find({35, 35}), nullptr);
    EXPECT_EQ(find({5, 5}), nullptr);
    // The switch's bounds are those of the chosen child alone, not the union of all three rects.
    EXPECT_EQ(Find(*document, QStringLiteral("s"))->GetBoundsRect(), (TRectF{15, 15, 25, 25}));
}

// --- defs ---

TEST_F(SwitchAndDefs, DefsAreNeverDrawnTheirChildrenOnlyThroughAUse)
{
    // The rect drawn at its own place would cover 0..10. The use moves it by 20, so it covers
    // 20..30.
    auto document = Load(QStringLiteral("<defs id=\"d\">"
                                        "<rect id=\"r\" width=\"10\" height=\"10\" fill=\"#0000ff\"/></defs>"
                                        "<use xlink:href=\"#r\" x=\"20\" y=\"20\"/>"));
    // A defs is never displayed, even without display none.
    EXPECT_FALSE(Find(*document, QStringLiteral("d"))->IsDisplayed());
    const QImage image = RenderSVG(*document, QSize(40, 40));
    EXPECT_EQ(qAlpha(image.pixel(5, 5)), 0);
    EXPECT_EQ(image.pixel(25, 25), Blue);
    EXPECT_TRUE(CompareWithReference(image, QStringLiteral("svg/render/defs_use.png"), 4, 8));

    // Found only when hidden elements are searched too.
    TVelkGPCanvas canvas;
    // The default search does not reach r inside the defs. With foFindHiddenElements, r itself is
    // found at 5..5, where it would stand if it were drawn.
    EXPECT_EQ(document->ElementAtPos(canvas, {5, 5}, TRectF{0, 0, 40, 40}, {}), nullptr);
    EXPECT_EQ(document->ElementAtPos(canvas, {5, 5}, TRectF{0, 0, 40, 40}, {foFindHiddenElements}),
              Find(*document, QStringLiteral("r")));
}
