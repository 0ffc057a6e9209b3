/*
 * Implements the gradient fill model: colour stops kept in an owned collection, the linear start
 * and stop positions, the radial transform, and the conversion of stops into a clipped preset
 * blend. A stop edit travels from the point to the collection's Changed, then to the gradient's
 * Change, then to OnChanged. The collection's update count and the gradient's FAssigning flag both
 * hold that chain back, so a batch of edits reports once. InterpolateColor samples the stops at an
 * offset or at a point, and DefineProperties streams the stops as a collection of property lists.
 */
#include "graphics/backend/gradient.h"

#include "graphics/backend/gp_color.h"
#include "platform/binary_reader.h"
#include "platform/binary_writer.h"
#include "platform/exceptions.h"

#include <QScopeGuard>

#include <algorithm>
#include <cmath>

namespace velk {

// --- TVelkGPGradientPoint ---

const TClassInfo& TVelkGPGradientPoint::StaticClass()
{
    // Color is published as an integer: the getter stores its bits through ColorBits and the
    // setter casts the integer back to a colour.
    static const TClassInfo info(
        u"TVelkGPGradientPoint"_qs, &TPersistent::StaticClass(), &CreateInstance<TVelkGPGradientPoint>,
        TPublished<TVelkGPGradientPoint>()
            .Integer(
                u"Color"_qs, [](const TVelkGPGradientPoint& p) { return ColorBits(p.Color()); },
                [](TVelkGPGradientPoint& p, std::int32_t v) { p.SetColor(static_cast<TVelkGPColor>(v)); })
            .Single(u"Offset"_qs, &TVelkGPGradientPoint::Offset, &TVelkGPGradientPoint::SetOffset)
            .Take());
    return info;
}

TVelkGPGradientPoint::TVelkGPGradientPoint(TVelkGPGradientPoints* ACollection) : FCollection(ACollection)
{
}

void TVelkGPGradientPoint::SetColor(TVelkGPColor Value)
{
    // Equal values return early, so setting the colour already stored raises no change
    // notification.
    if (Value == FColor)
        return;
    FColor = Value;
    Changed();
}

void TVelkGPGradientPoint::SetOffset(float Value)
{
    if (Value == FOffset)
        return;
    FOffset = Value;
    Changed();
}

int TVelkGPGradientPoint::Index() const
{
    // A free-standing point has no collection to search.
    if (!FCollection)
        return -1;
    // The point is found by pointer identity, since the collection holds its points through unique
    // pointers.
    const auto it = std::find_if(FCollection->begin(), FCollection->end(),
                                 [this](const auto& point) { return point.get() == this; });
    return static_cast<int>(it - FCollection->begin());
}

void TVelkGPGradientPoint::Assign(const TPersistent* Source)
{
    if (const auto* point = dynamic_cast<const TVelkGPGradientPoint*>(Source)) {
        // Copying identical values does nothing; otherwise both fields are written before a single
        // Changed, so the collection is notified once rather than once per field.
        if (point->FColor == FColor && point->FOffset == FOffset)
            return;
        FColor = point->FColor;
        FOffset = point->FOffset;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

void TVelkGPGradientPoint::Changed()
{
    // Points without a collection report nowhere.
    if (FCollection)
        FCollection->Changed();
}

// --- TVelkGPGradientPoints ---

const TClassInfo& TVelkGPGradientPoints::StaticClass()
{
    static const TClassInfo info(u"TVelkGPGradientPoints"_qs, &TPersistent::StaticClass(),
                                 &CreateInstance<TVelkGPGradientPoints>);
    return info;
}

TVelkGPGradientPoints::TVelkGPGradientPoints(TVelkGPGradient* AOwner) : FOwner(AOwner)
{
}

TVelkGPGradientPoints::~TVelkGPGradientPoints() = default;

TVelkGPGradientPoint* TVelkGPGradientPoints::Add()
{
    // Changed fires here, before the caller has set a colour or an offset; callers that set both
    // should batch the calls as the two-argument Add does.
    FItems.Add(std::make_unique<TVelkGPGradientPoint>(this));
    Changed();
    // The new point is the last item; the list keeps ownership and only a raw pointer is returned.
    return FItems[Count() - 1];
}

TVelkGPGradientPoint* TVelkGPGradientPoints::Add(TVelkGPColor AColor, float AOffset)
{
    TVelkGPGradientPoint* point = nullptr;
    // The add and both setters each call Changed; running them inside WithinUpdate lets the
    // bracket turn them into one change.
    WithinUpdate(*this, [&] {
        point = Add();
        point->SetColor(AColor);
        point->SetOffset(AOffset);
    });
    return point;
}

TVelkGPGradientPoint* TVelkGPGradientPoints::Insert(int Index)
{
    // The new point takes this collection as its owner, so its later edits report here.
    FItems.Insert(Index, std::make_unique<TVelkGPGradientPoint>(this));
    Changed();
    return FItems[Index];
}

void TVelkGPGradientPoints::Delete(int Index)
{
    FItems.Delete(Index);
    Changed();
}

void TVelkGPGradientPoints::Clear()
{
    FItems.Clear();
    Changed();
}

void TVelkGPGradientPoints::BeginUpdate()
{
    ++FUpdateCount;
}

void TVelkGPGradientPoints::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate leaves the count at 0 and does nothing; only the
    // outermost EndUpdate notifies.
    if (FUpdateCount > 0 && --FUpdateCount == 0)
        Changed();
}

void TVelkGPGradientPoints::Assign(const TPersistent* Source)
{
    if (const auto* points = dynamic_cast<const TVelkGPGradientPoints*>(Source)) {
        // Self-assignment must stop here, because Clear would empty the source before the copy
        // loop reads it.
        if (points == this)
            return;
        // Clear and every Add are batched, so the owner sees one change for the whole copy.
        WithinUpdate(*this, [&] {
            Clear();
            for (const auto& point : *points)
                Add(point->Color(), point->Offset());
        });
        return;
    }
    TPersistent::Assign(Source);
}

TPersistent* TVelkGPGradientPoints::GetOwner() const
{
    return FOwner;
}

void TVelkGPGradientPoints::Changed()
{
    // While an update bracket is open (count above 0), changes are swallowed and EndUpdate reports
    // them once.
    if (FUpdateCount == 0 && FOwner)
        FOwner->Change();
}

// --- The preset blend ---

TVelkGPBlend PresetBlend(std::span<const TVelkGPBlendStop> Stops, TVelkGPColor Color, const TPointF& Start,
                         const TPointF& Stop)
{
    // With no stops, the blend is a solid Color from 0 to 1.
    if (Stops.empty())
        return {{Color, 0}, {Color, 1}};

    TVelkGPBlend pairs;
    pairs.reserve(Stops.size() + 2);
    // The stops are padded so the list starts at position 0 and ends at 1, repeating the end
    // colours; stops (A, 0.2), (B, 0.8) become (A, 0), (A, 0.2), (B, 0.8), (B, 1).
    if (Stops.front().Position != 0)
        pairs.push_back({Stops.front().Color, 0});
    pairs.insert(pairs.end(), Stops.begin(), Stops.end());
    if (Stops.back().Position != 1)
        pairs.push_back({Stops.back().Color, 1});

    // Positions along the line, measured as the area sees it.
    double x0 = Start.X, y0 = Start.Y;
    const double dx = double(Stop.X) - Start.X, dy = double(Stop.Y) - Start.Y;
    const double length = std::hypot(dx, dy);
    // Lines longer than 1 are scaled by 1/L and shorter ones by L itself, so L = 2 and L = 0.5
    // both give a scale of 0.5.
    double scale = length > 1 ? 1 / length : length;
    const bool vertical = dx == 0;
    const bool horizontal = !vertical && dy == 0;
    // Axis-aligned lines use a scale of 1: a vertical line maps a stop to the Y it reaches from
    // Start.Y, and a horizontal one maps it to the X it reaches from Start.X.
    if (vertical) {
        x0 = 0;
        scale = 1;
    } else if (horizontal) {
        y0 = 0;
        scale = 1;
    } else {
        // For a sloped line, dx is non-zero here because the vertical case was taken first, so the
        // slope m = dy/dx is defined.
        const double m = dy / dx;
        const double d = m * (y0 - x0 * m) / (m * m + 1);
        x0 += d;
        y0 -= d / m;
    }
    std::vector<double> t(pairs.size());
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const double p = pairs[i].Position;
        const double qx = x0 + p * dx, qy = y0 + p * dy;
        // Example: Start (0, 0.5) and Stop (0, 1) form a vertical line with dy = 0.5, so positions
        // 0, 0.5 and 1 become t = 0.5, 0.75 and 1. In the sloped case qx − x0 = p·dx and qy − y0 =
        // p·dy, so t is |p|·L·scale.
        t[i] = horizontal ? qx : vertical ? qy : std::hypot(qx - x0, qy - y0) * scale;
    }

    // Positions that run backwards are mirrored.
    const auto differing = std::find_if(t.begin(), t.end(), [&](double v) { return v != t.front(); });
    // Only the first value that differs from the first one decides the direction: t = 1, 0.5, 0
    // becomes 0, 0.5, 1, while an all-equal list stays as it is.
    if (differing != t.end() && *differing < t.front())
        for (double& v : t)
            v = 1 - v;

    // Clip to 0…1: everything inside, the last pair at or before 0 and the first pair at
    // or beyond 1, whose colours are cut at the ends below.
    struct TKept {
        TVelkGPColor Color;
        double T;
    };
    std::vector<TKept> kept;
    kept.reserve(pairs.size());
    // The first pair is always kept, so kept is never empty afterwards, and Stops is non-empty
    // here, which keeps front and back valid.
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const double v = t[i];
        // A run of pairs at or below 0 collapses into one slot holding the last of them, so t =
        // −1, −0.5, 0.5 keeps −0.5 and 0.5. After one pair at or beyond 1 has been kept, further
        // pairs at or beyond 1 are dropped.
        if (v <= 0 && !kept.empty() && kept.back().T <= 0)
            kept.back() = {pairs[i].Color, v}; // the nearer one decides the colour at 0
        else if ((v > 0 && v < 1) || kept.empty() || (v <= 0 && kept.back().T > 0) || (v >= 1 && kept.back().T < 1))
            kept.push_back({pairs[i].Color, v});
    }

