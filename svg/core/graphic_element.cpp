/*
 * Implements the graphic element, the shared base of drawable SVG elements: its table of published
 * properties, its construction and copying, resetting to defaults, XML reading and writing of
 * attributes and children, and the x, y, width and height values. Brush, pen, font and clipping
 * are resolved lazily: changes set "changed" flags, and MarkForResolution carries them down to
 * graphic children. Positions are stored as a plain float until a unit, a percentage or outside
 * access needs a TSVGLength, which is then created once and used from then on. XML reads on a
 * thread share a thread-local budget that limits element depth, entity depth and entity node
 * count. TSVGConsumedXML scopes make ReadChildren remove each node from the XML after reading it.
 */
#include "svg/core/graphic_element.h"

#include "platform/wide_text.h"
#include "svg/document/document.h"
#include "svg/structure/view_box.h"
#include "svg/values/exceptions.h"
#include "svg/values/length_syntax.h"
#include "svg/values/transform_syntax.h"
#include "svg/values/xml_attributes.h"

#include <utility>

namespace velk {

namespace {

// Every presentation property (ipNone excluded).
constexpr TSVGStyleProperties AllStyleProperties =
    TSVGStyleProperties::FromValue(((std::uint64_t{1} << SVGStylePropertyCount) - 1) & ~std::uint64_t{1});

// Entity references met by the reading that runs on this thread. A load is the
// outermost ReadChildren: the node count starts again with each one.
struct TEntityBudget {
    // Rises on entry to each ReadChildren call and falls when it returns. When it falls back to
    // zero the whole budget is cleared, so each outermost load starts with no nodes counted.
    int Readers = 0; // ReadChildren calls open: the element depth
    // Number of entity references among the ReadChildren calls still open; it is checked against
    // SVGMaxEntityDepth.
    int Depth = 0;
    // Nodes read while Depth is above zero. Leaving an entity does not lower it; only the
    // outermost scope's exit clears it, so all entity content in one load shares the
    // SVGMaxEntityNodes bound.
    int Nodes = 0;
};
// Per thread, so loads running on different threads keep separate counts.
thread_local TEntityBudget EntityBudget;

// Number of TSVGConsumedXML objects alive on this thread. Nested scopes add up, and ReadChildren
// consumes nodes while any of them exists.
thread_local int ConsumedXMLScopes = 0;

// The stored condition of a published property that the element may take from its
// parent: a value it inherits is the parent's, and writing it would make it its own
// when read back.
template <TSVGStyleProperty Property>
bool NotInherited(const TSVGGraphicElement& Element)
{
    // Used as a StoredWhen predicate: the property is written only when the element holds its own
    // value. A value taken from the parent is left out, so it is inherited again after reading.
    return !Element.IsInherited(Property);
}

// A number without unit or percentage: its own value in user units, the same in every
// document.
bool IsPlainNumber(const TSVGLength& Length)
{
    // Example: "10" is plain, while "10%" and a value with a unit other than suNone are not. A
    // plain length's raw value needs no unit factors.
    return Length.aUnit() == suNone && !Length.IsPercent();
}

// One ReadChildren call, so one level of element nesting; when Node is an entity
// reference, also one level of entity nesting.
class TEntityScope {
public:
    // FEntity is fixed here and tells Leave whether to lower Depth. Both counters are raised
    // before the checks, so a scope that throws must undo them itself.
    explicit TEntityScope(TXMLNode Node) : FEntity(Node.NodeType() == ntEntityRef)
    {
        ++EntityBudget.Readers;
        if (FEntity)
            ++EntityBudget.Depth;
        // A constructor that raises runs no destructor: leave first.
        if (EntityBudget.Depth > SVGMaxEntityDepth) {
            // Without this, the counts would stay raised on the thread, and later reads there
            // would hit the limits sooner.
            Leave();
            throw ESVGException(messages::SVGEntityTooDeep, SVGMaxEntityDepth);
        }
        // Readers equals the element nesting of the current read, so this bound matches the one
        // the binary reader applies to ChildItems.
        if (EntityBudget.Readers > SVGMaxElementDepth) {
            Leave();
            throw ESVGException(messages::SVGElementTooDeep, SVGMaxElementDepth);
        }
    }
    // Undoes the constructor on normal exit and during unwinding.
    ~TEntityScope() { Leave(); }
    TEntityScope(const TEntityScope&) = delete;
    TEntityScope& operator=(const TEntityScope&) = delete;

    // Counts a node read inside an entity.
    static void CountNode()
    {
        // Nodes outside any entity are not counted. Inside one, each node adds one, and the check
        // happens before the node is read.
        if (EntityBudget.Depth > 0 && ++EntityBudget.Nodes > SVGMaxEntityNodes)
            throw ESVGException(messages::SVGEntityTooLarge, SVGMaxEntityNodes);
    }

private:
    // Const because it changes only the thread-local budget. It is called once per scope, from
    // either the throwing constructor or the destructor, never from both.
    void Leave() const
    {
        if (FEntity)
            --EntityBudget.Depth;
        // Resetting the whole struct clears Nodes and Depth too. Depth is already zero at this
        // point because every entity scope has left.
        if (--EntityBudget.Readers == 0)
            EntityBudget = {};
    }

