#include "controls/svg_image.h"

#include "controls/svg_document_component.h"
#include "controls/svg_screen.h"
#include "graphics/backend/bitmap.h"
#include "tests/support/image_compare.h"
#include "tests/support/test_support.h"
#include "tests/support/widget_application.h"
#include "platform/exceptions.h"
#include "svg/core/graphic_element.h"
#include "svg/values/exceptions.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <cmath>
#include <limits>
#include <memory>

namespace velk {
namespace {

// 200 x 100: a red background ("bg") with a blue 20 x 20 square ("corner", in the group
// "grp") at its top left, and metadata ("meta"), which is no graphic element.
const QString Picture = QStringLiteral(
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\">"
    "<metadata id=\"meta\">about</metadata>"
    "<rect id=\"bg\" width=\"200\" height=\"100\" fill=\"red\"/>"
    "<g id=\"grp\"><rect id=\"corner\" width=\"20\" height=\"20\" fill=\"blue\"/></g></svg>");

constexpr QRgb White = qRgb(255, 255, 255);
constexpr QRgb Red = qRgb(255, 0, 0);
constexpr QRgb Blue = qRgb(0, 0, 255);

// An image control in a white, shown container (so resizes arrive at once), showing a
// component that holds Picture. Draws of the background rectangle are counted: each is
// one render of the picture.
class SVGImageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::EnsureWidgetApplication(); }

    SVGImageTest()
    {
        Container.setAutoFillBackground(true);
        QPalette palette = Container.palette();
        palette.setColor(QPalette::Window, Qt::white);
        Container.setPalette(palette);
        Container.resize(800, 400);
        Image = new TVelkSVGImage(&Container);
        Container.show();
        Component.SVG().LoadFromText(Picture);
        Component.SetOnDrawing([this](TSVGElement* Sender, const TMatrix&, TVelkGPCanvas&, const TRectF&) {
            if (Sender == Element(QStringLiteral("bg")))
                ++Renders;
        });
    }

    TSVGGraphicElement* Element(const QString& ID) const
    {
        TSVGElement* element = nullptr;
        Component.SVG().FindID(ID, element);
        return dynamic_cast<TSVGGraphicElement*>(element);
    }

    QSize BitmapSize() const
    {
        return Image->Bitmap() ? Image->Bitmap()->Handle()->size() : QSize();
    }

    QImage Grab() { return Container.grab().toImage(); }

    void Send(QEvent::Type Type, QPointF At)
    {
        const Qt::MouseButton button = Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(Type, At, Image->mapToGlobal(At), button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Image, &event);
    }

    TVelkSVGDocument Component;
    QWidget Container;
    TVelkSVGImage* Image = nullptr;
    int Renders = 0;
};

TEST_F(SVGImageTest, WrapModesPlaceThePicture)
{
    struct Probe {
        int X, Y;
        QRgb Colour;
    };
    struct Case {
        const char* Name;
        TSVGImageWrapMode Mode;
        QSize Control;
        QSize Bitmap; // one pixel more than the picture's area
        std::vector<Probe> Probes;
    };
    const std::vector<Case> cases = {
        // 200 x 100 fitted into 100 x 100: the bitmap 100 x 50, drawn at (0, 25, 100, 75).
        {"fit", iwFit, {100, 100}, {100, 50},
         {{50, 23, White}, {50, 28, Red}, {2, 27, Blue}, {50, 72, Red}, {50, 77, White}}},
        {"stretch", iwStretch, {60, 150}, {60, 150}, {{2, 2, Blue}, {30, 100, Red}, {55, 140, Red}, {61, 75, White}}},
        // The odd difference: Round(50.5) = 50 and Round(25.5) = 26 (halves to even).
        {"center", iwCenter, {301, 151}, {200, 100},
         {{49, 30, White}, {51, 30, Blue}, {60, 25, White}, {60, 27, Blue}, {150, 120, Red}, {150, 127, White}}},
        {"original", iwOriginal, {150, 150}, {200, 100}, {{2, 2, Blue}, {140, 90, Red}, {140, 101, White}}},
        // Tiles repeat every 200 x 100 (the bitmap's size): the blue corner again at x 200, 400.
        {"tile", iwTile, {500, 250}, {200, 100},
         {{202, 2, Blue}, {402, 102, Blue}, {402, 202, Blue}, {450, 150, Red}, {501, 150, White}}},
    };
    Image->SetSVGDocument(&Component);
    for (const Case& c : cases) {
        Image->SetWrapMode(c.Mode);
        Image->resize(c.Control);
        // A fresh render for this control size.
        Image->SetSVGRootID(QStringLiteral("corner"));
        Image->SetSVGRootID(QString());
        EXPECT_EQ(BitmapSize(), c.Bitmap) << c.Name;
        const QImage shown = Grab();
        for (const Probe& p : c.Probes)
            EXPECT_EQ(shown.pixel(p.X, p.Y), p.Colour) << c.Name << " at " << p.X << ", " << p.Y;
    }
}

