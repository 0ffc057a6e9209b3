// TSVGGraphicElement: the drawing pipeline. Every element type reuses it and overrides
// only the steps that differ (geometry, bounds, view matrix). Geometry is taken into
// device space before it is drawn, and opacity is applied per paint operation (see
// docs/svg.md, "Drawing").

#include "svg/core/graphic_element.h"

#include "graphics/backend/bitmap_size.h"
#include "graphics/backend/brush.h"
#include "graphics/backend/canvas.h"
#include "graphics/backend/canvas_region.h"
#include "graphics/backend/font.h"
#include "graphics/backend/gp_color.h"
#include "graphics/backend/gp_exception.h"
#include "graphics/backend/gradient.h"
#include "graphics/backend/pen.h"
#include "graphics/backend/region.h"
#include "graphics/geometry/path_data.h"
#include "svg/core/device_geometry.h"
#include "svg/core/reference_guard.h"
#include "svg/document/document.h"
#include "svg/structure/view_box.h"
#include "svg/values/length.h"

#include <QImage>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace velk {

namespace {

// The thinnest stroke handed to the canvas: a width of 0 keeps a pen that draws
// (practically) nothing, where the backend would take 0 for a one-pixel hairline.
constexpr float MinStrokeWidth = 1e-12f;
// Dash lengths in pen widths: anything shorter is dropped by the stroker, caps included.
constexpr float MinDashLength = 1.0f / 64;
// The gap (in pen widths) that stands in for none: too short to show.
constexpr float MinGapLength = 1e-3f;

// SVG strokes in user space: the outline is made there and mapped by M. Under a
// similarity (rotation, reflection, uniform scale) that is the device-space stroke of the
// mapped path with the width scaled by the similarity's factor. Any other M (a skew, a
// non-uniform scale) shapes the nib: the canvas pen keeps the user width and takes M's
// linear part as its matrix. A singular M flattens the stroke to nothing.
struct TStrokeMapping {
    double Scale = 1;
    TMatrix Nib = IdentityMatrix;
};

TStrokeMapping StrokeMapping(const TMatrix& M)
{
    const double a = M.m11, b = M.m12, c = M.m21, d = M.m22;
    const double tolerance = 1e-6 * (std::abs(a) + std::abs(b) + std::abs(c) + std::abs(d));
    const bool similarity =
        std::abs(a - d) + std::abs(b + c) <= tolerance || std::abs(a + d) + std::abs(b - c) <= tolerance;
    if (similarity)
        return {std::hypot(a, b), IdentityMatrix};
    if (!QTransform(a, b, c, d, 0, 0).isInvertible())
        return {0, IdentityMatrix};
    TMatrix nib = IdentityMatrix;
    nib.m11 = M.m11;
    nib.m12 = M.m12;
    nib.m21 = M.m21;
    nib.m22 = M.m22;
    return {1, nib};
}

// The canvas's interpolation mode that samples images bilinearly.
constexpr std::uint8_t BilinearInterpolation = 3;

// Value as a float when it is one (finite, in range), else nothing usable: NaN.
float ToFiniteFloat(double Value)
{
    if (!std::isfinite(Value) || std::abs(Value) > std::numeric_limits<float>::max())
        return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(Value);
}

// The zeros of a dash pattern (in pen widths) arrive as the shortest length the SVG pen
// keeps, since the backend takes no zero. They get lengths that draw what a zero draws: a
// dash with caps MinDashLength (its caps then show: the dots of "0 n"), a gap
// MinGapLength. Each stand-in is centred on the zero it replaces, taken half from each
// neighbour, so that the pattern keeps its length and everything else its place; a zero
// gap at a corner thus lies across the corner, and neither dash is joined round it, as
// with a true zero ("n 0"). When entry 0 grows at its start, or the last entry into the
// next period, the offset follows. Flat dashes of no length draw nothing: left alone.
void StandInForZeros(std::vector<float>& Pattern, float& Offset, bool DashCaps)
{
    const std::size_t count = Pattern.size();
    const auto least = [&](std::size_t Index) {
        return Index % 2 == 1 ? MinGapLength : DashCaps ? MinDashLength : 0.0f;
    };
    for (std::size_t i = 0; i < count; ++i) {
        const float standIn = least(i);
        if (Pattern[i] >= standIn)
            continue;
        const float half = (standIn - Pattern[i]) / 2;
        const std::size_t previous = (i + count - 1) % count;
        const std::size_t next = (i + 1) % count;
        const bool room = previous == next ? Pattern[next] - 2 * half >= least(next)
                                           : Pattern[previous] - half >= least(previous) &&
                                                 Pattern[next] - half >= least(next);
        Pattern[i] = standIn;
        // Without room (a pattern of stand-ins) the pattern grows a little.
        if (!room)
            continue;
        Pattern[previous] -= half;
        Pattern[next] -= half;
        if (i == 0)
            Offset += half;
        if (i + 1 == count)
            Offset -= half;
    }
}

// The gradient of a gradient brush in grey (a paint server's device gradient, else the
// description).
void GrayGradient(TVelkGPBrush& Brush)
{
    if (const QGradient* device = Brush.DeviceGradient()) {
        QGradient gray = *device;
        QGradientStops stops = gray.stops();
        for (auto& stop : stops)
            stop.second = ToQColor(GrayColor(FromQColor(stop.second)));
        gray.setStops(stops);
        Brush.SetDeviceGradient(gray);
        return;
    }
    for (const auto& point : *Brush.Gradient()->Points())
        point->SetColor(GrayColor(point->Color()));
}

// Fills, then strokes, Path (the element's geometry in device space) with the canvas's
// brush and pen at the element's opacities. The brush and pen BeginDraw resolved give
// fill-opacity and stroke-opacity.
void FillAndStroke(const TSVGGraphicElement& Element, const TVelkGPPath& Path, TVelkGPCanvas& Canvas)
{
    const float opacity = Element.GetPaintOpacity();
    // BeginDraw resolved both: the rectangle is not used again.
    if (Canvas.Brush().Kind() != bkNone)
        Canvas.FillPath(Path, opacity * Element.PaintBrush(IdentityMatrix, {}).Opacity());
    if (Canvas.Pen().Kind() != bkNone)
        Canvas.DrawPath(Path, opacity * Element.PaintPen(IdentityMatrix, {}).Opacity());
}

// Brush made by the paint server URI names, for Element drawn through M; false (Brush
// left with the paint's fallback) when URI names none. A container paints nothing
// itself (its children make their own paint): it is served none.
bool ServePaint(TSVGGraphicElement& Element, const QString& URI, const TMatrix& M, TVelkGPBrush& Brush)
{
    if (URI.isEmpty())
        return false;
    const TSVGElementType type = Element.SVGType();
    if (SVGStructuralElementTypes.Contains(type) || type == etSwitch)
        return false;
    TSVGElement* server = Element.FindReferenced(URI);
    TSVGGraphicElement* graphic = server ? server->AsGraphicElement() : nullptr;
    return graphic && graphic->MakePaint(Element, M, Brush);
}

// The elements whose group layers are being drawn on this thread, innermost last.
thread_local std::vector<const TSVGGraphicElement*> LayerElements;

bool IsLayerElement(const TSVGGraphicElement* Element)
{
    return std::find(LayerElements.begin(), LayerElements.end(), Element) != LayerElements.end();
}

// Runs Action (which must not raise) when it leaves scope, also by an exception.
template <typename F>
class TOnExit {
public:
    explicit TOnExit(F Action) : FAction(std::move(Action)) {}
    ~TOnExit() { FAction(); }
    TOnExit(const TOnExit&) = delete;
    TOnExit& operator=(const TOnExit&) = delete;

private:
    F FAction;
};

} // namespace

