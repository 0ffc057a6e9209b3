/*
 * Shows an SVG document, or one graphic element of it chosen by ID, in a widget over what lies
 * below, in one of several wrap modes. The control registers as a viewer of a TVelkSVGDocument and
 * watches the component's destruction. On each document change it finds the root again, re-renders
 * and repaints. When buffered (by choice, or because opacity or tiling need it), the picture is
 * rendered into a bitmap sized for the wrap mode and the device pixel ratio, and painting draws
 * that bitmap. Otherwise the element is drawn directly on each paint. Mouse moves and releases map
 * the pointer back through the control's matrix to find the element under it.
 */
#include "controls/svg_image.h"

#include "controls/handler_guard.h"
#include "controls/svg_document_component.h"
#include "graphics/backend/bitmap.h"
#include "graphics/backend/bitmap_size.h"
#include "graphics/backend/canvas.h"
#include "graphics/backend/qt_conversions.h"
#include "platform/numbers.h"
#include "svg/core/graphic_element.h"
#include "svg/document/wrapped_drawing.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace velk {

namespace {

// The pixel size of a bitmap of logical size Size at Ratio pixels per unit, and the
// ratio that is left once the backend's limits on a side and on the area are kept.
struct TPixelSize {
    std::int32_t Width;
    std::int32_t Height;
    float Ratio;
};

// Scales the logical size by Ratio, then shrinks it by one factor, cut, so that the longer side
// stays within MaxBitmapSide and the area within MaxBitmapPixels. The area test uses the size
// already cut by the side test. Both sides share cut, so the aspect is kept, and each side is at
// least one pixel. Example with no limit reached: 300 by 200 at ratio 2 gives 600 by 400 and ratio
// 2.
TPixelSize PixelSizeFor(const TSizeF& Size, qreal Ratio)
{
    const double w = double(Size.Width) * Ratio;
    const double h = double(Size.Height) * Ratio;
    double cut = 1;
    if (const double side = std::max(w, h); side > MaxBitmapSide)
        cut = MaxBitmapSide / side;
    if (const double area = w * h * cut * cut; area > double(MaxBitmapPixels))
        cut *= std::sqrt(double(MaxBitmapPixels) / area);
    const double ratio = Ratio * cut;
    // Round, as the bitmap of the logical size is rounded; a cut size rounds down so
    // that it stays inside the limits.
    const auto side = [&](double logical) {
        const double pixels = logical * ratio;
        return std::max<std::int32_t>(1, cut < 1 ? Trunc<std::int32_t>(pixels) : Round<std::int32_t>(pixels));
    };
    return {side(Size.Width), side(Size.Height), static_cast<float>(ratio)};
}

} // namespace

TVelkSVGImage::TVelkSVGImage(QWidget* Parent)
    : TVelkCustomTransparentGraphicControl(Parent), FTransform(std::make_unique<TVelkTransform>())
{
    FTransform->OnChanged = [this](TObject*) { TransformChanged(); };
    FTransform->OnGetShapeRect = [this](TObject*, TRectF& aRect) {
        aRect = {0, 0, static_cast<float>(width()), static_cast<float>(height())};
    };
    resize(100, 100);
    SetInterceptMouse(true);
    FDefaultCursor = cursor();
}

TVelkSVGImage::~TVelkSVGImage()
{
    // Unregisters from the component and disconnects the destroyed watch while the control is
    // whole, so the component cannot call DocumentChanged on it during teardown.
    SetSVGDocument(nullptr);
    FTransform->OnChanged = nullptr;
    FTransform->OnGetShapeRect = nullptr;
}

void TVelkSVGImage::SetSVGDocument(TVelkSVGDocument* Value)
{
    if (Value == FSVGDocument)
        return;
    if (FSVGDocument) {
        QObject::disconnect(FDocumentWatch);
        FSVGDocument->Viewers().Remove(this);
    }
    FSVGDocument = Value;
    FSVGRoot = FindSVGRoot();
    if (Value) {
        Value->Viewers().Add(this);
        FDocumentWatch = connect(Value, &QObject::destroyed, this, [this] { DocumentDestroyed(); });
    }
    UpdateBitmap();
    update();
}