// The five modes side by side on a grey ground, each in a 64 x 100 control: a framed
// landscape of 120 x 80 whose aspect rule lets iwStretch stretch it, at ScaleOriginal 0.4
// where the mode uses it.
TEST_F(SVGImageTest, WrapModesMatchTheirReference)
{
    Component.SVG().LoadFromText(QStringLiteral(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" height=\"80\" viewBox=\"0 0 120 80\" "
        "preserveAspectRatio=\"none\">"
        "<rect width=\"120\" height=\"80\" fill=\"#9cd8f0\"/><circle cx=\"70\" cy=\"38\" r=\"16\" fill=\"#f8c030\"/>"
        "<path d=\"M0 56 Q40 36 80 60 T120 52 V80 H0 Z\" fill=\"#307038\"/>"
        "<rect x=\"0.5\" y=\"0.5\" width=\"119\" height=\"79\" fill=\"none\" stroke=\"#802020\"/></svg>"));
    Container.resize(340, 108);
    QPalette palette = Container.palette();
    palette.setColor(QPalette::Window, Qt::lightGray);
    Container.setPalette(palette);
    delete Image;
    const TSVGImageWrapMode modes[] = {iwOriginal, iwFit, iwStretch, iwTile, iwCenter};
    for (int i = 0; i < 5; ++i) {
        auto* image = new TVelkSVGImage(&Container);
        image->setGeometry(4 + i * 67, 4, 64, 100);
        image->SetWrapMode(modes[i]);
        image->SetScaleOriginal(0.4f);
        image->SetSVGDocument(&Component);
        image->show();
    }
    Image = nullptr;
    EXPECT_TRUE(testing::CompareWithReference(Grab(), QStringLiteral("controls/wrap_modes.png"), 8, 40));
}

TEST_F(SVGImageTest, AHugePictureKeepsTheBitmapLimit)
{
    TStringList lines;
    lines.SetText(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10000\" height=\"5000\">"
                                 "<rect width=\"10000\" height=\"5000\" fill=\"red\"/></svg>"));
    Component.SetLines(lines);
    Image->SetWrapMode(iwOriginal);
    Image->SetSVGDocument(&Component);
    EXPECT_EQ(BitmapSize(), QSize(8096, 4048));
}

TEST_F(SVGImageTest, ScaleOriginalIsKeptInItsRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::pair<float, float> cases[] = {{0, 0.01f},    {-3, 0.01f}, {nan, 0.01f}, {250, 100},
                                             {100, 100},     {0.5f, 0.5f}};
    for (const auto& [given, kept] : cases) {
        Image->SetScaleOriginal(given);
        EXPECT_FLOAT_EQ(Image->ScaleOriginal(), kept) << given;
    }
    // The scale sizes the bitmap in iwCenter.
    Image->SetWrapMode(iwCenter);
    Image->SetSVGDocument(&Component);
    Image->SetScaleOriginal(0.5f);
    EXPECT_EQ(BitmapSize(), QSize(100, 50));
}

