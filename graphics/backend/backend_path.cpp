/*
 * TVelkGPPath keeps a path as two parallel lists, points and kind bytes (type bits plus close,
 * marker and dash flags), built by commands that track a current point (FLastPoint) and whether
 * the next segment begins a figure (FNewFigure). MoveTo only moves the current point; a figure's
 * start point is written by ConnectFrom once a segment is actually added. Every change goes
 * through DoChanged, which drops the cached QPainterPath that Handle rebuilds on demand through
 * ToQPainterPath, while BeginUpdate/EndUpdate (and WithinUpdate) hold back the Changed notice
 * until the outermost EndUpdate. Flatten, Widen, Outline, Reverse and ApplyMatrix rewrite the
 * lists in place, and the hit tests go through the cached platform path, mapped by a canvas matrix
 * when one is given. Assign and AssignTo convert to and from TVelkPathData, which has explicit
 * move and close entries.
 */
#include "graphics/backend/backend_path.h"

#include "graphics/backend/canvas.h"
#include "graphics/backend/gp_exception.h"
#include "graphics/backend/pen.h"
#include "graphics/backend/qt_conversions.h"
#include "graphics/backend/text_layout.h"
#include "graphics/geometry/path_data.h"
#include "graphics/geometry/path_math.h"
#include "platform/exact_cast.h"
#include "platform/exceptions.h"
#include "platform/format.h"
#include "platform/numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace velk {

using path_math::CubicPoint;
using path_math::TCubic;
using path_math::Toward;

namespace {

using TKind = TVelkGPPathPointKind;

constexpr double Pi = std::numbers::pi;

// Replaces only the type bits and keeps the flags, so a closed Bézier end point stays closed when
// it becomes a line end.
TKind WithType(TKind Kind, std::uint8_t Type)
{
    return {static_cast<std::uint8_t>((Kind.aKind & ~TKind::TypeMask) | Type)};
}

// The parameter of the point of the ellipse with radii Rx, Ry that lies in the direction
// of Degrees from the centre: the classic API measures arc angles on the ellipse
// itself, not on the circle it is stretched from. The result stays in the same turn.
double EllipseParameter(double Degrees, double Rx, double Ry)
{
    const double angle = Degrees * Pi / 180;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Near an axis, or with a radius of zero, the angle is returned unchanged in radians.
    if (std::fabs(c) < 1e-5 || std::fabs(s) < 1e-5 || Rx == 0 || Ry == 0)
        return angle; // on an axis both measures agree
    // The parameter t for which (Rx cos t, Ry sin t) points along the angle. For Rx 2, Ry 1 and 45
    // degrees: atan2(0.707, 0.354) gives about 63.4 degrees, and (0.894, 0.894) lies at 45
    // degrees.
    const double stretched = std::atan2(s / std::fabs(Ry), c / std::fabs(Rx));
    // atan2 answers in (-pi, pi], so whole turns are added back to stay within half a turn of the
    // angle. For 405 degrees, 63.4 degrees plus one turn gives 423.4, which keeps a sweep through
    // a full turn intact.
    return stretched + 2 * Pi * std::nearbyint((angle - stretched) / (2 * Pi));
}

// How many lines keep a cubic within Tolerance: a chord of a parameter step h deviates
// at most h^2 / 8 * max|B''| and |B''| <= 6 * the largest second difference of the
// control points. At most Limit, at least 1.
int FlattenCount(const TCubic& P, double Tolerance, int Limit)
{
    const auto secondDifference = [](const TPointF& A, const TPointF& B, const TPointF& C) {
        return std::hypot(double(A.X) - 2.0 * B.X + C.X, double(A.Y) - 2.0 * B.Y + C.Y);
    };
    const double dd = std::max(secondDifference(P[0], P[1], P[2]), secondDifference(P[1], P[2], P[3]));
    // From h = 1/n: 6 * dd * h^2 / 8 <= Tolerance gives n >= sqrt(0.75 * dd / Tolerance). With dd
    // 100 and Tolerance 0.25 that is sqrt(300) = 17.3, so 18 lines.
    const double count = std::ceil(std::sqrt(0.75 * dd / Tolerance));
    if (!(count > 1)) // NaN too
        return 1;
    // A Limit below 1 counts as 1, so the result never drops below one line.
    return FloatToInt<int>(std::min(count, double(std::max(Limit, 1))));
}

// The index after the figure that starts at Start; ZeroLength tells whether the figure
// has segments that all stay on its start point (as QPainterPath compares points).
int FigureEnd(const TVelkGPPathData& Data, int Start, bool& ZeroLength)
{
    // Points are compared as QPointF, in doubles, the way QPainterPath compares them.
    const QPointF start = ToQPointF(Data.Points[Start]);
    const int count = static_cast<int>(Data.Points.size());
    int end = Start + 1;
    ZeroLength = true;
    for (; end < count && !Data.Kinds[end].IsStart(); ++end)
        ZeroLength = ZeroLength && ToQPointF(Data.Points[end]) == start;
    // A start point with nothing after it has no segments, so it is not zero length. A start at
    // (5, 5) followed by a line to (5, 5) is.
    ZeroLength = ZeroLength && end > Start + 1;
    return end;
}

// Appends a line of no length at the current point P, which QPainterPath's lineTo would
// drop: the line is added to another point and moved back.
void AddZeroLengthLine(QPainterPath& Path, const QPointF& P)
{
    const int count = Path.elementCount();
    // The temporary end lies at least 1 away, and as far away again as |x|, so that even for a
    // very large x the sum really differs from x and lineTo adds an element.
    Path.lineTo(P.x() + std::max(1.0, std::abs(P.x())), P.y());
    // The element is moved back only when lineTo did add one.
    if (Path.elementCount() > count)
        Path.setElementPositionAt(count, P.x(), P.y());
}

} // namespace

