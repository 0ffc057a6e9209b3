// The in-process half of bench/element_scaling.sh: writes the generated documents and
// times one of them inside this process.
//
//   velk_bench_element_scaling write KIND COUNT OUT.svg
//       KIND: rect  <rect x=".." y=".." width="1" height="1"/>
//             path  small paths of a few commands, five shapes in turn
//             styled rects with two classes each (every hundredth with an ID) under a
//                   style sheet of class, ID and type rules
//   velk_bench_element_scaling time FILE COUNT [ROUNDS]
//
// `time` runs ROUNDS rounds (3 by default); a round loads the file into a document
// (parse, tree, cascade), draws it at its own size as velk-render does (the image
// allocated and filled included), frees it, and parses the file with bare libxml2 with
// the library's own parser options, the two in turn and the order swapped every round.
// Before and after each load it reads the heap in use (glibc's mallinfo2: the arenas
// and the blocks mapped alone), with the XML DOM already freed by the load. It prints,
// as medians over the rounds: load ms, draw ms, libxml2 parse ms, and heap bytes per
// element (the difference over COUNT, the elements the file was written with).
// Destroying a document or the DOM is outside every timing.

#include "platform/xml/document.h"
#include "svg/document/document.h"
#include "tools/velk-render/fonts.h"
#include "tools/velk-render/render_job.h"

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <libxml/parser.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

using namespace velk;

// Documents are this many pixels a side, whatever the count: the drawing work grows
// with the elements, not with the image.
constexpr int Side = 2000;
constexpr int ClassCount = 50;
// The largest count `write` takes: about 50 bytes an element, 500 MB of text.
constexpr long MaxCount = 10'000'000;
constexpr int MaxRounds = 100;

// A fixed linear congruential sequence, so that every run writes the same bytes.
class TRandom {
public:
    // A coordinate in [0, Side) with one decimal.
    QByteArray Coordinate() { return QByteArray::number(Next(Side * 10) / 10.0, 'g', 6); }

    int Next(int Range)
    {
        FSeed = FSeed * 1664525u + 1013904223u;
        return int((FSeed >> 8) % std::uint32_t(Range));
    }

private:
    std::uint32_t FSeed = 12345;
};

enum TElementKind { ekRect, ekPath, ekStyled };

std::optional<TElementKind> ParseKind(const char* Name)
{
    if (std::strcmp(Name, "rect") == 0)
        return ekRect;
    if (std::strcmp(Name, "path") == 0)
        return ekPath;
    if (std::strcmp(Name, "styled") == 0)
        return ekStyled;
    return std::nullopt;
}

// Class rules give the fill, ID rules fill and stroke, type rules the stroke width and
// the opacity; each selector once (the rule table refuses a repeated one).
QByteArray StyleSheet()
{
    QByteArray sheet = "<style type=\"text/css\">\n";
    for (int k = 0; k < ClassCount; ++k)
        sheet += ".c" + QByteArray::number(k) + " { fill: #" + QByteArray::number(0x204060 + k * 0x030507, 16) + " }\n";
    for (int k = 0; k < ClassCount; ++k)
        sheet += "#s" + QByteArray::number(k * 100) + " { fill: red; stroke: blue }\n";
    sheet += "rect { stroke-width: 0.25 }\nsvg { fill-opacity: 0.9 }\n</style>\n";
    return sheet;
}

QByteArray Element(TElementKind Kind, long Index, TRandom& Random)
{
    const QByteArray x = Random.Coordinate();
    const QByteArray y = Random.Coordinate();
    switch (Kind) {
    case ekRect:
        return "<rect x=\"" + x + "\" y=\"" + y + "\" width=\"1\" height=\"1\"/>\n";
    case ekPath: {
        static constexpr const char* Shapes[] = {"h2v2h-2z", "l2 1 -1 2z", "q1-2 2 0t2 0", "c1 1 2 1 3 0s1-2 2 0z",
                                                 "a1.5 1.5 0 0 1 3 0z"};
        return "<path d=\"M" + x + " " + y + Shapes[Index % 5] + "\"/>\n";
    }
    case ekStyled: {
        // Two different classes: Index and 7 Index + 3 never meet modulo 50.
        const QByteArray id = Index % 100 == 0 ? " id=\"s" + QByteArray::number(qlonglong(Index)) + "\"" : QByteArray();
        return "<rect" + id + " class=\"c" + QByteArray::number(qlonglong(Index % ClassCount)) + " c"
            + QByteArray::number(qlonglong((Index * 7 + 3) % ClassCount)) + "\" x=\"" + x + "\" y=\"" + y
            + "\" width=\"1\" height=\"1\"/>\n";
    }
    }
    return {};
}

