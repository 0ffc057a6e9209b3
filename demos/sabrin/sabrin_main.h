#pragma once
// TForm27: Sabrin's window. It shows an SVG file through the image control, fed by a
// document component: the wrap mode and the scale of the modes that show the picture
// at its own size are the user's choice, the element tree browses the document, and
// selecting a node (or typing part of its caption) shows that element alone. All
// redrawing is the image control's own, in reaction to the property writes and the
// component's notifications; the window keeps no state of its own.
//
// The components are public, as a form's are, so that a test can drive the window the
// program shows; the handlers are the ones the widgets' signals run.

#include <QWidget>

class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

namespace velk {

class TVelkSVGDocument;
class TVelkSVGImage;

class TForm27 : public QWidget {
public:
    explicit TForm27(QWidget* Parent = nullptr);

    // --- Opening (also from the command line and from dropped files) ---

    // A file opens (OpenFile); a folder is refused with a message, for the window shows
    // one file.
    void OpenPath(const QString& Path);
    // What "Open" does with the confirmed file: the component's document loads it, the
    // whole document is shown and the tree filled. A failure shows its message; the
    // image and the tree then show what the document holds.
    void OpenFile(const QString& FileName);
    void FillTreeView();
    // The first node, depth first, whose caption contains Text in any letter case (an
    // empty text matches none); with Select it becomes the selected node, scrolled into
    // view. Nil when none matches, the selection then unchanged.
    static QTreeWidgetItem* FindTreeNode(QTreeWidget& Tree, const QString& Text, bool Select);

    // --- Handlers ---

    void Button1Click();
    void Button2Click();
    void ComboBox1Change();
    void tbScaleChange();
    void TreeView1Change(QTreeWidgetItem* Node);
    void Edit1Change();

    // --- Components ---

    TVelkSVGImage* VelkSVGImage1;
    QLabel* DemoLabel;
    QSplitter* Splitter1;
    QWidget* Panel1;
    QLineEdit* Edit1;
    QTreeWidget* TreeView1;
    QWidget* Panel2;
    QPushButton* Button1;
    QPushButton* Button2;
    QComboBox* ComboBox1;
    QLabel* lblScale;
    QSlider* tbScale;
    QFileDialog* OpenDialog1;
    TVelkSVGDocument* VelkSVGDocument1;

protected:
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;

private:
    // Shows the element of ID (empty: the whole document); a failure shows its message.
    void ShowElement(const QString& ID);
};

} // namespace velk
