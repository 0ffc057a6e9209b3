/*
 * Implements the base drawing-backend object, which registers with its owning canvas on
 * construction and unregisters on destruction unless the canvas released it first. Clone builds an
 * object of the same class through CreateSame and copies the settings with Assign.
 */
#include "graphics/backend/graphics_object.h"

#include "graphics/backend/canvas.h"

namespace velk {

const TClassInfo& TVelkGPGraphicsObject::StaticClass()
{
    static const TClassInfo info(u"TVelkGPGraphicsObject"_qs, &TPersistent::StaticClass());
    return info;
}

TVelkGPGraphicsObject::TVelkGPGraphicsObject(TVelkGPCanvas* AOwner) : FOwner(AOwner)
{
    if (FOwner)
        FOwner->ObjectNotification(this, opInsert);
}

TVelkGPGraphicsObject::~TVelkGPGraphicsObject()
{
    // Skipped once OwnerReleased has cleared FOwner, so a canvas that is already gone is never
    // called.
    if (FOwner)
        FOwner->ObjectNotification(this, opRemove);
}

void TVelkGPGraphicsObject::OwnerReleased(TVelkGPCanvas* Canvas)
{
    // A release from any canvas other than the owner is ignored.
    if (Canvas == FOwner)
        FOwner = nullptr;
}

std::unique_ptr<TVelkGPGraphicsObject> TVelkGPGraphicsObject::Clone() const
{
    // The clone gets the same owner, so it registers with that canvas too.
    auto result = CreateSame(FOwner);
    result->Assign(this);
    return result;
}

TVelkGPGraphicsObject* TVelkGPGraphicsObject::Prepare(const TRectF&, float)
{
    return this;
}

void TVelkGPGraphicsObject::Update()
{
}

void TVelkGPGraphicsObject::Changed()
{
    if (OnChange)
        OnChange(this);
}

} // namespace velk