// --- Bounds and visibility ---

bool TSVGGraphicElement::IsDisplayed() const
{
    return Display() && TSVGElement::IsDisplayed();
}

TRectF TSVGGraphicElement::GetBoundsRect() const
{
    const float x = GetX();
    const float y = GetY();
    return {x, y, x + GetWidth(), y + GetHeight()};
}

TRectF TSVGGraphicElement::GetBoundsRect(const TMatrix& aMatrix) const
{
    return TransformRectF(MatrixMultiply(FMatrix, aMatrix), GetBoundsRect());
}

// --- Drawing ---

void TSVGGraphicElement::Draw(TVelkGPCanvas& Canvas, const TRectF& aRect)
{
    Draw(GetViewMatrix(aRect), Canvas, aRect);
}

void TSVGGraphicElement::Draw(const TMatrix& aMatrix, TVelkGPCanvas& Canvas, const TRectF& aRect)
{
    if (IsDisplayed())
        DrawElement(aMatrix, Canvas, aRect);
}

void TSVGGraphicElement::Draw(const TMatrix& aMatrix, QPainter& Canvas, const TRect& aRect)
{
    TVelkGPCanvas canvas(Canvas);
    Draw(aMatrix, canvas, RectToRectF(aRect));
}

void TSVGGraphicElement::DrawElement(const TMatrix& aMatrix, TVelkGPCanvas& Canvas, const TRectF& aRect)
{
    const TMatrix M = MatrixMultiply(FMatrix, aMatrix);
    if (!IsFiniteMatrix(M))
        return;
    if (NeedsLayer() && DrawThroughLayer(aMatrix, Canvas, aRect))
        return;
    // The element may be drawn again from inside its own drawing (a paint server or
    // marker that refers back): each drawing keeps its own saved state.
    TVelkGPCanvasSaveState* const outerState = FCanvasState;
    const TOnExit keepOuterState([&] { FCanvasState = outerState; });
    FCanvasState = nullptr;
    try {
        BeginDraw(M, Canvas, aRect);
    } catch (...) {
        // What BeginDraw put onto the canvas goes; DoDrawn belongs to a drawing that began.
        if (FCanvasState)
            Canvas.RestoreState(FCanvasState);
        throw;
    }
    try {
        // A hidden element paints nothing itself; its children decide for themselves.
        if (Visible())
            DrawShape(M, Canvas, aRect);
        DrawChildren(M, Canvas, aRect);
    } catch (...) {
        EndDraw(M, Canvas, aRect);
        throw;
    }
    EndDraw(M, Canvas, aRect);
}

