/*
 * Registers TVelkTransform for streaming as four nested positions plus RotationAngle, whose
 * default is 0, and keeps FMatrix consistent with them. Each owned position's OnChange and each
 * real RotationAngle change rebuild the matrix through UpdateMatrix, which then raises OnChanged.
 * Assign copies the positions without their events, so the matrix is rebuilt only once.
 */
#include "graphics/geometry/transform.h"

#include <numbers>

namespace velk {

const TClassInfo& TVelkTransform::StaticClass()
{
    static const TClassInfo info(u"TVelkTransform"_qs, &TPersistent::StaticClass(), &CreateInstance<TVelkTransform>,
                                 TPublished<TVelkTransform>()
                                     .Object(u"Position"_qs, &TVelkTransform::Position)
                                     .Object(u"Scale"_qs, &TVelkTransform::Scale)
                                     .Object(u"Skew"_qs, &TVelkTransform::Skew)
                                     .Object(u"RotationCenter"_qs, &TVelkTransform::RotationCenter)
                                     .Single(u"RotationAngle"_qs, &TVelkTransform::RotationAngle,
                                             &TVelkTransform::SetRotationAngle, 0)
                                     .Take());
    return info;
}

// The positions are built with their defaults and construction raises no event, so FMatrix keeps
// its identity initialiser. That already matches Position (0, 0), Scale (1, 1) and Skew (0, 0).
TVelkTransform::TVelkTransform()
    : FPosition(CreatePosition({0, 0})), FScale(CreatePosition({1, 1})), FSkew(CreatePosition({0, 0})),
      FRotationCenter(CreatePosition({0.5f, 0.5f}))
{
}

std::unique_ptr<TVelkPosition> TVelkTransform::CreatePosition(const TPointF& ADefaultValue)
{
    auto position = std::make_unique<TVelkPosition>(ADefaultValue);
    // Links the position to this transform: any event-raising edit of its coordinates rebuilds the
    // matrix. The captured pointer belongs to the owner of the unique_ptr.
    position->OnChange = [this](TObject*) { UpdateMatrix(); };
    return position;
}

void TVelkTransform::SetRotationAngle(float Value)
{
    // Exact comparison: an equal angle causes no rebuild and no OnChanged.
    if (Value == FRotationAngle)
        return;
    FRotationAngle = Value;
    UpdateMatrix();
}

void TVelkTransform::Assign(const TPersistent* Source)
{
    if (const auto* transform = dynamic_cast<const TVelkTransform*>(Source)) {
        // The NoChange setters avoid four separate rebuilds and four OnChanged calls.
        // RotationAngle is not copied.
        FPosition->SetPointNoChange(transform->FPosition->Point());
        FScale->SetPointNoChange(transform->FScale->Point());
        FSkew->SetPointNoChange(transform->FSkew->Point());
        FRotationCenter->SetPointNoChange(transform->FRotationCenter->Point());
        UpdateMatrix();
        return;
    }
    TPersistent::Assign(Source);
}

void TVelkTransform::UpdateMatrix()
{
    // Translation sits in m31/m32 and scale in m11/m22. For example, Position (10, 20) and Scale
    // (2, 3) at angle 0 map (1, 1) to (12, 23).
    TMatrix m = IdentityMatrix;
    m.m31 = FPosition->X();
    m.m32 = FPosition->Y();
    m.m13 = FSkew->X();
    m.m23 = FSkew->Y();
    m.m11 = FScale->X();
    m.m22 = FScale->Y();
    if (FRotationAngle != 0) {
        // Degrees to radians, e.g. 90 becomes π/2 ≈ 1.5708.
        const auto angle = static_cast<float>(double(FRotationAngle) * std::numbers::pi / 180);
        TMatrix rotation;
        if (OnGetShapeRect) {
            TRectF shape;
            // The rectangle is fetched anew on every rebuild, so the rotation centre follows the
            // shape as it is at this moment.
            OnGetShapeRect(this, shape);
            rotation = CreateRotationAroundMatrix(RectFCenter(shape), angle);
        } else {
            rotation = CreateRotationMatrix(angle);
        }
        // Scale and translation first, the rotation second.
        m = MatrixMultiply(m, rotation);
    }
    // Stored before Changed so that OnChanged handlers read the new matrix.
    FMatrix = m;
    Changed();
}

void TVelkTransform::Changed()
{
    // OnChanged may be unset.
    if (OnChanged)
        OnChanged(this);
}

} // namespace velk
