#pragma once
// TSVGMetadata and TSVGScript: the metadata and script elements, kept as the XML they
// were read from (tag, attributes and content) and written back as it was. Neither is
// drawn, and scripts are never run.
//
//   <metadata><rdf:RDF>...</rdf:RDF></metadata>   <!-- XML() holds the whole element -->

#include "svg/core/element.h"

namespace velk {

class TSVGMetadata : public TSVGElement {
public:
    static const TClassInfo& StaticClass();
    const TClassInfo& ClassInfo() const override { return StaticClass(); }

    using TSVGElement::TSVGElement;

    std::unique_ptr<TSVGElement> Create(TSVGDocument* aOwner) const override;
    TSVGElementType SVGType() const override { return etMetadata; }
    // The content lives in the XML text, not in child elements.
    TSVGElementTypes ChildSVGTypes() const override { return {}; }

    // The element as XML text (TXMLNode::OuterXML of the node read), "" for none.
    const QString& XML() const { return FXML; }
    void SetXML(const QString& Value);

    // Also the XML text.
    void AssignProperties(const TPersistent* Source) override;
    // Also the XML text.
    void Clear() override;

protected:
    // The element's attributes, then the whole node as the XML text.
    void ReadAttributes(TXMLNode Node) override;
    // The element's attributes, then the attributes and content of the XML text's root
    // element (parsed again; a text that does not parse raises EXMLParseError).
    void WriteAttributes(TXMLNode Node) override;

private:
    QString FXML;
};

class TSVGScript : public TSVGMetadata {
public:
    static const TClassInfo& StaticClass();
    const TClassInfo& ClassInfo() const override { return StaticClass(); }

    using TSVGMetadata::TSVGMetadata;

    std::unique_ptr<TSVGElement> Create(TSVGDocument* aOwner) const override;
    TSVGElementType SVGType() const override { return etScript; }
};

} // namespace velk
