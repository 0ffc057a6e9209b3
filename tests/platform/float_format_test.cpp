/*
 * Checks the number conversions in float_format.h against tables of expected results. FormatFloat
 * renders doubles and floats through format strings that use digit placeholders, thousands
 * separators, sections, exponents and quoted literals. TryStrToFloat, StrToFloat and StrToSingle
 * read whole strings, ScanFloat and SkipFloat read only a number's leading prefix, and the integer
 * readers do the same for 32- and 64-bit values. Each table row is checked on its own and streams
 * its input into the failure message, so a failing row names itself. The rounding test compares
 * bit patterns with std::from_chars over fixed inputs and a large random sample.
 */
#include "platform/exceptions.h"
#include "platform/float_format.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

using namespace velk;

namespace {

// One formatting row: the UTF-16 format, the value, and the exact UTF-8 text FormatFloat must
// return.
struct FormatCase {
    const char16_t* Format;
    double Value;
    const char* Expected;
};

TEST(FormatFloat, FormatsTable)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Rounding works on the shortest decimal digits, not the binary value. For example, 2.0005 is
    // rounded from the digits "2.0005", so the trailing 5 rounds the third decimal up to 2.001,
    // and 1.005 under "0.00" gives 1.01. A carry can reach the integer part: 999.9999 gives 1000.
    // A value that rounds to zero loses its sign, so -0.0001 gives "0". In the zero section, -0.01
    // under "0.0" rounds to zero, so "zero" is chosen. An empty negative section ("0.0;;zero")
    // falls back to the positive one with a minus sign.
    const FormatCase cases[] = {
        // The writer's default: at most three decimals, half away from zero on the
        // shortest decimal digits.
        {u"0.###", 123.45, "123.45"},
        {u"0.###", 2.0005, "2.001"},
        {u"0.###", 1.23456, "1.235"},
        {u"0.###", -1.23456, "-1.235"},
        {u"0.###", 0.0005, "0.001"},
        {u"0.###", 0.0001, "0"},
        {u"0.###", -0.0001, "0"},
        {u"0.###", -0.0, "0"},
        {u"0.###", 10, "10"},
        {u"0.###", 0.5, "0.5"},
        {u"0.###", 999.9999, "1000"},
        {u"0.###", 1e-300, "0"},
        {u"0", 2.5, "3"},
        {u"0", -2.5, "-3"},
        {u"0.00", 1.005, "1.01"},
        {u"0.00", 3, "3.00"},
        {u"#.##", 0.5, ".5"},
        {u"#.##", 0, ""},
        {u"000", 7, "007"},
        {u"0#", 5, "05"},
        {u"#-##", 1234, "12-34"},
        {u"0.#0#", 1.5, "1.50"},
        // Thousands separators.
        {u"#,##0", 1234567, "1,234,567"},
        {u"#,##0.00", -1234.5, "-1,234.50"},
        {u"#,##0", 123, "123"},
        {u"#,##0", 0, "0"},
        {u"000,000", 5, "000,005"},
        // Sections: positive;negative;zero, a negative section has no sign added.
        {u"0.0;(0.0);zero", 1.25, "1.3"},
        {u"0.0;(0.0);zero", -1.25, "(1.3)"},
        {u"0.0;(0.0);zero", 0, "zero"},
        {u"0.0;(0.0);zero", -0.01, "zero"},
        {u"0.0;;zero", -2, "-2.0"},
        {u"0.0;(0.0)", 0, "0.0"},
        {u"0.0;(0.0)", -0.01, "0.0"},
        // Scientific.
        {u"0.00E+00", 12345, "1.23E+04"},
        {u"0.00E+00", 0.00012345, "1.23E-04"},
        {u"0.00E-00", 12345, "1.23E04"},
        {u"0.00e-0", 0.5, "5.00e-1"},
        {u"00.0E+0", 12345, "12.3E+3"},
        {u"0.###E+0", 100, "1E+2"},
        {u"0.00E+00", 0, "0.00E+00"},
        {u"0.0E+0", -9.96, "-1.0E+1"},
        // Literals.
        {u"'x='0.0\"px\"", 3.14159, "x=3.1px"},
        {u"0.0 %", 12.34, "12.3 %"},
        {u"0'.'0", 12, "1.2"},
        // Values with more than 18 integer digits fall back to the general form.
        {u"0.###", 1e20, "1e+20"},
        {u"0.###", 123456789012345678.0, "123456789012345680"},
        {u"0.00E+00", 1e20, "1.00E+20"},
        // General form.
        {u"", 0.1 + 0.2, "0.3"},
        {u"", 123.45, "123.45"},
        {u"", 1e15, "1e+15"},
        {u"", 123456789012345.0, "123456789012345"},
        {u"", 0.0001, "0.0001"},
        {u"", 0.00001, "1e-05"},
        {u"", -2.5e-300, "-2.5e-300"},
        {u"", -0.0, "0"},
        {u";", 1.5, "1.5"},
        // Not numbers.
        {u"0.###", std::nan(""), "NAN"},
        {u"0.###", inf, "INF"},
        {u"0.###", -inf, "-INF"},
    };
    // The format and value are streamed only when a row fails, so the report shows which row it
    // was.
    for (const FormatCase& c : cases)
        EXPECT_EQ(FormatFloat(c.Format, c.Value), QString::fromUtf8(c.Expected))
            << QStringView(c.Format).toString().toStdString() << " with " << c.Value;
}

