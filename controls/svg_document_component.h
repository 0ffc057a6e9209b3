#pragma once
// TVelkSVGDocument: the document component. A QObject that owns one TSVGDocument, passes
// the document's settings and events through as its own properties, loads the document
// from a file (Filename) or from SVG text it keeps (Lines), and tells every registered
// viewer (ISVGViewer) when the document has changed:
//
//   TVelkSVGDocument component;
//   image->SetSVGDocument(&component);     // the image registers itself as a viewer
//   component.SetFilename(u"logo.svg"_qs); // loads; every viewer renders again
//
// The component is persistent: its published properties stream through TWriter and
// TReader like any element's, and with EmbedSVGAsBinary the parsed document itself is
// stored in the stream (the binary property "SVGX") instead of the file name.
//
// The last of the three sources used wins: setting Filename loads the file and empties
// Lines; any edit of Lines reloads from them and clears Filename and EmbedSVGAsBinary;
// reading "SVGX" from a stream loads the embedded document. Load errors are not caught
// here: they reach the caller of the setter.

#include "collections/assign_list.h"
#include "controls/svg_viewer.h"
#include "platform/persistent.h"
#include "platform/string_list.h"
#include "svg/document/document.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <memory>

namespace velk {

using TSVGViewerList = TVelkAssignList<ISVGViewer*>;

class TVelkSVGDocument : public QObject, public TPersistent {
    Q_OBJECT

public:
    static const TClassInfo& StaticClass();
    const TClassInfo& ClassInfo() const override { return StaticClass(); }

    explicit TVelkSVGDocument(QObject* Parent = nullptr);
    // Drops the viewers (without telling them) before the document goes; the viewers
    // learn of it through the component's destroyed() signal.
    ~TVelkSVGDocument() override;

    // The owned document.
    TSVGDocument& SVG() const { return *FSVG; }

    // The viewers, in registration order. A viewer adds and removes itself; one whose
    // object is destroyed while registered leaves the list by itself.
    TSVGViewerList& Viewers() { return FViewers; }
    void SetViewers(const TSVGViewerList& Value) { FViewers.Assign(Value); }

    // --- Published: the document's settings, passed through ---

    TSVGPreserveAspectRatio& DefaultAspectRatio() const { return FSVG->DefaultAspectRatio(); }
    void SetDefaultAspectRatio(const TSVGPreserveAspectRatio& Value) { FSVG->SetDefaultAspectRatio(Value); }
    TSVGColorInterpolation DefaultColorInterpolation() const { return FSVG->DefaultColorInterpolation(); }
    void SetDefaultColorInterpolation(TSVGColorInterpolation Value) { FSVG->SetDefaultColorInterpolation(Value); }
    TSVGColorRendering DefaultColorRendering() const { return FSVG->DefaultColorRendering(); }
    void SetDefaultColorRendering(TSVGColorRendering Value) { FSVG->SetDefaultColorRendering(Value); }
    TSVGShapeRendering DefaultShapeRendering() const { return FSVG->DefaultShapeRendering(); }
    void SetDefaultShapeRendering(TSVGShapeRendering Value) { FSVG->SetDefaultShapeRendering(Value); }
    TSVGTextRendering DefaultTextRendering() const { return FSVG->DefaultTextRendering(); }
    void SetDefaultTextRendering(TSVGTextRendering Value) { FSVG->SetDefaultTextRendering(Value); }
    int DPI() const { return FSVG->DPI(); }
    void SetDPI(int Value) { FSVG->SetDPI(Value); }
    TSVGOptions Options() const { return FSVG->Options(); }
    void SetOptions(TSVGOptions Value) { FSVG->SetOptions(Value); }
    QString PreferredLanguage() const { return FSVG->PreferredLanguage(); }
    void SetPreferredLanguage(const QString& Value) { FSVG->SetPreferredLanguage(Value); }

    // --- Published: the component's own ---

    // The document is stored in the component's stream in binary form ("SVGX"), and
    // neither Filename nor Lines are stored.
    bool EmbedSVGAsBinary() const { return FEmbedSVGAsBinary; }
    void SetEmbedSVGAsBinary(bool Value) { FEmbedSVGAsBinary = Value; }
    // The same name does nothing. Otherwise Lines are emptied (not counted as their
    // edit) and the document cleared, then loaded from the file unless the name is empty.
    const QString& Filename() const { return FFilename; }
    void SetFilename(const QString& Value);
    // SVG text kept by the component. Any edit (one OnChange of the list) clears
    // Filename and EmbedSVGAsBinary and reloads the document from the lines; fill the
    // list inside BeginUpdate/EndUpdate, or with SetLines, to load it once.
    TStrings& Lines() const { return *FLines; }
    void SetLines(const TStrings& Value) { FLines->Assign(&Value); }

