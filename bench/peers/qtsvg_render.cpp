// The QtSvg peer of the speed-corpus benchmark: renders an SVG file with QSvgRenderer
// onto a transparent QImage and writes it as PNG, the same whole-process job velk-render
// does. The size is the document's own, or WIDTHxHEIGHT when given: QtSvg's own size
// takes "pt" and "mm" at other resolutions than CSS's 96 dpi (a 1683pt-wide card comes
// out 1683 pixels wide, not 2245), so the benchmark passes the size the other renderers
// drew, and every renderer fills as many pixels.
//
//   qtsvg-render IN.svg OUT.png [WIDTHxHEIGHT]

#include <QGuiApplication>
#include <QImage>
#include <QRectF>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QSize size;
    const bool sized = argc == 4 && std::sscanf(argv[3], "%dx%d", &size.rwidth(), &size.rheight()) == 2;
    if (argc != 3 && !sized) {
        std::fprintf(stderr, "usage: qtsvg-render IN.svg OUT.png [WIDTHxHEIGHT]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // QtSvg's text needs the font database
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "qtsvg-render: %s: not a valid SVG file\n", argv[1]);
        return 1;
    }
    if (size.isEmpty())
        size = renderer.defaultSize();
    if (size.isEmpty() || size.width() > 20000 || size.height() > 20000) {
        std::fprintf(stderr, "qtsvg-render: %s: no size to draw at\n", argv[1]);
        return 1;
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        renderer.render(&painter, QRectF(QPointF(0, 0), size));
    }
    if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "qtsvg-render: %s: cannot write the image\n", argv[2]);
        return 1;
    }
    return 0;
}
