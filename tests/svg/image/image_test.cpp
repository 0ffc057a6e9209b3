// The image element: placing a picture (every preserveAspectRatio, a view box), raster
// files, data: URIs and SVG pictures drawn as vectors, references relative to the
// document's file, hostile files, reference cycles, and writing back; metadata and script
// kept as XML.

#include "graphics/backend/bitmap.h"
#include "graphics/backend/canvas.h"
#include "svg/document/document.h"
#include "svg/image/image.h"
#include "svg/structure/metadata.h"
#include "tests/support/gui_application.h"
#include "tests/support/image_compare.h"
#include "tests/support/svg_render.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>

#include <sys/stat.h>

#include <cmath>
#include <memory>

using namespace velk;
using velk::testing::CompareWithReference;
using velk::testing::RenderSVG;
using velk::testing::SvgDocumentText;

namespace {

// Each test gets its own fixture and so its own temporary directory, which keeps files written by
// one test away from the others.
class ImageElement : public ::testing::Test {
protected:
    // Rendering needs the GUI application, and it is set up once for the whole suite.
    static void SetUpTestSuite() { velk::testing::EnsureGuiApplication(); }

    QString Path(const QString& Name) const { return FDir.filePath(Name); }

    // Creates the parent folders first, so names like doc/pics/halves.png work; the file closes
    // when it leaves scope, before the caller loads the returned path.
    QString Write(const QString& Name, const QByteArray& Bytes) const
    {
        const QString path = Path(Name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // EXPECT rather than ASSERT, because gtest's fatal assertions only work in functions
        // returning void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Bytes);
        return path;
    }

    QTemporaryDir FDir;
};

const QRgb Red = qRgb(255, 0, 0);
const QRgb Blue = qRgb(0, 0, 255);
const QRgb Green = qRgb(0, 128, 0);
// Zero is fully transparent, so a probe expecting None checks that nothing was drawn there.
const QRgb None = 0;

// True only when every pixel has zero alpha.
bool Blank(const QImage& Image)
{
    for (int y = 0; y < Image.height(); ++y)
        for (int x = 0; x < Image.width(); ++x)
            if (qAlpha(Image.pixel(x, y)) != 0)
                return false;
    return true;
}

// A 20 x 10 picture: the left half red, the right half blue.
QImage HalvesPicture()
{
    // ARGB32 gives the picture an alpha channel; fill and setPixel use the opaque colours above.
    QImage image(20, 10, QImage::Format_ARGB32);
    image.fill(Red);
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x)
            image.setPixel(x, y, Blue);
    return image;
}

// Encodes into memory through a QBuffer, so no file is needed; a format Qt cannot write fails the
// expectation.
QByteArray Encoded(const QImage& Image, const char* Format = "PNG")
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(Image.save(&buffer, Format));
    return bytes;
}

QString DataURI(const QByteArray& Bytes, const char* MediaType = "image/png")
{
    // The media type goes before ";base64," and the bytes after it, base64-encoded as Latin-1
    // text.
    return u"data:"_qs + QLatin1StringView(MediaType) + u";base64,"_qs + QString::fromLatin1(Bytes.toBase64());
}

// The same picture as an SVG document of 20 x 10 user units.
const QByteArray HalvesDocument = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 20 10'>"
                                  "<rect width='10' height='10' fill='#f00'/>"
                                  "<rect x='10' width='10' height='10' fill='#00f'/></svg>";

QString ImageText(const QString& Href, const QString& Attributes = {})
{
    // Every test image sits in the 20 x 20 viewport at (10, 10); %2 appends extra attributes after
    // the reference.
    return u"<image x='10' y='10' width='20' height='20' xlink:href='%1' %2/>"_qs.arg(Href, Attributes);
}

// Only the document's direct children are scanned, so an image nested in a group would not be
// found.
TSVGImage* FirstImage(TSVGDocument& Document)
{
    for (TSVGElement* child : Document.Items())
        if (child->SVGType() == etImage)
            return static_cast<TSVGImage*>(child);
    return nullptr;
}

