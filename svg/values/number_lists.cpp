/*
 * Reads numbers and number lists from attribute texts, and normalises spacing in text content.
 * SVGTryParseNumber adds the Infinity keywords to TryStrToFloat, and ParseNumber wraps either
 * reader in the style form. TSVGNumberListReader walks raw pointers into the caller's text, so
 * that text must outlive the reader and every item's Text view.
 */
#include "svg/values/number_lists.h"

#include "platform/exceptions.h"
#include "platform/float_format.h"
#include "svg/values/trim.h"
#include "svg/values/xml_attributes.h"

namespace velk {

namespace {

// AcceptInfinity decides whether the Infinity keywords count as numbers.
float ParseNumber(QStringView Text, bool& Inherit, float Default, bool AcceptInfinity)
{
    const QStringView text = SVGTrim(Text);
    if (!SVGTakesStyleText(text, Inherit))
        return Default;
    float value = 0;
    const bool ok = AcceptInfinity ? SVGTryParseNumber(text, value) : TryStrToFloat(text, value);
    return ok ? value : Default;
}

} // namespace

bool SVGTryParseNumber(QStringView Text, float& Value)
{
    const QStringView text = SVGTrim(Text);
    if (SVGSameTextASCII(text, u"Infinity")) {
        Value = SVGInfinity;
        return true;
    }
    if (SVGSameTextASCII(text, u"-Infinity")) {
        Value = -SVGInfinity;
        return true;
    }
    return TryStrToFloat(text, Value);
}

float TSVGNumberItem::StrictNumber() const
{
    // A unit, trailing text or a number beyond the float range all leave IsNumber false and so
    // raise here.
    if (!IsNumber)
        throw EConvertError(messages::InvalidFloat, Text.toString());
    return Number;
}

bool TSVGNumberListReader::Next(TSVGNumberItem& Item)
{
    const auto separator = [](QChar C) { return SVGIsBlank(C) || C == u','; };
    // What may start a number, and so starts the next item after a number or a unit.
    const auto numberStart = [](QChar C) {
        return (C >= u'0' && C <= u'9') || C == u'.' || C == u'+' || C == u'-';
    };
    while (FPos < FEnd && separator(*FPos))
        ++FPos;
    if (FPos == FEnd)
        return false;
    const QChar* start = FPos;
    float number = 0;
    // ScanFloat gives the end of a number within float range, or nullptr; SkipFloat then finds
    // where an unreadable number ends, or gives nullptr.
    const QChar* numberEnd = ScanFloat(start, FEnd, number);
    const bool read = numberEnd != nullptr;
    if (!read)
        numberEnd = SkipFloat(start, FEnd); // beyond the float range, or no number
    // No number: the first character is taken whatever it is, so every call moves on.
    FPos = numberEnd != nullptr ? numberEnd : start + 1;
    // Trailing text up to a separator or a number start stays in the item: for "10px-5", FPos
    // stops before "-".
    while (FPos < FEnd && !separator(*FPos) && !numberStart(*FPos))
        ++FPos;
    Item.Text = QStringView(start, FPos);
    // The item is a number only when nothing followed it: "10px" gives Text "10px", IsNumber false
    // and Number 0.
    Item.IsNumber = read && FPos == numberEnd;
    Item.Number = Item.IsNumber ? number : 0;
    return true;
}

qsizetype TSVGNumberListReader::Read(std::span<TSVGNumberItem> Items)
{
    qsizetype count = 0;
    // Stops at the end of the text, so the count can be below Items.size(), and later entries stay
    // untouched.
    for (TSVGNumberItem& item : Items) {
        if (!Next(item))
            break;
        ++count;
    }
    return count;
}

QString SVGNormalizeSpaces(QStringView Text)
{
    if (Text.isEmpty())
        return QString();
    QString result;
    result.reserve(Text.size());
    // The leading space is added once here; the loop then adds spaces only between words.
    if (SVGIsBlank(Text.front()))
        result += u' ';
    qsizetype i = 0;
    bool firstWord = true;
    while (i < Text.size()) {
        while (i < Text.size() && SVGIsBlank(Text[i]))
            ++i;
        const qsizetype start = i;
        while (i < Text.size() && !SVGIsBlank(Text[i]))
            ++i;
        if (i > start) {
            if (!firstWord)
                result += u' ';
            result += Text.sliced(start, i - start);
            firstWord = false;
        }
    }
    // A text of blanks only already holds its one space.
    if (SVGIsBlank(Text.back()) && !firstWord)
        result += u' ';
    return result;
}

float SVGParseNumber(QStringView Text, bool& Inherit, float Default)
{
    return ParseNumber(Text, Inherit, Default, true);
}

float SVGParseMiterLimit(QStringView Text, bool& Inherit, float Default)
{
    return ParseNumber(Text, Inherit, Default, false);
}

QList<float> SVGParseNumbers(QStringView Text, const QList<float>& Defaults)
{
    QList<float> numbers;
    TSVGNumberListReader reader(Text);
    for (TSVGNumberItem item; reader.Next(item);) {
        bool inherit = false;
        // Defaults.value gives 0 past the end of Defaults, so "1 x" with no defaults gives 1 and
        // 0.
        numbers.append(SVGParseNumber(item.Text, inherit, Defaults.value(numbers.size(), 0)));
    }
    return numbers;
}

QList<float> SVGReadNumbers(TXMLNode Node, const QString& Name, const QList<float>& Defaults)
{
    const std::optional<QString> value = SVGFindAttribute(Node, Name);
    return value ? SVGParseNumbers(*value, Defaults) : QList<float>();
}

} // namespace velk