    TVelkGPBlend result;
    result.reserve(kept.size() + 2);
    // Pad so the blend starts exactly at 0 when the first kept position lies inside the range.
    if (kept.front().T > 0)
        result.push_back({kept.front().Color, 0});
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const TKept& k = kept[i];
        // A pair before 0 is replaced by the colour where the segment to its neighbour crosses 0:
        // A at −0.5 and B at 0.5 give the fraction 0.5/1, so LerpColor(A, B, 0.5) is placed at 0.
        if (k.T < 0) {
            if (i + 1 < kept.size()) {
                const TKept& next = kept[i + 1];
                result.push_back({LerpColor(k.Color, next.Color, float(-k.T / (next.T - k.T))), 0});
            } else {
                // A lone pair before 0 has nothing to blend with and keeps its own colour.
                result.push_back({k.Color, 0});
            }
        } else if (k.T > 1) {
            if (i > 0) {
                const TKept& previous = kept[i - 1];
                result.push_back(
                    {LerpColor(previous.Color, k.Color, float((1 - previous.T) / (k.T - previous.T))), 1});
            } else {
                result.push_back({k.Color, 1});
            }
        } else {
            result.push_back({k.Color, float(k.T)});
        }
    }
    // Pad so the blend ends exactly at 1.
    if (kept.back().T < 1)
        result.push_back({kept.back().Color, 1});
    return result;
}

