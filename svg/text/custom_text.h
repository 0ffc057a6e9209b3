#pragma once
// TSVGCustomText: the base of the text elements (text, tspan, tref, textPath). It holds
// the element's own character data as read, the per-character position lists x, y, dx,
// dy (lengths) and rotate (degrees), and the xml:space mode; it turns its characters into
// the chunks the glyph layout places (BuildTextChunks), and draws the glyph outlines the
// layout put into its shape. The layout itself runs in the text root (TSVGText) once per
// change of the root or of any element inside it.
//
// Child nodes are kept in document order: a text node before any element child is the
// element's own text; every later text node becomes an anonymous span (a TSVGTextSpan
// that is written back as the text node it was), so <text><tspan>A</tspan>B</text>
// draws "AB".
//
//   text x="10 20 30" holding "abcde"   GetXAt(1) = 20, IsXSpecifiedAt(3) = false

#include "graphics/backend/glyph_runs.h"
#include "svg/core/graphic_element.h"
#include "svg/text/text_chunks.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

namespace velk {

class TSVGText;

// xml:space: default collapses white space, preserve keeps every character (newlines
// and tabs as spaces); an element without the attribute takes its text parent's mode.
enum TSVGXMLSpace : std::uint8_t { xsInherit, xsDefault, xsPreserve };

class TSVGCustomText : public TSVGGraphicElement {
public:
    static const TClassInfo& StaticClass();
    const TClassInfo& ClassInfo() const override { return StaticClass(); }

    explicit TSVGCustomText(TSVGDocument* aOwner = nullptr);
    ~TSVGCustomText() override;

    // From a text element also its text, lists and xml:space; then the graphic element's.
    void AssignProperties(const TPersistent* Source) override;
    // Also no text, empty lists, xml:space inherited.
    void Clear() override;
    // What the published properties leave out (text_streaming.cpp): "XMLSpace",
    // "TextLength" (the length whole: raw number, percent flag, unit), "LengthAdjust"
    // and "UnicodeBidi", each when given; then the graphic element's.
    void DefineProperties(TFiler& Filer) override;

    // --- Character data and lists ---

    // The element's own character data as read (white space untouched: the layout
    // applies xml:space, so that writing back keeps the author's text).
    virtual QString GetText() const { return FText; }
    void SetText(const QString& Value);
    QString Text() const { return GetText(); }
    TSVGXMLSpace XMLSpace() const { return FXMLSpace; }
    void SetXMLSpace(TSVGXMLSpace Value);
    // The mode that applies: the own one, else the text parent's, else default.
    bool PreservesSpace() const;

    // The lists as the author wrote them (lengths keep their units).
    TSVGLengths& XList() const { return *FXList; }
    TSVGLengths& YList() const { return *FYList; }
    TSVGLengths& DXList() const { return *FDXList; }
    TSVGLengths& DYList() const { return *FDYList; }
    const QList<float>& Rotate() const { return FRotate; }
    void SetRotate(const QList<float>& Value);
    // The lists as attribute text, numbers formatted with NumberFormat; setting parses.
    QString XStr() const;
    QString YStr() const;
    QString DXStr() const;
    QString DYStr() const;
    QString RotateStr() const;
    void SetXStr(const QString& Value);
    void SetYStr(const QString& Value);
    void SetDXStr(const QString& Value);
    void SetDYStr(const QString& Value);
    void SetRotateStr(const QString& Value);

    // textLength: the advance the element's characters (its descendants' included) are
    // spread to, with the space between them (or, for lengthAdjust spacingAndGlyphs, by
    // stretching the glyphs); none when not given.
    bool HasTextLength() const { return FTextLength != nullptr; }
    // lengthAdjust="spacingAndGlyphs": the glyphs are stretched too.
    bool StretchesGlyphs() const { return FLengthAdjust.trimmed() == u"spacingAndGlyphs"; }
    // unicode-bidi="bidi-override" on the element or a text ancestor: characters are
    // laid out in the direction property's order, not by the bidirectional algorithm.
    bool BidiOverride() const;