// The float overloads take their digits from the float itself. Widening 0.1f to double would give
// 0.100000001490116..., and ten optional decimals would expose those extra digits. 16777216 is
// 2^24, which must print in full with no exponent.
TEST(FormatFloat, SingleUsesItsOwnShortestDigits)
{
    EXPECT_EQ(FormatFloat(u"0.##########", 0.1f), "0.1");
    EXPECT_EQ(FormatFloat(u"", 0.1f), "0.1");
    EXPECT_EQ(FormatFloat(u"0.###", 2.0005f), "2.001");
    EXPECT_EQ(FormatFloat(u"", 16777216.0f), "16777216");
}

// The loop repeats the same five formats three times, so each format is met again after the others
// have been used in between.
TEST(FormatFloat, ReusesFormatsAcrossCalls)
{
    // Alternating formats must not mix up their cached parses.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(FormatFloat(u"0.###", 1.5), "1.5");
        EXPECT_EQ(FormatFloat(u"0.00", 1.5), "1.50");
        EXPECT_EQ(FormatFloat(u"#,##0", 1500.0), "1,500");
        EXPECT_EQ(FormatFloat(u"0E+0", 1500.0), "2E+3");
        EXPECT_EQ(FormatFloat(u"0.0;(0.0)", -1.5), "(1.5)");
    }
}

// The malformed formats are an unterminated single quote, an unterminated double quote, and four
// sections (";;;" is four empty ones). Each must throw EConvertError with the format inside the
// message. ADD_FAILURE marks the case where no exception was thrown.
TEST(FormatFloat, RejectsMalformedFormats)
{
    for (const char16_t* format : {u"0.0'", u"\"abc", u"0;0;0;0", u";;;"}) {
        try {
            FormatFloat(format, 123.45);
            ADD_FAILURE() << QStringView(format).toString().toStdString();
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Format '%1' invalid or incompatible with argument")
                                       .arg(QStringView(format).toString()));
        }
    }
}

// One parsing row: the text, whether it must be accepted, and the value expected when it is.
struct ParseCase {
    const char16_t* Text;
    bool Valid;
    double Value;
};

