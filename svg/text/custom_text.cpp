/*
 * The shared base of SVG text content elements. It keeps the character data, the per-character x,
 * y, dx, dy and rotate lists, and the xml:space, textLength, lengthAdjust and unicode-bidi values,
 * and it reads and writes them as XML. BuildTextChunks walks the displayed text subtree in
 * document order and emits one TSVGCharChunk per character into position chunks. Each element
 * records FParentStart and FCharCount during that walk, so a character can fall back to an
 * ancestor's list entry. Shapes and bounds come from the root text element's layout
 * (UpdateTextShapes), and every Changed invalidates that layout.
 */
#include "svg/text/custom_text.h"

#include "graphics/backend/canvas.h"
#include "graphics/backend/pen.h"
#include "platform/float_format.h"
#include "svg/document/document.h"
#include "svg/document/element_registry.h"
#include "svg/structure/view_box.h"
#include "svg/text/text.h"
#include "svg/text/text_anchor.h"
#include "svg/text/text_span.h"
#include "svg/values/length_syntax.h"
#include "svg/values/number_lists.h"
#include "svg/values/xml_attributes.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace velk {

namespace {

// Namespace under which ReadAttributes looks up the xml:space attribute.
const QString XMLNamespaceURI = QStringLiteral("http://www.w3.org/XML/1998/namespace");

// Bounds of nothing: no glyph widens a union by them.
bool HasExtent(const TRectF& R)
{
    // A positive width or height is enough: a point {5,5,5,5} has no extent, but a vertical
    // segment {0,0,0,3} has.
    return R.Right > R.Left || R.Bottom > R.Top;
}

// Union that skips empty rectangles; when both are empty, A is returned unchanged.
TRectF Unite(const TRectF& A, const TRectF& B)
{
    if (!HasExtent(B))
        return A;
    if (!HasExtent(A))
        return B;
    return {std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
            std::max(A.Bottom, B.Bottom)};
}

} // namespace

const TClassInfo& TSVGCustomText::StaticClass()
{
    using E = TSVGCustomText;
    // The position lists are published only through their text forms, so streaming goes through
    // XStr and SetXStr, not through the lists themselves.
    static const TClassInfo info(QStringLiteral("TSVGCustomText"), &TSVGGraphicElement::StaticClass(), nullptr,
                                 TPublished<E>()
                                     .String(QStringLiteral("Text"), &E::Text, &E::SetText)
                                     .String(QStringLiteral("XStr"), &E::XStr, &E::SetXStr)
                                     .String(QStringLiteral("YStr"), &E::YStr, &E::SetYStr)
                                     .String(QStringLiteral("DXStr"), &E::DXStr, &E::SetDXStr)
                                     .String(QStringLiteral("DYStr"), &E::DYStr, &E::SetDYStr)
                                     .String(QStringLiteral("RotateStr"), &E::RotateStr, &E::SetRotateStr)
                                     .Take());
    return info;
}

// All four length lists exist from construction onward; later code dereferences them without
// checking.
TSVGCustomText::TSVGCustomText(TSVGDocument* aOwner)
    : TSVGGraphicElement(aOwner), FXList(std::make_unique<TSVGLengths>()), FYList(std::make_unique<TSVGLengths>()),
      FDXList(std::make_unique<TSVGLengths>()), FDYList(std::make_unique<TSVGLengths>())
{
}

TSVGCustomText::~TSVGCustomText() = default;

void TSVGCustomText::AssignProperties(const TPersistent* Source)
{
    // Self-assignment is skipped. The lists are cloned into this element's own objects and
    // textLength is deep-cloned or cleared. The base properties are assigned afterwards for any
    // source type.
    if (const auto* source = dynamic_cast<const TSVGCustomText*>(Source); source && source != this) {
        FText = source->FText;
        source->FXList->Clone(*FXList);
        source->FYList->Clone(*FYList);
        source->FDXList->Clone(*FDXList);
        source->FDYList->Clone(*FDYList);
        FRotate = source->FRotate;
        FXMLSpace = source->FXMLSpace;
        FTextLength = source->FTextLength ? source->FTextLength->Clone() : nullptr;
        FLengthAdjust = source->FLengthAdjust;
        FUnicodeBidi = source->FUnicodeBidi;
    }
    TSVGGraphicElement::AssignProperties(Source);
}

