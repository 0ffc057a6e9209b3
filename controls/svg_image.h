#pragma once
// TVelkSVGImage: shows the document of a TVelkSVGDocument (or one graphic element of it,
// named by SVGRootID) in one of five wrap modes. It renders the picture into an offscreen
// bitmap at the screen's device pixel ratio and paints the bitmap; the bitmap is rendered
// again only when what it shows changes or the control grows beyond it (iwFit,
// iwStretch), never when it shrinks, and not for Opacity or Transform, which only
// repaint.
//
//   auto* image = new TVelkSVGImage(window);
//   image->SetSVGDocument(&component);     // registers as the component's viewer
//   image->SetWrapMode(iwFit);
//   image->OnClickElement = [](QObject*, TSVGGraphicElement* e) { ... };
//
// Wrap geometry is in logical units (Qt's device-independent pixels); only the bitmap
// holds device pixels. Mouse clicks report the element under the pointer; with
// CursorTracking the cursor follows the element's cursor property. Errors in event
// handlers are reported by qWarning (controls/handler_guard.h).

#include "controls/gp_control.h"
#include "controls/svg_document_component.h"
#include "controls/svg_viewer.h"
#include "controls/transparent_graphic_control.h"
#include "graphics/geometry/transform.h"
#include "svg/core/element.h"
#include "svg/values/image_wrap.h"

#include <QCursor>
#include <QPointer>
#include <functional>
#include <memory>

namespace velk {

class TSVGGraphicElement;
class TVelkGPBitmap;
class TVelkGPCanvas;

// The element under the mouse at a release of a button (nil when none).
using TSVGControlElementEvent = std::function<void(QObject* Sender, TSVGGraphicElement* Element)>;

class TVelkSVGImage : public TVelkCustomTransparentGraphicControl, public IVelkGPControl, public ISVGViewer {
    Q_OBJECT
    Q_PROPERTY(bool Buffered READ Buffered WRITE SetBuffered)
    Q_PROPERTY(float Opacity READ GetOpacity WRITE SetOpacity)
    Q_PROPERTY(bool CursorTracking READ CursorTracking WRITE SetCursorTracking)
    Q_PROPERTY(QString SVGRootID READ SVGRootID WRITE SetSVGRootID)
    Q_PROPERTY(QString WrapMode READ WrapModeName WRITE SetWrapModeName)
    Q_PROPERTY(float ScaleOriginal READ ScaleOriginal WRITE SetScaleOriginal)

public:
    // Buffered, iwFit, scale 1, opacity 1, 100 x 100, InterceptMouse true.
    explicit TVelkSVGImage(QWidget* Parent = nullptr);
    // Leaves the component's viewers first.
    ~TVelkSVGImage() override;

    // --- Properties ---

    // The component whose document is shown (not owned); nil shows nothing. The control
    // registers as its viewer, and lets it go when the component is destroyed.
    TVelkSVGDocument* SVGDocument() const { return FSVGDocument; }
    void SetSVGDocument(TVelkSVGDocument* Value);
    // The ID of the element shown; empty shows the whole document. An ID that names no
    // graphic element leaves the control without a picture.
    const QString& SVGRootID() const { return FSVGRootID; }
    void SetSVGRootID(const QString& Value);
    TSVGImageWrapMode WrapMode() const { return FWrapMode; }
    void SetWrapMode(TSVGImageWrapMode Value);
    // The scale of the picture's own size in iwOriginal, iwTile and iwCenter; kept within
    // 0.01 ... 100.
    float ScaleOriginal() const { return FScaleOriginal; }
    void SetScaleOriginal(float Value);
    // Draw through the offscreen bitmap (always so below opacity 1 and in iwTile).
    bool Buffered() const { return FBuffered; }
    void SetBuffered(bool Value);
    // The transform of the whole picture; its changes repaint. The setter copies.
    TVelkTransform& Transform() const { return *FTransform; }
    void SetTransform(const TVelkTransform& Value) { FTransform->Assign(&Value); }
    TSVGFindOptions FindOptions() const { return FFindOptions; }
    void SetFindOptions(TSVGFindOptions Value) { FFindOptions = Value; }
    // The cursor follows the cursor property of the element under the mouse; where no
    // element (or one whose cursor keyword is unknown) is under it, the control's own
    // cursor (setCursor) stays.
    bool CursorTracking() const { return FCursorTracking; }
    void SetCursorTracking(bool Value);
    // The cursor shown where no element decides it: the last one given to setCursor.
    const QCursor& DefaultCursor() const { return FDefaultCursor; }

