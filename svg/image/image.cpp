#include "svg/image/image.h"

#include "graphics/backend/bitmap.h"
#include "graphics/backend/canvas.h"
#include "graphics/backend/image.h"
#include "svg/document/document.h"
#include "svg/values/data_uri.h"
#include "svg/values/trim.h"
#include "svg/values/xml_attributes.h"

#include <QBuffer>
#include <QByteArrayView>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>
#include <exception>
#include <vector>

namespace velk {

namespace {

// The SVG pictures being loaded on this thread: the files they come from (canonical
// paths) and how deeply they nest.
struct TPictureLoads {
    std::vector<QString> Files;
    int Depth = 0;
};
thread_local TPictureLoads PictureLoads;

// One SVG picture being loaded from File ("" for a data: URI) for as long as the scope
// lives. Entered() is false when the load would close a cycle (the file is being loaded
// up the chain already) or nest deeper than SVGMaxImageDepth.
class TPictureLoad {
public:
    explicit TPictureLoad(const QString& File)
    {
        std::vector<QString>& files = PictureLoads.Files;
        if (PictureLoads.Depth >= SVGMaxImageDepth ||
            (!File.isEmpty() && std::find(files.begin(), files.end(), File) != files.end()))
            return;
        if (!File.isEmpty())
            files.push_back(File);
        FFile = !File.isEmpty();
        ++PictureLoads.Depth;
        FEntered = true;
    }
    ~TPictureLoad()
    {
        if (!FEntered)
            return;
        --PictureLoads.Depth;
        if (FFile)
            PictureLoads.Files.pop_back();
    }
    TPictureLoad(const TPictureLoad&) = delete;
    TPictureLoad& operator=(const TPictureLoad&) = delete;

