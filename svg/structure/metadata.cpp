/*
 * Keeps a metadata element, and through the subclass a script element, as the XML text of the node
 * it was read from, and writes that text back when saving. ReadAttributes stores the node's whole
 * outer XML after the base attributes are read. WriteAttributes parses the text again and copies
 * its root element's attributes and content into the output node. AssignProperties and Clear go
 * through SetXML, so a copy or reset that alters the text also notifies.
 */
#include "svg/structure/metadata.h"

#include "platform/xml/document.h"

namespace velk {

const TClassInfo& TSVGMetadata::StaticClass()
{
    static const TClassInfo info(
        QStringLiteral("TSVGMetadata"), &TSVGElement::StaticClass(), &CreateInstance<TSVGMetadata>,
        TPublished<TSVGMetadata>().String(QStringLiteral("XML"), &TSVGMetadata::XML, &TSVGMetadata::SetXML).Take());
    return info;
}

std::unique_ptr<TSVGElement> TSVGMetadata::Create(TSVGDocument* aOwner) const
{
    return std::make_unique<TSVGMetadata>(aOwner);
}

void TSVGMetadata::SetXML(const QString& Value)
{
    // An unchanged text raises no change notification.
    if (Value == FXML)
        return;
    FXML = Value;
    Changed();
}

void TSVGMetadata::AssignProperties(const TPersistent* Source)
{
    // Self-assignment and sources of other classes leave the text alone; the base properties are
    // still assigned.
    if (const auto* source = dynamic_cast<const TSVGMetadata*>(Source); source && source != this)
        SetXML(source->FXML);
    TSVGElement::AssignProperties(Source);
}

void TSVGMetadata::Clear()
{
    SetXML(QString());
    TSVGElement::Clear();
}

void TSVGMetadata::ReadAttributes(TXMLNode Node)
{
    TSVGElement::ReadAttributes(Node);
    // Assigned directly rather than through SetXML, so reading raises no change notification.
    FXML = Node.OuterXML();
}

void TSVGMetadata::WriteAttributes(TXMLNode Node)
{
    TSVGElement::WriteAttributes(Node);
    // With no text, only the base attributes are written and nothing is parsed.
    if (FXML.isEmpty())
        return;
    const TXMLDocument xml = TXMLDocument::LoadFromBytes(FXML.toUtf8());
    Node.CopyContent(xml.DocumentElement());
}

const TClassInfo& TSVGScript::StaticClass()
{
    static const TClassInfo info(QStringLiteral("TSVGScript"), &TSVGMetadata::StaticClass(),
                                 &CreateInstance<TSVGScript>);
    return info;
}

std::unique_ptr<TSVGElement> TSVGScript::Create(TSVGDocument* aOwner) const
{
    return std::make_unique<TSVGScript>(aOwner);
}

} // namespace velk
