/*
 * Builds the main window of the Corvel demo. A top panel of buttons, aspect and clipping controls
 * and timing labels sits above a splitter that holds the file list, a paint box, and the element
 * tree with a text memo. A file opened by dialog, list or drop is loaded into the owned
 * TSVGDocument, whose OnChange hook repaints the window and refreshes the aspect combo and the
 * memo. The paint box draws the document through a canvas on its painter, scaled by the slider,
 * and mouse events hit-test through the same transform. Errors are caught by Guarded or ErrorOf
 * and shown in message boxes.
 */
#include "demos/corvel/corvel_main.h"

#include "demos/common/demo_application.h"
#include "demos/common/element_tree.h"
#include "demos/common/error_report.h"
#include "demos/corvel/paint_box.h"
#include "graphics/backend/canvas.h"
#include "platform/enum_names.h"
#include "platform/float_format.h"
#include "svg/document/document.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSlider>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace velk {

namespace {

double ElapsedMs(const QElapsedTimer& Watch)
{
    // Dividing nanoseconds by 1e6 gives fractional milliseconds: 2500000 ns is 2.5 ms.
    return static_cast<double>(Watch.nsecsElapsed()) / 1e6;
}

// The platform's plain float-to-text form: 1.5, 1, 0.25.
QString FloatText(double Value)
{
    return FormatFloat(u"", Value);
}

} // namespace

