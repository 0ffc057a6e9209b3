/*
 * Each keyword enumeration pairs an enum with two tables indexed by ordinal: EnumNames for its
 * value names and SVGKeywords for its SVG text. SVGParseKeyword turns a text into an ordinal
 * through SVGKeywordIndex, which skips slot 0. SVGKeywordToStr checks that the ordinal is in range
 * and then indexes the table directly. The KeywordEnum concept admits only enumerations that have
 * an SVGKeywords table to either template. Both tables of an enumeration must list the ordinals in
 * the enum's own order, because a shift by one would map every keyword to its neighbour's value.
 */
#pragma once
// Keyword enumerations of SVG attributes and properties, and the lookup between their
// keywords and values. Ordinal 0 of every keyword enumeration means "nothing given"
// (srnNone): it has no keyword, and every text that is not in a table reads as it.
//
//   SVGParseKeyword<TSVGShapeRendering>(u"crispEdges")   // srnCrispEdges
//   SVGParseKeyword(u"bogus", srnAuto)                   // srnAuto (the default)
//   SVGKeywordToStr(srnCrispEdges)                       // "crispEdges"
//
// A new keyword enumeration specialises EnumNames (its value names) and SVGKeywords
// (its keywords, "" at ordinal 0) and gets both directions of the lookup.

#include "platform/enum_names.h"
#include "svg/values/trim.h"

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

