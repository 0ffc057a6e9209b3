// Laying out and drawing 10 000 text elements of mixed scripts (Latin, Cyrillic, Arabic,
// Devanagari, Malayalam), against QPainter::drawText of the same strings in the same
// fonts at the same places, in one run. Each round loads a fresh document (not timed),
// draws it twice (the first paint lays the text out, the second reuses the outlines) and
// draws the strings with QPainter; the order of VelkSVG and QPainter alternates from round
// to round. Prints the median of each, per element, and the ratios.
//
//   velk_bench_text_layout [rounds]      # 5 rounds by default

#include "graphics/backend/canvas.h"
#include "svg/document/document.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The grid of 100 by 100 cells at 20 units fills exactly the 2000-unit Side, so every element
// lands inside the image; Columns * Rows is the element count used throughout.
constexpr int Columns = 100;
constexpr int Rows = 100;
constexpr int CellWidth = 20;
constexpr int CellHeight = 20;
constexpr int Side = 2000;
// The same value is the SVG font-size and, truncated to int, the QFont pixel size, so both
// renderers draw at 14.
constexpr double FontSize = 14;

struct TSample {
    const char* Family;
    const char16_t* Text;
};

// Installed by scripts/install-deps.sh (fonts-noto-core, fonts-hosny-amiri).
constexpr std::array<TSample, 5> Samples{{
    {"Noto Sans", u"The quick brown fox"},
    {"Noto Sans", u"Съешь же ещё этих"},
    {"Amiri", u"مرحبا بالعالم الجميل"},
    {"Noto Sans Devanagari", u"नमस्ते दुनिया क्षत्रिय"},
    {"Noto Sans Malayalam", u"നമസ്കാരം ലോകമേ"},
}};

// Cycles through the samples by index modulo their count: element 7 gets Samples[2], the Amiri
// string.
const TSample& SampleAt(int Index)
{
    return Samples[size_t(Index) % Samples.size()];
}

QPointF PlaceOf(int Index)
{
    // The column comes from the remainder and the row from the quotient. y sits one cell below the
    // row top because both SVG text y and drawText take the point as the baseline. Index 250 gives
    // (1000, 60).
    return {double(Index % Columns * CellWidth), double(Index / Columns * CellHeight + CellHeight)};
}

QString DocumentText()
{
    QString text = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                                  "viewBox=\"0 0 %1 %1\">")
                       .arg(Side);
    for (int i = 0; i < Columns * Rows; ++i) {
        const QPointF at = PlaceOf(i);
        // Each arg fills the lowest-numbered marker still left. The sample text goes in unescaped,
        // which works because none of the samples holds a markup character.
        text += QStringLiteral("<text x=\"%1\" y=\"%2\" font-family=\"%3\" font-size=\"%4\">%5</text>")
                    .arg(at.x())
                    .arg(at.y())
                    .arg(QLatin1String(SampleAt(i).Family))
                    .arg(FontSize)
                    .arg(QString::fromUtf16(SampleAt(i).Text));
    }
    return text + QStringLiteral("</svg>");
}

QImage BlankImage()
{
    // Both renderers get the same premultiplied format and a transparent start. The image is made
    // before the clock starts, so allocation is not timed.
    QImage image(Side, Side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

using TClock = std::chrono::steady_clock;

double SecondsSince(TClock::time_point Start)
{
    return std::chrono::duration<double>(TClock::now() - Start).count();
}

double VelkPaint(velk::TSVGDocument& Document)
{
    QImage image = BlankImage();
    const TClock::time_point start = TClock::now();
    {
        // The inner scope ends the canvas before the time is read, so whatever the canvas does
        // when destroyed is counted with the drawing.
        velk::TVelkGPCanvas canvas(image);
        Document.Draw(canvas, velk::TRectF{0, 0, float(Side), float(Side)});
    }
    return SecondsSince(start);
}

// As in VelkPaint, the painter ends inside the timing. Fonts and Strings are built from Samples in
// order, so index i gets the same font and text as SampleAt(i).
double QPainterPaint(const std::vector<QFont>& Fonts, const std::vector<QString>& Strings)
{
    QImage image = BlankImage();
    const TClock::time_point start = TClock::now();
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::black);
        for (int i = 0; i < Columns * Rows; ++i) {
            painter.setFont(Fonts[size_t(i) % Fonts.size()]);
            painter.drawText(PlaceOf(i), Strings[size_t(i) % Strings.size()]);
        }
    }
    return SecondsSince(start);
}

// Takes a copy to sort. For an even count it returns the upper of the two middle values: four
// values give index 2.
double Median(std::vector<double> Values)
{
    std::sort(Values.begin(), Values.end());
    return Values[Values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    // Set before QGuiApplication exists, since the platform plugin is chosen when it is
    // constructed. Offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // atoi gives 0 for text that is not a number, and max raises that to one round.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    const QString text = DocumentText();
    std::vector<QFont> fonts;
    std::vector<QString> strings;
    for (const TSample& sample : Samples) {
        QFont font(QString::fromLatin1(sample.Family));
        font.setPixelSize(int(FontSize));
        fonts.push_back(font);
        strings.push_back(QString::fromUtf16(sample.Text));
    }

    std::vector<double> first, second, qpainter;
    for (int round = 0; round < rounds; ++round) {
        const bool velkFirst = round % 2 == 0;
        if (!velkFirst)
            qpainter.push_back(QPainterPaint(fonts, strings));
        velk::TSVGDocument document;
        document.LoadFromText(text);
        first.push_back(VelkPaint(document));
        second.push_back(VelkPaint(document));
        if (velkFirst)
            qpainter.push_back(QPainterPaint(fonts, strings));
    }

    const double elements = Columns * Rows;
    const double f = Median(first), s = Median(second), q = Median(qpainter);
    std::printf("%d text elements, %d rounds (median)\n", Columns * Rows, rounds);
    std::printf("first paint (layout and draw)  %8.3f s  %7.1f us per element\n", f, f / elements * 1e6);
    std::printf("second paint (draw)            %8.3f s  %7.1f us per element\n", s, s / elements * 1e6);
    std::printf("QPainter::drawText             %8.3f s  %7.1f us per element\n", q, q / elements * 1e6);
    std::printf("first / drawText %.2f, second / drawText %.2f, second / first %.2f\n", f / q, s / q, s / f);
    return 0;
}
