/*
 * Turns a brush's settings (kind, colours, gradient, hatch, bitmap, matrix and wrap mode) into the
 * QBrush Qt paints with. Setters change a field, drop the cached QBrush through DestroyHandle and
 * report Changed; Handle then rebuilds it lazily through CreateHandle. The gradient object is
 * created on demand by OwnGradient and kept in step with Color and BackColor in both directions: a
 * colour setter writes its stop silently under WithoutGradientEcho, and a gradient change copies
 * stops 0 and 1 back into the colours. Gradient geometry is laid out in fractions of FArea, which
 * Prepare sets from the rectangle being filled, together with any opacity. Blends reach Qt through
 * QtGradientStops, which clamps, sorts and separates them.
 */
#include "graphics/backend/brush.h"

#include "graphics/backend/gp_color.h"
#include "graphics/backend/gp_exception.h"
#include "graphics/backend/gradient.h"
#include "graphics/backend/hatch_styles.h"
#include "graphics/backend/qt_conversions.h"
#include "platform/exact_cast.h"
#include "platform/numbers.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QScopeGuard>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velk {

namespace {

// Linear-light interpolation for gamma-corrected gradients: Qt interpolates the stored
// (gamma-encoded) channels, so the stops are refined with colours mixed at gamma 2.2.
constexpr double Gamma = 2.2;
// Each segment between two stops is split into this many parts, so GammaCorrected inserts seven
// mixed stops per segment.
constexpr int GammaSteps = 8;

// Alpha is mixed linearly, while each colour channel is decoded to linear light, mixed, and
// encoded again. Example: mixing 0 and 255 at T = 0.5 gives linear 0.5, which encodes as
// 0.5^(1/2.2) ≈ 0.73, so about 186 rather than 128.
TVelkGPColor GammaMix(TVelkGPColor A, TVelkGPColor B, double T)
{
    const auto channel = [T](int a, int b) {
        const double la = std::pow(a / 255.0, Gamma), lb = std::pow(b / 255.0, Gamma);
        return static_cast<std::uint8_t>(Round<int>(std::pow(la + (lb - la) * T, 1 / Gamma) * 255));
    };
    return MakeColor(static_cast<std::uint8_t>(Round<int>(ColorAlpha(A) + (ColorAlpha(B) - ColorAlpha(A)) * T)),
                     channel(ColorRed(A), ColorRed(B)), channel(ColorGreen(A), ColorGreen(B)),
                     channel(ColorBlue(A), ColorBlue(B)));
}

// Keeps every original stop and inserts GammaSteps - 1 gamma-mixed stops between each neighbouring
// pair that differs in both position and colour. Stops at 0 and 1 become nine stops: 0, 0.125 …
// 0.875 and 1. It expects a non-empty blend, since the last stop is appended unconditionally.
TVelkGPBlend GammaCorrected(const TVelkGPBlend& Blend)
{
    TVelkGPBlend result;
    result.reserve(Blend.size() * GammaSteps);
    for (std::size_t i = 0; i + 1 < Blend.size(); ++i) {
        const TVelkGPBlendStop& a = Blend[i];
        const TVelkGPBlendStop& b = Blend[i + 1];
        result.push_back(a);
        if (a.Position == b.Position || a.Color == b.Color)
            continue;
        for (int step = 1; step < GammaSteps; ++step) {
            const double t = double(step) / GammaSteps;
            result.push_back({GammaMix(a.Color, b.Color, t), float(a.Position + (b.Position - a.Position) * t)});
        }
    }
    result.push_back(Blend.back());
    return result;
}

// The colours between the line's two end colours that a bell or triangular shape gives:
// the far colour's share rises from 0 at the start to Scale at Focus and falls back to 0
// at the end; a bell rises along a normal distribution, a triangle linearly.
TVelkGPBlend ShapeBlend(TVelkGPLinearGradientShape Shape, float Focus, float Scale, TVelkGPColor Near,
                        TVelkGPColor Far)
{
    constexpr int steps = 16;
    // Gives the far colour's share at x; triangular shapes use x itself, so the share is linear.
    const auto share = [Shape](double x) { // x: 0 at an end, 1 at the focus
        if (Shape == lgsTriangular)
            return x;
        // Normal distribution function over ±2 standard deviations, scaled to 0…1.
        const auto phi = [](double v) { return 0.5 * std::erfc(-v / std::numbers::sqrt2); };
        // 4x - 2 maps x from 0…1 onto -2…2 standard deviations. Subtracting phi(-2) and dividing
        // by phi(2) - phi(-2) ≈ 0.954 makes share(0) = 0 and share(1) = 1, and by symmetry
        // share(0.5) = 0.5.
        return (phi(4 * x - 2) - phi(-2)) / (phi(2) - phi(-2));
    };
    TVelkGPBlend result;
    const auto add = [&](double position, double x) {
        result.push_back({LerpColor(Near, Far, float(Scale * share(x))), float(position)});
    };
    // A triangle needs only its ends and its focus, while a bell is sampled 16 times on each side.
    const int count = Shape == lgsTriangular ? 1 : steps;
    // The rising half runs from position 0 to Focus. When Focus is 0 this half collapses to a
    // single full-share stop at 0.
    if (Focus > 0) {
        for (int i = 0; i <= count; ++i)
            add(Focus * double(i) / count, double(i) / count);
    } else {
        add(0, 1);
    }
    // The falling half runs from just after Focus to 1; i starts at count - 1 so the focus stop is
    // not added twice. Example, triangular with Focus 0.5: stops at 0 (share 0), 0.5 (Scale) and 1
    // (share 0).
    if (Focus < 1)
        for (int i = count - 1; i >= 0; --i)
            add(1 - (1 - Focus) * double(i) / count, double(i) / count);
    return result;
}

// Mirrors a blend end to end, so position p becomes 1 - p in reversed order. PresetBlend's first
// stop is the boundary colour (RadialBrush fills with it), while Qt's radial position 0 is the
// centre.
QGradientStops ReversedQtStops(const TVelkGPBlend& Blend)
{
    TVelkGPBlend reversed(Blend.rbegin(), Blend.rend());
    for (TVelkGPBlendStop& stop : reversed)
        stop.Position = 1 - stop.Position;
    return QtGradientStops(std::move(reversed));
}

bool IsFinite(const QPointF& P)
{
    return std::isfinite(P.x()) && std::isfinite(P.y());
}

// A brush transform Qt can draw with: invertible, every entry a number.
bool IsUsable(const QTransform& T)
{
    return T.isInvertible() && std::isfinite(T.determinant()) && std::isfinite(T.dx()) && std::isfinite(T.dy());
}

// Builds one repeat of a flip-tiled pattern: the image plus mirrored copies to its right and/or
// below, so Qt's plain texture repetition yields alternating orientations.
QImage MirroredTile(const QImage& Image, bool Horizontal, bool Vertical)
{
    const int w = Image.width(), h = Image.height();
    QImage tile(w * (Horizontal ? 2 : 1), h * (Vertical ? 2 : 1), QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    // Source composition copies pixels, alpha included, instead of blending them over the
    // transparent fill.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, Image);
    if (Horizontal)
        painter.drawImage(w, 0, Image.mirrored(true, false));
    if (Vertical)
        painter.drawImage(0, h, Image.mirrored(false, true));
    if (Horizontal && Vertical)
        painter.drawImage(w, h, Image.mirrored(true, true));
    return tile;
}

} // namespace

// Qt wants stop positions in 0…1 and strictly increasing. NaN becomes 0 and every position is
// clamped. The stable sort keeps stops at equal positions in their given order, so a hard colour
// step keeps its two sides.
QGradientStops QtGradientStops(TVelkGPBlend Blend)
{
    for (TVelkGPBlendStop& stop : Blend)
        stop.Position = std::clamp(std::isnan(stop.Position) ? 0.0f : stop.Position, 0.0f, 1.0f);
    std::stable_sort(Blend.begin(), Blend.end(),
                     [](const TVelkGPBlendStop& a, const TVelkGPBlendStop& b) { return a.Position < b.Position; });
    constexpr double hair = 1e-6;
    QGradientStops stops;
    stops.reserve(static_cast<qsizetype>(Blend.size()));
    for (const TVelkGPBlendStop& stop : Blend) {
        double position = stop.Position;
        // A stop at or below the previous position is nudged 1e-6 past it, so two stops at 0.5
        // become 0.5 and 0.500001.
        if (!stops.empty() && position <= stops.back().first)
            position = stops.back().first + hair;
        stops.append({position, ToQColor(stop.Color)});
    }
    // A run at 1 went past it: move it back below 1, keeping the order.
    double limit = 1;
    // Walks back from the end only while stops exceed the limit. Three stops at 1 first become 1,
    // 1.000001 and 1.000002, and then end as 0.999998, 0.999999 and 1.
    for (qsizetype i = stops.size() - 1; i >= 0 && stops[i].first > limit; --i) {
        stops[i].first = limit;
        limit -= hair;
    }
    return stops;
}

// Published properties for streaming. Color and Kind are stored only when they differ from this
// brush's defaults, BackColor only when it differs from 0xFF000000, and Gradient only for gradient
// brushes.
const TClassInfo& TVelkGPBrush::StaticClass()
{
    static const TClassInfo info(
        u"TVelkGPBrush"_qs, &TVelkGPGraphicsObject::StaticClass(), &CreateInstance<TVelkGPBrush>,
        TPublished<TVelkGPBrush>()
            .Integer(
                u"Color"_qs, [](const TVelkGPBrush& b) { return ColorBits(b.Color()); },
                [](TVelkGPBrush& b, std::int32_t v) { b.SetColor(static_cast<TVelkGPColor>(v)); })
            .StoredWhen([](const TVelkGPBrush& b) { return b.Color() != b.DefaultColor(); })
            .Enumeration(u"Kind"_qs, &TVelkGPBrush::Kind, &TVelkGPBrush::SetKind)
            .StoredWhen([](const TVelkGPBrush& b) { return b.Kind() != b.DefaultKind(); })
            .Integer(
                u"BackColor"_qs, [](const TVelkGPBrush& b) { return ColorBits(b.BackColor()); },
                [](TVelkGPBrush& b, std::int32_t v) { b.SetBackColor(static_cast<TVelkGPColor>(v)); },
                ColorBits(0xFF000000))
            .Object(u"Gradient"_qs, &TVelkGPBrush::Gradient)
            .StoredWhen([](const TVelkGPBrush& b) { return b.Kind() == bkGradient; })
            .Take());
    return info;
}

TVelkGPBrush::TVelkGPBrush(TVelkGPCanvas* AOwner) : TVelkGPGraphicsObject(AOwner)
{
}

// The given kind and colour become both the current values and the defaults, so the stored-when
// tests in StaticClass skip them; a gradient brush starts clamped.
TVelkGPBrush::TVelkGPBrush(TVelkGPCanvas* AOwner, TVelkGPBrushKind ADefaultKind, TVelkGPColor ADefaultColor)
    : TVelkGPBrush(AOwner)
{
    FKind = FDefaultKind = ADefaultKind;
    FColor = FDefaultColor = ADefaultColor;
    if (FKind == bkGradient)
        FWrapMode = wmClamp;
}

TVelkGPBrush::~TVelkGPBrush() = default;

std::unique_ptr<TVelkGPGraphicsObject> TVelkGPBrush::CreateSame(TVelkGPCanvas* AOwner) const
{
    return std::make_unique<TVelkGPBrush>(AOwner);
}

void TVelkGPBrush::DestroyHandle()
{
    FHandle.reset();
}

// Runs Action with FGradientSilent set, so gradient changes it causes do not flow back through
// GradientChanged. The scope guard clears the flag even when Action throws.
template <typename F>
void TVelkGPBrush::WithoutGradientEcho(F&& Action)
{
    FGradientSilent = true;
    const auto restore = qScopeGuard([this] { FGradientSilent = false; });
    Action();
}

void TVelkGPBrush::SetColor(TVelkGPColor Value)
{
    SetMirroredColor(FColor, 0, Value);
}

void TVelkGPBrush::SetBackColor(TVelkGPColor Value)
{
    SetMirroredColor(FBackColor, 1, Value);
}

// A fresh gradient takes only the colours flagged as mirrored; the other stops keep the gradient's
// own colours.
std::unique_ptr<TVelkGPGradient> TVelkGPBrush::NewGradient() const
{
    auto gradient = std::make_unique<TVelkGPGradient>();
    if (FColorMirrored)
        gradient->SetColor(0, FColor);
    if (FBackColorMirrored)
        gradient->SetColor(1, FBackColor);
    return gradient;
}

// Creates the gradient lazily, even from const methods, and routes its change notification to
// GradientChanged on this brush.
TVelkGPGradient& TVelkGPBrush::OwnGradient() const
{
    if (!FGradient) {
        FGradient = NewGradient();
        auto* self = const_cast<TVelkGPBrush*>(this);
        FGradient->OnChanged = [self](TObject*) { self->GradientChanged(); };
    }
    return *FGradient;
}

// Stop 0 mirrors Color and stop 1 mirrors BackColor. The flag makes a gradient created later take
// the colour. An existing gradient gets it only if it has that stop, and it is written silently so
// GradientChanged does not copy it straight back.
void TVelkGPBrush::SetMirroredColor(TVelkGPColor& Field, int Stop, TVelkGPColor Value)
{
    if (Value == Field)
        return;
    Field = Value;
    (Stop == 0 ? FColorMirrored : FBackColorMirrored) = true;
    if (FGradient && Stop < FGradient->Points()->Count())
        WithoutGradientEcho([&] { FGradient->SetColor(Stop, Value); });
    DestroyHandle();
    Changed();
}

void TVelkGPBrush::SetKind(TVelkGPBrushKind Value)
{
    if (Value == FKind)
        return;
    FKind = Value;
    // Becoming a gradient resets the wrap mode to clamp; Assign keeps the source's instead.
    if (FKind == bkGradient)
        FWrapMode = wmClamp;
    DestroyHandle();
    Changed();
}

void TVelkGPBrush::SetGradient(const TVelkGPGradient& Value)
{
    OwnGradient().Assign(&Value);
}

void TVelkGPBrush::SetDeviceGradient(const QGradient& Value)
{
    FDeviceGradient = Value;
    DestroyHandle();
    Changed();
}

void TVelkGPBrush::ClearDeviceGradient()
{
    if (!FDeviceGradient)
        return;
    FDeviceGradient.reset();
    DestroyHandle();
    Changed();
}

void TVelkGPBrush::SetHatchStyle(TVelkGPHatchStyle Value)
{
    if (Value == FHatchStyle)
        return;
    FHatchStyle = Value;
    DestroyHandle();
    Changed();
}

void TVelkGPBrush::SetWrapMode(TVelkGPWrapMode Value)
{
    if (Value == FWrapMode)
        return;
    FWrapMode = Value;
    DestroyHandle();
    Changed();
}

// Images are compared by QImage cache key, so setting the same shared image again does nothing.
// Clearing the image of a bitmap brush turns it into bkNone.
void TVelkGPBrush::SetBitmap(const QImage& Value)
{
    if (Value.cacheKey() == FBitmap.cacheKey())
        return;
    FBitmap = Value;
    if (FBitmap.isNull() && FKind == bkBitmap)
        FKind = bkNone;
    DestroyHandle();
    Changed();
}

void TVelkGPBrush::SetBitmapSrcRect(const TRectF& Value)
{
    if (Value == FBitmapSrcRect)
        return;
    FBitmapSrcRect = Value;
    DestroyHandle();
    Changed();
}

void TVelkGPBrush::SetMatrix(const TMatrix& Value)
{
    if (Value == FMatrix)
        return;
    FMatrix = Value;
    DestroyHandle();
    Changed();
}

// Copies stops 0 and 1 into the colour fields directly rather than through the setters, so nothing
// echoes back into the gradient.
void TVelkGPBrush::GradientChanged()
{
    if (FGradientSilent)
        return;
    const TVelkGPGradientPoints& points = *FGradient->Points();
    if (points.Count() > 0)
        FColor = points[0]->Color();
    if (points.Count() > 1)
        FBackColor = points[1]->Color();
    DestroyHandle();
    Changed();
}

void TVelkGPBrush::Assign(const TPersistent* Source)
{
    const auto* brush = ExactOrDynamicCast<TVelkGPBrush>(Source);
    if (!brush) {
        TVelkGPGraphicsObject::Assign(Source);
        return;
    }
    // Self-assignment returns before the cached handle could be dropped.
    if (brush == this)
        return;
    // A plain colour is all the handle of such a brush holds: a canvas takes each
    // element's brush in turn, mostly of the same colour, and would make it again.
    const bool sameHandle = FHandle && FKind == brush->FKind && (FKind == bkSolid || FKind == bkNone) &&
                            FColor == brush->FColor;
    // Neither has a gradient: both would make the same one. The source is not made to
    // make its own (it may be a shared default).
    if (brush->FGradient)
        WithoutGradientEcho([&] { OwnGradient().Assign(brush->FGradient.get()); });
    else if (FGradient)
        WithoutGradientEcho([&] { FGradient->Assign(brush->NewGradient().get()); });
    // The mirrored flags travel with the colours, so a gradient created later from this brush
    // matches one created from the source.
    FColorMirrored = brush->FColorMirrored;
    FBackColorMirrored = brush->FBackColorMirrored;
    FDefaultColor = brush->FDefaultColor;
    FColor = brush->FColor;
    FMatrix = brush->FMatrix;
    FDeviceGradient = brush->FDeviceGradient;
    FHatchStyle = brush->FHatchStyle;
    FBackColor = brush->FBackColor;
    FWrapMode = brush->FWrapMode;
    FBitmap = brush->FBitmap;
    FBitmapSrcRect = brush->FBitmapSrcRect;
    FBitmapOpacity = brush->FBitmapOpacity;
    FArea = brush->FArea;
    FDefaultKind = brush->FDefaultKind;
    // The wrap mode stays the source's even when the kind becomes bkGradient (which
    // otherwise clamps), and the source rectangle is copied too: the canvas draws
    // through copies, and a copy must draw the same.
    FKind = brush->FKind;
    // When sameHandle holds, the cached QBrush already has the right solid colour and is kept;
    // Changed is still reported.
    if (!sameHandle)
        DestroyHandle();
    Changed();
}

// The six line patterns become hatch fills and NoBrush becomes bkNone. Every other style,
// gradients and textures included, becomes a solid fill of the QBrush's colour. The colour and
// kind also become the defaults, while BackColor and any gradient are left untouched.
void TVelkGPBrush::Assign(const QBrush& Source)
{
    FColor = FDefaultColor = FromQColor(Source.color());
    switch (Source.style()) {
    case Qt::NoBrush:
        FKind = bkNone;
        break;
    case Qt::HorPattern:
        FKind = bkHatchFill;
        FHatchStyle = hsHorizontal;
        break;
    case Qt::VerPattern:
        FKind = bkHatchFill;
        FHatchStyle = hsVertical;
        break;
    case Qt::FDiagPattern:
        FKind = bkHatchFill;
        FHatchStyle = hsForwardDiagonal;
        break;
    case Qt::BDiagPattern:
        FKind = bkHatchFill;
        FHatchStyle = hsBackwardDiagonal;
        break;
    case Qt::CrossPattern:
        FKind = bkHatchFill;
        FHatchStyle = hsCross;
        break;
    case Qt::DiagCrossPattern:
        FKind = bkHatchFill;
        FHatchStyle = hsDiagonalCross;
        break;
    default:
        FKind = bkSolid;
        break;
    }
    FDefaultKind = FKind;
    DestroyHandle();
    Changed();
}

// Builds the QBrush on first use after any change that called DestroyHandle.
const QBrush& TVelkGPBrush::Handle()
{
    if (!FHandle)
        FHandle = CreateHandle();
    return *FHandle;
}

// Rebuilds the handle even when a cached one exists.
void TVelkGPBrush::Update()
{
    FHandle = CreateHandle();
}

// Only a clamped bitmap brush with an image has a bounded region: the source image's rectangle
// mapped through the matrix. nullopt means the brush has no such bound. An empty path means it
// paints nothing, as TextureBrush returns an empty brush for an unusable matrix.
std::optional<QPainterPath> TVelkGPBrush::PaintArea() const
{
    if (FKind != bkBitmap || FWrapMode != wmClamp || FBitmap.isNull())
        return std::nullopt;
    const QTransform matrix = ToQTransform(FMatrix);
    if (!IsUsable(matrix))
        return QPainterPath();
    const QImage image = SourceImage();
    QPainterPath area;
    area.addRect(0, 0, image.width(), image.height());
    return matrix.map(area);
}

// With Opacity below 1, the opacity is folded into the colours and the bitmap opacity factor, and
// for a gradient into its stops. The brush itself changes, so every call multiplies the opacity in
// again. For a gradient brush without a device gradient, it then records the area and rebuilds the
// radial path.
TVelkGPGraphicsObject* TVelkGPBrush::Prepare(const TRectF& aRect, float Opacity)
{
    if (Opacity < 1) {
        SetColor(ColorWithOpacity(FColor, Opacity));
        SetBackColor(ColorWithOpacity(FBackColor, Opacity));
        // A negative opacity clamps the texture factor to 0.
        FBitmapOpacity *= std::max(0.0f, Opacity);
        DestroyHandle(); // the texture fades even when no colour changed
    }
    if (FKind != bkGradient)
        return this;
    if (FDeviceGradient) {
        if (Opacity < 1) {
            QGradientStops stops = FDeviceGradient->stops();
            for (auto& stop : stops)
                stop.second = ToQColor(ColorWithOpacity(FromQColor(stop.second), Opacity));
            FDeviceGradient->setStops(stops);
        }
        return this;
    }

    TRectF area = aRect;
    // A zero-width or zero-height area is widened by 0.01, so the fractions used by AreaPoint and
    // RadialGeometry still span a distance.
    if (area.Width() == 0)
        area.Right = area.Left + 0.01f;
    if (area.Height() == 0)
        area.Bottom = area.Top + 0.01f;
    if (Opacity < 1) {
        TVelkGPGradientPoints& points = *OwnGradient().Points();
        WithinUpdate(points, [&] {
            // Stops 0 and 1 hold Color and BackColor, which were already faded above; only the
            // remaining stops are faded here.
            for (int i = 2; i < points.Count(); ++i)
                points[i]->SetColor(ColorWithOpacity(points[i]->Color(), Opacity));
        });
    }
    FArea = area;
    TVelkGPGradient& gradient = OwnGradient();
    // The gradient keeps the radial ellipse, already mapped through the matrix, as FPath; other
    // styles clear it.
    gradient.FPath = gradient.Style() == gsRadial ? RadialEllipse() : QPainterPath();
    DestroyHandle();
    return this;
}

// The radial transform's values are fractions of the area. The centre lies at Left + width * X,
// and each radius is half the area's side times the scale, taken as an absolute value; the
// rotation centre maps the same way and gives the focus. Example: area 0,0–100,50 with position
// 0.5,0.5 and scale 1,1 gives centre 50,25 and radii 50 and 25.
TVelkGPBrush::TEllipse TVelkGPBrush::RadialGeometry() const
{
    const TVelkTransform& transform = *OwnGradient().RadialTransform();
    const double w = FArea.Width(), h = FArea.Height();
    return {QPointF(FArea.Left + w * transform.Position()->X(), FArea.Top + h * transform.Position()->Y()),
            std::fabs(w / 2 * transform.Scale()->X()), std::fabs(h / 2 * transform.Scale()->Y()),
            QPointF(FArea.Left + w * transform.RotationCenter()->X(),
                    FArea.Top + h * transform.RotationCenter()->Y())};
}

bool TVelkGPBrush::TEllipse::IsDrawable() const
{
    return RadiusX > 0 && RadiusY > 0 && std::isfinite(RadiusX) && std::isfinite(RadiusY) && IsFinite(Center) &&
           IsFinite(Focus);
}

// Returns an empty path when the ellipse or the matrix cannot be drawn.
QPainterPath TVelkGPBrush::RadialEllipse() const
{
    const TEllipse e = RadialGeometry();
    const QTransform matrix = ToQTransform(FMatrix);
    if (!e.IsDrawable() || !IsUsable(matrix))
        return {};
    QPainterPath path;
    path.addEllipse(e.Center, e.RadiusX, e.RadiusY);
    return matrix.map(path);
}

// A bitmap brush without an image falls back to its solid colour. Hatch fills are textures built
// by HatchImage from the style and both colours.
QBrush TVelkGPBrush::CreateHandle() const
{
    switch (FKind) {
    case bkNone:
        return {};
    case bkSolid:
        return QBrush(ToQColor(FColor));
    case bkGradient:
        return GradientBrush();
    case bkBitmap:
        return FBitmap.isNull() ? QBrush(ToQColor(FColor)) : TextureBrush();
    case bkHatchFill:
        return QBrush(HatchImage(FHatchStyle, FColor, FBackColor));
    }
    return {};
}

// A device gradient set through SetDeviceGradient overrides the brush's own gradient and is drawn
// as given, transformed only by the matrix.
QBrush TVelkGPBrush::GradientBrush() const
{
    if (FDeviceGradient) {
        const QTransform matrix = ToQTransform(FMatrix);
        if (!IsUsable(matrix))
            return {};
        QBrush brush(*FDeviceGradient);
        brush.setTransform(matrix);
        return brush;
    }
    return OwnGradient().Style() == gsRadial ? RadialBrush() : LinearBrush();
}

QBrush TVelkGPBrush::RadialBrush() const
{
    const TVelkGPGradient& gradient = OwnGradient();
    const QTransform matrix = ToQTransform(FMatrix);
    const TEllipse e = RadialGeometry();
    TVelkGPBlend blend = gradient.PresetBlend(FColor);
    // No room for the colours: the boundary colour (the last stop as SVG lists them)
    // fills the shape.
    if (!e.IsDrawable() || !IsUsable(matrix))
        return QBrush(ToQColor(blend.front().Color));
    if (gradient.GammaCorrection())
        blend = GammaCorrected(blend);
    // The centre point in the space of the unit circle.
    const QPointF focus((e.Focus.x() - e.Center.x()) / e.RadiusX, (e.Focus.y() - e.Center.y()) / e.RadiusY);
    // Qt draws a unit circle at the origin with the focus inside it. Example: centre 50,25, radii
    // 50 and 25 and focus 75,25 give a focus of 0.5,0.
    QRadialGradient qgradient(QPointF(0, 0), 1, focus);
    qgradient.setStops(ReversedQtStops(blend));
    // Beyond the ellipse the edge colour continues.
    qgradient.setSpread(QGradient::PadSpread);
    QBrush brush(qgradient);
    // QTransform composes left to right: scale to the radii, move to the centre, then apply the
    // brush matrix.
    brush.setTransform(QTransform::fromScale(e.RadiusX, e.RadiusY) *
                       QTransform::fromTranslate(e.Center.x(), e.Center.y()) * matrix);
    return brush;
}

QBrush TVelkGPBrush::LinearBrush() const
{
    const TVelkGPGradient& gradient = OwnGradient();
    const TVelkGPGradientPoints& points = *gradient.Points();
    const QTransform matrix = ToQTransform(FMatrix);
    const TPointF start = gradient.StartPosition()->Point();
    const TPointF stop = gradient.StopPosition()->Point();
    // Clamped gradients span the whole area along the line's direction. Tiled and reflected ones
    // run between the start and stop positions, so each repeat has that length.
    const QLineF line = FWrapMode == wmClamp ? ClampedLine(start, stop) : QLineF(AreaPoint(start), AreaPoint(stop));
    // A line without length (or without numbers): its far end, the last stop, fills the
    // shape.
    if ((start.X == stop.X && start.Y == stop.Y) || !IsFinite(line.p1()) || !IsFinite(line.p2()) ||
        !IsUsable(matrix))
        return QBrush(ToQColor(points.Count() > 0 ? points[points.Count() - 1]->Color() : FColor));

    TVelkGPBlend blend;
    // Bell and triangular shapes use only the first two points' colours and ignore their offsets.
    if (gradient.Shape() != lgsNormal) {
        const TVelkGPColor nearColor = points.Count() > 0 ? points[0]->Color() : FColor;
        const TVelkGPColor farColor = points.Count() > 1 ? points[1]->Color() : FBackColor;
        blend = ShapeBlend(gradient.Shape(), gradient.ShapeFocus(), gradient.ShapeScale(), nearColor, farColor);
    } else if (FWrapMode == wmClamp) {
        blend = gradient.PresetBlend(FColor);
    } else {
        // The stops at their offsets between the start and the stop position.
        TVelkGPBlend stops;
        for (const auto& point : points)
            stops.push_back({point->Color(), point->Offset()});
        blend = velk::PresetBlend(stops, FColor, {0, 0}, {1, 0});
    }
    if (gradient.GammaCorrection())
        blend = GammaCorrected(blend);

    QLinearGradient qgradient(line.p1(), line.p2());
    qgradient.setStops(QtGradientStops(std::move(blend)));
    // wmClamp pads, wmTile repeats, and every flip mode reflects.
    qgradient.setSpread(FWrapMode == wmClamp  ? QGradient::PadSpread
                        : FWrapMode == wmTile ? QGradient::RepeatSpread
                                              : QGradient::ReflectSpread);
    QBrush brush(qgradient);
    brush.setTransform(matrix);
    return brush;
}

// Example: area 10,20–110,70 with fraction 0.5,1 gives 60,70.
QPointF TVelkGPBrush::AreaPoint(const TPointF& Fraction) const
{
    return {FArea.Left + double(FArea.Width()) * Fraction.X, FArea.Top + double(FArea.Height()) * Fraction.Y};
}

QLineF TVelkGPBrush::ClampedLine(const TPointF& Start, const TPointF& Stop) const
{
    // Across the whole area in the direction of the start-stop line: position 0 on the
    // corner that comes first along it, 1 on the corner that comes last.
    const double angle = std::atan2(double(Stop.Y) - Start.Y, double(Stop.X) - Start.X);
    const QPointF d(std::cos(angle), std::sin(angle));
    const QPointF corners[] = {{FArea.Left, FArea.Top},
                               {FArea.Right, FArea.Top},
                               {FArea.Left, FArea.Bottom},
                               {FArea.Right, FArea.Bottom}};
    // Projecting each corner onto the unit direction finds the area's extent along it. The line is
    // centred on the area's middle and reaches the first and last projections. Example: area
    // 0,0–100,50 with a horizontal direction gives projections 0 and 100 about a middle of 50, so
    // the line runs from 0,25 to 100,25.
    double low = INFINITY, high = -INFINITY;
    for (const QPointF& c : corners) {
        const double p = QPointF::dotProduct(c, d);
        low = std::min(low, p);
        high = std::max(high, p);
    }
    const QPointF center = AreaPoint({0.5f, 0.5f});
    const double middle = QPointF::dotProduct(center, d);
    return {center + d * (low - middle), center + d * (high - middle)};
}

QImage TVelkGPBrush::SourceImage() const
{
    // A source rectangle with zero width and height, wherever it lies, means the whole bitmap.
    if (FBitmapSrcRect.Width() == 0 && FBitmapSrcRect.Height() == 0)
        return FBitmap;
    const auto edge = [](float v) { return TryFloatToInt<int>(std::nearbyint(v)); };
    const auto left = edge(FBitmapSrcRect.Left), top = edge(FBitmapSrcRect.Top);
    const auto right = edge(FBitmapSrcRect.Right), bottom = edge(FBitmapSrcRect.Bottom);
    // Rounded edges must all fit an int, lie inside the bitmap and enclose a positive width and
    // height; otherwise gpsInvalidParameter is raised.
    if (!left || !top || !right || !bottom || *left < 0 || *top < 0 || *right > FBitmap.width() ||
        *bottom > FBitmap.height() || *right <= *left || *bottom <= *top)
        throw EGDIPException(gpsInvalidParameter);
    return FBitmap.copy(*left, *top, *right - *left, *bottom - *top);
}

QBrush TVelkGPBrush::TextureBrush() const
{
    // A singular matrix squeezes the image to nothing: nothing is painted.
    const QTransform matrix = ToQTransform(FMatrix);
    if (!IsUsable(matrix))
        return {};
    QImage image = SourceImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Opacity is baked into the pixels by painting the image at that opacity onto a transparent
    // image of the same size.
    if (FBitmapOpacity < 1) {
        QImage faded(image.size(), QImage::Format_ARGB32_Premultiplied);
        faded.fill(Qt::transparent);
        QPainter painter(&faded);
        painter.setOpacity(FBitmapOpacity);
        painter.drawImage(0, 0, image);
        painter.end();
        image = faded;
    }
    // Flip modes bake their mirrored copies into a larger tile. wmTile and wmClamp use the image
    // as it is; the clamped bound is described by PaintArea instead.
    switch (FWrapMode) {
    case wmTileFlipX:
        image = MirroredTile(image, true, false);
        break;
    case wmTileFlipY:
        image = MirroredTile(image, false, true);
        break;
    case wmTileFlipXY:
        image = MirroredTile(image, true, true);
        break;
    case wmTile:
    case wmClamp:
        break;
    }
    QBrush brush(image);
    brush.setTransform(matrix);
    return brush;
}

} // namespace velk
