/*
 * Tests for TVelkPosition, a point with a default value and a change event, and TVelkTransform,
 * which builds a matrix from owned positions for position, scale, skew and rotation centre, plus
 * an angle. Small helpers write an object to an in-memory binary stream, read such a stream back
 * into an object, list the entry names a stream holds, and hand-build a stream with one string
 * entry so the older text form of a point can be fed in. Each test attaches a TEventCount handler
 * to see how many change events a step raises and from which sender.
 */
#include "graphics/geometry/position.h"
#include "graphics/geometry/transform.h"
#include "platform/binary_reader.h"
#include "platform/binary_writer.h"
#include "platform/exceptions.h"
#include "tests/support/test_support.h"

#include <QBuffer>
#include <functional>
#include <gtest/gtest.h>

using namespace velk;

namespace {

// Counts the change events an object raises.
struct TEventCount {
    int Count = 0;
    TObject* Sender = nullptr;
    // The returned handler captures this, so the TEventCount must outlive every object that may
    // still call it.
    TNotifyEvent Handler()
    {
        return [this](TObject* s) {
            ++Count;
            Sender = s;
        };
    }
};

QByteArray Streamed(const std::function<void(TWriter&)>& Write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The block ends the writer's life before the array is returned, so anything the writer
        // emits when destroyed is part of the result.
        TWriter writer(buffer);
        Write(writer);
    }
    return bytes;
}

QByteArray Streamed(const TPersistent& Root)
{
    return Streamed([&](TWriter& w) { w.WriteRoot(Root); });
}

// Bytes is taken by value because QBuffer needs a non-const array to point at.
void ReadInto(QByteArray Bytes, TPersistent& Root)
{
    QBuffer buffer(&Bytes);
    buffer.open(QIODevice::ReadOnly);
    TReader(buffer).ReadRoot(Root);
}

// The entry names of a stand-alone stream, in order.
QStringList EntryNames(QByteArray Bytes)
{
    QBuffer buffer(&Bytes);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(buffer);
    // Skips the header in the order StreamWithString writes it: the signature, then the class name
    // and a second string.
    reader.ReadSignature();
    reader.ReadStr();
    reader.ReadStr();
    QStringList names;
    // Entries end at the first list end, and each value is skipped unread, so only the names are
    // collected.
    while (!reader.EndOfList()) {
        names += reader.ReadPropName();
        reader.SkipValue();
    }
    return names;
}

// A stand-alone stream of class ClassName with one string entry.
QByteArray StreamWithString(const QString& ClassName, const QString& Name, const QString& Value)
{
    return Streamed([&](TWriter& w) {
        w.WriteSignature();
        w.WriteStr(ClassName);
        w.WriteStr({});
        w.WritePropName(Name);
        w.WriteString(Value);
        // The first list end closes the entry list, which is where EntryNames stops reading.
        w.WriteListEnd();
        w.WriteListEnd();
    });
}

void ExpectNear(const TPointF& Actual, const TPointF& Expected)
{
    // The tolerance absorbs float rounding in rotated matrices, where the sine and cosine of 90
    // degrees are not exact.
    EXPECT_NEAR(Actual.X, Expected.X, 1e-4) << "x of (" << Actual.X << ", " << Actual.Y << ")";
    EXPECT_NEAR(Actual.Y, Expected.Y, 1e-4) << "y of (" << Actual.X << ", " << Actual.Y << ")";
}

