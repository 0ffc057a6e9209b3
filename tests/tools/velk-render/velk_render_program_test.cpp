// velk-render run as a process: exit statuses, messages, batch mode.

#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace velk {
namespace {

// Outcome of one velk-render process, with its standard output and standard error decoded as
// UTF-8.
struct TRun {
    int ExitCode = -1;
    QString Out;
    QString Err;
};

class VelkRenderProgramTest : public ::testing::Test {
protected:
    // The program with Arguments, with no display and no platform chosen: it must pick
    // the offscreen platform itself.
    static TRun Run(const QStringList& Arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(u"QT_QPA_PLATFORM"_qs);
        environment.remove(u"DISPLAY"_qs);
        environment.remove(u"WAYLAND_DISPLAY"_qs);
        process.setProcessEnvironment(environment);
        // QStringLiteral accepts only a string literal, so VELK_RENDER_PROGRAM must expand to one.
        process.start(QStringLiteral(VELK_RENDER_PROGRAM), Arguments);
        // A timeout only records a failure. The run still returns, with whatever output had
        // arrived by then.
        EXPECT_TRUE(process.waitForFinished(120000)) << "velk-render did not finish";
        TRun run;
        // A crash or kill gives -1 instead of an exit code, so it never matches an expected status
        // such as 0, 1 or 2.
        run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.Out = QString::fromUtf8(process.readAllStandardOutput());
        run.Err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    // Every path lies in the fixture's own temporary folder, so files from one test never reach
    // another.
    QString Path(const QString& Name) const { return FDir.filePath(Name); }

    QString Write(const QString& Name, const QString& Svg) const
    {
        const QString path = Path(Name);
        // Parent folders are made first, so names such as "in/red.svg" need no setup.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // A failed open only records a failure. The write then does nothing, and the path is still
        // returned.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Svg.toUtf8());
        return path;
    }

    // An 8 x 8 drawing filled wholly with Colour, so any pixel of a render shows that colour.
    static QString Square(const QString& Colour)
    {
        return u"<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'>"
               "<rect width='8' height='8' fill='%1'/></svg>"_qs.arg(Colour);
    }

    // QTemporaryDir makes a fresh folder for each fixture and deletes it with its contents when
    // the fixture is destroyed.
    QTemporaryDir FDir;
};

TEST_F(VelkRenderProgramTest, RendersAFileAndPrintsHelp)
{
    const QString in = Write(u"in.svg"_qs, Square(u"#0000ff"_qs));
    // Only --width is given, so the height follows the drawing's 8 x 8 ratio: 16 x 16.
    const TRun run = Run({in, Path(u"out.png"_qs), u"--width=16"_qs});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.isEmpty()) << run.Err.toStdString();
    const QImage image(Path(u"out.png"_qs));
    ASSERT_EQ(image.size(), QSize(16, 16));
    // (8, 8) is the centre of the 16 x 16 image, away from any edge blending.
    EXPECT_EQ(image.pixel(8, 8), qRgb(0, 0, 255));