int Write(TElementKind Kind, long Count, const char* FileName)
{
    QFile file(QString::fromLocal8Bit(FileName));
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\""
        + QByteArray::number(Side) + "\" height=\"" + QByteArray::number(Side) + "\" viewBox=\"0 0 "
        + QByteArray::number(Side) + " " + QByteArray::number(Side) + "\">\n";
    if (Kind == ekStyled)
        text += StyleSheet();
    // Written in pieces: a million elements need not sit in memory whole.
    const auto flush = [&] {
        const bool written = file.write(text) == text.size();
        text.clear();
        return written;
    };
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    TRandom random;
    for (long i = 0; written && i < Count; ++i) {
        text += Element(Kind, i, random);
        if (text.size() >= (1 << 20))
            written = flush();
    }
    text += "</svg>\n";
    if (!written || !flush() || !file.flush()) {
        std::fprintf(stderr, "velk_bench_element_scaling: cannot write %s\n", FileName);
        return 1;
    }
    return 0;
}

// Bytes the heap holds: the arenas' blocks in use and the blocks mapped on their own
// (large arrays; uordblks alone would not see them).
double HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

double Milliseconds(std::chrono::steady_clock::time_point Start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count();
}

double Median(std::vector<double> Values)
{
    std::sort(Values.begin(), Values.end());
    const std::size_t n = Values.size();
    return n % 2 ? Values[n / 2] : (Values[n / 2 - 1] + Values[n / 2]) / 2;
}

struct TVelkRound {
    double LoadMs;
    double DrawMs;
    double HeapBytes;
};

// Gives the heap's free pages back to the system before a timing: the pages the other
// side freed would otherwise spare whichever runs next the page faults of first touch
// (a bare parse after a freed document ran 2 to 3 times as fast as in a process of its
// own).
void ReturnFreePages()
{
    malloc_trim(0);
}

TVelkRound TimeVelk(const QString& FileName)
{
    const TRenderOptions options;
    ReturnFreePages();
    const double before = HeapInUse();
    auto start = std::chrono::steady_clock::now();
    auto document = std::make_unique<TSVGDocument>();
    PrepareDocument(*document, options);
    document->LoadFromFile(FileName);
    const double loadMs = Milliseconds(start);
    const double heap = HeapInUse() - before;
    start = std::chrono::steady_clock::now();
    const QImage image = RenderDocument(*document, options);
    const double drawMs = Milliseconds(start);
    return {loadMs, drawMs, heap};
}

double TimeLibXml2(const char* FileName)
{
    ReturnFreePages();
    const auto start = std::chrono::steady_clock::now();
    xmlDocPtr doc = xmlReadFile(FileName, nullptr, TXMLDocument::ParseOptions);
    const double ms = Milliseconds(start);
    if (!doc)
        throw std::runtime_error("libxml2 rejected the document");
    xmlFreeDoc(doc);
    return ms;
}

int Time(const char* FileName, long Count, int Rounds, int& argc, char** argv)
{
    const std::unique_ptr<QGuiApplication> application = EnsureRenderApplication(argc, argv);
    const QString name = QString::fromLocal8Bit(FileName);
    std::vector<double> load, draw, heap, parse;
    try {
        for (int round = 0; round < Rounds; ++round) {
            const bool velkFirst = round % 2 == 0;
            if (!velkFirst)
                parse.push_back(TimeLibXml2(FileName));
            const TVelkRound velk = TimeVelk(name);
            load.push_back(velk.LoadMs);
            draw.push_back(velk.DrawMs);
            heap.push_back(velk.HeapBytes);
            if (velkFirst)
                parse.push_back(TimeLibXml2(FileName));
        }
    } catch (const Exception& e) {
        std::fprintf(stderr, "velk_bench_element_scaling: %s: %s\n", FileName, qUtf8Printable(e.Message()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velk_bench_element_scaling: %s: %s\n", FileName, e.what());
        return 1;
    }
    std::printf("load %.1f ms, draw %.1f ms, libxml2 parse %.1f ms, %.0f heap bytes per element "
                "(median of %d rounds)\n",
                Median(load), Median(draw), Median(parse), Median(heap) / double(Count), Rounds);
    return 0;
}

// A whole decimal number in [Low, High], or nothing.
std::optional<long> ParseCount(const char* Text, long Low, long High)
{
    char* end = nullptr;
    const long value = std::strtol(Text, &end, 10);
    if (end == Text || *end != '\0' || value < Low || value > High)
        return std::nullopt;
    return value;
}

int Usage()
{
    std::fprintf(stderr, "usage: velk_bench_element_scaling write rect|path|styled COUNT OUT.svg\n"
                         "       velk_bench_element_scaling time FILE COUNT [ROUNDS]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "write") == 0) {
        const std::optional<TElementKind> kind = ParseKind(argv[2]);
        const std::optional<long> count = ParseCount(argv[3], 1, MaxCount);
        if (!kind || !count)
            return Usage();
        return Write(*kind, *count, argv[4]);
    }
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "time") == 0) {
        const std::optional<long> count = ParseCount(argv[3], 1, MaxCount);
        const std::optional<long> rounds = argc == 5 ? ParseCount(argv[4], 1, MaxRounds) : 3;
        if (!count || !rounds)
            return Usage();
        return Time(argv[2], *count, int(*rounds), argc, argv);
    }
    return Usage();
}
