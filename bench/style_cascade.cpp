// The style cascade against parsing: generated documents of styled elements (nested
// groups with classes and IDs) under a style sheet of class, ID and type selectors, in
// two sizes: 10 000 elements with 200 rules, and 100 000 elements with 10 000 rules.
// BM_Load is LoadFromText (parse, tree, one cascade); BM_Cascade is ApplyStyles on the
// loaded document. After the table it prints, per size, the fastest time of each, the
// parse time (load less cascade), elements per second of the cascade and the ratio
// cascade / parse.
//
//   velk_bench_style_cascade --benchmark_repetitions=5

#include "svg/document/document.h"

#include <QString>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <limits>
#include <memory>

namespace {

struct TSize {
    int Elements;
    int Rules;
    int Classes;
};

constexpr TSize Sizes[] = {{10000, 200, 50}, {100000, 10000, 2500}};
constexpr std::size_t SizeCount = std::size(Sizes);

// Groups of 9 leaves inside groups of 10, every element with two classes, every third
// with an ID, some with own declarations; the rules spread over classes, IDs and types.
QString MakeDocumentText(const TSize& Size)
{
    const int ElementCount = Size.Elements;
    const int ClassCount = Size.Classes;
    QString sheet;
    // Every selector once, a quarter each: classes, type+class, IDs, and the two type
    // names with two-class selectors.
    for (int i = 0; i < Size.Rules; ++i) {
        const int k = i / 4;
        QString selector;
        switch (i % 4) {
        case 0:
            selector = QStringLiteral(".c%1").arg(k);
            break;
        case 1:
            selector = QStringLiteral("g.c%1").arg(k);
            break;
        case 2:
            selector = QStringLiteral("#e%1").arg(k * 199 % ElementCount);
            break;
        default:
            selector = k == 0   ? QStringLiteral("g")
                       : k == 1 ? QStringLiteral("svg")
                                : QStringLiteral(".c%1.c%2").arg(k).arg((k + 7) % ClassCount);
            break;
        }
        sheet += QStringLiteral("%1 { fill: #%2; stroke-width: %3; stroke-linecap: round }\n")
                     .arg(selector)
                     .arg(0x100000 + i * 37, 6, 16)
                     .arg(i % 7 + 1);
    }
    QString body;
    int element = 0;
    while (element < ElementCount) {
        body += QStringLiteral(R"(<g id="e%1" class="c%2 c%3">)")
                    .arg(element)
                    .arg(element % ClassCount)
                    .arg((element * 7) % ClassCount);
        ++element;
        for (int leaf = 0; leaf < 9 && element < ElementCount; ++leaf, ++element) {
            const QString id = element % 3 == 0 ? QStringLiteral(R"( id="e%1")").arg(element) : QString();
            body += QStringLiteral(R"(<g%1 class="c%2 c%3" fill-opacity="0.8" style="stroke: red"/>)")
                        .arg(id)
                        .arg(element % ClassCount)
                        .arg((element * 3) % ClassCount);
        }
        body += QStringLiteral("</g>");
    }
    return QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg"><style>%1</style>%2</svg>)").arg(sheet, body);
}

const QString& DocumentText(std::size_t Size)
{
    static std::array<QString, SizeCount> texts;
    if (texts[Size].isEmpty())
        texts[Size] = MakeDocumentText(Sizes[Size]);
    return texts[Size];
}

std::array<double, SizeCount> FastestLoad = [] {
    std::array<double, SizeCount> times{};
    times.fill(std::numeric_limits<double>::max());
    return times;
}();
std::array<double, SizeCount> FastestCascade = FastestLoad;

double Seconds(std::chrono::steady_clock::time_point Start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

void BM_Load(benchmark::State& State)
{
    const auto size = static_cast<std::size_t>(State.range(0));
    const QString& text = DocumentText(size);
    for (auto _ : State) {
        auto doc = std::make_unique<velk::TSVGDocument>();
        const auto start = std::chrono::steady_clock::now();
        doc->LoadFromText(text);
        FastestLoad[size] = std::min(FastestLoad[size], Seconds(start));
        benchmark::DoNotOptimize(doc->Count());
        State.PauseTiming(); // destroying is not loading
        doc.reset();
        State.ResumeTiming();
    }
}

void BM_Cascade(benchmark::State& State)
{
    const auto size = static_cast<std::size_t>(State.range(0));
    velk::TSVGDocument doc;
    doc.LoadFromText(DocumentText(size));
    for (auto _ : State) {
        const auto start = std::chrono::steady_clock::now();
        doc.ApplyStyles();
        FastestCascade[size] = std::min(FastestCascade[size], Seconds(start));
    }
    State.SetItemsProcessed(State.iterations() * Sizes[size].Elements);
}

// The argument is the index into Sizes.
BENCHMARK(BM_Load)->DenseRange(0, SizeCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cascade)->DenseRange(0, SizeCount - 1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (std::size_t size = 0; size < SizeCount; ++size) {
        const double load = FastestLoad[size];
        const double cascade = FastestCascade[size];
        if (load == std::numeric_limits<double>::max() || cascade == std::numeric_limits<double>::max())
            continue;
        const double parse = load - cascade;
        std::printf("\n%d elements, %d rules\n", Sizes[size].Elements, Sizes[size].Rules);
        std::printf("load (parse + one cascade): %.2f ms\n", load * 1e3);
        std::printf("cascade:                    %.2f ms (%.0f elements/s)\n", cascade * 1e3,
                    Sizes[size].Elements / cascade);
        std::printf("parse (load - cascade):     %.2f ms\n", parse * 1e3);
        std::printf("cascade / parse:            %.2f\n", cascade / parse);
    }
    return 0;
}
