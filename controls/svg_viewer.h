#pragma once
// ISVGViewer: what a control that shows the document of a TVelkSVGDocument implements to
// be told of every change of that document. A viewer registers itself with
// TVelkSVGDocument::Viewers().Add and leaves with Viewers().Remove; the component never
// adds viewers on its own, and drops a viewer whose object is destroyed while
// registered.

class QObject;

namespace velk {

class TVelkSVGDocument;

class ISVGViewer {
public:
    // The object that implements the viewer: the component watches its destruction.
    virtual QObject* GetViewerObject() = 0;
    // The viewer's document has changed (loaded, cleared, edited); Sender is the
    // component.
    virtual void DocumentChanged(TVelkSVGDocument* Sender) = 0;

protected:
    ~ISVGViewer() = default;
};

} // namespace velk