    // The wrap mode by its name ("iwFit"), for Qt's property system; an unknown name is
    // ignored.
    QString WrapModeName() const;
    void SetWrapModeName(const QString& Value);

    // --- State ---

    // The element shown, or nil.
    TSVGGraphicElement* SVGRoot() const { return FSVGRoot; }
    // The offscreen picture, nil before the first render and without a root.
    const TVelkGPBitmap* Bitmap() const { return FBitmap.get(); }
    // The bitmap's pixels per logical unit: the device pixel ratio it was rendered at,
    // less where the bitmap's size limit cut it down.
    float BitmapPixelRatio() const { return FBitmapPixelRatio; }
    // The element at P (logical units of the control), as a click there finds it.
    TSVGGraphicElement* ElementAt(const TPointF& P) const;

    // --- IVelkGPControl ---

    TMatrix GetAbsoluteMatrix() const override;
    TMatrix GetMatrix() const override { return FTransform->Matrix(); }
    float GetOpacity() const override { return FOpacity; }
    // Repaints only.
    void SetOpacity(float Value) override;

    // --- ISVGViewer ---

    QObject* GetViewerObject() override { return this; }
    void DocumentChanged(TVelkSVGDocument* Sender) override;

    TSVGControlElementEvent OnClickElement;

protected:
    // The root found again, the bitmap rendered again, a repaint.
    virtual void SVGChanged();
    // A repaint.
    virtual void TransformChanged();
    // Nil without a component; its document for an empty SVGRootID; else the graphic
    // element of that ID, or nil.
    virtual TSVGGraphicElement* FindSVGRoot() const;
    // Sizes the bitmap for the control and renders the root into it (RenderBitmap). No
    // root empties the bitmap; nothing happens unbuffered, for a control or root
    // without area.
    virtual void UpdateBitmap();
    // Renders the root into the sized bitmap.
    virtual void RenderBitmap(TVelkGPBitmap& Bitmap);
    virtual void DoClickElement(const TPointF& P);
    virtual bool IsBuffered() const;

    void PaintControl(QPainter& Painter) override;
    void resizeEvent(QResizeEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    // Keeps DefaultCursor in step with setCursor.
    bool event(QEvent* Event) override;

private:
    void DocumentDestroyed();
    void UpdateCursor(const TPointF& P);
    // The picture at the control's size (iwFit, iwStretch) needs more than the bitmap
    // holds: the control grew beyond it. Shrinking never does, the bitmap is drawn
    // reduced.
    bool BitmapTooSmall() const;
    // The device pixel ratio the bitmap is rendered at.
    qreal RenderPixelRatio() const;

    std::unique_ptr<TVelkGPBitmap> FBitmap;
    float FBitmapPixelRatio = 1;
    // The screen's ratio at the last render: a move to another screen renders again.
    qreal FRenderedDeviceRatio = 0;
    QString FSVGRootID;
    QPointer<TVelkSVGDocument> FSVGDocument;
    QMetaObject::Connection FDocumentWatch;
    TSVGImageWrapMode FWrapMode = iwFit;
    TSVGGraphicElement* FSVGRoot = nullptr;
    float FOpacity = 1;
    std::unique_ptr<TVelkTransform> FTransform;
    float FScaleOriginal = 1;
    bool FBuffered = true;
    TSVGFindOptions FFindOptions;
    bool FCursorTracking = false;
    QCursor FDefaultCursor;
    // Set while the control sets the tracked cursor itself.
    bool FTrackingCursor = false;
};

} // namespace velk