// The 20 x 10 picture (raster and SVG) in the 20 x 20 viewport at (10, 10) of a 40 x 40
// drawing, under each rule: probes of known colour, transparent where the picture is
// letterboxed or clipped.
TEST_F(ImageElement, AspectRatioPlacesThePicture)
{
    struct Probe {
        int X, Y;
        QRgb Colour;
    };
    // Worked example for xMidYMid: the 20 x 10 picture keeps scale 1 in the 20 x 20 viewport and
    // is centred vertically over y 15 to 25, so rows 12 and 27 stay empty. For slice the scale is
    // 2, so xMinYMin shows only the red left half across the viewport.
    struct Case {
        const char* Rule;
        std::vector<Probe> Probes;
    } cases[] = {
        {"none", {{12, 12, Red}, {28, 28, Blue}, {5, 5, None}, {35, 35, None}}},
        {"xMidYMid", {{12, 12, None}, {12, 20, Red}, {28, 20, Blue}, {12, 27, None}}},
        {"xMinYMin meet", {{12, 12, Red}, {28, 17, Blue}, {12, 22, None}}},
        {"xMaxYMax meet", {{12, 17, None}, {12, 22, Red}, {28, 28, Blue}}},
        // Twice the size; the viewport clips what overflows.
        {"xMidYMid slice", {{12, 20, Red}, {28, 20, Blue}, {5, 20, None}, {35, 20, None}}},
        {"xMinYMin slice", {{12, 12, Red}, {28, 28, Red}, {35, 20, None}}},
        {"xMaxYMax slice", {{12, 12, Blue}, {28, 28, Blue}, {5, 20, None}}},
    };
    // The raster and the SVG picture run through the same cases, so both kinds of picture must be
    // placed identically.
    const QString sources[] = {DataURI(Encoded(HalvesPicture())), DataURI(HalvesDocument, "image/svg+xml")};
    for (const QString& source : sources)
        for (const Case& c : cases) {
            // Comparing the address with the first array element tells which source is in play.
            SCOPED_TRACE(std::string(c.Rule) + (&source == &sources[0] ? " raster" : " svg"));
            const QImage image = RenderSVG(
                SvgDocumentText(ImageText(source, u"preserveAspectRatio='%1'"_qs.arg(QLatin1StringView(c.Rule)))),
                QSize(40, 40));
            for (const Probe& p : c.Probes)
                EXPECT_EQ(image.pixel(p.X, p.Y), p.Colour) << p.X << ", " << p.Y;
        }
}

TEST_F(ImageElement, ViewBoxPicksThePartShown)
{
    // The right half of the picture (10 0 10 10), stretched over the viewport.
    for (const QString& source : {DataURI(Encoded(HalvesPicture())), DataURI(HalvesDocument, "image/svg+xml")}) {
        // The view box selects the blue half, and none stretches that 10 x 10 square over x and y
        // 10 to 30; probes just outside that span stay empty.
        const QImage image = RenderSVG(
            SvgDocumentText(ImageText(source, u"viewBox='10 0 10 10' preserveAspectRatio='none'"_qs)), QSize(40, 40));
        EXPECT_EQ(image.pixel(11, 11), Blue);
        EXPECT_EQ(image.pixel(28, 28), Blue);
        EXPECT_EQ(image.pixel(9, 20), None);
        EXPECT_EQ(image.pixel(31, 20), None);
    }
    // The clip property does not cut a picture.
    const QImage clipped = RenderSVG(SvgDocumentText(ImageText(DataURI(Encoded(HalvesPicture())),
                                                               u"preserveAspectRatio='none' clip='rect(5,5,5,5)'"_qs)),
                                     QSize(40, 40));
    EXPECT_EQ(clipped.pixel(11, 11), Red);
    EXPECT_EQ(clipped.pixel(28, 28), Blue);
}

