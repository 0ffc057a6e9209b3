#pragma once
// Numbers and number lists as attributes write them ("0.5", "10,20 30-5"): single
// numbers in the style form of presentation properties, the reader every number list
// goes through, number arrays, and the white-space normalisation of text content.

#include "platform/xml/node.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <span>

namespace velk {

// One item of a number list as written, without its separators: a number with what
// stands right after it ("10", "-5%", "2.5e3px"), or a text that does not begin with a
// number ("inherit", "-Infinity", "1e").
struct TSVGNumberItem {
    QStringView Text;
    // The value of Text when IsNumber.
    float Number = 0;
    // Text is one number and nothing more, within the float range.
    bool IsNumber = false;

    // Number; raises EConvertError "'%s' is not a valid floating point value" with Text
    // when the item is not a number (a unit, NaN, infinities and values beyond the float
    // range included).
    float StrictNumber() const;
};

// Reads a number list item by item, in one pass, without copying the text or
// allocating per item. Blanks and commas separate items (any run of them). A number
// needs no separator before the next one: it ends where the number grammar ends
// (optional sign, digits with at most one ".", an exponent only when digits follow
// "e"/"E" and its sign), and a sign or a decimal point starts the next item: "10-20" is
// 10 and -20, "1.5.5" is 1.5 and .5, "1e-5.5" is 1e-5 and .5. What follows a number up
// to the next separator, sign, digit or point stays with it as its unit ("10px-5%" is
// "10px" and "-5%"), so "1e" is one item that is not a number. A text that does not
// begin with a number takes its first character and what follows by the same rule
// ("-Infinity" is one item, ".." two).
class TSVGNumberListReader {
public:
    explicit TSVGNumberListReader(QStringView Text) noexcept
        : FPos(Text.constData()), FEnd(Text.constData() + Text.size())
    {
    }

    // The next item; false at the end of the text.
    bool Next(TSVGNumberItem& Item);
    // Fills Items from the front with the next items; the count filled. Reading one more
    // item than a form takes tells every wrong count apart without reading the rest.
    qsizetype Read(std::span<TSVGNumberItem> Items);

private:
    const QChar* FPos;
    const QChar* const FEnd;
};

// Runs of blanks collapse to one space and the words are kept; one space stays in front
// when Text begins with a blank and one behind when it ends with one. A text of blanks
// only gives a single space, an empty text an empty one.
QString SVGNormalizeSpaces(QStringView Text);

// What "Infinity" stands for in numbers and lengths.
inline constexpr float SVGInfinity = 100000000;

// Value := the number Text (trimmed), or +-SVGInfinity for "Infinity" / "-Infinity" in
// any case. False, Value unchanged, for anything else, NaN and out-of-range numbers.
bool SVGTryParseNumber(QStringView Text, float& Value);

// A number in the style form (opacities, pathLength): Inherit := (Text is "inherit") or
// (Inherit and Text is empty); an inherited value or an empty text gives Default.
// Otherwise the trimmed text is a number ("." decimal point, optional exponent), or
// "Infinity" / "-Infinity" in any case, read as 100000000 / -100000000. Anything else,
// NaN and values beyond the float range included, gives Default. Opacities are clamped
// by their receivers, not here.
float SVGParseNumber(QStringView Text, bool& Inherit, float Default);
// stroke-miterlimit: as SVGParseNumber, but "Infinity" is not a number.
float SVGParseMiterLimit(QStringView Text, bool& Inherit, float Default);

// The items of Text (TSVGNumberListReader), each read by SVGParseNumber (an "inherit"
// item too gives its default) with the default at the same position of Defaults, 0
// beyond its end.
QList<float> SVGParseNumbers(QStringView Text, const QList<float>& Defaults = {});
// SVGParseNumbers of the attribute Name; a missing attribute gives an empty list.
QList<float> SVGReadNumbers(TXMLNode Node, const QString& Name, const QList<float>& Defaults = {});

} // namespace velk