TEST_F(SVGImageTest, RendersAgainOnlyWhenThePictureNeedsIt)
{
    Image->resize(100, 100);
    Image->SetSVGDocument(&Component);
    EXPECT_EQ(Renders, 1);
    EXPECT_EQ(BitmapSize(), QSize(100, 50));

    // Growing beyond the bitmap renders again.
    Image->resize(200, 200);
    EXPECT_EQ(Renders, 2);
    EXPECT_EQ(BitmapSize(), QSize(200, 100));
    // Shrinking does not: the larger bitmap is drawn reduced, at (0, 37.5, 150, 112.5).
    Image->resize(150, 150);
    EXPECT_EQ(Renders, 2);
    EXPECT_EQ(BitmapSize(), QSize(200, 100));
    QImage shown = Grab();
    EXPECT_EQ(shown.pixel(140, 110), Red);
    EXPECT_EQ(shown.pixel(140, 115), White);

    // Opacity and transform only repaint.
    Image->SetOpacity(0.5f);
    shown = Grab();
    EXPECT_EQ(Renders, 2);
    EXPECT_NEAR(qGreen(shown.pixel(75, 75)), 128, 2);
    EXPECT_EQ(qRed(shown.pixel(75, 75)), 255);
    Image->SetOpacity(1);
    Image->Transform().Position()->SetX(30);
    shown = Grab();
    EXPECT_EQ(Renders, 2);
    EXPECT_EQ(shown.pixel(15, 75), White);
    EXPECT_EQ(shown.pixel(40, 75), Red);
    Image->Transform().Position()->SetX(0);

    // A change of the document renders again.
    Component.SVG().SetDPI(120);
    Element(QStringLiteral("bg"))->SetOpacity(0.9f);
    EXPECT_EQ(Renders, 3);

    // Unbuffered, every paint draws the picture; below opacity 1 and in iwTile the
    // bitmap is used all the same.
    Image->SetBuffered(false);
    Grab();
    EXPECT_EQ(Renders, 4);
    Image->SetOpacity(0.5f);
    Grab();
    EXPECT_EQ(Renders, 4);
    Image->SetOpacity(1);
    Image->SetWrapMode(iwTile);
    const int beforeTile = Renders;
    Grab();
    EXPECT_EQ(Renders, beforeTile);
}

TEST_F(SVGImageTest, RootIDsNameTheGraphicElementShown)
{
    Image->SetSVGDocument(&Component);
    struct Case {
        QString ID;
        TSVGGraphicElement* Root;
        QSize Bitmap;
    };
    const Case cases[] = {
        {QString(), &Component.SVG(), {100, 50}},
        {QStringLiteral("corner"), Element(QStringLiteral("corner")), {100, 100}},
        {QStringLiteral("meta"), nullptr, {}},
        {QStringLiteral("missing"), nullptr, {}},
    };
    for (const Case& c : cases) {
        Image->SetSVGRootID(c.ID);
        EXPECT_EQ(Image->SVGRoot(), c.Root) << c.ID.toStdString();
        EXPECT_EQ(BitmapSize(), c.Bitmap) << c.ID.toStdString();
    }
    // Without a root nothing is drawn and a click reports nothing.
    bool clicked = false;
    Image->OnClickElement = [&](QObject*, TSVGGraphicElement*) { clicked = true; };
    Send(QEvent::MouseButtonRelease, {50, 50});
    EXPECT_FALSE(clicked);
    EXPECT_EQ(Grab().pixel(50, 50), White);
}

