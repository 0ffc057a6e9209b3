// The outline cache a document keeps: the outline of a glyph is the font's, at every
// point of the cache's life, also after it has started over past its bound.

#include "svg/text/glyph_outline_cache.h"
#include "tests/support/gui_application.h"

#include <QFont>
#include <QRawFont>

#include <gtest/gtest.h>

using namespace velk;

TEST(GlyphOutlineCache, OutlinesStayTheFontsPastTheBound)
{
    velk::testing::EnsureGuiApplication();
    QFont font(QStringLiteral("Noto Sans"));
    font.setPixelSize(40);
    const QRawFont raw = QRawFont::fromFont(font);
    ASSERT_TRUE(raw.isValid());
    const quint32 glyph = raw.glyphIndexesForString(QStringLiteral("g")).value(0);
    ASSERT_NE(glyph, 0u);

    TGlyphOutlineCache cache;
    const QPainterPath expected = raw.pathForGlyph(glyph);
    EXPECT_EQ(cache.Outline(raw, glyph), expected);
    // Far more glyphs than the cache keeps (most indexes are past the font's own: empty
    // outlines, which are kept all the same), then the first one again.
    for (quint32 i = 1; i < 20000; ++i)
        cache.Outline(raw, i);
    EXPECT_EQ(cache.Outline(raw, glyph), expected);
}
