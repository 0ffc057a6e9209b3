/*
 * Holds the three preserveAspectRatio values with change notification, writes them back as
 * attribute text, and parses that text. The setters, Assign, Clear and SetInitial all call
 * Changed, which raises OnChange only when a handler is set. SVGParseAspectRatio fills a temporary
 * object and assigns it to the target. A parse therefore notifies the target at most once, not
 * once per value.
 */
#include "svg/values/aspect_ratio.h"

#include "svg/values/trim.h"

#include <array>

namespace velk {

const TClassInfo& TSVGPreserveAspectRatio::StaticClass()
{
    static const TClassInfo info(QStringLiteral("TSVGPreserveAspectRatio"), &TPersistent::StaticClass(),
                                 &CreateInstance<TSVGPreserveAspectRatio>,
                                 TPublished<TSVGPreserveAspectRatio>()
                                     .Enumeration(u"Align"_qs, &TSVGPreserveAspectRatio::Align,
                                                  &TSVGPreserveAspectRatio::SetAlign, saNone)
                                     .Boolean(u"Defer"_qs, &TSVGPreserveAspectRatio::Defer,
                                              &TSVGPreserveAspectRatio::SetDefer, false)
                                     .Boolean(u"Slice"_qs, &TSVGPreserveAspectRatio::Slice,
                                              &TSVGPreserveAspectRatio::SetSlice, false)
                                     .Take());
    return info;
}

void TSVGPreserveAspectRatio::SetAlign(TSVGAlign Value)
{
    // An unchanged value raises no OnChange.
    if (FAlign == Value)
        return;
    FAlign = Value;
    Changed();
}

void TSVGPreserveAspectRatio::SetDefer(bool Value)
{
    if (FDefer == Value)
        return;
    FDefer = Value;
    Changed();
}

void TSVGPreserveAspectRatio::SetSlice(bool Value)
{
    if (FSlice == Value)
        return;
    FSlice = Value;
    Changed();
}

void TSVGPreserveAspectRatio::Assign(const TPersistent* Source)
{
    // The fields are copied directly rather than through the setters, so OnChange fires exactly
    // once, even when no value differs.
    if (const auto* source = dynamic_cast<const TSVGPreserveAspectRatio*>(Source)) {
        FAlign = source->FAlign;
        FDefer = source->FDefer;
        FSlice = source->FSlice;
        Changed();
        return;
    }
    // Sources of any other class go to TPersistent.
    TPersistent::Assign(Source);
}

void TSVGPreserveAspectRatio::Clear()
{
    FAlign = saNone;
    FDefer = false;
    FSlice = false;
    Changed();
}

void TSVGPreserveAspectRatio::SetInitial()
{
    // Already initial: nothing changes and OnChange is not raised.
    if (IsInitial())
        return;
    FAlign = saXMidYMid;
    FDefer = false;
    FSlice = false;
    Changed();
}

QString TSVGPreserveAspectRatio::ToString(bool Compact) const
{
    QString result;
    if (FDefer)
        result += u"defer "_qs;
    // "none" rather than nothing: without an alignment word the text is not valid
    // preserveAspectRatio syntax, and other readers would take their default.
    result += FAlign == saNone ? u"none"_qs : SVGKeywordToStr(FAlign);
    // Example: Align xMinYMax without Defer or Slice gives "xMinYMax meet", or "xMinYMax" when
    // Compact; with Defer and Slice it gives "defer xMinYMax slice".
    if (FSlice)
        result += u" slice"_qs;
    else if (!Compact)
        result += u" meet"_qs;
    return result;
}

void TSVGPreserveAspectRatio::Changed()
{
    if (OnChange)
        OnChange(this);
}

void SVGParseAspectRatio(QStringView Text, TSVGPreserveAspectRatio& AspectRatio)
{
    // The first three words are all that count.
    std::array<QStringView, 3> words;
    std::size_t count = 0;
    const QStringView text = SVGTrim(Text);
    qsizetype i = 0;
    // The scan stops after the third word, so the rest of the text is never examined.
    while (i < text.size() && count < words.size()) {
        while (i < text.size() && SVGIsBlank(text[i]))
            ++i;
        const qsizetype start = i;
        while (i < text.size() && !SVGIsBlank(text[i]))
            ++i;
        if (i > start)
            words[count++] = text.sliced(start, i - start);
    }
    if (count == 0)
        return;

    // A lone "defer" is taken as the alignment word, not as the defer flag.
    const bool defer = count >= 2 && words[0] == u"defer";
    const std::size_t alignWord = defer ? 1 : 0;
    const TSVGAlign align = SVGParseKeyword<TSVGAlign>(words[alignWord]);
    // Any word after the alignment other than "slice", whether "meet" or unknown, gives Slice
    // false.
    const bool slice = alignWord + 1 < count && words[alignWord + 1] == u"slice";
    // Nothing differs: the target is left untouched and no OnChange is raised.
    if (align == AspectRatio.Align() && defer == AspectRatio.Defer() && slice == AspectRatio.Slice())
        return;
    // The temporary has no OnChange handler, so its three setters notify nobody; only the Assign
    // below notifies the target.
    TSVGPreserveAspectRatio parsed;
    parsed.SetAlign(align);
    parsed.SetDefer(defer);
    parsed.SetSlice(slice);
    AspectRatio.Assign(&parsed);
}

} // namespace velk