const TClassInfo& TVelkGPPath::StaticClass()
{
    // FillMode is published with the default fmEvenOdd. Data is exposed as a string property but
    // is never stored.
    static const TClassInfo info(u"TVelkGPPath"_qs, &TVelkGPGraphicsObject::StaticClass(),
                                 &CreateInstance<TVelkGPPath>,
                                 TPublished<TVelkGPPath>()
                                     .Enumeration(u"FillMode"_qs, &TVelkGPPath::FillMode, &TVelkGPPath::SetFillMode,
                                                  fmEvenOdd)
                                     .String(u"Data"_qs, &TVelkGPPath::GetData, &TVelkGPPath::SetData)
                                     .NeverStored()
                                     .Take());
    return info;
}

TVelkGPPath::TVelkGPPath(TVelkGPCanvas* AOwner) : TVelkGPGraphicsObject(AOwner) {}

std::unique_ptr<TVelkGPGraphicsObject> TVelkGPPath::CreateSame(TVelkGPCanvas* AOwner) const
{
    return std::make_unique<TVelkGPPath>(AOwner);
}

// --- Lifecycle ---

void TVelkGPPath::Assign(const TPersistent* Source)
{
    // Copies the data and the figure state (current point, new-figure flag) directly. Assigning a
    // path to itself returns without a change notice.
    if (const auto* path = ExactOrDynamicCast<TVelkGPPath>(Source)) {
        if (path == this)
            return;
        FData = path->FData;
        FFillMode = path->FFillMode;
        FLastPoint = path->FLastPoint;
        FNewFigure = path->FNewFigure;
        DoChanged();
        return;
    }
    // Path data is replayed through the commands inside one update, so listeners get a single
    // Changed.
    if (const auto* data = ExactOrDynamicCast<TVelkPathData>(Source)) {
        WithinUpdate(*this, [&] {
            Clear();
            // No more points than the data has (a move becomes the start point of the
            // figure it begins): one allocation each, and no growth slack in a path that
            // elements keep as their shape.
            FData.Points.reserve(data->Count());
            FData.Kinds.reserve(data->Count());
            FFillMode = data->FillMode();
            for (int i = 0; i < data->Count(); ++i) {
                const TVelkPathPoint& e = data->GetPoint(i);
                switch (e.Kind) {
                case ppMoveTo:
                    MoveTo(e.Point);
                    break;
                case ppLineTo:
                    LineTo(e.Point);
                    break;
                case ppCurveTo:
                    // A cubic entry needs the two entries after it as its second control point and
                    // end point.
                    if (i + 2 < data->Count()) {
                        CurveTo(e.Point, data->GetPoint(i + 1).Point, data->GetPoint(i + 2).Point);
                        i += 2;
                    } else { // a cubic cut short (not built by the path's own commands)
                        LineTo(data->GetPoint(data->Count() - 1).Point);
                        // The truncated cubic ends the replay.
                        i = data->Count();
                    }
                    break;
                case ppClose:
                    ClosePath();
                    break;
                }
            }
        });
        return;
    }
    TVelkGPGraphicsObject::Assign(Source);
}

void TVelkGPPath::AssignTo(TPersistent* Dest) const
{
    // Only TVelkPathData is filled here; any other target is left to the base class.
    auto* data = dynamic_cast<TVelkPathData*>(Dest);
    if (!data) {
        TVelkGPGraphicsObject::AssignTo(Dest);
        return;
    }
    WithinUpdate(*data, [&] {
        data->SetFillMode(FFillMode);
        data->Clear();
        const TVelkPoints& points = FData.Points;
        for (int i = 0; i < Count(); ++i) {
            const TKind kind = FData.Kinds[i];
            // A start becomes a move, a Bézier point consumes three points as one cubic, and
            // lines, as well as a Bézier run too short for a cubic, become line commands.
            switch (kind.PointType()) {
            case TKind::TypeStart:
                data->MoveTo(points[i]);
                break;
            case TKind::TypeBezier:
                if (i + 2 < Count()) {
                    data->CurveTo(points[i], points[i + 1], points[i + 2]);
                    i += 2;
                    break;
                }
                [[fallthrough]];
            default:
                data->LineTo(points[i]);
                break;
            }
            // After a cubic, i points at its end point, so the close flag is read from the point
            // that ends the segment.
            if (FData.Kinds[i].IsClosed())
                data->ClosePath();
        }
    });
}

std::unique_ptr<TVelkGPPath> TVelkGPPath::Clone(TVelkGPCanvas* aCanvas) const
{
    // Without a canvas the clone shares this path's owner.
    auto result = std::make_unique<TVelkGPPath>(aCanvas ? aCanvas : Owner());
    result->Assign(this);
    return result;
}