    // A length in user units: percentages of the nearest view box's width (Horizontal)
    // or height, other units through the element's unit factors.
    float ResolveLength(const TSVGLength& Length, bool Horizontal) const;

    // In user units (percentages of the nearest view box's width); 0 without one.
    float TextLength() const { return FTextLength ? ResolveLength(*FTextLength, !IsVerticalText()) : 0; }

    // The first x (y) of the list in user units when there is one, else the graphic
    // element's; setting writes the first entry.
    float GetX() const override;
    float GetY() const override;
    void SetX(float Value) override;
    void SetY(float Value) override;

    // --- Per-character values ---
    //
    // Index is a character of the element's laid-out text (own text first, then the
    // children's, depth first). A list shorter than the text leaves the later
    // characters to the text parent's list at their position there; rotate repeats its
    // last value. Percentages are of the nearest view box's width (x, dx) or height.
    // Valid for the positions of the last chunk building (BuildTextChunks).

    virtual float GetXAt(int Index) const;
    virtual float GetYAt(int Index) const;
    virtual float GetDXAt(int Index) const;
    virtual float GetDYAt(int Index) const;
    virtual float GetRotateAt(int Index) const;
    virtual bool IsXSpecifiedAt(int Index) const;
    virtual bool IsYSpecifiedAt(int Index) const;
    // Whether the character advances the pen without a glyph (textPath beyond its ends).
    virtual bool IsClippedAt(int Index) const;

    // --- Chunks ---

    // The own characters as laid out (xml:space applied), set by the root before the
    // chunks are built.
    const QString& LayoutText() const { return FLayoutText; }
    // Appends the own characters to Chunks (a character with its own x, or y in
    // vertical text, starts a new chunk), then BuildChildChunks.
    virtual void BuildTextChunks(TSVGTextChunks& Chunks);
    // BuildTextChunks of every text child, in order.
    virtual void BuildChildChunks(TSVGTextChunks& Chunks);
    // Appends the characters Text[From, To) of the own layout text to Chunks as the
    // element's characters at those indices: the step BuildTextChunks repeats, for the
    // overrides that build their own.
    void AppendChars(TSVGTextChunks& Chunks, int From, int To);

    // The text root this element belongs to (itself for a text element), or nil.
    TSVGText* TextRoot() const;
    // The parent when it is a text element, else nil.
    TSVGCustomText* TextParent() const;
    // Whether text runs top to bottom (writing-mode tb, tb-rl): the root's mode.
    bool IsVerticalText() const;

    // --- Geometry ---