    // The document cleared, then loaded from Lines when they hold a line.
    void LoadSVGFromStrings(const TStrings& Lines);

    // The binary property "SVGX": with EmbedSVGAsBinary the document in its embedded
    // binary form (TSVGDocument::SaveToEmbeddedStream), read back into SVG().
    void DefineProperties(TFiler& Filer) override;

    // --- Events ---

    // Before (OnChanging) and after (OnChange) the viewers are told of a change.
    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

    // The document's events, read from and written to the document.
    const TSVGDrawingModificationEvent& OnDisableAppearance() const { return FSVG->OnDisableAppearance; }
    void SetOnDisableAppearance(TSVGDrawingModificationEvent Value) { FSVG->OnDisableAppearance = std::move(Value); }
    const TSVGDrawingEvent& OnDrawing() const { return FSVG->OnDrawing; }
    void SetOnDrawing(TSVGDrawingEvent Value) { FSVG->OnDrawing = std::move(Value); }
    const TSVGDrawingEvent& OnDrawn() const { return FSVG->OnDrawn; }
    void SetOnDrawn(TSVGDrawingEvent Value) { FSVG->OnDrawn = std::move(Value); }
    const TSVGGraphicElementFoundEvent& OnElementFound() const { return FSVG->OnElementFound; }
    void SetOnElementFound(TSVGGraphicElementFoundEvent Value) { FSVG->OnElementFound = std::move(Value); }
    const TSVGParserNodeEvent& OnParsingNode() const { return FSVG->OnParsingNode; }
    void SetOnParsingNode(TSVGParserNodeEvent Value) { FSVG->OnParsingNode = std::move(Value); }
    const TSVGElementEvent& OnParsedNode() const { return FSVG->OnParsedNode; }
    void SetOnParsedNode(TSVGElementEvent Value) { FSVG->OnParsedNode = std::move(Value); }
    const TSVGSavingElementEvent& OnSavingElement() const { return FSVG->OnSavingElement; }
    void SetOnSavingElement(TSVGSavingElementEvent Value) { FSVG->OnSavingElement = std::move(Value); }
    const TSVGSaveElementEvent& OnSavedElement() const { return FSVG->OnSavedElement; }
    void SetOnSavedElement(TSVGSaveElementEvent Value) { FSVG->OnSavedElement = std::move(Value); }
    const TSVGStyleEvent& OnAddStyle() const { return FSVG->OnAddStyle; }
    void SetOnAddStyle(TSVGStyleEvent Value) { FSVG->OnAddStyle = std::move(Value); }
    const TSVGStyleEvent& OnRemoveStyle() const { return FSVG->OnRemoveStyle; }
    void SetOnRemoveStyle(TSVGStyleEvent Value) { FSVG->OnRemoveStyle = std::move(Value); }

protected:
    // The document's OnChange: OnChanging, then DocumentChanged of every viewer in list
    // order, then OnChange. The viewers are taken as they are when it starts; one that
    // leaves the list (or is destroyed) meanwhile is skipped, one that joins waits for
    // the next change.
    virtual void NotifyViewers();
    // The lines' OnChange: Filename and EmbedSVGAsBinary cleared, the document reloaded
    // from the lines.
    virtual void LinesChanged();

private:
    // The item notification of the viewer list: watches the destruction of each viewer's
    // object while it is in the list.
    void ViewerListNotify(ISVGViewer* Viewer, TCollectionNotification Action);
    TSVGPreserveAspectRatio* DefaultAspectRatioObject() const { return &FSVG->DefaultAspectRatio(); }
    TStrings* LinesObject() const { return FLines.get(); }

    std::unique_ptr<TSVGDocument> FSVG;
    QString FFilename;
    TSVGViewerList FViewers;
    std::unique_ptr<TStringList> FLines;
    bool FEmbedSVGAsBinary = false;
    // One connection to QObject::destroyed per viewer in the list.
    QHash<ISVGViewer*, QMetaObject::Connection> FViewerWatches;
};

} // namespace velk