void TVelkSVGImage::DocumentDestroyed()
{
    // The component is gone (with its document): forget both without touching them.
    FSVGDocument = nullptr;
    FSVGRoot = nullptr;
    // The bitmap goes too, since it shows the old document.
    FBitmap.reset();
    update();
}

void TVelkSVGImage::SetSVGRootID(const QString& Value)
{
    if (Value == FSVGRootID)
        return;
    FSVGRootID = Value;
    FSVGRoot = FindSVGRoot();
    UpdateBitmap();
    update();
}

void TVelkSVGImage::SetWrapMode(TSVGImageWrapMode Value)
{
    if (Value == FWrapMode)
        return;
    FWrapMode = Value;
    UpdateBitmap();
    update();
}

QString TVelkSVGImage::WrapModeName() const
{
    return EnumName(FWrapMode);
}

void TVelkSVGImage::SetWrapModeName(const QString& Value)
{
    if (const std::optional<TSVGImageWrapMode> mode = EnumFromName<TSVGImageWrapMode>(Value))
        SetWrapMode(*mode);
}

void TVelkSVGImage::SetScaleOriginal(float Value)
{
    if (Value == FScaleOriginal)
        return;
    // Also a NaN ends at the lower bound.
    FScaleOriginal = Value >= 100 ? 100.0f : (Value > 0 ? Value : 0.01f);
    UpdateBitmap();
    update();
}

void TVelkSVGImage::SetBuffered(bool Value)
{
    if (Value == FBuffered)
        return;
    FBuffered = Value;
    // Turning buffering off keeps the bitmap, since opacity or tiling may still need it. Turning
    // it on renders one now.
    if (Value)
        UpdateBitmap();
    update();
}

void TVelkSVGImage::SetOpacity(float Value)
{
    if (Value == FOpacity)
        return;
    FOpacity = Value;
    // Only a repaint, because the opacity is applied when the bitmap is drawn.
    update();
}

void TVelkSVGImage::SetCursorTracking(bool Value)
{
    FCursorTracking = Value;
    // Moves without a button pressed reach the control only with mouse tracking.
    setMouseTracking(Value);
    if (!Value && cursor().shape() != FDefaultCursor.shape()) {
        // The flag marks this setCursor as the control's own, so event() does not take it as the
        // new default cursor.
        FTrackingCursor = true;
        setCursor(FDefaultCursor);
        FTrackingCursor = false;
    }
}

TMatrix TVelkSVGImage::GetAbsoluteMatrix() const
{
    // dynamic_cast because the parent widget need not implement the interface. With nested
    // controls, each level multiplies in its parent's absolute matrix.
    if (const auto* parent = dynamic_cast<const IVelkGPControl*>(parentWidget()))
        return MatrixMultiply(GetMatrix(), parent->GetAbsoluteMatrix());
    return GetMatrix();
}

void TVelkSVGImage::DocumentChanged(TVelkSVGDocument*)
{
    SVGChanged();
}

void TVelkSVGImage::SVGChanged()
{
    FSVGRoot = FindSVGRoot();
    UpdateBitmap();
    update();
}

void TVelkSVGImage::TransformChanged()
{
    update();
}

TSVGGraphicElement* TVelkSVGImage::FindSVGRoot() const
{
    if (!FSVGDocument)
        return nullptr;
    TSVGDocument& document = FSVGDocument->SVG();
    // An empty ID makes the whole document the root. An ID that is not found, or that names a
    // non-graphic element, gives null.
    if (FSVGRootID.isEmpty())
        return &document;
    TSVGElement* element = nullptr;
    if (!document.FindID(FSVGRootID, element))
        return nullptr;
    return dynamic_cast<TSVGGraphicElement*>(element);
}

bool TVelkSVGImage::IsBuffered() const
{
    return FBuffered || FOpacity < 1 || FWrapMode == iwTile;
}

qreal TVelkSVGImage::RenderPixelRatio() const
{
    const qreal ratio = devicePixelRatioF();
    // A zero, negative or non-finite ratio falls back to 1, so the bitmap sizes stay finite.
    return ratio > 0 && std::isfinite(ratio) ? ratio : 1;
}

