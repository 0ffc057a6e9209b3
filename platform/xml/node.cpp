/*
 * Implements TXMLNode's queries and edits directly on libxml2's node structs. Each method first
 * checks the node's type, then reads or rewrites its fields (children, properties, nsDef, ns) or
 * calls libxml2's tree functions. Helpers hold the shared work: FindAttribute matches attributes
 * by local name and namespace URI through SameText, which compares UTF-8 with a QString without
 * converting either. FirstChildOf gives an entity reference its entity's replacement content as
 * children, and FirstChild, ChildNodes, FindChildren and EntityNodes all rely on that. Names
 * passed to AddChild and SetAttribute go through SplitQualifiedName before the tree is touched, so
 * an invalid name raises without changing anything.
 */
#include "platform/xml/node.h"

#include "platform/exceptions.h"
#include "platform/xml/libxml_support.h"

#include <libxml/entities.h>
#include <libxml/tree.h>

#include <memory>
#include <new>

namespace velk {

using namespace xml;

namespace {

bool IsElement(const xmlNode* Node)
{
    // A null pointer counts as not an element, so callers can pass FNode without checking it
    // first.
    return Node && Node->type == XML_ELEMENT_NODE;
}

// Character data nodes hold their text in `content`.
bool IsCharacterData(const xmlNode* Node)
{
    // Unlike IsElement this reads Node->type without a null check, so callers must pass a non-null
    // node; SetText checks FNode first.
    switch (Node->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
        return true;
    default:
        return false;
    }
}

QString QualifiedName(const xmlNs* Ns, const xmlChar* Name)
{
    // An element in a default namespace has ns set but no prefix, so it gets its bare name: "svg",
    // not ":svg".
    if (Ns && Ns->prefix)
        return FromXml(Ns->prefix) + u':' + FromXml(Name);
    return FromXml(Name);
}

// The prefix ("" when none) and local part of a qualified name; raises for a name that
// is not a valid qualified XML name.
std::pair<QByteArray, QByteArray> SplitQualifiedName(const QString& Name)
{
    const QByteArray utf8 = Name.toUtf8();
    // The empty check runs first, and xmlValidateQName returns 0 only for a valid qualified name,
    // so a bad name raises before any splitting.
    if (Name.isEmpty() || xmlValidateQName(XmlChars(utf8), 0) != 0)
        throw EArgumentException(messages::XMLInvalidName, Name);
    // The split is at the colon: "xlink:href" yields ("xlink", "href"), and "href" yields an empty
    // prefix and "href".
    const qsizetype colon = utf8.indexOf(':');
    if (colon < 0)
        return {QByteArray(), utf8};
    return {utf8.left(colon), utf8.mid(colon + 1)};
}

// Compares without converting: attribute look-ups run for every attribute an element
// reader asks for, present or not.
bool SameText(const xmlChar* Utf8, const QString& Text)
{
    // ASCII names, the usual ones, compare byte by byte without measuring the text first;
    // a byte of a multi-byte character never equals an ASCII one.
    const qsizetype size = Text.size();
    // While every unit is ASCII, each takes exactly one byte in UTF-8, so index i means the same
    // character in both strings; a UTF-8 text that ends early stops the loop at its zero byte,
    // which differs from an ASCII letter.
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = Text[i].unicode();
        // The first non-ASCII unit switches to a full comparison of both whole strings, which
        // checks again the part already matched.
        if (c >= 0x80)
            return QAnyStringView::equal(QUtf8StringView(reinterpret_cast<const char*>(Utf8)), Text);
        if (Utf8[i] != c)
            return false;
    }
    // Every unit matched, so the strings are equal only if the UTF-8 text also ends here: "fill"
    // does not match "fill-opacity".
    return Utf8[size] == 0;
}

xmlAttr* FindAttribute(const xmlNode* Node, const QString& Name, const QString& NamespaceURI)
{
    if (!IsElement(Node))
        return nullptr;
    // Returns the first match in the element's properties list; libxml2 keeps namespace
    // declarations in nsDef, not in this list, which is why xmlns never matches.
    for (xmlAttr* attr = Node->properties; attr; attr = attr->next) {
        if (!SameText(attr->name, Name))
            continue;
        // With an empty NamespaceURI only an attribute without namespace matches, so "href" alone
        // does not find "xlink:href".
        const bool sameNamespace =
            NamespaceURI.isEmpty() ? attr->ns == nullptr : attr->ns && SameText(attr->ns->href, NamespaceURI);
        if (sameNamespace)
            return attr;
    }
    return nullptr;
}

// Appends a text node holding Text literally; xmlAddChild may merge it into a text node
// before it and returns the node that holds it.
xmlNode* AppendText(xmlNode* Element, const QByteArray& Text)
{
    // xmlNewDocTextLen stores the bytes as they are, with no entity parsing, so "&amp;" stays five
    // characters of text.
    return xmlAddChild(Element, xmlNewDocTextLen(Element->doc, XmlChars(Text), static_cast<int>(Text.size())));
}

xmlNode* FirstChildOf(const xmlNode* Node)
{
    if (!Node)
        return nullptr;
    // The reference's own children field is not used: its children are those of the entity that
    // EntityOf finds, and none when it finds none.
    if (Node->type == XML_ENTITY_REF_NODE) {
        const xmlEntity* entity = EntityOf(Node);
        return entity ? entity->children : nullptr;
    }
    return Node->children;
}

} // namespace

