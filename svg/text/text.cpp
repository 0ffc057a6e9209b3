#include "svg/text/text.h"

#include "graphics/backend/font.h"
#include "svg/document/document.h"

#include <QFontDatabase>
#include <QPolygonF>
#include <QRawFont>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <functional>

namespace velk {

namespace {

// Font sizes beyond this are laid out at it: a glyph a million units high is already
// far outside any drawing, and larger ones only overflow the outline arithmetic.
constexpr float MaxFontSize = 1e6f;

// The numeric weight (CSS's 100 to 900) of Element: bolder and lighter step from the
// parent's as CSS says.
int NumericWeight(const TSVGGraphicElement& Element)
{
    const TSVGGraphicElement* parent = Element.GetGraphicParent();
    if (Element.IsInherited(ipFontWeight) && parent)
        return NumericWeight(*parent);
    const TSVGFontWeight weight = Element.GetFont().Weight();
    if (weight >= fw100 && weight <= fw900)
        return 100 * (weight - fw100 + 1);
    if (weight == fwBold)
        return 700;
    if (weight != fwBolder && weight != fwLighter)
        return 400;
    const int base = parent ? NumericWeight(*parent) : 400;
    if (weight == fwBolder)
        return base < 350 ? 400 : base < 550 ? 700 : 900;
    return base < 550 ? 100 : base < 750 ? 400 : 700;
}

// The width of Element in percent (CSS's 50 to 200): wider and narrower step from the
// parent's.
int NumericStretch(const TSVGGraphicElement& Element)
{
    static constexpr std::array<int, 9> Widths{50, 62, 75, 87, 100, 112, 125, 150, 200};
    const TSVGGraphicElement* parent = Element.GetGraphicParent();
    if (Element.IsInherited(ipFontStretch) && parent)
        return NumericStretch(*parent);
    switch (const TSVGFontStretch stretch = Element.GetFont().Stretch()) {
    case fstWider:
    case fstNarrower: {
        const int base = parent ? NumericStretch(*parent) : 100;
        if (stretch == fstWider) {
            const auto next = std::upper_bound(Widths.begin(), Widths.end(), base);
            return next == Widths.end() ? Widths.back() : *next;
        }
        const auto below = std::lower_bound(Widths.begin(), Widths.end(), base);
        return below == Widths.begin() ? Widths.front() : *(below - 1);
    }
    case fstUltraCondensed:
    case fstExtraCondensed:
    case fstCondensed:
    case fstSemiCondensed:
        return Widths[size_t(stretch - fstUltraCondensed)];
    case fstSemiExpanded:
    case fstExpanded:
    case fstExtraExpanded:
    case fstUltraExpanded:
        return Widths[size_t(stretch - fstSemiExpanded) + 5];
    default:
        return 100;
    }
}

// The width of Family's face nearest Width as CSS matches widths: a narrower one (else
// the nearest wider) for a condensed width, a wider one (else the nearest narrower) for
// an expanded one. Qt would squeeze or widen the glyphs of a face asked for a width it
// lacks; SVG only picks faces.
int FaceWidth(const QString& Family, int Width)
{
    static constexpr std::array<std::pair<QStringView, int>, 10> Words{{
        {u"ultracondensed", 50}, {u"extracondensed", 62}, {u"semicondensed", 87}, {u"condensed", 75},
        {u"narrow", 75}, {u"ultraexpanded", 200}, {u"extraexpanded", 150}, {u"semiexpanded", 112},
        {u"expanded", 125}, {u"wide", 125}}};
    std::vector<int> widths{100};
    for (QString style : QFontDatabase::styles(Family)) {
        style = style.toLower().remove(u' ').remove(u'-');
        for (const auto& [word, width] : Words)
            if (style.contains(word)) {
                widths.push_back(width);
                break;
            }
    }
    std::sort(widths.begin(), widths.end());
    if (Width <= 100) {
        const auto above = std::upper_bound(widths.begin(), widths.end(), Width);
        return above == widths.begin() ? *above : *(above - 1);
    }
    const auto atLeast = std::lower_bound(widths.begin(), widths.end(), Width);
    return atLeast == widths.end() ? widths.back() : *atLeast;
}

// The family list with the generic families as the canvas font maps them (one without
// a mapping is left to the system: fontconfig knows those names). Families that are not
// installed are left out; with none left, the family mapped to "default" (else
// sans-serif) stands in, as it does for the canvas font.
QStringList GlyphFamilies(const TSVGGraphicElement& Element)
{
    // An element that inherits font-family has only the resolved name; the list is the
    // declaring ancestor's.
    const TSVGGraphicElement* declaring = &Element;
    while (declaring->IsInherited(ipFontFamily) && declaring->GetGraphicParent())
        declaring = declaring->GetGraphicParent();
    static const QStringList Generic{QStringLiteral("serif"), QStringLiteral("sans-serif"),
                                     QStringLiteral("monospace"), QStringLiteral("cursive"),
                                     QStringLiteral("fantasy")};
    const auto generic = [](const QString& Key) {
        const QString mapped = TVelkGPFont::GenericFamily(Key);
        return mapped.isEmpty() ? Key : mapped;
    };
    QStringList families;
    const TStringList& names = *declaring->GetFont().Families();
    for (int i = 0; i < names.Count(); ++i) {
        const QString name = names[i];
        if (Generic.contains(name, Qt::CaseInsensitive))
            families.append(generic(name.toLower()));
        else if (TVelkGPFont::IsFontFamilyAvailable(name))
            families.append(name);
    }
    if (families.isEmpty()) {
        const QString fallback = TVelkGPFont::GenericFamily(QStringLiteral("default"));
        families.append(fallback.isEmpty() ? generic(QStringLiteral("sans-serif")) : fallback);
    }
    return families;
}

// The font's own offset of sub- or superscripts (the OS/2 table) as a fraction of the
// em; Fallback for a font without one.
float ScriptOffset(const QFont& Font, bool Superscript, float Fallback)
{
    const QRawFont raw = QRawFont::fromFont(Font);
    const QByteArray os2 = raw.fontTable("OS/2");
    const int at = Superscript ? 24 : 16; // ySuperscriptYOffset, ySubscriptYOffset
    if (!raw.isValid() || os2.size() < at + 2 || raw.unitsPerEm() <= 0)
        return Fallback;
    const auto value = static_cast<std::int16_t>((static_cast<quint8>(os2[at]) << 8) | static_cast<quint8>(os2[at + 1]));
    return value > 0 ? value / raw.unitsPerEm() : Fallback;
}

// The shift of the element's own baseline-shift, in user units (positive raises). The
// text element's own does not count: it has no parent baseline to shift from.
float OwnBaselineShift(const TSVGCustomText& Element)
{
    if (!Element.TextParent() || Element.IsInherited(ipBaselineShift))
        return 0;
    const TSVGBaselineShiftLength& shift = Element.BaselineShift();
    const float size = std::min(Element.FontSize(), MaxFontSize);
    switch (shift.Shift()) {
    case bsSubscript:
        return -ScriptOffset(TSVGText::MakeGlyphStyle(Element, false).Font, false, 0.2f) * size;
    case bsSuperscript:
        return ScriptOffset(TSVGText::MakeGlyphStyle(Element, false).Font, true, 0.4f) * size;
    case bsPercentage:
        return shift.Raw() * size;
    case bsLength:
        return shift.Value();
    default:
        return 0;
    }
}

// A spacing in user units; a percentage is of the nearest view box's width, as the
// references have it.
float SpacingValue(const TSVGCustomText& Element, const TSVGStylePropertyAutoLength& Length)
{
    if (Length.Automatic())
        return 0;
    const float value = Length.IsPercent() ? Element.ResolveLength(Length, true) : Length.Value();
    return std::isfinite(value) ? value : 0;
}

} // namespace

// The text elements' side of one layout: the styles, made once per element, and the
// outlines the glyph layout fills.
class TSVGText::TLayoutClient final : public TSVGGlyphLayout::TClient {
public:
    const TSVGGlyphStyle& StyleOf(const TSVGCustomText* Element) override
    {
        auto found = FStyles.find(Element);
        if (found == FStyles.end())
            found = FStyles.emplace(Element, MakeGlyphStyle(*Element, true)).first;
        return found->second;
    }
    QPainterPath& OutlineOf(TSVGCustomText* Element) override { return FOutlines[Element]; }
    QPainterPath& LineThroughOf(TSVGCustomText* Element) override { return FLineThroughs[Element]; }
    QPainterPath& DecorationOf(TSVGCustomText* Element) override { return FDecorations[Element]; }
    TVelkGPGlyphRuns* GlyphRunsOf(TSVGCustomText* Element) override
    {
        if (!Element->FGlyphRuns)
            Element->FGlyphRuns = std::make_unique<TVelkGPGlyphRuns>();
        return Element->FGlyphRuns.get();
    }
    std::unordered_map<TSVGCustomText*, QPainterPath>& LineThroughs() { return FLineThroughs; }
    std::unordered_map<TSVGCustomText*, QPainterPath>& Decorations() { return FDecorations; }
    // The pens end the cells of the element's characters: the box grows by the pen and
    // the font's ascent and descent around it.
    void PenMoved(TSVGCustomText* Element, QPointF Pen) override
    {
        const TSVGGlyphStyle& style = StyleOf(Element);
        const QRawFont raw = QRawFont::fromFont(style.Font);
        if (!raw.isValid() || raw.pixelSize() <= 0 || !std::isfinite(Pen.x()) || !std::isfinite(Pen.y()))
            return;
        const qreal scale = style.Font.pointSizeF() / raw.pixelSize();
        const qreal shift = style.Vertical ? 0 : style.BaselineShift;
        FPens.append({Pen.x(), Pen.y() - shift - raw.ascent() * scale});
        FPens.append({Pen.x(), Pen.y() - shift + raw.descent() * scale});
    }