    // Help goes to standard output with status 0.
    const TRun help = Run({u"--help"_qs});
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_TRUE(help.Out.startsWith(u"Usage: velk-render"_qs));
}

TEST_F(VelkRenderProgramTest, ErrorsNameTheFileAndSetTheExitStatus)
{
    const QString in = Write(u"in.svg"_qs, Square(u"red"_qs));
    // Cut off inside a tag, so reading the XML fails before any drawing.
    const QString broken = Write(u"broken.svg"_qs, u"<svg xmlns='http://www.w3.org/2000/svg'><rect"_qs);
    // ExitCode is 2 for a usage error and 1 for a failed render. Err is matched only as a prefix,
    // because parser and system texts follow it.
    struct Case {
        const char* Name;
        QStringList Arguments;
        int ExitCode;
        QString Err; // the beginning of standard error
    };
    const Case cases[] = {
        {"bad option", {u"--colour"_qs, u"red"_qs, in, Path(u"x.png"_qs)}, 2,
         u"velk-render: unknown option \"--colour\"\nTry 'velk-render --help'."_qs},
        {"no arguments", {}, 2, u"velk-render: expected IN.svg OUT.png"_qs},
        {"missing file", {Path(u"none.svg"_qs), Path(u"x.png"_qs)}, 1, u"velk-render: %1: "_qs.arg(Path(u"none.svg"_qs))},
        {"not XML", {broken, Path(u"x.png"_qs)}, 1, u"velk-render: %1: "_qs.arg(broken)},
        {"unknown id", {u"--id"_qs, u"nope"_qs, in, Path(u"x.png"_qs)}, 1,
         u"velk-render: %1: no element with id \"nope\""_qs.arg(in)},
        {"unwritable output", {in, Path(u"no/such/dir/x.png"_qs)}, 1,
         u"velk-render: %1: cannot write %2: "_qs.arg(in, Path(u"no/such/dir/x.png"_qs))},
        {"missing font folder", {u"--font-dir"_qs, Path(u"nofonts"_qs), in, Path(u"x.png"_qs)}, 2,
         u"velk-render: font folder %1 does not exist"_qs.arg(Path(u"nofonts"_qs))},
        {"family not installed", {u"--font-family"_qs, u"serif=No Such Family 42"_qs, in, Path(u"x.png"_qs)}, 2,
         u"velk-render: font family \"No Such Family 42\" (for serif) is not installed"_qs},
    };
    // SCOPED_TRACE tags each failure with the case's name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TRun run = Run(c.Arguments);
        EXPECT_EQ(run.ExitCode, c.ExitCode);
        EXPECT_TRUE(run.Err.startsWith(c.Err)) << run.Err.toStdString();
        // No case may leave x.png behind, not even the cases that fail after reading the drawing.
        EXPECT_FALSE(QFile::exists(Path(u"x.png"_qs)));
    }
}

TEST_F(VelkRenderProgramTest, LanguagesChooseTheSwitchBranch)
{
    // The switch draws its first child whose systemLanguage matches. Otherwise it draws the red
    // rect, which has no condition.
    const QString in = Write(u"switch.svg"_qs, u"<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'>"
                                               "<switch><rect systemLanguage='fr' width='8' height='8' fill='#0000ff'/>"
                                               "<rect width='8' height='8' fill='#ff0000'/></switch></svg>"_qs);
    // "fr-CA" is expected to match 'fr' and give blue. "en,de" matches no child, so red is
    // expected.
    for (const auto& [languages, colour] : {std::pair{u"fr-CA"_qs, qRgb(0, 0, 255)}, std::pair{u"en,de"_qs, qRgb(255, 0, 0)}}) {
        SCOPED_TRACE(languages.toStdString());
        const TRun run = Run({u"--lang"_qs, languages, in, Path(u"out.png"_qs)});
        // ASSERT ends the test at once, since without out.png the pixel check below means nothing.
        ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        EXPECT_EQ(QImage(Path(u"out.png"_qs)).pixel(4, 4), colour);
    }
}

TEST_F(VelkRenderProgramTest, BatchRendersEveryFileDespiteABadOne)
{
    Write(u"in/red.svg"_qs, Square(u"#ff0000"_qs));
    // The upper-case extension must still be taken as an SVG.
    Write(u"in/blue.SVG"_qs, Square(u"#0000ff"_qs));
    Write(u"in/bad.svg"_qs, u"<svg xmlns='http://www.w3.org/2000/svg'><g>"_qs);
    // This file parses but asks for 1e9 x 1e9 pixels, so it fails at sizing, not at parsing.
    Write(u"in/huge.svg"_qs, u"<svg xmlns='http://www.w3.org/2000/svg' width='1e9' height='1e9'/>"_qs);
    // Not an SVG, so it is skipped and the count is 4 files, not 5.
    Write(u"in/notes.txt"_qs, u"not an image"_qs);
    // Two jobs render at once. The folder out/png does not exist yet.
    const TRun run = Run({u"--batch"_qs, u"--jobs"_qs, u"2"_qs, u"--background"_qs, u"white"_qs, Path(u"in"_qs),
                          Path(u"out/png"_qs)});
    // Status 1 because some files failed, even though others were rendered.
    EXPECT_EQ(run.ExitCode, 1);
    // Not a terminal: no progress line, the failures and a summary.
    EXPECT_FALSE(run.Err.contains(u'\r'));
    EXPECT_TRUE(run.Err.contains(u"velk-render: %1: "_qs.arg(QDir(Path(u"in"_qs)).filePath(u"bad.svg"_qs))))
        << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains(u"velk-render: %1: the image would be"_qs.arg(QDir(Path(u"in"_qs)).filePath(u"huge.svg"_qs))))
        << run.Err.toStdString();
    // The summary is the last line and names only the base names of the failed files.
    EXPECT_TRUE(run.Err.endsWith(u"velk-render: 2 of 4 files failed: bad.svg huge.svg\n"_qs)) << run.Err.toStdString();

    const QDir out(Path(u"out/png"_qs));
    // Only the two good files give PNGs, named after their inputs. No .part or other file remains
    // in the folder.
    EXPECT_EQ(out.entryList(QDir::Files, QDir::Name), (QStringList{u"blue.png"_qs, u"red.png"_qs}));
    EXPECT_EQ(QImage(out.filePath(u"red.png"_qs)).pixel(4, 4), qRgb(255, 0, 0));
    EXPECT_EQ(QImage(out.filePath(u"blue.png"_qs)).pixel(4, 4), qRgb(0, 0, 255));

    QFile::remove(Path(u"in/bad.svg"_qs));
    QFile::remove(Path(u"in/huge.svg"_qs));
    // This second run writes over the existing PNGs. With no failures it ends with status 0 and
    // prints only the one summary line.
    const TRun good = Run({u"--batch"_qs, Path(u"in"_qs), Path(u"out/png"_qs)});
    EXPECT_EQ(good.ExitCode, 0) << good.Err.toStdString();
    EXPECT_EQ(good.Err, u"velk-render: 2 files rendered into %1\n"_qs.arg(Path(u"out/png"_qs)));

    // A missing input folder is a failed run (1), not a usage error (2).
    const TRun missing = Run({u"--batch"_qs, Path(u"nothing"_qs), Path(u"out"_qs)});
    EXPECT_EQ(missing.ExitCode, 1);
    EXPECT_EQ(missing.Err, u"velk-render: %1: not a folder\n"_qs.arg(Path(u"nothing"_qs)));
}

