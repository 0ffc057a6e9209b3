/*
 * Writes a length as an attribute through SVGWriteAttribute, asking it to skip the attribute when
 * OmitZero holds and raw is 0.
 */
#include "svg/values/length_attribute.h"

#include "svg/values/length_syntax.h"
#include "svg/values/xml_attributes.h"

namespace velk {

bool SVGWriteLengthAttribute(TXMLNode Node, const QString& Name, const TSVGLength& Length, QStringView FormatStr,
                             bool OmitZero)
{
    return SVGWriteAttribute(Node, Name, SVGLengthToStr(Length, FormatStr), OmitZero && Length.Raw() == 0);
}

} // namespace velk
