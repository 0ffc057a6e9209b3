#include "svg/text/text_path.h"

#include "svg/document/document.h"
#include "svg/shapes/path_element.h"
#include "svg/text/glyph_layout.h"
#include "svg/text/path_placement.h"
#include "svg/text/path_walk.h"
#include "svg/text/text.h"
#include "svg/values/length_attribute.h"
#include "svg/values/length_syntax.h"
#include "svg/values/uri.h"
#include "svg/values/xml_attributes.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace velk {

namespace {

// What the walks of the paths laid along lately may keep together, in points.
constexpr std::size_t MaxCachedWalkPoints = 2'000'000;

// The walk along Path, flattened once for all the textPaths on it (by the path's change
// stamp, which no other path or later state shares, and its transform). Kept per thread
// up to MaxCachedWalkPoints; past it the cache starts afresh. Valid until the next call.
const TSVGPathWalk& WalkOf(const TSVGPath& Path)
{
    struct TCached {
        TMatrix Matrix;
        TSVGPathWalk Walk;
    };
    struct TCache {
        std::unordered_map<std::uint64_t, TCached> Walks;
        std::size_t Points = 0;
    };
    thread_local TCache cache;
    const auto found = cache.Walks.find(Path.ChangeStamp());
    if (found != cache.Walks.end() && found->second.Matrix == Path.Matrix())
        return found->second.Walk;
    TCached cached{Path.Matrix(), {}};
    cached.Walk.Assign(Path.Data(), Path.Matrix());
    if (cache.Points + cached.Walk.PointCount() > MaxCachedWalkPoints) {
        cache.Walks.clear();
        cache.Points = 0;
    }
    cache.Points += cached.Walk.PointCount();
    return cache.Walks.insert_or_assign(Path.ChangeStamp(), std::move(cached)).first->second.Walk;
}

} // namespace

const TClassInfo& TSVGTextPath::StaticClass()
{
    using E = TSVGTextPath;
    static const TClassInfo info(QStringLiteral("TSVGTextPath"), &TSVGCustomTextContentChild::StaticClass(),
                                 &CreateInstance<TSVGTextPath>,
                                 TPublished<E>()
                                     .Enumeration(QStringLiteral("Method"), &E::Method, &E::SetMethod, tpmAlign)
                                     .String(QStringLiteral("Reference"), &E::Reference, &E::SetReference)
                                     .Enumeration(QStringLiteral("Spacing"), &E::Spacing, &E::SetSpacing, tpsExact)
                                     .Object(QStringLiteral("StartOffset"), [](const E& e) { return &e.StartOffset(); })
                                     .Take());
    return info;
}

TSVGTextPath::TSVGTextPath(TSVGDocument* aOwner) : TSVGCustomTextContentChild(aOwner)
{
    // A percentage is of the path's length (as last laid out along).
    FStartOffset = CreateLength([this](const TSVGLength*, TSVGUnitFactors& Factors) { Factors = GetUnitFactors(); },
                                [this](const TSVGLength*, float&, float& Max, bool&) { Max = float(FPathLength); });
}

TSVGTextPath::~TSVGTextPath() = default;

std::unique_ptr<TSVGElement> TSVGTextPath::Create(TSVGDocument* aOwner) const
{
    return std::make_unique<TSVGTextPath>(aOwner);
}

TSVGElementTypes TSVGTextPath::ChildSVGTypes() const
{
    return SVGDescriptiveElementTypes + TSVGElementTypes{etTSpan, etTRef, etAnchor};
}

void TSVGTextPath::AssignProperties(const TPersistent* Source)
{
    if (const auto* source = dynamic_cast<const TSVGTextPath*>(Source); source && source != this) {
        SetReference(source->FReference);
        FStartOffset->Assign(source->FStartOffset.get());
        SetMethod(source->FMethod);
        SetSpacing(source->FSpacing);
    }
    TSVGCustomTextContentChild::AssignProperties(Source);
}

void TSVGTextPath::Clear()
{
    SetReference(QString());
    FStartOffset->Clear();
    SetMethod(tpmAlign);
    SetSpacing(tpsExact);
    TSVGCustomTextContentChild::Clear();
}

void TSVGTextPath::ApplyStyles()
{
    TSVGCustomTextContentChild::ApplyStyles();
    ListenToReference();
}

// --- Properties ---

void TSVGTextPath::SetReference(const QString& Value)
{
    if (Value == FReference)
        return;
    FReference = Value;
    ListenToReference();
    Changed();
}

void TSVGTextPath::SetStartOffset(const TSVGLength& Value)
{
    FStartOffset->Assign(&Value);
}

void TSVGTextPath::SetMethod(TSVGTextPathMethod Value)
{
    if (Value == FMethod)
        return;
    FMethod = Value;
    Changed();
}

void TSVGTextPath::SetSpacing(TSVGTextPathSpacing Value)
{
    if (Value == FSpacing)
        return;
    FSpacing = Value;
    Changed();
}

TSVGPath* TSVGTextPath::GetPath() const
{
    TSVGElement* element = FindReferenced(FReference);
    return element && element->SVGType() == etPath ? static_cast<TSVGPath*>(element) : nullptr;
}

