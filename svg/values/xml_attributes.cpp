/*
 * Finds, reads and writes XML attributes and child-element text for the SVG value parsers.
 * Prefixed names are resolved to a namespace URI and local name through the node's declarations
 * before a look-up or removal. List attributes are split on separator characters, trimmed, and
 * their empty items dropped. The write helpers share one pattern: Omit skips the write and, with
 * RemoveExisting, deletes what is there, and the result tells whether anything was written.
 */
#include "svg/values/xml_attributes.h"

#include "platform/string_list.h"
#include "svg/values/trim.h"

namespace velk {

namespace {

// The namespace URI and local name of an attribute as writers name it ("xlink:href").
// A prefix the node does not resolve leaves the name whole and without namespace, which
// is how the XML parser keeps attributes with an undeclared prefix.
struct TAttributeName {
    QString LocalName;
    QString NamespaceURI;
};

TAttributeName ResolveAttributeName(TXMLNode Node, const QString& Name)
{
    // The first colon splits prefix from local name, so "xlink:href" gives the prefix "xlink" and
    // the local name "href".
    const qsizetype colon = Name.indexOf(u':');
    if (colon < 0)
        return {Name, QString()};
    QString uri = Node.FindNamespaceURI(Name.first(colon));
    // An unresolved prefix keeps "foo:bar" whole as the local name, with no namespace.
    if (uri.isEmpty())
        return {Name, QString()};
    return {Name.sliced(colon + 1), std::move(uri)};
}

} // namespace

QStringList SVGCleanStrings(QStringList Items)
{
    // Compacts in place: each surviving item moves down to index kept, and the list is then cut to
    // that length.
    qsizetype kept = 0;
    for (qsizetype i = 0; i < Items.size(); ++i) {
        const QStringView item = SVGTrim(Items[i]);
        if (item.isEmpty())
            continue;
        // Only a trimmed item needs a new string. An untouched one is moved instead, skipping the
        // move onto itself while nothing has been dropped yet.
        if (item.size() != Items[i].size())
            Items[kept] = item.toString();
        else if (kept != i)
            Items[kept] = std::move(Items[i]);
        ++kept;
    }
    Items.resize(kept);
    return Items;
}

QStringList SVGSplitStrings(QStringView Text, QStringView Separators)
{
    QStringList items;
    qsizetype start = 0;
    // Running to i == size emits the item after the last separator as well: "a,,b" gives "a", ""
    // and "b", and the cleaning then drops the "".
    for (qsizetype i = 0; i <= Text.size(); ++i) {
        if (i == Text.size() || Separators.contains(Text[i])) {
            items.append(Text.sliced(start, i - start).toString());
            start = i + 1;
        }
    }
    return SVGCleanStrings(std::move(items));
}

std::optional<QString> SVGFindAttribute(TXMLNode Node, const QString& Name, const QString& Namespace)
{
    if (Namespace.isEmpty())
        return Node.HasAttribute(Name) ? std::optional(Node.Attribute(Name)) : std::nullopt;
    // A prefix is a name without colon; anything with one is a namespace URI already.
    const TAttributeName attribute = Namespace.contains(u':') ? TAttributeName{Name, Namespace}
                                                              : ResolveAttributeName(Node, Namespace + u':' + Name);
    if (!Node.HasAttribute(attribute.LocalName, attribute.NamespaceURI))
        return std::nullopt;
    return Node.Attribute(attribute.LocalName, attribute.NamespaceURI);
}

std::optional<QString> SVGFindHref(TXMLNode Node)
{
    const QString href = QStringLiteral("href");
    // The xlink-prefixed href wins, and the plain href is read only when that one is absent.
    if (std::optional<QString> value = SVGFindAttribute(Node, href, QStringLiteral("xlink")))
        return value;
    return SVGFindAttribute(Node, href);
}

QString SVGReadAttribute(TXMLNode Node, const QString& Name, const QString& Default, const QString& Namespace)
{
    return SVGFindAttribute(Node, Name, Namespace).value_or(Default);
}

QString SVGReadChildText(TXMLNode Node, const QString& Name, const QString& Default)
{
    const TXMLNode child = Node.FindChild(Name);
    return child.IsNull() ? Default : child.Text();
}

void SVGReadStrings(TXMLNode Node, const QString& Name, TStrings& Strings, QStringView Separators)
{
    // A missing attribute leaves Strings untouched, while a present one replaces its whole
    // content.
    if (!Node.HasAttribute(Name))
        return;
    const QStringList items = SVGSplitStrings(Node.Attribute(Name), Separators);
    WithinUpdate(Strings, [&] {
        Strings.Clear();
        // An empty (or blank) attribute still says something: no feature or language
        // matches "".
        if (items.isEmpty())
            Strings.Add(QString());
        for (const QString& item : items)
            Strings.Add(item);
    });
}

bool SVGWriteAttribute(TXMLNode Node, const QString& Name, const QString& Value, bool Omit, bool RemoveExisting)
{
    if (!Omit) {
        Node.SetAttribute(Name, Value);
        return true;
    }
    // With Omit set, the attribute is removed only on request, its name resolved as in a look-up
    // so that "xlink:href" removes the namespaced attribute.
    if (RemoveExisting) {
        const TAttributeName attribute = ResolveAttributeName(Node, Name);
        Node.RemoveAttribute(attribute.LocalName, attribute.NamespaceURI);
    }
    return false;
}

void SVGWriteXLinkAttribute(TXMLNode Node, const QString& Name, const QString& Value)
{
    const QString xlink = QStringLiteral("xlink");
    // The prefix is declared on this node only when it does not already resolve to the XLink
    // namespace; the attribute is then set under its prefixed name.
    if (Node.FindNamespaceURI(xlink) != XLinkNamespaceURI)
        Node.DeclareNamespace(xlink, XLinkNamespaceURI);
    Node.SetAttribute(xlink + u':' + Name, Value);
}

bool SVGWriteStrings(TXMLNode Node, const QString& Name, const TStrings& Strings, QChar Delimiter, bool Omit,
                     bool RemoveExisting)
{
    QString value;
    // With Omit set, the value is never joined and stays empty, and SVGWriteAttribute does not
    // write it.
    if (!Omit) {
        TStringList joined;
        joined.SetDelimiter(Delimiter);
        for (int i = 0; i < Strings.Count(); ++i)
            joined.Add(Strings[i]);
        value = joined.DelimitedText();
    }
    return SVGWriteAttribute(Node, Name, value, Omit, RemoveExisting);
}

bool SVGWriteChildText(TXMLNode Node, const QString& Name, const QString& Text, bool Omit, bool RemoveExisting)
{
    TXMLNode child = Node.FindChild(Name);
    if (!Omit) {
        // An existing child is reused, so repeated writes update one element instead of adding
        // more.
        if (child.IsNull())
            child = Node.AddChild(Name, SVGNamespaceURI);
        child.SetText(Text);
        return true;
    }
    // With Omit set, an existing child is removed only on request, and a missing one needs
    // nothing.
    if (RemoveExisting && !child.IsNull())
        Node.RemoveChild(child);
    return false;
}

} // namespace velk