TNodeType TXMLNode::NodeType() const
{
    // ntReserved answers both a null handle and any libxml2 node type not listed below.
    if (!FNode)
        return ntReserved;
    switch (FNode->type) {
    case XML_ELEMENT_NODE:
        return ntElement;
    case XML_ATTRIBUTE_NODE:
        return ntAttribute;
    case XML_TEXT_NODE:
        return ntText;
    case XML_CDATA_SECTION_NODE:
        return ntCData;
    case XML_ENTITY_REF_NODE:
        return ntEntityRef;
    case XML_ENTITY_NODE:
    case XML_ENTITY_DECL:
        return ntEntity;
    case XML_PI_NODE:
        return ntProcessingInstr;
    case XML_COMMENT_NODE:
        return ntComment;
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE:
        return ntDocument;
    case XML_DOCUMENT_TYPE_NODE:
    case XML_DTD_NODE:
        return ntDocType;
    case XML_DOCUMENT_FRAG_NODE:
        return ntDocFragment;
    case XML_NOTATION_NODE:
        return ntNotation;
    default:
        return ntReserved;
    }
}

QString TXMLNode::LocalName() const
{
    return IsElement(FNode) ? FromXml(FNode->name) : QString();
}

QUtf8StringView TXMLNode::LocalNameView() const
{
    return IsElement(FNode) ? QUtf8StringView(reinterpret_cast<const char*>(FNode->name)) : QUtf8StringView();
}

QString TXMLNode::NodeName() const
{
    // A null handle returns empty through ntReserved before FNode->name is read; the default case
    // gives entity references, processing instructions, doc types and other types the name field
    // as libxml2 stores it.
    switch (NodeType()) {
    case ntElement:
        return QualifiedName(FNode->ns, FNode->name);
    case ntText:
        return QStringLiteral("#text");
    case ntCData:
        return QStringLiteral("#cdata-section");
    case ntComment:
        return QStringLiteral("#comment");
    case ntDocument:
        return QStringLiteral("#document");
    case ntDocFragment:
        return QStringLiteral("#document-fragment");
    case ntReserved:
        return QString();
    default:
        return FromXml(FNode->name);
    }
}

QString TXMLNode::NamespaceURI() const
{
    return IsElement(FNode) && FNode->ns ? FromXml(FNode->ns->href) : QString();
}

QString TXMLNode::Prefix() const
{
    return IsElement(FNode) && FNode->ns ? FromXml(FNode->ns->prefix) : QString();
}

QString TXMLNode::Text() const
{
    // xmlNodeGetContent returns newly allocated text, with entity references expanded for
    // elements, and TakeXml takes it over.
    return FNode ? TakeXml(xmlNodeGetContent(FNode)) : QString();
}

void TXMLNode::SetText(const QString& Value)
{
    if (!FNode)
        return;
    const QByteArray text = ToXmlText(Value);
    if (IsElement(FNode)) {
        // A text node, not xmlNodeSetContent: that one would parse "&...;" as references.
        xmlFreeNodeList(FNode->children);
        FNode->children = FNode->last = nullptr;
        if (!text.isEmpty())
            AppendText(FNode, text);
    } else if (IsCharacterData(FNode)) {
        xmlNodeSetContent(FNode, XmlChars(text)); // stored literally for these node types
    }
}

