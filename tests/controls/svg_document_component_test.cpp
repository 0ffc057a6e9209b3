/*
 * Tests TVelkSVGDocument, a component that holds an SVG document and tells its registered
 * ISVGViewer objects when the document changes. The fixture writes source files into a temporary
 * directory and looks elements up by ID. The tests cover how the file name, the lines and
 * embedding replace each other, and how settings pass to the document. They also cover the order
 * of OnChanging, the viewers and OnChange, viewers that leave or die mid-notification, and round
 * trips through TWriter and TReader.
 */
#include "controls/svg_document_component.h"

#include "platform/binary_reader.h"
#include "platform/binary_writer.h"
#include "tests/support/test_support.h"
#include "tests/support/widget_application.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace velk {
namespace {

const QString RedSquare = QStringLiteral(
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\"><rect id=\"r\" width=\"40\" "
    "height=\"40\" fill=\"red\"/></svg>");
const QString BlueCircle = QStringLiteral(
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\"><circle id=\"c\" cx=\"20\" cy=\"20\" "
    "r=\"10\" fill=\"blue\"/></svg>");

// A viewer that records what it is told in a shared log, and may act while told.
class TLogViewer : public QObject, public ISVGViewer {
public:
    // FLog is a reference, so the log must outlive the viewer.
    TLogViewer(QString Name, QStringList& Log) : FName(std::move(Name)), FLog(Log) {}
    QObject* GetViewerObject() override { return this; }
    void DocumentChanged(TVelkSVGDocument* Sender) override
    {
        FLog.append(FName);
        if (OnChanged)
            OnChanged(Sender);
    }
    // This runs after the name is logged, so a test can act from inside a notification.
    std::function<void(TVelkSVGDocument*)> OnChanged;

private:
    QString FName;
    QStringList& FLog;
};

// A viewer that deletes itself when told, as its last act.
class TSelfDestroyingViewer : public QObject, public ISVGViewer {
public:
    explicit TSelfDestroyingViewer(QStringList& Log) : FLog(Log) {}
    QObject* GetViewerObject() override { return this; }
    void DocumentChanged(TVelkSVGDocument*) override
    {
        FLog.append(QStringLiteral("self"));
        // delete this is the last statement, so no member is touched afterwards; the test expects
        // the component to have dropped the viewer afterwards.
        delete this;
    }

private:
    QStringList& FLog;
};

class SVGDocumentComponentTest : public ::testing::Test {
protected:
    // One widget application serves the whole suite and exists before any fixture is built.
    static void SetUpTestSuite() { testing::EnsureWidgetApplication(); }

    QString WriteFile(const QString& Name, const QString& Text)
    {
        const QString path = Dir.filePath(Name);
        QFile file(path);
        // EXPECT is used because ASSERT cannot be used in a function that returns a value; a
        // failed open is still recorded.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Text.toUtf8());
        return path;
    }

    bool Has(const QString& ID) const
    {
        TSVGElement* element = nullptr;
        // Only FindID's success matters; the element it fills in is not used.
        return Component.SVG().FindID(ID, element);
    }

