/*
 * Builds Sabrin's window and wires each widget's signal to a handler that writes one property of
 * the image control or the document component, each write wrapped in Guarded so that a failure is
 * reported as a message. Opening a file loads it into the component's document, resets the image
 * to the whole document and refills the tree from it. Selecting a tree node, or typing text that
 * finds one, then narrows the image to that element's ID. The wrap mode is the combo box index
 * itself, and the slider position divided by ten is the scale written to the image.
 */
#include "demos/sabrin/sabrin_main.h"

#include "controls/svg_document_component.h"
#include "controls/svg_image.h"
#include "demos/common/demo_application.h"
#include "demos/common/element_tree.h"
#include "demos/common/error_report.h"
#include "platform/float_format.h"
#include "svg/core/graphic_element.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace velk {

TForm27::TForm27(QWidget* Parent) : QWidget(Parent)
{
    setWindowTitle(QGuiApplication::applicationDisplayName());
    setAcceptDrops(true);

    // Created first: the image below is handed this component as its document.
    VelkSVGDocument1 = new TVelkSVGDocument(this);
    VelkSVGDocument1->SetDefaultShapeRendering(srnAuto);
    VelkSVGDocument1->SetPreferredLanguage(QStringLiteral("EN"));

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    VelkSVGImage1 = new TVelkSVGImage(Splitter1);
    VelkSVGImage1->SetSVGDocument(VelkSVGDocument1);
    VelkSVGImage1->SetOpacity(1);
    VelkSVGImage1->SetScaleOriginal(1);

    // The label is a child of the image control, so it sits over the picture until OpenFile hides
    // it.
    DemoLabel = new QLabel(QStringLiteral("This demo shows the TVelkSVGImage component, which loads a SVG and draws "
                                          "it into an offscreen bitmap and then displays the image with different "
                                          "wrapping.  The offscreen bitmap is redrawn when necessary to ensure the "
                                          "SVG is always displayed at the highest resolution"),
                           VelkSVGImage1);
    DemoLabel->setAlignment(Qt::AlignCenter);
    DemoLabel->setWordWrap(true);
    DemoLabel->setMaximumWidth(260);
    QFont demoFont = DemoLabel->font();
    demoFont.setPointSize(14);
    DemoLabel->setFont(demoFont);
    // A layout on the image control itself keeps the label centred whatever size the image takes.
    auto* overlay = new QVBoxLayout(VelkSVGImage1);
    overlay->addWidget(DemoLabel, 0, Qt::AlignCenter);

    // --- The panel: search, tree, and the buttons, mode and scale below them ---
    Panel1 = new QWidget(Splitter1);
    Edit1 = new QLineEdit(Panel1);
    Edit1->setPlaceholderText(QStringLiteral("ID name to search"));
    TreeView1 = new QTreeWidget(Panel1);
    TreeView1->setHeaderHidden(true);
    TreeView1->setIndentation(19);
    Panel2 = new QWidget(Panel1);
    Panel2->setFixedHeight(134);
    Button1 = new QPushButton(QStringLiteral("Open"), Panel2);
    Button2 = new QPushButton(QStringLiteral("Show All"), Panel2);
    ComboBox1 = new QComboBox(Panel2);
    // In the order of TSVGImageWrapMode: an item index is a wrap mode.
    ComboBox1->addItems({QStringLiteral("Original"), QStringLiteral("Fit"), QStringLiteral("Stretch"),
                         QStringLiteral("Tile"), QStringLiteral("Center")});
    // The signals are connected only at the end, so this call does not run ComboBox1Change and
    // writes no wrap mode to the image.
    ComboBox1->setCurrentIndex(iwFit);
    lblScale = new QLabel(QStringLiteral("Scale Original:"), Panel2);
    tbScale = new QSlider(Qt::Horizontal, Panel2);
    // Positions 1 to 100 give scales 0.1 to 10.0 in tbScaleChange.
    tbScale->setRange(1, 100);
    // Also set before the signals are connected, so tbScaleChange does not run now and the label
    // keeps its plain caption until the first move.
    tbScale->setValue(10);
    auto* bottom = new QGridLayout(Panel2);
    bottom->setContentsMargins(12, 12, 12, 6);
    bottom->addWidget(Button1, 0, 0);
    bottom->addWidget(Button2, 0, 1);
    bottom->addWidget(ComboBox1, 1, 0, 1, 2);
    bottom->addWidget(lblScale, 2, 0, 1, 2);
    bottom->addWidget(tbScale, 3, 0, 1, 2);
    auto* side = new QVBoxLayout(Panel1);
    side->setContentsMargins(0, 0, 0, 0);
    side->setSpacing(0);
    side->addWidget(Edit1);
    side->addWidget(TreeView1, 1);
    side->addWidget(Panel2);
    Splitter1->setStretchFactor(0, 1);
    // 554 is the window width set below, so the panel starts 185 pixels wide; stretch factor 1
    // gives any later growth to the image.
    Splitter1->setSizes({554 - 185, 185});

    OpenDialog1 = new QFileDialog(this, QStringLiteral("Open"));
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);
    OpenDialog1->setNameFilters({QStringLiteral("SVG files (*.svg)"), QStringLiteral("All files (*)")});

    auto* form = new QVBoxLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->addWidget(Splitter1);
    resize(554, 503);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(new QShortcut(QKeySequence::Open, this), &QShortcut::activated, this, [this] { Button1Click(); });
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
    connect(tbScale, &QSlider::valueChanged, this, [this] { tbScaleChange(); });
    // Only the new current item is taken; the previous one is dropped.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* Node) { TreeView1Change(Node); });
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
}