void TVelkGPPath::BeginUpdate()
{
    ++FUpdateCount;
}

void TVelkGPPath::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate is ignored. Only the outermost one notifies.
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        DoChanged();
}

void TVelkGPPath::DoChanged()
{
    // The cached handle is dropped even inside an update, so Handle never serves stale geometry.
    // Only the notice waits.
    DestroyHandle();
    if (FUpdateCount == 0)
        Changed();
}

void TVelkGPPath::DestroyHandle()
{
    FHandleValid = false;
    FHandle = QPainterPath();
}

const QPainterPath& TVelkGPPath::Handle() const
{
    // The platform path is built lazily and kept until the next DoChanged.
    if (!FHandleValid) {
        FHandle = ToQPainterPath();
        FHandleValid = true;
    }
    return FHandle;
}

void TVelkGPPath::Update()
{
    // Rebuilds the platform path now rather than on first use.
    DestroyHandle();
    Handle();
}

bool TVelkGPPath::IsPolygon() const
{
    // The first point is a start, so it is skipped. Every later point must be a line, so a second
    // figure's start makes the answer false. An empty path is not a polygon; a single point is.
    return Count() > 0 && std::all_of(FData.Kinds.cbegin() + 1, FData.Kinds.cend(), [](TKind K) { return K.IsLine(); });
}

QPainterPath TVelkGPPath::ToQPainterPath() const
{
    QPainterPath result;
    // fmNonZero maps to the winding rule; every other mode uses odd-even.
    result.setFillRule(FFillMode == fmNonZero ? Qt::WindingFill : Qt::OddEvenFill);
    result.reserve(Count());
    const TVelkPoints& points = FData.Points;
    // The index of the current figure's start, used for the open-end check below.
    int figureStart = 0;
    for (int i = 0; i < Count(); ++i) {
        switch (FData.Kinds[i].PointType()) {
        case TKind::TypeStart: {
            bool zeroLength = false;
            const int end = FigureEnd(FData, i, zeroLength);
            // A figure of no length would become a lone move, which strokes nothing; as a
            // line of no length, round and square caps draw it as a dot.
            if (zeroLength) {
                result.moveTo(ToQPointF(points[i]));
                AddZeroLengthLine(result, ToQPointF(points[i]));
                // The rest of the figure is skipped, and the continue also skips the close check
                // below.
                i = end - 1;
                continue;
            }
            figureStart = i;
            result.moveTo(ToQPointF(points[i]));
            break;
        }
        case TKind::TypeBezier:
            // Only a full run of three points makes a cubic. A shorter tail is drawn as lines.
            if (i + 2 < Count()) {
                result.cubicTo(ToQPointF(points[i]), ToQPointF(points[i + 1]), ToQPointF(points[i + 2]));
                i += 2;
                break;
            }
            [[fallthrough]];
        default:
            result.lineTo(ToQPointF(points[i]));
            break;
        }
        // The close flag on a segment's end point closes the platform subpath.
        if (FData.Kinds[i].IsClosed()) {
            result.closeSubpath();
        } else if ((i + 1 == Count() || FData.Kinds[i + 1].IsStart()) && result.elementCount() > 2) {
            // Strokers take a figure that ends on its start for closed; a line of no length
            // at its end keeps it open (capped there, not joined).
            const QPainterPath::Element last = result.elementAt(result.elementCount() - 1);
            // The last element is compared with the figure's start only at the end of a figure,
            // meaning at the last point or just before the next start.
            if (QPointF(last) == ToQPointF(points[figureStart]))
                AddZeroLengthLine(result, QPointF(last));
        }
    }
    return result;
}

// --- Properties ---

void TVelkGPPath::SetFillMode(TVelkGPFillMode Value)
{
    // Setting the current value sends no change notice.
    if (Value == FFillMode)
        return;
    FFillMode = Value;
    DoChanged();
}

TVelkGPPathPoint TVelkGPPath::Points(int Index) const
{
    // An out-of-range index raises EListError with that index.
    if (Index < 0 || Index >= Count())
        throw EListError(messages::ListIndexError, Index);
    return {FData.Kinds[Index], FData.Points[Index]};
}