TEST_F(VelkRenderProgramTest, BatchFindsEachDocumentsImagesBesideIt)
{
    // Each document names its pictures relative to its own folder; the program runs
    // elsewhere, two documents at a time, each on its own thread.
    QDir().mkpath(Path(u"in/pics"_qs));
    for (const auto& [name, colour] : {std::pair{"red.png", Qt::red}, std::pair{"blue.png", Qt::blue}}) {
        QImage picture(4, 4, QImage::Format_ARGB32);
        picture.fill(colour);
        // name is a plain char string, so it is wrapped as Latin-1 to join the QString path.
        ASSERT_TRUE(picture.save(Path(u"in/pics/"_qs + QLatin1StringView(name))));
    }
    // This nested document names blue.png relative to pics/. It is resolved against the nested
    // document's folder, not the outer document's.
    Write(u"in/pics/inner.svg"_qs, u"<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                                    "width='8' height='8'><image width='8' height='8' xlink:href='blue.png'/></svg>"_qs);
    const QString document = u"<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                             "width='8' height='8'><image width='8' height='8' xlink:href='%1'/></svg>"_qs;
    // Each document name's prefix with its expected centre colour. "inner" gives blue through the
    // nested reference.
    const std::pair<QString, QRgb> expected[] = {
        {u"red"_qs, qRgb(255, 0, 0)}, {u"blue"_qs, qRgb(0, 0, 255)}, {u"inner"_qs, qRgb(0, 0, 255)}};
    // Four copies of each of three documents make twelve files, so the two workers load documents
    // with different relative paths side by side.
    for (int copy = 0; copy < 4; ++copy) {
        Write(u"in/red%1.svg"_qs.arg(copy), document.arg(u"pics/red.png"_qs));
        // A leading "./" must resolve the same as a plain relative path.
        Write(u"in/blue%1.svg"_qs.arg(copy), document.arg(u"./pics/blue.png"_qs));
        Write(u"in/inner%1.svg"_qs.arg(copy), document.arg(u"pics/inner.svg"_qs));
    }
    const TRun run = Run({u"--batch"_qs, u"--jobs"_qs, u"2"_qs, Path(u"in"_qs), Path(u"out"_qs)});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    for (int copy = 0; copy < 4; ++copy)
        for (const auto& [name, colour] : expected) {
            // For example, "blue" and 2 give out/blue2.png.
            const QString file = Path(u"out/%1%2.png"_qs.arg(name).arg(copy));
            SCOPED_TRACE(file.toStdString());
            EXPECT_EQ(QImage(file).pixel(4, 4), colour);
        }
}

} // namespace
} // namespace velk