TEST(StrToFloat, AcceptsAndRejectsTable)
{
    // Leading and trailing space, tab, newline and carriage return are trimmed, but a no-break
    // space is not. Underflow is accepted as zero (1e-400), while overflow (1e400) is rejected.
    // Only ASCII decimal digits count, and nan, inf and hexadecimal forms are refused.
    const ParseCase cases[] = {
        {u"1.5", true, 1.5},
        {u" 1.5 ", true, 1.5},
        {u"\t\n-2\r", true, -2},
        {u"+3", true, 3},
        {u".5", true, 0.5},
        {u"5.", true, 5},
        {u"-.5e-3", true, -0.0005},
        {u"1E2", true, 100},
        {u"1e+2", true, 100},
        {u"0.1", true, 0.1},
        {u"1e-400", true, 0},
        {u"00012", true, 12},
        {u"1.7976931348623157e308", true, 1.7976931348623157e308},
        {u"", false, 0},
        {u"   ", false, 0},
        {u"+", false, 0},
        {u"-", false, 0},
        {u".", false, 0},
        {u"-.", false, 0},
        {u"1e", false, 0},
        {u"1e+", false, 0},
        {u"e5", false, 0},
        {u"1.5x", false, 0},
        {u"1 5", false, 0},
        {u"1,5", false, 0},
        {u"--1", false, 0},
        {u"nan", false, 0},
        {u"NaN", false, 0},
        {u"inf", false, 0},
        {u"-Infinity", false, 0},
        {u"0x10", false, 0},
        {u"1e400", false, 0},
        {u"-1e400", false, 0},
        {u"\u0661", false, 0}, // Arabic-Indic digit one
        {u"1\u00A0", false, 0}, // no-break space is not a blank here
    };
    for (const ParseCase& c : cases) {
        const QString text = QStringView(c.Text).toString();
        // The -42 sentinel shows whether a failed read wrote to the output anyway.
        double value = -42;
        EXPECT_EQ(TryStrToFloat(c.Text, value), c.Valid) << text.toStdString();
        if (c.Valid)
            EXPECT_EQ(value, c.Value) << text.toStdString();
        else
            EXPECT_EQ(value, -42) << "a failed read leaves the value: " << text.toStdString();
    }
}

TEST(StrToFloat, SingleRejectsValuesBeyondItsRange)
{
    // The float overload checks the range of float, not double. 3.4028235e38 rounds to FLT_MAX and
    // is accepted, but 3.5e38 is out of range. -1e-50 underflows to negative zero, and the signbit
    // check is needed because -0.0f compares equal to 0.0f.
    float value = 0;
    EXPECT_TRUE(TryStrToFloat(u"0.1", value));
    EXPECT_EQ(value, 0.1f);
    EXPECT_TRUE(TryStrToFloat(u"3.4028235e38", value));
    EXPECT_EQ(value, std::numeric_limits<float>::max());
    EXPECT_FALSE(TryStrToFloat(u"3.5e38", value));
    EXPECT_TRUE(TryStrToFloat(u"-1e-50", value));
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(std::signbit(value));
}

TEST(StrToFloat, RaisesConversionError)
{
    // The throwing forms wrap the Try forms. On failure they raise EConvertError, quoting the text
    // that was passed in. MessageOf returns the message of the exception the lambda throws.
    EXPECT_EQ(StrToFloat(u"2.5"), 2.5);
    try {
        StrToFloat(u"abc");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'abc' is not a valid floating point value");
    }
    EXPECT_EQ(StrToSingle(u"2.5"), 2.5f);
    EXPECT_EQ(velk::testing::MessageOf<EConvertError>([] { StrToSingle(u"3.5e38"); }),
              "'3.5e38' is not a valid floating point value");
}

// One scanning row: how many characters ScanFloat consumes and the value it reads, plus how many
// SkipFloat passes over.
struct ScanCase {
    const char16_t* Text;
    int Consumed; // -1: no number
    double Value;
    int Skipped;  // by SkipFloat, which ignores the range; -1: no number
};

