/*
 * Tests text layout by checking measured boxes, glyph outlines and drawn pixels against values
 * taken from the DejaVu Sans and Liberation Serif font files, scaled from design units by size /
 * Em. The fixture skips every test when either family is missing, builds fonts through MakeFont,
 * and gives each test a typographic format with no padding; a null format selects the default,
 * which pads. ExpectRect compares the four edges of a result with a tolerance, and ToQRect
 * converts the layout's edge-based rectangles so that they can be compared. The drawing tests
 * paint on white canvases and look for non-white pixels or compare the image with a stored
 * reference.
 */
#include "graphics/backend/text_layout.h"

#include "graphics/backend/font.h"
#include "graphics/backend/gp_exception.h"
#include "graphics/backend/string_format.h"
#include "tests/support/gui_application.h"
#include "tests/support/image_compare.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <limits>
#include <memory>

namespace velk {
namespace {

// Font file values (design units of a 2048 em): DejaVu Sans ascent 1901, "H" from x 201
// to 1339, 1493 high, advance 1540; Liberation Serif ascent 1825, "H" from x 59 to 1419,
// 1341 high.
constexpr double Em = 2048;

class TextLayoutTest : public ::testing::Test {
protected:
    // Runs once for the suite, before any test creates a font.
    static void SetUpTestSuite() { testing::EnsureGuiApplication(); }

    void SetUp() override
    {
        // GTEST_SKIP in SetUp skips the test body; the expected numbers belong to these two font
        // files, so a substituted family would fail rather than test anything.
        for (const QString& family : {u"DejaVu Sans"_qs, u"Liberation Serif"_qs})
            if (!TVelkGPFont::IsFontFamilyAvailable(family))
                GTEST_SKIP() << family.toStdString() << " not installed";
    }

    // An empty Style means no bold, italic or decoration; Size is the em size, so one design unit
    // is Size / 2048 pixels.
    static std::unique_ptr<TVelkGPFont> MakeFont(const QString& Family, float Size, TFontStyles Style = {})
    {
        auto font = std::make_unique<TVelkGPFont>();
        font->SetName(Family);
        font->SetSize(Size);
        font->SetStyle(Style);
        return font;
    }

    // A non-static member, so every test gets a new format and changes made by one test do not
    // reach the next.
    const std::unique_ptr<TVelkGPStringFormat> Typographic = TVelkGPStringFormat::GenericTypographic();
};

// Each edge is checked on its own, so a failure names the edge that is off.
void ExpectRect(const QRectF& Actual, double Left, double Top, double Right, double Bottom, double Tolerance = 0.01)
{
    EXPECT_NEAR(Actual.left(), Left, Tolerance);
    EXPECT_NEAR(Actual.top(), Top, Tolerance);
    EXPECT_NEAR(Actual.right(), Right, Tolerance);
    EXPECT_NEAR(Actual.bottom(), Bottom, Tolerance);
}

// TRectF holds edges, not an origin and a size, so Right and Bottom map directly onto the corner
// points.
QRectF ToQRect(const TRectF& R)
{
    return QRectF(QPointF(R.Left, R.Top), QPointF(R.Right, R.Bottom));
}

// The four numbers are design units of the 2048 em, copied from the constants above.
struct TGlyphCase {
    const char16_t* Family;
    double Ascent;
    double Left;
    double Right;
    double Height;
};

TEST_F(TextLayoutTest, GlyphOutlineSitsBelowTheCellTop)
{
    const TGlyphCase cases[] = {
        {u"DejaVu Sans", 1901, 201, 1339, 1493},
        {u"Liberation Serif", 1825, 59, 1419, 1341},
    };
    for (const TGlyphCase& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.Family).toStdString());
        const auto font = MakeFont(QString::fromUtf16(c.Family), 100);
        // For example, at 100 px DejaVu's ascent of 1901 units is about 92.82 px, which puts the
        // baseline at about 122.82 below a box top of 30.
        const double scale = 100 / Em;
        const double baseline = 30 + c.Ascent * scale;
        // Typographic: the glyph starts at the origin; the default format pads 1/6 em.
        ExpectRect(TextOutline(u"H"_qs, *font, Typographic.get(), {10, 30, 10, 30}).boundingRect(),
                   10 + c.Left * scale, baseline - c.Height * scale, 10 + c.Right * scale, baseline);
        // A null format pads 1/6 em, so 100.0 / 6 ≈ 16.67 px, on the left of the glyph; the
        // vertical position does not change.
        ExpectRect(TextOutline(u"H"_qs, *font, nullptr, {10, 30, 10, 30}).boundingRect(),
                   10 + 100.0 / 6 + c.Left * scale, baseline - c.Height * scale, 10 + 100.0 / 6 + c.Right * scale,
                   baseline);
    }
}

