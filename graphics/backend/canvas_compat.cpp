// The platform canvas interface on TVelkGPCanvas. Raster operations that read or flood
// pixels cannot be done on a vector surface: they raise. Those whose result the library
// never needs (arcs by radials, chords, pies, brush copies, ...) do nothing. The shapes
// draw with the canvas's Fill and Stroke at opacity 1.

#include "graphics/backend/canvas.h"

#include "graphics/backend/backend_path.h"
#include "graphics/backend/brush.h"
#include "platform/exceptions.h"

namespace velk {

namespace {

// Marked noreturn so that GetCanvasOrientation and GetPixel, which end in this call, need no
// return statement.
[[noreturn]] void RaiseInvalidCanvasOperation()
{
    throw EInvalidOperation(messages::InvalidCanvasOperation);
}

} // namespace

// Ignores its arguments and draws nothing; the pen position stays as it is, for ArcTo as well.
void TVelkGPCanvas::Arc(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                        std::int32_t, std::int32_t)
{
}

void TVelkGPCanvas::ArcTo(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                          std::int32_t, std::int32_t)
{
}

void TVelkGPCanvas::AngleArc(std::int32_t, std::int32_t, std::uint32_t, float, float) {}

void TVelkGPCanvas::BrushCopy(const TRect&, const QImage&, const TRect&, const QColor&) {}

void TVelkGPCanvas::Chord(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                          std::int32_t, std::int32_t)
{
}

void TVelkGPCanvas::Pie(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                        std::int32_t, std::int32_t)
{
}

void TVelkGPCanvas::RoundRect(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}

void TVelkGPCanvas::StretchDraw(const TRect&, const QImage&) {}

// Rect and Text are taken by reference but left unchanged.
void TVelkGPCanvas::TextRect(TRect&, QString&, std::uint32_t) {}

void TVelkGPCanvas::Refresh() {}

void TVelkGPCanvas::FloodFill(std::int32_t, std::int32_t, const QColor&, TFillStyle)
{
    RaiseInvalidCanvasOperation();
}

// Raises on every canvas, including the measuring one.
TCanvasOrientation TVelkGPCanvas::GetCanvasOrientation() const
{
    RaiseInvalidCanvasOperation();
}

QColor TVelkGPCanvas::GetPixel(std::int32_t, std::int32_t) const
{
    RaiseInvalidCanvasOperation();
}

void TVelkGPCanvas::SetPixel(std::int32_t, std::int32_t, const QColor&)
{
    RaiseInvalidCanvasOperation();
}

void TVelkGPCanvas::Ellipse(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2)
{
    // The integer form draws at full opacity.
    Ellipse(static_cast<float>(X1), static_cast<float>(Y1), static_cast<float>(X2), static_cast<float>(Y2), 1.0f);
}

void TVelkGPCanvas::Ellipse(float X1, float Y1, float X2, float Y2, float Opacity)
{
    const TRectF rect{X1, Y1, X2, Y2};
    // The fill goes first so the outline lies over its edge; each step is skipped on its own when
    // its brush or pen is of kind bkNone.
    FillEllipse(rect, Opacity);
    DrawEllipse(rect, Opacity);
}

void TVelkGPCanvas::Rectangle(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2)
{
    const TRectF rect = RectToRectF({X1, Y1, X2, Y2});
    FillRect(rect, 1);
    // Zero radii with no corners make DrawRect stroke a plain rectangle path, with no rounded
    // outline built.
    DrawRect(rect, 0, 0, TVelkCorners(), 1);
}

void TVelkGPCanvas::FillRect(const TRect& Rect)
{
    FillRect(RectToRectF(Rect), 1);
}

void TVelkGPCanvas::FrameRect(const TRect& Rect)
{
    if (FBrush->Kind() == bkNone)
        return;
    const TRectF rect = RectToRectF(Rect);
    // Inset by half a pixel so a one-pixel line runs through the edge pixels' centres: for Rect
    // (0, 0, 10, 10) the line runs from 0.5 to 9.5, covering pixels 0 to 9.
    DrawRect({rect.Left + 0.5f, rect.Top + 0.5f, rect.Right - 0.5f, rect.Bottom - 0.5f}, 0, 0, TVelkCorners(), 1);
}

void TVelkGPCanvas::MoveTo(std::int32_t X, std::int32_t Y)
{
    // Only stores the position; nothing is drawn until LineTo.
    FPenPos = {X, Y};
}

void TVelkGPCanvas::LineTo(std::int32_t X, std::int32_t Y)
{
    const TPoint to{X, Y};
    // Draws from the old position, then moves there, so successive LineTo calls chain into a
    // polyline drawn with Stroke.
    DrawLine(FPenPos, to, 1);
    FPenPos = to;
}

void TVelkGPCanvas::Polygon(const TCanvasPoints& Points)
{
    DrawPolyPath(Points, true);
}

void TVelkGPCanvas::Polyline(const TCanvasPoints& Points)
{
    DrawPolyPath(Points, false);
}

void TVelkGPCanvas::DrawPolyPath(const TCanvasPoints& Points, bool Close)
{
    // A single point still reaches DrawPath as a figure of no length, which may show caps.
    if (Points.isEmpty())
        return;
    TVelkGPPath path(this);
    path.MoveTo(PointToPointF(Points.first()));
    for (qsizetype i = 1; i < Points.size(); ++i)
        path.LineTo(PointToPointF(Points[i]));
    if (Close)
        path.ClosePath();
    // Only strokes: Polygon closes the figure but never fills it.
    DrawPath(path, 1);
}

void TVelkGPCanvas::PolyBezier(const TCanvasPoints& Points)
{
    DrawBeziers(Points, false);
}

void TVelkGPCanvas::PolyBezierTo(const TCanvasPoints& Points)
{
    DrawBeziers(Points, true);
}

void TVelkGPCanvas::DrawBeziers(const TCanvasPoints& Points, bool Relative)
{
    if (Points.size() < 4)
        return;
    TVelkGPPath path(this);
    path.MoveTo(PointToPointF(Points.first()));
    // Points left over after the last whole triple are ignored.
    for (qsizetype i = 1; i + 2 < Points.size(); i += 3) {
        const TPointF c1 = PointToPointF(Points[i]);
        const TPointF c2 = PointToPointF(Points[i + 1]);
        const TPointF end = PointToPointF(Points[i + 2]);
        if (Relative)
            path.CurveToRel(c1, c2, end);
        else
            path.CurveTo(c1, c2, end);
    }
    // The cubics are stroked with Stroke at opacity 1, never filled.
    DrawPath(path, 1);
}

} // namespace velk
