#include "svg/paint_servers/pattern.h"

#include "platform/binary_reader.h"
#include "platform/binary_writer.h"
#include "platform/exceptions.h"
#include "graphics/backend/bitmap_size.h"
#include "graphics/backend/brush.h"
#include "graphics/backend/canvas.h"
#include "graphics/backend/gp_exception.h"
#include "svg/core/reference_guard.h"
#include "svg/paint_servers/href_chain.h"
#include "svg/paint_servers/paint_server_units.h"
#include "svg/structure/group.h"
#include "svg/values/aspect_ratio.h"
#include "svg/values/length_attribute.h"
#include "svg/values/transform_syntax.h"
#include "svg/values/uri.h"
#include "svg/values/xml_attributes.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace velk {

namespace {

const QString SizeNames[4] = {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("width"),
                              QStringLiteral("height")};
constexpr int AspectRatioGiven = 4;
const QString AspectRatioName = QStringLiteral("preserveAspectRatio");

TMatrix ScaleMatrix(double X, double Y)
{
    TMatrix matrix = IdentityMatrix;
    matrix.m11 = static_cast<float>(X);
    matrix.m22 = static_cast<float>(Y);
    return matrix;
}

TMatrix TranslateMatrix(double X, double Y)
{
    TMatrix matrix = IdentityMatrix;
    matrix.m31 = static_cast<float>(X);
    matrix.m32 = static_cast<float>(Y);
    return matrix;
}

} // namespace

const TClassInfo& TSVGPattern::StaticClass()
{
    using E = TSVGPattern;
    static const TClassInfo info(
        QStringLiteral("TSVGPattern"), &TSVGCustomViewBox::StaticClass(), &CreateInstance<E>,
        PublishViewBox(PublishPositionAndSize(
            TPublished<E>()
                .String(QStringLiteral("Reference"), &E::Reference, &E::SetReference)
                // Written when given, whatever the value: setting one marks it as given.
                .Enumeration(QStringLiteral("Units"), &E::Units, &E::SetUnits)
                .StoredWhen([](const E& e) { return e.FUnits.has_value(); })
                .Enumeration(QStringLiteral("ContentUnits"), &E::ContentUnits, &E::SetContentUnits)
                .StoredWhen([](const E& e) { return e.FContentUnits.has_value(); })
                .String(QStringLiteral("PatternTransformMatrix"), &E::PatternTransformMatrix,
                        &E::SetPatternTransformMatrix)
                .NoDefault()
                .StoredWhen([](const E& e) { return e.FPatternMatrix.has_value(); })))
            .Take());
    return info;
}

TSVGPattern::TSVGPattern(TSVGDocument* aOwner) : TSVGCustomViewBox(aOwner)
{
}

TSVGPattern::~TSVGPattern() = default;

std::unique_ptr<TSVGElement> TSVGPattern::Create(TSVGDocument* aOwner) const
{
    return std::make_unique<TSVGPattern>(aOwner);
}

TSVGElementTypes TSVGPattern::ChildSVGTypes() const
{
    return SVGGroupChildTypes;
}

void TSVGPattern::SetReference(const QString& Value)
{
    if (Value == FReference)
        return;
    FReference = Value;
    Changed();
}

void TSVGPattern::SetUnits(TSVGCoordinateSystemUnit Value)
{
    if (FUnits == Value)
        return;
    FUnits = Value;
    Changed();
}

void TSVGPattern::SetContentUnits(TSVGCoordinateSystemUnit Value)
{
    if (FContentUnits == Value)
        return;
    FContentUnits = Value;
    Changed();
}

QString TSVGPattern::PatternTransformMatrix() const
{
    return SVGTransformToStr(PatternMatrix());
}

void TSVGPattern::SetPatternTransformMatrix(const QString& Value)
{
    SetPatternMatrix(SVGParseTransform(Value));
}