bool TXMLNode::HasAttribute(const QString& Name, const QString& NamespaceURI) const
{
    return FindAttribute(FNode, Name, NamespaceURI) != nullptr;
}

QString TXMLNode::Attribute(const QString& Name, const QString& NamespaceURI) const
{
    const xmlAttr* attr = FindAttribute(FNode, Name, NamespaceURI);
    if (!attr)
        return QString();
    // The usual value is one text node: read it in place rather than through a copy.
    if (const xmlNode* text = attr->children; text && !text->next && text->type == XML_TEXT_NODE)
        return FromXml(text->content);
    // A value spread over several children (text and entity references) is joined with the
    // references expanded, through a copy.
    return TakeXml(xmlNodeGetContent(reinterpret_cast<const xmlNode*>(attr)));
}

QByteArray TXMLNode::AttributeUtf8(const QString& Name) const
{
    const xmlAttr* attr = FindAttribute(FNode, Name, QString());
    if (!attr)
        return QByteArray();
    if (const xmlNode* text = attr->children; text && !text->next && text->type == XML_TEXT_NODE)
        return QByteArray::fromRawData(reinterpret_cast<const char*>(text->content), xmlStrlen(text->content));
    // Made of several nodes (entity references): rare, so through the string form.
    return TakeXml(xmlNodeGetContent(reinterpret_cast<const xmlNode*>(attr))).toUtf8();
}

void TXMLNode::SetAttribute(const QString& QualifiedName, const QString& Value)
{
    if (!IsElement(FNode))
        return;
    const auto [prefix, local] = SplitQualifiedName(QualifiedName);
    // "xmlns" and "xmlns:p" go to DeclareNamespace and become nsDef entries, not attributes;
    // returning the void call simply ends the method.
    if (prefix.isEmpty() && local == "xmlns")
        return DeclareNamespace(QString(), Value);
    if (prefix == "xmlns")
        return DeclareNamespace(QString::fromUtf8(local), Value);
    xmlNs* ns = nullptr;
    if (!prefix.isEmpty()) {
        // The prefix is looked up from this element upward; an undeclared prefix raises instead of
        // being declared here.
        ns = xmlSearchNs(FNode->doc, FNode, XmlChars(prefix));
        if (!ns)
            throw EArgumentException(messages::XMLUndeclaredPrefix, QString::fromUtf8(prefix));
    }
    // xmlSetNsProp replaces the value of an attribute with this name and namespace when there is
    // one, and adds one otherwise.
    xmlSetNsProp(FNode, ns, XmlChars(local), XmlChars(ToXmlText(Value)));
}

void TXMLNode::RemoveAttribute(const QString& Name, const QString& NamespaceURI)
{
    if (xmlAttr* attr = FindAttribute(FNode, Name, NamespaceURI))
        xmlRemoveProp(attr);
}

int TXMLNode::AttributeCount() const
{
    // Only properties are counted, so namespace declarations are not included.
    int count = 0;
    if (IsElement(FNode))
        for (const xmlAttr* attr = FNode->properties; attr; attr = attr->next)
            ++count;
    return count;
}

std::vector<TXMLAttribute> TXMLNode::Attributes() const
{
    std::vector<TXMLAttribute> result;
    if (!IsElement(FNode))
        return result;
    // Each value is expanded through a copy from xmlNodeGetContent, even where Attribute would
    // read it in place.
    for (xmlAttr* attr = FNode->properties; attr; attr = attr->next)
        result.push_back({QualifiedName(attr->ns, attr->name), FromXml(attr->name),
                          attr->ns ? FromXml(attr->ns->href) : QString(),
                          TakeXml(xmlNodeGetContent(reinterpret_cast<xmlNode*>(attr)))});
    return result;
}