// --- TVelkGPGradient ---

const TClassInfo& TVelkGPGradient::StaticClass()
{
    // Start and stop positions are streamed only for the linear style, and the radial transform
    // only for the radial style.
    static const TClassInfo info(
        u"TVelkGPGradient"_qs, &TPersistent::StaticClass(), &CreateInstance<TVelkGPGradient>,
        TPublished<TVelkGPGradient>()
            .Boolean(u"GammaCorrection"_qs, &TVelkGPGradient::GammaCorrection, &TVelkGPGradient::SetGammaCorrection,
                     false)
            .Enumeration(u"Style"_qs, &TVelkGPGradient::Style, &TVelkGPGradient::SetStyle, gsLinear)
            .Enumeration(u"Shape"_qs, &TVelkGPGradient::Shape, &TVelkGPGradient::SetShape, lgsNormal)
            .Single(u"ShapeFocus"_qs, &TVelkGPGradient::ShapeFocus, &TVelkGPGradient::SetShapeFocus, 1)
            .Single(u"ShapeScale"_qs, &TVelkGPGradient::ShapeScale, &TVelkGPGradient::SetShapeScale, 1)
            .Object(u"StartPosition"_qs, &TVelkGPGradient::StartPosition)
            .StoredWhen([](const TVelkGPGradient& g) { return g.Style() == gsLinear; })
            .Object(u"StopPosition"_qs, &TVelkGPGradient::StopPosition)
            .StoredWhen([](const TVelkGPGradient& g) { return g.Style() == gsLinear; })
            .Object(u"RadialTransform"_qs, &TVelkGPGradient::RadialTransform)
            .StoredWhen([](const TVelkGPGradient& g) { return g.Style() == gsRadial; })
            .Event(u"OnChanged"_qs)
            .Take());
    return info;
}