void TSVGCustomText::Clear()
{
    // Every reset, including the base Clear, runs inside one WithinUpdate block.
    WithinUpdate(*this, [this] {
        FText.clear();
        FXList->Clear();
        FYList->Clear();
        FDXList->Clear();
        FDYList->Clear();
        FRotate.clear();
        FXMLSpace = xsInherit;
        FTextLength.reset();
        FLengthAdjust.clear();
        FUnicodeBidi.clear();
        TSVGGraphicElement::Clear();
    });
}

// --- Character data and lists ---

void TSVGCustomText::SetText(const QString& Value)
{
    if (Value == FText)
        return;
    FText = Value;
    Changed();
}

void TSVGCustomText::SetXMLSpace(TSVGXMLSpace Value)
{
    if (Value == FXMLSpace)
        return;
    FXMLSpace = Value;
    Changed();
}

bool TSVGCustomText::PreservesSpace() const
{
    // The nearest element with an explicit xml:space decides; if every element inherits, spaces
    // are collapsed.
    for (const TSVGCustomText* element = this; element; element = element->TextParent())
        if (element->FXMLSpace != xsInherit)
            return element->FXMLSpace == xsPreserve;
    return false;
}

bool TSVGCustomText::BidiOverride() const
{
    // Any element up the chain with bidi-override makes this true, whatever a nearer element says.
    for (const TSVGCustomText* element = this; element; element = element->TextParent())
        if (element->FUnicodeBidi == u"bidi-override")
            return true;
    return false;
}

void TSVGCustomText::SetRotate(const QList<float>& Value)
{
    // There is no equality check: every call raises Changed.
    FRotate = Value;
    Changed();
}

QString TSVGCustomText::ListStr(const TSVGLengths& List) const
{
    return SVGLengthsToStr(List, NumberFormat());
}

QString TSVGCustomText::XStr() const
{
    return ListStr(*FXList);
}

QString TSVGCustomText::YStr() const
{
    return ListStr(*FYList);
}

QString TSVGCustomText::DXStr() const
{
    return ListStr(*FDXList);
}

QString TSVGCustomText::DYStr() const
{
    return ListStr(*FDYList);
}

QString TSVGCustomText::RotateStr() const
{
    // Each angle is written in NumberFormat and joined by single blanks; an empty list gives "".
    const QString format = NumberFormat();
    QString result;
    for (const float angle : FRotate) {
        if (!result.isEmpty())
            result += u' ';
        result += FormatFloat(format, angle);
    }
    return result;
}

void TSVGCustomText::ParseList(TSVGLengths& List, const QString& Value)
{
    // The whole list is re-parsed and Changed is raised, even when the text is the same as before.
    SVGParseLengths(Value, List, 0, 1);
    Changed();
}

void TSVGCustomText::SetXStr(const QString& Value)
{
    ParseList(*FXList, Value);
}

void TSVGCustomText::SetYStr(const QString& Value)
{
    ParseList(*FYList, Value);
}

void TSVGCustomText::SetDXStr(const QString& Value)
{
    ParseList(*FDXList, Value);
}

void TSVGCustomText::SetDYStr(const QString& Value)
{
    ParseList(*FDYList, Value);
}

void TSVGCustomText::SetRotateStr(const QString& Value)
{
    SetRotate(SVGParseNumbers(Value));
}

float TSVGCustomText::GetX() const
{
    // Only the first x entry counts here; with no list, the base element's x is used.
    return FXList->Empty() ? TSVGGraphicElement::GetX() : ResolveLength(*(*FXList)[0], true);
}