void TXMLNode::VisitAttributes(const TAttributeVisitor& Visit) const
{
    if (!IsElement(FNode))
        return;
    const auto view = [](const xmlChar* Text) {
        return Text ? QUtf8StringView(reinterpret_cast<const char*>(Text)) : QUtf8StringView();
    };
    // The views point into libxml2's strings or into a temporary copy, so a visitor must copy
    // whatever it keeps after the call.
    for (xmlAttr* attr = FNode->properties; attr; attr = attr->next) {
        const QUtf8StringView uri = attr->ns ? view(attr->ns->href) : QUtf8StringView();
        // The usual value is one text node: read it in place rather than through a copy.
        if (const xmlNode* text = attr->children; text && !text->next && text->type == XML_TEXT_NODE) {
            Visit(view(attr->name), uri, view(text->content));
            continue;
        }
        // A value made of several nodes is copied once, and the unique_ptr frees the copy after
        // Visit returns, even when Visit throws.
        const auto release = [](xmlChar* Text) { xmlFree(Text); };
        const std::unique_ptr<xmlChar, decltype(release)> value(xmlNodeGetContent(reinterpret_cast<xmlNode*>(attr)),
                                                                release);
        Visit(view(attr->name), uri, view(value.get()));
    }
}

QString TXMLNode::FindNamespaceURI(const QString& Prefix) const
{
    // The document node has no namespace scope and answers empty; any other node searches from
    // itself up through its ancestors.
    if (!FNode || FNode->type == XML_DOCUMENT_NODE)
        return QString();
    const QByteArray prefix = Prefix.toUtf8();
    // An empty Prefix passes nullptr, which xmlSearchNs takes as a request for the default
    // namespace.
    const xmlNs* ns = xmlSearchNs(FNode->doc, FNode, Prefix.isEmpty() ? nullptr : XmlChars(prefix));
    return ns ? FromXml(ns->href) : QString();
}

void TXMLNode::DeclareNamespace(const QString& Prefix, const QString& URI)
{
    if (!IsElement(FNode))
        return;
    const QByteArray prefix = Prefix.toUtf8();
    const QByteArray uri = URI.toUtf8();
    // "xml" and "xmlns" are bound by the Namespaces recommendation and cannot be declared.
    if (!Prefix.isEmpty() &&
        (xmlValidateNCName(XmlChars(prefix), 0) != 0 || prefix == "xml" || prefix == "xmlns"))
        throw EArgumentException(messages::XMLInvalidName, Prefix);
    // The key is nullptr for the default namespace, so xmlStrEqual below matches the declaration
    // that has no prefix.
    const xmlChar* key = Prefix.isEmpty() ? nullptr : XmlChars(prefix);
    // Only declarations on this element are checked; the same prefix declared on an ancestor is
    // shadowed by the new one, not rejected.
    for (const xmlNs* ns = FNode->nsDef; ns; ns = ns->next) {
        if (!xmlStrEqual(ns->prefix, key))
            continue;
        if (!xmlStrEqual(ns->href, XmlChars(uri)))
            throw EArgumentException(messages::XMLPrefixRedeclared,
                                     Prefix.isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + Prefix,
                                     FromXml(ns->href));
        // The prefix is already declared here for the same URI, so nothing is added.
        return;
    }
    xmlNs* ns = xmlNewNs(FNode, XmlChars(uri), key);
    // Only an element with no namespace moves into the new default namespace; an empty URI
    // (xmlns="") is declared but leaves the element without one.
    if (Prefix.isEmpty() && !FNode->ns && !URI.isEmpty())
        xmlSetNs(FNode, ns);
}

TXMLNode TXMLNode::FirstChild() const
{
    return TXMLNode(FirstChildOf(FNode));
}

TXMLNode TXMLNode::NextSibling() const
{
    return TXMLNode(FNode ? FNode->next : nullptr);
}

TXMLNode TXMLNode::Parent() const
{
    return TXMLNode(FNode ? FNode->parent : nullptr);
}

std::vector<TXMLNode> TXMLNode::ChildNodes() const
{
    std::vector<TXMLNode> result;
    for (xmlNode* child = FirstChildOf(FNode); child; child = child->next)
        result.emplace_back(child);
    return result;
}

TXMLNode TXMLNode::FindChild(const QString& Name) const
{
    TXMLNode found;
    // Single-item spans over Name and found make FindChild a FindChildren call with one name.
    FindChildren(std::span(&Name, 1), std::span(&found, 1));
    return found;
}

