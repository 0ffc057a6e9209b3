// Corvel's window driven in process on the suite's X server: the folder list by real
// file names, loading from the list and by "Open", the memo and the aspect combo, the
// scale with drawing and hit testing that agree, the element under the mouse, errors in
// a message box, dropped folders.

#include "demos/corvel/corvel_main.h"
#include "demos/corvel/paint_box.h"
#include "svg/document/document.h"
#include "tests/demos/xcb_application.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

#include <cmath>

namespace velk {
namespace {

using testing::WaitUntil;

const QString Sunrise = QStringLiteral(VELK_EXAMPLES_DIR "/sunrise.svg");
const QRgb HouseColour = qRgb(0xf4, 0xf1, 0xde);
const QRgb SkyColour = qRgb(0xbf, 0xe6, 0xff);
// White at opacity 0.8 over the sky.
const QRgb CloudColour = qRgb(0xf2, 0xfa, 0xff);

class CorvelMainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VELK_REQUIRE_XCB();
        FForm = std::make_unique<TForm26>();
        FForm->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FForm.get()));
        // Shortcuts reach the active window only.
        FForm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(FForm.get()));
    }

    QString Write(const QString& Name, const QByteArray& Text) const
    {
        const QString path = FDir.filePath(Name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Text);
        return path;
    }

    // Where sunrise.svg's point (X, Y) lies in the paint box: the 320 x 200 view box
    // fitted and centred, then the track bar's scale applied to user space first.
    QPoint SunrisePoint(double X, double Y) const
    {
        const double w = FForm->PaintBox1->width();
        const double h = FForm->PaintBox1->height();
        const double fit = std::min(w / 320, h / 200);
        const double scale = FForm->tbScale->value() / 10.0;
        return {static_cast<int>(std::lround((w - 320 * fit) / 2 + X * scale * fit)),
                static_cast<int>(std::lround((h - 200 * fit) / 2 + Y * scale * fit))};
    }

    QRgb PaintedAt(QPoint P) const { return FForm->PaintBox1->grab().toImage().pixel(P); }

    // Moves the mouse over the paint box as the X server reports it, and waits for the
    // hover report.
    QString HoverReport(QPoint P) const
    {
        // From a neighbouring point first: no move is reported to where the pointer
        // already is.
        FForm->lblLoadTime->clear();
        QTest::mouseMove(FForm->PaintBox1, P + QPoint(3, 3));
        WaitUntil([&] { return !FForm->lblLoadTime->text().isEmpty(); }, 5000);
        FForm->lblLoadTime->clear();
        QTest::mouseMove(FForm->PaintBox1, P);
        WaitUntil([&] { return !FForm->lblLoadTime->text().isEmpty(); }, 5000);
        return FForm->lblLoadTime->text();
    }

    std::unique_ptr<TForm26> FForm;
    QTemporaryDir FDir;
};

TEST_F(CorvelMainTest, ListsAFolderBySvgFilesOfAnyCaseAndLoadsTheClickedOne)
{
    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>"
                           "<rect id='r' width='40' height='20' fill='#00f'/></svg>";
    Write(u"Foo.SVG"_qs, svg);
    Write(u"bar.Svg"_qs, svg);
    Write(u"notes.txt"_qs, "not listed");
    Write(u"deeper/inner.svg"_qs, svg);

    FForm->OpenPath(FDir.path());
    ASSERT_EQ(FForm->ListBox1->count(), 2);
    EXPECT_EQ(FForm->ListBox1->item(0)->text(), u"bar"_qs);
    EXPECT_EQ(FForm->ListBox1->item(1)->text(), u"Foo"_qs);
    EXPECT_TRUE(FForm->DemoLabel->isVisible());

    // A click on "Foo" loads Foo.SVG by its real name (appending ".svg" would miss it).
    QTest::mouseClick(FForm->ListBox1->viewport(), Qt::LeftButton, {},
                      FForm->ListBox1->visualItemRect(FForm->ListBox1->item(1)).center());
    EXPECT_EQ(FForm->Document().FileName(), QFileInfo(FDir.filePath(u"Foo.SVG"_qs)).absoluteFilePath());
    EXPECT_FALSE(FForm->DemoLabel->isVisible());
    EXPECT_TRUE(QRegularExpression(u"^Load Time: \\d+(\\.\\d+)?$"_qs).match(FForm->lblLoadTime->text()).hasMatch())
        << FForm->lblLoadTime->text().toStdString();
    ASSERT_EQ(FForm->TreeView1->topLevelItemCount(), 1);
    EXPECT_EQ(FForm->TreeView1->topLevelItem(0)->text(0), u"r(rect)"_qs);
    EXPECT_TRUE(FForm->OpenDialog1 != nullptr);
    EXPECT_EQ(FForm->Folder(), QFileInfo(FDir.path()).absoluteFilePath());

    // A folder dropped on the window fills the list the same way.
    FForm->ListBox1->clear();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(FDir.path())});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(FForm.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(FForm.get(), &drop);
    EXPECT_EQ(FForm->ListBox1->count(), 2);
}