// Raster, data: and SVG pictures, each aspect rule, under a transform and opacity.
TEST_F(ImageElement, MatchesReferenceImage)
{
    const QString raster = DataURI(Encoded(HalvesPicture()));
    const QString svg = DataURI(HalvesDocument, "image/svg+xml");
    QString body;
    const char* rules[] = {"none", "xMinYMin meet", "xMidYMid meet", "xMaxYMax meet",
                           "xMinYMin slice", "xMidYMid slice", "xMaxYMax slice"};
    // There are seven columns, one per rule, spaced 20 units apart; row 0 uses the raster and row
    // 1 the SVG picture, each inside a light frame marking its 16 x 16 viewport.
    for (int i = 0; i < 7; ++i)
        for (int row = 0; row < 2; ++row)
            body += u"<rect x='%1' y='%2' width='16' height='16' fill='none' stroke='#ccc' stroke-width='0.5'/>"
                    "<image x='%1' y='%2' width='16' height='16' preserveAspectRatio='%3' xlink:href='%4'/>"_qs.arg(
                        QString::number(2 + i * 20), QString::number(2 + row * 20), QLatin1StringView(rules[i]),
                        row == 0 ? raster : svg);
    body += u"<image x='10' y='44' width='30' height='12' transform='rotate(10 25 50)' opacity='0.5' "
            "preserveAspectRatio='none' xlink:href='%1'/>"_qs.arg(raster);
    body += u"<image x='60' y='44' width='30' height='12' transform='skewX(-20)' xlink:href='%1'/>"_qs.arg(svg);
    // The 140 x 60 view box drawn at 280 x 120 doubles every length, so each picture is also
    // scaled by the canvas.
    const QImage image = RenderSVG(u"<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                                   "width='280' height='120' viewBox='0 0 140 60'>%1</svg>"_qs.arg(body),
                                   QSize(280, 120));
    // A stored reference image replaces pixel probes here, since the rotated and skewed images
    // have no simple pixel positions.
    EXPECT_TRUE(CompareWithReference(image, u"svg/render/image_placement.png"_qs, 2, 20));
}

TEST_F(ImageElement, SVGPicturesAreDrawnAsVectorsAtTheirShownSize)
{
    // A document of 4 x 4 user units shown 40 pixels wide: the edge between its halves
    // stays one pixel sharp, where a 4 x 4 raster enlarged would blur it over ten.
    const QByteArray small = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 4 4'>"
                             "<rect width='2' height='4' fill='#f00'/></svg>";
    const QImage image = RenderSVG(
        SvgDocumentText(u"<image width='40' height='40' xlink:href='%1'/>"_qs.arg(DataURI(small, "image/svg+xml"))),
        QSize(40, 40));
    // At 40 / 4 = 10 pixels per unit, the 2-unit red rect ends exactly at x = 20: column 19 is red
    // and column 20 is already empty.
    EXPECT_EQ(image.pixel(19, 20), Red);
    EXPECT_EQ(image.pixel(20, 20), None);
    // The image's opacity, with its group's, reaches the picture's shapes.
    const QImage faded = RenderSVG(SvgDocumentText(u"<g opacity='0.5'><image width='40' height='40' opacity='0.5' "
                                                   "xlink:href='%1'/></g>"_qs.arg(DataURI(small, "image/svg+xml"))),
                                   QSize(40, 40));
    // Alpha 0.5 times 0.5 leaves a quarter of 255, about 64, on the red shape.
    EXPECT_NEAR(qAlpha(faded.pixel(10, 20)), 64, 2);
}