namespace velk {

// preserveAspectRatio alignment; saNone is SVG's "none".
enum TSVGAlign {
    // saNone sits at ordinal 0, so the keyword table has no "none" for it. The text "none" reads
    // as saNone only by falling through to the default, and SVGKeywordToStr(saNone) gives an empty
    // text.
    saNone,
    saXMinYMin,
    saXMidYMin,
    saXMaxYMin,
    saXMinYMid,
    saXMidYMid,
    saXMaxYMid,
    saXMinYMax,
    saXMidYMax,
    saXMaxYMax
};

// shape-rendering
enum TSVGShapeRendering : std::uint8_t { srnNone, srnAuto, srnOptimizeSpeed, srnCrispEdges, srnGeometricPrecision };

// color-rendering
enum TSVGColorRendering : std::uint8_t { clrnNone, clrnAuto, clrnOptimizeSpeed, clrnOptimizeQuality };

// text-rendering
enum TSVGTextRendering : std::uint8_t { txrnNone, txrnAuto, txrnOptimizeSpeed, txrnOptimizeLegibility, txrnGeometricPrecision };

// color-interpolation
enum TSVGColorInterpolation : std::uint8_t { sciNone, sciAuto, sciSRGB, sciLinearRGB };

// alignment-baseline
enum TSVGAlignmentBaseline : std::uint8_t {
    // The order of these values differs from TSVGDominantBaseline. "middle" and "central" are
    // swapped there, and the two text edges are reversed, so a value of one enumeration cannot be
    // cast to the other by ordinal.
    abNone,
    abAuto,
    abBaseline,
    abBeforeEdge,
    abTextBeforeEdge,
    abMiddle,
    abCentral,
    abAfterEdge,
    abTextAfterEdge,
    abIdeographic,
    abAlphabetic,
    abHanging,
    abMathematica // "mathematical"; the value name has always been spelled so
};

// baseline-shift; bsPercentage and bsLength carry a length (TSVGBaselineShiftLength).
enum TSVGBaselineShift { bsNone, bsBaseline, bsSubscript, bsSuperscript, bsPercentage, bsLength };

// dominant-baseline
enum TSVGDominantBaseline : std::uint8_t {
    // dbUseScript, dbNoChange and dbResetSize have no counterpart in TSVGAlignmentBaseline, which
    // pushes every later ordinal out of step with that enumeration.
    dbNone,
    dbAuto,
    dbUseScript,
    dbNoChange,
    dbResetSize,
    dbIdeographic,
    dbAlphabetic,
    dbHanging,
    dbMathematical,
    dbCentral,
    dbMiddle,
    dbTextAfterEdge,
    dbTextBeforeEdge
};

// method and spacing of textPath
enum TSVGTextPathMethod { tpmNone, tpmAlign, tpmStretch };
// tpsExact comes before tpsAuto, so its ordinal is 1 and its keyword table must keep "exact"
// first.
enum TSVGTextPathSpacing { tpsNone, tpsExact, tpsAuto };

// direction
enum TSVGDirection : std::uint8_t { dirNone, dirLeftToRight, dirRightToLeft };

// writing-mode
enum TSVGWritingMode : std::uint8_t {
    // The first three values read the two-axis keywords ("lr-tb", "rl-tb", "tb-rl") and the last
    // three the short ones. Both forms parse, and each value writes back its own form.
    wmNone,
    wmLeftRight_TopBottom,
    wmRightLeft_TopBottom,
    wmTopBottom_RightLeft,
    wmLeftRight,
    wmRightLeft,
    wmTopBottom
};

// glyph-orientation-vertical and glyph-orientation-horizontal. They are angles rather
// than keywords: svg/values/angle.h reads and writes them.
enum TSVGGlyphOrientationVertical : std::uint8_t { ovNone, ovAuto, ov0Deg, ov90Deg, ov180Deg, ov270Deg };
// Unlike the vertical form, the horizontal one has no auto value, so oh0Deg is ordinal 1 while
// ov0Deg is ordinal 2.
enum TSVGGlyphOrientationHorizontal : std::uint8_t { ohNone, oh0Deg, oh90Deg, oh180Deg, oh270Deg };

// fill-rule and clip-rule
enum TSVGFillRule : std::uint8_t { frNone, frNonZero, frEvenOdd };

// vector-effect
enum TSVGVectorEffect : std::uint8_t { veNone, veNonScalingStroke };

// markerUnits
enum TSVGMarkerUnit { muNone, muStrokeWidth, muUserSpaceOnUse };

// gradientUnits, patternUnits, patternContentUnits
enum TSVGCoordinateSystemUnit { csuNone, csuObjectBoundingBox, csuUserSpaceOnUse };

// spreadMethod
enum TSVGGradientSpread { gsNone, gsPad, gsReflect, gsRepeat };

// font-stretch: the widths, then the steps from the parent's
enum TSVGFontStretch {
    // fstWider and fstNarrower are relative steps rather than widths, so they come after all nine
    // absolute widths and must stay last for the ordinal order to hold.
    fstNone,
    fstNormal,
    fstUltraCondensed,
    fstExtraCondensed,
    fstCondensed,
    fstSemiCondensed,
    fstSemiExpanded,
    fstExpanded,
    fstExtraExpanded,
    fstUltraExpanded,
    fstWider,
    fstNarrower
};

// font-weight
enum TSVGFontWeight {
    // fwNormal and fw400 are separate values, as are fwBold and fw700. Parsing keeps whichever
    // keyword was written and does not merge them.
    fwNone,
    fwNormal,
    fwBold,
    fwBolder,
    fwLighter,
    fw100,
    fw200,
    fw300,
    fw400,
    fw500,
    fw600,
    fw700,
    fw800,
    fw900
};

// font-variant
enum TSVGFontVariant { fvNone, fvNormal, fvSmallCaps, fvUpperCase, fvLowerCase, fvTitleCase };

// The keywords of a keyword enumeration in ordinal order, "" at ordinal 0.
template <typename E>
struct SVGKeywords; // specialised per enumeration

// An enumeration with no SVGKeywords specialisation fails the requirement, so a call to
// SVGParseKeyword or SVGKeywordToStr on it is rejected when it is compiled rather than at lookup.
template <typename E>
concept KeywordEnum = std::is_enum_v<E> && requires { SVGKeywords<E>::Keywords; };

// The ordinal (1 and up) of the keyword Text in Keywords, compared exactly after
// trimming Text of blanks; 0 when it is not there.
int SVGKeywordIndex(std::span<const std::u16string_view> Keywords, QStringView Text);

// The value whose keyword is Text (trimmed, exact case), or Default.
template <KeywordEnum E>
E SVGParseKeyword(QStringView Text, E Default = static_cast<E>(0))
{
    // The std::array of the specialisation converts to the span, so the table's size bounds the
    // search. For example, "evenodd" against the fill-rule table finds slot 1 of the subspan and
    // returns 2.
    const int index = SVGKeywordIndex(SVGKeywords<E>::Keywords, Text);
    // Only a positive index is a match. A text that is not a keyword yields Default, and Default
    // itself is never checked against the table.
    return index > 0 ? static_cast<E>(index) : Default;
}

// The keyword of Value; empty for ordinal 0 and for values outside the table.
template <KeywordEnum E>
QString SVGKeywordToStr(E Value)
{
    // The ordinal is widened to a signed type so that a value cast from a negative or large number
    // is still compared correctly, whatever the enum's underlying type.
    const auto ordinal = static_cast<long long>(Value);
    // For example, a TSVGDirection holding 3 meets a table of size 3 and yields an empty text
    // instead of indexing past the end.
    if (ordinal <= 0 || ordinal >= static_cast<long long>(SVGKeywords<E>::Keywords.size()))
        return {};
    // Only ordinals from 1 to size minus 1 reach this line, so the index is always inside the
    // table.
    return NameText(SVGKeywords<E>::Keywords[static_cast<std::size_t>(ordinal)]);
}

// The value names follow the enum's declaration order, one per enumerator, and are separate from
// the SVG keywords below.
template <>
struct EnumNames<TSVGAlign> {
    static constexpr std::array<std::u16string_view, 10> Names{
        u"saNone",     u"saXMinYMin", u"saXMidYMin", u"saXMaxYMin", u"saXMinYMid",
        u"saXMidYMid", u"saXMaxYMid", u"saXMinYMax", u"saXMidYMax", u"saXMaxYMax"};
};
// The keywords are case-sensitive, as SVG spells them: "xmidymid" is not found and reads as the
// default.
template <>
struct SVGKeywords<TSVGAlign> {
    // The alignments are listed in row order (min, mid, max of x within each y) to match the
    // enumerators from saXMinYMin to saXMaxYMax.
    static constexpr std::array<std::u16string_view, 10> Keywords{
        u"",         u"xMinYMin", u"xMidYMin", u"xMaxYMin", u"xMinYMid",
        u"xMidYMid", u"xMaxYMid", u"xMinYMax", u"xMidYMax", u"xMaxYMax"};
};

template <>
struct EnumNames<TSVGShapeRendering> {
    static constexpr std::array<std::u16string_view, 5> Names{
        u"srnNone", u"srnAuto", u"srnOptimizeSpeed", u"srnCrispEdges", u"srnGeometricPrecision"};
};
// "crispEdges" matches only in this exact case. "crispedges" falls to the default that the caller
// passes.
template <>
struct SVGKeywords<TSVGShapeRendering> {
    static constexpr std::array<std::u16string_view, 5> Keywords{
        u"", u"auto", u"optimizeSpeed", u"crispEdges", u"geometricPrecision"};
};

template <>
struct EnumNames<TSVGColorRendering> {
    static constexpr std::array<std::u16string_view, 4> Names{
        u"clrnNone", u"clrnAuto", u"clrnOptimizeSpeed", u"clrnOptimizeQuality"};
};
template <>
struct SVGKeywords<TSVGColorRendering> {
    static constexpr std::array<std::u16string_view, 4> Keywords{u"", u"auto", u"optimizeSpeed", u"optimizeQuality"};
};

template <>
struct EnumNames<TSVGTextRendering> {
    static constexpr std::array<std::u16string_view, 5> Names{
        u"txrnNone", u"txrnAuto", u"txrnOptimizeSpeed", u"txrnOptimizeLegibility", u"txrnGeometricPrecision"};
};
template <>
struct SVGKeywords<TSVGTextRendering> {
    static constexpr std::array<std::u16string_view, 5> Keywords{
        u"", u"auto", u"optimizeSpeed", u"optimizeLegibility", u"geometricPrecision"};
};

template <>
struct EnumNames<TSVGColorInterpolation> {
    static constexpr std::array<std::u16string_view, 4> Names{u"sciNone", u"sciAuto", u"sciSRGB", u"sciLinearRGB"};
};
template <>
struct SVGKeywords<TSVGColorInterpolation> {
    static constexpr std::array<std::u16string_view, 4> Keywords{u"", u"auto", u"sRGB", u"linearRGB"};
};

template <>
struct EnumNames<TSVGAlignmentBaseline> {
    static constexpr std::array<std::u16string_view, 13> Names{
        u"abNone", u"abAuto", u"abBaseline", u"abBeforeEdge", u"abTextBeforeEdge", u"abMiddle", u"abCentral",
        u"abAfterEdge", u"abTextAfterEdge", u"abIdeographic", u"abAlphabetic", u"abHanging", u"abMathematica"};
};
// Slot 12 holds the correct spelling "mathematical", so parsing and writing use it even though the
// value name differs.
template <>
struct SVGKeywords<TSVGAlignmentBaseline> {
    static constexpr std::array<std::u16string_view, 13> Keywords{
        u"", u"auto", u"baseline", u"before-edge", u"text-before-edge", u"middle", u"central", u"after-edge",
        u"text-after-edge", u"ideographic", u"alphabetic", u"hanging", u"mathematical"};
};

template <>
struct EnumNames<TSVGBaselineShift> {
    static constexpr std::array<std::u16string_view, 6> Names{u"bsNone",        u"bsBaseline",   u"bsSubscript",
                                                              u"bsSuperscript", u"bsPercentage", u"bsLength"};
};
// "percentage" and "length" are keywords here, standing for the kinds that carry a length.
template <>
struct SVGKeywords<TSVGBaselineShift> {
    // Parsing "percentage" or "length" gives only the kind. The length it carries comes from
    // TSVGBaselineShiftLength, not from this table.
    static constexpr std::array<std::u16string_view, 6> Keywords{u"", u"baseline", u"sub", u"super", u"percentage",
                                                                 u"length"};
};

template <>
struct EnumNames<TSVGDominantBaseline> {
    static constexpr std::array<std::u16string_view, 13> Names{
        u"dbNone", u"dbAuto", u"dbUseScript", u"dbNoChange", u"dbResetSize", u"dbIdeographic",
        u"dbAlphabetic", u"dbHanging", u"dbMathematical", u"dbCentral", u"dbMiddle", u"dbTextAfterEdge",
        u"dbTextBeforeEdge"};
};
// The entries follow TSVGDominantBaseline's own order, with "text-after-edge" before
// "text-before-edge", not the order of the alignment-baseline table.
template <>
struct SVGKeywords<TSVGDominantBaseline> {
    static constexpr std::array<std::u16string_view, 13> Keywords{
        u"", u"auto", u"use-script", u"no-change", u"reset-size", u"ideographic", u"alphabetic", u"hanging",
        u"mathematical", u"central", u"middle", u"text-after-edge", u"text-before-edge"};
};

template <>
struct EnumNames<TSVGTextPathMethod> {
    static constexpr std::array<std::u16string_view, 3> Names{u"tpmNone", u"tpmAlign", u"tpmStretch"};
};
template <>
struct SVGKeywords<TSVGTextPathMethod> {
    static constexpr std::array<std::u16string_view, 3> Keywords{u"", u"align", u"stretch"};
};

template <>
struct EnumNames<TSVGTextPathSpacing> {
    static constexpr std::array<std::u16string_view, 3> Names{u"tpsNone", u"tpsExact", u"tpsAuto"};
};
template <>
struct SVGKeywords<TSVGTextPathSpacing> {
    static constexpr std::array<std::u16string_view, 3> Keywords{u"", u"exact", u"auto"};
};

template <>
struct EnumNames<TSVGDirection> {
    static constexpr std::array<std::u16string_view, 3> Names{u"dirNone", u"dirLeftToRight", u"dirRightToLeft"};
};
template <>
struct SVGKeywords<TSVGDirection> {
    static constexpr std::array<std::u16string_view, 3> Keywords{u"", u"ltr", u"rtl"};
};

template <>
struct EnumNames<TSVGWritingMode> {
    static constexpr std::array<std::u16string_view, 7> Names{
        u"wmNone", u"wmLeftRight_TopBottom", u"wmRightLeft_TopBottom", u"wmTopBottom_RightLeft",
        u"wmLeftRight", u"wmRightLeft", u"wmTopBottom"};
};
template <>
struct SVGKeywords<TSVGWritingMode> {
    static constexpr std::array<std::u16string_view, 7> Keywords{
        u"", u"lr-tb", u"rl-tb", u"tb-rl", u"lr", u"rl", u"tb"};
};

// Only value names are given for the two glyph orientations, in ordinal order, so the keyword
// templates cannot take these enumerations.
template <>
struct EnumNames<TSVGGlyphOrientationVertical> {
    static constexpr std::array<std::u16string_view, 6> Names{
        u"ovNone", u"ovAuto", u"ov0Deg", u"ov90Deg", u"ov180Deg", u"ov270Deg"};
};

template <>
struct EnumNames<TSVGGlyphOrientationHorizontal> {
    static constexpr std::array<std::u16string_view, 5> Names{
        u"ohNone", u"oh0Deg", u"oh90Deg", u"oh180Deg", u"oh270Deg"};
};

template <>
struct EnumNames<TSVGFillRule> {
    static constexpr std::array<std::u16string_view, 3> Names{u"frNone", u"frNonZero", u"frEvenOdd"};
};
// "nonzero" and "evenodd" are all lowercase, so "nonZero" is not a keyword and reads as the
// default.
template <>
struct SVGKeywords<TSVGFillRule> {
    static constexpr std::array<std::u16string_view, 3> Keywords{u"", u"nonzero", u"evenodd"};
};

template <>
struct EnumNames<TSVGVectorEffect> {
    static constexpr std::array<std::u16string_view, 2> Names{u"veNone", u"veNonScalingStroke"};
};
template <>
struct SVGKeywords<TSVGVectorEffect> {
    static constexpr std::array<std::u16string_view, 2> Keywords{u"", u"non-scaling-stroke"};
};

template <>
struct EnumNames<TSVGMarkerUnit> {
    static constexpr std::array<std::u16string_view, 3> Names{u"muNone", u"muStrokeWidth", u"muUserSpaceOnUse"};
};
template <>
struct SVGKeywords<TSVGMarkerUnit> {
    static constexpr std::array<std::u16string_view, 3> Keywords{u"", u"strokeWidth", u"userSpaceOnUse"};
};

template <>
struct EnumNames<TSVGCoordinateSystemUnit> {
    static constexpr std::array<std::u16string_view, 3> Names{
        u"csuNone", u"csuObjectBoundingBox", u"csuUserSpaceOnUse"};
};
template <>
struct SVGKeywords<TSVGCoordinateSystemUnit> {
    static constexpr std::array<std::u16string_view, 3> Keywords{u"", u"objectBoundingBox", u"userSpaceOnUse"};
};

template <>
struct EnumNames<TSVGGradientSpread> {
    static constexpr std::array<std::u16string_view, 4> Names{u"gsNone", u"gsPad", u"gsReflect", u"gsRepeat"};
};
template <>
struct SVGKeywords<TSVGGradientSpread> {
    static constexpr std::array<std::u16string_view, 4> Keywords{u"", u"pad", u"reflect", u"repeat"};
};

template <>
struct EnumNames<TSVGFontStretch> {
    static constexpr std::array<std::u16string_view, 12> Names{
        u"fstNone",           u"fstNormal",           u"fstUltraCondensed", u"fstExtraCondensed",
        u"fstCondensed",      u"fstSemiCondensed",    u"fstSemiExpanded",   u"fstExpanded",
        u"fstExtraExpanded",  u"fstUltraExpanded",    u"fstWider",          u"fstNarrower"};
};
template <>
struct SVGKeywords<TSVGFontStretch> {
    // The widths run from narrowest to widest and are followed by the two relative steps, matching
    // TSVGFontStretch ordinal for ordinal.
    static constexpr std::array<std::u16string_view, 12> Keywords{
        u"",          u"normal",         u"ultra-condensed", u"extra-condensed", u"condensed", u"semi-condensed",
        u"semi-expanded", u"expanded",   u"extra-expanded",  u"ultra-expanded",  u"wider",     u"narrower"};
};

template <>
struct EnumNames<TSVGFontWeight> {
    static constexpr std::array<std::u16string_view, 14> Names{
        u"fwNone", u"fwNormal", u"fwBold", u"fwBolder", u"fwLighter", u"fw100", u"fw200", u"fw300", u"fw400",
        u"fw500", u"fw600", u"fw700", u"fw800", u"fw900"};
};
template <>
struct SVGKeywords<TSVGFontWeight> {
    // The numeric weights are compared as text: "400" matches fw400, but "400.0" and "450" are not
    // keywords and read as the default.
    static constexpr std::array<std::u16string_view, 14> Keywords{
        u"", u"normal", u"bold", u"bolder", u"lighter", u"100", u"200", u"300", u"400", u"500", u"600",
        u"700", u"800", u"900"};
};

template <>
struct EnumNames<TSVGFontVariant> {
    static constexpr std::array<std::u16string_view, 6> Names{
        u"fvNone", u"fvNormal", u"fvSmallCaps", u"fvUpperCase", u"fvLowerCase", u"fvTitleCase"};
};
// "uppercase", "lowercase" and "titlecase" share this table with the font-variant keywords, giving
// them ordinals 3 to 5.
template <>
struct SVGKeywords<TSVGFontVariant> {
    static constexpr std::array<std::u16string_view, 6> Keywords{
        u"", u"normal", u"small-caps", u"uppercase", u"lowercase", u"titlecase"};
};

} // namespace velk
