/*
 * Maps presentation properties to and from their CSS names and initial value texts. Name look-up
 * uses a table of ordinals that is hashed at compile time from SVGStylePropertyNames. A
 * precomputed length range rejects text that no entry can match before any hashing.
 */
#include "svg/values/style_property.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace velk {

namespace {

// FNV-1a over the UTF-16 code units.
constexpr std::uint32_t HashName(const char16_t* Chars, std::size_t Count) noexcept
{
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < Count; ++i) {
        hash ^= Chars[i];
        hash *= 16777619u;
    }
    return hash;
}

// Open addressing with linear probing; a slot holds a property's ordinal, 0 when empty.
// 128 slots for 51 names keep probe runs short.
constexpr std::size_t SlotCount = 128;
using TNameTable = std::array<std::uint8_t, SlotCount>;

constexpr TNameTable BuildNameTable()
{
    TNameTable table{};
    // Starting at 1 keeps ipNone's empty name out of the table, so ordinal 0 can mark an empty
    // slot. Every ordinal fits in a byte.
    for (std::size_t p = 1; p < SVGStylePropertyNames.size(); ++p) {
        const std::u16string_view name = SVGStylePropertyNames[p];
        std::size_t slot = HashName(name.data(), name.size()) % SlotCount;
        // The table has more slots than names, so this probe always finds a free slot, wrapping
        // past the end.
        while (table[slot] != 0)
            slot = (slot + 1) % SlotCount;
        table[slot] = static_cast<std::uint8_t>(p);
    }
    return table;
}

constexpr TNameTable NameTable = BuildNameTable();

constexpr auto NameLengths = [] {
    // The minimum starts at the first real name rather than at index 0, whose empty name would pin
    // it to 0.
    std::pair<std::size_t, std::size_t> range{SVGStylePropertyNames[1].size(), 0};
    for (std::size_t p = 1; p < SVGStylePropertyNames.size(); ++p) {
        range.first = std::min(range.first, SVGStylePropertyNames[p].size());
        range.second = std::max(range.second, SVGStylePropertyNames[p].size());
    }
    return range;
}();

} // namespace

QString SVGStylePropertyName(TSVGStyleProperty Property)
{
    const auto ordinal = static_cast<std::size_t>(Property);
    // An ordinal beyond the table, such as a cast from an out-of-range int, gives "" instead of
    // reading past the array.
    return ordinal < SVGStylePropertyNames.size() ? NameText(SVGStylePropertyNames[ordinal]) : QString();
}

QString SVGStylePropertyDefault(TSVGStyleProperty Property)
{
    const auto ordinal = static_cast<std::size_t>(Property);
    return ordinal < SVGStylePropertyDefaults.size() ? NameText(SVGStylePropertyDefaults[ordinal]) : QString();
}

TSVGStyleProperty SVGNameToStyleProperty(QStringView Name) noexcept
{
    const auto length = static_cast<std::size_t>(Name.size());
    // Names shorter or longer than every entry, the empty string included, return here without
    // hashing.
    if (length < NameLengths.first || length > NameLengths.second)
        return ipNone;
    const std::u16string_view name(Name.utf16(), length);
    // Probing follows the same sequence as BuildNameTable and stops at the first empty slot, since
    // no stored name lies past one. Names that share a start slot are told apart by the full
    // comparison.
    for (std::size_t slot = HashName(name.data(), length) % SlotCount; NameTable[slot] != 0;
         slot = (slot + 1) % SlotCount) {
        if (SVGStylePropertyNames[NameTable[slot]] == name)
            return static_cast<TSVGStyleProperty>(NameTable[slot]);
    }
    return ipNone;
}

} // namespace velk
