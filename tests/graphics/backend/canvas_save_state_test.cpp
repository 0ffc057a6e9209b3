/*
 * Tests how a canvas saves and restores its drawing state, both through pooled save-state objects
 * and through integer tokens. Each test saves, then changes the matrix, clip, modes or the fill
 * and stroke objects, then restores and checks what came back. Together the checks pin down these
 * rules: a restored entry reads as unassigned and its pool slot is handed out again, and a state
 * from another canvas or one already restored is ignored. Restoring an outer state also drops
 * every state saved after it.
 */
#include "graphics/backend/canvas_save_state.h"

#include "graphics/backend/brush.h"
#include "graphics/backend/canvas.h"
#include "graphics/backend/canvas_region.h"
#include "graphics/backend/pen.h"
#include "tests/support/gui_application.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace velk {
namespace {

// Runs the GUI-application helper once, before the suite's first test, because the canvases here
// paint through Qt.
class CanvasSaveState : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::EnsureGuiApplication(); }
};

TEST_F(CanvasSaveState, RestoresMatrixClipModesAndObjects)
{
    // Filled white so that untouched pixels read 0xFFFFFFFF.
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    TVelkGPCanvas canvas(image);
    canvas.Fill().SetColor(0xFF00FF00);
    canvas.SetMatrix(CreateTranslationMatrix(1, 1));
    canvas.SetSmoothingMode(4);

    // The saved state captures the green fill, the translation and smoothing mode 4; its Fill is
    // still owned by the canvas.
    TVelkGPCanvasSaveState* state = canvas.SaveState();
    EXPECT_TRUE(state->Assigned());
    EXPECT_EQ(state->Fill().Color(), 0xFF00FF00u);
    EXPECT_EQ(state->Fill().Owner(), &canvas);
    // Fill colour, stroke thickness, matrix, clip, smoothing and page scale all change after the
    // save, so the restore must bring back each of them.
    canvas.Fill().SetColor(0xFFFF0000);
    canvas.Stroke().SetThickness(7);
    canvas.SetMatrix(CreateScalingMatrix(3, 3));
    canvas.ClipRegion().Combine(TRectF{0, 0, 1, 1}, cmIntersect);
    canvas.SetSmoothingMode(3);
    canvas.SetPageScale(2);

    // Restoring hands the entry back to the pool, so Assigned turns false; the stroke thickness of
    // 1 and the page scale of 1 are the values that were saved.
    canvas.RestoreState(state);
    EXPECT_FALSE(state->Assigned());
    EXPECT_EQ(canvas.Fill().Color(), 0xFF00FF00u);
    EXPECT_EQ(canvas.Stroke().Thickness(), 1);
    EXPECT_EQ(canvas.Matrix(), CreateTranslationMatrix(1, 1));
    EXPECT_TRUE(canvas.ClipArea().Infinite);
    EXPECT_EQ(canvas.SmoothingMode(), 4);
    EXPECT_EQ(canvas.PageScale(), 1);
    // The painter draws with the restored state.
    canvas.FillRect(TRectF{0, 0, 8, 8}, 1);
    // The clip is infinite again and the translation is by 1, so the 8 x 8 rectangle spans 1 to 9
    // on both axes: pixel (8, 8) turns green and (0, 0) stays white.
    EXPECT_EQ(image.pixel(8, 8), 0xFF00FF00);
    EXPECT_EQ(image.pixel(0, 0), 0xFFFFFFFF);
}

TEST_F(CanvasSaveState, PoolEntriesAreReused)
{
    TVelkGPCanvas canvas;
    // A restored entry goes back to the pool, so the next save returns the same pointer.
    TVelkGPCanvasSaveState* first = canvas.SaveState();
    canvas.RestoreState(first);
    EXPECT_EQ(canvas.SaveState(), first);
}

TEST_F(CanvasSaveState, StateOfAnotherCanvasOrRestoredTwiceIsIgnored)
{
    TVelkGPCanvas canvas;
    TVelkGPCanvas other;
    // This entry belongs to the other canvas, so restoring it here changes neither this canvas's
    // matrix nor the entry's Assigned flag.
    TVelkGPCanvasSaveState* foreign = other.SaveState();
    TVelkGPCanvasSaveState* own = canvas.SaveState();
    canvas.SetMatrix(CreateScalingMatrix(2, 2));
    canvas.RestoreState(foreign);
    EXPECT_EQ(canvas.Matrix(), CreateScalingMatrix(2, 2));
    EXPECT_TRUE(foreign->Assigned());

    canvas.RestoreState(own);
    canvas.SetMatrix(CreateScalingMatrix(3, 3));
    // A second restore of the same entry does nothing, so the scale by 3 that was set between the
    // two restores survives.
    canvas.RestoreState(own);
    EXPECT_EQ(canvas.Matrix(), CreateScalingMatrix(3, 3));
}

// Restoring an outer state drops the states saved after it: their pool entries become
// free for reuse (otherwise they would stay taken forever, holding dead tokens) and
// restoring them later does nothing.
TEST_F(CanvasSaveState, OuterRestoreFreesInnerStates)
{
    TVelkGPCanvas canvas;
    TVelkGPCanvasSaveState* outer = canvas.SaveState();
    canvas.Fill().SetColor(0xFF0000FF);
    TVelkGPCanvasSaveState* inner = canvas.SaveState();
    // Restoring outer frees inner too; restoring inner afterwards leaves in place the fill colour
    // that was set after the drop.
    canvas.RestoreState(outer);
    EXPECT_FALSE(inner->Assigned());

    canvas.Fill().SetColor(0xFF123456);
    canvas.RestoreState(inner);
    EXPECT_EQ(canvas.Fill().Color(), 0xFF123456u);

    // Nested again and again, the pool keeps its two entries.
    for (int i = 0; i < 3; ++i) {
        // With both entries free again, each pass gets outer and then inner, and restoring a frees
        // b, so the pool stays at two entries.
        TVelkGPCanvasSaveState* a = canvas.SaveState();
        TVelkGPCanvasSaveState* b = canvas.SaveState();
        EXPECT_EQ(a, outer);
        EXPECT_EQ(b, inner);
        canvas.RestoreState(a);
    }
}

TEST_F(CanvasSaveState, TokensRestoreOnceAndDropLaterTokens)
{
    TVelkGPCanvas canvas;
    canvas.SetMatrix(CreateTranslationMatrix(1, 0));
    // Tokens are integers, not pool pointers, and the two saves get different values.
    const std::uint32_t outer = canvas.SaveCurrentState();
    canvas.SetMatrix(CreateTranslationMatrix(2, 0));
    const std::uint32_t inner = canvas.SaveCurrentState();
    EXPECT_NE(outer, inner);
    canvas.SetMatrix(CreateTranslationMatrix(3, 0));

    // This brings back the translation by 1 and drops inner; once the matrix is set to 4, the
    // dropped inner token, the used outer token and the unknown 12345 all leave it in place.
    canvas.RestoreCurrentState(outer);
    EXPECT_EQ(canvas.Matrix(), CreateTranslationMatrix(1, 0));
    canvas.SetMatrix(CreateTranslationMatrix(4, 0));
    canvas.RestoreCurrentState(inner);
    canvas.RestoreCurrentState(outer);
    canvas.RestoreCurrentState(12345);
    EXPECT_EQ(canvas.Matrix(), CreateTranslationMatrix(4, 0));
}

} // namespace
} // namespace velk