TEST_F(TextLayoutTest, MeasuringPadsOnlyWithTheDefaultFormat)
{
    // 10.5 pixels: fractional sizes keep their size.
    const auto font = MakeFont(u"DejaVu Sans"_qs, 10.5f);
    // 1540 · 10.5 / 2048 ≈ 7.896 px. With the default format, 1/6 em is added on each side, 10.5 /
    // 3 = 3.5 px in total.
    const double advance = 1540 * 10.5 / Em;
    ExpectRect(ToQRect(MeasureString(u"H"_qs, *font, Typographic.get(), {3, 4, 3, 4})), 3, 4, 3 + advance,
               4 + font->Height(), 1e-4);
    ExpectRect(ToQRect(MeasureString(u"H"_qs, *font, nullptr, {3, 4, 3, 4})), 3, 4, 3 + advance + 10.5 / 3,
               4 + font->Height(), 1e-4);
    // Trailing spaces count only when asked for.
    TVelkGPStringFormat trailing;
    // A default-constructed format lacks sffMeasureTrailingSpaces, so the two trailing spaces add
    // no width.
    EXPECT_FLOAT_EQ(MeasureString(u"H  "_qs, *font, &trailing, {}).Width(),
                    MeasureString(u"H"_qs, *font, &trailing, {}).Width());
    trailing.SetFlags({sffMeasureTrailingSpaces});
    // The margin of 5 makes sure the spaces added real width and the difference is not just
    // rounding.
    EXPECT_GT(MeasureString(u"H  "_qs, *font, &trailing, {}).Width(),
              MeasureString(u"H"_qs, *font, &trailing, {}).Width() + 5);
    // No text, no box.
    EXPECT_EQ(MeasureString(QString(), *font, nullptr, {5, 6, 50, 60}), (TRectF{5, 6, 5, 6}));
    EXPECT_TRUE(TextOutline(QString(), *font, nullptr, {5, 6, 50, 60}).isEmpty());
}

// X and Y are the fractions of the free room that end up left of and above the text.
struct TAlignCase {
    TVelkGPStringAlignment Align;
    TVelkGPStringAlignment LineAlign;
    double X; // of the free room left of the text
    double Y; // of the free room above the text
};

TEST_F(TextLayoutTest, AlignmentInABoxAndAroundAPoint)
{
    const auto font = MakeFont(u"DejaVu Sans"_qs, 20);
    const double w = 1540 * 20 / Em;
    const double h = font->Height();
    const TAlignCase cases[] = {
        {saLeading, saLeading, 0, 0},   {saCenter, saLeading, 0.5, 0},  {saTrailing, saLeading, 1, 0},
        {saLeading, saCenter, 0, 0.5},  {saCenter, saCenter, 0.5, 0.5}, {saTrailing, saTrailing, 1, 1},
    };
    for (const TAlignCase& c : cases) {
        SCOPED_TRACE(EnumName(c.Align).toStdString() + "/" + EnumName(c.LineAlign).toStdString());
        const auto format = TVelkGPStringFormat::GenericTypographic();
        format->SetAlign(c.Align);
        format->SetLineAlign(c.LineAlign);
        // The box is 200 wide and w ≈ 15.04, so centred text starts at 10 + 0.5 · 184.96 ≈ 102.48.
        const double left = 10 + c.X * (200 - w);
        const double top = 20 + c.Y * (100 - h);
        ExpectRect(ToQRect(MeasureString(u"H"_qs, *font, format.get(), {10, 20, 210, 120})), left, top, left + w,
                   top + h);
        // A rectangle without extent is a point the text is placed around.
        const double pointLeft = 50 - c.X * w;
        const double pointTop = 60 - c.Y * h;
        ExpectRect(ToQRect(MeasureString(u"H"_qs, *font, format.get(), {50, 60, 50, 60})), pointLeft, pointTop,
                   pointLeft + w, pointTop + h);
    }
    // Right to left: leading is the right side.
    const auto format = TVelkGPStringFormat::GenericTypographic();
    format->SetFlags({sffDirectionRightToLeft});
    // Leading alignment puts the right edge of the text on the right edge of the box, at 210 −
    // 15.04 ≈ 194.96.
    EXPECT_NEAR(MeasureString(u"H"_qs, *font, format.get(), {10, 20, 210, 120}).Left, 210 - w, 0.01);
}

