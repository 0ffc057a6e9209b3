#pragma once
// TWideText: UTF-8 text as UTF-16 for the functions that take QStringView, widened on the
// stack when it is short ASCII (names, numbers: what readers look at by the million) and
// converted into a string otherwise.
//
//   const TWideText name(Node.LocalNameView());
//   SVGNameToStyleProperty(name.View());

#include <QString>
#include <QStringView>
#include <QUtf8StringView>

namespace velk {

class TWideText {
public:
    explicit TWideText(QUtf8StringView Text)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(Text.data());
        const qsizetype size = Text.size();
        bool ascii = size <= Capacity;
        for (qsizetype i = 0; ascii && i < size; ++i)
            ascii = bytes[i] < 0x80;
        if (!ascii) {
            FString = QString::fromUtf8(Text.data(), size);
            FView = FString;
            return;
        }
        for (qsizetype i = 0; i < size; ++i)
            FBuffer[i] = bytes[i];
        FView = QStringView(FBuffer, size);
    }
    // The view points into the object itself.
    TWideText(const TWideText&) = delete;
    TWideText& operator=(const TWideText&) = delete;

    QStringView View() const { return FView; }

private:
    static constexpr qsizetype Capacity = 64;
    char16_t FBuffer[Capacity];
    QString FString;
    QStringView FView;
};

} // namespace velk