void TVelkGPPath::SetPathData(const TVelkGPPathData& Data)
{
    const qsizetype count = Data.Points.size();
    // Both lists must have the same length.
    bool valid = Data.Kinds.size() == count;
    // Any bit outside these four makes the data invalid.
    constexpr std::uint8_t knownBits = TKind::TypeMask | TKind::DashModeBit | TKind::MarkerBit | TKind::CloseBit;
    int bezierRun = 0;
    for (qsizetype i = 0; valid && i < count; ++i) {
        const TKind kind = Data.Kinds[i];
        const TPointF& p = Data.Points[i];
        // A figure begins at the first point and after every closed point, and there the kind must
        // be a start. A start is still allowed anywhere else.
        const bool figureStarts = i == 0 || Data.Kinds[i - 1].IsClosed();
        // Each point must have only known bits, finite coordinates and one of the three types,
        // with a start where a figure begins. A non-Bézier point may only follow a complete run of
        // three Bézier points.
        valid = (kind.aKind & ~knownBits) == 0 && std::isfinite(p.X) && std::isfinite(p.Y)
                && (kind.IsStart() || kind.IsLine() || kind.IsBezier()) && (kind.IsStart() || !figureStarts)
                && (kind.IsBezier() || bezierRun % 3 == 0);
        // Counts the consecutive Bézier points; every third one ends a cubic.
        bezierRun = kind.IsBezier() ? bezierRun + 1 : 0;
        // A figure may close only after a whole Bézier.
        valid = valid && !(kind.IsClosed() && bezierRun % 3 != 0);
    }
    // A trailing partial run is rejected as well. Start, Bézier, Bézier leaves a run of 2 and
    // raises gpsInvalidParameter.
    if (!valid || bezierRun % 3 != 0)
        throw EGDIPException(gpsInvalidParameter);
    // The data is replaced only after the whole check, so invalid data leaves the path as it was.
    FData = Data;
    FLastPoint = count > 0 ? Data.Points.last() : TPointF{};
    // The next segment continues the last figure unless the data is empty or that figure is closed
    // (see InNewFigure).
    FNewFigure = count == 0;
    DoChanged();
}

// --- Figures ---

bool TVelkGPPath::InNewFigure() const
{
    // True after MoveTo, StartPath or ClosePath, in an empty path, and when the last point is
    // closed.
    return FNewFigure || FData.Kinds.isEmpty() || FData.Kinds.last().IsClosed();
}

void TVelkGPPath::AddPoint(const TPointF& P, std::uint8_t Type)
{
    // Sends no notice; callers call DoChanged once their points are in.
    FData.Points.append(P);
    FData.Kinds.append(TKind{Type});
}

void TVelkGPPath::ConnectFrom(const TPointF& P)
{
    // Starts a figure at P. Inside an open figure, a P that differs from the last point is reached
    // by a connecting line, and an equal P adds nothing.
    if (InNewFigure()) {
        AddPoint(P, TKind::TypeStart);
        FNewFigure = false;
    } else if (!(FData.Points.last() == P)) {
        AddPoint(P, TKind::TypeLine);
    }
}

void TVelkGPPath::AddBezierPoints(const TPointF& C1, const TPointF& C2, const TPointF& E)
{
    AddPoint(C1, TKind::TypeBezier);
    AddPoint(C2, TKind::TypeBezier);
    AddPoint(E, TKind::TypeBezier);
}

void TVelkGPPath::AddArcPoints(float X, float Y, float Width, float Height, float StartAngle, float SweepAngle)
{
    const double rx = Width / 2.0;
    const double ry = Height / 2.0;
    // The sweep is limited to one turn either way.
    const double sweep = std::clamp(double(SweepAngle), -360.0, 360.0);
    // Both ends are converted to ellipse parameters, and the sweep handed on is their difference,
    // not the clamped sweep itself.
    const double start = EllipseParameter(StartAngle, rx, ry);
    const double end = EllipseParameter(StartAngle + sweep, rx, ry);
    // The path data's arc: cubics of at most 90 degrees, starting with a move.
    TVelkPathData arc;
    // The centre is the middle of the bounding box X, Y, Width, Height.
    arc.AddArc({static_cast<float>(X + rx), static_cast<float>(Y + ry)},
               {static_cast<float>(rx), static_cast<float>(ry)}, static_cast<float>(start * 180 / Pi),
               static_cast<float>((end - start) * 180 / Pi));
    // An arc that yields no points leaves the path untouched.
    if (arc.Count() == 0)
        return;
    // The arc's first point starts a figure, or is joined to the open one by a line.
    ConnectFrom(arc.GetPoint(0).Point);
    // Every point after the first is taken as a Bézier point, three per cubic.
    for (int i = 1; i < arc.Count(); ++i)
        AddPoint(arc.GetPoint(i).Point, TKind::TypeBezier);
    // Sends no notice; AddArc, AddPie and AddEllipse do that.
    FLastPoint = FData.Points.last();
}

// --- Commands ---

TVelkGPPath& TVelkGPPath::MoveTo(const TPointF& P)
{
    // No point is added. The next segment starts a figure at P.
    FNewFigure = true;
    FLastPoint = P;
    return *this;
}

TVelkGPPath& TVelkGPPath::MoveToRel(const TPointF& P)
{
    return MoveTo(path_math::Plus(FLastPoint, P));
}

TVelkGPPath& TVelkGPPath::LineTo(const TPointF& P)
{
    // In a new figure the current point becomes the start. Otherwise ConnectFrom adds nothing,
    // because the current point is the last point.
    ConnectFrom(FLastPoint);
    // Added even when equal to the last point, so a line of no length is kept, and ToQPainterPath
    // draws it as a dot with round or square caps.
    AddPoint(P, TKind::TypeLine);
    FLastPoint = P;
    DoChanged();
    return *this;
}

TVelkGPPath& TVelkGPPath::LineTo(float X1, float Y1)
{
    return LineTo(TPointF{X1, Y1});
}

TVelkGPPath& TVelkGPPath::LineToRel(const TPointF& P)
{
    return LineTo(path_math::Plus(FLastPoint, P));
}

TVelkGPPath& TVelkGPPath::HLineTo(float X)
{
    return LineTo(TPointF{X, FLastPoint.Y});
}