TEST_F(CorvelMainTest, OpenReportsWholeMillisecondsAndTheMemoDescribesTheViewBox)
{
    FForm->OpenFile(Sunrise);
    EXPECT_TRUE(QRegularExpression(u"^Load Time: \\d+$"_qs).match(FForm->lblLoadTime->text()).hasMatch())
        << FForm->lblLoadTime->text().toStdString();
    EXPECT_EQ(FForm->Memo1->toPlainText(), u"Viewbox: SPECIFIED\n     0, 0 to 320, 200\n     saXMidYMid\n     Meet"_qs);
    EXPECT_EQ(FForm->cbDefAspect->currentText(), u"saXMidYMid"_qs);
    EXPECT_EQ(FForm->TreeView1->topLevelItemCount(), 8);

    // With a view box, the combo changes the file's own alignment: the drawing moves to
    // the left edge.
    FForm->cbDefAspect->setCurrentIndex(saXMinYMid);
    FForm->cbDefAspectChange();
    EXPECT_EQ(FForm->Document().AspectRatio().Align(), saXMinYMid);
    EXPECT_EQ(FForm->Memo1->toPlainText().split(u'\n').value(2), u"     saXMinYMid"_qs);
    const int middle = FForm->PaintBox1->height() / 2;
    EXPECT_EQ(PaintedAt(QPoint(3, middle - 60)), SkyColour);

    // Without one, it changes only the default alignment.
    const QString plain = Write(u"plain.svg"_qs, "<svg xmlns='http://www.w3.org/2000/svg' width='50' height='50'/>");
    FForm->OpenFile(plain);
    EXPECT_TRUE(FForm->Memo1->toPlainText().startsWith(u"Viewbox: NOT SPECIFIED\n"_qs));
    const TSVGAlign own = FForm->Document().AspectRatio().Align();
    FForm->cbDefAspect->setCurrentIndex(saXMaxYMax);
    FForm->cbDefAspectChange();
    EXPECT_EQ(FForm->Document().DefaultAspectRatio().Align(), saXMaxYMax);
    EXPECT_EQ(FForm->Document().AspectRatio().Align(), own);

    FForm->cbApplyClipping->click();
    EXPECT_FALSE(FForm->Document().Options().Contains(soApplyClipping));
}

// The drawing and the hit test share one matrix at every scale: where the house is
// painted, the mouse finds the house.
TEST_F(CorvelMainTest, ScaleMovesDrawingAndHitTestTogether)
{
    FForm->OpenFile(Sunrise);
    struct TCase {
        int Position;
        const char* Caption;
        QRgb Colour;
        const char* Found;
    };
    // The paint-box point where position 5 shows the house at user (250, 162); other
    // positions show user (125, 81) there at 1 and at 2 user (62.5, 40.5), the cloud.
    for (const TCase& c : {TCase{10, "Scale: 1", SkyColour, "Found Element: sky"},
                           TCase{5, "Scale: 0.5", HouseColour, "Found Element: house"},
                           TCase{20, "Scale: 2", CloudColour, "Found Element: ID#12"}}) {
        SCOPED_TRACE(c.Position);
        FForm->tbScale->setValue(5);
        const QPoint probe = SunrisePoint(250, 162);
        FForm->tbScale->setValue(c.Position);
        EXPECT_EQ(FForm->lblScale->text(), QString::fromUtf8(c.Caption));
        EXPECT_EQ(PaintedAt(probe), c.Colour);
        EXPECT_EQ(HoverReport(probe), QString::fromUtf8(c.Found));
    }
    FForm->tbScale->setValue(10);
    EXPECT_EQ(HoverReport(QPoint(2, 2)), u"NO Element"_qs);

    // A click selects the tree node of the element under the mouse.
    QTest::mouseClick(FForm->PaintBox1, Qt::LeftButton, {}, SunrisePoint(250, 162));
    ASSERT_NE(FForm->TreeView1->currentItem(), nullptr);
    EXPECT_EQ(FForm->TreeView1->currentItem()->text(0), u"house(polygon)"_qs);
}

TEST_F(CorvelMainTest, CtrlOOpensTheChosenFile)
{
    ASSERT_TRUE(testing::ChooseInFileDialog(*FForm->OpenDialog1, Sunrise,
                                            [&] { QTest::keyClick(FForm.get(), Qt::Key_O, Qt::ControlModifier); }));
    EXPECT_EQ(FForm->Document().FileName(), QFileInfo(Sunrise).absoluteFilePath());
    EXPECT_EQ(FForm->TreeView1->topLevelItemCount(), 8);
}

TEST_F(CorvelMainTest, AFailedLoadShowsItsMessageAndTheProgramGoesOn)
{
    FForm->OpenFile(Sunrise);
    const QString broken = Write(u"broken.svg"_qs, "<svg xmlns='http://www.w3.org/2000/svg'><rect");
    for (const QString& path : {broken, FDir.filePath(u"missing.svg"_qs)}) {
        SCOPED_TRACE(path.toStdString());
        FForm->OpenFile(path);
        QMessageBox* box = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (box = FForm->findChild<QMessageBox*>()) != nullptr; }, 5000));
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        EXPECT_FALSE(box->text().isEmpty());
        box->close();
        WaitUntil([&] { return FForm->findChild<QMessageBox*>() == nullptr; }, 5000);
        // The document keeps what it held; the tree shows it, and the window still works.
        EXPECT_EQ(FForm->Document().FileName(), QFileInfo(Sunrise).absoluteFilePath());
        EXPECT_EQ(FForm->TreeView1->topLevelItemCount(), 8);
    }
    EXPECT_EQ(HoverReport(SunrisePoint(250, 162)), u"Found Element: house"_qs);
}

} // namespace
} // namespace velk
