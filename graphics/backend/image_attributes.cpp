/*
 * Holds colour adjustments per adjust type and applies them to images. For each type FRec keeps
 * one record and FOn the set of adjustments switched on. Per-type setters store a value, most add
 * it to FOn through SwitchOn, and each raises the change event. A type with nothing stored falls
 * back to catDefault through Effective. Apply runs each pixel through remap, colour key and then
 * TPixelAdjuster, while PlainOpacity spots a matrix that only scales alpha so a caller can draw
 * with an opacity instead.
 */
#include "graphics/backend/image_attributes.h"

#include <algorithm>
#include <cmath>

namespace velk {

namespace {

// A matrix holding NaN or infinities yields NaN, which std::clamp passes through and
// which would be undefined to convert: it counts as 0.
int ToByte(float Value)
{
    // The negated test also catches negatives and NaN. For 0.5 the result is 0.5 × 255 + 0.5 = 128
    // after truncation, and anything at or above 1 gives 255.
    if (!(Value > 0))
        return 0;
    return static_cast<int>(std::min(Value, 1.0f) * 255.0f + 0.5f);
}

bool InRange(int Value, int Low, int High)
{
    // Inclusive at both ends.
    return Value >= Low && Value <= High;
}

// The colour matrix and everything after it in Apply's order, on one pixel.
struct TPixelAdjuster {
    // A reference into the attributes' record, so an adjuster must not outlive the call that made
    // it.
    const TVelkGPImageAttributesAdjustTypeRec& Rec;
    bool Matrix;
    bool Gamma;
    bool Threshold;