TVelkGPPath& TVelkGPPath::HLineToRel(float X)
{
    return LineTo(path_math::Plus(FLastPoint, {X, 0}));
}

TVelkGPPath& TVelkGPPath::VLineTo(float Y)
{
    return LineTo(TPointF{FLastPoint.X, Y});
}

TVelkGPPath& TVelkGPPath::VLineToRel(float Y)
{
    return LineTo(path_math::Plus(FLastPoint, {0, Y}));
}

TVelkGPPath& TVelkGPPath::CurveTo(const TPointF& C1, const TPointF& C2, const TPointF& E)
{
    ConnectFrom(FLastPoint);
    AddBezierPoints(C1, C2, E);
    FLastPoint = E;
    DoChanged();
    return *this;
}

TVelkGPPath& TVelkGPPath::CurveToRel(const TPointF& C1, const TPointF& C2, const TPointF& E)
{
    const TPointF start = FLastPoint;
    return CurveTo(path_math::Plus(start, C1), path_math::Plus(start, C2), path_math::Plus(start, E));
}

TVelkGPPath& TVelkGPPath::SmoothCurveTo(const TPointF& C2, const TPointF& E)
{
    // With fewer than three points there is no earlier control point, and C2 is used as the first
    // control. Otherwise the first control comes from Toward applied to the point before last and
    // the current point with factor 2.
    const TPointF c1 = Count() < 3 ? C2 : Toward(FData.Points[Count() - 2], FLastPoint, 2);
    return CurveTo(c1, C2, E);
}

TVelkGPPath& TVelkGPPath::SmoothCurveToRel(const TPointF& C2, const TPointF& E)
{
    const TPointF start = FLastPoint;
    // The relative form keeps the same rule with C2 and E measured from the current point.
    const TPointF c1 = Count() < 3 ? path_math::Plus(start, C2) : Toward(FData.Points[Count() - 2], start, 2);
    return CurveTo(c1, path_math::Plus(start, C2), path_math::Plus(start, E));
}

TVelkGPPath& TVelkGPPath::ClosePath()
{
    // With no open figure, nothing is closed and no notice is sent.
    if (InNewFigure())
        return *this;
    // The close flag sits on the figure's last point.
    FData.Kinds.last().aKind |= TKind::CloseBit;
    qsizetype start = FData.Kinds.size() - 1;
    // Walks back to the figure's start, which becomes the current point.
    while (start > 0 && !FData.Kinds[start].IsStart())
        --start;
    FLastPoint = FData.Points[start];
    // The next segment starts a new figure at that point.
    FNewFigure = true;
    DoChanged();
    return *this;
}

TVelkGPPath& TVelkGPPath::StartPath()
{
    // Keeps the current point; only the next segment begins a figure.
    FNewFigure = true;
    return *this;
}

TVelkGPPath& TVelkGPPath::AddLine(const TPointF& P1, const TPointF& P2)
{
    // In an open figure, P1 is reached by a line from the last point unless the two are equal.
    ConnectFrom(P1);
    AddPoint(P2, TKind::TypeLine);
    FLastPoint = P2;
    DoChanged();
    return *this;
}

TVelkGPPath& TVelkGPPath::AddBezier(const TPointF& P1, const TPointF& P2, const TPointF& P3, const TPointF& P4)
{
    ConnectFrom(P1);
    AddBezierPoints(P2, P3, P4);
    FLastPoint = P4;
    DoChanged();
    return *this;
}

TVelkGPPath& TVelkGPPath::AddArc(float X, float Y, float Width, float Height, float StartAngle, float SweepAngle)
{
    // A notice is sent only if the arc added points.
    const int before = Count();
    AddArcPoints(X, Y, Width, Height, StartAngle, SweepAngle);
    if (Count() > before)
        DoChanged();
    return *this;
}

TVelkGPPath& TVelkGPPath::AddPie(float X, float Y, float Width, float Height, float StartAngle, float SweepAngle)
{
    // One update for the pie: a new figure at the centre, a line to the arc's start, then the
    // close back to the centre.
    WithinUpdate(*this, [&] {
        StartPath();
        FLastPoint = {static_cast<float>(X + Width / 2.0), static_cast<float>(Y + Height / 2.0)};
        ConnectFrom(FLastPoint);
        AddArcPoints(X, Y, Width, Height, StartAngle, SweepAngle);
        ClosePath();
    });
    return *this;
}

TVelkGPPath& TVelkGPPath::AddEllipse(const TRectF& ARect)
{
    // A full turn from angle 0, closed, as a figure of its own.
    WithinUpdate(*this, [&] {
        StartPath();
        AddArcPoints(ARect.Left, ARect.Top, ARect.Width(), ARect.Height(), 0, 360);
        ClosePath();
    });
    return *this;
}

TVelkGPPath& TVelkGPPath::AddRectangle(const TRectF& ARect)
{
    // Corners in the order top-left, top-right, bottom-right, bottom-left.
    return AddPolygon({ARect.TopLeft(), {ARect.Right, ARect.Top}, ARect.BottomRight(), {ARect.Left, ARect.Bottom}});
}