TVelkGPGradient::TVelkGPGradient()
    : FPoints(std::make_unique<TVelkGPGradientPoints>(this)),
      FStartPosition(std::make_unique<TVelkPosition>(TPointF{0, 0})),
      FStopPosition(std::make_unique<TVelkPosition>(TPointF{0, 1})),
      FRadialTransform(std::make_unique<TVelkTransform>())
{
    // The two default stops go through Add, which reports to this gradient; OnChanged is still
    // empty at this point, so nothing is raised.
    FPoints->Add(0xFF000000, 0);
    FPoints->Add(0xFFFFFFFF, 1);
    // Edits of the positions and of the radial transform are forwarded to Change, so they raise
    // OnChanged just as a stop edit does.
    FStartPosition->OnChange = [this](TObject*) { Change(); };
    FStopPosition->OnChange = [this](TObject*) { Change(); };
    // Both the default value and the current point of the radial position are set to the centre of
    // the area.
    FRadialTransform->Position()->SetDefaultValue({0.5f, 0.5f});
    FRadialTransform->Position()->SetPoint({0.5f, 0.5f});
    FRadialTransform->OnChanged = [this](TObject*) { Change(); };
}

TVelkGPGradient::~TVelkGPGradient() = default;

void TVelkGPGradient::SetGammaCorrection(bool Value)
{
    if (Value == FGammaCorrection)
        return;
    FGammaCorrection = Value;
    Change();
}

void TVelkGPGradient::SetPoints(const TVelkGPGradientPoints& Value)
{
    // Copies the stops; the collection's Assign reports one change to this gradient.
    FPoints->Assign(&Value);
}

void TVelkGPGradient::SetStyle(TVelkGPGradientStyle Value)
{
    if (Value == FStyle)
        return;
    FStyle = Value;
    Change();
}

void TVelkGPGradient::SetShape(TVelkGPLinearGradientShape Value)
{
    if (Value == FShape)
        return;
    FShape = Value;
    Change();
}

namespace {

// 0…1; NaN gives 1.
float ClampUnit(float Value)
{
    return std::max(0.0f, std::min(1.0f, Value));
}

} // namespace

void TVelkGPGradient::SetShapeFocus(float Value)
{
    // Clamping happens before the comparison, so setting 1.5 while 1 is stored changes nothing.
    Value = ClampUnit(Value);
    if (Value == FShapeFocus)
        return;
    FShapeFocus = Value;
    Change();
}