int TSVGGraphicElement::PaintCount(int Limit)
{
    int count = 0;
    if (Visible() && GetShape().Count() > 0) {
        count = int(PaintsFill()) + int(PaintsStroke());
        // Markers draw over the shape (and their content may overlap itself).
        const TSVGElementType type = SVGType();
        if ((type == etPath || type == etLine || type == etPolyline || type == etPolygon) &&
            !(MarkerStartURI().isEmpty() && MarkerMidURI().isEmpty() && MarkerEndURI().isEmpty()))
            count += 2;
    }
    for (TSVGElement* child : Items()) {
        if (count >= Limit)
            break;
        if (TSVGGraphicElement* graphic = child->AsGraphicElement(); graphic && graphic->IsDisplayed())
            count += graphic->PaintCount(Limit - count);
    }
    return count;
}

bool TSVGGraphicElement::PaintsFill() const
{
    const TSVGGraphicElement* element = this;
    while (element->IsInherited(ipFill) && element->GetGraphicParent())
        element = element->GetGraphicParent();
    return element->StoredBrush().Kind() != bkNone;
}

bool TSVGGraphicElement::PaintsStroke() const
{
    const TSVGGraphicElement* element = this;
    while (element->IsInherited(ipStroke) && element->GetGraphicParent())
        element = element->GetGraphicParent();
    return element->StoredPen().Kind() != bkNone;
}

float TSVGGraphicElement::GetPaintOpacity() const
{
    float opacity = 1;
    for (const TSVGGraphicElement* element = this; element && !IsLayerElement(element);
         element = element->GetGraphicParent())
        opacity *= element->Opacity();
    return opacity;
}

bool TSVGGraphicElement::NeedsLayer()
{
    const float opacity = Opacity();
    return opacity > 0 && opacity < 1 && !IsLayerElement(this) && PaintCount(2) >= 2;
}