TVelkGPPath& TVelkGPPath::AddRectangle(const TRectF& ARect, float XRadius, float YRadius, TVelkCorners ACorners,
                                       TVelkCornerType ACornerType)
{
    WithinUpdate(*this, [&] {
        path_math::AddRectangleOutline(*this, ARect, XRadius, YRadius, ACorners, ACornerType, RoundCornerControl);
    });
    return *this;
}

TVelkGPPath& TVelkGPPath::AddPolygon(const TVelkPoints& Points)
{
    // Fewer than three points add nothing.
    if (Points.size() < 3)
        return *this;
    WithinUpdate(*this, [&] {
        StartPath();
        ConnectFrom(Points.first());
        for (qsizetype i = 1; i < Points.size(); ++i)
            AddPoint(Points[i], TKind::TypeLine);
        ClosePath();
    });
    return *this;
}

TVelkGPPath& TVelkGPPath::AddText(const TRectF& aRect, const QString& Text, const TVelkGPFont& Font,
                                  const TVelkGPStringFormat* StringFormat)
{
    return AddQPainterPath(TextOutline(Text, Font, StringFormat, aRect));
}

// The text laid out at the point is where it measures, so the point itself serves as
// the layout rectangle; laying out again in the measured box could wrap its last word
// on a rounding difference.
TVelkGPPath& TVelkGPPath::AddText(const TPointF& Pt, const QString& Text, const TVelkGPFont& Font,
                                  const TVelkGPStringFormat* StringFormat)
{
    return AddText(TRectF{Pt.X, Pt.Y, Pt.X, Pt.Y}, Text, Font, StringFormat);
}

TVelkGPPath& TVelkGPPath::AddPath(const TVelkGPPath& Path, bool Connect)
{
    if (Path.Count() == 0)
        return *this;
    const TVelkGPPathData source = Path.FData; // Path may be this path
    const TPointF lastPoint = Path.FLastPoint;
    const bool newFigure = Path.FNewFigure;
    qsizetype first = 0;
    // Joining happens only when asked for and this path has an open figure.
    const bool join = Connect && !InNewFigure();
    if (join && FData.Points.last() == source.Points.first())
        first = 1; // the figures already meet
    const qsizetype at = FData.Points.size();
    FData.Points.append(source.Points.mid(first));
    FData.Kinds.append(source.Kinds.mid(first));
    // The other path's start point becomes a line, so its figure continues this one. Its flags are
    // kept.
    if (join && first == 0)
        FData.Kinds[at] = WithType(FData.Kinds[at], TKind::TypeLine);
    // The result takes over the other path's current point and pending-figure state.
    FLastPoint = lastPoint;
    FNewFigure = newFigure;
    DoChanged();
    return *this;
}

TVelkGPPath& TVelkGPPath::AddQPainterPath(const QPainterPath& Path)
{
    const int n = Path.elementCount();
    if (n == 0)
        return *this;
    FData.Points.reserve(FData.Points.size() + n);
    FData.Kinds.reserve(FData.Kinds.size() + n);
    int i = 0;
    while (i < n) {
        const qsizetype figureStart = FData.Points.size();
        // The element that opens each subpath becomes a start point, whatever its type.
        AddPoint(ToPointF(Path.elementAt(i)), TKind::TypeStart);
        ++i;
        while (i < n && !Path.elementAt(i).isMoveTo()) {
            const QPainterPath::Element& e = Path.elementAt(i);
            // A curve element counts as a cubic only with two data elements after it. Anything
            // else becomes a line.
            if (e.isCurveTo() && i + 2 < n && Path.elementAt(i + 1).type == QPainterPath::CurveToDataElement
                && Path.elementAt(i + 2).type == QPainterPath::CurveToDataElement) {
                AddBezierPoints(ToPointF(e), ToPointF(Path.elementAt(i + 1)), ToPointF(Path.elementAt(i + 2)));
                i += 3;
            } else {
                AddPoint(ToPointF(e), TKind::TypeLine);
                ++i;
            }
        }
        // A subpath back at its start is closed; the closing line is implied by the flag.
        qsizetype last = FData.Points.size() - 1;
        if (last > figureStart && FData.Points[last] == FData.Points[figureStart]) {
            // Only a closing line is removed; a curve that ends on the start keeps its end point.
            // Move (0, 0), line (10, 0), line (0, 0) becomes start (0, 0) and a closed (10, 0).
            if (FData.Kinds[last].IsLine()) {
                FData.Points.removeLast();
                FData.Kinds.removeLast();
                --last;
            }
            // A subpath reduced to its start alone gets no close flag.
            if (last > figureStart)
                FData.Kinds[last].aKind |= TKind::CloseBit;
        }
    }
    FLastPoint = FData.Points.last();
    // The next segment starts a new figure even when the last subpath was left open.
    FNewFigure = true;
    DoChanged();
    return *this;
}

TVelkGPPath& TVelkGPPath::AddMarker()
{
    if (Count() == 0)
        return *this;
    // The marker flag goes on the last point.
    FData.Kinds.last().aKind |= TKind::MarkerBit;
    DoChanged();
    return *this;
}

TVelkGPPath& TVelkGPPath::ClearMarkers()
{
    // Clearing markers also clears the dash mode bit.
    constexpr std::uint8_t markers = TKind::MarkerBit | TKind::DashModeBit;
    bool changed = false;
    for (TKind& kind : FData.Kinds) {
        if (kind.aKind & markers) {
            kind.aKind &= ~markers;
            changed = true;
        }
    }
    // A notice is sent only when some flag was actually cleared.
    if (changed)
        DoChanged();
    return *this;
}