TForm26::TForm26(QWidget* Parent) : QWidget(Parent), Doc(std::make_unique<TSVGDocument>())
{
    setWindowTitle(QGuiApplication::applicationDisplayName());
    setAcceptDrops(true);

    // --- The top panel ---
    Panel1 = new QWidget(this);
    Panel1->setFixedHeight(97);
    Button1 = new QPushButton(QStringLiteral("Open"), Panel1);
    Button2 = new QPushButton(QStringLiteral("Directory"), Panel1);
    Button3 = new QPushButton(QStringLiteral("Button3"), Panel1);
    // Hidden, but still connected below: its handler copies the listed paths to the clipboard.
    Button3->setVisible(false);
    cbDefAspect = new QComboBox(Panel1);
    cbDefAspect->setMinimumWidth(145);
    // Items follow TSVGAlign in enum order, so an item's index equals the enum value;
    // cbDefAspectChange and DocChange cast between the two.
    for (int i = 0; i < EnumCount<TSVGAlign>(); ++i)
        cbDefAspect->addItem(EnumName(static_cast<TSVGAlign>(i)));
    cbApplyClipping = new QCheckBox(QStringLiteral("Clipping"), Panel1);
    tbScale = new QSlider(Qt::Horizontal, Panel1);
    // Slider values are tenths of the scale: 1 to 100 is 0.1x to 10x, and the initial 10 is 1x.
    tbScale->setRange(1, 100);
    tbScale->setValue(10);
    tbScale->setMinimumWidth(186);
    lblScale = new QLabel(QStringLiteral("Scale:"), Panel1);
    lblLoadTime = new QLabel(Panel1);
    lblDrawTime = new QLabel(Panel1);
    for (QLabel* label : {lblLoadTime, lblDrawTime}) {
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setMinimumWidth(200);
        QFont font = label->font();
        font.setPixelSize(13);
        label->setFont(font);
    }
    auto* top = new QGridLayout(Panel1);
    top->setContentsMargins(24, 12, 24, 12);
    top->setHorizontalSpacing(20);
    top->addWidget(Button1, 0, 0);
    top->addWidget(Button2, 1, 0);
    top->addWidget(cbDefAspect, 0, 1);
    top->addWidget(tbScale, 1, 1);
    top->addWidget(cbApplyClipping, 0, 2);
    top->addWidget(lblScale, 1, 2);
    top->addWidget(Button3, 0, 3);
    top->setColumnStretch(3, 1);
    top->addWidget(lblLoadTime, 0, 4);
    top->addWidget(lblDrawTime, 1, 4);

    // --- List, paint box and the tree panel, side by side ---
    auto* body = new QSplitter(Qt::Horizontal, this);
    ListBox1 = new QListWidget(body);
    PaintBox1 = new TPaintBox(body);
    Panel2 = new QSplitter(Qt::Vertical, body);
    TreeView1 = new QTreeWidget(Panel2);
    TreeView1->setHeaderHidden(true);
    TreeView1->setIndentation(19);
    Memo1 = new QPlainTextEdit(QStringLiteral("Memo1"), Panel2);
    Panel2->setStretchFactor(0, 1);
    // The tree gets the 627-pixel window height less the 97-pixel top panel and the 137-pixel
    // memo: 393.
    Panel2->setSizes({627 - 97 - 137, 137});
    body->setStretchFactor(1, 1);
    // The paint box gets the middle of the 904-pixel width: 904 - 233 - 185 = 486.
    body->setSizes({233, 904 - 233 - 185, 185});

    // The label lives inside the paint box and is hidden by the first Load.
    DemoLabel = new QLabel(QStringLiteral("This demo lets you explore how compatible your SVG files are with "
                                          "VelkSVG. It also shows that VelkSVG can draw into any canvas, here "
                                          "the canvas of a plain paint box."),
                           PaintBox1);
    DemoLabel->setAlignment(Qt::AlignCenter);
    DemoLabel->setWordWrap(true);
    DemoLabel->setMaximumWidth(260);
    QFont demoFont = DemoLabel->font();
    demoFont.setPointSize(14);
    DemoLabel->setFont(demoFont);
    auto* overlay = new QVBoxLayout(PaintBox1);
    overlay->addWidget(DemoLabel, 0, Qt::AlignCenter);

    OpenDialog1 = new QFileDialog(this, QStringLiteral("Open"));
    // The dialog accepts only a single file that exists.
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);
    OpenDialog1->setNameFilters({QStringLiteral("SVG files (*.svg)"), QStringLiteral("All files (*)")});

    auto* form = new QVBoxLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(0);
    form->addWidget(Panel1);
    form->addWidget(body, 1);
    resize(904, 627);

    // --- The document ---
    Doc->SetDefaultShapeRendering(srnAuto);
    Doc->SetDefaultTextRendering(txrnAuto);
    // The checkbox starts from the document's own option, so it matches what is drawn.
    cbApplyClipping->setChecked(Doc->Options().Contains(soApplyClipping));
    // Every document change reaches the window through DocChange; the destructor clears this hook.
    Doc->OnChange = [this](TObject*) { DocChange(); };
    cbDefAspect->setCurrentIndex(Doc->DefaultAspectRatio().Align());

    // --- Handlers (user actions only: programmatic changes of the widgets run none) ---
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    // The platform's Open key sequence does what the Open button does.
    connect(new QShortcut(QKeySequence::Open, this), &QShortcut::activated, this, [this] { Button1Click(); });
    // Keyboard navigation changes the current item too, so moving through the list loads each file
    // in turn.
    connect(ListBox1, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* Item) { ListBox1Click(Item); });
    connect(cbApplyClipping, &QCheckBox::clicked, this, [this] { cbApplyClippingClick(); });
    // Only a choice by the user emits activated, so DocChange setting the index does not come back
    // here.
    connect(cbDefAspect, &QComboBox::activated, this, [this] { cbDefAspectChange(); });
    connect(tbScale, &QSlider::valueChanged, this, [this] { tbScaleChange(); });
    // The paint box calls back into the form for painting and for mouse presses and moves.
    PaintBox1->OnPaint = [this](QPainter& Painter) { PaintBox1Paint(Painter); };
    PaintBox1->OnMouseDown = [this](QMouseEvent& Event) { PaintBox1MouseDown(Event); };
    PaintBox1->OnMouseMove = [this](QMouseEvent& Event) { PaintBox1MouseMove(Event); };
}

TForm26::~TForm26()
{
    // The document's change event reaches into the widgets: none while they go.
    Doc->OnChange = nullptr;
}

void TForm26::OpenPath(const QString& Path)
{
    // A folder fills the file list; any other path is loaded as a file.
    if (QFileInfo(Path).isDir())
        OpenFolder(Path);
    else
        OpenFile(Path);
}

void TForm26::OpenFile(const QString& FileName)
{
    // The file's folder becomes the dialog's start folder, even when the load fails.
    FFolder = QFileInfo(FileName).absolutePath();
    // Shown in whole milliseconds (qint64), while ListBox1Click shows decimals.
    if (const std::optional<double> ms = Load(FileName))
        lblLoadTime->setText(u"Load Time: "_qs + QString::number(static_cast<qint64>(*ms)));
}