    QTemporaryDir Dir;
    // Declared after Dir, so the component is destroyed before the temporary directory.
    TVelkSVGDocument Component;
};

TEST_F(SVGDocumentComponentTest, FilenameAndLinesReplaceEachOther)
{
    const QString red = WriteFile(QStringLiteral("red.svg"), RedSquare);
    QStringList log;
    TLogViewer viewer(QStringLiteral("v"), log);
    Component.Viewers().Add(&viewer);

    Component.SetFilename(red);
    EXPECT_TRUE(Has(QStringLiteral("r")));
    // The test does not fix how many notifications one load sends, only that there is at least
    // one; later checks compare against this count.
    const int loads = log.size();
    EXPECT_GE(loads, 1);
    // The same name does nothing: no reload, no notification.
    Component.SetFilename(red);
    EXPECT_EQ(log.size(), loads);

    // Editing the lines clears the file name and loads the text.
    Component.SetEmbedSVGAsBinary(true);
    TStringList lines;
    lines.SetText(BlueCircle);
    Component.SetLines(lines);
    EXPECT_EQ(Component.Filename(), QString());
    // Setting the lines also turns off embedding, which was switched on just before to show this.
    EXPECT_FALSE(Component.EmbedSVGAsBinary());
    EXPECT_TRUE(Has(QStringLiteral("c")));
    EXPECT_FALSE(Has(QStringLiteral("r")));

    // A file name empties the lines without their edit counting (the file stays loaded).
    Component.SetFilename(red);
    EXPECT_EQ(Component.Lines().Count(), 0);
    EXPECT_EQ(Component.Filename(), red);
    EXPECT_TRUE(Has(QStringLiteral("r")));

    // The empty name clears the document.
    Component.SetFilename(QString());
    EXPECT_EQ(Component.SVG().Count(), 0);
    EXPECT_FALSE(Has(QStringLiteral("r")));
}

TEST_F(SVGDocumentComponentTest, SettingsPassThroughToTheDocument)
{
    Component.SetDPI(3);
    EXPECT_EQ(Component.SVG().DPI(), 10); // the document's lower bound applies
    Component.SetDefaultShapeRendering(srnCrispEdges);
    EXPECT_EQ(Component.SVG().DefaultShapeRendering(), srnCrispEdges);
    Component.SetOptions(TSVGOptions{soEnforceUniqueID});
    EXPECT_EQ(Component.SVG().Options(), TSVGOptions{soEnforceUniqueID});
    int drawn = 0;
    // The handler is only stored here; the check is that the document holds a callable, not that
    // it ran.
    Component.SetOnDrawing([&](TSVGElement*, const TMatrix&, TVelkGPCanvas&, const TRectF&) { ++drawn; });
    EXPECT_TRUE(static_cast<bool>(Component.SVG().OnDrawing));
}

TEST_F(SVGDocumentComponentTest, TwoViewersBetweenOnChangingAndOnChange)
{
    QStringList log;
    TLogViewer first(QStringLiteral("first"), log);
    TLogViewer second(QStringLiteral("second"), log);
    Component.Viewers().Add(&first);
    Component.Viewers().Add(&second);
    // The sender must be the component itself, not its document.
    Component.OnChanging = [&](TObject* Sender) {
        EXPECT_EQ(Sender, &Component);
        log.append(QStringLiteral("changing"));
    };
    Component.OnChange = [&](TObject*) { log.append(QStringLiteral("change")); };
    Component.SVG().LoadFromText(RedSquare);
    // OnChanging comes first, then the viewers in the order they were registered, and OnChange
    // last.
    EXPECT_EQ(log, (QStringList{"changing", "first", "second", "change"}));
}

TEST_F(SVGDocumentComponentTest, ViewersThatLeaveOrDieDuringNotification)
{
    QStringList log;
    auto first = std::make_unique<TLogViewer>(QStringLiteral("first"), log);
    auto second = std::make_unique<TLogViewer>(QStringLiteral("second"), log);
    TLogViewer third(QStringLiteral("third"), log);
    Component.Viewers().Add(first.get());
    Component.Viewers().Add(second.get());
    Component.Viewers().Add(&third);

    // The first viewer destroys the second (which never unregisters itself) and leaves:
    // the second is skipped, the third still told.
    first->OnChanged = [&](TVelkSVGDocument* Sender) {
        // The second viewer never unregisters, so the component has to notice its destruction on
        // its own; the log shows it was skipped.
        second.reset();
        // Removing itself mid-loop must not cause third to be skipped.
        Sender->Viewers().Remove(first.get());
    };
    Component.SVG().LoadFromText(RedSquare);
    EXPECT_EQ(log, (QStringList{"first", "third"}));
    EXPECT_EQ(Component.Viewers().Count(), 1);

    // A viewer destroyed while registered has left the list.
    log.clear();
    Component.Viewers().Add(first.get());
    // Destroying a registered viewer removes it from the list without any call to Remove.
    first.reset();
    EXPECT_EQ(Component.Viewers().Count(), 1);
    Component.SVG().Clear();
    EXPECT_EQ(log, (QStringList{"third"}));

    // A viewer that destroys itself while told.
    log.clear();
    // This viewer has no owner but itself; its delete this frees it during the next load.
    Component.Viewers().Add(new TSelfDestroyingViewer(log));
    Component.SVG().LoadFromText(RedSquare);
    EXPECT_EQ(log, (QStringList{"third", "self"}));
    EXPECT_EQ(Component.Viewers().Count(), 1);
}

// Writes the component as a root object into memory; FlushBuffer pushes pending bytes to the
// QBuffer before its data is read.
QByteArray Streamed(const TVelkSVGDocument& Component)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TWriter writer(buffer);
    writer.WriteRoot(Component);
    writer.FlushBuffer();
    return buffer.data();
}