void TSVGPattern::SetPatternMatrix(const TMatrix& Value)
{
    if (FPatternMatrix == Value)
        return;
    FPatternMatrix = Value;
    Changed();
}

TSVGPattern* TSVGPattern::ReferencedPattern() const
{
    return dynamic_cast<TSVGPattern*>(FindReferenced(FReference));
}

template <typename Predicate>
const TSVGPattern* TSVGPattern::Specifying(Predicate Has) const
{
    return SVGAlongHref(*this, &TSVGPattern::ReferencedPattern, Has);
}

TRectF TSVGPattern::TileRect(TSVGGraphicElement& Referrer, const TRectF& Box) const
{
    const TSVGPattern* units = Specifying([](const TSVGPattern& p) { return p.FUnits.has_value(); });
    const TSVGCoordinateSystemUnit unit = units ? units->Units() : csuObjectBoundingBox;
    const TSizeF viewport = unit == csuUserSpaceOnUse ? SVGPaintViewport(Referrer) : TSizeF{1, 1};
    double values[4];
    for (int i = 0; i < 4; ++i) {
        const TSVGPattern* holder = Specifying([i](const TSVGPattern& p) { return p.FGiven[i]; });
        const TSVGPattern& source = holder ? *holder : *this;
        const TSVGLength& length = i == 0   ? source.XLength()
                                   : i == 1 ? source.YLength()
                                   : i == 2 ? source.WidthLength()
                                            : source.HeightLength();
        values[i] = holder ? SVGPaintCoordinate(length, unit, i % 2 == 0 ? viewport.Width : viewport.Height) : 0;
    }
    TRectF tile = MakeRectF(values[0], values[1], values[0] + values[2], values[1] + values[3]);
    if (unit != csuUserSpaceOnUse)
        tile = TransformRectF(SVGBoundingBoxMatrix(Box), tile);
    return tile;
}