TEST_F(ImageElement, RelativeReferencesResolveAgainstTheDocumentsFile)
{
    // Each raster format goes under its own extension; JPEG is lossy, which the colour tolerance
    // further down allows for.
    Write(u"doc/pics/halves.png"_qs, Encoded(HalvesPicture()));
    Write(u"doc/pics/halves.jpg"_qs, Encoded(HalvesPicture(), "JPEG"));
    Write(u"doc/pics/halves.webp"_qs, Encoded(HalvesPicture(), "WEBP"));
    Write(u"doc/pics/halves.bmp"_qs, Encoded(HalvesPicture(), "BMP"));
    Write(u"doc/pics/halves.tif"_qs, Encoded(HalvesPicture(), "TIFF"));
    Write(u"doc/pics/picture.SVG"_qs, HalvesDocument);      // the extension in any case
    Write(u"doc/pics/no-extension"_qs, "<?xml version='1.0'?>\n" + HalvesDocument); // the bytes tell
    Write(u"doc/pics/outer.svg"_qs, "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/"
                                    "xlink' viewBox='0 0 20 10'><image width='20' height='10' "
                                    "xlink:href='halves.png'/></svg>"); // relative to its own folder
    // The references cover each format, an upper-case extension, a file known only by its content,
    // a nested SVG with its own relative reference, a path through . and .., and an absolute file:
    // URL.
    const QString references[] = {u"pics/halves.png"_qs,  u"pics/halves.jpg"_qs, u"pics/halves.webp"_qs,
                                  u"pics/halves.bmp"_qs,  u"pics/halves.tif"_qs, u"pics/picture.SVG"_qs,
                                  u"pics/no-extension"_qs, u"./pics/../pics/outer.svg"_qs,
                                  QUrl::fromLocalFile(Path(u"doc/pics/halves.png"_qs)).toString()};
    // The directory is saved here and restored at the end of the test, so later tests keep their
    // working directory.
    const QString workingDirectory = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(FDir.path())); // not the document's folder
    for (const QString& reference : references) {
        SCOPED_TRACE(reference.toStdString());
        const QString file =
            Write(u"doc/drawing.svg"_qs, SvgDocumentText(ImageText(reference, u"preserveAspectRatio='none'"_qs)).toUtf8());
        TSVGDocument document;
        // Loaded by a relative name, yet FileName must come back absolute, since references
        // resolve against its folder.
        document.LoadFromFile(u"doc/drawing.svg"_qs);
        EXPECT_EQ(document.FileName(), QFileInfo(file).absoluteFilePath());
        const QImage image = RenderSVG(document, QSize(40, 40));
        // Either a raster was decoded or an SVG picture was parsed.
        EXPECT_TRUE(FirstImage(document)->Bitmap() || FirstImage(document)->Picture());
        // The distance from pure red, plus any blue, must stay within 16, which absorbs JPEG's
        // colour error.
        EXPECT_LE(std::abs(qRed(image.pixel(12, 12)) - 255) + qBlue(image.pixel(12, 12)), 16);
        EXPECT_LE(std::abs(qBlue(image.pixel(28, 28)) - 255) + qRed(image.pixel(28, 28)), 16);
    }
    // Text has no file: its references are relative to the working directory.
    TSVGDocument text;
    // The current directory is FDir here, so doc/pics/halves.png resolves against it.
    text.LoadFromText(SvgDocumentText(ImageText(u"doc/pics/halves.png"_qs)));
    EXPECT_TRUE(text.FileName().isEmpty());
    EXPECT_NE(FirstImage(text)->Bitmap(), nullptr);
    // Restores the directory the test started in.
    ASSERT_TRUE(QDir::setCurrent(workingDirectory));
}

