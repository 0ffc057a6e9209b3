// Loading the generated 20 MB document (200 000 elements) from its binary form against
// loading it from its XML form, in one run. The binary form is made once from the XML
// load (not timed). Each round loads a fresh document from each form, the order
// alternating from round to round; destroying the documents is not timed. Prints the
// median of each and the ratio binary / XML (the goal is at most 0.5).
//
//   velk_bench_binary_load [rounds]      # 5 rounds by default

#include "svg/document/document.h"
#include "tests/support/large_svg.h"

#include <QBuffer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

double Median(std::vector<double> Values)
{
    std::sort(Values.begin(), Values.end());
    return Values[Values.size() / 2];
}

// Seconds to load Bytes into a new document with Load; the document is destroyed after
// the clock stops.
template <typename F>
double TimeLoad(QByteArray& Bytes, F Load)
{
    QBuffer buffer(&Bytes);
    buffer.open(QIODevice::ReadOnly);
    auto document = std::make_unique<velk::TSVGDocument>();
    const TClock::time_point start = TClock::now();
    Load(*document, buffer);
    const double seconds = std::chrono::duration<double>(TClock::now() - start).count();
    document.reset();
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QByteArray xml = velk::testing::MakeLargeSvg(200000).Text;
    QByteArray binary;
    {
        velk::TSVGDocument document;
        QBuffer in(&xml);
        in.open(QIODevice::ReadOnly);
        document.LoadFromStream(in);
        QBuffer out(&binary);
        out.open(QIODevice::WriteOnly);
        document.SaveToBinaryStream(out);
    }
    const auto loadXml = [](velk::TSVGDocument& Document, QIODevice& Stream) { Document.LoadFromStream(Stream); };
    const auto loadBinary = [](velk::TSVGDocument& Document, QIODevice& Stream) {
        Document.LoadFromBinaryStream(Stream);
    };

    std::vector<double> xmlTimes;
    std::vector<double> binaryTimes;
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            xmlTimes.push_back(TimeLoad(xml, loadXml));
            binaryTimes.push_back(TimeLoad(binary, loadBinary));
        } else {
            binaryTimes.push_back(TimeLoad(binary, loadBinary));
            xmlTimes.push_back(TimeLoad(xml, loadXml));
        }
    }
    const double x = Median(xmlTimes);
    const double b = Median(binaryTimes);
    std::printf("XML form     %6.1f MB  %8.3f s\n", double(xml.size()) / 1e6, x);
    std::printf("binary form  %6.1f MB  %8.3f s\n", double(binary.size()) / 1e6, b);
    std::printf("%d rounds (median); binary / XML %.2f (goal <= 0.50)\n", rounds, b / x);
    return 0;
}