TEST(VelkPosition, ChangeEvents)
{
    TVelkPosition p({1, 2});
    TEventCount events;
    p.OnChange = events.Handler();
    struct Step {
        const char* Name;
        std::function<void()> Action;
        int Events;
        TPointF Point;
    } steps[] = {
        {"X unchanged", [&] { p.SetX(1); }, 0, {1, 2}},
        {"X", [&] { p.SetX(3); }, 1, {3, 2}},
        {"Y", [&] { p.SetY(4); }, 1, {3, 4}},
        {"Point unchanged", [&] { p.SetPoint({3, 4}); }, 1, {3, 4}},
        {"Vector ignores W", [&] { p.SetVector({5, 6, 9}); }, 1, {5, 6}},
        {"no-change write", [&] { p.SetPointNoChange({7, 8}); }, 0, {7, 8}},
        {"default value", [&] { p.SetDefaultValue({0, 0}); }, 0, {7, 8}},
        {"reflect", [&] { p.Reflect({0, 1, 0}); }, 1, {7, -8}},
        {"reflect, normal not normalised", [&] { p.SetPointNoChange({1, 2}); p.Reflect({0, 2, 0}); }, 1, {1, -14}},
        {"reflect ignores W", [&] { p.SetPointNoChange({1, 2}); p.Reflect({1, 0, 5}); }, 1, {-1, 2}},
    };
    // Counts are reset for each step, so a row's Events belongs to its own action alone; SetX with
    // the same value raises none, while SetPoint with the same point still raises one.
    for (const Step& step : steps) {
        events.Count = 0;
        // The reflect rows match p - 2(p·n)n on X and Y only: with p (1,2) and n (0,2), p·n is 4
        // and the result is (1,2) - (0,16) = (1,-14); with n (1,0,5), W is ignored and p·n is 1,
        // giving (-1,2).
        step.Action();
        EXPECT_EQ(events.Count, step.Events) << step.Name;
        EXPECT_EQ(p.Point(), step.Point) << step.Name;
    }
    EXPECT_EQ(events.Sender, &p);
    // After the last step the point is (-1,2), and Vector reports it with W as 1.
    EXPECT_EQ(p.Vector(), (TVector{-1, 2, 1}));
    EXPECT_EQ(p.DefaultValue(), (TPointF{0, 0}));
    EXPECT_FALSE(p.Empty());
    EXPECT_TRUE(TVelkPosition().Empty());
}

TEST(VelkPosition, Assign)
{
    TVelkPosition source({5, 6});
    TVelkPosition target({1, 1});
    TEventCount events;
    target.OnChange = events.Handler();
    // Assign copies the point but keeps the target's own default, and raises one change event.
    target.Assign(&source);
    EXPECT_EQ(target.Point(), (TPointF{5, 6}));
    EXPECT_EQ(target.DefaultValue(), (TPointF{1, 1}));
    EXPECT_EQ(events.Count, 1);

    TVelkTransform transform;
    EXPECT_EQ(velk::testing::MessageOf<EConvertError>([&] { target.Assign(&transform); }),
              "Cannot assign a TVelkTransform to a TVelkPosition");
    EXPECT_EQ(velk::testing::MessageOf<EConvertError>([&] { target.Assign(nullptr); }),
              "Cannot assign a nil to a TVelkPosition");
}

TEST(VelkPosition, StreamsCoordinatesThatDifferFromTheDefault)
{
    struct Case {
        TPointF Point;
        QStringList Entries;
    } cases[] = {
        {{1, 1}, {}},
        {{1, 1.5f}, {u"Y"_qs}},
        {{0, 1}, {u"X"_qs}}, // 0 is written when the default is not 0
        {{-2, 0}, {u"X"_qs, u"Y"_qs}},
    };
    for (const Case& c : cases) {
        // Each round starts from the default (1,1); only coordinates that differ from it are
        // written, and reading into a fresh (1,1) position restores the point.
        TVelkPosition written({1, 1});
        written.SetPoint(c.Point);
        const QByteArray bytes = Streamed(written);
        EXPECT_EQ(EntryNames(bytes), c.Entries);
        TVelkPosition read({1, 1});
        ReadInto(bytes, read);
        EXPECT_EQ(read.Point(), c.Point);
    }
}