float TSVGCustomText::GetY() const
{
    return FYList->Empty() ? TSVGGraphicElement::GetY() : ResolveLength(*(*FYList)[0], false);
}

void TSVGCustomText::SetX(float Value)
{
    // The comparison is against the resolved value. Only the first entry is replaced, with a
    // unitless number. Example: x="10% 20" with a viewBox width of 200 gives GetX 20; SetX(30)
    // leaves "30 20".
    if (Value == GetX())
        return;
    if (FXList->Empty())
        FXList->Add(std::make_unique<TSVGLength>(Value, false, suNone));
    else
        (*FXList)[0]->Initialize(Value, false, suNone);
    Changed();
}

void TSVGCustomText::SetY(float Value)
{
    if (Value == GetY())
        return;
    if (FYList->Empty())
        FYList->Add(std::make_unique<TSVGLength>(Value, false, suNone));
    else
        (*FYList)[0]->Initialize(Value, false, suNone);
    Changed();
}

// --- Per-character values ---

float TSVGCustomText::ResolveLength(const TSVGLength& Length, bool Horizontal) const
{
    // A percentage is held as a fraction of the nearest viewBox width or height. Example: Raw 0.5
    // with a width of 400 gives 200. Without a viewBox, the bare fraction is returned.
    if (Length.IsPercent()) {
        const TSVGCustomViewBox* viewBox = const_cast<TSVGCustomText*>(this)->GetNearestViewBox();
        if (!viewBox)
            return Length.Raw();
        const TRectF& box = viewBox->ViewBox();
        return Length.Raw() * (Horizontal ? box.Width() : box.Height());
    }
    // Unitless and px values pass through unchanged; any other unit is scaled by its factor from
    // GetUnitFactors.
    if (Length.aUnit() == suNone || Length.aUnit() == suPixels)
        return Length.Raw();
    return GetUnitFactors()[Length.aUnit()] * Length.Raw();
}

float TSVGCustomText::LengthAt(TListField List, int Index, bool Horizontal) const
{
    // List is a member pointer, so one routine serves all four lists.
    const TSVGLengths& list = *(this->*List);
    if (Index >= 0 && Index < list.Count())
        return ResolveLength(*list[Index], Horizontal);
    const TSVGCustomText* parent = TextParent();
    // Past its own list, the element asks its parent for the same character in the parent's
    // numbering. Example: with FParentStart 3, this element's character 0 is the parent's index 3.
    // If no ancestor has an entry, the result is 0.
    return parent ? parent->LengthAt(List, Index + FParentStart, Horizontal) : 0;
}

bool TSVGCustomText::SpecifiedAt(TListField List, int Index) const
{
    // True when this element or any text ancestor has an entry reaching that character.
    if (Index >= 0 && Index < (this->*List)->Count())
        return true;
    const TSVGCustomText* parent = TextParent();
    return parent && parent->SpecifiedAt(List, Index + FParentStart);
}

float TSVGCustomText::GetXAt(int Index) const
{
    return LengthAt(&TSVGCustomText::FXList, Index, true);
}

float TSVGCustomText::GetYAt(int Index) const
{
    return LengthAt(&TSVGCustomText::FYList, Index, false);
}

float TSVGCustomText::GetDXAt(int Index) const
{
    return LengthAt(&TSVGCustomText::FDXList, Index, true);
}

float TSVGCustomText::GetDYAt(int Index) const
{
    return LengthAt(&TSVGCustomText::FDYList, Index, false);
}

bool TSVGCustomText::IsXSpecifiedAt(int Index) const
{
    return SpecifiedAt(&TSVGCustomText::FXList, Index);
}

bool TSVGCustomText::IsYSpecifiedAt(int Index) const
{
    return SpecifiedAt(&TSVGCustomText::FYList, Index);
}

