/*
 * Finds a keyword's ordinal in a table whose slot 0 is skipped, so a text can only match ordinals
 * 1 and up.
 */
#include "svg/values/keywords.h"

#include "svg/values/trim.h"

namespace velk {

int SVGKeywordIndex(std::span<const std::u16string_view> Keywords, QStringView Text)
{
    if (Keywords.empty())
        return 0;
    const std::optional<std::size_t> index = FindName(Keywords.subspan(1), SVGTrim(Text));
    return index ? static_cast<int>(*index) + 1 : 0;
}

} // namespace velk