TEST(ScanFloat, StopsAfterTheLongestNumber)
{
    // The longest prefix that is a valid number is taken. An exponent marker with no digits after
    // it is left unconsumed, as in "1e+x", which reads just "1". Leading blanks are not skipped.
    // "1e999" is out of range, so ScanFloat returns null, but SkipFloat only checks the syntax and
    // passes over all 5 characters.
    const ScanCase cases[] = {
        {u".5.5", 2, 0.5, 2},
        {u"1e2x", 3, 100, 3},
        {u"1e+x", 1, 1, 1},
        {u"1ex", 1, 1, 1},
        {u"-.5", 3, -0.5, 3},
        {u"10-5", 2, 10, 2},
        {u"1e-5,", 4, 1e-5, 4},
        {u"1e-5.5", 4, 1e-5, 4},
        {u"3.,", 2, 3, 2},
        {u" 1", -1, 0, -1},
        {u"-x", -1, 0, -1},
        {u".e1", -1, 0, -1},
        {u"inf", -1, 0, -1},
        {u"1e999", -1, 0, 5},
        {u"-1e999.5", -1, 0, 6},
    };
    for (const ScanCase& c : cases) {
        const QStringView text(c.Text);
        const std::string name = text.toString().toStdString();
        // SkipFloat returns the end of the number, or null when none starts at the first
        // character.
        const QChar* skipped = SkipFloat(text.data(), text.data() + text.size());
        if (c.Skipped < 0) {
            EXPECT_EQ(skipped, nullptr) << name;
        } else {
            EXPECT_EQ(skipped - text.data(), c.Skipped) << name;
        }
        double value = 0;
        const QChar* end = ScanFloat(text.data(), text.data() + text.size(), value);
        if (c.Consumed < 0) {
            EXPECT_EQ(end, nullptr) << name;
            continue;
        }
        // This is an ASSERT so the offset and value checks never run on a null end pointer.
        ASSERT_NE(end, nullptr) << name;
        EXPECT_EQ(end - text.data(), c.Consumed) << name;
        EXPECT_EQ(value, c.Value) << name;
    }
}

TEST(ScanFloat, ReadsLongMantissas)
{
    // 300 leading zeros, then 1.25, then 200 trailing zeros: 505 characters, all consumed, with no
    // digits lost and none added to the value.
    const QString digits = QString(300, u'0') + QStringLiteral("1.25") + QString(200, u'0');
    double value = 0;
    const QChar* end = ScanFloat(digits.constData(), digits.constData() + digits.size(), value);
    EXPECT_EQ(end, digits.constData() + digits.size());
    EXPECT_EQ(value, 1.25);
}

