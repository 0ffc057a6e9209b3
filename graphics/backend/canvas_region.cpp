/*
 * Binds a region to the canvas clip. Reads return the canvas's world clip area directly. Every
 * write goes through SetArea, which maps the area into device space, hands it to the canvas and
 * then signals the change.
 */
#include "graphics/backend/canvas_region.h"

#include "graphics/backend/canvas.h"
#include "platform/exceptions.h"

namespace velk {

const TClassInfo& TVelkGPCanvasRegion::StaticClass()
{
    static const TClassInfo info(u"TVelkGPCanvasRegion"_qs, &TVelkGPRegion::StaticClass());
    return info;
}

TVelkGPCanvasRegion::TVelkGPCanvasRegion(TVelkGPCanvas& ACanvas) : TVelkGPRegion(&ACanvas), FCanvas(ACanvas)
{
}

const TVelkGPRegionArea& TVelkGPCanvasRegion::Area() const
{
    return FCanvas.WorldClipArea();
}

void TVelkGPCanvasRegion::Clear()
{
    SetArea(TVelkGPRegionArea());
}

void TVelkGPCanvasRegion::MakeInfinite()
{
    throw EInvalidOperation(messages::InvalidCanvasOperation);
}

std::unique_ptr<TVelkGPGraphicsObject> TVelkGPCanvasRegion::CreateSame(TVelkGPCanvas* AOwner) const
{
    return std::make_unique<TVelkGPRegion>(AOwner);
}

void TVelkGPCanvasRegion::SetArea(const TVelkGPRegionArea& Value)
{
    TVelkGPRegionArea device = Value;
    // Only the copy is transformed, so Value stays in world coordinates.
    device.Transform(FCanvas.WorldToDevice());
    FCanvas.SetClipArea(device);
    Changed();
}

} // namespace velk
