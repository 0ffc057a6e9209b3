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
#include "controls/svg_image.h"
#include "demos/sabrin/sabrin_main.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QListWidget>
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

// The area of the widget Part picks in a TForm window laid out at Size, in window
// coordinates.
template <typename TForm, typename F>
QRect AreaIn(QSize Size, F Part)
{
    TForm form;
    form.setAttribute(Qt::WA_DontShowOnScreen); // laid out, never on the grabbed screen
    form.resize(Size);
    form.show();
    const QWidget* part = Part(form);
    WaitUntil([&] { return part->isVisible() && part->width() > 0; }, 5000);
    return QRect(part->mapTo(&form, QPoint(0, 0)), part->size());
}

// Whether Window (the program's window, grabbed) shows sunrise.svg fitted into Area.
bool ShowsSunrise(const QImage& Window, const QRect& Area)
{
    for (const TSunriseProbe& probe : SunriseProbes)
        if (!Near(Window.pixel(SunrisePoint(Area, probe)), probe.Colour))
            return false;
    // Nothing drawn outside the area: the window's own colour just left of it.
    return !Near(Window.pixel(Area.left() - 2, Area.center().y()), SunriseProbes[1].Colour);
}

// Whether Area of Window shows lines of text: rows with dark pixels, in at least Lines
// separate runs.
bool ShowsTextLines(const QImage& Window, const QRect& Area, int Lines)
{
    int runs = 0;
    bool inRun = false;
    for (int y = Area.top(); y <= Area.bottom(); ++y) {
        bool dark = false;
        for (int x = Area.left(); x <= Area.right() && !dark; ++x)
            dark = qGray(Window.pixel(x, y)) < 100;
        runs += dark && !inRun;
        inRun = dark;
    }
    return runs >= Lines;
}

struct TProgramCase {
    const char* Name;
    QString Program;
    QString Argument;
    // Whether the grabbed window shows what the argument should show.
    std::function<bool(const QImage& Window)> Shown;
};

std::vector<TProgramCase> ProgramCases()
{
    return {
        {"corvel", QStringLiteral(VELK_CORVEL_PROGRAM), Sunrise,
         [](const QImage& Window) {
             return ShowsSunrise(Window, AreaIn<TForm26>(Window.size(), [](TForm26& F) { return F.PaintBox1; }));
         }},
        // A folder fills the list: the three examples, one a line.
        {"corvel-folder", QStringLiteral(VELK_CORVEL_PROGRAM), QStringLiteral(VELK_EXAMPLES_DIR),
         [](const QImage& Window) {
             return ShowsTextLines(Window, AreaIn<TForm26>(Window.size(), [](TForm26& F) { return F.ListBox1; }),
                                   3);
         }},
        {"sabrin", QStringLiteral(VELK_SABRIN_PROGRAM), Sunrise,
         [](const QImage& Window) {
             return ShowsSunrise(Window, AreaIn<TForm27>(Window.size(), [](TForm27& F) { return F.VelkSVGImage1; }));
         }},
    };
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

TEST(DemoProgramsTest, EachProgramShowsWhatItsCommandLineNames)
{
    VELK_REQUIRE_XCB();
    for (const TProgramCase& c : ProgramCases()) {
        SCOPED_TRACE(c.Name);
        TRunningProgram program;
        program.Process.setProcessEnvironment(testing::XcbProgramEnvironment());
        program.Process.start(c.Program, {c.Argument});
        ASSERT_TRUE(program.Process.waitForStarted(10000));

        // The window appears, is laid out and draws; until then the probes fail.
        QImage window;
        const bool shown = WaitUntil(
            [&] {
                const QImage screen = GrabXScreen();
                const QRect rect = WindowRect(screen);
                if (rect.width() < 200 || rect.height() < 200)
                    return false;
                window = screen.copy(rect);
                return c.Shown(window);
            },
            30000);
        testing::WriteImage(window, QDir::current().filePath(QStringLiteral("demo_screenshots/%1.png").arg(c.Name)));
        EXPECT_TRUE(shown) << "the window (" << window.width() << " x " << window.height()
                           << ") did not show it in time; its last screenshot is in demo_screenshots/";
        EXPECT_EQ(program.Process.state(), QProcess::Running);
    }
}

} // namespace
} // namespace velk