// Files are untrusted: what is not a regular image file of a sane size fails at once,
// without blocking, and the element draws nothing.
TEST_F(ImageElement, HostileFilesLeaveTheElementEmpty)
{
    // A named pipe with an image name: reading it would wait for a writer.
    ASSERT_EQ(::mkfifo(Path(u"fifo.png"_qs).toLocal8Bit().constData(), 0600), 0);
    // A directory carrying an image extension.
    QDir().mkpath(Path(u"folder.png"_qs));
    {
        QFile big(Path(u"big.png"_qs)); // sparse: beyond the file size cap
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // One byte past MaxImageFileSize is enough to exceed the cap.
        ASSERT_TRUE(big.resize(MaxImageFileSize + 1));
    }
    QByteArray bmp(54, '\0'); // a BMP header declaring 20000 x 20000 pixels
    bmp[0] = 'B';
    bmp[1] = 'M';
    bmp[10] = 54;
    bmp[14] = 40;
    bmp[18] = char(0x20);
    bmp[19] = char(0x4E);
    bmp[22] = char(0x20);
    bmp[23] = char(0x4E);
    bmp[26] = 1;
    bmp[28] = 32;
    Write(u"huge.bmp"_qs, bmp);
    // Right extension, wrong content.
    Write(u"text.png"_qs, "not a picture");
    // A truncated SVG that cannot be parsed.
    Write(u"broken.svg"_qs, "<svg xmlns='http://www.w3.org/2000/svg'><rect");
    // Besides the files above, the list holds /dev/zero, which never ends, a file that does not
    // exist, an http URL, the same BMP bytes as a data: URI, and a data: URI whose payload is not
    // base64.
    const QString references[] = {Path(u"fifo.png"_qs),  u"/dev/zero"_qs,          Path(u"folder.png"_qs),
                                  Path(u"big.png"_qs),   Path(u"huge.bmp"_qs),    Path(u"text.png"_qs),
                                  Path(u"broken.svg"_qs), Path(u"missing.png"_qs), u"http://example.org/a.png"_qs,
                                  DataURI(bmp, "image/bmp"), u"data:image/png;base64,%%%"_qs};
    for (const QString& reference : references) {
        SCOPED_TRACE(reference.left(60).toStdString());
        QElapsedTimer timer;
        timer.start();
        TSVGDocument document;
        document.LoadFromText(SvgDocumentText(ImageText(reference)));
        // Each load must finish within five seconds.
        EXPECT_LT(timer.elapsed(), 5000);
        const TSVGImage* image = FirstImage(document);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->Bitmap(), nullptr);
        EXPECT_EQ(image->Picture(), nullptr);
        // Nothing at all may be drawn, not even a placeholder.
        EXPECT_TRUE(Blank(RenderSVG(document, QSize(40, 40))));
    }
}

TEST_F(ImageElement, AbsurdPictureSizesNeitherCrashNorOverflowTheViewport)
{
    // Each embedded picture has an extreme, not-a-number or vanishing size.
    const char* documents[] = {
        "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 1e30 1e30'><rect width='1e30' height='1e30'/></svg>",
        "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 NaN 10'><rect width='10' height='10'/></svg>",
        "<svg xmlns='http://www.w3.org/2000/svg' width='1e38' height='1e38'><rect width='1e38' height='1e38'/></svg>",
        "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 1e-30 1e-30'><rect width='1' height='1'/></svg>",
    };
    for (const char* text : documents) {
        SCOPED_TRACE(text);
        const QString body = ImageText(DataURI(text, "image/svg+xml"));
        const QImage image = RenderSVG(SvgDocumentText(body), QSize(40, 40));
        // Whatever is drawn stays inside the viewport.
        for (int i = 0; i < 40; ++i) {
            // Row 5 and column 5 lie outside the viewport at 10 to 30, so any coverage there means
            // the picture escaped it.
            EXPECT_EQ(qAlpha(image.pixel(i, 5)), 0);
            EXPECT_EQ(qAlpha(image.pixel(5, i)), 0);
        }
    }
}

