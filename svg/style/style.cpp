#include "svg/style/style.h"

#include "platform/binary_reader.h"
#include "platform/binary_writer.h"
#include "platform/wide_text.h"
#include "svg/style/comments.h"
#include "svg/values/trim.h"

#include <QScopeGuard>

#include <algorithm>
#include <cstring>

namespace velk {

namespace {

// The named published properties: one string per presentation property except
// flood-color and flood-opacity.
struct TNamedProperty {
    std::u16string_view Name;
    TSVGStyleProperty Property;
};
constexpr TNamedProperty NamedProperties[] = {
    {u"Alignment_Baseline", ipAlignmentBaseline},
    {u"Baseline_Shift", ipBaselineShift},
    {u"Clip", ipClip},
    {u"Clip_Path", ipClipPath},
    {u"Clip_Rule", ipClipRule},
    {u"Color", ipColor},
    {u"Color_Interpolation", ipColorInterpolation},
    {u"Color_Rendering", ipColorRendering},
    {u"Cursor", ipCursor},
    {u"Direction", ipDirection},
    {u"Display", ipDisplay},
    {u"Dominant_Baseline", ipDominantBaseline},
    {u"Fill", ipFill},
    {u"Fill_Opacity", ipFillOpacity},
    {u"Fill_Rule", ipFillRule},
    {u"Font", ipFont},
    {u"Font_Family", ipFontFamily},
    {u"Font_Size", ipFontSize},
    {u"Font_Style", ipFontStyle},
    {u"Font_Variant", ipFontVariant},
    {u"Font_Weight", ipFontWeight},
    {u"Glyph_Orientation_horizontal", ipGlyphOrientationHorizontal},
    {u"Glyph_Orientation_vertical", ipGlyphOrientationVertical},
    {u"Kerning", ipKerning},
    {u"Letter_spacing", ipLetterSpacing},
    {u"Marker", ipMarker},
    {u"Marker_End", ipMarkerEnd},
    {u"Marker_Mid", ipMarkerMid},
    {u"Marker_Start", ipMarkerStart},
    {u"Opacity", ipOpacity},
    {u"Overflow", ipOverflow},
    {u"Shape_Rendering", ipShapeRendering},
    {u"Stop_Color", ipStopColor},
    {u"Stop_Opacity", ipStopOpacity},
    {u"Stroke", ipStroke},
    {u"Stroke_Dasharray", ipStrokeDasharray},
    {u"Stroke_Dashoffset", ipStrokeDashOffset},
    {u"Stroke_Linecap", ipStrokeLinecap},
    {u"Stroke_Linejoin", ipStrokeLineJoin},
    {u"Stroke_Miterlimit", ipStrokeMiterLimit},
    {u"Stroke_Opacity", ipStrokeOpacity},
    {u"Stroke_Width", ipStrokeWidth},
    {u"Text_Anchor", ipTextAnchor},
    {u"Text_Decoration", ipTextDecoration},
    {u"Text_Rendering", ipTextRendering},
    {u"Vector_Effect", ipVectorEffect},
    {u"Visibility", ipVisibility},
    {u"Word_Spacing", ipWordSpacing},
    {u"Writing_Mode", ipWritingMode},
    {u"Font_Stretch", ipFontStretch},
};

std::vector<TPropertyInfo> PublishedProperties()
{
    TPublished<TSVGStyle> table;
    table.Event(u"OnChange"_qs)
        .Object(u"StyleValues"_qs, &TSVGStyle::StreamedValues)
        .String(u"Name"_qs, &TSVGStyle::Name, &TSVGStyle::SetName)
        .Boolean(u"Enabled"_qs, &TSVGStyle::Enabled, &TSVGStyle::SetEnabled, true);
    // StyleValues streams the declarations; the named views of them are not streamed again.
    for (const TNamedProperty& named : NamedProperties) {
        const TSVGStyleProperty property = named.Property;
        table
            .String(
                NameText(named.Name), [property](const TSVGStyle& Style) { return Style.GetStyleProp(property); },
                [property](TSVGStyle& Style, const QString& Value) { Style.SetStyleProp(property, Value); })
            .NeverStored();
    }
    return table.Take();
}

} // namespace

const TClassInfo& TSVGStyle::StaticClass()
{
    static const TClassInfo info(QStringLiteral("TSVGStyle"), &TPersistent::StaticClass(), &CreateInstance<TSVGStyle>,
                                 PublishedProperties());
    return info;
}

TSVGStyle::TSVGStyle() = default;

TSVGStyle::TSVGStyle(const QString& aName, QStringView aStyles) : TSVGStyle()
{
    FName = aName;
    SetStyle(aStyles);
}

TSVGStyle::~TSVGStyle() = default;

void TSVGStyle::Changed()
{
    if (OnChange)
        OnChange(this);
}

namespace {

constexpr char PackedSeparator = '=';
constexpr char PackedEnd = '\0';

// Property names are lower-case ASCII: a name in that form is looked up as it is, any
// other one after case folding (declarations compare names without case).
TSVGStyleProperty PropertyOfName(QStringView Name)
{
    for (const QChar c : Name)
        if (c.unicode() > 0x7F || (c.unicode() >= u'A' && c.unicode() <= u'Z'))
            return SVGNameToStyleProperty(Name.toString().toCaseFolded());
    return SVGNameToStyleProperty(Name);
}

// The string list's comparison of names: without regard to case. Two ASCII names (every
// SVG name) compare byte by byte; others through Qt's case folding, under which some
// other characters equal ASCII ones. Up to the first non-ASCII character both sides are
// aligned character by character, so a differing ASCII pair there settles it.
bool SameName(QUtf8StringView A, QStringView B)
{
    const auto lower = [](char16_t C) { return C >= u'A' && C <= u'Z' ? char16_t(C + 32) : C; };
    const auto folded = [&] { return QAnyStringView::compare(A, B, Qt::CaseInsensitive) == 0; };
    const qsizetype common = std::min(A.size(), B.size());
    for (qsizetype i = 0; i < common; ++i) {
        const auto a = static_cast<unsigned char>(A.data()[i]);
        const char16_t b = B[i].unicode();
        if (a >= 0x80 || b >= 0x80)
            return folded();
        if (lower(a) != lower(b))
            return false;
    }
    for (qsizetype i = common; i < A.size(); ++i)
        if (static_cast<unsigned char>(A.data()[i]) >= 0x80)
            return folded();
    for (qsizetype i = common; i < B.size(); ++i)
        if (B[i].unicode() >= 0x80)
            return folded();
    return A.size() == B.size();
}

// Appends Text as UTF-8; ASCII text (names, most values) without a temporary.
void AppendUtf8(QByteArray& Bytes, QStringView Text)
{
    for (const QChar c : Text)
        if (c.unicode() >= 0x80) {
            Bytes.append(Text.toUtf8());
            return;
        }
    const qsizetype start = Bytes.size();
    Bytes.resize(start + Text.size());
    char* out = Bytes.data() + start;
    for (const QChar c : Text)
        *out++ = static_cast<char>(c.unicode());
}

} // namespace

template <typename Visit>
void TSVGStyle::VisitPacked(Visit Line) const
{
    const char* data = FPacked.constData();
    const qsizetype size = FPacked.size();
    for (qsizetype begin = 0; begin < size;) {
        const char* start = data + begin;
        const auto* end = static_cast<const char*>(std::memchr(start, PackedEnd, static_cast<std::size_t>(size - begin)));
        const auto* separator = static_cast<const char*>(std::memchr(start, PackedSeparator, static_cast<std::size_t>(end - start)));
        if (!Line(QUtf8StringView(start, separator - start), QUtf8StringView(separator + 1, end - separator - 1)))
            return;
        begin = end - data + 1;
    }
}

bool TSVGStyle::SetPackedValue(QStringView Name, QStringView Value)
{
    qsizetype begin = -1;
    qsizetype length = 0;
    QUtf8StringView foundName;
    QUtf8StringView foundValue;
    VisitPacked([&](QUtf8StringView LineName, QUtf8StringView LineValue) {
        if (!SameName(LineName, Name))
            return true;
        begin = LineName.data() - FPacked.constData();
        length = LineName.size() + 1 + LineValue.size();
        foundName = LineName;
        foundValue = LineValue;
        return false;
    });
    if (Value.isEmpty()) {
        if (begin < 0)
            return false;
        FDeclarations.reset();
        FPacked.remove(begin, length + 1);
        return true;
    }
    if (begin < 0) {
        FDeclarations.reset();
        AppendUtf8(FPacked, Name);
        FPacked.append(PackedSeparator);
        AppendUtf8(FPacked, Value);
        FPacked.append(PackedEnd);
        return true;
    }
    // The same text again (editors write a property both as an attribute and in the
    // style attribute): compared in place.
    if (QAnyStringView::equal(foundName, Name) && QAnyStringView::equal(foundValue, Value))
        return false;
    const QByteArray line = Name.toUtf8() + PackedSeparator + Value.toUtf8();
    if (QByteArrayView(FPacked).sliced(begin, length) == line)
        return false;
    FDeclarations.reset();
    FPacked.replace(begin, length, line);
    return true;
}

void TSVGStyle::DeclarationsChanged()
{
    FDeclarations.reset();
    Changed();
}

template <typename Change>
void TSVGStyle::WithinChange(Change Apply)
{
    if (FStyleValues) {
        WithinUpdate(*FStyleValues, Apply);
        return;
    }
    if (FUpdating) {
        Apply();
        return;
    }
    {
        FUpdating = true;
        const auto done = qScopeGuard([this] { FUpdating = false; });
        Apply();
    }
    // As the list announces the end of a bracket: changed or not.
    DeclarationsChanged();
}

void TSVGStyle::AddDeclaration(QStringView Name, QStringView Value)
{
    // A NUL would end the packed line early: such text goes to the list.
    if (!FStyleValues && !Name.contains(QChar(PackedEnd)) && !Value.contains(QChar(PackedEnd))) {
        if (SetPackedValue(Name, Value) && !FUpdating)
            DeclarationsChanged();
        return;
    }
    StyleValues()->SetValues(Name.toString(), Value.toString());
}

TStringList* TSVGStyle::StyleValues() const
{
    if (FStyleValues)
        return FStyleValues.get();
    auto list = std::make_unique<TStringList>();
    list->SetNameValueSeparator(QLatin1Char(PackedSeparator));
    VisitPacked([&](QUtf8StringView Name, QUtf8StringView Value) {
        list->Add(QString::fromUtf8(Name.data(), Name.size() + 1 + Value.size()));
        return true;
    });
    // The list's events are the style's own, whoever changes it.
    auto* self = const_cast<TSVGStyle*>(this);
    list->OnChanging = [self](TObject*) { self->FDeclarations.reset(); };
    list->OnChange = [self](TObject*) { self->DeclarationsChanged(); };
    FStyleValues = std::move(list);
    FPacked = QByteArray();
    return FStyleValues.get();
}

TPersistent* TSVGStyle::StreamedValues() const
{
    return &FStreamedValues;
}

void TSVGStyle::TStreamedValues::DefineProperties(TFiler& Filer)
{
    TPersistent::DefineProperties(Filer);
    const TSVGStyle& style = FStyle;
    Filer.DefineProperty(
        QStringLiteral("Strings"), [this](TReader& Reader) { FStyle.ReadStreamedLines(Reader); },
        [this](TWriter& Writer) { FStyle.WriteStreamedLines(Writer); },
        style.FStyleValues ? style.FStyleValues->Count() > 0 : !style.FPacked.isEmpty());
}

void TSVGStyle::ReadStreamedLines(TReader& Reader)
{
    // A line the packed form cannot hold (no separator, a NUL, a lone surrogate) goes to
    // the list, with the lines before it; streams this library writes have none.
    const auto packable = [](const QString& Line) {
        return Line.contains(QLatin1Char(PackedSeparator)) && !Line.contains(QChar(PackedEnd)) && Line.isValidUtf16();
    };
    WithinChange([&] {
        Clear();
        Reader.ReadListBegin();
        while (!Reader.EndOfList()) {
            // 8-bit lines (nearly all) go straight into the packed buffer.
            const qsizetype start = FPacked.size();
            if (!FStyleValues && Reader.ReadLatin1StringAsUtf8(FPacked)) {
                const QByteArrayView line = QByteArrayView(FPacked).sliced(start);
                if (line.contains(PackedSeparator) && !line.contains(PackedEnd)) {
                    FDeclarations.reset();
                    FPacked.append(PackedEnd);
                } else {
                    const QString text = QString::fromUtf8(line);
                    FPacked.truncate(start);
                    StyleValues()->Add(text);
                }
                continue;
            }
            const QString line = Reader.ReadString();
            if (!FStyleValues && packable(line)) {
                FDeclarations.reset();
                AppendUtf8(FPacked, line);
                FPacked.append(PackedEnd);
            } else {
                StyleValues()->Add(line);
            }
        }
        Reader.ReadListEnd();
    });
}

void TSVGStyle::WriteStreamedLines(TWriter& Writer) const
{
    Writer.WriteListBegin();
    if (FStyleValues) {
        for (int i = 0; i < FStyleValues->Count(); ++i)
            Writer.WriteString(FStyleValues->Strings(i));
    } else {
        VisitPacked([&](QUtf8StringView Name, QUtf8StringView Value) {
            Writer.WriteString(QString::fromUtf8(Name.data(), Name.size() + 1 + Value.size()));
            return true;
        });
    }
    Writer.WriteListEnd();
}

const TSVGStyle::TDeclarations& TSVGStyle::Declarations() const
{
    // Changes inside an update bracket of the list are not announced until its end:
    // read afresh.
    if (FDeclarations && (!FStyleValues || FStyleValues->UpdateCount() == 0))
        return *FDeclarations;
    TDeclarations declarations;
    TSVGStyleProperties seen;
    const auto add = [&](TSVGStyleProperty Property, auto Value) {
        if (Property == ipNone || seen.Contains(Property))
            return;
        seen.Include(Property);
        declarations.emplace_back(Property, Value());
    };
    if (FStyleValues) {
        for (int i = 0; i < FStyleValues->Count(); ++i) {
            const QString& line = FStyleValues->Strings(i);
            const qsizetype separator = line.indexOf(FStyleValues->NameValueSeparator());
            if (separator < 0)
                continue;
            add(PropertyOfName(QStringView(line).left(separator)),
                [&] { return SVGTrim(QStringView(line).sliced(separator + 1)).toString(); });
        }
    } else {
        VisitPacked([&](QUtf8StringView Name, QUtf8StringView Value) {
            const TWideText name(Name);
            add(PropertyOfName(name.View()), [&] {
                // Values are mostly trimmed already: then the converted text is the value.
                QString value = QString::fromUtf8(Value);
                const QStringView trimmed = SVGTrim(value);
                return trimmed.size() == value.size() ? value : trimmed.toString();
            });
            return true;
        });
    }
    std::sort(declarations.begin(), declarations.end(),
              [](const auto& A, const auto& B) { return A.first < B.first; });
    FDeclarations = std::move(declarations);
    return *FDeclarations;
}

bool TSVGStyle::IsIgnoredAttribute(QStringView Name) const
{
    return Name == u"marker";
}

TSVGStyleProperties TSVGStyle::AddStyle(TXMLNode Node)
{
    TSVGStyleProperties result;
    const auto visit = [&](const auto& Add) {
        struct TVisit {
            const TSVGStyle& Style;
            TSVGStyleProperties& Met;
            decltype(Add) Declare;
        } context{*this, result, Add};
        // One reference captured: the visitor is kept without allocating.
        Node.VisitAttributes([&context](QUtf8StringView LocalName, QUtf8StringView, QUtf8StringView Value) {
            const TWideText name(LocalName);
            if (context.Style.IsIgnoredAttribute(name.View()))
                return;
            context.Met.Include(SVGNameToStyleProperty(name.View()));
            context.Declare(LocalName, Value);
        });
    };
    WithinChange([&] {
        if (FStyleValues) {
            // Each line is made from the XML's text in one conversion.
            QByteArray line;
            visit([&](QUtf8StringView Name, QUtf8StringView Value) {
                line.resize(0); // keeps the buffer: clear would free it
                line.append(Name.data(), Name.size()).append(PackedSeparator).append(Value.data(), Value.size());
                FStyleValues->Add(QString::fromUtf8(line));
            });
            return;
        }
        // Sized first, so that the buffer holds no growth slack: every element keeps one.
        // (An ignored attribute is counted too: a few bytes, and only when there is one.)
        // The style attribute's declarations come next (a graphic element adds them as it
        // reads its attributes): room for them too, so that adding them does not copy the
        // buffer, path data and all. They take at most its length and one end.
        qsizetype size = FPacked.size();
        Node.VisitAttributes([&size](QUtf8StringView Name, QUtf8StringView Namespace, QUtf8StringView Value) {
            size += Name.size() + Value.size() + 2;
            if (Namespace.isEmpty() && Name == "style")
                size += Value.size() + 1;
        });
        if (size == FPacked.size())
            return;
        FDeclarations.reset();
        FPacked.reserve(size);
        visit([&](QUtf8StringView Name, QUtf8StringView Value) {
            FPacked.append(Name.data(), Name.size()).append(PackedSeparator).append(Value.data(), Value.size())
                .append(PackedEnd);
        });
    });
    return result;
}

TSVGStyleProperties TSVGStyle::AddStyle(QStringView aStyles)
{
    TSVGStyleProperties result;
    const QStringView trimmed = SVGTrim(aStyles);
    if (trimmed.isEmpty())
        return result;
    // Text without comments (nearly all) is read in place.
    QString uncommented;
    QStringView block = trimmed;
    if (trimmed.contains(u"/*")) {
        uncommented = SVGRemoveComments(trimmed);
        block = uncommented;
    }
    WithinChange([&] {
        // Room for every declaration at once (and no copy of a shared buffer that has it).
        if (!FStyleValues && FPacked.capacity() < FPacked.size() + block.size() + 1)
            FPacked.reserve(FPacked.size() + block.size() + 1);
        for (const QStringView item : block.tokenize(u';')) {
            const qsizetype colon = item.indexOf(u':');
            if (colon < 0)
                continue; // neither name nor value
            const QStringView name = SVGTrim(item.first(colon));
            const QStringView value = SVGTrim(item.sliced(colon + 1));
            if (name.isEmpty() && value.isEmpty())
                continue;
            result.Include(SVGNameToStyleProperty(name));
            AddDeclaration(name, value);
        }
    });
    return result;
}

void TSVGStyle::Clear()
{
    if (FStyleValues)
        FStyleValues->Clear();
    else if (!FPacked.isEmpty()) {
        FDeclarations.reset();
        FPacked = QByteArray();
    }
}

void TSVGStyle::SetStyle(QStringView aStyles)
{
    WithinChange([&] {
        Clear();
        AddStyle(aStyles);
    });
}

void TSVGStyle::LoadFromXML(TXMLNode Node)
{
    WithinChange([&] {
        Clear();
        AddStyle(Node);
    });
}

bool TSVGStyle::TryGetValue(QStringView Name, QString& Value) const
{
    if (FStyleValues) {
        const int index = FStyleValues->IndexOfName(Name);
        if (index < 0)
            return false;
        Value = FStyleValues->ValueFromIndex(index);
        return true;
    }
    bool found = false;
    VisitPacked([&](QUtf8StringView LineName, QUtf8StringView LineValue) {
        if (!SameName(LineName, Name))
            return true;
        Value = QString::fromUtf8(LineValue);
        found = true;
        return false;
    });
    return found;
}

QString TSVGStyle::GetStyleProp(TSVGStyleProperty Property) const
{
    QString value;
    if (Property != ipNone) {
        const std::u16string_view name = SVGStylePropertyNames[static_cast<std::size_t>(Property)];
        TryGetValue(QStringView(name.data(), static_cast<qsizetype>(name.size())), value);
    }
    return value;
}

void TSVGStyle::SetStyleProp(TSVGStyleProperty Property, const QString& Value)
{
    if (Property == ipNone)
        return;
    AddDeclaration(SVGStylePropertyName(Property), Value);
}

void TSVGStyle::SetName(const QString& Value)
{
    if (FName == Value)
        return;
    FName = Value;
    Changed();
}

void TSVGStyle::SetEnabled(bool Value)
{
    if (FEnabled == Value)
        return;
    FEnabled = Value;
    Changed();
}

void TSVGStyle::Assign(const TPersistent* Source)
{
    if (Source == this)
        return;
    if (const auto* style = dynamic_cast<const TSVGStyle*>(Source)) {
        if (style->FStyleValues)
            StyleValues(); // made before the bracket, so that it is the list's
        WithinChange([&] {
            FName = style->FName;
            if (!FStyleValues && !style->FStyleValues) {
                FDeclarations.reset();
                FPacked = style->FPacked; // shared until either changes
            } else {
                StyleValues()->Assign(style->StyleValues());
            }
        });
        return;
    }
    if (const auto* strings = dynamic_cast<const TStrings*>(Source)) {
        StyleValues()->Assign(strings);
        return;
    }
    TPersistent::Assign(Source);
}

void TSVGStyle::AssignTo(TPersistent* Dest) const
{
    if (auto* strings = dynamic_cast<TStrings*>(Dest)) {
        strings->Assign(StyleValues());
        return;
    }
    TPersistent::AssignTo(Dest);
}

QString TSVGStyle::ToString() const
{
    return FName + u" { "_qs + StyleValues()->Text() + u" }"_qs;
}

QStringView SVGWithoutImportant(QStringView Value, bool& Important)
{
    QStringView text = SVGTrim(Value);
    Important = false;
    if (!text.endsWith(u"important", Qt::CaseInsensitive))
        return text;
    const QStringView before = SVGTrim(text.chopped(9));
    if (!before.endsWith(u'!'))
        return text;
    Important = true;
    return SVGTrim(before.chopped(1));
}

} // namespace velk
