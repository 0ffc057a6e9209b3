#include "tools/velk-render/render_job.h"

#include "graphics/backend/bitmap_size.h"
#include "graphics/backend/canvas.h"
#include "svg/core/graphic_element.h"
#include "svg/document/document.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageWriter>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace velk {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool LeakChecked = true;
#elif defined(__has_feature)
constexpr bool LeakChecked = __has_feature(address_sanitizer);
#else
constexpr bool LeakChecked = false;
#endif

bool IsPositiveSize(double Width, double Height)
{
    return std::isfinite(Width) && std::isfinite(Height) && Width > 0 && Height > 0;
}

} // namespace

TSizeF DocumentOwnSize(const TSVGDocument& Document)
{
    return {Document.Width(), Document.Height()};
}

TRenderGeometry RenderGeometry(const TSizeF& OwnSize, const TRenderOptions& Options)
{
    const double ownWidth = OwnSize.Width;
    const double ownHeight = OwnSize.Height;
    const bool hasOwnSize = IsPositiveSize(ownWidth, ownHeight);
    const bool both = Options.Width && Options.Height;
    if (!both && !hasOwnSize)
        throw ERenderError(u"the drawing has no usable size (%1 x %2); give --width and --height"_qs.arg(
            double(OwnSize.Width)).arg(double(OwnSize.Height)));

    double width = 0;
    double height = 0;
    if (both) {
        width = *Options.Width;
        height = *Options.Height;
    } else if (Options.Width) {
        width = *Options.Width;
        height = ownHeight * width / ownWidth;
    } else if (Options.Height) {
        height = *Options.Height;
        width = ownWidth * height / ownHeight;
    } else {
        width = ownWidth * Options.Zoom;
        height = ownHeight * Options.Zoom;
    }
    const bool fits = IsPositiveSize(width, height) && std::ceil(width) <= MaxBitmapSide &&
                      std::ceil(height) <= MaxBitmapSide && std::ceil(width) * std::ceil(height) <= MaxBitmapPixels;
    if (!fits)
        throw ERenderError(
            u"the image would be %1 x %2 pixels; the largest is %3 pixels a side and %4 pixels in all"_qs.arg(width)
                .arg(height)
                .arg(MaxBitmapSide)
                .arg(MaxBitmapPixels));

    TRenderGeometry geometry;
    geometry.ImageSize = CheckedBitmapSize(width, height);
    geometry.DrawRect = MakeRectF(0, 0, float(width), float(height));
    if (both && hasOwnSize) {
        // Fitted and centred, as preserveAspectRatio's xMidYMid meet would place it.
        const double scale = std::min(width / ownWidth, height / ownHeight);
        const double drawWidth = ownWidth * scale;
        const double drawHeight = ownHeight * scale;
        const double left = (width - drawWidth) / 2;
        const double top = (height - drawHeight) / 2;
        geometry.DrawRect = MakeRectF(float(left), float(top), float(left + drawWidth), float(top + drawHeight));
    }
    return geometry;
}

void PrepareDocument(TSVGDocument& Document, const TRenderOptions& Options)
{
    Document.SetDPI(Options.DPI);
    if (Options.Languages) {
        Document.SetPreferredLanguage(Options.Languages->join(u','));
        TSVGOptions options = Document.Options();
        options.Exclude(soUseLocaleForLanguage);
        Document.SetOptions(options);
    }
}

TSVGGraphicElement& RenderElement(TSVGDocument& Document, const QString& ID)
{
    // Nested svg elements keep their own ID tables: walk the whole tree instead (with
    // a stack of its own, since a tree can be deep).
    std::vector<TSVGElement*> pending{&Document};
    while (!pending.empty()) {
        TSVGElement* element = pending.back();
        pending.pop_back();
        if (element->IDEquals(ID)) {
            if (auto* graphic = dynamic_cast<TSVGGraphicElement*>(element))
                return *graphic;
            throw ERenderError(u"element \"%1\" (%2) cannot be drawn"_qs.arg(ID, element->ClassName()));
        }
        for (int i = element->Count() - 1; i >= 0; --i)
            pending.push_back(element->Child(i));
    }
    throw ERenderError(u"no element with id \"%1\""_qs.arg(ID));
}

QImage RenderDocument(TSVGDocument& Document, const TRenderOptions& Options)
{
    TSVGGraphicElement* element = Options.ID.isEmpty() ? nullptr : &RenderElement(Document, Options.ID);
    // The root's own id names the whole drawing.
    if (element == &Document)
        element = nullptr;
    // An element alone: its bounds in its parent's space (its own transform applied)
    // are mapped onto the image.
    const TRectF bounds = element ? element->GetBoundsRect(IdentityMatrix) : TRectF{};
    const TSizeF ownSize = element ? TSizeF{bounds.Width(), bounds.Height()} : DocumentOwnSize(Document);
    const TRenderGeometry geometry = RenderGeometry(ownSize, Options);

    QImage image(geometry.ImageSize, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        throw ERenderError(u"not enough memory for a %1 x %2 image"_qs.arg(geometry.ImageSize.width())
                               .arg(geometry.ImageSize.height()));
    image.fill(Options.Background);
    TVelkGPCanvas canvas(image);
    if (element)
        element->Draw(TSVGElement::FitToRect(geometry.DrawRect, bounds), canvas, geometry.DrawRect);
    else
        Document.Draw(canvas, geometry.DrawRect);
    return image;
}

std::unique_ptr<TSVGDocument> LoadFile(const QString& FileName, const TRenderOptions& Options)
{
    auto document = std::make_unique<TSVGDocument>();
    PrepareDocument(*document, Options);
    document->LoadFromFile(FileName);
    return document;
}

QImage RenderFile(const QString& FileName, const TRenderOptions& Options)
{
    return RenderDocument(*LoadFile(FileName, Options), Options);
}

void AbandonAtExit(std::unique_ptr<TSVGDocument> Document)
{
    if (!LeakChecked)
        (void)Document.release();
}

void ExitWithoutTeardown([[maybe_unused]] int Status)
{
    if constexpr (!LeakChecked) {
        std::fflush(nullptr);
        std::_Exit(Status);
    }
}

void SavePNG(const QImage& Image, const QString& FileName)
{
    // Written to a file of its own beside FileName, which then replaces FileName: a failed
    // write leaves no truncated PNG behind and an older file as it was. The file is not
    // synced to disk (QSaveFile's fdatasync took 10 to 20 ms a file, as long as drawing a
    // small drawing): the image is as durable as any program's ordinary output. The
    // part's name is unique to the process and the call (batch workers write at once).
    static std::atomic<unsigned> calls{0};
    // One pass of arg: a "%2" in the file name stays as it is.
    const QString partName = u"%1.%2-%3.part"_qs.arg(FileName, QString::number(QCoreApplication::applicationPid()),
                                                      QString::number(calls++));
    QFile part(partName);
    if (!part.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw ERenderError(u"cannot write %1: %2"_qs.arg(FileName, part.errorString()));
    const auto fail = [&](const QString& Reason) {
        part.remove();
        throw ERenderError(u"cannot write %1: %2"_qs.arg(FileName, Reason));
    };
    QImageWriter writer(&part, "png");
    if (!writer.write(Image))
        fail(writer.errorString());
    if (!part.flush())
        fail(part.errorString());
    part.close();
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(partName.toStdU16String()),
                            std::filesystem::path(FileName.toStdU16String()), error);
    if (error)
        fail(QString::fromLocal8Bit(error.message()));
}

} // namespace velk