float TSVGCustomText::GetRotateAt(int Index) const
{
    // The index is clamped, so the last angle repeats for later characters: with rotate "10 20",
    // character 5 gets 20. Only an empty own list defers to the parent, and 0 is used at the top.
    if (!FRotate.isEmpty())
        return FRotate[std::clamp<qsizetype>(Index, 0, FRotate.size() - 1)];
    const TSVGCustomText* parent = TextParent();
    return parent ? parent->GetRotateAt(Index + FParentStart) : 0;
}

bool TSVGCustomText::IsClippedAt(int /*Index*/) const
{
    // Here no character is clipped; AppendChars marks clipping only through the font size.
    return false;
}

// --- Chunks ---

void TSVGCustomText::AppendChars(TSVGTextChunks& Chunks, int From, int To)
{
    // Vertical text starts a chunk at a specified y; horizontal text starts one at a specified x.
    const bool vertical = IsVerticalText();
    // Text drawn at no size (0, negative, not a number) advances nothing visible.
    const float size = FontSize();
    const bool invisible = !(size > 0) || !std::isfinite(size);
    for (int i = From; i < To; ++i) {
        TSVGCharChunk c;
        c.XIsSpecified = IsXSpecifiedAt(i);
        c.YIsSpecified = IsYSpecifiedAt(i);
        // An unspecified absolute position is stored as 0, and its Specified flag tells layout to
        // ignore it.
        c.X = c.XIsSpecified ? GetXAt(i) : 0;
        c.Y = c.YIsSpecified ? GetYAt(i) : 0;
        c.DX = GetDXAt(i);
        c.DY = GetDYAt(i);
        c.Rotate = GetRotateAt(i);
        c.IsClipped = invisible || IsClippedAt(i);
        c.Element = this;
        // The first character overall always opens a chunk. After that, each character with an
        // absolute position in the flow direction opens a new one. Example: text x="0" with "ab"
        // followed by a tspan x="50" gives two chunks.
        const bool starts = Chunks.empty() || (vertical ? c.YIsSpecified : c.XIsSpecified);
        if (starts)
            Chunks.emplace_back();
        TSVGTextChunk& chunk = Chunks.back();
        // The character joins the last chunk, which an earlier element may have opened.
        chunk.Text += FLayoutText[i];
        chunk.Chars.push_back(c);
    }
}

void TSVGCustomText::BuildTextChunks(TSVGTextChunks& Chunks)
{
    const TSVGCustomText* parent = TextParent();
    // The parent's FCharCount at this point covers its own characters and every earlier displayed
    // sibling's subtree. Example: text "ab", tspan "cd", tspan "e": the second tspan gets
    // FParentStart 4.
    FParentStart = parent ? parent->FCharCount : 0;
    // Counts start again on each build, so chunks must be built from the root in document order
    // for FParentStart to be right.
    FCharCount = 0;
    const int length = static_cast<int>(FLayoutText.size());
    AppendChars(Chunks, 0, length);
    // The own characters count in this element and in every text ancestor.
    for (TSVGCustomText* element = this; element; element = element->TextParent())
        element->FCharCount += length;
    // The element's own characters come before its children, matching CreateChildElement, which
    // keeps only the text before the first child as FText.
    BuildChildChunks(Chunks);
}

void TSVGCustomText::BuildChildChunks(TSVGTextChunks& Chunks)
{
    // Text children that are not displayed add no characters and do not advance any count.
    for (TSVGElement* child : Items())
        if (auto* text = dynamic_cast<TSVGCustomText*>(child); text && text->IsDisplayed())
            text->BuildTextChunks(Chunks);
}

TSVGText* TSVGCustomText::TextRoot() const
{
    // Walks to the outermost text ancestor. It returns that ancestor only when it is a text
    // element, and nullptr otherwise.
    const TSVGCustomText* element = this;
    while (const TSVGCustomText* parent = element->TextParent())
        element = parent;
    return element->SVGType() == etText ? static_cast<TSVGText*>(const_cast<TSVGCustomText*>(element)) : nullptr;
}

TSVGCustomText* TSVGCustomText::TextParent() const
{
    // nullptr when the parent is not a text content element.
    return dynamic_cast<TSVGCustomText*>(Parent());
}

