#include "svg/values/font_family.h"

#include "platform/string_list.h"
#include "svg/values/trim.h"

#include <algorithm>

namespace velk {

namespace {

// Names that would not read back as themselves unquoted: empty ones, "inherit" (the
// keyword when alone), and those holding a separator or beginning with a quote.
bool NeedsQuotes(const QString& Name)
{
    return Name.isEmpty() || Name == u"inherit" || Name.startsWith(u'"') || Name.startsWith(u'\'')
        || std::any_of(Name.begin(), Name.end(), [](QChar C) { return SVGIsBlank(C) || C == u','; });
}

} // namespace

void SVGParseFontFamily(QStringView Text, TStrings& Families, bool& Inherit)
{
    const QStringView text = SVGTrim(Text);
    if (!SVGTakesStyleText(text, Inherit))
        return;
    TStringList names;
    QString name;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (true) {
        while (i < n && SVGIsBlank(text[i]))
            ++i;
        if (i < n && (text[i] == u'"' || text[i] == u'\'')) {
            // A quoted name; the quote doubled stands for itself.
            const QChar quote = text[i++];
            while (i < n) {
                if (text[i] == quote) {
                    if (i + 1 < n && text[i + 1] == quote) {
                        name += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                name += text[i++];
            }
        }
        // Unquoted words: one name, joined by single blanks.
        while (i < n && text[i] != u',') {
            if (SVGIsBlank(text[i])) {
                while (i < n && SVGIsBlank(text[i]))
                    ++i;
                if (i < n && text[i] != u',' && !name.isEmpty())
                    name += u' ';
                continue;
            }
            name += text[i++];
        }
        names.Add(name);
        name.clear();
        if (i >= n)
            break;
        ++i; // the comma
    }
    Families.Assign(&names);
}

QString SVGFontFamiliesToStr(const TStrings& Families)
{
    // A double quote anywhere makes the reader take the double quote as the quote
    // character, so the writer must quote with it too.
    QChar quote = u'\'';
    for (int i = 0; i < Families.Count(); ++i)
        if (Families.Strings(i).contains(u'"'))
            quote = u'"';
    QString result;
    for (int i = 0; i < Families.Count(); ++i) {
        if (i > 0)
            result += u", ";
        QString name = Families.Strings(i);
        if (NeedsQuotes(name))
            name = quote + name.replace(quote, QString(2, quote)) + quote;
        result += name;
    }
    return result;
}

} // namespace velk
