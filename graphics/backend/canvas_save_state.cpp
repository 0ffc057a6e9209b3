/*
 * Builds a save-state pool entry whose fill, stroke and font are new objects owned by the canvas.
 */
#include "graphics/backend/canvas_save_state.h"

#include "graphics/backend/brush.h"
#include "graphics/backend/font.h"
#include "graphics/backend/pen.h"

namespace velk {

const TClassInfo& TVelkGPCanvasSaveState::StaticClass()
{
    static const TClassInfo info(u"TVelkGPCanvasSaveState"_qs, &TPersistent::StaticClass());
    return info;
}

TVelkGPCanvasSaveState::TVelkGPCanvasSaveState(TVelkGPCanvas& ACanvas)
    : FFill(std::make_unique<TVelkGPBrush>(&ACanvas)), FStroke(std::make_unique<TVelkGPPen>(&ACanvas)),
      FFont(std::make_unique<TVelkGPFont>(&ACanvas)), FCanvas(ACanvas)
{
}

// Defined here, where the brush, pen and font types are complete.
TVelkGPCanvasSaveState::~TVelkGPCanvasSaveState() = default;

} // namespace velk