void TVelkSVGImage::UpdateBitmap()
{
    if (!FSVGRoot) {
        FBitmap.reset();
        return;
    }
    const TRectF bounds = FSVGRoot->GetBoundsRect();
    // These cases return without touching FBitmap, which keeps what it held.
    if (!IsBuffered() || width() == 0 || height() == 0 || bounds.Width() == 0 || bounds.Height() == 0)
        return;
    const TSizeF size = CalcBitmapSize(FWrapMode, FScaleOriginal, bounds.Width(), bounds.Height(),
                                       static_cast<float>(width()), static_cast<float>(height()));
    if (!(size.Width > 0 && size.Height > 0))
        return;
    const qreal deviceRatio = RenderPixelRatio();
    const TPixelSize pixels = PixelSizeFor(size, deviceRatio);
    if (!FBitmap)
        FBitmap = std::make_unique<TVelkGPBitmap>(pixels.Width, pixels.Height);
    else
        FBitmap->SetSize(pixels.Width, pixels.Height);
    // FBitmapPixelRatio scales the bitmap back to logical units when it is drawn.
    // FRenderedDeviceRatio lets PaintControl notice a ratio change, such as a move to another
    // screen.
    FBitmapPixelRatio = pixels.Ratio;
    FRenderedDeviceRatio = deviceRatio;
    RenderBitmap(*FBitmap);
}

void TVelkSVGImage::RenderBitmap(TVelkGPBitmap& Bitmap)
{
    DrawToBitmap(Bitmap, FSVGRoot, 2, true);
}

void TVelkSVGImage::PaintControl(QPainter& Painter)
{
    // Re-renders at the new device ratio before drawing, so the bitmap matches the current screen.
    if (IsBuffered() && FBitmap && FRenderedDeviceRatio != RenderPixelRatio())
        UpdateBitmap();
    const TMatrix matrix = GetAbsoluteMatrix();
    // Under the canvas: the drawing composes with it however it sets its own matrix.
    if (!IsIdentityMatrix(matrix))
        Painter.setTransform(ToQTransform(matrix), true);
    TVelkGPCanvas canvas(Painter);
    const auto w = static_cast<float>(width());
    const auto h = static_cast<float>(height());
    if (Designing())
        canvas.DrawDashRect({0.5f, 0.5f, w - 0.5f, h - 0.5f}, 0, 0, AllCorners, FOpacity, 0xA0909090);
    const TRectF r{0, 0, w, h};
    // A buffered control without a bitmap draws nothing here; it does not fall back to drawing
    // directly.
    if (IsBuffered()) {
        if (FBitmap)
            DrawBitmapWrapped(canvas, *FBitmap, r, FOpacity, FWrapMode, FBitmapPixelRatio);
    } else if (FSVGRoot)
        DrawElementWrapped(canvas, FSVGRoot, r, FScaleOriginal, FWrapMode);
}

void TVelkSVGImage::resizeEvent(QResizeEvent* Event)
{
    TVelkCustomTransparentGraphicControl::resizeEvent(Event);
    // Without a bitmap, one is tried again. With a bitmap, only fit and stretch re-render, and
    // only when the control has grown past it. A shrink, or any other mode, reuses the existing
    // bitmap.
    GuardHandler(this, "resizeEvent", [this] {
        if (!FBitmap)
            UpdateBitmap();
        else if ((FWrapMode == iwFit || FWrapMode == iwStretch) && FSVGRoot && BitmapTooSmall())
            UpdateBitmap();
        update();
    });
}

// Compares the size the wrap mode wants now with the bitmap's size in logical units. At ratio 2, a
// bitmap 201 pixels wide is 100.5 units and the slack is 0.25: a wanted width of 100.6 keeps the
// bitmap, and 101 re-renders it. The caller ensures FBitmap and FSVGRoot are set.
bool TVelkSVGImage::BitmapTooSmall() const
{
    const TRectF bounds = FSVGRoot->GetBoundsRect();
    const TSizeF wanted = CalcBitmapSize(FWrapMode, FScaleOriginal, bounds.Width(), bounds.Height(),
                                         static_cast<float>(width()), static_cast<float>(height()));
    const QImage& pixels = *FBitmap->Handle();
    // Half a pixel of slack: the bitmap's sides are rounded.
    const float slack = 0.5f / FBitmapPixelRatio;
    return wanted.Width > static_cast<float>(pixels.width()) / FBitmapPixelRatio + slack ||
           wanted.Height > static_cast<float>(pixels.height()) / FBitmapPixelRatio + slack;
}