    // A chunk laid out from its start position (not moved by its anchor) has its first
    // cell begin there, blank characters included.
    void ChunkStarts(const TSVGTextChunk& Chunk)
    {
        if (Chunk.Chars.empty() || !Chunk.Chars.front().Element)
            return;
        const TSVGCharChunk& first = Chunk.Chars.front();
        const TSVGGlyphStyle& style = StyleOf(first.Element);
        if (first.XIsSpecified && !first.OnPath && !style.Vertical && !style.RightToLeft &&
            style.Anchor == staLeading && std::isfinite(first.X + first.DX))
            FStarts.append(first.X + first.DX);
    }

    // The cells: the ink across, the fonts' extents up and down (and the pens both ways).
    TRectF CellBox(const TRectF& Ink) const
    {
        if (FPens.isEmpty())
            return Ink;
        QRectF box = QPolygonF(FPens).boundingRect();
        for (const qreal x : FStarts)
            box = box.united(QRectF(x, box.top(), 0, box.height()));
        if (Ink.Right > Ink.Left)
            box = box.united(QRectF(Ink.Left, box.top(), Ink.Right - Ink.Left, box.height()));
        return {float(box.left()), float(box.top()), float(box.right()), float(box.bottom())};
    }

    std::unordered_map<TSVGCustomText*, QPainterPath>& Outlines() { return FOutlines; }

private:
    QList<QPointF> FPens;
    QList<qreal> FStarts;
    std::unordered_map<const TSVGCustomText*, TSVGGlyphStyle> FStyles;
    std::unordered_map<TSVGCustomText*, QPainterPath> FOutlines;
    std::unordered_map<TSVGCustomText*, QPainterPath> FLineThroughs;
    std::unordered_map<TSVGCustomText*, QPainterPath> FDecorations;
};

const TClassInfo& TSVGText::StaticClass()
{
    static const TClassInfo info(QStringLiteral("TSVGText"), &TSVGCustomText::StaticClass(),
                                 &CreateInstance<TSVGText>);
    return info;
}

std::unique_ptr<TSVGElement> TSVGText::Create(TSVGDocument* aOwner) const
{
    return std::make_unique<TSVGText>(aOwner);
}

TSVGElementTypes TSVGText::ChildSVGTypes() const
{
    return SVGDescriptiveElementTypes + TSVGElementTypes{etTSpan, etTextPath, etTRef, etAnchor};
}

// --- Layout ---

void TSVGText::PrepareLayoutText(std::vector<TSVGCustomText*>& Elements)
{
    // Default white space collapses across element boundaries: a space directly after
    // another one (of any element) goes, and so do spaces at the start and the end.
    bool afterSpace = true;
    const std::function<void(TSVGCustomText&)> visit = [&](TSVGCustomText& Element) {
        Elements.push_back(&Element);
        const QString raw = Element.GetText();
        QString& text = Element.FLayoutText;
        text.clear();
        text.reserve(raw.size());
        const bool preserve = Element.PreservesSpace();
        for (QChar ch : raw) {
            if (ch == u'\n' || ch == u'\r') {
                if (!preserve)
                    continue;
                ch = u' ';
            }
            if (ch == u'\t')
                ch = u' ';
            if (ch == u' ' && afterSpace && !preserve)
                continue;
            text += ch;
            afterSpace = ch == u' ';
        }
        for (TSVGElement* child : Element.Items())
            if (auto* inner = dynamic_cast<TSVGCustomText*>(child); inner && inner->IsDisplayed())
                visit(*inner);
        // Text on a path is a run of its own: a space after it stays (as SVG renderers
        // keep it), even after a space of the path text.
        if (Element.SVGType() == etTextPath)
            afterSpace = false;
    };
    visit(*this);
    // Trailing spaces of default text go, up to the first other character.
    for (auto it = Elements.rbegin(); it != Elements.rend(); ++it) {
        QString& text = (*it)->FLayoutText;
        if (text.isEmpty())
            continue;
        if ((*it)->PreservesSpace())
            break;
        while (!text.isEmpty() && text.back() == u' ')
            text.chop(1);
        if (!text.isEmpty())
            break;
    }
}

TSVGTextChunks TSVGText::BuildChunks()
{
    std::vector<TSVGCustomText*> elements;
    PrepareLayoutText(elements);
    TSVGTextChunks chunks;
    BuildTextChunks(chunks);
    return chunks;
}

void TSVGText::UpdateTextShapes()
{
    if (!FLayoutChanged)
        return;
    // Cleared first: whatever the layout asks of the elements must not start another.
    FLayoutChanged = false;
    std::vector<TSVGCustomText*> elements;
    PrepareLayoutText(elements);
    for (TSVGCustomText* element : elements) {
        element->ShapePath().Clear();
        element->FLineThrough.reset();
        element->FDecorations.reset();
        element->FGlyphRuns.reset();
        element->MarkShapeChanged();
    }
    TSVGTextChunks chunks;
    BuildTextChunks(chunks);
    TLayoutClient client;
    const std::vector<TStretch> stretches = SpreadTextLengths(elements, chunks, client);
    TGlyphOutlineCache ownOutlines; // for text outside a document
    TSVGGlyphLayout layout(client, Owner() ? Owner()->GlyphOutlines() : ownOutlines);
    QPointF pen(0, 0);
    for (const TSVGTextChunk& chunk : chunks) {
        client.ChunkStarts(chunk);
        pen = layout.LayoutChunk(chunk, pen);
    }
    for (const TStretch& stretch : stretches) {
        const QTransform transform =
            stretch.Vertical ? QTransform(1, 0, 0, stretch.Factor, 0, stretch.Origin * (1 - stretch.Factor))
                             : QTransform(stretch.Factor, 0, 0, 1, stretch.Origin * (1 - stretch.Factor), 0);
        const auto stretched = [&](TSVGCustomText* Element) {
            return Element == stretch.Element || stretch.Element->HasDescendant(Element);
        };
        for (auto* paths : {&client.Outlines(), &client.LineThroughs(), &client.Decorations()})
            for (auto& [element, outline] : *paths)
                if (stretched(element))
                    outline = transform.map(outline);
        for (TSVGCustomText* element : elements)
            if (element->FGlyphRuns && stretched(element))
                element->FGlyphRuns->Map(transform);
    }
    for (const auto& [element, decoration] : client.Decorations())
        if (!decoration.isEmpty()) {
            client.OutlineOf(element).addPath(decoration);
            element->FDecorations = std::make_unique<TVelkGPPath>();
            element->FDecorations->AddQPainterPath(decoration);
        }
    QRectF ink;
    for (const auto& [element, outline] : client.Outlines())
        if (!outline.isEmpty()) {
            element->ShapePath().AddQPainterPath(outline);
            const QRectF bounds = outline.boundingRect();
            ink = ink.united(bounds);
            if (element->FGlyphRuns)
                element->FGlyphRuns->SetBounds(bounds);
        }
    for (TSVGCustomText* element : elements)
        if (element->FGlyphRuns)
            element->FGlyphRuns->Finish();
    for (const auto& [element, line] : client.LineThroughs())
        if (!line.isEmpty()) {
            element->FLineThrough = std::make_unique<TVelkGPPath>();
            element->FLineThrough->AddQPainterPath(line);
        }
    FCellBox = client.CellBox(ink.isNull() ? TRectF{}
                                           : TRectF{float(ink.left()), float(ink.top()), float(ink.right()),
                                                    float(ink.bottom())});
}

std::vector<TSVGText::TStretch> TSVGText::SpreadTextLengths(const std::vector<TSVGCustomText*>& Elements,
                                                            TSVGTextChunks& Chunks, TLayoutClient& Client)
{
    std::vector<TStretch> stretches;
    std::vector<float> advances;
    std::vector<TSVGCharChunk*> chars;
    for (TSVGCustomText* element : Elements) {
        if (!element->HasTextLength())
            continue;
        const float target = element->TextLength();
        const bool vertical = element->IsVerticalText();
        // The element's characters (its descendants' too) and their own advance: each run
        // of one element's characters measured as it is shaped, with its spacing.
        chars.clear();
        double natural = 0;
        TSVGTextChunk* spanned = nullptr;
        bool oneChunk = true;
        TSVGCharChunk* following = nullptr;
        for (TSVGTextChunk& chunk : Chunks) {
            const int count = static_cast<int>(chunk.Chars.size());
            for (int i = 0; i < count;) {
                TSVGCustomText* owner = chunk.Chars[i].Element;
                int end = i + 1;
                while (end < count && chunk.Chars[end].Element == owner)
                    ++end;
                if (owner == element || element->HasDescendant(owner)) {
                    const TSVGGlyphStyle& style = Client.StyleOf(owner);
                    const QString run = chunk.Text.mid(i, end - i);
                    TSVGGlyphLayout::MeasureAdvances(run, style, advances);
                    for (int k = 0; k < end - i; ++k) {
                        natural += advances[k] + style.LetterSpacing + (style.AutoKerning ? 0 : style.Kerning);
                        if (run[k] == u' ')
                            natural += style.WordSpacing;
                        chars.push_back(&chunk.Chars[i + k]);
                    }
                    oneChunk = oneChunk && (!spanned || spanned == &chunk);
                    spanned = &chunk;
                    following = end < count ? &chunk.Chars[end] : nullptr;
                }
                i = end;
            }
        }
        // Characters of several chunks each keep their chunk's own placement.
        if (chars.empty() || !oneChunk || !std::isfinite(target) || !std::isfinite(natural))
            continue;
        // spacingAndGlyphs: the glyphs are stretched from the first one's position, and
        // what follows moves on by the difference.
        TSVGCharChunk& first = *chars.front();
        if (element->StretchesGlyphs() && natural > 0 && (vertical ? first.YIsSpecified : first.XIsSpecified)) {
            const float origin = vertical ? first.Y + first.DY : first.X + first.DX;
            stretches.push_back({element, origin, static_cast<float>(target / natural), vertical});
            if (following)
                (vertical ? following->DY : following->DX) += static_cast<float>(target - natural);
            continue;
        }
        if (following)
            chars.push_back(following);
        if (chars.size() < 2)
            continue;
        const float share = static_cast<float>((target - natural) / double(chars.size() - 1));
        for (std::size_t k = 1; k < chars.size(); ++k)
            (vertical ? chars[k]->DY : chars[k]->DX) += share;
    }
    return stretches;
}

TSVGGlyphStyle TSVGText::MakeGlyphStyle(const TSVGCustomText& Element, bool Shifts)
{
    TSVGGlyphStyle style;
    const TSVGFont& font = Element.GetFont();
    float size = Element.FontSize();
    if (!std::isfinite(size) || size <= 0)
        size = 1; // its characters are clipped (AppendChars); the layout still measures them
    size = std::min(size, MaxFontSize);
    QFont& qfont = style.Font;
    qfont.setFamilies(GlyphFamilies(Element));
    qfont.setPointSizeF(size);
    qfont.setWeight(QFont::Weight(NumericWeight(Element)));
    if (const int stretch = NumericStretch(Element); stretch != 100)
        qfont.setStretch(FaceWidth(qfont.families().value(0), stretch));
    qfont.setItalic(font.Style().Contains(fsItalic));
    qfont.setHintingPreference(QFont::PreferNoHinting);
    if (font.FontVariant() == fvSmallCaps)
        qfont.setCapitalization(QFont::SmallCaps);
    style.LetterSpacing = SpacingValue(Element, Element.LetterSpacing());
    style.WordSpacing = SpacingValue(Element, Element.WordSpacing());
    const TSVGStylePropertyAutoLength& kerning = Element.Kerning();
    style.AutoKerning = kerning.Automatic();
    style.Kerning = SpacingValue(Element, kerning);
    qfont.setKerning(style.AutoKerning);
    // A baseline shift moves the baseline of the element and of everything inside it.
    if (Shifts)
        for (const TSVGCustomText* e = &Element; e; e = e->TextParent())
            style.BaselineShift += OwnBaselineShift(*e);
    if (!std::isfinite(style.BaselineShift))
        style.BaselineShift = 0;
    // dominant-baseline is inherited (as CSS has it, and the references show): auto
    // takes the nearest text ancestor's value.
    style.DominantBaseline = Element.DominantBaseline();
    for (const TSVGCustomText* e = Element.TextParent();
         e && (style.DominantBaseline == dbAuto || style.DominantBaseline == dbNone); e = e->TextParent())
        style.DominantBaseline = e->DominantBaseline();
    style.AlignmentBaseline = Element.AlignmentBaseline();
    // The decoration lines belong to the nearest element that declares them.
    style.Underline = font.Style().Contains(fsUnderline);
    style.LineThrough = font.Style().Contains(fsStrikeOut);
    style.Overline = font.ExtendStyles().Contains(fsOverline);
    if (style.Underline || style.LineThrough || style.Overline) {
        const TSVGCustomText* owner = &Element;
        while (owner->IsInherited(ipTextDecoration) && owner->TextParent())
            owner = owner->TextParent();
        style.DecorationOwner = const_cast<TSVGCustomText*>(owner);
    }
    style.Vertical = Element.IsVerticalText();
    style.OrientationVertical = Element.GlyphOrientationVertical();
    style.OrientationHorizontal = Element.GlyphOrientationHorizontal();
    style.RightToLeft = Element.Direction() == dirRightToLeft;
    style.BidiOverride = Element.BidiOverride();
    style.Anchor = Element.TextAlign();
    return style;
}

} // namespace velk
