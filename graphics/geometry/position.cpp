/*
 * Holds a 2-D point with a per-instance default and reports edits through OnChange. X and Y are
 * published with no fixed default and are stored only when they differ from the instance's
 * default, so a Scale of 0 round-trips. The older "Point" string entry is accepted on read. SetX
 * and SetY raise no event for an equal value, while SetPoint, SetVector and Reflect always raise
 * one. SetPointNoChange raises none, which lets an owner copy several positions and react once.
 */
#include "graphics/geometry/position.h"

#include "platform/binary_reader.h"

#include <cmath>

namespace velk {

namespace {

bool Differs(float Value, float Default)
{
    // Compared in double against Epsilon, so a coordinate that is only nearly equal to its default
    // is treated as equal and is not written.
    return std::fabs(double(Value) - Default) > Epsilon;
}

} // namespace

const TClassInfo& TVelkPosition::StaticClass()
{
    static const TClassInfo info(
        u"TVelkPosition"_qs, &TPersistent::StaticClass(), &CreateInstance<TVelkPosition>,
        // The default is per instance, so the stored conditions alone decide: a Scale of
        // 0 is written and reads back.
        TPublished<TVelkPosition>()
            .Single(u"X"_qs, &TVelkPosition::X, &TVelkPosition::SetX)
            .NoDefault()
            .StoredWhen([](const TVelkPosition& p) { return Differs(p.FX, p.FDefaultValue.X); })
            .Single(u"Y"_qs, &TVelkPosition::Y, &TVelkPosition::SetY)
            .NoDefault()
            .StoredWhen([](const TVelkPosition& p) { return Differs(p.FY, p.FDefaultValue.Y); })
            .Take());
    return info;
}

TVelkPosition::TVelkPosition(const TPointF& ADefaultValue)
    : FY(ADefaultValue.Y), FX(ADefaultValue.X), FDefaultValue(ADefaultValue)
{
}

void TVelkPosition::SetX(float Value)
{
    // Exact comparison: an equal value raises no event, whereas SetPoint always does.
    if (Value == FX)
        return;
    FX = Value;
    Changed();
}

void TVelkPosition::SetY(float Value)
{
    if (Value == FY)
        return;
    FY = Value;
    Changed();
}

void TVelkPosition::SetPoint(const TPointF& Value)
{
    SetPointNoChange(Value);
    Changed();
}

void TVelkPosition::SetVector(const TVector& Value)
{
    SetPoint(PointFromVector(Value));
}

void TVelkPosition::SetPointNoChange(const TPointF& Value)
{
    FX = Value.X;
    FY = Value.Y;
}

void TVelkPosition::Reflect(const TVector& Normal)
{
    // p + f·n with f = -2(p·n), the mirror image for a unit normal; e.g. (3, 1) with normal (0, 1)
    // gives f = -2 and the result (3, -1).
    const double f = -2 * (double(FX) * Normal.X + double(FY) * Normal.Y);
    SetVector({static_cast<float>(FX + f * Normal.X), static_cast<float>(FY + f * Normal.Y), 1});
}

void TVelkPosition::Assign(const TPersistent* Source)
{
    if (const auto* position = dynamic_cast<const TVelkPosition*>(Source)) {
        // Only the point is copied, not DefaultValue, and it goes through SetPoint, so exactly one
        // OnChange is raised.
        SetPoint(position->Point());
        return;
    }
    TPersistent::Assign(Source);
}

void TVelkPosition::DefineProperties(TFiler& Filer)
{
    TPersistent::DefineProperties(Filer);
    // The reader calls the lambda only when the pending entry is named "Point". The lambda sets
    // both coordinates through SetPoint, which raises a single event.
    Filer.DefineProperty(
        u"Point"_qs, [this](TReader& Reader) { SetPoint(StringToPointF(Reader.ReadString())); }, {}, false);
}

void TVelkPosition::Changed()
{
    // OnChange may be unset; an empty handler is skipped.
    if (OnChange)
        OnChange(this);
}

} // namespace velk
