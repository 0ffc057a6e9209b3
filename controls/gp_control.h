#pragma once
// IVelkGPControl: a control with a transform and an opacity of its own. A control that
// implements it and sits in another that does composes its matrix with its parent's
// (GetAbsoluteMatrix), so nested controls turn, scale and move together.

#include "graphics/geometry/geometry.h"

namespace velk {

class IVelkGPControl {
public:
    // The own matrix followed by the parent's absolute matrix, when the parent widget
    // implements this interface; else the own matrix.
    virtual TMatrix GetAbsoluteMatrix() const = 0;
    // The matrix of the control's own transform.
    virtual TMatrix GetMatrix() const = 0;
    virtual float GetOpacity() const = 0;
    virtual void SetOpacity(float Value) = 0;

protected:
    ~IVelkGPControl() = default;
};

} // namespace velk