void ReadInto(TVelkSVGDocument& Component, QByteArray Bytes)
{
    // Bytes is taken by value so the buffer can wrap a local copy it is free to point at.
    QBuffer buffer(&Bytes);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(buffer);
    reader.ReadRoot(Component);
}

TEST_F(SVGDocumentComponentTest, StreamsLinesOrFilenameAndReadsThemBack)
{
    TStringList lines;
    lines.SetText(BlueCircle);
    Component.SetLines(lines);
    Component.SetDefaultTextRendering(txrnOptimizeSpeed);
    const QByteArray withLines = Streamed(Component);
    // The checks look for property names in the raw stream: when the source is the lines, they are
    // stored and the file name is not.
    EXPECT_TRUE(withLines.contains("Lines.Strings"));
    EXPECT_FALSE(withLines.contains("Filename"));

    TVelkSVGDocument copy;
    ReadInto(copy, withLines);
    EXPECT_EQ(copy.Lines().Text(), Component.Lines().Text());
    EXPECT_EQ(copy.DefaultTextRendering(), txrnOptimizeSpeed);
    TSVGElement* circle = nullptr;
    // Reading the lines back also loads the document, so the circle is found.
    EXPECT_TRUE(copy.SVG().FindID(QStringLiteral("c"), circle));

    const QString red = WriteFile(QStringLiteral("red.svg"), RedSquare);
    Component.SetFilename(red);
    const QByteArray withFile = Streamed(Component);
    EXPECT_TRUE(withFile.contains("Filename"));
    EXPECT_FALSE(withFile.contains("Lines.Strings"));
    TVelkSVGDocument fromFile;
    ReadInto(fromFile, withFile);
    // Reading the file name back loads that file again, which must still exist in Dir.
    EXPECT_EQ(fromFile.Filename(), red);
    TSVGElement* rect = nullptr;
    EXPECT_TRUE(fromFile.SVG().FindID(QStringLiteral("r"), rect));
}

TEST_F(SVGDocumentComponentTest, EmbedsTheDocumentInsteadOfItsSource)
{
    const QString red = WriteFile(QStringLiteral("red.svg"), RedSquare);
    struct Case {
        const char* Name;
        std::function<void()> Fill;
        const char* ID;
    };
    // Both sources are filled into the same component in turn; the second case replaces the file
    // with lines.
    const Case cases[] = {
        {"from a file", [&] { Component.SetFilename(red); }, "r"},
        {"from lines",
         [&] {
             TStringList lines;
             lines.SetText(BlueCircle);
             Component.SetLines(lines);
         },
         "c"},
    };
    for (const Case& c : cases) {
        c.Fill();
        Component.SetEmbedSVGAsBinary(true);
        const QByteArray stream = Streamed(Component);
        // With embedding on, the stream holds the "SVGX" document and neither source property.
        EXPECT_TRUE(stream.contains("SVGX")) << c.Name;
        EXPECT_FALSE(stream.contains("Filename")) << c.Name;
        EXPECT_FALSE(stream.contains("Lines.Strings")) << c.Name;

        TVelkSVGDocument copy;
        QStringList log;
        TLogViewer viewer(QStringLiteral("v"), log);
        copy.Viewers().Add(&viewer);
        // The viewer is registered before reading, so loading the embedded document must notify
        // it.
        ReadInto(copy, stream);
        EXPECT_TRUE(copy.EmbedSVGAsBinary()) << c.Name;
        // An embedded document reads back with no file name, even when it came from a file.
        EXPECT_EQ(copy.Filename(), QString()) << c.Name;
        TSVGElement* element = nullptr;
        EXPECT_TRUE(copy.SVG().FindID(QString::fromLatin1(c.ID), element)) << c.Name;
        EXPECT_FALSE(log.isEmpty()) << c.Name << ": the viewers hear of the loaded document";
        // Not embedding again, the source is stored and no document.
        Component.SetEmbedSVGAsBinary(false);
        EXPECT_FALSE(Streamed(Component).contains("SVGX")) << c.Name;
    }
}

} // namespace
} // namespace velk