    bool Entered() const { return FEntered; }

private:
    bool FFile = false;
    bool FEntered = false;
};

// The path of the file Reference names, made absolute against DocumentFile's folder (the
// working directory without one); a file: URL names its local file. Empty for other URLs.
QString ReferencedFile(const QString& Reference, const QString& DocumentFile)
{
    QString name = Reference;
    if (SVGStartsWithASCII(name, u"file:")) {
        const QUrl url(name);
        if (!url.isLocalFile())
            return {};
        name = url.toLocalFile();
    } else if (const qsizetype colon = name.indexOf(u':'); colon > 1 && !QUrl(name).scheme().isEmpty()) {
        return {}; // http:, https: and the like: nothing is fetched
    }
    if (QDir::isRelativePath(name) && !DocumentFile.isEmpty())
        name = QFileInfo(DocumentFile).dir().filePath(name);
    return QFileInfo(name).absoluteFilePath();
}

// Whether Data begins like an SVG document: after a byte order mark and blanks, an svg
// element, or an XML declaration, comment or document type followed soon by one.
bool LooksLikeSVG(const QByteArray& Data)
{
    QByteArrayView head = QByteArrayView(Data).first(std::min<qsizetype>(Data.size(), 4096));
    if (head.startsWith("\xEF\xBB\xBF"))
        head = head.sliced(3);
    head = head.trimmed();
    if (head.startsWith("<svg"))
        return true;
    return (head.startsWith("<?xml") || head.startsWith("<!")) && head.contains("<svg");
}

// The file of the outermost document above Owner (nested svg elements are documents
// owned by it), "" when it was not read from a file.
QString DocumentFileOf(const TSVGDocument* Owner)
{
    while (Owner && Owner->Owner())
        Owner = Owner->Owner();
    return Owner ? Owner->FileName() : QString();
}

// Box fitted into Viewport under AspectRatio. SVGViewBoxMatrix scales a side of at most
// 1 by its inverse (the rule of view boxes); a picture is fitted whatever its size, so the
// box is measured in units small enough to keep its sides above 1.
TMatrix PictureMatrix(const TRectF& Box, const TRectF& Viewport, const TSVGPreserveAspectRatio& AspectRatio)
{
    const float unit = std::min({1.0f, Box.Width() / 2, Box.Height() / 2});
    const TSVGViewBoxFit fit = SVGFitViewBox(Viewport, {Box.Width() / unit, Box.Height() / unit}, AspectRatio);
    return MatrixMultiply(MatrixMultiply(CreateTranslationMatrix(-Box.Left, -Box.Top),
                                         CreateScalingMatrix(fit.sx / unit, fit.sy / unit)),
                          CreateTranslationMatrix(fit.tx, fit.ty));
}

bool Contains(const TRectF& Outer, const TRectF& Inner)
{
    // Rounding in the fit leaves a picture that fills the viewport a hair outside it.
    const float slack = 1e-4f * std::max(Outer.Width(), Outer.Height());
    return Inner.Left >= Outer.Left - slack && Inner.Top >= Outer.Top - slack && Inner.Right <= Outer.Right + slack &&
           Inner.Bottom <= Outer.Bottom + slack;
}

} // namespace

const TClassInfo& TSVGImage::StaticClass()
{
    using E = TSVGImage;
    static const TClassInfo info(
        QStringLiteral("TSVGImage"), &TSVGCustomViewBox::StaticClass(), &CreateInstance<TSVGImage>,
        PublishPositionAndSize(TPublished<E>().String(QStringLiteral("Reference"), &E::Reference, &E::SetReference))
            .Boolean(QStringLiteral("FastScaling"), &E::FastScaling, &E::SetFastScaling, false)
            .Object(QStringLiteral("AspectRatio"), [](const E& e) { return &e.AspectRatio(); })
            .String(QStringLiteral("ViewBoxRect"), &E::ViewBoxRect, &E::SetViewBoxRect)
            .Take());
    return info;
}

TSVGImage::TSVGImage(TSVGDocument* aOwner) : TSVGCustomViewBox(aOwner) {}

TSVGImage::~TSVGImage() = default;

std::unique_ptr<TSVGElement> TSVGImage::Create(TSVGDocument* aOwner) const
{
    return std::make_unique<TSVGImage>(aOwner);
}

void TSVGImage::SetReference(const QString& Value)
{
    if (Value == FReference)
        return;
    FReference = Value;
    LoadImage();
    Changed();
}

void TSVGImage::SetFastScaling(bool Value)
{
    if (Value == FFastScaling)
        return;
    FFastScaling = Value;
    Changed();
}

void TSVGImage::AssignProperties(const TPersistent* Source)
{
    if (const auto* source = dynamic_cast<const TSVGImage*>(Source); source && source != this) {
        SetReference(source->FReference);
        SetFastScaling(source->FFastScaling);
    }
    TSVGCustomViewBox::AssignProperties(Source);
}

void TSVGImage::Clear()
{
    WithinUpdate(*this, [this] {
        TSVGCustomViewBox::Clear();
        SetReference(QString());
        SetFastScaling(false);
    });
}

// --- Loading ---

void TSVGImage::LoadImage()
{
    FBitmap.reset();
    FPicture.reset();
    const QStringView reference = SVGTrim(FReference);
    if (reference.isEmpty())
        return;
    // Whatever fails (a missing or hostile file, malformed data, a document that does
    // not load) leaves the element without a picture.
    try {
        if (SVGStartsWithASCII(reference, u"data:")) {
            TSVGDataURI uri = SVGDecodeDataURI(reference);
            if (!uri.Ok)
                return;
            if (SVGSameTextASCII(uri.MediaType, u"image/svg+xml") || LooksLikeSVG(uri.Data))
                LoadPicture(uri.Data, QString());
            else
                LoadBitmap(uri.Data);
            return;
        }
        const QString file = ReferencedFile(reference.toString(), DocumentFileOf(Owner()));
        if (file.isEmpty())
            return;
        QByteArray data = ReadImageFile(file);
        if (file.endsWith(u".svg", Qt::CaseInsensitive) || LooksLikeSVG(data))
            LoadPicture(data, QFileInfo(file).canonicalFilePath());
        else
            LoadBitmap(data);
    } catch (const std::exception&) {
        FBitmap.reset();
        FPicture.reset();
    }
}

void TSVGImage::LoadBitmap(QByteArray& Data)
{
    QBuffer buffer(&Data);
    buffer.open(QIODevice::ReadOnly);
    auto bitmap = std::make_unique<TVelkGPBitmap>();
    bitmap->LoadFromStream(buffer);
    FBitmap = std::move(bitmap);
}

void TSVGImage::LoadPicture(QByteArray& Data, const QString& File)
{
    const TPictureLoad load(File);
    if (!load.Entered())
        return;
    auto picture = std::make_unique<TSVGDocument>();
    if (const TSVGDocument* owner = Owner()) {
        picture->SetDPI(owner->DPI());
        picture->SetOptions(owner->Options());
        picture->SetPreferredLanguage(owner->PreferredLanguage());
    }
    QBuffer buffer(&Data);
    buffer.open(QIODevice::ReadOnly);
    // A document from a data: URI finds its own references as the one it is embedded in.
    picture->LoadFromStream(buffer, File.isEmpty() ? DocumentFileOf(Owner()) : File);
    FPictureOpacity = picture->Opacity();
    FPicture = std::move(picture);
}

// --- Reading and writing ---

void TSVGImage::ReadAttributes(TXMLNode Node)
{
    TSVGCustomViewBox::ReadAttributes(Node);
    FFastScaling = SVGFindAttribute(Node, QStringLiteral("image-rendering")).value_or(QString()) == u"optimizeSpeed";
    FReference = SVGFindHref(Node).value_or(QString());
    LoadImage();
}

void TSVGImage::WriteAttributes(TXMLNode Node)
{
    TSVGCustomViewBox::WriteAttributes(Node);
    WriteSizeAttributes(Node);
    if (FFastScaling)
        SVGWriteAttribute(Node, QStringLiteral("image-rendering"), QStringLiteral("optimizeSpeed"));
    if (!FReference.isEmpty())
        SVGWriteXLinkAttribute(Node, QStringLiteral("href"), FReference);
}

// --- Geometry and drawing ---

TRectF TSVGImage::GetBoundsRect() const
{
    return TSVGGraphicElement::GetBoundsRect();
}

TRectF TSVGImage::GetClipRect() const
{
    return GetBoundsRect();
}

TRectF TSVGImage::PictureExtent() const
{
    if (FBitmap)
        return {0, 0, float(FBitmap->Width()), float(FBitmap->Height())};
    if (!FPicture)
        return {};
    if (FPicture->ViewBoxSpecified())
        return FPicture->ViewBox();
    // A percentage of the picture's size is one of the viewport it is shown in.
    const TSVGLength& width = FPicture->WidthLength();
    const TSVGLength& height = FPicture->HeightLength();
    return {0, 0, width.IsPercent() ? width.Raw() * GetWidth() : FPicture->GetWidth(),
            height.IsPercent() ? height.Raw() * GetHeight() : FPicture->GetHeight()};
}

TRectF TSVGImage::PictureBox() const
{
    if (!FBitmap && !FPicture)
        return {};
    return ViewBoxSpecified() ? ViewBox() : PictureExtent();
}

void TSVGImage::Draw(const TMatrix& aMatrix, TVelkGPCanvas& Canvas, const TRectF& aRect)
{
    TSVGGraphicElement::Draw(aMatrix, Canvas, aRect);
}

int TSVGImage::PaintCount(int /*Limit*/)
{
    return Visible() && (FBitmap || FPicture) ? 1 : 0;
}

bool TSVGImage::DrawShape(const TMatrix& M, TVelkGPCanvas& Canvas, const TRectF& aRect)
{
    const TRectF viewport = GetBoundsRect();
    const TRectF box = PictureBox();
    if (!SVGIsDrawableRect(viewport) || !SVGIsDrawableRect(box))
        return false;
    const TMatrix placement = PictureMatrix(box, viewport, AspectRatio());
    const TMatrix P = MatrixMultiply(placement, M);
    if (!IsFiniteMatrix(P))
        return false;
    // The canvas state BeginDraw saved takes the clip and the interpolation back.
    if (!Overflow() && (FPicture || !Contains(viewport, TransformRectF(placement, PictureExtent()))))
        ClipToViewport(M, Canvas, aRect);
    if (FPicture) {
        // The picture's root takes the image's opacity too, so that its shapes are drawn
        // through it as a group's children are.
        FPicture->SetOpacity(FPictureOpacity * GetPaintOpacity());
        FPicture->Draw(P, Canvas, aRect);
        return true;
    }
    const TPointF size{float(FBitmap->Width()), float(FBitmap->Height())};
    // Reused, so that drawing a picture allocates nothing.
    static thread_local TVelkPoints corners(3);
    corners[0] = PointTimesMatrix({0, 0}, P);
    corners[1] = PointTimesMatrix({size.X, 0}, P);
    corners[2] = PointTimesMatrix({0, size.Y}, P);
    // Nearest neighbour (5) for optimizeSpeed, else high-quality bicubic (7).
    Canvas.SetInterpolationMode(FFastScaling ? 5 : 7);
    Canvas.DrawImage(*FBitmap, corners, GetPaintOpacity());
    return true;
}

TSVGGraphicElement* TSVGImage::HitTest(const TMatrix& aMatrix, TVelkGPCanvas& Canvas, TSVGFindOptions Options,
                                       const TRectF& aRect, const TPointF& Pt)
{
    if (!Visible() && !Options.Contains(foFindHiddenElements))
        return nullptr;
    // The graphic element's own test (a group's never hits): the rectangle decides.
    return TSVGGraphicElement::HitTestSelf(MatrixMultiply(Matrix(), aMatrix), Canvas, Options, aRect, Pt);
}

} // namespace velk