TEST_F(TextLayoutTest, LinesFarFromTheOriginAndRectanglesThatAreNotFinite)
{
    // Centred in a box this wide, the line starts beyond the range of Qt's fixed-point
    // line positions (2^25 units of the 256 px layout size).
    const auto font = MakeFont(u"DejaVu Sans"_qs, 2);
    const auto format = TVelkGPStringFormat::GenericTypographic();
    format->SetAlign(saCenter);
    const TRectF box{0, 0, 1e6f, 0};
    // Half of the 2 px advance, 1540 · 2 / 2048 / 2 ≈ 0.752, lies left of the centre at 5e5.
    const double left = 5e5 - 1540 * 2 / Em / 2;
    EXPECT_NEAR(MeasureString(u"H"_qs, *font, format.get(), box).Left, left, 0.1);
    // The ink starts later than the advance box by the left bearing of "H", 201 units.
    EXPECT_NEAR(TextOutline(u"H"_qs, *font, format.get(), box).boundingRect().left(), left + 201 * 2 / Em, 0.1);

    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // An infinite right edge and a NaN left edge are both rejected with the same exception
    // message.
    for (const TRectF& rect : {TRectF{0, 0, inf, 0}, TRectF{nan, 0, 0, 0}}) {
        EXPECT_EQ(testing::MessageOf<EGDIPException>([&] { MeasureString(u"H"_qs, *font, nullptr, rect); }),
                  u"Invalid Parameter for GDI+ function"_qs);
    }
}

TEST_F(TextLayoutTest, WrapsAtWordsAndBreaksLines)
{
    const auto font = MakeFont(u"DejaVu Sans"_qs, 20);
    // An empty box leaves the line unbounded, so this is the width of the word alone.
    const float oneWord = MeasureString(u"wide"_qs, *font, Typographic.get(), {}).Width();
    const float h = font->Height();
    // Two words fit no line of 1.5 words: each gets its own.
    const TRectF box{0, 0, oneWord * 1.5f, 0};
    TVelkGPTextLayout wrapped(u"wide wide wide"_qs, *font, Typographic.get(), box);
    EXPECT_EQ(wrapped.LineCount(), 3);
    EXPECT_NEAR(wrapped.Bounds().Height(), 3 * h, 1e-3);
    // The spaces where the lines break are not measured, so the widest line is one word.
    EXPECT_NEAR(wrapped.Bounds().Width(), oneWord, 1e-3);

    TVelkGPStringFormat noWrap;
    noWrap.SetFlags({sffNoWrap});
    noWrap.SetTrimming(stNone);
    // Without wrapping and with trimming off, the whole text stays on a single line.
    EXPECT_EQ(TVelkGPTextLayout(u"wide wide wide"_qs, *font, &noWrap, box).LineCount(), 1);
    // A word longer than the line breaks between characters.
    EXPECT_EQ(TVelkGPTextLayout(u"widewide"_qs, *font, Typographic.get(), box).LineCount(), 2);
    // CR LF, CR and LF each break a line.
    const TVelkGPTextLayout lines(u"a\r\nb\rc\nd"_qs, *font, Typographic.get(), {});
    // CR LF counts as one break, not two, so four pieces give four lines.
    EXPECT_EQ(lines.LineCount(), 4);
    EXPECT_NEAR(lines.Bounds().Height(), 4 * h, 1e-3);
    // Outlines follow: the second "H" one line spacing below the first.
    const QRectF one = TextOutline(u"H"_qs, *font, Typographic.get(), {}).boundingRect();
    const QRectF two = TextOutline(u"H\nH"_qs, *font, Typographic.get(), {}).boundingRect();
    // Comparing bottom edges removes the glyph's own height, which leaves the line spacing.
    EXPECT_NEAR(two.bottom() - one.bottom(), h, 1e-3);
}