// Loading and drawing always end: a picture that shows itself, directly or through
// another file, is skipped where the cycle closes, and pictures nest only so deep.
TEST_F(ImageElement, ReferenceCyclesEnd)
{
    // Each file draws a full green square and, in its centre, an image of the given reference.
    const auto document = [](const QString& Href) {
        return SvgDocumentText(u"<rect width='40' height='40' fill='#008000'/>"
                               "<image x='10' y='10' width='20' height='20' xlink:href='%1'/>"_qs.arg(Href))
            .toUtf8();
    };
    // The depth of the pictures inside each other below Document.
    const auto depth = [](TSVGDocument& Document) {
        int levels = 0;
        // Follows the first image of each nested picture downward, counting one level per image
        // that holds a picture.
        for (TSVGDocument* d = &Document; TSVGImage* image = FirstImage(*d); d = image->Picture()) {
            if (!image->Picture())
                break;
            ++levels;
        }
        return levels;
    };
    // self.svg shows itself, a.svg and b.svg show each other, and chain0 to chain7 each show the
    // next file.
    Write(u"self.svg"_qs, document(u"self.svg"_qs));
    Write(u"a.svg"_qs, document(u"b.svg"_qs));
    Write(u"b.svg"_qs, document(u"a.svg"_qs));
    for (int i = 0; i < 8; ++i)
        Write(u"chain%1.svg"_qs.arg(i), document(u"chain%1.svg"_qs.arg(i + 1)));
    const struct {
        const char* File;
        int Depth;
    } cases[] = {{"self.svg", 1}, {"a.svg", 2}, {"chain0.svg", SVGMaxImageDepth}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        TSVGDocument loaded;
        loaded.LoadFromFile(Path(QString::fromLatin1(c.File)));
        EXPECT_EQ(depth(loaded), c.Depth);
        // Whatever the nesting draws, the centre stays green, since each level fills with the same
        // green square.
        EXPECT_EQ(RenderSVG(loaded, QSize(40, 40)).pixel(20, 20), Green);
    }
    // Through a data: picture: embedding.svg, its data: picture, embedding.svg again, its
    // data: picture, whose embedding.svg closes the cycle.
    Write(u"embedding.svg"_qs, document(DataURI(document(u"embedding.svg"_qs), "image/svg+xml")));
    // The three levels counted are the first data: picture, the inner embedding.svg and the second
    // data: picture.
    TSVGDocument embedding;
    embedding.LoadFromFile(Path(u"embedding.svg"_qs));
    EXPECT_EQ(depth(embedding), 3);
}

TEST_F(ImageElement, ReadsAndWritesItsAttributes)
{
    const QString uri = DataURI(Encoded(HalvesPicture()));
    TSVGDocument document;
    document.LoadFromText(SvgDocumentText(
        ImageText(uri, u"preserveAspectRatio='xMaxYMin slice' viewBox='0 0 10 10' image-rendering='optimizeSpeed'"_qs)));
    TSVGImage* image = FirstImage(document);
    ASSERT_NE(image, nullptr);
    // Reference returns the href text unchanged, even a whole data: URI.
    EXPECT_EQ(image->Reference(), uri);
    ASSERT_NE(image->Bitmap(), nullptr);
    // Width 20 is the pixel width of the decoded PNG, not the element's width attribute.
    EXPECT_EQ(image->Bitmap()->Width(), 20u);
    // image-rendering='optimizeSpeed' is read into FastScaling.
    EXPECT_TRUE(image->FastScaling());
    // Hit by its rectangle.
    TVelkGPCanvas canvas;
    // (20, 20) lies inside the image rectangle at 10 to 30; (5, 5) lies outside it.
    EXPECT_EQ(document.ElementAtPos(canvas, {20, 20}, {0, 0, 40, 40}, {}), image);
    EXPECT_EQ(document.ElementAtPos(canvas, {5, 5}, {0, 0, 40, 40}, {}), nullptr);

    // Written back as read, the data: URI as its text.
    const QString written = image->ToString();
    for (const QString& part : {u"xlink:href=\"%1\""_qs.arg(uri), u"x=\"10\""_qs, u"width=\"20\""_qs,
                                u"viewBox=\"0 0 10 10\""_qs, u"preserveAspectRatio=\"xMaxYMin slice\""_qs,
                                u"image-rendering=\"optimizeSpeed\""_qs})
        EXPECT_TRUE(written.contains(part)) << part.toStdString() << "\n" << written.toStdString();

    // A new reference loads its picture; an empty one drops it; a copy loads its own.
    image->SetReference(DataURI(HalvesDocument, "image/svg+xml"));
    // Setting an SVG reference drops the raster and parses a picture in its place.
    EXPECT_EQ(image->Bitmap(), nullptr);
    EXPECT_NE(image->Picture(), nullptr);
    TSVGImage copy;
    copy.Assign(image);
    EXPECT_NE(copy.Picture(), nullptr);
    // The copy parses its own picture rather than sharing the original's object.
    EXPECT_NE(copy.Picture(), image->Picture());
    image->SetReference(QString());
    EXPECT_EQ(image->Picture(), nullptr);
    // These names must be registered as properties of the class.
    for (const char16_t* name : {u"Reference", u"FastScaling", u"Width", u"AspectRatio"})
        EXPECT_NE(TSVGImage::StaticClass().FindProperty(name), nullptr) << QString::fromUtf16(name).toStdString();
}