    // The glyph outlines of the element and its text descendants (laid out first when
    // needed); an element without glyphs gives the empty rectangle at its position.
    TRectF GetBoundsRect() const override;
    TRectF GetBoundsRect(const TMatrix& aMatrix) const override;
    // The cells of the whole text's characters (the root's): from ascent to descent of
    // their fonts, along their advances. Paint servers in objectBoundingBox units span
    // the text as SVG says, not the ink of its glyphs.
    TRectF ObjectBoundingBox() override;

protected:
    // x, y, dx, dy, rotate and xml:space after the graphic element's attributes.
    void ReadAttributes(TXMLNode Node) override;
    // The graphic element's attributes, the lists as read, xml:space when given.
    void WriteAttributes(TXMLNode Node) override;
    // A text node before any element child becomes the own text, a later one an
    // anonymous span; tspan (and in a text element tref and textPath) by the class
    // table; anything else as the graphic element.
    int CreateChildElement(TXMLNode Node) override;
    // The own text as a text node (an empty one too, so that the writer does not indent
    // inside text), then the children (an anonymous span as its text node, the others by
    // their tag names).
    void WriteChildren(TXMLNode Node) override;
    // Also marks the root for a new layout and tells the trefs that show this text.
    void Changed() override;
    // The glyph outlines, laid out by the root first when anything changed.
    TVelkGPPath& GetShape() override;
    // Always smoothed: shape-rendering is about shapes, and glyph outlines are text to SVG.
    std::uint8_t SmoothingMode() override { return ShapeRenderingToSmoothingMode(srnGeometricPrecision); }
    // The glyphs from their runs where DrawsGlyphRuns allows it, else the outlines.
    bool DrawShape(const TMatrix& M, TVelkGPCanvas& Canvas, const TRectF& aRect) override;
    // The children, then the element's line-through, which crosses their glyphs too.
    void DrawChildren(const TMatrix& M, TVelkGPCanvas& Canvas, const TRectF& aRect) override;
    // Whether Type may be created as a child here (tspan everywhere; tref and textPath
    // where ChildSVGTypes allows them).
    bool AcceptsChildTag(TSVGElementType Type) const { return ChildSVGTypes().Contains(Type); }

private:
    friend class TSVGText;
    // Whether the glyphs are painted from their runs rather than by filling the shape:
    // text of a document without a stroke (a stroke follows the outlines). The document's
    // fill-text mode paints them with Qt's text drawing (its glyph cache puts baselines on
    // whole pixels); otherwise the document's glyph sprites paint them as their outlines
    // would be filled, once rasterised.
    bool DrawsGlyphRuns(const TVelkGPCanvas& Canvas) const;

    // The value at Index of List, or the parent's at the mapped index, or 0.
    using TListField = std::unique_ptr<TSVGLengths> TSVGCustomText::*;
    float LengthAt(TListField List, int Index, bool Horizontal) const;
    bool SpecifiedAt(TListField List, int Index) const;
    void ParseList(TSVGLengths& List, const QString& Value);
    QString ListStr(const TSVGLengths& List) const;
    // Whether the list is written: a compact export leaves out a single 0.
    bool WritesList(const TSVGLengths& List) const;

    QString FText;
    std::unique_ptr<TSVGLengths> FXList;
    std::unique_ptr<TSVGLengths> FYList;
    std::unique_ptr<TSVGLengths> FDXList;
    std::unique_ptr<TSVGLengths> FDYList;
    QList<float> FRotate;
    std::unique_ptr<TSVGLength> FTextLength;
    QString FLengthAdjust;
    // The unicode-bidi attribute as read (the style cascade does not know it).
    QString FUnicodeBidi;
    // The line-through of a decoration owner, filled after the children; made by the
    // root's layout for the elements that have one.
    std::unique_ptr<TVelkGPPath> FLineThrough;
    // The glyphs of the element's outline again as glyph runs, which a paint draws
    // from (see DrawsGlyphRuns), and the underline
    // and overline, which are then filled beside them. Made by the root's layout.
    std::unique_ptr<TVelkGPGlyphRuns> FGlyphRuns;
    std::unique_ptr<TVelkGPPath> FDecorations;
    // Layout state, set by the root while it builds the chunks.
    QString FLayoutText;
    // Characters laid out so far (own and descendants'), and the parent's count when
    // this element began: this element's index i is i + FParentStart in the parent.
    int FCharCount = 0;
    int FParentStart = 0;
    // Set while telling listeners, so that references in a cycle end.
    bool FNotifying = false;
    TSVGXMLSpace FXMLSpace = xsInherit;
};

// The tspan, tref and textPath elements: text inside a text element. Their writing mode
// is the parent's (a text chunk flows one way).
class TSVGCustomTextContentChild : public TSVGCustomText {
public:
    static const TClassInfo& StaticClass();
    const TClassInfo& ClassInfo() const override { return StaticClass(); }

    using TSVGCustomText::TSVGCustomText;

    TSVGWritingMode GetWritingMode() const override;

protected:
    // A transform is not read: the characters of a span stay in their text's flow.
    void ReadAttributes(TXMLNode Node) override;
};

} // namespace velk