    QRgb operator()(QRgb Pixel) const
    {
        // Straight, not premultiplied, channels scaled to 0..1.
        std::array<float, 4> in{qRed(Pixel) / 255.0f, qGreen(Pixel) / 255.0f, qBlue(Pixel) / 255.0f,
                                qAlpha(Pixel) / 255.0f};
        if (Matrix) {
            std::array<float, 4> out{};
            for (int column = 0; column < 4; ++column) {
                // Row 4 is the translation added to every column; rows 0 to 3 weight red, green,
                // blue and alpha, so the pixel is a row vector times the matrix. An identity with
                // 0.5 at (3, 3) maps alpha 255 to 0.5, then to 128.
                float sum = Rec.ColorMatrix(4, column);
                for (int row = 0; row < 4; ++row)
                    sum += in[std::size_t(row)] * Rec.ColorMatrix(row, column);
                // Clamped per column before gamma, so gamma and threshold always see values in
                // 0..1.
                out[std::size_t(column)] = std::clamp(sum, 0.0f, 1.0f);
            }
            in = out;
        }
        // Alpha is left out of gamma and threshold.
        for (int channel = 0; channel < 3; ++channel) {
            float& c = in[std::size_t(channel)];
            if (Gamma)
                c = std::pow(c, Rec.Gamma);
            // Gamma runs before threshold, and the test is strict: with threshold 0.5 a channel of
            // exactly 0.5 becomes 0.
            if (Threshold)
                c = c > Rec.Threshold ? 1.0f : 0.0f;
        }
        return qRgba(ToByte(in[0]), ToByte(in[1]), ToByte(in[2]), ToByte(in[3]));
    }
};

} // namespace

const TClassInfo& TVelkGPImageAttributes::StaticClass()
{
    using C = TVelkGPImageAttributes;
    // The published defaults, wmClamp and false, are the values Reset sets.
    static const TClassInfo info(u"TVelkGPImageAttributes"_qs, &TVelkGPGraphicsObject::StaticClass(),
                                 &CreateInstance<C>,
                                 TPublished<C>()
                                     .Enumeration(u"WrapMode"_qs, &C::WrapMode, &C::SetWrapMode, wmClamp)
                                     .Boolean(u"WrapModeClamp"_qs, &C::WrapModeClamp, &C::SetWrapModeClamp, false)
                                     .Take());
    return info;
}

TVelkGPImageAttributes::TVelkGPImageAttributes(TVelkGPCanvas* AOwner) : TVelkGPGraphicsObject(AOwner)
{
    // Starts every type cleared and the wrap settings at their defaults; Reset raises no change
    // event.
    Reset();
}

TVelkGPImageAttributes::~TVelkGPImageAttributes() = default;

std::unique_ptr<TVelkGPGraphicsObject> TVelkGPImageAttributes::CreateSame(TVelkGPCanvas* AOwner) const
{
    return std::make_unique<TVelkGPImageAttributes>(AOwner);
}

void TVelkGPImageAttributes::Assign(const TPersistent* Source)
{
    if (const auto* source = dynamic_cast<const TVelkGPImageAttributes*>(Source)) {
        // Copies both the records and the switched-on sets, then raises the change event even when
        // nothing differed.
        FRec = source->FRec;
        FOn = source->FOn;
        Changed();
        return;
    }
    TVelkGPGraphicsObject::Assign(Source);
}

void TVelkGPImageAttributes::Reset(TVelkGPColorAdjustType Index)
{
    FRec.Adjustments[Index] = {};
    FOn[Index] = {};
}

void TVelkGPImageAttributes::Reset()
{
    // Walks every type from catDefault to catText, which needs the enumeration to be contiguous.
    for (int index = catDefault; index <= catText; ++index)
        Reset(static_cast<TVelkGPColorAdjustType>(index));
    FRec.WrapModeClamp = false;
    FRec.WrapModeColor = 0xFF000000;
    FRec.WrapMode = wmClamp;
}

void TVelkGPImageAttributes::SwitchOn(TVelkGPColorAdjustType Index, TAdjustment Adjustment)
{
    // Adding an adjustment that is already on leaves one entry but still raises the change event.
    FOn[Index].Include(Adjustment);
    Changed();
}

void TVelkGPImageAttributes::SetEnabled(TVelkGPColorAdjustType Index, bool Value)
{
    // Enabled is not part of FOn: turning it off keeps every stored adjustment, while Apply passes
    // the image through and PlainOpacity reports 1.
    FRec.Adjustments[Index].Enabled = Value;
    Changed();
}

void TVelkGPImageAttributes::SetColorAdjustments(TVelkGPColorAdjustType Index, const TVelkGPColorMatrix& Value)
{
    FRec.Adjustments[Index].ColorMatrix = Value;
    SwitchOn(Index, adColorMatrix);
}

void TVelkGPImageAttributes::SetGrayScaleAdjustments(TVelkGPColorAdjustType Index, const TVelkGPColorMatrix& Value)
{
    FRec.Adjustments[Index].GrayScaleMatrix = Value;
    SwitchOn(Index, adColorMatrix);
}

void TVelkGPImageAttributes::SetColorKeys(TVelkGPColorAdjustType Index, const TVelkGPColorKey& Value)
{
    FRec.Adjustments[Index].ColorKey = Value;
    SwitchOn(Index, adColorKey);
}

void TVelkGPImageAttributes::SetGammas(TVelkGPColorAdjustType Index, float Value)
{
    // Gamma is not added to FOn; HasAdjustments counts it only when GammaEnabled is set and the
    // value is above 0.
    FRec.Adjustments[Index].Gamma = Value;
    Changed();
}

void TVelkGPImageAttributes::SetGammasEnabled(TVelkGPColorAdjustType Index, bool Value)
{
    FRec.Adjustments[Index].GammaEnabled = Value;
    Changed();
}

void TVelkGPImageAttributes::SetThresholds(TVelkGPColorAdjustType Index, float Value)
{
    FRec.Adjustments[Index].Threshold = Value;
    SwitchOn(Index, adThreshold);
}

void TVelkGPImageAttributes::SetColorChannels(TVelkGPColorAdjustType Index, TVelkGPColorChannelFlag Value)
{
    FRec.Adjustments[Index].ColorChannel = Value;
    SwitchOn(Index, adChannel);
}

void TVelkGPImageAttributes::SetColorProfiles(TVelkGPColorAdjustType Index, const QString& Value)
{
    FRec.Adjustments[Index].ColorProfile = Value;
    SwitchOn(Index, adProfile);
}

void TVelkGPImageAttributes::SetRemapTable(TVelkGPColorAdjustType Index, const TVelkGPColorMaps& Value)
{
    FRec.Adjustments[Index].RemapTable = Value;
    SwitchOn(Index, adRemap);
}

void TVelkGPImageAttributes::SetWrapMode(TVelkGPWrapMode Value)
{
    // The wrap setters raise the change event only on a real change, unlike the per-type setters.
    if (Value == FRec.WrapMode)
        return;
    FRec.WrapMode = Value;
    Changed();
}

void TVelkGPImageAttributes::SetWrapModeClamp(bool Value)
{
    if (Value == FRec.WrapModeClamp)
        return;
    FRec.WrapModeClamp = Value;
    Changed();
}

void TVelkGPImageAttributes::SetWrapModeColor(TVelkGPColor Value)
{
    if (Value == FRec.WrapModeColor)
        return;
    FRec.WrapModeColor = Value;
    Changed();
}

bool TVelkGPImageAttributes::HasAdjustments(TVelkGPColorAdjustType Type) const
{
    const TVelkGPImageAttributesAdjustTypeRec& rec = FRec.Adjustments[Type];
    // A disabled type with stored adjustments still counts here, so Effective keeps it rather than
    // falling back.
    return !FOn[Type].Empty() || (rec.GammaEnabled && rec.Gamma > 0);
}

TVelkGPColorAdjustType TVelkGPImageAttributes::Effective(TVelkGPColorAdjustType Type) const
{
    // A type with nothing stored borrows catDefault: Apply with catText uses the default matrix
    // when text has none.
    return HasAdjustments(Type) ? Type : catDefault;
}

std::optional<float> TVelkGPImageAttributes::PlainOpacity(TVelkGPColorAdjustType Type) const
{
    const TVelkGPColorAdjustType type = Effective(Type);
    const TVelkGPImageAttributesAdjustTypeRec& rec = FRec.Adjustments[type];
    // Nothing to apply means full opacity.
    if (!rec.Enabled || !HasAdjustments(type))
        return 1.0f;
    // Only a colour matrix on its own can reduce to an opacity; any other adjustment or active
    // gamma gives nullopt, and the caller must use Apply.
    if (FOn[type] != TAdjustments{adColorMatrix} || (rec.GammaEnabled && rec.Gamma > 0))
        return std::nullopt;
    TVelkGPColorMatrix matrix = rec.ColorMatrix;
    const float opacity = matrix(3, 3);
    matrix(3, 3) = 1;
    // Every entry but (3, 3) must match identity: 0.4 there yields 0.4, while a translation such
    // as (4, 3) = 0.1 yields nullopt.
    if (matrix != TVelkGPColorMatrix::IdentityMatrix())
        return std::nullopt;
    return opacity;
}

QImage TVelkGPImageAttributes::Apply(const QImage& Source, TVelkGPColorAdjustType Type) const
{
    const TVelkGPColorAdjustType type = Effective(Type);
    const TVelkGPImageAttributesAdjustTypeRec& rec = FRec.Adjustments[type];
    if (!rec.Enabled || !HasAdjustments(type) || Source.isNull())
        return Source;
    const TAdjustments on = FOn[type];
    // An empty table skips the per-pixel search even when remap is on.
    const bool remap = on.Contains(adRemap) && !rec.RemapTable.empty();
    const bool colorKey = on.Contains(adColorKey);
    const TPixelAdjuster adjust{rec, on.Contains(adColorMatrix), rec.GammaEnabled && rec.Gamma > 0,
                                on.Contains(adThreshold)};
    const QRgb low = rec.ColorKey.LowColor;
    const QRgb high = rec.ColorKey.HighColor;

    // Converted to straight ARGB so remap, key and matrix see unpremultiplied channels; the
    // converted copy leaves Source untouched.
    QImage result = Source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            QRgb pixel = line[x];
            if (remap) {
                // Exact match on all four channels, alpha included; the first entry with that
                // colour wins.
                const auto entry = std::find_if(rec.RemapTable.begin(), rec.RemapTable.end(),
                                                [pixel](const TVelkGPColorMap& map) { return map.OldColor == pixel; });
                if (entry != rec.RemapTable.end())
                    pixel = entry->NewColor;
            }
            // Tests red, green and blue against inclusive bounds and ignores alpha; a keyed pixel
            // becomes fully transparent and then still passes through the adjuster.
            if (colorKey && InRange(qRed(pixel), qRed(low), qRed(high)) &&
                InRange(qGreen(pixel), qGreen(low), qGreen(high)) && InRange(qBlue(pixel), qBlue(low), qBlue(high)))
                pixel = 0;
            line[x] = adjust(pixel);
        }
    }
    // Back to premultiplied ARGB32, the format images here are drawn in.
    result.convertTo(QImage::Format_ARGB32_Premultiplied);
    return result;
}

} // namespace velk