// Short numbers take a quicker way than from_chars (exact double arithmetic, then a float
// rounded from the double): it must give the same bits, also for floats whose double
// lies halfway between two floats (16777217 is one, 2^24 + 1).
TEST(StrToFloat, RoundsAsFromChars)
{
    // A fixed seed makes any failing random input come back on every run.
    std::mt19937 random(20261213);
    // std::from_chars, read into a float and into a double, gives the reference. Acceptance must
    // agree with it, and the bit patterns must match, which also tells -0 apart from 0.
    const auto check = [](const std::string& Text) {
        const QString text = QString::fromLatin1(Text);
        float single = 0;
        double twice = 0;
        float singleExpected = 0;
        double twiceExpected = 0;
        const bool singleOK = std::from_chars(Text.data(), Text.data() + Text.size(), singleExpected).ec == std::errc();
        const bool twiceOK = std::from_chars(Text.data(), Text.data() + Text.size(), twiceExpected).ec == std::errc();
        ASSERT_EQ(TryStrToFloat(text, single), singleOK) << Text;
        ASSERT_EQ(TryStrToFloat(text, twice), twiceOK) << Text;
        if (singleOK) {
            ASSERT_EQ(std::bit_cast<std::uint32_t>(single), std::bit_cast<std::uint32_t>(singleExpected)) << Text;
        }
        if (twiceOK) {
            ASSERT_EQ(std::bit_cast<std::uint64_t>(twice), std::bit_cast<std::uint64_t>(twiceExpected)) << Text;
        }
    };
    // 16777217 and 9007199254740993 are 2^24 + 1 and 2^53 + 1, exact ties for float and for
    // double. "-0" must keep its sign.
    for (const char* text : {"16777217", "16777219", "33554434", "-16777217", "1.6777217e7", "0.0000000", "-0",
                             "0.1", "3.4028235e38", "1e-22", "123456789012345", "9007199254740993", "1e23"})
        check(text);
    for (int i = 0; i < 200000; ++i) {
        // Each input has 1 to 17 digits, with a minus sign one time in four. The point is placed
        // before digit `point`, but never at position 0 and never when `point` equals `digits`, so
        // some inputs have no point. One input in three gets an exponent from -20 to 20.
        const int digits = 1 + int(random() % 17);
        std::string text = random() % 4 == 0 ? "-" : "";
        const int point = int(random() % (digits + 1));
        for (int d = 0; d < digits; ++d) {
            if (d == point && d > 0)
                text += '.';
            text += char('0' + random() % 10);
        }
        if (random() % 3 == 0)
            text += 'e' + std::to_string(int(random() % 41) - 20);
        check(text);
    }
    // Floats' halfway points written with few digits: a float's neighbours' mean.
    for (int i = 0; i < 20000; ++i) {
        // f is an integer below 1e8 divided by 2^0 to 2^23. Since 2f + 1 is greater than f for
        // these non-negative values, nextafter gives the next float upward. Their mean needs only
        // one bit more than a float, so it is exact in a double. It is then printed with 6 to 17
        // significant digits.
        const float f = float(random() % 100000000) / float(1 << (random() % 24));
        const double half = (double(f) + double(std::nextafter(f, 2 * f + 1))) / 2;
        char buffer[64];
        for (int precision = 6; precision <= 17; ++precision) {
            std::snprintf(buffer, sizeof buffer, "%.*g", precision, half);
            check(buffer);
        }
    }
}

TEST(StrToInt, AcceptsAndRejects)
{
    struct Case {
        const char16_t* Text;
        bool Valid;
        std::int32_t Value;
    };
    // -2147483647 - 1 is written this way because 2147483648 does not fit an int literal. Values
    // one step beyond either bound must be rejected, and so must decimal points, hex, currency
    // signs and exponents.
    const Case cases[] = {
        {u"42", true, 42},           {u" -17 ", true, -17},          {u"+5", true, 5},
        {u"2147483647", true, 2147483647}, {u"-2147483648", true, -2147483647 - 1},
        {u"2147483648", false, 0},   {u"-2147483649", false, 0},     {u"", false, 0},
        {u"-", false, 0},            {u"1.0", false, 0},             {u"0x10", false, 0},
        {u"$10", false, 0},          {u"1e3", false, 0},             {u"99999999999999999999", false, 0},
    };
    for (const Case& c : cases) {
        // On failure the value must keep the -42 sentinel.
        std::int32_t value = -42;
        EXPECT_EQ(TryStrToInt(c.Text, value), c.Valid) << QStringView(c.Text).toString().toStdString();
        EXPECT_EQ(value, c.Valid ? c.Value : -42);
    }
    std::int64_t big = 0;
    // The 64-bit reader accepts INT64_MIN and rejects INT64_MAX + 1.
    EXPECT_TRUE(TryStrToInt64(u"-9223372036854775808", big));
    EXPECT_EQ(big, std::numeric_limits<std::int64_t>::min());
    EXPECT_FALSE(TryStrToInt64(u"9223372036854775808", big));
    try {
        StrToInt(u"12a");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'12a' is not a valid integer value");
    }
}

} // namespace