TEST_F(TextLayoutTest, TabStopsAreDistancesInPixels)
{
    const auto font = MakeFont(u"DejaVu Sans"_qs, 100);
    const auto format = TVelkGPStringFormat::GenericTypographic();
    // Each tab stop is a distance from the previous one: the first tab lands at 20 + 100 = 120 and
    // the second at 120 + 150 = 270.
    format->SetFirstTabOffset(20);
    format->AddTabStop(100).AddTabStop(150);
    const QRectF ink = TextOutline(u"\tH\tH"_qs, *font, format.get(), {}).boundingRect();
    // The ink starts at 120 + 201 · 100 / 2048 ≈ 129.81.
    EXPECT_NEAR(ink.left(), 120 + 201 * 100 / Em, 0.05);
    EXPECT_NEAR(ink.right(), 270 + 1339 * 100 / Em, 0.05);
}

TEST_F(TextLayoutTest, HeightLimitAndTrimming)
{
    const auto font = MakeFont(u"DejaVu Sans"_qs, 20);
    const float h = font->Height();
    const QString text = u"one\ntwo\nthree"_qs;
    TVelkGPStringFormat format;
    // A partly visible second line stays unless only whole lines may show.
    EXPECT_EQ(TVelkGPTextLayout(text, *font, &format, {0, 0, 200, h * 1.5f}).LineCount(), 2);
    format.SetFlags({sffLineLimit});
    // With sffLineLimit only whole lines count, so the layout keeps one line.
    EXPECT_EQ(TVelkGPTextLayout(text, *font, &format, {0, 0, 200, h * 1.5f}).LineCount(), 1);
    EXPECT_NEAR(MeasureString(text, *font, &format, {0, 0, 200, h * 1.5f}).Height(), h, 1e-3);

    // A line too wide for an unwrapped box: trimmed to what fits, with an ellipsis if
    // asked; untrimmed it runs on (and drawing clips it).
    const QString wide = u"Hello wide world of text"_qs;
    const TRectF box{0, 0, 80, 0};
    format.SetFlags({sffNoWrap});
    for (const TVelkGPStringTrimming trimming : {stCharacter, stWord, stEllipsisCharacter, stEllipsisWord,
                                                 stEllipsisPath}) {
        SCOPED_TRACE(EnumName(trimming).toStdString());
        format.SetTrimming(trimming);
        const QRectF ink = TextOutline(wide, *font, &format, box).boundingRect();
        EXPECT_LE(ink.right(), 80);
        // Each trimming mode keeps the ink inside the 80 px box while still showing more than half
        // of it.
        EXPECT_GT(ink.right(), 40);
    }
    format.SetTrimming(stNone);
    // Without trimming, the text keeps its full width, well past 200.
    EXPECT_GT(TextOutline(wide, *font, &format, box).boundingRect().right(), 200);
}

