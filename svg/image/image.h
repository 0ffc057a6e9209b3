#pragma once
// TSVGImage: the image element, a viewport that shows a picture: a raster file (PNG,
// JPEG, GIF, WebP, BMP, TIFF, as Qt decodes them), a data: URI holding one, or another
// SVG document. preserveAspectRatio places the picture in the element's rectangle (x, y,
// width, height); a viewBox on the element picks the part of the picture that is fitted
// (in its pixels, or in the referenced document's user units). An SVG picture is drawn
// as vectors at the scale it is shown at, fitted by its own viewBox (else its width and
// height) under the element's preserveAspectRatio; its own preserveAspectRatio is not
// used.
//
//   <image x="10" y="10" width="80" height="40" xlink:href="photo.jpg"
//          preserveAspectRatio="xMidYMid slice"/>
//
// The picture is loaded when the element is read and when Reference changes, never while
// drawing. A relative file name resolves against the folder of the file its document was
// read from (TSVGDocument::FileName), else against the working directory; file: URLs
// name local files, other URLs nothing. Files are untrusted input: only regular files of
// at most MaxImageFileSize bytes are read (ReadImageFile), and their bytes are decoded in
// memory with the declared size checked (CheckedBitmapSize) first; nothing is written to
// the file system. A file is an SVG document when its name ends in ".svg" (any case) or
// its bytes begin like one. SVG pictures nest at most SVGMaxImageDepth deep, and a file
// already being loaded as a picture up the chain is skipped (a.svg showing itself shows
// itself once, without the picture inside; a.svg showing b.svg showing a.svg stops
// there), as browsers do. A
// picture that cannot be loaded leaves the element empty: it draws nothing.

#include "svg/structure/view_box.h"

#include <QString>
#include <memory>

namespace velk {

class TVelkGPBitmap;

// SVG documents shown as images inside each other, at most this deep.
inline constexpr int SVGMaxImageDepth = 4;

class TSVGImage : public TSVGCustomViewBox {
public:
    static const TClassInfo& StaticClass();
    const TClassInfo& ClassInfo() const override { return StaticClass(); }

    explicit TSVGImage(TSVGDocument* aOwner = nullptr);
    ~TSVGImage() override;

    std::unique_ptr<TSVGElement> Create(TSVGDocument* aOwner) const override;
    TSVGElementType SVGType() const override { return etImage; }
    TSVGElementTypes ChildSVGTypes() const override { return SVGDescriptiveElementTypes; }

    // The xlink:href text: a data: URI, a file name or a file: URL. Writing another
    // value loads the picture again, then Changed.
    const QString& Reference() const { return FReference; }
    void SetReference(const QString& Value);
    // image-rendering="optimizeSpeed": the picture is scaled by the nearest pixel rather
    // than smoothly.
    bool FastScaling() const { return FFastScaling; }
    void SetFastScaling(bool Value);

    // The raster picture, nil when the reference gives none.
    const TVelkGPBitmap* Bitmap() const { return FBitmap.get(); }
    // The SVG picture (a document of its own), nil when the reference gives none.
    TSVGDocument* Picture() const { return FPicture.get(); }

    // Also the reference (the picture is loaded again) and FastScaling.
    void AssignProperties(const TPersistent* Source) override;
    // Also the reference and the picture.
    void Clear() override;

    // Always (x, y, x + width, y + height): the element's own rectangle.
    TRectF GetBoundsRect() const override;
    using TSVGCustomViewBox::GetBoundsRect;
    // The viewport itself: the clip property's offsets do not cut pictures (as in
    // browsers).
    TRectF GetClipRect() const override;
    // The graphic element's drawing: the picture is placed by DrawShape inside the
    // element's own transform.
    void Draw(const TMatrix& aMatrix, TVelkGPCanvas& Canvas, const TRectF& aRect) override;
    using TSVGCustomViewBox::Draw;
    // One paint: the picture (an SVG picture composites its own overlaps).
    int PaintCount(int Limit) override;

    // Loads the picture Reference names (see above); a failure leaves none.
    virtual void LoadImage();

protected:
    // The viewport's attributes, image-rendering, then the link (SVGFindHref), and the
    // picture is loaded.
    void ReadAttributes(TXMLNode Node) override;
    // The viewport's attributes, x, y, width and height (WriteSizeAttributes),
    // image-rendering when it is optimizeSpeed, then xlink:href as it was read (a data:
    // URI as its text; the picture itself is never written).
    void WriteAttributes(TXMLNode Node) override;
    // The picture fitted into the viewport through M at the paint opacity: a raster as a
    // whole, an SVG picture through its own drawing (its root taking the opacity). Unless
    // overflow is visible, it is clipped to the viewport where it would overflow it. False
    // when there is nothing to draw.
    bool DrawShape(const TMatrix& M, TVelkGPCanvas& Canvas, const TRectF& aRect) override;
    // Hit by its rectangle (the graphic element's HitTestSelf), picture or not, unless
    // hidden.
    TSVGGraphicElement* HitTest(const TMatrix& aMatrix, TVelkGPCanvas& Canvas, TSVGFindOptions Options,
                                const TRectF& aRect, const TPointF& Pt) override;

private:
    // The part of the picture that is fitted into the viewport (the element's view box,
    // else the picture's own rectangle); empty without a picture.
    TRectF PictureBox() const;
    // The picture's own rectangle: a raster's pixels, an SVG picture's view box or else
    // its width and height (a percentage of the element's).
    TRectF PictureExtent() const;
    void LoadBitmap(QByteArray& Data);
    // Data holds an SVG document; File is where it came from ("" for a data: URI).
    void LoadPicture(QByteArray& Data, const QString& File);

    QString FReference;
    std::unique_ptr<TVelkGPBitmap> FBitmap;
    std::unique_ptr<TSVGDocument> FPicture;
    // The picture's own opacity (its root's), which drawing multiplies by the image's.
    float FPictureOpacity = 1;
    bool FFastScaling = false;
};

} // namespace velk
