// The canvas's cost over QPainter: 100 000 small anti-aliased paths (triangles and
// circles) filled and stroked on a 1024 x 1024 image, a quarter of them at opacity 0.5,
// once through the canvas (FillPath and DrawPath) and once straight through QPainter with
// the same paths, pens and brushes. Prints both times (the best of five runs each) and
// the ratio canvas / QPainter. Figures are in docs/backend.md.

#include "graphics/backend/backend_path.h"
#include "graphics/backend/brush.h"
#include "graphics/backend/canvas.h"
#include "graphics/backend/pen.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

using namespace velk;

namespace {

constexpr int PathCount = 100'000;
constexpr int ImageSide = 1024;
constexpr int Runs = 5;
constexpr TVelkGPColor FillColor = 0xFF3070C0;
constexpr TVelkGPColor StrokeColor = 0xFF202020;
constexpr float StrokeWidth = 1.5f;

// Each shape owns its path, and the opacity goes to both the fill and the stroke of that path.
struct TShape {
    std::unique_ptr<TVelkGPPath> Path;
    float Opacity;
};

std::vector<TShape> MakeShapes()
{
    // A fixed seed gives the same shapes on every run and on both sides. Positions in [10, 1014)
    // and radii in [2, 10) keep most shapes inside the image.
    std::mt19937 random(20240611);
    std::uniform_real_distribution<float> position(10, ImageSide - 10);
    std::uniform_real_distribution<float> offset(-10, 10);
    std::uniform_real_distribution<float> radius(2, 10);
    std::vector<TShape> shapes;
    shapes.reserve(PathCount);
    for (int i = 0; i < PathCount; ++i) {
        auto path = std::make_unique<TVelkGPPath>();
        const float x = position(random);
        const float y = position(random);
        // Even indexes make triangles and odd ones circles. The abs() keeps the second vertex at
        // least 4 px right of the first and the third at least 4 px below it.
        if (i % 2 == 0) {
            path->AddPolygon({{x, y}, {x + 4 + std::abs(offset(random)), y + offset(random)},
                              {x + offset(random), y + 4 + std::abs(offset(random))}});
        } else {
            const float r = radius(random);
            path->AddEllipse({x - r, y - r, x + r, y + r});
        }
        path->Handle(); // both sides draw a ready QPainterPath
        // Indexes 3, 7, 11 and so on get 0.5, which is 25 000 of the 100 000 shapes.
        shapes.push_back({std::move(path), i % 4 == 3 ? 0.5f : 1.0f});
    }
    return shapes;
}

QImage Blank()
{
    // Each timing draws on a fresh white image, so no run starts from an earlier run's pixels.
    QImage image(ImageSide, ImageSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

double Seconds(std::chrono::steady_clock::duration D)
{
    return std::chrono::duration<double>(D).count();
}

double ThroughCanvas(const std::vector<TShape>& Shapes)
{
    QImage image = Blank();
    TVelkGPCanvas canvas(image);
    canvas.SetSmoothingMode(2);
    canvas.Fill().SetColor(FillColor);
    canvas.Stroke().SetColor(StrokeColor);
    canvas.Stroke().SetThickness(StrokeWidth);
    // Called before the clock starts, so whatever it sets up stays outside the timing.
    canvas.Handle();
    const auto start = std::chrono::steady_clock::now();
    for (const TShape& shape : Shapes) {
        canvas.FillPath(*shape.Path, shape.Opacity);
        canvas.DrawPath(*shape.Path, shape.Opacity);
    }
    return Seconds(std::chrono::steady_clock::now() - start);
}

QColor WithOpacity(TVelkGPColor Color, float Opacity)
{
    QColor color = QColor::fromRgba(Color);
    // The alpha is truncated after scaling, so 255 at 0.5 gives 127 rather than 128.
    color.setAlpha(static_cast<int>(color.alpha() * Opacity));
    return color;
}

double ThroughQPainter(const std::vector<TShape>& Shapes)
{
    QImage image = Blank();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Index 0 holds full opacity and index 1 holds half. Both are built before the timing, so the
    // loop only picks one.
    const QBrush brushes[] = {QBrush(WithOpacity(FillColor, 1)), QBrush(WithOpacity(FillColor, 0.5f))};
    QPen pens[] = {QPen(WithOpacity(StrokeColor, 1), StrokeWidth), QPen(WithOpacity(StrokeColor, 0.5f), StrokeWidth)};
    // Both pens get the same cap, join and miter limit, so the two opacities differ only in
    // colour.
    for (QPen& pen : pens) {
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::SvgMiterJoin);
        pen.setMiterLimit(10);
    }
    const auto start = std::chrono::steady_clock::now();
    for (const TShape& shape : Shapes) {
        // Picks the half-opacity brush and pen for the shapes made at 0.5.
        const int half = shape.Opacity < 1 ? 1 : 0;
        painter.fillPath(shape.Path->Handle(), brushes[half]);
        painter.strokePath(shape.Path->Handle(), pens[half]);
    }
    return Seconds(std::chrono::steady_clock::now() - start);
}

} // namespace

int main()
{
    const std::vector<TShape> shapes = MakeShapes();
    // Starting from 1e9 lets the first run's time win the first min.
    double canvas = 1e9;
    double painter = 1e9;
    // Both sides run inside each round, so a slow stretch of the machine tends to hit both rather
    // than one.
    for (int run = 0; run < Runs; ++run) {
        canvas = std::min(canvas, ThroughCanvas(shapes));
        painter = std::min(painter, ThroughQPainter(shapes));
    }
    std::printf("%d paths filled and stroked (a quarter at opacity 0.5), best of %d runs\n", PathCount, Runs);
    std::printf("canvas:   %.3f s\n", canvas);
    std::printf("QPainter: %.3f s\n", painter);
    std::printf("ratio canvas / QPainter: %.2f\n", canvas / painter);
    return 0;
}