bool TSVGCustomText::IsVerticalText() const
{
    const TSVGWritingMode mode = WritingMode();
    return mode == wmTopBottom_RightLeft || mode == wmTopBottom;
}

// --- Geometry ---

TRectF TSVGCustomText::GetBoundsRect() const
{
    // Own shape bounds, with an empty result reset to zero, are united with those of the displayed
    // text children. If everything is empty, a point at (GetX, GetY) still gives the box a
    // position.
    TRectF bounds = const_cast<TSVGCustomText*>(this)->GetShape().GetBounds();
    if (!HasExtent(bounds))
        bounds = {};
    for (const TSVGElement* child : Items())
        if (const auto* text = dynamic_cast<const TSVGCustomText*>(child); text && text->IsDisplayed())
            bounds = Unite(bounds, text->GetBoundsRect());
    if (!HasExtent(bounds)) {
        const float x = GetX();
        const float y = GetY();
        return {x, y, x, y};
    }
    return bounds;
}

TRectF TSVGCustomText::GetBoundsRect(const TMatrix& aMatrix) const
{
    // The element's own Matrix is applied before aMatrix.
    return TransformRectBoundsF(MatrixMultiply(Matrix(), aMatrix), GetBoundsRect());
}

TRectF TSVGCustomText::ObjectBoundingBox()
{
    // Layout runs through the root. An empty CellBox, or no text root at all, falls back to the
    // base box.
    TSVGText* root = TextRoot();
    if (!root)
        return TSVGGraphicElement::ObjectBoundingBox();
    root->UpdateTextShapes();
    return HasExtent(root->CellBox()) ? root->CellBox() : TSVGGraphicElement::ObjectBoundingBox();
}

TVelkGPPath& TSVGCustomText::GetShape()
{
    // The root lays out the whole text and builds each element's shape, so every request brings
    // the layout up to date first.
    if (TSVGText* root = TextRoot())
        root->UpdateTextShapes();
    return TSVGGraphicElement::GetShape();
}

bool TSVGCustomText::DrawsGlyphRuns(const TVelkGPCanvas& Canvas) const
{
    // Glyph runs are drawn only when complete and non-empty, with no stroke pen, and only for an
    // element in a document.
    if (!FGlyphRuns || !FGlyphRuns->Complete() || FGlyphRuns->Empty() || Canvas.Pen().Kind() != bkNone)
        return false;
    return ChildOwner() != nullptr;
}

bool TSVGCustomText::DrawShape(const TMatrix& M, TVelkGPCanvas& Canvas, const TRectF& aRect)
{
    const TVelkGPPath& shape = GetShape();
    if (shape.Count() == 0)
        return false;
    if (DrawsGlyphRuns(Canvas)) {
        TSVGDocument& owner = *ChildOwner();
        // The paint opacity and the fill brush's own opacity are combined into one factor for the
        // glyph fill.
        const float opacity = GetPaintOpacity() * PaintBrush(IdentityMatrix, {}).Opacity();
        bool drawn = false;
        // With soUseFillText the canvas fills the runs against device bounds; otherwise the
        // document's glyph sprite store is used.
        if (owner.Options().Contains(soUseFillText)) {
            const QRectF& bounds = FGlyphRuns->Bounds();
            const TRectF deviceBounds = TransformRectF(
                M, {float(bounds.left()), float(bounds.top()), float(bounds.right()), float(bounds.bottom())});
            drawn = Canvas.FillGlyphRuns(*FGlyphRuns, M, deviceBounds, opacity, Canvas.Brush());
        } else {
            drawn = Canvas.FillGlyphSprites(*FGlyphRuns, M, opacity, Canvas.Brush(), owner.GlyphSprites());
        }
        // If the canvas draws no glyphs, the path drawing below is used instead. Decorations are
        // filled and stroked as paths over the drawn glyphs.
        if (drawn) {
            if (FDecorations)
                FillAndStrokePath(*FDecorations, M, aRect, Canvas);
            return true;
        }
    }
    return TSVGGraphicElement::DrawShape(M, Canvas, aRect);
}