bool TSVGGraphicElement::DrawThroughLayer(const TMatrix& aMatrix, TVelkGPCanvas& Canvas, const TRectF& aRect)
{
    const std::optional<TRectF> visible = Canvas.VisibleWorldBounds();
    if (!visible)
        return false;
    // Whole pixels, so that the layer lands on the canvas's pixels unresampled.
    const double left = std::floor(visible->Left);
    const double top = std::floor(visible->Top);
    const double width = std::ceil(visible->Right) - left;
    const double height = std::ceil(visible->Bottom) - top;
    if (!(width > 0 && height > 0))
        return true;
    QSize size;
    try {
        size = CheckedBitmapSize(width, height);
    } catch (const EGDIPException&) {
        return false;
    }
    QImage layer(size, QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull())
        return false;
    layer.fill(Qt::transparent);
    const float opacity = GetPaintOpacity();
    {
        TVelkGPCanvas layerCanvas(layer);
        const TMatrix shift = CreateTranslationMatrix(float(-left), float(-top));
        const TRectF shiftedRect = {aRect.Left - float(left), aRect.Top - float(top), aRect.Right - float(left),
                                    aRect.Bottom - float(top)};
        LayerElements.push_back(this);
        const TOnExit leaveLayer([] { LayerElements.pop_back(); });
        DrawElement(MatrixMultiply(aMatrix, shift), layerCanvas, shiftedRect);
    }
    const float right = float(left + size.width());
    const float bottom = float(top + size.height());
    Canvas.DrawBitmap(layer, {0, 0, float(size.width()), float(size.height())},
                      {float(left), float(top), right, bottom}, opacity, true);
    return true;
}

void TSVGGraphicElement::BeginDraw(const TMatrix& M, TVelkGPCanvas& Canvas, const TRectF& aRect)
{
    FCanvasState = Canvas.SaveState();
    const TSVGBrush& fill = PaintBrush(IdentityMatrix, {});
    Canvas.SetBrush(fill);
    ServePaint(*this, fill.URI(), M, Canvas.Brush());
    PreparePen(Canvas, M, VectorEffect() != veNonScalingStroke);
    bool tiled = Canvas.Brush().Kind() == bkBitmap;
    if (const QString& stroke = PaintPen(IdentityMatrix, {}).URI(); !stroke.isEmpty()) {
        TVelkGPPen& pen = Canvas.Pen();
        if (ServePaint(*this, stroke, M, pen.Brush())) {
            const TVelkGPBrush& brush = pen.Brush();
            pen.SetKind(brush.Kind());
            // A solid stroke draws with the pen's own colour.
            if (brush.Kind() == bkSolid)
                pen.SetColor(brush.Color());
            tiled = tiled || brush.Kind() == bkBitmap;
        }
    }
    // A pattern's tile has device resolution, but a turned or skewed one is sampled
    // between pixels: smoothly, so that its edges neither step nor open seams.
    if (tiled)
        Canvas.SetInterpolationMode(BilinearInterpolation);
    Canvas.SetFont(PaintFont());
    if (!IsEnabled())
        DrawDisabled(M, Canvas, aRect);
    // Text is filled with the fill.
    Canvas.Font().SetBrush(Canvas.Brush());

    // The document's defaults apply to the document too (it owns its children, not
    // itself): its drawing state is then the one its children draw in, and restoring it
    // after each child changes nothing.
    const TSVGDocument* owner = ChildOwner();
    TSVGColorRendering colorRendering = ColorRendering();
    TSVGColorInterpolation colorInterpolation = ColorInterpolation();
    if (owner && colorRendering != clrnOptimizeSpeed && colorRendering != clrnOptimizeQuality) {
        colorRendering = owner->DefaultColorRendering();
        if (colorInterpolation != sciSRGB && colorInterpolation != sciLinearRGB)
            colorInterpolation = owner->DefaultColorInterpolation();
    }
    Canvas.SetCompositingQuality(ColorRenderingToCompositingQuality(colorRendering, colorInterpolation));

    // A canvas that cannot paint keeps its mode: hit tests and measuring do not need it.
    Canvas.TrySmoothingMode(SmoothingMode());

    TSVGTextRendering textRendering = TextRendering();
    if (owner && (textRendering == txrnNone || textRendering == txrnAuto))
        textRendering = owner->DefaultTextRendering();
    Canvas.SetTextRenderingHint(TextRenderingToHint(textRendering));

    ApplyClipPath(M, Canvas, aRect);
    DoDrawing(M, Canvas, aRect);
}

bool TSVGGraphicElement::DrawShape(const TMatrix& M, TVelkGPCanvas& Canvas, const TRectF& aRect)
{
    const TVelkGPPath& shape = GetShape();
    if (shape.Count() == 0)
        return false;
    FillAndStrokePath(shape, M, aRect, Canvas);
    return true;
}