TEST(VelkPosition, ReadsTheOlderPointForm)
{
    TVelkPosition p;
    TEventCount events;
    p.OnChange = events.Handler();
    ReadInto(StreamWithString(u"TVelkPosition"_qs, u"Point"_qs, u"(1.5,-2)"_qs), p);
    EXPECT_EQ(p.Point(), (TPointF{1.5f, -2}));
    EXPECT_EQ(events.Count, 1);
    // The space-separated form with decimal commas yields (0,0) rather than a point; the empty
    // stream written afterwards shows (0,0) matches this position's default.
    ReadInto(StreamWithString(u"TVelkPosition"_qs, u"Point"_qs, u"(1,5 2,5)"_qs), p);
    EXPECT_EQ(p.Point(), (TPointF{0, 0}));
    // Never written back in that form.
    EXPECT_EQ(EntryNames(Streamed(p)), QStringList());
}

TEST(VelkTransform, MatrixFollowsItsParts)
{
    TVelkTransform t;
    EXPECT_TRUE(IsIdentityMatrix(t.Matrix()));
    EXPECT_EQ(t.Scale()->DefaultValue(), (TPointF{1, 1}));
    EXPECT_EQ(t.RotationCenter()->Point(), (TPointF{0.5f, 0.5f}));
    TEventCount events;
    t.OnChanged = events.Handler();

    t.Scale()->SetX(2);
    EXPECT_EQ(t.Matrix().m11, 2);
    EXPECT_EQ(events.Count, 1);
    EXPECT_EQ(events.Sender, &t);

    t.Scale()->SetPoint({2, 3});
    t.Position()->SetPoint({10, 20});
    // Worked through: (1,1) scales to (2,3) and moves by (10,20) to (12,23); the count of 3 is
    // cumulative over the three changes above.
    EXPECT_EQ(PointTimesMatrix({1, 1}, t.Matrix()), (TPointF{12, 23}));
    EXPECT_EQ(events.Count, 3);

    // The setters copy into the owned positions, which are never replaced.
    TVelkPosition skew({0.5f, 0});
    TVelkPosition* owned = t.Skew();
    // SetSkew copies into the owned skew position and raises one event on t.
    t.SetSkew(skew);
    EXPECT_EQ(t.Skew(), owned);
    EXPECT_EQ(events.Count, 4);
    EXPECT_EQ(t.Matrix(), (TMatrix{2, 0, 0.5f, 0, 3, 0, 10, 20, 1}));

    // RotationCenter does not enter the matrix.
    t.SetRotationCenter(TVelkPosition({0, 0}));
    EXPECT_EQ(events.Count, 5);
    EXPECT_EQ(t.Matrix(), (TMatrix{2, 0, 0.5f, 0, 3, 0, 10, 20, 1}));

    // No-change writes leave the matrix as it was.
    t.Position()->SetPointNoChange({0, 0});
    // SetPointNoChange on an owned position raises no event, so the matrix is not rebuilt and m31
    // keeps the translation 10.
    EXPECT_EQ(t.Matrix().m31, 10);
    EXPECT_EQ(events.Count, 5);
}

TEST(VelkTransform, Rotation)
{
    TVelkTransform t;
    TEventCount events;
    t.OnChanged = events.Handler();
    t.SetRotationAngle(90);
    // The second call with the same angle raises no event.
    t.SetRotationAngle(90);
    EXPECT_EQ(events.Count, 1);
    EXPECT_TRUE(SameMatrix(t.Matrix(), {0, 1, 0, -1, 0, 0, 0, 0, 1}, 1e-6f));

    int asked = 0;
    // OnGetShapeRect supplies the shape's rectangle; the default centre (0.5,0.5) is taken
    // relative to it, so the pivot here is (50,25) in a 100 by 50 rectangle.
    t.OnGetShapeRect = [&](TObject* Sender, TRectF& aRect) {
        EXPECT_EQ(Sender, &t);
        ++asked;
        aRect = {0, 0, 100, 50};
    };
    t.Scale()->SetY(1); // unchanged: nothing is asked
    EXPECT_EQ(asked, 0);
    // Each change of angle asks for the rectangle once, so -90 then 90 asks twice.
    t.SetRotationAngle(-90);
    t.SetRotationAngle(90);
    EXPECT_EQ(asked, 2);
    // The pivot maps to itself, and (100,25), 50 to its right, goes to (50,75), 50 below it.
    ExpectNear(PointTimesMatrix({50, 25}, t.Matrix()), {50, 25});
    ExpectNear(PointTimesMatrix({100, 25}, t.Matrix()), {50, 75}); // clockwise on screen

    // Scale and translation apply before the rotation.
    t.Position()->SetX(10);
    // With Position X at 10, (40,25) is first moved to (50,25), the pivot, and so stays there
    // after rotating.
    ExpectNear(PointTimesMatrix({40, 25}, t.Matrix()), {50, 25});
}