void TVelkGPGradient::SetShapeScale(float Value)
{
    Value = ClampUnit(Value);
    if (Value == FShapeScale)
        return;
    FShapeScale = Value;
    Change();
}

TVelkGPGradientPoint* TVelkGPGradient::CheckedPoint(int Index) const
{
    // The index is checked here so that a bad index raises EArgumentOutOfRangeException instead of
    // the list's own error.
    if (Index < 0 || Index >= FPoints->Count())
        throw EArgumentOutOfRangeException(messages::ArgumentOutOfRange);
    return FPoints->GetPoint(Index);
}

TVelkGPColor TVelkGPGradient::GetColor(int Index) const
{
    return CheckedPoint(Index)->Color();
}

void TVelkGPGradient::SetColor(int Index, TVelkGPColor Value)
{
    CheckedPoint(Index)->SetColor(Value);
}

void TVelkGPGradient::Assign(const TPersistent* Source)
{
    const auto* gradient = dynamic_cast<const TVelkGPGradient*>(Source);
    if (!gradient) {
        TPersistent::Assign(Source);
        return;
    }
    // Self-assignment returns without touching anything or raising OnChanged.
    if (gradient == this)
        return;
    {
        // While FAssigning is set, Change returns early, so the Assigns of the parts below raise
        // nothing; the scope guard clears the flag even if one of them throws.
        FAssigning = true;
        const auto restore = qScopeGuard([this] { FAssigning = false; });
        FPoints->Assign(gradient->FPoints.get());
        FStyle = gradient->FStyle;
        // Only the parts the source's style uses are copied; the others keep this gradient's
        // current values.
        if (FStyle == gsRadial) {
            FRadialTransform->Assign(gradient->FRadialTransform.get());
        } else {
            FStopPosition->Assign(gradient->FStopPosition.get());
            FStartPosition->Assign(gradient->FStartPosition.get());
        }
        // The plain fields are written directly, without the setters and their notifications.
        FGammaCorrection = gradient->FGammaCorrection;
        FShape = gradient->FShape;
        FShapeScale = gradient->FShapeScale;
        FShapeFocus = gradient->FShapeFocus;
    }
    // With the flag cleared, one OnChanged covers the whole copy.
    Change();
}

bool TVelkGPGradient::Equal(const TVelkGPGradient* AGradient) const
{
    const auto same = [](float A, float B) { return std::fabs(double(A) - B) <= Epsilon; };
    // A null gradient or a different stop count counts as unequal without comparing anything else.
    if (!AGradient || AGradient->FPoints->Count() != FPoints->Count())
        return false;
    if (!same(FStartPosition->X(), AGradient->FStartPosition->X()) ||
        !same(FStartPosition->Y(), AGradient->FStartPosition->Y()) ||
        !same(FStopPosition->X(), AGradient->FStopPosition->X()) ||
        !same(FStopPosition->Y(), AGradient->FStopPosition->Y()))
        return false;
    for (int i = 0; i < FPoints->Count(); ++i) {
        const TVelkGPGradientPoint* a = FPoints->GetPoint(i);
        const TVelkGPGradientPoint* b = AGradient->FPoints->GetPoint(i);
        if (a->Color() != b->Color() || !same(a->Offset(), b->Offset()))
            return false;
    }
    return true;
}