void TSVGCustomText::DrawChildren(const TMatrix& M, TVelkGPCanvas& Canvas, const TRectF& aRect)
{
    TSVGGraphicElement::DrawChildren(M, Canvas, aRect);
    // The line-through is drawn after the children so it lies over their glyphs. It is drawn only
    // when visible and non-empty.
    if (FLineThrough && FLineThrough->Count() > 0 && Visible())
        FillAndStrokePath(*FLineThrough, M, aRect, Canvas);
}

void TSVGCustomText::Changed()
{
    TSVGGraphicElement::Changed();
    // During destruction, no layout or listener work is done.
    if (ElementState().Contains(esDestroying))
        return;
    if (TSVGText* root = TextRoot())
        root->InvalidateLayout();
    // A tref shows the character data of its target and of the target's descendants:
    // the listeners of this element and of its text ancestors lay out again.
    if (FNotifying)
        return;
    FNotifying = true;
    try {
        for (TSVGCustomText* element = this; element; element = element->TextParent())
            element->NotifyListeners(0);
    } catch (...) {
        FNotifying = false;
        throw;
    }
    FNotifying = false;
}

// --- Reading and writing ---

void TSVGCustomText::ReadAttributes(TXMLNode Node)
{
    TSVGGraphicElement::ReadAttributes(Node);
    SVGReadLengths(Node, QStringLiteral("x"), *FXList);
    SVGReadLengths(Node, QStringLiteral("y"), *FYList);
    SVGReadLengths(Node, QStringLiteral("dx"), *FDXList);
    SVGReadLengths(Node, QStringLiteral("dy"), *FDYList);
    // Rotate angles are plain numbers, not lengths.
    FRotate = SVGReadNumbers(Node, QStringLiteral("rotate"));
    FTextLength.reset();
    if (Node.HasAttribute(QStringLiteral("textLength"))) {
        auto length = std::make_unique<TSVGLength>();
        SVGReadLength(Node, QStringLiteral("textLength"), *length);
        // A negative length is an error: the text keeps its own advance.
        if (length->Raw() >= 0)
            FTextLength = std::move(length);
    }
    FLengthAdjust = SVGReadAttribute(Node, QStringLiteral("lengthAdjust"));
    // Trimmed so that BidiOverride's exact comparison matches a padded value; lengthAdjust is kept
    // as written.
    FUnicodeBidi = SVGReadAttribute(Node, QStringLiteral("unicode-bidi")).trimmed();
    const std::optional<QString> space = SVGFindAttribute(Node, QStringLiteral("space"), XMLNamespaceURI);
    // Absent gives inherit, "preserve" gives preserve, and any other value gives default.
    FXMLSpace = !space ? xsInherit : *space == u"preserve" ? xsPreserve : xsDefault;
}

bool TSVGCustomText::WritesList(const TSVGLengths& List) const
{
    // Lists with several values are always written, and empty lists never are. A single value is
    // dropped only when it is 0 in a compact export, so x="0" vanishes there.
    return List.Count() > 1 || (List.Count() == 1 && (List[0]->Raw() != 0 || !IsCompactExport()));
}

void TSVGCustomText::WriteAttributes(TXMLNode Node)
{
    TSVGGraphicElement::WriteAttributes(Node);
    const auto writeList = [&](const QString& Name, const TSVGLengths& List) {
        if (WritesList(List))
            SVGWriteAttribute(Node, Name, ListStr(List));
    };
    writeList(QStringLiteral("x"), *FXList);
    writeList(QStringLiteral("y"), *FYList);
    writeList(QStringLiteral("dx"), *FDXList);
    writeList(QStringLiteral("dy"), *FDYList);
    if (!FRotate.isEmpty())
        SVGWriteAttribute(Node, QStringLiteral("rotate"), RotateStr());
    if (FTextLength)
        SVGWriteAttribute(Node, QStringLiteral("textLength"), SVGLengthToStr(*FTextLength, NumberFormat()));
    if (!FLengthAdjust.isEmpty())
        SVGWriteAttribute(Node, QStringLiteral("lengthAdjust"), FLengthAdjust);
    if (!FUnicodeBidi.isEmpty())
        SVGWriteAttribute(Node, QStringLiteral("unicode-bidi"), FUnicodeBidi);
    // The prefixed name is set directly, matching the namespace lookup on reading.
    if (FXMLSpace != xsInherit)
        Node.SetAttribute(QStringLiteral("xml:space"),
                          FXMLSpace == xsPreserve ? QStringLiteral("preserve") : QStringLiteral("default"));
}

