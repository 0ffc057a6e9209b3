#pragma once
// TForm26: Corvel's window. It lists the SVG files of a folder, loads the chosen one into
// a document it owns and draws it through the library's canvas straight onto a paint
// box (no image control), at a chosen scale; it reports load and paint times, shows the
// element tree and the document's view box and aspect rule, lets the default alignment
// and clipping change, and names the element under the mouse.
//
// The components are public, as a form's are, so that a test can drive the window the
// program shows; the handlers are the ones the widgets' signals run.

#include <QWidget>

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QFileDialog;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QMouseEvent;
class QPainter;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QSplitter;
class QTreeWidget;

namespace velk {

class TPaintBox;
class TSVGDocument;
class TSVGGraphicElement;
struct TMatrix;
struct TPointF;
struct TRectF;

class TForm26 : public QWidget {
public:
    // FormCreate: an empty document drawn with automatic shape and text rendering.
    explicit TForm26(QWidget* Parent = nullptr);
    ~TForm26() override;

    // --- Opening (also from the command line and from dropped files) ---

    // A folder fills the list (OpenFolder), anything else loads as a file (OpenFile).
    void OpenPath(const QString& Path);
    // What "Open" does with the confirmed file: loads it, "Load Time: " in whole
    // milliseconds, the tree filled. A failure shows its message; the tree then shows
    // what the document holds.
    void OpenFile(const QString& FileName);
    // What "Directory" does with the confirmed folder: it becomes the folder and the
    // list shows its SVG files.
    void OpenFolder(const QString& Folder);
    // The list: every *.svg file (any letter case) directly in the folder, shown without
    // its extension and keeping its path, sorted by name.
    void FillFileList();
    void FillTreeView();

    // --- Handlers ---

    void Button1Click();
    void Button2Click();
    // The hidden button: the paths of the listed files, one a line, on the clipboard.
    void Button3Click();
    void ListBox1Click(QListWidgetItem* Item);
    void cbApplyClippingClick();
    void cbDefAspectChange();
    void tbScaleChange();
    void DocChange();
    void PaintBox1Paint(QPainter& Painter);
    void PaintBox1MouseDown(QMouseEvent& Event);
    void PaintBox1MouseMove(QMouseEvent& Event);

    const TSVGDocument& Document() const { return *Doc; }
    // The folder the list shows (also where the dialogs open).
    const QString& Folder() const { return FFolder; }

    // --- Components ---

    QWidget* Panel1;
    QPushButton* Button1;
    QPushButton* Button2;
    QComboBox* cbDefAspect;
    QCheckBox* cbApplyClipping;
    QSlider* tbScale;
    QLabel* lblScale;
    QLabel* lblLoadTime;
    QLabel* lblDrawTime;
    QListWidget* ListBox1;
    QSplitter* Panel2;
    QTreeWidget* TreeView1;
    QPlainTextEdit* Memo1;
    TPaintBox* PaintBox1;
    QLabel* DemoLabel;
    QPushButton* Button3;
    QFileDialog* OpenDialog1;

protected:
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;

private:
    // Loads FileName, then fills the tree; the elapsed milliseconds, or nothing after a
    // failure (already shown).
    std::optional<double> Load(const QString& FileName);
    TRectF PaintBoxRect() const;
    // The view matrix of R after the track bar's scale (position 10 is 1).
    TMatrix ScaledViewMatrix(const TRectF& R) const;
    // The element under P (paint box coordinates), hit-tested on a measuring canvas:
    // no painter can be open on the paint box outside its paint event.
    TSVGGraphicElement* ElementAt(const TPointF& P) const;

    std::unique_ptr<TSVGDocument> Doc;
    QString FFolder;
    // A drawing failure is shown once per document state, not on every repaint.
    bool FPaintErrorShown = false;
};

} // namespace velk