void TForm27::OpenPath(const QString& Path)
{
    if (QFileInfo(Path).isDir())
        ShowError(this, u"%1 is a folder. Sabrin shows one SVG file: open a file."_qs.arg(Path));
    else
        OpenFile(Path);
}

void TForm27::OpenFile(const QString& FileName)
{
    // Nothing in this window shows the label again once a file has been opened.
    DemoLabel->hide();
    Guarded(this, [&] { VelkSVGDocument1->SVG().LoadFromFile(FileName); });
    // Also after a failure: the image and the tree show what the document holds.
    ShowElement({});
    Guarded(this, [this] { FillTreeView(); });
}

void TForm27::FillTreeView()
{
    FillElementTree(*TreeView1, VelkSVGDocument1->SVG());
}

QTreeWidgetItem* TForm27::FindTreeNode(QTreeWidget& Tree, const QString& Text, bool Select)
{
    if (Text.isEmpty())
        return nullptr;
    // value(0) gives null when nothing matches instead of indexing an empty list.
    QTreeWidgetItem* node = Tree.findItems(Text, Qt::MatchContains | Qt::MatchRecursive).value(0);
    // Without Select the tree is only searched and the selection is left alone.
    if (node && Select) {
        Tree.setCurrentItem(node);
        Tree.scrollToItem(node);
    }
    return node;
}

void TForm27::Button1Click()
{
    // Both a cancelled dialog and an accepted one with no selected file leave the document
    // untouched.
    if (OpenDialog1->exec() == QDialog::Accepted && !OpenDialog1->selectedFiles().isEmpty())
        OpenFile(OpenDialog1->selectedFiles().constFirst());
}

void TForm27::Button2Click()
{
    // No current node either, so selecting the same node again shows it again.
    TreeView1->setCurrentItem(nullptr);
    TreeView1->clearSelection();
    ShowElement({});
}

void TForm27::ComboBox1Change()
{
    // Choosing "Tile", item 3, writes mode 3.
    const auto mode = static_cast<TSVGImageWrapMode>(ComboBox1->currentIndex());
    Guarded(this, [&] { VelkSVGImage1->SetWrapMode(mode); });
}

void TForm27::tbScaleChange()
{
    // Position 25 gives 2.5, written to both the label and the image.
    const double scale = tbScale->value() / 10.0;
    lblScale->setText(u"Scale Original: "_qs + FormatFloat(u"", scale));
    Guarded(this, [&] { VelkSVGImage1->SetScaleOriginal(static_cast<float>(scale)); });
}

void TForm27::TreeView1Change(QTreeWidgetItem* Node)
{
    // Metadata, scripts and the like are no pictures: the shown element stays.
    if (const auto* element = dynamic_cast<const TSVGGraphicElement*>(ElementOfNode(Node)))
        ShowElement(element->ID());
}

void TForm27::Edit1Change()
{
    // A match becomes the current item, which fires currentItemChanged and so TreeView1Change,
    // showing that element.
    FindTreeNode(*TreeView1, Edit1->text(), true);
}

void TForm27::ShowElement(const QString& ID)
{
    Guarded(this, [&] { VelkSVGImage1->SetSVGRootID(ID); });
}

void TForm27::dragEnterEvent(QDragEnterEvent* Event)
{
    AcceptLocalPaths(*Event);
}

void TForm27::dropEvent(QDropEvent* Event)
{
    const QString path = DroppedPath(*Event);
    // A drop that yields no path is ignored.
    if (!path.isEmpty())
        OpenPath(path);
}

} // namespace velk