bool TSVGPattern::MakePaint(TSVGGraphicElement& Referrer, const TMatrix& M, TVelkGPBrush& Brush)
{
    const TRectF box = Referrer.ObjectBoundingBox();
    const TSVGPattern* units = Specifying([](const TSVGPattern& p) { return p.FUnits.has_value(); });
    const TSVGPattern* contentUnits = Specifying([](const TSVGPattern& p) { return p.FContentUnits.has_value(); });
    const bool boxUnits = !units || units->Units() != csuUserSpaceOnUse;
    const bool boxContent = contentUnits && contentUnits->ContentUnits() == csuObjectBoundingBox;
    // The unit square onto a box without area: the paint's fallback, if any.
    if ((boxUnits || boxContent) && (box.Width() == 0 || box.Height() == 0))
        return false;
    Brush.SetKind(bkNone);
    // The pattern's content paints with this pattern again: nothing there.
    const TSVGReferenceGuard guard(*this);
    if (!guard.Entered())
        return true;
    const TRectF tile = TileRect(Referrer, box);
    const double tileWidth = tile.Width();
    const double tileHeight = tile.Height();
    if (!(tileWidth > 0 && tileHeight > 0) || !std::isfinite(tileWidth) || !std::isfinite(tileHeight))
        return true;

    const TSVGPattern* transform = Specifying([](const TSVGPattern& p) { return p.FPatternMatrix.has_value(); });
    // Pattern space to device space.
    const TMatrix device = MatrixMultiply(transform ? transform->PatternMatrix() : IdentityMatrix, M);
    // The tile's sides in device pixels: the bitmap has that resolution, whichever way
    // the matrix turns or flips it.
    const double deviceWidth = std::hypot(device.m11 * tileWidth, device.m12 * tileWidth);
    const double deviceHeight = std::hypot(device.m21 * tileHeight, device.m22 * tileHeight);
    // A matrix that flattens the tile (or is no number) leaves nothing to tile.
    if (!(deviceWidth > 0 && deviceHeight > 0))
        return true;
    QSize size;
    try {
        // Whole pixels, the nearest (at least one).
        size = CheckedBitmapSize(std::max(1.0, std::round(deviceWidth)), std::max(1.0, std::round(deviceHeight)));
    } catch (const EGDIPException&) {
        return true;
    }
    // The content at device scale; the tile repeats every whole bitmap, so that it lies
    // on the device's pixels (its period is rounded to whole pixels).
    const double toPixelsX = deviceWidth / tileWidth;
    const double toPixelsY = deviceHeight / tileHeight;

    // The content in the tile's space (origin at its corner): fitted by the view box, or
    // in bounding-box units, or as it is.
    const TSVGPattern* viewBox = Specifying([](const TSVGPattern& p) { return p.ViewBoxSpecified(); });
    const TSVGPattern* aspect = Specifying([](const TSVGPattern& p) { return p.FGiven[AspectRatioGiven]; });
    TMatrix content = IdentityMatrix;
    if (viewBox) {
        if (viewBox->ViewBox().Width() <= 0 || viewBox->ViewBox().Height() <= 0)
            return true;
        content = SVGViewBoxMatrix(viewBox->ViewBox(), MakeRectF(0, 0, tileWidth, tileHeight),
                                   (aspect ? aspect : viewBox)->AspectRatio());
    } else if (boxContent) {
        content = ScaleMatrix(box.Width(), box.Height());
    }
    content = MatrixMultiply(content, ScaleMatrix(toPixelsX, toPixelsY));

    const TSVGPattern* holder = Specifying([](const TSVGPattern& p) { return p.Count() > 0; });
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (holder) {
        QPainter painter(&image);
        TVelkGPCanvas canvas(painter);
        const TRectF target = MakeRectF(0, 0, size.width(), size.height());
        // The content of a pattern further along the chain is drawn as that pattern's.
        auto* source = const_cast<TSVGPattern*>(holder);
        source->DrawChildren(content, canvas, target);
    }
    Brush.SetBitmap(image);
    Brush.SetBitmapSrcRect({});
    Brush.SetWrapMode(wmTile);
    Brush.SetKind(bkBitmap);
    // Bitmap pixels to device space: scaled back by the device scale, at the tile's
    // corner, through the pattern's matrix. The scale divides the rows of the rest, so
    // that an axis-aligned tile maps its pixels exactly.
    TMatrix placement = MatrixMultiply(TranslateMatrix(tile.Left, tile.Top), device);
    placement.m11 = static_cast<float>(placement.m11 / toPixelsX);
    placement.m12 = static_cast<float>(placement.m12 / toPixelsX);
    placement.m21 = static_cast<float>(placement.m21 / toPixelsY);
    placement.m22 = static_cast<float>(placement.m22 / toPixelsY);
    // An upright tile at device scale lies on whole pixels: each pixel shows the tile
    // pixel under its centre (a corner half way takes the lower one, also when the
    // numbers miss the half by a rounding error).
    if (placement.m12 == 0 && placement.m21 == 0 && std::abs(placement.m11 - 1) < 1e-6f &&
        std::abs(placement.m22 - 1) < 1e-6f) {
        constexpr float half = 0.5f + 1e-4f;
        placement.m11 = placement.m22 = 1;
        placement.m31 = std::ceil(placement.m31 - half);
        placement.m32 = std::ceil(placement.m32 - half);
    }
    Brush.SetMatrix(placement);
    return true;
}

void TSVGPattern::AssignProperties(const TPersistent* Source)
{
    if (const auto* pattern = dynamic_cast<const TSVGPattern*>(Source)) {
        FReference = pattern->FReference;
        FUnits = pattern->FUnits;
        FContentUnits = pattern->FContentUnits;
        FPatternMatrix = pattern->FPatternMatrix;
        std::copy(std::begin(pattern->FGiven), std::end(pattern->FGiven), std::begin(FGiven));
    }
    TSVGCustomViewBox::AssignProperties(Source);
}