TVelkGPColor TVelkGPGradient::InterpolateColor(float Offset) const
{
    const int count = FPoints->Count();
    if (count < 2)
        return 0;
    // NaN is mapped to 0 first, because ClampUnit alone would turn it into 1.
    Offset = ClampUnit(std::isnan(Offset) ? 0.0f : Offset);
    const TVelkGPGradientPoint* first = FPoints->GetPoint(0);
    const TVelkGPGradientPoint* last = FPoints->GetPoint(count - 1);
    // Outside the first and last stops the end colour holds: with stops (A, 0.2) and (B, 0.8),
    // offset 0.1 gives A.
    if (Offset < first->Offset())
        return first->Color();
    if (Offset > last->Offset())
        return last->Color();
    for (int i = 0; i + 1 < count; ++i) {
        const TVelkGPGradientPoint* a = FPoints->GetPoint(i);
        const TVelkGPGradientPoint* b = FPoints->GetPoint(i + 1);
        // The first pair of neighbouring stops that encloses Offset is used: offset 0.5 between
        // 0.2 and 0.8 gives LerpColor(A, B, 0.5).
        if (a->Offset() <= Offset && Offset <= b->Offset()) {
            // Two stops at the same offset would divide by zero, so the first one's colour is
            // taken.
            if (a->Offset() == b->Offset())
                return a->Color();
            return LerpColor(a->Color(), b->Color(), (Offset - a->Offset()) / (b->Offset() - a->Offset()));
        }
    }
    // Stops out of order around Offset: the last one stands.
    return last->Color();
}

TVelkGPColor TVelkGPGradient::InterpolateColor(float X, float Y) const
{
    double offset;
    if (FStyle == gsRadial) {
        const TVelkPosition* center = FRadialTransform->RotationCenter();
        // The centre gives 1 and a distance of 0.5 gives 0; farther points go below 0 and are
        // clamped to 0.
        offset = 1 - 2 * std::hypot(double(X) - center->X(), double(Y) - center->Y());
    } else {
        const double dx = double(FStopPosition->X()) - FStartPosition->X();
        const double dy = double(FStopPosition->Y()) - FStartPosition->Y();
        // The point is projected onto the line: with the default line from (0, 0) to (0, 1), the
        // point (0.3, 0.25) gives 0.25·1/1 = 0.25.
        const double lengthSquared = dx * dx + dy * dy;
        // A zero-length line shows its far end everywhere.
        offset = lengthSquared == 0
                     ? 1
                     : ((X - FStartPosition->X()) * dx + (Y - FStartPosition->Y()) * dy) / lengthSquared;
    }
    return InterpolateColor(static_cast<float>(offset));
}

TVelkGPBlend TVelkGPGradient::PresetBlend(TVelkGPColor Color) const
{
    TVelkGPBlend stops;
    stops.reserve(static_cast<std::size_t>(FPoints->Count()));
    // Stops are passed in collection order, unsorted, with their offsets as positions.
    for (const auto& point : *FPoints)
        stops.push_back({point->Color(), point->Offset()});
    return velk::PresetBlend(stops, Color, FStartPosition->Point(), FStopPosition->Point());
}

void TVelkGPGradient::Change()
{
    // Suppressed while Assign copies the parts; Assign raises it once at the end.
    if (FAssigning)
        return;
    if (OnChanged)
        OnChanged(this);
}

void TVelkGPGradient::DefineProperties(TFiler& Filer)
{
    TPersistent::DefineProperties(Filer);
    // The stops are a collection: each item framed as a list of its properties.
    Filer.DefineProperty(
        u"Points"_qs,
        [this](TReader& Reader) {
            // Reading mirrors the writer below: a collection marker, one list of properties per
            // stop, then the end of the list.
            Reader.ReadCollectionBegin();
            // The old stops are cleared and the read ones added within one update, so the owner is
            // notified once after the stream has been read.
            WithinUpdate(*FPoints, [&] {
                FPoints->Clear();
                while (!Reader.EndOfList()) {
                    Reader.ReadListBegin();
                    Reader.ReadProperties(*FPoints->Add());
                    Reader.ReadListEnd();
                }
            });
            Reader.ReadListEnd();
        },
        [this](TWriter& Writer) {
            // Each stop is written as a property list in collection order, so reading restores the
            // same order.
            Writer.WriteCollectionBegin();
            for (const auto& point : *FPoints) {
                Writer.WriteListBegin();
                Writer.WriteProperties(*point);
                Writer.WriteListEnd();
            }
            Writer.WriteListEnd();
        },
        true);
}

} // namespace velk