TEST_F(SVGImageTest, ClicksFindTheElementAlsoInLaterTiles)
{
    Image->resize(700, 100);
    Image->SetWrapMode(iwTile);
    Image->SetSVGDocument(&Component);
    TSVGGraphicElement* found = nullptr;
    QObject* sender = nullptr;
    Image->OnClickElement = [&](QObject* Sender, TSVGGraphicElement* Element) {
        sender = Sender;
        found = Element;
    };
    struct Case {
        QPointF At;
        const char* ID;
    };
    // The third tile of the first row starts at x 400.
    const Case cases[] = {{{10, 10}, "corner"}, {{410, 10}, "corner"}, {{450, 50}, "bg"}, {{650, 90}, "bg"}};
    for (const Case& c : cases) {
        found = nullptr;
        Send(QEvent::MouseButtonRelease, c.At);
        EXPECT_EQ(sender, Image);
        EXPECT_EQ(found, Element(QString::fromLatin1(c.ID))) << c.At.x();
    }
    // The find options reach the search: a group reports itself.
    Image->SetFindOptions(TSVGFindOptions{foFindGroups});
    Send(QEvent::MouseButtonRelease, {410, 10});
    EXPECT_EQ(found, Element(QStringLiteral("grp")));
}

// What an event handler raises ends the event with a warning; it never leaves the handler.
TEST_F(SVGImageTest, EventHandlersKeepTheirErrors)
{
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType Type, const QMessageLogContext&, const QString& Message) {
            if (Type == QtWarningMsg)
                warnings.append(Message);
        });
    Image->SetBuffered(false);
    Image->SetSVGDocument(&Component);
    Component.SetOnDrawing([](TSVGElement*, const TMatrix&, TVelkGPCanvas&, const TRectF&) {
        throw ESVGException(QStringLiteral("drawing failed"));
    });
    Image->OnClickElement = [](QObject*, TSVGGraphicElement*) { throw EListError(QStringLiteral("click failed")); };
    Grab();
    Send(QEvent::MouseButtonRelease, {50, 50});
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings, (QStringList{"velk::TVelkSVGImage::paintEvent: drawing failed",
                                     "velk::TVelkSVGImage::mouseReleaseEvent: click failed"}));
    // A setter is no handler: its caller gets the error.
    EXPECT_THROW(Image->SetBuffered(true), ESVGException);
}