TEST_F(ImageElement, MetadataAndScriptAreKeptAsTheirXML)
{
    // Indented as files are (the writer then keeps the content's own blanks).
    const QString metadata =
        u"<metadata id=\"m\">\n <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
        "<rdf:Description about=\"x\">text &amp; more</rdf:Description></rdf:RDF>\n</metadata>"_qs;
    // The CDATA section holds a raw "<", which must survive reading and writing unescaped.
    const QString script = u"<script type=\"text/ecmascript\"><![CDATA[if (a < b) alert(1);]]></script>"_qs;
    TSVGDocument document;
    document.LoadFromText(SvgDocumentText(metadata + script + u"<rect width='40' height='40' fill='#f00'/>"_qs));
    // The metadata, the script and the rect each remain their own child.
    ASSERT_EQ(document.Count(), 3);
    ASSERT_EQ(document.Child(0)->SVGType(), etMetadata);
    ASSERT_EQ(document.Child(1)->SVGType(), etScript);
    const auto* readMetadata = static_cast<TSVGMetadata*>(document.Child(0));
    const auto* readScript = static_cast<TSVGScript*>(document.Child(1));
    // The entity &amp; must stay escaped in the stored XML.
    EXPECT_TRUE(readMetadata->XML().contains(u"<rdf:Description about=\"x\">text &amp; more</rdf:Description>"_qs))
        << readMetadata->XML().toStdString();
    EXPECT_TRUE(readScript->XML().contains(u"<![CDATA[if (a < b) alert(1);]]>"_qs)) << readScript->XML().toStdString();
    EXPECT_EQ(RenderSVG(document, QSize(40, 40)).pixel(20, 20), Red); // not drawn, nothing run

    // Saved and read again: the same XML.
    QBuffer saved;
    // Saving through an in-memory QBuffer lets the written text be read back directly.
    saved.open(QIODevice::ReadWrite);
    document.SaveToStream(saved);
    const QString text = QString::fromUtf8(saved.data());
    EXPECT_TRUE(text.contains(u"<rdf:Description about=\"x\">text &amp; more</rdf:Description>"_qs)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"<![CDATA[if (a < b) alert(1);]]>"_qs)) << text.toStdString();
    TSVGDocument again;
    again.LoadFromText(text);
    ASSERT_EQ(again.Count(), 3);
    // Identical XML after a second load shows the round trip changes nothing.
    EXPECT_EQ(static_cast<TSVGMetadata*>(again.Child(0))->XML(), readMetadata->XML());
    EXPECT_EQ(static_cast<TSVGScript*>(again.Child(1))->XML(), readScript->XML());
}

} // namespace