TSVGGraphicElement* TVelkSVGImage::ElementAt(const TPointF& P) const
{
    if (Designing() || !FSVGDocument || !FSVGRoot)
        return nullptr;
    TRectF r{0, 0, static_cast<float>(width()), static_cast<float>(height())};
    // r becomes the rectangle the picture occupies under the wrap mode, in control coordinates.
    CalcWrapRect(FSVGRoot, r, FWrapMode, r, FScaleOriginal);
    // The picture is drawn under the absolute matrix: the point goes back through it.
    TPointF p = P;
    if (const TMatrix matrix = GetAbsoluteMatrix(); !IsIdentityMatrix(matrix)) {
        bool invertible = false;
        const QTransform inverse = ToQTransform(matrix).inverted(&invertible);
        if (!invertible)
            return nullptr;
        p = ToPointF(inverse.map(ToQPointF(P)));
    }
    // For tiling, the point is folded into the first tile: with tiles 50 wide, x = 120 becomes 20.
    if (FWrapMode == iwTile && r.Width() > 0 && r.Height() > 0) {
        p.Y -= static_cast<float>(Trunc(p.Y / r.Height())) * r.Height();
        p.X -= static_cast<float>(Trunc(p.X / r.Width())) * r.Width();
    }
    TVelkGPCanvas canvas;
    return FSVGRoot->ElementAtPos(WrappedViewMatrix(*FSVGRoot, r), canvas, p, r, FFindOptions);
}

void TVelkSVGImage::DoClickElement(const TPointF& P)
{
    // Nothing is reported without a handler. The handler may receive null when the point hits no
    // element.
    if (Designing() || !FSVGDocument || !FSVGRoot || !OnClickElement)
        return;
    OnClickElement(this, ElementAt(P));
}

void TVelkSVGImage::UpdateCursor(const TPointF& P)
{
    if (Designing() || !FSVGDocument || !FSVGRoot)
        return;
    const TSVGGraphicElement* element = ElementAt(P);
    // An unknown cursor keyword reads as Qt::BlankCursor: the pointer must not vanish
    // for it, so the control's own cursor stays.
    const Qt::CursorShape shape = element ? element->Cursor() : Qt::BlankCursor;
    const QCursor wanted = shape == Qt::BlankCursor ? FDefaultCursor : QCursor(shape);
    // An unchanged shape skips setCursor. A bitmap cursor is always set again, since equal shapes
    // may carry different pictures.
    if (wanted.shape() == cursor().shape() && shape != Qt::BitmapCursor)
        return;
    FTrackingCursor = true;
    setCursor(wanted);
    FTrackingCursor = false;
}

void TVelkSVGImage::mouseReleaseEvent(QMouseEvent* Event)
{
    TVelkCustomTransparentGraphicControl::mouseReleaseEvent(Event);
    GuardHandler(this, "mouseReleaseEvent", [&] { DoClickElement(ToPointF(Event->position())); });
}

void TVelkSVGImage::mouseMoveEvent(QMouseEvent* Event)
{
    TVelkCustomTransparentGraphicControl::mouseMoveEvent(Event);
    // The hit test runs on moves only while tracking is on.
    if (FCursorTracking)
        GuardHandler(this, "mouseMoveEvent", [&] { UpdateCursor(ToPointF(Event->position())); });
}

bool TVelkSVGImage::event(QEvent* Event)
{
    // A cursor change not made by the control itself becomes the new default. This way a cursor
    // set from outside returns when the pointer leaves an element that has its own cursor.
    if (Event->type() == QEvent::CursorChange && !FTrackingCursor)
        FDefaultCursor = cursor();
    return TVelkCustomTransparentGraphicControl::event(Event);
}

} // namespace velk
