#pragma once
// TSVGTextPath: the textPath element. Its characters, and those of its tspan and tref
// children, run along the outline of the path element its xlink:href names: each
// cluster's middle on its point of the path (through the path's own transform), turned
// to the path's direction there, by the advances the glyph layout shapes them with.
//
//   <textPath xlink:href="#curve" startOffset="50%" text-anchor="middle">   centred on
//   the middle of the curve; a tspan's dx moves along it, dy away from it, an absolute
//   x restarts at that distance; clusters off either end get no glyph.
//
// The run is a text chunk of its own, so text after the textPath starts a new one, where
// the path text ends. A textPath whose href is missing or names anything but a path
// draws nothing (and takes no room), as SVG renderers do. Like SVG 1.1's textPath it has
// no position lists of its own: x, y, dx, dy and rotate on it are not read; the text
// parent's lists still apply to its characters.

#include "svg/text/custom_text.h"
#include "svg/values/keywords.h"

#include <memory>

namespace velk {

class TSVGPath;
class TSVGPathWalk;

class TSVGTextPath : public TSVGCustomTextContentChild {
public:
    static const TClassInfo& StaticClass();
    const TClassInfo& ClassInfo() const override { return StaticClass(); }

    explicit TSVGTextPath(TSVGDocument* aOwner = nullptr);
    ~TSVGTextPath() override;

    std::unique_ptr<TSVGElement> Create(TSVGDocument* aOwner) const override;
    TSVGElementType SVGType() const override { return etTextPath; }
    TSVGElementTypes ChildSVGTypes() const override;

    // From a textPath also the reference, start offset, method and spacing.
    void AssignProperties(const TPersistent* Source) override;
    // Also no reference, start offset 0, method align, spacing exact.
    void Clear() override;
    // After the cascade: listens to a path read after this element.
    void ApplyStyles() override;

    // The ID of the path, without "#".
    const QString& Reference() const { return FReference; }
    void SetReference(const QString& Value);
    // Where along the path the text starts; a percentage is of the path's length.
    TSVGLength& StartOffset() const { return *FStartOffset; }
    void SetStartOffset(const TSVGLength& Value);
    // Kept and written back; the placement is align and exact whatever they say.
    TSVGTextPathMethod Method() const { return FMethod; }
    void SetMethod(TSVGTextPathMethod Value);
    TSVGTextPathSpacing Spacing() const { return FSpacing; }
    void SetSpacing(TSVGTextPathSpacing Value);

    // The path element Reference names; nil without one or for any other element.
    TSVGPath* GetPath() const;

    // The own and the children's characters as one chunk placed along the path (or none
    // without a path), and an empty chunk after it, where the text after it begins.
    void BuildTextChunks(TSVGTextChunks& Chunks) override;

    // A change of the path lays the text out again; its destruction drops the link.
    void ElementNotification(TSVGElement* Sender, int Flag) override;

protected:
    // The text element's attributes without the position lists; then xlink:href (or
    // href), startOffset, method and spacing (an empty or unknown keyword keeps the
    // value).
    void ReadAttributes(TXMLNode Node) override;
    // xlink:href when there is a reference; startOffset unless a compact export and 0;
    // method and spacing unless a compact export and the default.
    void WriteAttributes(TXMLNode Node) override;

private:
    // Listens to the element Reference names now (and no longer to the one before).
    void ListenToReference();
    // Places Run, the characters of this element and its children, along Walk.
    void PlaceChars(TSVGTextChunk& Run, const TSVGPathWalk& Walk);

    QString FReference;
    std::unique_ptr<TSVGLength> FStartOffset;
    TSVGTextPathMethod FMethod = tpmAlign;
    TSVGTextPathSpacing FSpacing = tpsExact;
    // The element listened to: only the notification link.
    TSVGElement* FListened = nullptr;
    // The length of the path as last laid out along: the start offset's 100 %.
    double FPathLength = 0;
};

} // namespace velk