TVelkGPPath& TVelkGPPath::Clear()
{
    FData = {};
    FLastPoint = {};
    FNewFigure = true;
    DoChanged();
    return *this;
}

// --- Geometry ---

TRectF TVelkGPPath::GetBounds() const
{
    // An empty path has the default rectangle as its bounds.
    if (Count() == 0)
        return {};
    // Without curves the points are the bounds: no platform path is made for them (a
    // shape's own path is asked for its bounds and never drawn). The platform path
    // leaves out points that are not finite: such paths go through it.
    const auto finite = [](const TPointF& P) { return std::isfinite(P.X) && std::isfinite(P.Y); };
    if (std::none_of(FData.Kinds.cbegin(), FData.Kinds.cend(), [](TKind K) { return K.IsBezier(); }) &&
        std::all_of(FData.Points.cbegin(), FData.Points.cend(), finite)) {
        const TPointF& first = FData.Points.first();
        TRectF bounds{first.X, first.Y, first.X, first.Y};
        for (const TPointF& p : FData.Points) {
            bounds.Left = std::min(bounds.Left, p.X);
            bounds.Top = std::min(bounds.Top, p.Y);
            bounds.Right = std::max(bounds.Right, p.X);
            bounds.Bottom = std::max(bounds.Bottom, p.Y);
        }
        return bounds;
    }
    const QRectF r = Handle().boundingRect();
    // MakeRectF takes left, top, right and bottom, converted from doubles to floats.
    return MakeRectF(static_cast<float>(r.left()), static_cast<float>(r.top()), static_cast<float>(r.right()),
                     static_cast<float>(r.bottom()));
}

TVelkGPPath& TVelkGPPath::Flatten(float Flatness)
{
    // A path without curves is left as it is, with no notice.
    if (!std::any_of(FData.Kinds.cbegin(), FData.Kinds.cend(), [](TKind K) { return K.IsBezier(); }))
        return *this;
    // A flatness of zero or less uses DefaultFlatness.
    const double tolerance = Flatness > 0 ? Flatness : DefaultFlatness;
    // The path data's bound on the lines one path may become: past it, curves become
    // single lines, so a path of many huge curves cannot ask for gigabytes.
    qsizetype budget = std::clamp<qsizetype>(qsizetype(Count()) * TVelkPathData::FlattenPointsPerEntry,
                                             TVelkPathData::MinFlattenBudget, std::numeric_limits<int>::max());
    TVelkGPPathData flat;
    flat.Points.reserve(Count());
    flat.Kinds.reserve(Count());
    for (int i = 0; i < Count(); ++i) {
        const TKind kind = FData.Kinds[i];
        // Points that are not Bézier are copied, and so is a Bézier point with no point before it
        // or with fewer than two points after it.
        if (!kind.IsBezier() || i == 0 || i + 2 >= Count()) {
            flat.Points.append(FData.Points[i]);
            flat.Kinds.append(kind);
            continue;
        }
        // The cubic starts at the point before the run.
        const TCubic cubic{FData.Points[i - 1], FData.Points[i], FData.Points[i + 1], FData.Points[i + 2]};
        // Once the budget is used up, FlattenCount's floor of one line turns each later curve into
        // a single chord.
        const int count =
            FlattenCount(cubic, tolerance, int(std::min<qsizetype>(budget, TVelkPathData::MaxFlattenSegments)));
        budget -= count;
        for (int step = 1; step <= count; ++step) {
            // Steps 1 to count end on the curve's end point. The start is the point already
            // copied.
            flat.Points.append(CubicPoint(cubic, step, count));
            flat.Kinds.append(TKind{TKind::TypeLine});
        }
        // The end point keeps its flags (close, markers).
        flat.Kinds.last() = WithType(FData.Kinds[i + 2], TKind::TypeLine);
        i += 2;
    }
    FData = std::move(flat);
    DoChanged();
    return *this;
}

void TVelkGPPath::ReplaceBy(const QPainterPath& Path, float Flatness)
{
    // Clears and refills in one update, so a single notice follows. The fill mode stays as it was.
    WithinUpdate(*this, [&] {
        FData = {};
        FNewFigure = true;
        FLastPoint = {};
        AddQPainterPath(Path);
        Flatten(Flatness);
    });
}

TVelkGPPath& TVelkGPPath::Widen(float Flatness)
{
    // Needs an owner canvas for its pen, and raises EGDIPException without one.
    const TVelkGPCanvas& owner = RequireOwner();
    const double tolerance = Flatness > 0 ? Flatness : DefaultFlatness;
    // The stroke outline fills under the non-zero rule; simplified, it fills the same
    // under both rules.
    ReplaceBy(owner.Pen().StrokeOutline(Handle(), tolerance).simplified(), Flatness);
    return *this;
}

