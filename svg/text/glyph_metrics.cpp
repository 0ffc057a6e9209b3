#include "svg/text/glyph_metrics.h"

#include "svg/text/glyph_shaping.h"

#include <QFontMetricsF>
#include <QRawFont>
#include <QtEndian>

namespace velk {

namespace {

// Metrics are read at this size and scaled: large enough that Qt's rounding is lost.
constexpr double MeasuringSize = 256;

// A signed 16-bit value of a font table, or Fallback where the table is too short.
double TableValue(const QByteArray& Table, int Offset, double Fallback)
{
    if (Table.size() < Offset + 2)
        return Fallback;
    return qFromBigEndian<qint16>(Table.constData() + Offset);
}

} // namespace

TFontMetrics MetricsOf(const QFont& Font, double Size)
{
    QFont font = Font;
    font.setPointSizeF(MeasuringSize);
    const QFontMetricsF metrics(font, const_cast<QPaintDevice*>(TGlyphShaper::Device()));
    const double scale = Size / MeasuringSize;
    TFontMetrics m{metrics.ascent() * scale,       metrics.descent() * scale,   metrics.xHeight() * scale,
                   metrics.capHeight() * scale,    metrics.underlinePos() * scale, metrics.lineWidth() * scale,
                   -metrics.strikeOutPos() * scale, metrics.lineWidth() * scale};
    // The font's own lines where it has them: Qt puts the line-through at a third of the
    // ascent, not where the font says.
    const QRawFont raw = QRawFont::fromFont(font);
    const double units = raw.unitsPerEm();
    if (raw.isValid() && units > 0) {
        const double toUser = Size / units;
        const QByteArray os2 = raw.fontTable("OS/2");
        const QByteArray post = raw.fontTable("post");
        m.StrikeOutWidth = TableValue(os2, 26, m.StrikeOutWidth / toUser) * toUser;
        m.StrikeOutPos = -TableValue(os2, 28, -m.StrikeOutPos / toUser) * toUser;
        m.UnderlinePos = -TableValue(post, 8, -m.UnderlinePos / toUser) * toUser;
        m.UnderlineWidth = TableValue(post, 10, m.UnderlineWidth / toUser) * toUser;
        if (!(m.StrikeOutWidth > 0))
            m.StrikeOutWidth = metrics.lineWidth() * scale;
        if (!(m.UnderlineWidth > 0))
            m.UnderlineWidth = metrics.lineWidth() * scale;
        // The height of a capital H: Qt's cap height is the font's claim, often missing.
        const QList<quint32> capital = raw.glyphIndexesForString(QStringLiteral("H"));
        if (!capital.isEmpty() && capital.front() != 0)
            m.CapHeight = -raw.pathForGlyph(capital.front()).boundingRect().top() * scale;
    }
    return m;
}

double BaselineOffset(const TSVGGlyphStyle& Style, const TFontMetrics& M)
{
    enum { Alphabetic, Middle, Central, Hanging, Mathematical, BeforeEdge, AfterEdge } kind = Alphabetic;
    switch (Style.AlignmentBaseline) {
    case abMiddle: kind = Middle; break;
    case abCentral: kind = Central; break;
    case abHanging: kind = Hanging; break;
    case abMathematica: kind = Mathematical; break;
    case abBeforeEdge:
    case abTextBeforeEdge: kind = BeforeEdge; break;
    case abAfterEdge:
    case abTextAfterEdge:
    case abIdeographic: kind = AfterEdge; break;
    case abAlphabetic: kind = Alphabetic; break;
    default:
        switch (Style.DominantBaseline) {
        case dbMiddle: kind = Middle; break;
        case dbCentral: kind = Central; break;
        case dbHanging: kind = Hanging; break;
        case dbMathematical: kind = Mathematical; break;
        case dbTextBeforeEdge: kind = BeforeEdge; break;
        case dbTextAfterEdge:
        case dbIdeographic: kind = AfterEdge; break;
        default: break;
        }
    }
    switch (kind) {
    case Middle: return M.XHeight / 2;
    case Central: return (M.Ascent - M.Descent) / 2;
    case Hanging: return M.Ascent * 0.8;
    case Mathematical: return M.Ascent * 0.5;
    case BeforeEdge: return M.Ascent;
    case AfterEdge: return -M.Descent;
    default: return 0;
    }
}

} // namespace velk