void TForm26::OpenFolder(const QString& Folder)
{
    // absoluteFilePath keeps the folder itself, where absolutePath would give its parent.
    FFolder = QFileInfo(Folder).absoluteFilePath();
    FillFileList();
}

void TForm26::FillFileList()
{
    // Blocked so that clearing and refilling emit no currentItemChanged, which would load a file.
    const QSignalBlocker blocker(ListBox1);
    ListBox1->clear();
    // Name filters match in any letter case: Foo.SVG and bar.Svg are listed too.
    const QFileInfoList files = QDir(FFolder).entryInfoList({QStringLiteral("*.svg")}, QDir::Files | QDir::Readable,
                                                            QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files) {
        // Shows the name without its last extension and keeps the full path under UserRole for
        // loading and for Button3.
        auto* item = new QListWidgetItem(file.completeBaseName(), ListBox1);
        item->setData(Qt::UserRole, file.absoluteFilePath());
    }
}

void TForm26::FillTreeView()
{
    FillElementTree(*TreeView1, *Doc);
}

std::optional<double> TForm26::Load(const QString& FileName)
{
    // The intro label goes at the first load attempt, even a failed one.
    DemoLabel->hide();
    QElapsedTimer watch;
    watch.start();
    // A load error is shown in a box; only a successful load returns its time.
    const bool loaded = Guarded(this, [&] { Doc->LoadFromFile(FileName); });
    const double ms = ElapsedMs(watch);
    // Also after a failure: the tree shows what the document holds.
    Guarded(this, [this] { FillTreeView(); });
    return loaded ? std::optional<double>(ms) : std::nullopt;
}

void TForm26::Button1Click()
{
    // The dialog opens in the last folder used, if there is one.
    if (!FFolder.isEmpty())
        OpenDialog1->setDirectory(FFolder);
    if (OpenDialog1->exec() == QDialog::Accepted && !OpenDialog1->selectedFiles().isEmpty())
        OpenFile(OpenDialog1->selectedFiles().constFirst());
}

void TForm26::Button2Click()
{
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Directory"), FFolder);
    if (!folder.isEmpty())
        OpenFolder(folder);
}

void TForm26::Button3Click()
{
    QStringList paths;
    // Every listed full path, one per line.
    for (int i = 0; i < ListBox1->count(); ++i)
        paths.append(ListBox1->item(i)->data(Qt::UserRole).toString());
    QGuiApplication::clipboard()->setText(paths.join(u'\n'));
}

void TForm26::ListBox1Click(QListWidgetItem* Item)
{
    // Nil when the list loses its current item, for example while it is cleared.
    if (!Item)
        return;
    if (const std::optional<double> ms = Load(Item->data(Qt::UserRole).toString()))
        lblLoadTime->setText(u"Load Time: "_qs + FloatText(*ms));
}

void TForm26::cbApplyClippingClick()
{
    Guarded(this, [this] {
        // The options are copied, changed and set back as a whole.
        TSVGOptions options = Doc->Options();
        if (cbApplyClipping->isChecked())
            options.Include(soApplyClipping);
        else
            options.Exclude(soApplyClipping);
        Doc->SetOptions(options);
    });
}

void TForm26::cbDefAspectChange()
{
    const auto align = static_cast<TSVGAlign>(cbDefAspect->currentIndex());
    Guarded(this, [&] {
        // With a viewBox the document's own aspect ratio changes; without one, its default aspect
        // ratio changes.
        if (Doc->ViewBoxSpecified())
            Doc->AspectRatio().SetAlign(align);
        else
            Doc->DefaultAspectRatio().SetAlign(align);
    });
}

void TForm26::tbScaleChange()
{
    lblScale->setText(u"Scale: "_qs + FloatText(tbScale->value() / 10.0));
    // repaint paints at once instead of queuing an update.
    PaintBox1->repaint();
}