void TSVGGraphicElement::DrawChildren(const TMatrix& M, TVelkGPCanvas& Canvas, const TRectF& aRect)
{
    for (TSVGElement* child : Items())
        if (TSVGGraphicElement* graphic = child->AsGraphicElement())
            graphic->Draw(M, Canvas, aRect);
}

void TSVGGraphicElement::EndDraw(const TMatrix& M, TVelkGPCanvas& Canvas, const TRectF& aRect)
{
    try {
        DoDrawn(M, Canvas, aRect);
    } catch (...) {
        Canvas.RestoreState(FCanvasState);
        throw;
    }
    Canvas.RestoreState(FCanvasState);
}

void TSVGGraphicElement::FillAndStrokePath(const TVelkGPPath& Path, const TMatrix& M, const TRectF& /*Rect*/,
                                           TVelkGPCanvas& Canvas)
{
    const TSVGFillRule rule = FillRule();
    // The element's own shape painted again through the same matrix, unchanged: its
    // device geometry is kept from the second paint on and drawn as it is. A document
    // painted once (a file rendered to an image) keeps only the matrix.
    if (&Path == FShape.get()) {
        if (!FDeviceShape || FDeviceShape->Matrix != M || FDeviceShape->Rule != rule) {
            FDeviceShape = std::make_unique<TDeviceShape>(TDeviceShape{M, rule, nullptr, false});
        } else if (!FDeviceShape->Path) {
            FDeviceShape->Path = Path.Clone(nullptr);
            FDeviceShape->Drawable = SVGToDeviceSpace(*FDeviceShape->Path, rule, M);
        }
        if (const TVelkGPPath* device = FDeviceShape->Path.get()) {
            if (FDeviceShape->Drawable) {
                FillAndStroke(*this, *device, Canvas);
                FDeviceShape->Path->ReleaseHandle();
            }
            return;
        }
    }
    const std::unique_ptr<TVelkGPPath> path = Path.Clone(nullptr);
    if (SVGToDeviceSpace(*path, rule, M))
        FillAndStroke(*this, *path, Canvas);
}

void TSVGGraphicElement::FillAndStrokePathData(const TVelkPathData& PathData, const TMatrix& M, const TRectF& /*Rect*/,
                                               TVelkGPCanvas& Canvas)
{
    TVelkGPPath path;
    path.Assign(&PathData);
    if (SVGToDeviceSpace(path, FillRule(), M))
        FillAndStroke(*this, path, Canvas);
}

double TSVGGraphicElement::StrokePercentBase()
{
    // The nearest view box's normalised diagonal; without a view box the fraction itself
    // is the value.
    const TSVGCustomViewBox* viewBox = GetNearestViewBox();
    return viewBox ? SVGNormalizedDiagonal(viewBox->ViewBox().Width(), viewBox->ViewBox().Height()) : 1.0;
}

double TSVGGraphicElement::UserStrokeWidth()
{
    const TSVGPen& pen = PaintPen(IdentityMatrix, {});
    return pen.ThicknessIsPercent() ? StrokePercentBase() * pen.Thickness() : pen.Thickness();
}

void TSVGGraphicElement::PreparePen(TVelkGPCanvas& Canvas, const TMatrix& M, bool ScaleStroke)
{
    const TSVGPen& pen = PaintPen(IdentityMatrix, {});
    Canvas.SetPen(pen);
    TVelkGPPen& canvasPen = Canvas.Pen();

    const double width = pen.ThicknessIsPercent() ? StrokePercentBase() * pen.Thickness() : canvasPen.Thickness();
    const TStrokeMapping mapping = ScaleStroke ? StrokeMapping(M) : TStrokeMapping{};
    const double scale = mapping.Scale;
    // NaN, infinities and widths beyond the float range stroke as thinly as 0.
    float strokeWidth = ToFiniteFloat(width * scale);
    if (!(strokeWidth >= MinStrokeWidth))
        strokeWidth = MinStrokeWidth;
    canvasPen.SetThickness(strokeWidth);
    canvasPen.SetMatrix(mapping.Nib);
    // SVG bevels a miter beyond the limit, which the backend calls a clipped miter (its
    // plain miter is cut off at the limit instead).
    if (canvasPen.Join() == sjMiter)
        canvasPen.SetJoin(sjMiterClipped);

    // The element's dashes are user units; the canvas measures them in pen widths.
    if (canvasPen.Kind() == bkNone || canvasPen.Dash() != sdCustom)
        return;
    const auto userDiagonal = static_cast<float>(StrokePercentBase());
    std::vector<float> dashes = pen.UserDashArray(userDiagonal);
    for (float& dash : dashes) {
        dash = ToFiniteFloat(dash * scale / strokeWidth);
        // A pattern that collapsed (a zero scale) or overflowed has no dashes to keep.
        if (!(dash > 0)) {
            canvasPen.SetDash(sdSolid);
            return;
        }
    }
    float offset = ToFiniteFloat(pen.UserDashOffset(userDiagonal) * scale / strokeWidth);
    if (!std::isfinite(offset))
        offset = 0;
    StandInForZeros(dashes, offset, canvasPen.DashCap() != dcFlat);
    canvasPen.SetCustomDash(dashes, offset);
}

