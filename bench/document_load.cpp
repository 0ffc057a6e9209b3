// Loading a generated 20 MB SVG with 200 000 elements into a TSVGDocument, against
// libxml2's bare parse of the same bytes; freeing either is outside the timing. After
// the Google Benchmark table it prints the fastest time of each, the ratio ours /
// libxml2, and the heap a loaded document holds per element object.
//
//   velk_bench_document_load --benchmark_repetitions=10

#include "svg/document/document.h"
#include "tests/support/large_svg.h"

#include <QBuffer>
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

const velk::testing::TLargeSvg& Document()
{
    static const velk::testing::TLargeSvg svg = velk::testing::MakeLargeSvg(200000);
    return svg;
}

void BM_LibXml2Parse(benchmark::State& State)
{
    const QByteArray& text = Document().Text;
    for (auto _ : State) {
        // HUGE only lifts the 10 MB single-buffer limit of an in-memory parse; the work
        // is the same as the library's callback-fed parse.
        xmlDocPtr doc = xmlReadMemory(text.constData(), int(text.size()), nullptr, nullptr,
                                      XML_PARSE_NONET | XML_PARSE_HUGE);
        if (!doc)
            State.SkipWithError("libxml2 rejected the document");
        State.PauseTiming(); // freeing is not parsing
        xmlFreeDoc(doc);
        State.ResumeTiming();
    }
    State.SetBytesProcessed(State.iterations() * text.size());
}

void BM_DocumentLoad(benchmark::State& State)
{
    QByteArray text = Document().Text;
    for (auto _ : State) {
        auto doc = std::make_unique<velk::TSVGDocument>();
        QBuffer buffer(&text);
        buffer.open(QIODevice::ReadOnly);
        doc->LoadFromStream(buffer); // parse, build the tree, free the XML DOM
        benchmark::DoNotOptimize(doc->Count());
        State.PauseTiming(); // destroying is not loading
        doc.reset();
        State.ResumeTiming();
    }
    State.SetBytesProcessed(State.iterations() * text.size());
}

BENCHMARK(BM_LibXml2Parse)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DocumentLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps the fastest real time per benchmark for the summary line.
class TSummary : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& Runs) override
    {
        ConsoleReporter::ReportRuns(Runs);
        for (const Run& run : Runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            double ms = run.GetAdjustedRealTime();
            auto [it, inserted] = FBest.try_emplace(run.run_name.function_name, ms);
            if (!inserted)
                it->second = std::min(it->second, ms);
        }
    }
    std::map<std::string, double> FBest;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    TSummary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    const auto& best = summary.FBest;
    if (best.count("BM_LibXml2Parse") && best.count("BM_DocumentLoad")) {
        double xml = best.at("BM_LibXml2Parse");
        double load = best.at("BM_DocumentLoad");
        std::printf("\n%.1f MB, %d XML elements\n", Document().Text.size() / 1e6, Document().ElementCount);
        std::printf("libxml2 parse %.0f ms, document load %.0f ms: %.2fx\n", xml, load, load / xml);
    }
    // Heap held by a loaded document (the XML DOM is gone by then), per element object;
    // every element has an entry in the ID table, provisional or not.
    {
        QByteArray text = Document().Text;
        QBuffer buffer(&text);
        buffer.open(QIODevice::ReadOnly);
        size_t before = mallinfo2().uordblks;
        velk::TSVGDocument doc;
        doc.LoadFromStream(buffer);
        size_t after = mallinfo2().uordblks;
        int elements = doc.AllItems().Count();
        std::printf("%d element objects, %.0f heap bytes per element\n", elements,
                    double(after - before) / std::max(elements, 1));
    }
    benchmark::Shutdown();
    return 0;
}
