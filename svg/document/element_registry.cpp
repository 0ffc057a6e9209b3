/*
 * Builds the element class table on the first call of SVGElementClasses by running
 * RegisterSVGElementClasses over an empty table, where each Register call stores a class reference
 * and a factory in the slot of its element type. Lookup by class name scans that table in type
 * order, then the shared-tag classes, which have no type slot. GetSVGElementClass raises when both
 * scans miss. CreateSVGElement reads the table by type and gives null for a slot no call filled.
 */
#include "svg/document/element_registry.h"

#include "svg/document/document.h"
#include "svg/masking/clip_path.h"
#include "svg/paint_servers/gradient.h"
#include "svg/paint_servers/pattern.h"
#include "svg/image/image.h"
#include "svg/painting/marker.h"
#include "svg/shapes/basic_shapes.h"
#include "svg/shapes/path_element.h"
#include "svg/structure/anchor.h"
#include "svg/structure/defs.h"
#include "svg/structure/group.h"
#include "svg/structure/metadata.h"
#include "svg/structure/switch.h"
#include "svg/structure/symbol.h"
#include "svg/structure/use.h"
#include "svg/text/text.h"
#include "svg/text/text_anchor.h"
#include "svg/text/text_path.h"
#include "svg/text/text_ref.h"
#include "svg/text/text_span.h"

#include <array>

namespace velk {

namespace {

template <typename T>
void Register(TSVGElementClasses& Classes, TSVGElementType Type)
{
    // The slot comes from the type's value, so registering a type twice keeps the later class;
    // slots no call fills stay value-initialised with a null Info, which the entry's bool test
    // reads as no class.
    Classes[static_cast<std::size_t>(Type)] = TSVGElementClass{&T::StaticClass(), &CreateSVGElement<T>};
}

// The element classes that exist; each element family adds its lines here.
void RegisterSVGElementClasses(TSVGElementClasses& Classes)
{
    Register<TSVGDocument>(Classes, etDoc);
    Register<TSVGGroup>(Classes, etGroup);
    Register<TSVGDefs>(Classes, etDefs);
    Register<TSVGUse>(Classes, etUse);
    Register<TSVGSwitch>(Classes, etSwitch);
    Register<TSVGCircle>(Classes, etCircle);
    Register<TSVGEllipse>(Classes, etEllipse);
    Register<TSVGRectangle>(Classes, etRectangle);
    Register<TSVGLine>(Classes, etLine);
    Register<TSVGPolyline>(Classes, etPolyline);
    Register<TSVGPolygon>(Classes, etPolygon);
    Register<TSVGPath>(Classes, etPath);
    Register<TSVGSymbol>(Classes, etSymbol);
    Register<TSVGAnchor>(Classes, etAnchor);
    Register<TSVGClipPath>(Classes, etClipPath);
    Register<TSVGLinearGradient>(Classes, etLinearGradient);
    Register<TSVGRadialGradient>(Classes, etRadialGradient);
    Register<TSVGGradientStop>(Classes, etGradientStop);
    Register<TSVGPattern>(Classes, etPattern);
    Register<TSVGImage>(Classes, etImage);
    Register<TSVGMetadata>(Classes, etMetadata);
    Register<TSVGScript>(Classes, etScript);
    Register<TSVGMarker>(Classes, etMarker);
    Register<TSVGText>(Classes, etText);
    Register<TSVGTextSpan>(Classes, etTSpan);
    Register<TSVGTextRef>(Classes, etTRef);
    Register<TSVGTextPath>(Classes, etTextPath);
}

} // namespace

const TSVGElementClasses& SVGElementClasses()
{
    // A function-local static set by a lambda, so the table is built on the first call only, and
    // the language makes that first initialisation thread-safe.
    static const TSVGElementClasses classes = [] {
        TSVGElementClasses table{};
        RegisterSVGElementClasses(table);
        return table;
    }();
    return classes;
}

// Classes that share their tag with another class: made by the element that holds them
// (an a inside text is a TSVGTextAnchor), found here by their class names only.
const std::array<TSVGElementClass, 1>& SharedTagClasses()
{
    static const std::array<TSVGElementClass, 1> classes{
        TSVGElementClass{&TSVGTextAnchor::StaticClass(), &CreateSVGElement<TSVGTextAnchor>}};
    return classes;
}

const TSVGElementClass* FindSVGElementClass(QStringView ClassName)
{
    // Empty slots fail the entry's bool test and are skipped before their null Info is read.
    for (const TSVGElementClass& entry : SVGElementClasses())
        if (entry && entry.Info->Name() == ClassName)
            return &entry;
    // Searched only after the type table, so a class in a type slot wins over a shared-tag class
    // of the same name.
    for (const TSVGElementClass& entry : SharedTagClasses())
        if (entry.Info->Name() == ClassName)
            return &entry;
    return nullptr;
}

const TSVGElementClass& GetSVGElementClass(QStringView ClassName)
{
    if (const TSVGElementClass* entry = FindSVGElementClass(ClassName))
        return *entry;
    throw EClassNotFound(messages::ClassNotFound, ClassName.toString());
}

std::unique_ptr<TSVGElement> CreateSVGElement(TSVGElementType Type, TSVGDocument* aOwner)
{
    // Type indexes the array unchecked, so it must be below SVGElementTypeCount.
    const TSVGElementClass& entry = SVGElementClasses()[static_cast<std::size_t>(Type)];
    return entry ? entry.Create(aOwner) : nullptr;
}

} // namespace velk