void TSVGPattern::Clear()
{
    WithinUpdate(*this, [this] {
        TSVGCustomViewBox::Clear();
        FReference.clear();
        FUnits.reset();
        FContentUnits.reset();
        FPatternMatrix.reset();
        std::fill(std::begin(FGiven), std::end(FGiven), false);
    });
}

void TSVGPattern::ReadAttributes(TXMLNode Node)
{
    TSVGCustomViewBox::ReadAttributes(Node);
    for (int i = 0; i < 4; ++i)
        FGiven[i] = SVGFindAttribute(Node, SizeNames[i]).has_value();
    FGiven[AspectRatioGiven] = SVGFindAttribute(Node, AspectRatioName).has_value();
    const std::optional<QString> href = SVGFindHref(Node);
    FReference = href ? SVGParseURI(*href) : QString();
    const auto units = [&](const QString& Name, std::optional<TSVGCoordinateSystemUnit>& Field) {
        if (const std::optional<QString> text = SVGFindAttribute(Node, Name)) {
            const auto value = SVGParseKeyword(*text, csuNone);
            if (value != csuNone)
                Field = value;
        }
    };
    units(QStringLiteral("patternUnits"), FUnits);
    units(QStringLiteral("patternContentUnits"), FContentUnits);
    if (const std::optional<QString> transform = SVGFindAttribute(Node, QStringLiteral("patternTransform")))
        FPatternMatrix = SVGParseTransform(*transform);
}

void TSVGPattern::WriteAttributes(TXMLNode Node)
{
    TSVGCustomViewBox::WriteAttributes(Node);
    // Only what was given: the rest comes along the href chain when read back.
    const TSVGLength* lengths[4] = {&XLength(), &YLength(), &WidthLength(), &HeightLength()};
    for (int i = 0; i < 4; ++i)
        if (FGiven[i])
            SVGWriteLengthAttribute(Node, SizeNames[i], *lengths[i], NumberFormat(), false);
    if (!FReference.isEmpty())
        SVGWriteXLinkAttribute(Node, QStringLiteral("href"), u'#' + FReference);
    if (FUnits)
        SVGWriteAttribute(Node, QStringLiteral("patternUnits"), SVGKeywordToStr(*FUnits));
    if (FContentUnits)
        SVGWriteAttribute(Node, QStringLiteral("patternContentUnits"), SVGKeywordToStr(*FContentUnits));
    if (FPatternMatrix)
        SVGWriteAttribute(Node, QStringLiteral("patternTransform"), SVGTransformToStr(*FPatternMatrix));
}

void TSVGPattern::DefineProperties(TFiler& Filer)
{
    // The values are published (the position and size lengths, AspectRatio); this says
    // which of them the pattern gives itself rather than leaving to its href chain.
    const auto nameOf = [](int Index) { return Index == AspectRatioGiven ? AspectRatioName : SizeNames[Index]; };
    Filer.DefineProperty(
        QStringLiteral("GivenAttributes"),
        [this, nameOf](TReader& Reader) {
            std::fill(std::begin(FGiven), std::end(FGiven), false);
            Reader.ReadListBegin();
            while (!Reader.EndOfList()) {
                const QString name = Reader.ReadString();
                int index = 0;
                while (index < int(std::size(FGiven)) && nameOf(index) != name)
                    ++index;
                if (index == int(std::size(FGiven)))
                    throw EReadError(messages::InvalidPropertyValue);
                FGiven[index] = true;
            }
            Reader.ReadListEnd();
            Changed();
        },
        [this, nameOf](TWriter& Writer) {
            Writer.WriteListBegin();
            for (int i = 0; i < int(std::size(FGiven)); ++i)
                if (FGiven[i])
                    Writer.WriteString(nameOf(i));
            Writer.WriteListEnd();
        },
        std::any_of(std::begin(FGiven), std::end(FGiven), [](bool Given) { return Given; }));
    TSVGCustomViewBox::DefineProperties(Filer);
}

} // namespace velk
