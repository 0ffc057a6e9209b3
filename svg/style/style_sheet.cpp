#include "svg/style/style_sheet.h"

#include "svg/style/comments.h"
#include "svg/values/trim.h"

namespace velk {

namespace {

// Calls Rule for every item of a selector list, trimmed: items end at commas outside
// brackets, parentheses and quotes ("[title='a,b']" stays one item). Blanks inside an
// item belong to it: they are descendant combinators.
void SplitSelectors(QStringView Selectors, const QString& Declarations, const TSVGStyleRuleProc& Rule)
{
    qsizetype start = 0;
    int depth = 0;
    QChar quote;
    for (qsizetype i = 0; i <= Selectors.size(); ++i) {
        if (i < Selectors.size()) {
            const QChar c = Selectors[i];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                continue;
            }
            if (c == u'"' || c == u'\'')
                quote = c;
            else if (c == u'[' || c == u'(')
                ++depth;
            else if ((c == u']' || c == u')') && depth > 0)
                --depth;
            if (c != u',' || depth > 0)
                continue;
        }
        const QStringView item = SVGTrim(Selectors.sliced(start, i - start));
        if (!item.isEmpty())
            Rule(item.toString(), Declarations);
        start = i + 1;
    }
}

} // namespace

void SVGSplitStyleSheet(QStringView Text, const TSVGStyleRuleProc& Rule)
{
    const QString sheet = SVGRemoveComments(Text);
    qsizetype pos = 0;
    for (;;) {
        const qsizetype open = sheet.indexOf(u'{', pos);
        if (open < 0)
            break;
        const qsizetype close = sheet.indexOf(u'}', open + 1);
        if (close < 0)
            break;
        SplitSelectors(QStringView(sheet).sliced(pos, open - pos), sheet.sliced(open + 1, close - open - 1), Rule);
        pos = close + 1;
    }
}

} // namespace velk