TEST(VelkTransform, AssignCopiesThePositionsButNotTheAngle)
{
    TVelkTransform source;
    source.Position()->SetPoint({10, 20});
    source.Scale()->SetPoint({2, 3});
    source.Skew()->SetPoint({0.5f, 0});
    source.RotationCenter()->SetPoint({0, 1});
    source.SetRotationAngle(30);

    TVelkTransform target;
    TEventCount events;
    target.OnChanged = events.Handler();
    target.Assign(&source);
    EXPECT_EQ(events.Count, 1);
    // Assign leaves the angle at 0 but copies the rotation centre, so the matrix holds scale, skew
    // and translation without rotation.
    EXPECT_EQ(target.RotationAngle(), 0);
    EXPECT_EQ(target.RotationCenter()->Point(), (TPointF{0, 1}));
    EXPECT_EQ(target.Matrix(), (TMatrix{2, 0, 0.5f, 0, 3, 0, 10, 20, 1}));

    EXPECT_EQ(velk::testing::MessageOf<EConvertError>([&] { target.Assign(source.Scale()); }),
              "Cannot assign a TVelkPosition to a TVelkTransform");
}

TEST(VelkTransform, BinaryRoundTrip)
{
    TVelkTransform plain;
    EXPECT_EQ(EntryNames(Streamed(plain)), QStringList());

    TVelkTransform written;
    written.Position()->SetX(10);
    // Scale Y of 0 differs from its default of 1 and is written, while RotationCenter Y of 0.5
    // matches its default and is not.
    written.Scale()->SetY(0);
    written.RotationCenter()->SetPoint({0.25f, 0.5f});
    written.SetRotationAngle(45);
    const QByteArray bytes = Streamed(written);
    EXPECT_EQ(EntryNames(bytes),
              QStringList({u"Position.X"_qs, u"Scale.Y"_qs, u"RotationCenter.X"_qs, u"RotationAngle"_qs}));

    TVelkTransform read;
    TEventCount events;
    read.OnChanged = events.Handler();
    ReadInto(bytes, read);
    // Reading raises one change event per entry, four here.
    EXPECT_EQ(events.Count, 4);
    EXPECT_EQ(read.Position()->Point(), (TPointF{10, 0}));
    EXPECT_EQ(read.Scale()->Point(), (TPointF{1, 0}));
    EXPECT_EQ(read.RotationCenter()->Point(), (TPointF{0.25f, 0.5f}));
    EXPECT_EQ(read.RotationAngle(), 45);
    EXPECT_EQ(read.Matrix(), written.Matrix());

    // The older form of a nested position.
    TVelkTransform legacy;
    // The nested entry Position.Point in the older text form sets the translation, which lands in
    // m31 and m32.
    ReadInto(StreamWithString(u"TVelkTransform"_qs, u"Position.Point"_qs, u"(3.5,4)"_qs), legacy);
    EXPECT_EQ(legacy.Matrix().m31, 3.5f);
    EXPECT_EQ(legacy.Matrix().m32, 4);
}

} // namespace
