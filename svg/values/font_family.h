#pragma once
// The font-family property: a list of family names, read into a string list and written
// back.

#include <QString>
#include <QStringView>

namespace velk {

class TStrings;

// Style form: Inherit := (Text is "inherit") or (Inherit and Text is empty); then an
// inherited value or an empty text leaves Families unchanged. Otherwise Families
// receives the names of Text as CSS reads them: names end at commas; a name in double or
// single quotes may hold both (the quote doubled inside stands for one); unquoted words
// make one name joined by single blanks (font-family="Noto Sans" is one family).
// Families changes once (one OnChange).
void SVGParseFontFamily(QStringView Text, TStrings& Families, bool& Inherit);

// The names joined by ", ". Names that would not read back unquoted (empty, "inherit",
// holding a blank or a comma, beginning with a quote) are wrapped in single quotes, the
// quote doubled inside: "Times New Roman", "serif" gives 'Times New Roman', serif. When
// a name holds a double quote, the double quote is used instead, as SVGParseFontFamily
// then expects it. What is written reads back as the same names.
QString SVGFontFamiliesToStr(const TStrings& Families);

} // namespace velk