TRectF TSVGGraphicElement::ObjectBoundingBox()
{
    const TVelkGPPath& shape = GetShape();
    return shape.Count() > 0 ? shape.GetBounds() : GetBoundsRect();
}

bool TSVGGraphicElement::MakePaint(TSVGGraphicElement& /*Referrer*/, const TMatrix& /*M*/,
                                   TVelkGPBrush& /*Brush*/)
{
    return false;
}

// --- Disabled look ---

void TSVGGraphicElement::DrawDisabled(const TMatrix& M, TVelkGPCanvas& Canvas, const TRectF& aRect)
{
    TMatrix matrix = M;
    TRectF rect = aRect;
    if (!DoDisableAppearance(matrix, Canvas, rect))
        return;
    TVelkGPBrush& brush = Canvas.Brush();
    brush.SetColor(GrayColor(brush.Color()));
    if (brush.Kind() == bkGradient)
        GrayGradient(brush);
    TVelkGPPen& pen = Canvas.Pen();
    pen.SetColor(GrayColor(pen.Color()));
    if (pen.HasBrush() && pen.Brush().Kind() == bkGradient)
        GrayGradient(pen.Brush());
}

// --- Owner events ---

void TSVGGraphicElement::DoDrawing(const TMatrix& M, TVelkGPCanvas& Canvas, const TRectF& aRect)
{
    if (TSVGDocument* owner = Owner(); owner && owner->OnDrawing)
        owner->OnDrawing(this, M, Canvas, aRect);
}

void TSVGGraphicElement::DoDrawn(const TMatrix& M, TVelkGPCanvas& Canvas, const TRectF& aRect)
{
    if (TSVGDocument* owner = Owner(); owner && owner->OnDrawn)
        owner->OnDrawn(this, M, Canvas, aRect);
}

bool TSVGGraphicElement::DoDisableAppearance(TMatrix& M, TVelkGPCanvas& Canvas, TRectF& aRect)
{
    bool doDefault = true;
    if (TSVGDocument* owner = Owner(); owner && owner->OnDisableAppearance)
        owner->OnDisableAppearance(this, M, Canvas, aRect, doDefault);
    return doDefault;
}

// --- Geometry cache ---

TVelkGPPath& TSVGGraphicElement::ShapePath() const
{
    if (!FShape)
        FShape = std::make_unique<TVelkGPPath>();
    return *FShape;
}

TVelkGPPath& TSVGGraphicElement::GetShape()
{
    // A shape made again leaves the device geometry of the old one behind.
    if (FShapeCacheChanged)
        FDeviceShape.reset();
    FShapeCacheChanged = false;
    return ShapePath();
}

// --- Clipping ---

TSVGGraphicElement* TSVGGraphicElement::ClipURIElement() const
{
    if (IsInherited(ipClipPath))
        if (const TSVGGraphicElement* parent = GetGraphicParent())
            return parent->ClipURIElement();
    TSVGElement* element = FindReferenced(ClipURI());
    return element && element->SVGType() == etClipPath ? element->AsGraphicElement() : nullptr;
}

bool TSVGGraphicElement::ClipPathRegion(TVelkGPRegion& Region, const TMatrix& M, const TRectF& aRect)
{
    const TSVGDocument* owner = Owner();
    if (!owner || !owner->Options().Contains(soApplyClipping))
        return false;
    TSVGGraphicElement* clipPath = ClipURIElement();
    if (!clipPath)
        return false;
    clipPath->IntersectClipRegion(Region, *this, M, aRect);
    return true;
}

