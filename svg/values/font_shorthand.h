#pragma once
// The CSS font shorthand: "[style || variant || weight || stretch] size[/line-height]
// family". It sets every font longhand: the ones it leaves out go back to "normal".
//
//   SVGParseFontShorthand(u"bold 50px 'Noto Sans'") -> Weight "bold", Size "50px",
//       Family "'Noto Sans'", Style, Variant and Stretch "normal"

#include <QStringView>

#include <optional>

namespace velk {

struct TSVGFontShorthand {
    // Views into the parsed text, or the keyword "normal" (or "inherit").
    QStringView Style;
    QStringView Variant;
    QStringView Weight;
    QStringView Stretch;
    QStringView Size;
    QStringView Family;
};

// The longhands of Text; nothing when it is not a valid shorthand (or a system font
// keyword, which names no font SVG knows).
std::optional<TSVGFontShorthand> SVGParseFontShorthand(QStringView Text);

} // namespace velk
