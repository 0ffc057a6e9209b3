// Every case of the external conformance corpus (skipped when the corpus is absent)
// survives the binary form: loaded from XML, saved to a binary stream and loaded back
// into a fresh document, it draws the same pixels as the XML load.

#include "platform/exceptions.h"
#include "svg/document/document.h"
#include "tests/support/gui_application.h"
#include "tests/support/svg_render.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include <iostream>

namespace velk {
namespace {

// Small enough to keep the run short under the sanitizers, large enough that a moved or
// missing feature changes pixels.
constexpr int RenderSide = 96;

TEST(BinaryCorpus, EveryCaseDrawsTheSameAfterTheBinaryForm)
{
    const QString root = QStringLiteral(VELK_SHARED_DIR "/conformance");
    QFile table(root + QStringLiteral("/cases.tsv"));
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text))
        GTEST_SKIP() << "conformance corpus not present";
    testing::EnsureGuiApplication(); // fonts
    table.readLine(); // the header
    int compared = 0;
    while (!table.atEnd()) {
        const QString path = QString::fromUtf8(table.readLine()).section(u'\t', 0, 0).trimmed();
        if (path.isEmpty())
            continue;
        const QString file = QDir(root).filePath(path);
        TSVGDocument original;
        QByteArray bytes;
        try {
            original.LoadFromFile(file);
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            original.SaveToBinaryStream(buffer);
        } catch (const Exception& e) {
            ADD_FAILURE() << path.toStdString() << ": " << e.Message().toStdString();
            continue;
        }
        TSVGDocument copy;
        try {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            // The file's name, so that relative image references resolve as for the XML.
            copy.LoadFromBinaryStream(buffer, file);
        } catch (const Exception& e) {
            ADD_FAILURE() << path.toStdString() << ": the binary form does not load: " << e.Message().toStdString();
            continue;
        }
        ++compared;
        const QImage expected = testing::RenderSVG(original, QSize(RenderSide, RenderSide));
        const QImage actual = testing::RenderSVG(copy, QSize(RenderSide, RenderSide));
        EXPECT_TRUE(actual == expected) << path.toStdString() << ": the binary form draws differently";
    }
    std::cout << "compared " << compared << " cases\n";
    EXPECT_GT(compared, 0);
}

} // namespace
} // namespace velk