TVelkGPPath& TVelkGPPath::Outline(float Flatness)
{
    // Raises EGDIPException without an owner canvas.
    RequireOwner();
    WithinUpdate(*this, [&] {
        // Flatten drops the cached handle, so Handle below is built from the flattened lines.
        Flatten(Flatness);
        // A copy, because ReplaceBy clears the data the handle was built from.
        QPainterPath area = Handle();
        // Under the winding rule, simplified merges overlapping parts into one outline.
        area.setFillRule(Qt::WindingFill);
        ReplaceBy(area.simplified(), Flatness);
    });
    return *this;
}

TVelkGPPath& TVelkGPPath::Reverse()
{
    // Fewer than two points are left unchanged, with no notice.
    if (Count() < 2)
        return *this;
    TVelkGPPathData reversed;
    reversed.Points.reserve(Count());
    reversed.Kinds.reserve(Count());
    constexpr std::uint8_t markers = TKind::MarkerBit | TKind::DashModeBit;
    // Figures from the last to the first, each walked backwards: the point that ended a
    // segment now starts it, so each point takes the type of the point after it.
    int figureEnd = Count() - 1;
    while (figureEnd >= 0) {
        int figureStart = figureEnd;
        while (figureStart > 0 && !FData.Kinds[figureStart].IsStart())
            --figureStart;
        for (int j = figureEnd; j >= figureStart; --j) {
            // The figure's last point becomes its start, and each other point j takes the type of
            // j + 1. Start A, line B, Bézier C1 C2 E becomes start E, Bézier C2 C1 B, line A.
            const std::uint8_t type = j == figureEnd ? TKind::TypeStart : FData.Kinds[j + 1].PointType();
            reversed.Points.append(FData.Points[j]);
            // Marker and dash flags stay with their points; the close flag is set again below.
            reversed.Kinds.append(TKind{static_cast<std::uint8_t>(type | (FData.Kinds[j].aKind & markers))});
        }
        // A closed figure stays closed through the flag on its new last point.
        if (FData.Kinds[figureEnd].IsClosed())
            reversed.Kinds.last().aKind |= TKind::CloseBit;
        figureEnd = figureStart - 1;
    }
    FData = std::move(reversed);
    // The current point becomes the original first point. The new-figure state is unchanged.
    FLastPoint = FData.Points.last();
    DoChanged();
    return *this;
}

TVelkGPPath& TVelkGPPath::ApplyMatrix(const TMatrix& M)
{
    // The current point is transformed even in an empty path, so a pending MoveTo moves with the
    // path.
    FLastPoint = PointTimesMatrix(FLastPoint, M);
    if (Count() == 0)
        return *this;
    for (TPointF& p : FData.Points)
        p = PointTimesMatrix(p, M);
    DoChanged();
    return *this;
}

TVelkGPPath& TVelkGPPath::Scale(float DX, float DY)
{
    return ApplyMatrix(CreateScalingMatrix(DX, DY));
}

TVelkGPPath& TVelkGPPath::Translate(float DX, float DY)
{
    return ApplyMatrix(CreateTranslationMatrix(DX, DY));
}

TVelkGPPath& TVelkGPPath::FitToRect(const TRectF& aRect)
{
    const TRectF bounds = GetBounds();
    // A bound with zero width or height leaves the path unchanged, and FitMatrix is never called
    // with it.
    if (bounds.Width() == 0 || bounds.Height() == 0)
        return *this;
    return ApplyMatrix(path_math::FitMatrix(bounds, aRect));
}

// --- Hit tests ---

TVelkGPCanvas& TVelkGPPath::RequireOwner() const
{
    // The message names the class.
    if (!Owner())
        throw EGDIPException(Format(messages::GPNoOwner, ClassName()));
    return *Owner();
}

bool TVelkGPPath::IsVisiblePathPoint(const TPointF& Point) const
{
    // Uses the owner canvas and its matrix, and raises EGDIPException without an owner.
    return IsVisiblePathPoint(Point, &RequireOwner());
}

bool TVelkGPPath::IsVisiblePathPoint(const TPointF& Point, const TVelkGPCanvas* aCanvas) const
{
    // With no canvas, or an identity matrix, the point is tested in the path's own coordinates,
    // under the path's fill rule.
    if (!aCanvas || IsIdentityMatrix(aCanvas->Matrix()))
        return Handle().contains(ToQPointF(Point));
    return ToQTransform(aCanvas->Matrix()).map(Handle()).contains(ToQPointF(Point));
}

bool TVelkGPPath::IsOutlineVisiblePathPoint(const TPointF& Point) const
{
    const TVelkGPCanvas& owner = RequireOwner();
    return IsOutlineVisiblePathPoint(Point, owner.Pen(), &owner);
}

bool TVelkGPPath::IsOutlineVisiblePathPoint(const TPointF& Point, const TVelkGPPen& aPen,
                                            const TVelkGPCanvas* aCanvas) const
{
    // No pen, or an empty path, hits nothing.
    if (aPen.Kind() == bkNone || Count() == 0)
        return false;
    // The pen widens in the path's own coordinates, so the matrix scales it too.
    QPainterPath outline = aPen.StrokeOutline(Handle());
    if (aCanvas && !IsIdentityMatrix(aCanvas->Matrix()))
        outline = ToQTransform(aCanvas->Matrix()).map(outline);
    // Under the winding rule, every overlapping part of the stroke counts as inside.
    outline.setFillRule(Qt::WindingFill);
    return outline.contains(ToQPointF(Point));
}

} // namespace velk
