// The demo programs started as a person starts them: the real executable on an X server
// with a file on its command line. The test grabs the X screen until the program's
// window shows the drawing where it belongs (or the time is up), probes known colours at
// known places and keeps the screenshot (demo_screenshots/ in the working directory).
//
// The picture's place in the window comes from the window class the program shows,
// laid out in this process at the size the program's window has.

#include "demos/corvel/corvel_main.h"
#include "demos/corvel/paint_box.h"
#include "tests/demos/xcb_application.h"
#include "tests/support/image_compare.h"
#ifdef VELK_SABRIN_PROGRAM
#include "controls/svg_image.h"
#include "demos/sabrin/sabrin_main.h"
#endif

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRect>

#include <cmath>
#include <functional>

namespace velk {
namespace {

using testing::GrabXScreen;
using testing::WaitUntil;

const QString Sunrise = QStringLiteral(VELK_EXAMPLES_DIR "/sunrise.svg");

// A point of examples/sunrise.svg (320 x 200, its view box fitted, centred) and the
// colour drawn there.
struct TSunriseProbe {
    const char* What;
    double X, Y;
    QRgb Colour;
};
constexpr TSunriseProbe SunriseProbes[] = {
    {"sun", 160, 100, qRgb(0xff, 0xd2, 0x3f)},
    {"sky", 100, 20, qRgb(0xbf, 0xe6, 0xff)},
    {"hills", 40, 175, qRgb(0x3a, 0x7d, 0x44)},
};

// Where Probe lands when sunrise.svg is fitted into Area (xMidYMid meet).
QPoint SunrisePoint(const QRect& Area, const TSunriseProbe& Probe)
{
    const double scale = std::min(Area.width() / 320.0, Area.height() / 200.0);
    const double left = Area.left() + (Area.width() - 320 * scale) / 2;
    const double top = Area.top() + (Area.height() - 200 * scale) / 2;
    return {static_cast<int>(std::lround(left + Probe.X * scale)), static_cast<int>(std::lround(top + Probe.Y * scale))};
}

bool Near(QRgb A, QRgb B, int Tolerance = 3)
{
    return std::abs(qRed(A) - qRed(B)) <= Tolerance && std::abs(qGreen(A) - qGreen(B)) <= Tolerance &&
           std::abs(qBlue(A) - qBlue(B)) <= Tolerance;
}

// The bounding box of everything that is not the black root window: the one window
// there is (no window manager, so no frame).
QRect WindowRect(const QImage& Screen)
{
    QRect box;
    for (int y = 0; y < Screen.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(Screen.constScanLine(y));
        for (int x = 0; x < Screen.width(); ++x)
            if (qRgb(qRed(line[x]), qGreen(line[x]), qBlue(line[x])) != qRgb(0, 0, 0))
                box |= QRect(x, y, 1, 1);
    }
    return box;
}

struct TProgramCase {
    const char* Name;
    QString Program;
    // The picture's area in a window of the given size, in window coordinates.
    std::function<QRect(QSize)> PictureArea;
};

QRect CorvelPictureArea(QSize Size)
{
    TForm26 form;
    form.setAttribute(Qt::WA_DontShowOnScreen); // laid out, never on the grabbed screen
    form.resize(Size);
    form.show();
    WaitUntil([&] { return form.isVisible() && form.PaintBox1->width() > 0; }, 5000);
    return QRect(form.PaintBox1->mapTo(&form, QPoint(0, 0)), form.PaintBox1->size());
}

#ifdef VELK_SABRIN_PROGRAM
QRect SabrinPictureArea(QSize Size)
{
    TForm27 form;
    form.setAttribute(Qt::WA_DontShowOnScreen); // laid out, never on the grabbed screen
    form.resize(Size);
    form.show();
    WaitUntil([&] { return form.isVisible() && form.VelkSVGImage1->width() > 0; }, 5000);
    return QRect(form.VelkSVGImage1->mapTo(&form, QPoint(0, 0)), form.VelkSVGImage1->size());
}
#endif

std::vector<TProgramCase> ProgramCases()
{
    std::vector<TProgramCase> cases{{"corvel", QStringLiteral(VELK_CORVEL_PROGRAM), CorvelPictureArea}};
#ifdef VELK_SABRIN_PROGRAM
    cases.push_back({"sabrin", QStringLiteral(VELK_SABRIN_PROGRAM), SabrinPictureArea});
#endif
    return cases;
}

// Stops the program when the test ends, however it ends.
struct TRunningProgram {
    QProcess Process;
    ~TRunningProgram()
    {
        Process.terminate();
        if (!Process.waitForFinished(5000)) {
            Process.kill();
            Process.waitForFinished(5000);
        }
    }
};

TEST(DemoProgramsTest, EachProgramShowsTheFileOfItsCommandLineInItsPictureArea)
{
    VELK_REQUIRE_XCB();
    for (const TProgramCase& c : ProgramCases()) {
        SCOPED_TRACE(c.Name);
        TRunningProgram program;
        program.Process.setProcessEnvironment(testing::XcbProgramEnvironment());
        program.Process.start(c.Program, {Sunrise});
        ASSERT_TRUE(program.Process.waitForStarted(10000));

        // The window appears, is laid out and draws; until then the probes fail.
        QImage screen;
        QRect window;
        QRect area;
        const auto drawn = [&] {
            screen = GrabXScreen();
            window = WindowRect(screen);
            if (window.width() < 200 || window.height() < 200)
                return false;
            if (!area.isValid() || area.size() == QSize())
                area = c.PictureArea(window.size());
            const QRect onScreen = area.translated(window.topLeft());
            for (const TSunriseProbe& probe : SunriseProbes)
                if (!Near(screen.pixel(SunrisePoint(onScreen, probe)), probe.Colour))
                    return false;
            return true;
        };
        const bool shown = WaitUntil(drawn, 30000);
        const QImage shot = screen.copy(window);
        testing::WriteImage(shot, QDir::current().filePath(QStringLiteral("demo_screenshots/%1.png").arg(c.Name)));
        ASSERT_TRUE(shown) << "window " << window.width() << "x" << window.height() << " at " << window.x() << ","
                           << window.y() << "; the drawing did not appear where expected (screenshot in "
                           << "demo_screenshots/)";
        EXPECT_EQ(program.Process.state(), QProcess::Running);
        // Outside the picture area, no drawing: the window's own colour left of it.
        const QRect onScreen = area.translated(window.topLeft());
        EXPECT_FALSE(Near(screen.pixel(onScreen.left() - 2, onScreen.center().y()), SunriseProbes[1].Colour));
    }
}

} // namespace
} // namespace velk