void TXMLNode::FindChildren(std::span<const QString> Names, std::span<TXMLNode> Found) const
{
    // missing counts the names still unmatched, and the walk stops once it reaches zero. Found's
    // slots must start null: a non-null slot is never overwritten, yet it still counts in missing,
    // so the walk runs to the last child.
    std::size_t missing = Names.size();
    for (xmlNode* child = FirstChildOf(FNode); child && missing > 0; child = child->next) {
        // An element without prefix compares its name in place, and text between
        // elements ("#text") never matches a name without "#": readers look for title
        // and desc among every child of every element.
        const bool plain = child->type == XML_ELEMENT_NODE && !(child->ns && child->ns->prefix);
        const bool text = child->type == XML_TEXT_NODE;
        QString name;
        // Only prefixed elements and node types other than element or text build the NodeName
        // string, e.g. "svg:title" or "#comment".
        if (!plain && !text)
            name = TXMLNode(child).NodeName();
        for (std::size_t i = 0; i < Names.size(); ++i) {
            // A filled slot is skipped, so each name keeps its first match in document order; a
            // name listed twice fills both slots from the same child.
            if (!Found[i].IsNull())
                continue;
            const bool same = plain ? SameText(child->name, Names[i])
                                    : text ? Names[i] == u"#text" : name == Names[i];
            if (same) {
                Found[i] = TXMLNode(child);
                --missing;
            }
        }
    }
}

TXMLNode TXMLNode::AddChild(const QString& Name, const QString& NamespaceURI)
{
    if (!IsElement(FNode))
        return {};
    const auto [prefix, local] = SplitQualifiedName(Name);
    // A prefix needs a URI to bind to: "p:name" with an empty NamespaceURI raises.
    if (!prefix.isEmpty() && NamespaceURI.isEmpty())
        throw EArgumentException(messages::XMLUndeclaredPrefix, QString::fromUtf8(prefix));
    const QByteArray uri = NamespaceURI.toUtf8();
    // The child is created without namespace and linked first, so the prefix search from the child
    // walks up through its new parent.
    xmlNode* child = xmlNewDocNode(FNode->doc, nullptr, XmlChars(local), nullptr);
    xmlAddChild(FNode, child);
    xmlNs* ns = nullptr;
    if (!prefix.isEmpty()) {
        ns = xmlSearchNs(FNode->doc, child, XmlChars(prefix));
        // A prefix bound in scope to the same URI is reused; an unbound prefix, or one bound to
        // another URI, is declared on the child, which shadows the outer binding.
        if (!ns || !xmlStrEqual(ns->href, XmlChars(uri)))
            ns = xmlNewNs(child, XmlChars(uri), XmlChars(prefix));
    } else {
        // An unprefixed name takes the default namespace in scope; where that is not the
        // wanted one (or the wanted one is none), the child declares its own.
        xmlNs* inScope = xmlSearchNs(FNode->doc, FNode, nullptr);
        // No default namespace in scope counts as the empty URI. Example: with a parent whose
        // default namespace is U and an empty NamespaceURI, the URIs differ, so the child declares
        // xmlns="" and gets no namespace.
        const xmlChar* inScopeURI = inScope && inScope->href ? inScope->href : reinterpret_cast<const xmlChar*>("");
        // Equal URIs: the in-scope default is reused, or no namespace is set when both are empty.
        if (xmlStrEqual(inScopeURI, XmlChars(uri)))
            ns = NamespaceURI.isEmpty() ? nullptr : inScope;
        else {
            ns = xmlNewNs(child, XmlChars(uri), nullptr);
            if (NamespaceURI.isEmpty())
                ns = nullptr; // xmlns="" undeclares the default namespace
        }
    }
    xmlSetNs(child, ns);
    return TXMLNode(child);
}

TXMLNode TXMLNode::AddText(const QString& Value)
{
    if (!IsElement(FNode))
        return {};
    // The returned node can be an earlier text node that absorbed Value, not a new one.
    return TXMLNode(AppendText(FNode, ToXmlText(Value)));
}

void TXMLNode::RemoveChild(TXMLNode Child)
{
    // Only a direct child is removed, so a node from elsewhere is ignored; nothing is removed
    // under an entity reference, whose content belongs to the entity and is shared by all its
    // references.
    if (!FNode || Child.IsNull() || Child.FNode->parent != FNode || FNode->type == XML_ENTITY_REF_NODE)
        return;
    // Unlinking first takes the node out of its parent's child list, so no list is left pointing
    // at freed memory.
    xmlUnlinkNode(Child.FNode);
    xmlFreeNode(Child.FNode);
}