void TForm26::DocChange()
{
    // A document change lets the next paint error be shown again; PaintBox1Paint shows at most one
    // box per change.
    FPaintErrorShown = false;
    update();
    PaintBox1->update();
    const TSVGPreserveAspectRatio& aspect = Doc->ViewBoxSpecified() ? Doc->AspectRatio() : Doc->DefaultAspectRatio();
    // Set in code, so activated is not emitted and cbDefAspectChange does not run.
    cbDefAspect->setCurrentIndex(aspect.Align());

    const TRectF& box = Doc->ViewBox();
    const QString indent(5, u' ');
    // The memo reads, for example, "Viewbox: SPECIFIED", then the box corners, the align name and
    // Meet or Slice, each on a line indented by five spaces.
    QStringList lines;
    lines.append(Doc->ViewBoxSpecified() ? u"Viewbox: SPECIFIED"_qs : u"Viewbox: NOT SPECIFIED"_qs);
    lines.append(indent + FloatText(box.Left) + u", "_qs + FloatText(box.Top) + u" to "_qs + FloatText(box.Right) + u", "_qs +
                 FloatText(box.Bottom));
    lines.append(indent + EnumName(Doc->AspectRatio().Align()));
    lines.append(indent + (Doc->AspectRatio().Slice() ? u"Slice"_qs : u"Meet"_qs));
    Memo1->setPlainText(lines.join(u'\n'));
}

TRectF TForm26::PaintBoxRect() const
{
    return MakeRectF(0, 0, static_cast<float>(PaintBox1->width()), static_cast<float>(PaintBox1->height()));
}

TMatrix TForm26::ScaledViewMatrix(const TRectF& R) const
{
    const float scale = static_cast<float>(tbScale->value()) / 10.0F;
    // At slider value 20 the scale is 2.0, combined with the view matrix that fits the document
    // into R.
    return MatrixMultiply(CreateScalingMatrix(scale, scale), Doc->GetViewMatrix(R));
}

void TForm26::PaintBox1Paint(QPainter& Painter)
{
    QElapsedTimer watch;
    watch.start();
    const std::optional<QString> error = ErrorOf([&] {
        TVelkGPCanvas canvas(Painter);
        canvas.SetSmoothingMode(2);
        const TRectF r = PaintBoxRect();
        // At 10 (scale 1) the plain Draw is used; any other value draws through the scaled view
        // matrix.
        if (tbScale->value() == 10)
            Doc->Draw(canvas, r);
        else
            Doc->Draw(ScaledViewMatrix(r), canvas, r);
    });
    // The time covers the attempt even when drawing failed.
    lblDrawTime->setText(u"Paint Time: "_qs + FloatText(ElapsedMs(watch)));
    // Only the first paint error since the last document change opens a box, so repeated failing
    // paints do not stack boxes.
    if (error && !FPaintErrorShown) {
        FPaintErrorShown = true;
        ShowError(this, *error);
    }
}

TSVGGraphicElement* TForm26::ElementAt(const TPointF& P) const
{
    // A canvas built without a painter, used only for the hit test.
    TVelkGPCanvas canvas;
    const TRectF r = PaintBoxRect();
    // The same choice as PaintBox1Paint, so the element found is the one drawn under the pointer.
    if (tbScale->value() == 10)
        return Doc->ElementAtPos(canvas, P, r, {});
    return Doc->ElementAtPos(ScaledViewMatrix(r), canvas, P, r, {});
}

void TForm26::PaintBox1MouseDown(QMouseEvent& Event)
{
    const TPointF p{static_cast<float>(Event.position().x()), static_cast<float>(Event.position().y())};
    Guarded(this, [&] {
        TSVGGraphicElement* element = ElementAt(p);
        if (!element)
            return;
        // Looks the node up by the caption FillElementTree wrote; MatchFixedString compares
        // without case, and with equal captions the first match wins.
        const QList<QTreeWidgetItem*> nodes =
            TreeView1->findItems(ElementCaption(*element), Qt::MatchFixedString | Qt::MatchRecursive);
        if (!nodes.isEmpty())
            TreeView1->setCurrentItem(nodes.constFirst());
    });
}

void TForm26::PaintBox1MouseMove(QMouseEvent& Event)
{
    const TPointF p{static_cast<float>(Event.position().x()), static_cast<float>(Event.position().y())};
    Guarded(this, [&] {
        const TSVGGraphicElement* element = ElementAt(p);
        // Hover feedback reuses the load-time label.
        lblLoadTime->setText(element ? u"Found Element: "_qs + element->ID() : u"NO Element"_qs);
    });
}

void TForm26::dragEnterEvent(QDragEnterEvent* Event)
{
    // Accepts only drags that carry a local path.
    AcceptLocalPaths(*Event);
}

void TForm26::dropEvent(QDropEvent* Event)
{
    const QString path = DroppedPath(*Event);
    // OpenPath decides between folder and file.
    if (!path.isEmpty())
        OpenPath(path);
}

} // namespace velk
