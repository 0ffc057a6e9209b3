/*
 * Implements the path element around an owned TVelkPathData. The constructor wires the data's
 * OnChanged to GraphicsObjectChanged, so edits of the data reach the element. Each Changed draws a
 * fresh stamp from a process-wide atomic counter and, unless the element is being destroyed,
 * notifies listeners. The author's pathLength sits in a mutable field, where -1 means none;
 * PathLength fills it lazily from the data's geometric length. Drawing, hit testing and the
 * backend shape all work from the same data, and the path-marker helpers place the markers.
 */
#include "svg/shapes/path_element.h"

#include "platform/float_format.h"
#include "svg/document/document.h"
#include "svg/painting/marker.h"
#include "svg/values/number_lists.h"
#include "svg/values/xml_attributes.h"

#include <algorithm>
#include <atomic>

namespace velk {

const TClassInfo& TSVGPath::StaticClass()
{
    static const TClassInfo info(QStringLiteral("TSVGPath"), &TSVGGraphicElement::StaticClass(),
                                 &CreateInstance<TSVGPath>,
                                 TPublished<TSVGPath>()
                                     .Object(QStringLiteral("Data"), [](const TSVGPath& e) { return &e.Data(); })
                                     .Take());
    return info;
}

namespace {

// All paths share this counter and it is incremented atomically, so each call returns a value no
// earlier call returned; the first is 1.
std::uint64_t NextChangeStamp()
{
    static std::atomic<std::uint64_t> stamp{0};
    return ++stamp;
}

} // namespace

TSVGPath::TSVGPath(TSVGDocument* aOwner)
    : TSVGGraphicElement(aOwner), FData(std::make_unique<TVelkPathData>()), FChangeStamp(NextChangeStamp())
{
    // The handler captures this, so it must not outlive the element; the destructor unhooks it.
    FData->OnChanged = [this](TObject* Sender) { GraphicsObjectChanged(Sender); };
}

TSVGPath::~TSVGPath()
{
    // The data goes first and tells nobody.
    FData->OnChanged = nullptr;
}

std::unique_ptr<TSVGElement> TSVGPath::Create(TSVGDocument* aOwner) const
{
    return std::make_unique<TSVGPath>(aOwner);
}

void TSVGPath::Changed()
{
    // The stamp is renewed before the base's Changed, so anything the base triggers already sees
    // the new value.
    FChangeStamp = NextChangeStamp();
    TSVGGraphicElement::Changed();
    if (!ElementState().Contains(esDestroying))
        NotifyListeners(0);
}

void TSVGPath::AssignProperties(const TPersistent* Source)
{
    // Copying a path onto itself skips the data copy; pathLength is not copied here.
    if (const auto* source = dynamic_cast<const TSVGPath*>(Source); source && source != this)
        FData->Assign(source->FData.get());
    TSVGGraphicElement::AssignProperties(Source);
}

void TSVGPath::Clear()
{
    WithinUpdate(*this, [this] {
        TSVGGraphicElement::Clear();
        FData->Clear();
        // pathLength goes back to none as well, so a later PathLength computes the length from the
        // cleared data.
        FPathLength = NoPathLength;
    });
}

void TSVGPath::SetData(const TVelkPathData& Value)
{
    FData->Assign(&Value);
}

double TSVGPath::PathLength() const
{
    // The computed length is cached in the mutable field, so from then on WriteAttributes writes
    // it as pathLength.
    if (FPathLength == NoPathLength)
        FPathLength = FData->GetLength();
    return FPathLength;
}

double TSVGPath::LengthRatio() const
{
    const double length = FData->GetLength();
    // The check guards the division. With pathLength 100 on a path 50 long, the ratio is 2.
    return length == 0 ? 0 : PathLength() / length;
}

TRectF TSVGPath::GetBoundsRect() const
{
    return FData->GetBounds();
}

TRectF TSVGPath::GetBoundsRect(const TMatrix& aMatrix) const
{
    // The element's own matrix is applied before aMatrix.
    return TransformRectBoundsF(MatrixMultiply(Matrix(), aMatrix), FData->GetBounds());
}

void TSVGPath::ReadAttributes(TXMLNode Node)
{
    TSVGGraphicElement::ReadAttributes(Node);
    FData->SetData(SVGReadAttribute(Node, QStringLiteral("d")));
    bool inherit = false;
    // A missing or unreadable value yields -1 cast to float, which equals NoPathLength. The
    // inherit flag is filled in but not used.
    FPathLength = SVGParseNumber(SVGReadAttribute(Node, QStringLiteral("pathLength")), inherit,
                                 static_cast<float>(NoPathLength));
}

void TSVGPath::WriteAttributes(TXMLNode Node)
{
    TSVGGraphicElement::WriteAttributes(Node);
    const bool hasData = FData->Count() > 0;
    // The owner's format is set on the data before d is serialized.
    if (hasData)
        if (const TSVGDocument* document = Owner())
            FData->SetFormatStr(document->FormatStr());
    SVGWriteAttribute(Node, QStringLiteral("d"), hasData ? FData->GetData() : QString(), !hasData);
    const bool hasLength = FPathLength != NoPathLength;
    SVGWriteAttribute(Node, QStringLiteral("pathLength"),
                      hasLength ? FormatFloat(FData->FormatStr(), FPathLength) : QString(), !hasLength);
}

bool TSVGPath::DrawShape(const TMatrix& M, TVelkGPCanvas& Canvas, const TRectF& aRect)
{
    if (FData->Count() == 0)
        return false;
    TSVGGraphicElement::DrawShape(M, Canvas, aRect);
    // The result is true whenever there is data, whatever the base's drawing returned.
    SVGDrawPathMarkers(*this, *FData, M, Canvas, aRect);
    return true;
}

TSVGGraphicElement* TSVGPath::HitTestSelf(const TMatrix& M, TVelkGPCanvas& Canvas, TSVGFindOptions Options,
                                          const TRectF& aRect, const TPointF& Pt)
{
    if (TSVGGraphicElement* found = SVGPathMarkersAtPos(*this, *FData, M, Canvas, Pt, aRect, Options))
        return found;
    return TSVGGraphicElement::HitTestSelf(M, Canvas, Options, aRect, Pt);
}

TVelkGPPath& TSVGPath::GetShape()
{
    // The backend path is copied from the data only when the cache is flagged.
    if (ShapeCacheChanged())
        ShapePath().Assign(FData.get());
    return TSVGGraphicElement::GetShape();
}

} // namespace velk