QString TXMLNode::OuterXML() const
{
    if (!IsElement(FNode))
        return {};
    // A copy in a document of its own declares on its root the namespaces it takes from
    // outside (libxml2 reconciles them while copying).
    const std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> document(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")),
                                                            &xmlFreeDoc);
    // Deep copy (1 means recursive) into a separate document, so the source tree is left
    // unchanged.
    xmlNode* copy = document ? xmlDocCopyNode(FNode, document.get(), 1) : nullptr;
    if (!copy)
        throw std::bad_alloc();
    xmlDocSetRootElement(document.get(), copy);
    const std::unique_ptr<xmlBuffer, void (*)(xmlBuffer*)> buffer(xmlBufferCreate(), &xmlBufferFree);
    // Level 0 and format 0: no indentation is added, and text nodes are written as they are in the
    // tree.
    if (!buffer || xmlNodeDump(buffer.get(), document.get(), copy, 0, 0) < 0)
        throw std::bad_alloc();
    // The buffer holds UTF-8; the document and buffer are freed by their unique_ptrs when this
    // returns.
    return QString::fromUtf8(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                             xmlBufferLength(buffer.get()));
}

void TXMLNode::CopyContent(TXMLNode Source)
{
    if (!IsElement(FNode) || !IsElement(Source.FNode))
        return;
    // Source's declarations come first, added only where this scope lacks the prefix or binds it
    // to another URI, so the attributes and children copied next can find them.
    for (const xmlNs* ns = Source.FNode->nsDef; ns; ns = ns->next) {
        const xmlNs* inScope = xmlSearchNs(FNode->doc, FNode, ns->prefix);
        if (!inScope || !xmlStrEqual(inScope->href, ns->href))
            xmlNewNs(FNode, ns->href, ns->prefix);
    }
    for (const xmlAttr* attr = Source.FNode->properties; attr; attr = attr->next) {
        xmlNs* ns = nullptr;
        if (attr->ns) {
            // Namespaces are matched by URI, not prefix: an in-scope declaration of the same URI
            // under any prefix is reused.
            ns = xmlSearchNsByHref(FNode->doc, FNode, attr->ns->href);
            if (!ns)
                ns = xmlNewNs(FNode, attr->ns->href, attr->ns->prefix);
        }
        // The value's nodes are joined into one string; a null result becomes "" below, so an
        // empty attribute is still copied.
        const std::unique_ptr<xmlChar, void (*)(void*)> value(xmlNodeListGetString(attr->doc, attr->children, 1),
                                                              xmlFree);
        xmlSetNsProp(FNode, ns, attr->name, value ? value.get() : reinterpret_cast<const xmlChar*>(""));
    }
    for (xmlNode* child = Source.FNode->children; child; child = child->next) {
        // Each child is deep-copied into this element's document, so Source may belong to another
        // document and is never changed.
        xmlNode* copy = xmlDocCopyNode(child, FNode->doc, 1);
        if (!copy)
            throw std::bad_alloc();
        xmlAddChild(FNode, copy);
        // The copy declared the namespaces it found outside itself; those in scope here go
        // (option 1 removes redundant declarations: libxml2 keeps its name private).
        if (copy->type == XML_ELEMENT_NODE)
            xmlDOMWrapReconcileNamespaces(nullptr, copy, 1);
    }
}

bool TXMLNode::IsInternalEntity() const
{
    if (!FNode || FNode->type != XML_ENTITY_REF_NODE)
        return false;
    const xmlEntity* entity = EntityOf(FNode);
    // Only an internal general entity counts; references to external, predefined or unresolved
    // entities answer false.
    return entity && entity->etype == XML_INTERNAL_GENERAL_ENTITY;
}

std::vector<TXMLNode> TXMLNode::EntityNodes() const
{
    // ChildNodes goes through FirstChildOf, which on an entity reference lists the entity's shared
    // replacement content.
    return IsInternalEntity() ? ChildNodes() : std::vector<TXMLNode>();
}

} // namespace velk