TEST_F(TextLayoutTest, DecorationsAndHotkeyPrefixes)
{
    const auto plain = MakeFont(u"DejaVu Sans"_qs, 100);
    const auto underlined = MakeFont(u"DejaVu Sans"_qs, 100, {fsUnderline});
    const double scale = 100 / Em;
    const double baseline = 1901 * scale;
    // The "post" table: underline top 40 units below the baseline, 90 thick.
    const QRectF bar = TextOutline(u"H"_qs, *underlined, Typographic.get(), {}).boundingRect();
    // The bottom of the bar is (40 + 90) · 100 / 2048 ≈ 6.35 px below the baseline.
    EXPECT_NEAR(bar.bottom(), baseline + 130 * scale, 0.01);
    EXPECT_NEAR(bar.left(), 0, 0.01);
    // The underline spans the whole advance, from 0 to about 75.2, not just the ink.
    EXPECT_NEAR(bar.right(), 1540 * scale, 0.01);
    // The strike-out bar (428 to 530 units up, from "OS/2") crosses the stems: under a
    // non-zero fill bar and stem unite, with no hole where they overlap.
    const auto struck = MakeFont(u"DejaVu Sans"_qs, 100, {fsStrikeOut});
    const QPainterPath path = TextOutline(u"H"_qs, *struck, Typographic.get(), {});
    // x = 250 units lies in the left stem, which the bar also covers, so a hole there would show
    // up; x = 770 lies in the gap between the stems, covered only by the bar.
    EXPECT_TRUE(path.contains(QPointF(250 * scale, baseline - 480 * scale)));
    EXPECT_TRUE(path.contains(QPointF(770 * scale, baseline - 480 * scale)));
    EXPECT_FALSE(path.contains(QPointF(770 * scale, baseline - 300 * scale)));

    const auto format = TVelkGPStringFormat::GenericTypographic();
    format->SetHotkeyPrefix(hpHide);
    // With hpHide, a single & disappears and && becomes a literal &, so "&H&&" lays out as "H&".
    const QPainterPath hidden = TextOutline(u"&H&&"_qs, *plain, format.get(), {});
    EXPECT_EQ(hidden.boundingRect(), TextOutline(u"H&"_qs, *plain, Typographic.get(), {}).boundingRect());
    format->SetHotkeyPrefix(hpShow);
    const QRectF shown = TextOutline(u"&H&&"_qs, *plain, format.get(), {}).boundingRect();
    // hpShow underlines the prefixed H, so the ink reaches the font's underline bottom.
    EXPECT_NEAR(shown.bottom(), baseline + 130 * scale, 0.01);
}

// The background is white, so any pixel that is not white is ink.
QImage Canvas(int Width, int Height)
{
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

TEST_F(TextLayoutTest, DrawingClipsToTheBoxUnlessNoClip)
{
    const auto font = MakeFont(u"DejaVu Sans"_qs, 40);
    TVelkGPStringFormat format;
    format.SetFlags({sffNoWrap});
    format.SetTrimming(stNone);
    const TRectF box{0, 0, 20, 50};
    // Looks for a non-white pixel in any column from X to the right edge.
    const auto inkRightOf = [](const QImage& Image, int X) {
        for (int y = 0; y < Image.height(); ++y)
            for (int x = X; x < Image.width(); ++x)
                if (Image.pixel(x, y) != qRgb(255, 255, 255))
                    return true;
        return false;
    };
    QImage clipped = Canvas(100, 50);
    {
        QPainter painter(&clipped);
        DrawString(painter, QBrush(Qt::black), u"MMM"_qs, *font, &format, box);
    }
    EXPECT_TRUE(inkRightOf(clipped, 0));
    // By default drawing clips to the box, so nothing appears right of x = 20.
    EXPECT_FALSE(inkRightOf(clipped, 20));

    format.SetFlags({sffNoWrap, sffNoClip});
    QImage unclipped = Canvas(100, 50);
    {
        QPainter painter(&unclipped);
        DrawString(painter, QBrush(Qt::black), u"MMM"_qs, *font, &format, box);
    }
    // sffNoClip lets the unwrapped "MMM" at 40 px paint past the 20 px box.
    EXPECT_TRUE(inkRightOf(unclipped, 20));
}

TEST_F(TextLayoutTest, RendersAShortString)
{
    QImage image = Canvas(100, 50);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto sans = MakeFont(u"DejaVu Sans"_qs, 18);
        const auto serif = MakeFont(u"Liberation Serif"_qs, 18, {fsItalic, fsUnderline});
        TVelkGPTextLayout(u"Velk Ag"_qs, *sans, nullptr, {0, 2, 100, 0}).Draw(painter, QBrush(Qt::black));
        const auto centred = TVelkGPStringFormat::GenericDefault();
        centred->SetAlign(saCenter);
        TVelkGPTextLayout(u"Velk Ag"_qs, *serif, centred.get(), {0, 26, 100, 0}).Draw(painter, QBrush(Qt::darkBlue));
    }
    // The drawn image is compared with a stored reference image within the given tolerances.
    EXPECT_TRUE(testing::CompareWithReference(image, u"graphics/text_layout_string.png"_qs, 24, 30));
}

} // namespace
} // namespace velk