TEST_F(SVGImageTest, CursorFollowsTheElementUnderTheMouse)
{
    Component.SVG().LoadFromText(QStringLiteral(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\">"
        "<rect width=\"100\" height=\"100\" cursor=\"pointer\"/>"
        "<rect x=\"100\" width=\"100\" height=\"50\" cursor=\"no-such-cursor\"/></svg>"));
    Image->resize(200, 100);
    Image->SetSVGDocument(&Component);
    Image->setCursor(Qt::CrossCursor);
    Image->SetCursorTracking(true);
    struct Case {
        QPointF At;
        Qt::CursorShape Shape;
    };
    const Case cases[] = {
        {{50, 50}, Qt::PointingHandCursor},
        {{150, 25}, Qt::CrossCursor}, // an unknown keyword keeps the control's cursor
        {{50, 50}, Qt::PointingHandCursor},
        {{150, 75}, Qt::CrossCursor}, // no element
    };
    for (const Case& c : cases) {
        Send(QEvent::MouseMove, c.At);
        EXPECT_EQ(Image->cursor().shape(), c.Shape) << c.At.x() << ", " << c.At.y();
    }
    Send(QEvent::MouseMove, {50, 50});
    Image->SetCursorTracking(false);
    EXPECT_EQ(Image->cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(Image->DefaultCursor().shape(), Qt::CrossCursor);
}

TEST_F(SVGImageTest, TwoImagesOfOneComponentAndItsDestruction)
{
    auto component = std::make_unique<TVelkSVGDocument>();
    component->SVG().LoadFromText(Picture);
    auto* second = new TVelkSVGImage(&Container);
    second->move(200, 0);
    second->show();
    Image->SetSVGDocument(component.get());
    second->SetSVGDocument(component.get());
    EXPECT_EQ(component->Viewers().Count(), 2);

    // One change reaches both: each shows the new picture.
    component->SVG().LoadFromText(QStringLiteral(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
        "<rect width=\"10\" height=\"10\" fill=\"blue\"/></svg>"));
    const QImage shown = Grab();
    EXPECT_EQ(shown.pixel(50, 50), Blue);
    EXPECT_EQ(shown.pixel(250, 50), Blue);

    // Destroying one image leaves the viewers; destroying the component empties the other.
    delete second;
    EXPECT_EQ(component->Viewers().Count(), 1);
    component.reset();
    EXPECT_EQ(Image->SVGDocument(), nullptr);
    EXPECT_EQ(Image->SVGRoot(), nullptr);
    EXPECT_EQ(Grab().pixel(50, 50), White);
}

TEST_F(SVGImageTest, PaintEventsFrameThePainting)
{
    QStringList log;
    Image->OnPainting = [&](QWidget* Sender) {
        EXPECT_EQ(Sender, Image);
        log.append(QStringLiteral("painting"));
    };
    Image->OnPaint = [&](QWidget*) { log.append(QStringLiteral("paint")); };
    Image->SetBuffered(false);
    Image->SetSVGDocument(&Component);
    Component.SetOnDrawing([&](TSVGElement* Sender, const TMatrix&, TVelkGPCanvas&, const TRectF&) {
        if (Sender == Element(QStringLiteral("bg")))
            log.append(QStringLiteral("drawing"));
    });
    Grab();
    EXPECT_EQ(log, (QStringList{"painting", "drawing", "paint"}));
}

TEST_F(SVGImageTest, TransformsComposeThroughParentControls)
{
    // An image inside an image: the inner one's matrix follows the outer one's.
    auto* inner = new TVelkSVGImage(Image);
    Image->Transform().Position()->SetX(10);
    inner->Transform().Scale()->SetX(2);
    const TMatrix m = inner->GetAbsoluteMatrix();
    EXPECT_FLOAT_EQ(m.m11, 2);
    EXPECT_FLOAT_EQ(m.m31, 10);
    EXPECT_EQ(Image->GetAbsoluteMatrix(), Image->GetMatrix());
}

TEST_F(SVGImageTest, ScreenPaintsItsColourUnderThePicture)
{
    auto* screen = new TVelkSVGScreen(&Container);
    screen->move(300, 0);
    screen->show();
    screen->SetColor(QColor(0, 255, 0, 10)); // taken opaque
    screen->SetSVGDocument(&Component);
    const QImage shown = Grab();
    EXPECT_EQ(shown.pixel(350, 10), qRgb(0, 255, 0));
    EXPECT_EQ(shown.pixel(350, 50), Red);
    EXPECT_EQ(qAlpha(screen->Bitmap()->Handle()->pixel(50, 0)), 255);
}

// Run by CTest a second time with QT_SCALE_FACTOR=2 (test controls_high_dpi).
TEST_F(SVGImageTest, HighDpiRendersAtTheDevicePixelRatio)
{
    if (Image->devicePixelRatioF() != 2)
        GTEST_SKIP() << "needs a device pixel ratio of 2";
    Image->resize(100, 100);
    Image->SetSVGDocument(&Component);
    // The wrap geometry stays logical; the bitmap holds twice the pixels.
    EXPECT_EQ(BitmapSize(), QSize(200, 100));
    EXPECT_FLOAT_EQ(Image->BitmapPixelRatio(), 2);
    const QImage shown = Grab();
    ASSERT_EQ(shown.size(), QSize(1600, 800));
    // Logical (0, 25, 100, 75): device pixels (0, 50, 200, 150); the blue square 20 x 20
    // of 200 becomes 20 device pixels.
    EXPECT_EQ(shown.pixel(100, 47), White);
    EXPECT_EQ(shown.pixel(100, 53), Red);
    EXPECT_EQ(shown.pixel(17, 67), Blue);
    EXPECT_EQ(shown.pixel(22, 72), Red);
}

} // namespace
} // namespace velk
