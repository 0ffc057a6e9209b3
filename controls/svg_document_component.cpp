/*
 * Implements the document component. The constructor hooks the owned document's OnChange to
 * NotifyViewers, the lines' OnChange to LinesChanged, and the viewer list's item notification to
 * ViewerListNotify. StaticClass describes the published properties for streaming, and
 * DefineProperties adds the document's embedded binary form. Each viewer's destroyed signal,
 * watched from ViewerListNotify, takes the viewer out of the list. The destructor unhooks all
 * three callbacks and the watches before the owned objects go.
 */
#include "controls/svg_document_component.h"

#include "platform/property_info.h"

#include <QBuffer>
#include <QPointer>
#include <algorithm>
#include <utility>
#include <vector>

namespace velk {

const TClassInfo& TVelkSVGDocument::StaticClass()
{
    using C = TVelkSVGDocument;
    // Built once, on the first call. Each StoredWhen follows the entry it limits, so Filename and
    // Lines are written only when the document is not embedded. The last argument of the value
    // entries is their default.
    static const TClassInfo info(
        QStringLiteral("TVelkSVGDocument"), &TPersistent::StaticClass(), nullptr,
        TPublished<C>()
            .Object(QStringLiteral("DefaultAspectRatio"), &C::DefaultAspectRatioObject)
            .Enumeration(QStringLiteral("DefaultColorInterpolation"), &C::DefaultColorInterpolation,
                         &C::SetDefaultColorInterpolation, sciSRGB)
            .Enumeration(QStringLiteral("DefaultColorRendering"), &C::DefaultColorRendering,
                         &C::SetDefaultColorRendering, clrnAuto)
            .Enumeration(QStringLiteral("DefaultShapeRendering"), &C::DefaultShapeRendering,
                         &C::SetDefaultShapeRendering, srnGeometricPrecision)
            .Enumeration(QStringLiteral("DefaultTextRendering"), &C::DefaultTextRendering,
                         &C::SetDefaultTextRendering, txrnAuto)
            .Integer(QStringLiteral("DPI"), &C::DPI, &C::SetDPI, SVGDefaultDPI)
            .Boolean(QStringLiteral("EmbedSVGAsBinary"), &C::EmbedSVGAsBinary, &C::SetEmbedSVGAsBinary, false)
            .String(QStringLiteral("Filename"), &C::Filename, &C::SetFilename)
            .StoredWhen([](const C& c) { return !c.EmbedSVGAsBinary(); })
            // Lines read back would clear EmbedSVGAsBinary, read before them, and the
            // embedded document holds the content anyway.
            .Object(QStringLiteral("Lines"), &C::LinesObject)
            .StoredWhen([](const C& c) { return !c.EmbedSVGAsBinary(); })
            .Set(QStringLiteral("Options"), &C::Options, &C::SetOptions, SVGDefaultOptions)
            .String(QStringLiteral("PreferredLanguage"), &C::PreferredLanguage, &C::SetPreferredLanguage)
            .Event(QStringLiteral("OnChange"))
            .Event(QStringLiteral("OnChanging"))
            .Event(QStringLiteral("OnDisableAppearance"))
            .Event(QStringLiteral("OnDrawing"))
            .Event(QStringLiteral("OnDrawn"))
            .Event(QStringLiteral("OnElementFound"))
            .Event(QStringLiteral("OnParsingNode"))
            .Event(QStringLiteral("OnParsedNode"))
            .Event(QStringLiteral("OnSavingElement"))
            .Event(QStringLiteral("OnSavedElement"))
            .Event(QStringLiteral("OnAddStyle"))
            .Event(QStringLiteral("OnRemoveStyle"))
            .Take());
    return info;
}

TVelkSVGDocument::TVelkSVGDocument(QObject* Parent)
    : QObject(Parent), FSVG(std::make_unique<TSVGDocument>()), FLines(std::make_unique<TStringList>())
{
    FSVG->OnChange = [this](TObject*) { NotifyViewers(); };
    FViewers.OnNotify = [this](ISVGViewer* const& Viewer, TCollectionNotification Action) {
        ViewerListNotify(Viewer, Action);
    };
    FLines->OnChange = [this](TObject*) { LinesChanged(); };
}

TVelkSVGDocument::~TVelkSVGDocument()
{
    // Cleared first, so that the viewer list, destroyed later with the other members, no longer
    // calls back into this object.
    FViewers.OnNotify = nullptr;
    for (const QMetaObject::Connection& watch : std::as_const(FViewerWatches))
        QObject::disconnect(watch);
    FViewerWatches.clear();
    // With these callbacks unset, the document and the lines, destroyed after this body, cannot
    // reach NotifyViewers or LinesChanged on a component being torn down.
    FSVG->OnChange = nullptr;
    FLines->OnChange = nullptr;
}

void TVelkSVGDocument::SetFilename(const QString& Value)
{
    if (Value == FFilename)
        return;
    FFilename = Value;
    {
        // Quiet, because the lines' OnChange would run LinesChanged, and that would clear the
        // FFilename just set.
        const TQuietChanges quiet(*FLines);
        FLines->Clear();
    }
    FSVG->Clear();
    if (!FFilename.isEmpty())
        FSVG->LoadFromFile(FFilename);
}

void TVelkSVGDocument::LoadSVGFromStrings(const TStrings& Lines)
{
    FSVG->Clear();
    // An empty list leaves the document cleared. Clear comes first so that old content never
    // outlives its source.
    if (Lines.Count() < 1)
        return;
    // The lines are written into an in-memory buffer so that the document's stream loader can
    // parse them. The seek rewinds the buffer to its start after the write.
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    Lines.SaveToStream(buffer);
    buffer.seek(0);
    FSVG->LoadFromStream(buffer);
}

void TVelkSVGDocument::DefineProperties(TFiler& Filer)
{
    TPersistent::DefineProperties(Filer);
    // Reading hands the stream to LoadFromEmbeddedStream and writing to SaveToEmbeddedStream.
    // FEmbedSVGAsBinary is passed as the property's flag.
    Filer.DefineBinaryProperty(
        QStringLiteral("SVGX"), [this](QIODevice& Stream) { FSVG->LoadFromEmbeddedStream(Stream); },
        [this](QIODevice& Stream) { FSVG->SaveToEmbeddedStream(Stream); }, FEmbedSVGAsBinary);
}

void TVelkSVGDocument::LinesChanged()
{
    FFilename.clear();
    FEmbedSVGAsBinary = false;
    LoadSVGFromStrings(*FLines);
}

void TVelkSVGDocument::NotifyViewers()
{
    if (OnChanging)
        OnChanging(this);
    // A snapshot: a viewer may leave the list, be destroyed, or register another one
    // while it is being told. The QPointer catches a viewer destroyed meanwhile even
    // when another one takes its address; the list check catches one that left.
    std::vector<std::pair<ISVGViewer*, QPointer<QObject>>> snapshot;
    snapshot.reserve(static_cast<std::size_t>(FViewers.Count()));
    for (ISVGViewer* viewer : FViewers)
        if (viewer)
            snapshot.emplace_back(viewer, viewer->GetViewerObject());
    for (const auto& [viewer, object] : snapshot) {
        // A null QPointer means the viewer's object was destroyed, or it had none when the
        // snapshot was taken. A negative index means the viewer left the list during an earlier
        // DocumentChanged.
        if (!object || FViewers.IndexOf(viewer) < 0)
            continue;
        viewer->DocumentChanged(this);
    }
    if (OnChange)
        OnChange(this);
}

void TVelkSVGDocument::ViewerListNotify(ISVGViewer* Viewer, TCollectionNotification Action)
{
    if (!Viewer)
        return;
    if (Action == cnAdded) {
        if (FViewerWatches.contains(Viewer))
            return;
        QObject* object = Viewer->GetViewerObject();
        // A viewer without a QObject gets no watch.
        if (!object)
            return;
        // The viewer's own parts are gone when destroyed() arrives: only its address is
        // used, to take every entry of it out of the list.
        FViewerWatches.insert(Viewer, QObject::connect(object, &QObject::destroyed, this, [this, Viewer] {
                                  // Removes repeatedly, since the list may hold the same viewer
                                  // more than once. The loop stops when Remove returns a negative
                                  // index.
                                  while (FViewers.Remove(Viewer) >= 0) {
                                  }
                              }));
        return;
    }
    // Any other action: the watch stays while another entry of the same viewer remains in the
    // list, and goes with the last one.
    if (FViewers.IndexOf(Viewer) >= 0)
        return;
    if (const auto watch = FViewerWatches.constFind(Viewer); watch != FViewerWatches.cend()) {
        QObject::disconnect(*watch);
        FViewerWatches.erase(watch);
    }
}

} // namespace velk