void TSVGTextPath::ListenToReference()
{
    ListenInsteadOf(FListened, FindReferenced(FReference));
}

void TSVGTextPath::ElementNotification(TSVGElement* Sender, int Flag)
{
    if (Flag != 0 && Sender == FListened)
        FListened = nullptr;
    TSVGCustomTextContentChild::ElementNotification(Sender, Flag);
}

// --- Layout ---

void TSVGTextPath::BuildTextChunks(TSVGTextChunks& Chunks)
{
    // Where this element's characters will begin.
    const std::size_t first = Chunks.empty() ? 0 : Chunks.size() - 1;
    const qsizetype from = Chunks.empty() ? 0 : Chunks.back().Text.size();
    TSVGCustomTextContentChild::BuildTextChunks(Chunks);

    // Text on a path is one run along it, whatever x its children give: gather the
    // characters the element and its children appended (in any chunks) into one.
    TSVGTextChunk run;
    for (std::size_t j = first; j < Chunks.size(); ++j) {
        TSVGTextChunk& chunk = Chunks[j];
        const qsizetype start = j == first ? from : 0;
        run.Text += QStringView(chunk.Text).mid(start);
        run.Chars.insert(run.Chars.end(), chunk.Chars.begin() + start, chunk.Chars.end());
    }
    if (first < Chunks.size()) {
        Chunks[first].Text.truncate(from);
        Chunks[first].Chars.resize(std::size_t(from));
        Chunks.resize(first + 1);
        if (Chunks.back().Chars.empty())
            Chunks.pop_back();
    }

    // Without a path the characters are not drawn and take no room.
    const TSVGPath* path = GetPath();
    if (!path || run.Chars.empty())
        return;
    PlaceChars(run, WalkOf(*path));
    Chunks.push_back(std::move(run));
    // What follows starts a chunk of its own, from where the path text ends.
    Chunks.emplace_back();
}

void TSVGTextPath::PlaceChars(TSVGTextChunk& Run, const TSVGPathWalk& Walk)
{
    // The shaped advance of each cluster, by the style of the element each character
    // belongs to, with the spacing the glyph layout adds after it.
    std::vector<TSVGPathAdvance> advances(Run.Chars.size());
    std::vector<float> measured;
    std::size_t i = 0;
    while (i < Run.Chars.size()) {
        TSVGCustomText* element = Run.Chars[i].Element;
        std::size_t end = i + 1;
        while (end < Run.Chars.size() && Run.Chars[end].Element == element)
            ++end;
        const TSVGGlyphStyle style = TSVGText::MakeGlyphStyle(*element);
        const QString text = Run.Text.mid(qsizetype(i), qsizetype(end - i));
        TSVGGlyphLayout::MeasureAdvances(text, style, measured);
        for (std::size_t k = i; k < end; ++k) {
            const float glyph = measured[k - i];
            if (glyph == 0)
                continue;
            float spacing = style.LetterSpacing;
            if (Run.Text[qsizetype(k)] == u' ')
                spacing += style.WordSpacing;
            if (!style.AutoKerning)
                spacing += style.Kerning;
            advances[k] = {glyph, spacing};
        }
        i = end;
    }

    FPathLength = Walk.Length();
    TSVGPathPlacement placement;
    placement.StartOffset = FStartOffset->Value();
    switch (TSVGText::MakeGlyphStyle(*this).Anchor) {
    case staCenter:
        placement.AnchorShare = 0.5;
        break;
    case staTrailing:
        placement.AnchorShare = 1;
        break;
    default:
        break;
    }
    PlaceOnPath(Walk, placement, Run.Chars, advances);
}

// --- Reading and writing ---

void TSVGTextPath::ReadAttributes(TXMLNode Node)
{
    TSVGCustomTextContentChild::ReadAttributes(Node);
    // Not attributes of a textPath.
    XList().Clear();
    YList().Clear();
    DXList().Clear();
    DYList().Clear();
    SetRotate({});
    const std::optional<QString> href = SVGFindHref(Node);
    FReference = href ? SVGParseURI(*href) : QString();
    ListenToReference();
    SVGReadLength(Node, QStringLiteral("startOffset"), *FStartOffset);
    FMethod = SVGParseKeyword(SVGReadAttribute(Node, QStringLiteral("method")), FMethod);
    FSpacing = SVGParseKeyword(SVGReadAttribute(Node, QStringLiteral("spacing")), FSpacing);
}

void TSVGTextPath::WriteAttributes(TXMLNode Node)
{
    TSVGCustomTextContentChild::WriteAttributes(Node);
    if (!FReference.isEmpty())
        SVGWriteXLinkAttribute(Node, QStringLiteral("href"), u'#' + FReference);
    const bool compact = IsCompactExport();
    SVGWriteLengthAttribute(Node, QStringLiteral("startOffset"), *FStartOffset, NumberFormat(), compact);
    SVGWriteAttribute(Node, QStringLiteral("method"), SVGKeywordToStr(FMethod),
                      FMethod == tpmNone || (compact && FMethod == tpmAlign));
    SVGWriteAttribute(Node, QStringLiteral("spacing"), SVGKeywordToStr(FSpacing),
                      FSpacing == tpsNone || (compact && FSpacing == tpsExact));
}

} // namespace velk