    // True only for ntEntityRef nodes; decides whether this scope counts toward Depth.
    bool FEntity;
};

} // namespace

// Each instance turns on consumption for ReadChildren on this thread for as long as it lives.
TSVGConsumedXML::TSVGConsumedXML()
{
    ++ConsumedXMLScopes;
}

// When the last scope goes, nodes are kept in the XML again.
TSVGConsumedXML::~TSVGConsumedXML()
{
    --ConsumedXMLScopes;
}

// Read once per ReadChildren call, so a scope opened during a read takes effect on the next level
// down.
bool TSVGConsumedXML::Active()
{
    return ConsumedXMLScopes > 0;
}

// Builds the class information once, in a function-local static, with the published properties in
// stream order. Each StoredWhen predicate decides whether the binary writer writes that property.
// Inherits and PreferredStyles are never stored here, because DefineProperties writes both as
// integer bit sets.
const TClassInfo& TSVGGraphicElement::StaticClass()
{
    using E = TSVGGraphicElement;
    static const TClassInfo info(
        QStringLiteral("TSVGGraphicElement"), &TSVGElement::StaticClass(), &CreateInstance<TSVGGraphicElement>,
        TPublished<TSVGGraphicElement>()
            .Object(QStringLiteral("Inherits"), [](const E& e) { return &e.Inherits(); })
            .NeverStored()
            .Boolean(QStringLiteral("ParentPreferredStyles"), &E::ParentPreferredStyles, &E::SetParentPreferredStyles,
                     true)
            .Object(QStringLiteral("PreferredStyles"), [](const E& e) { return &e.OwnPreferredStyles(); })
            .NeverStored()
            .Enumeration(QStringLiteral("Direction"), &E::Direction, &E::SetDirection, dirLeftToRight)
            .StoredWhen(NotInherited<ipDirection>)
            // The objects made on first use are written only when made (an element that
            // never made one has the defaults, and writing must not make them) and, for
            // the lengths, when not inherited.
            .Object(QStringLiteral("LetterSpacing"), [](const E& e) { return &e.LetterSpacing(); })
            .StoredWhen([](const E& e) { return e.FLetterSpacing != nullptr && !e.IsInherited(ipLetterSpacing); })
            .Object(QStringLiteral("Kerning"), [](const E& e) { return &e.Kerning(); })
            .StoredWhen([](const E& e) { return e.FKerning != nullptr && !e.IsInherited(ipKerning); })
            .Object(QStringLiteral("WordSpacing"), [](const E& e) { return &e.WordSpacing(); })
            .StoredWhen([](const E& e) { return e.FWordSpacing != nullptr && !e.IsInherited(ipWordSpacing); })
            .Enumeration(QStringLiteral("AlignmentBaseline"), &E::AlignmentBaseline, &E::SetAlignmentBaseline, abAuto)
            .StoredWhen(NotInherited<ipAlignmentBaseline>)
            .Object(QStringLiteral("BaselineShift"), [](const E& e) { return &e.BaselineShift(); })
            .StoredWhen([](const E& e) { return e.FBaselineShift != nullptr && !e.IsInherited(ipBaselineShift); })
            .Enumeration(QStringLiteral("DominantBaseline"), &E::DominantBaseline, &E::SetDominantBaseline, dbAuto)
            .StoredWhen(NotInherited<ipDominantBaseline>)
            .Enumeration(QStringLiteral("GlyphOrientationHorizontal"), &E::GlyphOrientationHorizontal,
                         &E::SetGlyphOrientationHorizontal, oh0Deg)
            .StoredWhen(NotInherited<ipGlyphOrientationHorizontal>)
            .Enumeration(QStringLiteral("GlyphOrientationVertical"), &E::GlyphOrientationVertical,
                         &E::SetGlyphOrientationVertical, ovAuto)
            .StoredWhen(NotInherited<ipGlyphOrientationVertical>)
            .Enumeration(QStringLiteral("WritingMode"), &E::WritingMode, &E::SetWritingMode, wmLeftRight_TopBottom)
            .StoredWhen(NotInherited<ipWritingMode>)
            .String(QStringLiteral("ClipURI"), &E::ClipURI, &E::SetClipURI)
            .StoredWhen(NotInherited<ipClipPath>)
            .Enumeration(QStringLiteral("ClipRule"), &E::ClipRule, &E::SetClipRule, frNonZero)
            .StoredWhen(NotInherited<ipClipRule>)
            .Enumeration(QStringLiteral("FillRule"), &E::FillRule, &E::SetFillRule, frNonZero)
            .StoredWhen(NotInherited<ipFillRule>)
            // The stored brush, pen and font (what the element declares); the inherit set
            // written after them says which parts come from the parent when drawn.
            .Object(QStringLiteral("Brush"), [](const E& e) { return &e.OwnBrush(); })
            .StoredWhen([](const E& e) { return e.FBrush != nullptr; })
            .Int64(QStringLiteral("Color"), &E::Color, &E::SetColor, 0)
            .StoredWhen(NotInherited<ipColor>)
            .Enumeration(QStringLiteral("ColorInterpolation"), &E::ColorInterpolation, &E::SetColorInterpolation,
                         sciSRGB)
            .StoredWhen(NotInherited<ipColorInterpolation>)
            .Enumeration(QStringLiteral("ColorRendering"), &E::ColorRendering, &E::SetColorRendering, clrnAuto)
            .StoredWhen(NotInherited<ipColorRendering>)
            .Integer(QStringLiteral("Cursor"), &E::Cursor, &E::SetCursor, Qt::ArrowCursor)
            .StoredWhen(NotInherited<ipCursor>)
            .Object(QStringLiteral("Font"), [](const E& e) { return &e.OwnFont(); })
            .StoredWhen([](const E& e) { return e.FFont != nullptr; })
            .Enumeration(QStringLiteral("TextAlign"), &E::TextAlign, &E::SetTextAlign, staLeading)
            .StoredWhen(NotInherited<ipTextAnchor>)
            .Single(QStringLiteral("Opacity"), &E::Opacity, &E::SetOpacity)
            .NoDefault()
            .StoredWhen([](const E& Element) { return Element.Opacity() != 1 && !Element.IsInherited(ipOpacity); })
            .Enumeration(QStringLiteral("OpacityPreferredUnit"), &E::OpacityPreferredUnit, &E::SetOpacityPreferredUnit,
                         suNone)
            // Viewports start hidden, everything else visible: stored when it differs from
            // the element's own initial value.
            .Boolean(QStringLiteral("Overflow"), &E::Overflow, &E::SetOverflow)
            .StoredWhen([](const E& Element) {
                // Returns false for view boxes and true for any other element. Example: a group
                // with Overflow false is stored, while a view box with Overflow false is not.
                const bool initial = dynamic_cast<const TSVGCustomViewBox*>(&Element) == nullptr;
                return Element.Overflow() != initial && !Element.IsInherited(ipOverflow);
            })
            .Object(QStringLiteral("Pen"), [](const E& e) { return &e.OwnPen(); })
            .StoredWhen([](const E& e) { return e.FPen != nullptr; })
            .Object(QStringLiteral("Style"), [](const E& e) { return &e.Style(); })
            .Enumeration(QStringLiteral("VectorEffect"), &E::VectorEffect, &E::SetVectorEffect, veNone)
            .StoredWhen(NotInherited<ipVectorEffect>)
            .Boolean(QStringLiteral("Visible"), &E::Visible, &E::SetVisible, true)
            .StoredWhen(NotInherited<ipVisibility>)
            .Boolean(QStringLiteral("Display"), &E::Display, &E::SetDisplay, true)
            .StoredWhen(NotInherited<ipDisplay>)
            .String(QStringLiteral("MarkerStartURI"), &E::MarkerStartURI, &E::SetMarkerStartURI)
            .StoredWhen(NotInherited<ipMarkerStart>)
            .String(QStringLiteral("MarkerMidURI"), &E::MarkerMidURI, &E::SetMarkerMidURI)
            .StoredWhen(NotInherited<ipMarkerMid>)
            .String(QStringLiteral("MarkerEndURI"), &E::MarkerEndURI, &E::SetMarkerEndURI)
            .StoredWhen(NotInherited<ipMarkerEnd>)
            .Enumeration(QStringLiteral("ShapeRendering"), &E::ShapeRendering, &E::SetShapeRendering)
            .StoredWhen([](const E& Element) {
                // Unlike the other enumerations, this is compared with the document's default
                // shape rendering, or srnAuto without an owner, and the inherit set is not
                // consulted.
                const TSVGDocument* document = Element.Owner();
                return Element.ShapeRendering() != (document ? document->DefaultShapeRendering() : srnAuto);
            })
            .Enumeration(QStringLiteral("TextRendering"), &E::TextRendering, &E::SetTextRendering, txrnAuto)
            .StoredWhen(NotInherited<ipTextRendering>)
            .String(QStringLiteral("TransformMatrix"), &E::TransformMatrix, &E::SetTransformMatrix)
            .Take());
    // The same object is returned on every call; the class chain points at TSVGElement's info.
    return info;
}

// The style object exists before anything else in the constructor, so its change handler can be
// set here.
TSVGGraphicElement::TSVGGraphicElement(TSVGDocument* aOwner)
    : TSVGElement(aOwner),
      FStyle(std::make_unique<TSVGStyle>())
{
    // Bit 0 (ipNone) is cleared from the set of every presentation property that is passed.
    SetAttributes(AllStyleProperties);
    const TNotifyEvent graphicsObjectChanged = [this](TObject* Sender) { GraphicsObjectChanged(Sender); };
    // Edits to the style reach GraphicsObjectChanged with FStyle as sender; none of brush, pen or
    // font matches it, so only Changed runs.
    FStyle->OnChange = graphicsObjectChanged;

}

// The returned length takes its unit factors from this element on each request, so em-based values
// follow later font size changes. Its range follows the nearest view box along the chosen axis.
std::unique_ptr<TSVGLength> TSVGGraphicElement::CreateViewBoxLength(bool Horizontal)
{
    const TSVGUnitFactorsEvent unitFactors = [this](const TSVGLength*, TSVGUnitFactors& Factors) {
        Factors = GetUnitFactors();
    };
    return CreateLength(unitFactors, ViewBoxRange(Horizontal ? pbWidth : pbHeight));
}

// Range callback for percentages. Example: a nearest view box of 200 by 100 with pbWidth gives Min
// 0 and Max 200. With no view box in reach, DoRange is false and the length applies no range.
TSVGLengthRangeEvent TSVGGraphicElement::ViewBoxRange(TSVGPercentBase Base)
{
    return [this, Base](const TSVGLength*, float& Min, float& Max, bool& DoRange) {
        const TSVGCustomViewBox* viewBox = GetNearestViewBox();
        if (!viewBox) {
            DoRange = false;
            return;
        }
        const TRectF& box = viewBox->ViewBox();
        Min = 0;
        Max = Base == pbWidth ? box.Width() : Base == pbHeight ? box.Height()
                                                               : SVGNormalizedDiagonal(box.Width(), box.Height());
    };
}

TSVGGraphicElement::~TSVGGraphicElement()
{
    // The children go while the owned objects still exist: nothing they ask of their
    // parent on the way out may reach a destroyed member, and no change is reported.
    IncludeState(esDestroying);
    // The state flag is set first so that GraphicsObjectChanged ignores change events raised while
    // the children are removed.
    Items().Clear();
}

std::unique_ptr<TSVGElement> TSVGGraphicElement::Create(TSVGDocument* aOwner) const
{
    return std::make_unique<TSVGGraphicElement>(aOwner);
}

// Returns null both for an element without a parent and for one whose parent is not a graphic
// element.
TSVGGraphicElement* TSVGGraphicElement::GetGraphicParent() const
{
    TSVGElement* parent = Parent();
    return parent ? parent->AsGraphicElement() : nullptr;
}

void TSVGGraphicElement::SetParent(TSVGElement* Value)
{
    // Returning early when the parent is unchanged avoids a Reset, which would mark brush, pen,
    // font and clipping for resolution again.
    if (Value == Parent())
        return;
    TSVGElement::SetParent(Value);
    // Inherited values now come from a different parent, so everything resolved from the old one
    // is marked stale.
    Reset();
}

void TSVGGraphicElement::AssignProperties(const TPersistent* Source)
{
    // Only another graphic element is copied from. Assigning an element to itself skips this block
    // but still reaches the base class call.
    if (const auto* source = dynamic_cast<const TSVGGraphicElement*>(Source); source && source != this) {
        // The effective values become the own ones; the inherit set copied after them
        // keeps the source's flags.
        FVisible = source->Visible();
        FDisplay = source->Display();
        FColor = source->Color();
        FCursor = source->Cursor();
        FTextAlign = source->TextAlign();
        FColorInterpolation = source->ColorInterpolation();
        FColorRendering = source->ColorRendering();
        FShapeRendering = source->ShapeRendering();
        FTextRendering = source->TextRendering();
        FClipRule = source->ClipRule();
        FFillRule = source->FillRule();
        // The offsets: the effective clip rectangle is made from the bounds.
        FClipRect = source->FClipRect;
        FOpacity = source->Opacity();
        FOpacityPreferredUnit = source->FOpacityPreferredUnit;
        FOverflow = source->Overflow();
        FDirection = source->Direction();
        SetReference(&TReferences::MarkerStart, source->MarkerStartURI());
        SetReference(&TReferences::MarkerMid, source->MarkerMidURI());
        SetReference(&TReferences::MarkerEnd, source->MarkerEndURI());
        FVectorEffect = source->VectorEffect();
        FAlignmentBaseline = source->AlignmentBaseline();
        FDominantBaseline = source->DominantBaseline();
        FGlyphOrientationHorizontal = source->GlyphOrientationHorizontal();
        FGlyphOrientationVertical = source->GlyphOrientationVertical();
        FWritingMode = source->WritingMode();
        FMatrix = source->FMatrix;
        SetReference(&TReferences::Clip, source->ClipURI());
        // The inherit set is created only when one side already has one; otherwise both keep the
        // default.
        if (FInherits || source->FInherits)
            Inherits().SetValue(source->InheritedProperties());
        // The style declarations and the record of what the style attribute declared are copied
        // together, so writing the style attribute back gives the same result.
        FStyle->Assign(source->FStyle.get());
        FStyleAttributeProperties = source->FStyleAttributeProperties;
        // Positions are copied without creating length objects when neither side has one.
        AssignPositionLength(FX, source->FX, true);
        AssignPositionLength(FY, source->FY, false);
        AssignPositionLength(FWidth, source->FWidth, true);
        AssignPositionLength(FHeight, source->FHeight, false);
        // A length neither element has made is the default on both.
        if (FBaselineShift || source->FBaselineShift)
            BaselineShift().Assign(&source->BaselineShift());
        if (FLetterSpacing || source->FLetterSpacing)
            LetterSpacing().Assign(&source->LetterSpacing());
        if (FKerning || source->FKerning)
            Kerning().Assign(&source->Kerning());
        if (FWordSpacing || source->FWordSpacing)
            WordSpacing().Assign(&source->WordSpacing());
        // The copied set is whatever PreferredStyles returns on the source, which may be the set
        // it shares with its parent.
        FParentPreferredStyles = source->FParentPreferredStyles;
        OwnPreferredStyles().Assign(&source->PreferredStyles());
        // An object neither element has made is the default on both.
        if (FPen || source->FPen)
            OwnPen().Assign(&source->StoredPen());
        if (FFont || source->FFont)
            OwnFont().Assign(&source->StoredFont());
        // The brush is always created here and copied from GetBrush, while pen and font are copied
        // from their stored forms only when one side has made them.
        OwnBrush().Assign(&source->GetBrush());
        // After copying, the clip, all three resolved objects (in this element and its graphic
        // children) and the shape cache are marked stale.
        FClippingChanged = true;
        MarkForResolution({true, true, true});
        if (FShape)
            FShape->Clear();
        FShapeCacheChanged = true;
    }
    // Runs for every source, including non-graphic sources and the element itself.
    TSVGElement::AssignProperties(Source);
}

void TSVGGraphicElement::Clear()
{
    // Inside one update, so the many resets below raise a single change rather than one each.
    WithinUpdate(*this, [this] {
        TSVGElement::Clear();
        FStyle->SetStyle({});
        FStyleAttributeProperties = {};
        // Any length objects that exist are kept but cleared, and the plain value goes to 0, so
        // positions read as 0 either way.
        for (TPositionLength* field : {&FX, &FY, &FWidth, &FHeight}) {
            if (field->Length)
                field->Length->Clear();
            field->Plain = 0;
        }
        SetAttributes(AllStyleProperties);
        FMatrix = IdentityMatrix;
        FOpacity = 1;
        FOpacityPreferredUnit = suNone;
        FVisible = true;
        FDisplay = true;
        FColor = 0xFF000000;
        if (FBrush)
            FBrush->Clear();
        if (FPen)
            FPen->Clear();
        if (FFont)
            FFont->Clear();
        FVectorEffect = veNone;
        FTextAlign = staLeading;
        // The lengths end their inheritance when cleared: the inherit set comes after.
        for (TSVGStylePropertyLength* length : {static_cast<TSVGStylePropertyLength*>(FBaselineShift.get()),
                                                static_cast<TSVGStylePropertyLength*>(FLetterSpacing.get()),
                                                static_cast<TSVGStylePropertyLength*>(FKerning.get()),
                                                static_cast<TSVGStylePropertyLength*>(FWordSpacing.get())})
            if (length)
                length->Clear();
        // This comes after the lengths are cleared; clearing a length ends its inheritance, and
        // the default inherit set then sets it back.
        if (FInherits)
            FInherits->SetValue(SVGDefaultInherits);
        if (FPreferredStyles)
            FPreferredStyles->SetValue({});
        FParentPreferredStyles = true;
        FAlignmentBaseline = abAuto;
        FDominantBaseline = dbAuto;
        FColorInterpolation = sciSRGB;
        FColorRendering = clrnAuto;
        FShapeRendering = srnAuto;
        FTextRendering = txrnAuto;
        FDirection = dirLeftToRight;
        FGlyphOrientationHorizontal = oh0Deg;
        FGlyphOrientationVertical = ovAuto;
        FWritingMode = wmLeftRight_TopBottom;
        FCursor = Qt::ArrowCursor;
        FFillRule = frNonZero;
        FClipRule = frNonZero;
        FClipRect = {};
        FOverflow = true;
        // Drops every URI reference at once, the clip path and all three markers included.
        FReferences.reset();
        FClippingChanged = true;
        MarkForResolution({true, true, true});
        if (FShape)
            FShape->Clear();
        FShapeCacheChanged = true;
    });
}

// Resolved brush, pen, font and clipping are marked stale here without a change event; the base
// Reset follows.
void TSVGGraphicElement::Reset()
{
    FBrushChanged = true;
    FPenChanged = true;
    FFontChanged = true;
    FClippingChanged = true;
    TSVGElement::Reset();
}

void TSVGGraphicElement::LoadFromXML(TXMLNode Node)
{
    // Attributes come before children, so a child reading its font size sees this element's size
    // as its parent's.
    ReadNode(Node, [&] {
        ReadAttributes(Node);
        ReadChildren(Node);
    });
}

void TSVGGraphicElement::SaveToXML(TXMLNode Node)
{
    // Written in the same order as read: attributes first, then one XML child per element.
    WriteNode(Node, [&] {
        WriteAttributes(Node);
        WriteChildren(Node);
    });
}

TSVGUnitFactors TSVGGraphicElement::GetUnitFactors() const
{
    // The base factors adjusted for this element's font size, which em-style units depend on.
    return SVGUnitFactorsForFontSize(TSVGElement::GetUnitFactors(), FontSize());
}

// --- Change marking ---

void TSVGGraphicElement::Changed()
{
    // The cached shape is marked stale before the base class reports the change.
    FShapeCacheChanged = true;
    TSVGElement::Changed();
}

void TSVGGraphicElement::EnabledChanged(bool /*Value*/)
{
    // Turning the element on or off changes how brush, pen and font resolve, so all three are
    // marked stale.
    FBrushChanged = true;
    FPenChanged = true;
    FFontChanged = true;
    Changed();
}

void TSVGGraphicElement::GraphicsObjectChanged(TObject* Sender)
{
    // Events raised by owned objects while the element is being destroyed are ignored.
    if (ElementState().Contains(esDestroying))
        return;
    // A change to the inherit set can affect all three objects. Example: a pen change marks only
    // the pen, and a style change marks none.
    const bool all = Sender == FInherits.get();
    MarkForResolution({all || Sender == FBrush.get(), all || Sender == FPen.get(), all || Sender == FFont.get()});
    Changed();
}

void TSVGGraphicElement::MarkForResolution(TResolveMarks Marks)
{
    // Flags are only ever set here and never cleared; resolving clears them.
    FBrushChanged = FBrushChanged || Marks.Brush;
    FPenChanged = FPenChanged || Marks.Pen;
    FFontChanged = FFontChanged || Marks.Font;
    // With no mark set there is nothing to pass on. While FStylingSelf is set, the marks stay on
    // this element and are not passed to its children.
    if ((!Marks.Brush && !Marks.Pen && !Marks.Font) || FStylingSelf)
        return;
    // Non-graphic children are skipped, and their own children are not reached either.
    for (TSVGElement* child : Items())
        if (TSVGGraphicElement* graphic = child->AsGraphicElement())
            graphic->MarkForResolution(Marks);
}

// --- Style lengths ---

void TSVGGraphicElement::WireStyleLength(TSVGStylePropertyLength& Length)
{
    // Connects a style length to this element: its inherited flag is read from and written to the
    // element's inherit set, its parent length comes from ParentStyleLength, changes go to
    // SubObjectChanged and unit factors come from GetUnitFactors.
    Length.OnGetInherited = [this](const TSVGStylePropertyLength* Sender, bool& Inherited) {
        Inherited = IsInherited(Sender->StyleProperty());
    };
    Length.OnSetInherited = [this](const TSVGStylePropertyLength* Sender, bool Inherited) {
        SetInheritedFlag(Sender->StyleProperty(), Inherited);
    };
    Length.OnGetParent = [this](const TSVGStylePropertyLength* Sender, TSVGStylePropertyLength*& Parent) {
        Parent = ParentStyleLength(*Sender);
    };
    Length.OnChange = [this](TObject* Sender) { SubObjectChanged(Sender); };
    Length.OnUnitFactors = [this](const TSVGLength*, TSVGUnitFactors& Factors) { Factors = GetUnitFactors(); };
}

// Returns the graphic parent's length for the same property, or null when there is no graphic
// parent or the property is not one of the four listed.
TSVGStylePropertyLength* TSVGGraphicElement::ParentStyleLength(const TSVGStylePropertyLength& Length) const
{
    const TSVGGraphicElement* parent = GetGraphicParent();
    if (!parent)
        return nullptr;
    switch (Length.StyleProperty()) {
    case ipKerning:
        return &parent->Kerning();
    case ipLetterSpacing:
        return &parent->LetterSpacing();
    case ipWordSpacing:
        return &parent->WordSpacing();
    case ipBaselineShift:
        return &parent->BaselineShift();
    default:
        return nullptr;
    }
}

QString TSVGGraphicElement::StylePropertyDefault(TSVGStyleProperty Property) const
{
    return SVGStylePropertyDefault(Property);
}

bool TSVGGraphicElement::IsNonDefaultValue(TSVGStyleProperty Property, QStringView Text) const
{
    // The texts are compared exactly, with no trimming or number parsing.
    return Text != StylePropertyDefault(Property);
}

float TSVGGraphicElement::GetX() const
{
    // X, Y, Width and Height give values in user units; the Raw getters return the stored number
    // without unit factors.
    return PositionValue(FX);
}

float TSVGGraphicElement::GetY() const
{
    return PositionValue(FY);
}

float TSVGGraphicElement::GetWidth() const
{
    return PositionValue(FWidth);
}

float TSVGGraphicElement::GetHeight() const
{
    return PositionValue(FHeight);
}

float TSVGGraphicElement::GetRawX() const
{
    return PositionRaw(FX);
}

float TSVGGraphicElement::GetRawY() const
{
    return PositionRaw(FY);
}

float TSVGGraphicElement::GetRawWidth() const
{
    return PositionRaw(FWidth);
}

float TSVGGraphicElement::GetRawHeight() const
{
    return PositionRaw(FHeight);
}

void TSVGGraphicElement::SetX(float Value)
{
    XLength().SetValue(Value);
}

void TSVGGraphicElement::SetY(float Value)
{
    YLength().SetValue(Value);
}

void TSVGGraphicElement::SetWidth(float Value)
{
    // Negative sizes are raised to zero, so SetWidth(-5) stores 0. X and Y are not clamped.
    WidthLength().SetValue(std::max(Value, 0.0f));
}

void TSVGGraphicElement::SetHeight(float Value)
{
    HeightLength().SetValue(std::max(Value, 0.0f));
}

// --- Children ---

void TSVGGraphicElement::UnknownElement(TXMLNode Node) const
{
    const TSVGDocument* document = ChildOwner();
    // An unknown element raises only when there is a document and it has not asked to skip unknown
    // XML.
    if (document && !document->Options().Contains(soSkipUnknownXML))
        throw ESVGException(messages::SVGUnknownElement, EnumName(Node.NodeType()), Node.LocalName());
}

// Returns -1 on every path here, and ReadChildren loads a child only for an index of 0 or more.
// Nodes without a local name are passed over. desc and title set text, while namedview,
// perspective and filter are passed over without error.
int TSVGGraphicElement::CreateChildElement(TXMLNode Node)
{
    const QString name = Node.LocalName();
    if (name.isEmpty())
        return -1;
    if (name == u"desc")
        Description().SetText(Node.Text());
    else if (name == u"title")
        SetTitle(Node.Text());
    else if (name != u"namedview" && name != u"perspective" && name != u"filter")
        UnknownElement(Node);
    return -1;
}

void TSVGGraphicElement::ReadChildren(TXMLNode Node)
{
    // The scope is entered before the early return, so an external entity still counts toward the
    // depth limits.
    const TEntityScope scope(Node);
    // External and undeclared entities have no content: nothing of them is read.
    if (Node.NodeType() == ntEntityRef && !Node.IsInternalEntity())
        return;
    // RemoveChild leaves the shared content of an entity alone.
    const bool consume = TSVGConsumedXML::Active();
    // The next sibling is taken before the current node can be removed below.
    for (TXMLNode child = Node.FirstChild(); !child.IsNull();) {
        TEntityScope::CountNode();
        const int index = CreateChildElement(child);
        if (index >= 0)
            Child(index)->LoadFromXML(child);
        const TXMLNode next = child.NextSibling();
        // Only nodes under this element are removed. Inside an entity reference, the node is left
        // in place, as the existing comment above says.
        if (consume)
            Node.RemoveChild(child);
        child = next;
    }
}

void TSVGGraphicElement::WriteChildren(TXMLNode Node)
{
    // Each child adds its own XML element in the SVG namespace and fills it.
    for (TSVGElement* child : Items())
        child->SaveToXML(Node.AddChild(child->SVGTypeName(), SVGNamespaceURI));
}

// --- Attributes ---

void TSVGGraphicElement::ReadAttributes(TXMLNode Node)
{
    // Presentation attributes are read before the style attribute, and FStyleAttributeProperties
    // records what the style attribute declared. Font size is read after both so it sees either
    // source, and positions follow so em-based values can use that size.
    TSVGElement::ReadAttributes(Node);
    FStyle->LoadFromXML(Node);
    FStyleAttributeProperties = FStyle->AddStyle(SVGReadAttribute(Node, QStringLiteral("style")));
    // What the style attribute declared is written back into it. The element's own set
    // takes it: the parent's (shared while ParentPreferredStyles) belongs to the others.
    if (!FStyleAttributeProperties.Empty()) {
        OwnPreferredStyles().SetValue(FStyleAttributeProperties);
        FParentPreferredStyles = false;
    }
    ReadFontSize();
    ReadPositionLength(Node, QStringLiteral("x"), FX, true);
    ReadPositionLength(Node, QStringLiteral("y"), FY, false);
    ReadPositionLength(Node, QStringLiteral("width"), FWidth, true);
    ReadPositionLength(Node, QStringLiteral("height"), FHeight, false);
    SetMatrix(SVGParseTransform(SVGReadAttribute(Node, QStringLiteral("transform"))));
}

void TSVGGraphicElement::ReadFontSize()
{
    // Reads font-size from the style, which by now holds both the attribute and the style
    // declaration.
    const QString text = FStyle->GetStyleProp(ipFontSize);
    // Without a size to read, an element without a font of its own keeps taking the
    // parent's size (FontSize) and needs none.
    if (text.isEmpty() && !FFont)
        return;
    TSVGFont& font = OwnFont();
    const TSVGGraphicElement* parent = GetGraphicParent();
    // With no graphic parent, the font's current size stands in for the parent size.
    const float parentSize = parent ? parent->FontSize() : font.Size();
    bool inherit = IsInherited(ipFontSize);
    TSVGUnit unit = suNone;
    // An inherited size is the parent's already now, so that "em" lengths read before
    // the font is resolved use it.
    const float size =
        SVGParseFontSize(text, inherit, unit, parentSize, GetUnitFactors(), inherit ? parentSize : font.Size());
    font.SetSize(size);
    // A preferred unit is recorded only for an own size with non-blank text; inherited sizes keep
    // the font's unit.
    if (!inherit && !SVGTrim(text).isEmpty())
        font.SetSizePreferredUnit(unit);
    SetInheritedFlag(ipFontSize, inherit);
}

void TSVGGraphicElement::WriteSizeAttributes(TXMLNode Node)
{
    // In compact export, a zero raw value is passed with the flag set to true.
    const bool compact = IsCompactExport();
    const QString format = NumberFormat();
    const auto write = [&](const QString& Name, const TSVGLength& Length) {
        SVGWriteAttribute(Node, Name, SVGLengthToStr(Length, format), Length.Raw() == 0 && compact);
    };
    const auto writePosition = [&](const QString& Name, const TPositionLength& Field) {
        // A field without a length is written as a unitless length made from its plain number.
        if (Field.Length)
            write(Name, *Field.Length);
        else
            write(Name, TSVGLength(Field.Plain, false, suNone));
    };
    writePosition(QStringLiteral("x"), FX);
    writePosition(QStringLiteral("y"), FY);
    writePosition(QStringLiteral("width"), FWidth);
    writePosition(QStringLiteral("height"), FHeight);
}

// --- x, y, width and height ---

TSVGLength& TSVGGraphicElement::PositionLength(TPositionLength& Field, bool Horizontal) const
{
    // The length is made once, from the plain number. From then on, Plain is no longer read by
    // PositionValue or PositionRaw.
    if (!Field.Length) {
        TSVGLength& length = ViewBoxLength(Field.Length, Horizontal);
        // The value it had as a number: nothing changes.
        const TQuietChanges quiet(length);
        length.SetRaw(Field.Plain);
    }
    return *Field.Length;
}

float TSVGGraphicElement::PositionValue(const TPositionLength& Field)
{
    // A plain number needs no unit factors: x, y, width and height are read for every
    // element on every paint.
    if (!Field.Length)
        return Field.Plain;
    const TSVGLength& length = *Field.Length;
    // A plain number returns its raw value, skipping unit factors; other lengths, such as "50%",
    // go through Value.
    return IsPlainNumber(length) ? length.Raw() : length.Value();
}

float TSVGGraphicElement::PositionRaw(const TPositionLength& Field)
{
    // Returns the number as stored, with no percentage or unit conversion.
    return Field.Length ? Field.Length->Raw() : Field.Plain;
}

void TSVGGraphicElement::ReadPositionLength(TXMLNode Node, const QString& Name, TPositionLength& Field,
                                            bool Horizontal)
{
    // An absent attribute reads as an empty one: neither changes the value. The text is
    // read in place: coordinates are most of a drawing's attributes.
    const QByteArray utf8 = Node.AttributeUtf8(Name);
    // An absent or empty attribute leaves both Plain and any length unchanged.
    if (utf8.isEmpty())
        return;
    const TWideText wide(utf8);
    const QStringView text = wide.View();
    // Once a length exists, all text is parsed into it, plain numbers included.
    if (Field.Length) {
        SVGParseLength(text, *Field.Length, 0, 1);
        return;
    }
    // Fast path: "12" sets Plain to 12 without creating a length object.
    if (float number = 0; SVGTryParsePlainNumber(text, number)) {
        Field.Plain = number;
        return;
    }
    // An unreadable text leaves the value as it was.
    TSVGLength read(Field.Plain, false, suNone);
    SVGParseLength(text, read, 0, 1);
    // A length that turns out to be a plain number still makes no object; "5%" creates the length
    // and copies the parsed value into it.
    if (IsPlainNumber(read))
        Field.Plain = read.Raw();
    else
        PositionLength(Field, Horizontal).Assign(&read);
}

void TSVGGraphicElement::AssignPositionLength(TPositionLength& Field, const TPositionLength& Source, bool Horizontal)
{
    // A source with a length makes one here. A plain source is written into an existing length, or
    // else into Plain.
    if (Source.Length)
        PositionLength(Field, Horizontal).Assign(Source.Length.get());
    else if (Field.Length) {
        const TSVGLength plain(Source.Plain, false, suNone);
        Field.Length->Assign(&plain);
    }
    else
        Field.Plain = Source.Plain;
}

QString TSVGGraphicElement::NumberFormat() const
{
    // Uses the owning document's format when there is one, and the default otherwise.
    return Owner() ? Owner()->FormatStr() : SVGDefaultFormatStr;
}

} // namespace velk