int TSVGCustomText::CreateChildElement(TXMLNode Node)
{
    const TNodeType type = Node.NodeType();
    if (type == ntText || type == ntCData) {
        // Text before any element child is the element's own; later text keeps its place
        // among the children as an anonymous span.
        if (Count() == 0) {
            FText += Node.Text();
            return -1;
        }
        // Later text becomes an anonymous span added at the end, and its index is returned as for
        // element children.
        auto span = std::make_unique<TSVGTextSpan>(ChildOwner());
        span->SetAnonymous(true);
        Add(std::move(span));
        return Count() - 1;
    }
    const TSVGElementType elementType = SVGNameToElementType(Node.LocalNameView());
    // tspan, tref and textPath are created only when AcceptsChildTag allows them; if creation
    // fails, the node falls through.
    if (type == ntElement && (elementType == etTSpan || elementType == etTRef || elementType == etTextPath) &&
        AcceptsChildTag(elementType))
        if (std::unique_ptr<TSVGElement> child = CreateSVGElement(elementType, ChildOwner())) {
            Add(std::move(child));
            return Count() - 1;
        }
    // A link inside text holds characters: a span of its own kind, not the a element
    // around shapes. An a of another namespace is no link.
    if (type == ntElement && elementType == etAnchor && AcceptsChildTag(etAnchor) &&
        Node.NamespaceURI() == SVGNamespaceURI) {
        Add(std::make_unique<TSVGTextAnchor>(ChildOwner()));
        return Count() - 1;
    }
    // Any other node is handled by the base element.
    return TSVGGraphicElement::CreateChildElement(Node);
}

void TSVGCustomText::WriteChildren(TXMLNode Node)
{
    // Always a text node, if empty: an element with element children only is indented
    // by the writer, and that white space would read back as text.
    Node.AddText(FText);
    for (TSVGElement* child : Items()) {
        // Anonymous spans go back out as plain text in their place, and empty ones are dropped.
        // Reading the document again turns that text into spans again.
        if (const auto* span = dynamic_cast<const TSVGTextSpan*>(child); span && span->Anonymous()) {
            if (const QString text = span->GetText(); !text.isEmpty())
                Node.AddText(text);
            continue;
        }
        // Every other child is written as an element in the SVG namespace.
        child->SaveToXML(Node.AddChild(child->SVGTypeName(), SVGNamespaceURI));
    }
}

// --- Content children ---

const TClassInfo& TSVGCustomTextContentChild::StaticClass()
{
    static const TClassInfo info(QStringLiteral("TSVGCustomTextContentChild"), &TSVGCustomText::StaticClass());
    return info;
}

TSVGWritingMode TSVGCustomTextContentChild::GetWritingMode() const
{
    // A content child takes its writing mode from its graphic parent, and uses its own only when
    // it has none.
    if (const TSVGGraphicElement* parent = GetGraphicParent())
        return parent->GetWritingMode();
    return TSVGCustomText::GetWritingMode();
}

void TSVGCustomTextContentChild::ReadAttributes(TXMLNode Node)
{
    TSVGCustomText::ReadAttributes(Node);
    // Any transform read from the node is discarded: content children always keep the identity
    // matrix.
    SetMatrix(IdentityMatrix);
}

} // namespace velk