void TSVGGraphicElement::ApplyClipPath(const TMatrix& M, TVelkGPCanvas& Canvas, const TRectF& aRect)
{
    if (!ClipURIElement())
        return;
    TVelkGPRegion region(&Canvas);
    if (ClipPathRegion(region, M, aRect))
        Canvas.ClipRegion().Combine(region, cmIntersect);
}

void TSVGGraphicElement::IntersectClipRegion(TVelkGPRegion& Region, TSVGGraphicElement& /*Referrer*/,
                                             const TMatrix& M, const TRectF& aRect)
{
    // A reference back to a clip path being followed is skipped.
    const TSVGReferenceGuard guard(*this);
    if (!guard.Entered())
        return;
    TVelkGPRegion area(Region.Owner());
    area.Clear();
    AddClipContent(area, MatrixMultiply(FMatrix, M), aRect);
    Region.Combine(area, cmIntersect);
}

bool TSVGGraphicElement::AddToClipRegion(TVelkGPRegion& Region, const TMatrix& aMatrix, const TRectF& aRect)
{
    if (!IsEnabled())
        return false;
    const TMatrix M = MatrixMultiply(FMatrix, aMatrix);
    if (!IsFiniteMatrix(M))
        return false;
    if (!ClipURIElement()) {
        AddClipContent(Region, M, aRect);
        return true;
    }
    // A clip-path of its own cuts the element's contribution down first.
    TVelkGPRegion own(Region.Owner());
    own.Clear();
    AddClipContent(own, M, aRect);
    ClipPathRegion(own, M, aRect);
    Region.Combine(own, cmUnion);
    return true;
}

void TSVGGraphicElement::AddClipContent(TVelkGPRegion& Region, const TMatrix& M, const TRectF& aRect)
{
    const TVelkGPPath& shape = GetShape();
    if (shape.Count() > 0) {
        const std::unique_ptr<TVelkGPPath> path = shape.Clone(nullptr);
        if (SVGToDeviceSpace(*path, ClipRule(), M))
            Region.Combine(*path, cmUnion);
    }
    // What would not be painted does not clip either.
    for (TSVGElement* child : Items())
        if (TSVGGraphicElement* graphic = child->AsGraphicElement();
            graphic && graphic->Visible() && graphic->IsDisplayed())
            graphic->AddToClipRegion(Region, M, aRect);
}

// --- Rendering hints ---

std::uint8_t TSVGGraphicElement::SmoothingMode()
{
    TSVGShapeRendering shapeRendering = ShapeRendering();
    if (const TSVGDocument* owner = ChildOwner(); owner && (shapeRendering == srnNone || shapeRendering == srnAuto))
        shapeRendering = owner->DefaultShapeRendering();
    return ShapeRenderingToSmoothingMode(shapeRendering);
}

std::uint8_t TSVGGraphicElement::ShapeRenderingToSmoothingMode(TSVGShapeRendering Value)
{
    switch (Value) {
    case srnAuto:
        return 0; // default
    case srnOptimizeSpeed:
        return 1; // high speed
    case srnCrispEdges:
        return 3; // none: SVG wants crisp edges unsmoothed
    case srnGeometricPrecision:
    case srnNone:
        break;
    }
    return 5; // anti-alias 8x8
}

TVelkGPTextRenderingHint TSVGGraphicElement::TextRenderingToHint(TSVGTextRendering Value)
{
    switch (Value) {
    case txrnAuto:
        return trhSystemDefault;
    case txrnOptimizeSpeed:
        return trhSingleBitPerPixel;
    case txrnOptimizeLegibility:
        return trhAntiAlias;
    case txrnGeometricPrecision:
    case txrnNone:
        break;
    }
    return trhAntiAliasGridFit;
}

std::uint8_t TSVGGraphicElement::ColorRenderingToCompositingQuality(TSVGColorRendering Rendering,
                                                                    TSVGColorInterpolation Interpolation)
{
    if (Rendering == clrnOptimizeSpeed)
        return 1; // high speed
    if (Rendering == clrnOptimizeQuality)
        return 2; // high quality
    if (Interpolation == sciSRGB)
        return 3; // gamma corrected
    if (Interpolation == sciLinearRGB)
        return 4; // assume linear
    return 0;     // default
}

} // namespace velk
