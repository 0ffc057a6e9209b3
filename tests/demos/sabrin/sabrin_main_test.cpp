// Sabrin's window driven in process on the suite's X server: the wrap modes, the scale,
// the tree selection and the search change what the image control shows, as the window
// grabbed from the screen's contents proves; "Show All", a second file, a folder.

#include "controls/svg_image.h"
#include "demos/sabrin/sabrin_main.h"
#include "tests/demos/xcb_application.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <cmath>

namespace velk {
namespace {

using testing::WaitUntil;

const QString Sunrise = QStringLiteral(VELK_EXAMPLES_DIR "/sunrise.svg");
const QRgb Sky = qRgb(0xbf, 0xe6, 0xff);
const QRgb Sun = qRgb(0xff, 0xd2, 0x3f);
const QRgb House = qRgb(0xf4, 0xf1, 0xde);
// No picture: the window's own colour shows through the transparent control.
constexpr QRgb Window = 0;

class SabrinMainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        VELK_REQUIRE_XCB();
        FForm = std::make_unique<TForm27>();
        FForm->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FForm.get()));
        // Shortcuts reach the active window only.
        FForm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(FForm.get()));
    }

    // The colour the window shows at P of the image control (Window for its own colour).
    QRgb ShownAt(QPointF P) const
    {
        const QImage shot = FForm->grab().toImage();
        const qreal ratio = shot.devicePixelRatio();
        const QPoint at = FForm->VelkSVGImage1->mapTo(FForm.get(), P.toPoint());
        const QRgb pixel = shot.pixel(QPoint(qRound(at.x() * ratio), qRound(at.y() * ratio))) | 0xff000000;
        return pixel == (FForm->palette().color(QPalette::Window).rgb() | 0xff000000) ? Window : qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel));
    }

    double Width() const { return FForm->VelkSVGImage1->width(); }
    double Height() const { return FForm->VelkSVGImage1->height(); }

    // Where sunrise.svg's point (X, Y) lands in each wrap mode (the first tile in iwTile).
    // Stretched, the document still keeps its own aspect rule (xMidYMid meet) inside the
    // stretched area, so it lands as fitted.
    QPointF Placed(TSVGImageWrapMode Mode, double X, double Y) const
    {
        const double scale = FForm->VelkSVGImage1->ScaleOriginal();
        switch (Mode) {
        case iwFit:
        case iwStretch: {
            const double fit = std::min(Width() / 320, Height() / 200);
            return {(Width() - 320 * fit) / 2 + X * fit, (Height() - 200 * fit) / 2 + Y * fit};
        }
        case iwCenter:
            return {(Width() - 320 * scale) / 2 + X * scale, (Height() - 200 * scale) / 2 + Y * scale};
        default:
            return {X * scale, Y * scale};
        }
    }

    QString Write(const QString& Name, const QByteArray& Text) const
    {
        const QString path = FDir.filePath(Name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Text);
        return path;
    }

    QTreeWidgetItem* Node(const QString& Caption) const
    {
        return FForm->TreeView1->findItems(Caption, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    }

    std::unique_ptr<TForm27> FForm;
    QTemporaryDir FDir;
};

TEST_F(SabrinMainTest, EachWrapModePlacesThePictureItsOwnWay)
{
    EXPECT_TRUE(FForm->DemoLabel->isVisible());
    FForm->OpenFile(Sunrise);
    EXPECT_FALSE(FForm->DemoLabel->isVisible());
    EXPECT_EQ(FForm->ComboBox1->currentText(), u"Fit"_qs);
    struct TCase {
        TSVGImageWrapMode Mode;
        QRgb TopLeft;     // at (10, 10) of the control
        QRgb BottomRight; // 10 from its bottom right corner
    };
    for (const TCase& c : {TCase{iwOriginal, Sky, Window}, TCase{iwFit, Window, Window}, TCase{iwStretch, Window, Window},
                           TCase{iwTile, Sky, Sky}, TCase{iwCenter, Window, Window}}) {
        SCOPED_TRACE(static_cast<int>(c.Mode));
        FForm->ComboBox1->setCurrentIndex(c.Mode);
        EXPECT_EQ(FForm->VelkSVGImage1->WrapMode(), c.Mode);
        EXPECT_EQ(ShownAt(Placed(c.Mode, 160, 100)), Sun);
        EXPECT_EQ(ShownAt(Placed(c.Mode, 100, 20)), Sky);
        EXPECT_EQ(ShownAt(QPointF(10, 10)), c.TopLeft);
        EXPECT_EQ(ShownAt(QPointF(Width() - 10, Height() - 10)), c.BottomRight);
    }
}

TEST_F(SabrinMainTest, TheScaleChangesThePictureOnlyInTheModesOfItsOwnSize)
{
    FForm->OpenFile(Sunrise);
    for (const TSVGImageWrapMode mode : {iwOriginal, iwFit, iwStretch, iwTile, iwCenter}) {
        SCOPED_TRACE(static_cast<int>(mode));
        FForm->ComboBox1->setCurrentIndex(mode);
        FForm->tbScale->setValue(10);
        const QImage before = FForm->VelkSVGImage1->grab().toImage();
        FForm->tbScale->setValue(15);
        EXPECT_EQ(FForm->lblScale->text(), u"Scale Original: 1.5"_qs);
        EXPECT_FLOAT_EQ(FForm->VelkSVGImage1->ScaleOriginal(), 1.5F);
        const bool ownSize = mode == iwOriginal || mode == iwTile || mode == iwCenter;
        EXPECT_EQ(FForm->VelkSVGImage1->grab().toImage() != before, ownSize);
        if (ownSize) {
            EXPECT_EQ(ShownAt(Placed(mode, 160, 100)), Sun);
        }
    }
}

TEST_F(SabrinMainTest, TreeSelectionAndSearchShowOneElementAndShowAllTheWhole)
{
    FForm->OpenFile(Sunrise);
    const QPointF middle(Width() / 2, Height() / 2);
    ASSERT_EQ(ShownAt(middle), Sun);

    // A click on the house's node: the house alone, fitted.
    QTreeWidgetItem* house = Node(u"house(polygon)"_qs);
    ASSERT_NE(house, nullptr);
    QTest::mouseClick(FForm->TreeView1->viewport(), Qt::LeftButton, {},
                      FForm->TreeView1->visualItemRect(house).center());
    EXPECT_EQ(FForm->VelkSVGImage1->SVGRootID(), u"house"_qs);
    EXPECT_EQ(ShownAt(middle), House);
    const QPointF quarter(Width() / 4, Height() / 4);
    const QPointF threeQuarters(Width() * 3 / 4, Height() * 3 / 4);
    EXPECT_EQ(ShownAt(quarter), Window);
    // An element has no aspect rule of its own: stretched, it covers the whole control.
    FForm->ComboBox1->setCurrentIndex(iwStretch);
    EXPECT_EQ(ShownAt(quarter), House);
    EXPECT_EQ(ShownAt(threeQuarters), House);
    FForm->ComboBox1->setCurrentIndex(iwFit);

    // "Show All": no selection, the whole document; the same node again shows it again.
    FForm->Button2->click();
    EXPECT_TRUE(FForm->TreeView1->selectedItems().isEmpty());
    EXPECT_EQ(FForm->VelkSVGImage1->SVGRootID(), QString());
    EXPECT_EQ(ShownAt(middle), Sun);
    FForm->TreeView1->setCurrentItem(house);
    EXPECT_EQ(ShownAt(middle), House);

    // The search selects the first caption containing the text in any case; text no
    // caption contains changes nothing.
    QTest::keyClicks(FForm->Edit1, u"HILL"_qs);
    EXPECT_EQ(FForm->TreeView1->currentItem(), Node(u"hills(path)"_qs));
    EXPECT_EQ(FForm->VelkSVGImage1->SVGRootID(), u"hills"_qs);
    EXPECT_EQ(ShownAt(QPointF(Width() / 2, Height() - 5)), Window);
    QTest::keyClicks(FForm->Edit1, u"zzz"_qs);
    EXPECT_EQ(FForm->VelkSVGImage1->SVGRootID(), u"hills"_qs);

    // A second file shows as a whole.
    FForm->OpenFile(Sunrise);
    EXPECT_EQ(FForm->VelkSVGImage1->SVGRootID(), QString());
    EXPECT_EQ(ShownAt(middle), Sun);
}

TEST_F(SabrinMainTest, ANodeOfNoPictureLeavesTheShownElement)
{
    const QString file = Write(u"meta.svg"_qs, "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'>"
                                               "<metadata id='m'>about</metadata>"
                                               "<rect id='r' width='20' height='20' fill='#0f0'/></svg>");
    FForm->OpenFile(file);
    FForm->TreeView1->setCurrentItem(Node(u"r(rect)"_qs));
    EXPECT_EQ(FForm->VelkSVGImage1->SVGRootID(), u"r"_qs);
    FForm->TreeView1->setCurrentItem(Node(u"m(metadata)"_qs));
    EXPECT_EQ(FForm->VelkSVGImage1->SVGRootID(), u"r"_qs);
}

TEST_F(SabrinMainTest, CtrlOOpensTheChosenFile)
{
    ASSERT_TRUE(testing::ChooseInFileDialog(*FForm->OpenDialog1, Sunrise,
                                            [&] { QTest::keyClick(FForm.get(), Qt::Key_O, Qt::ControlModifier); }));
    EXPECT_FALSE(FForm->DemoLabel->isVisible());
    EXPECT_EQ(ShownAt(QPointF(Width() / 2, Height() / 2)), Sun);
}

TEST_F(SabrinMainTest, FoldersAndBrokenFilesAreReportedAndTheProgramGoesOn)
{
    FForm->OpenFile(Sunrise);
    const QString broken = Write(u"broken.svg"_qs, "<svg xmlns='http://www.w3.org/2000/svg'><rect");
    for (const auto& [path, message] : {std::pair{FDir.path(), u"is a folder"_qs}, std::pair{broken, QString()}}) {
        SCOPED_TRACE(path.toStdString());
        FForm->OpenPath(path);
        QMessageBox* box = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (box = FForm->findChild<QMessageBox*>()) != nullptr; }, 5000));
        EXPECT_TRUE(box->text().contains(message)) << box->text().toStdString();
        box->close();
        WaitUntil([&] { return FForm->findChild<QMessageBox*>() == nullptr; }, 5000);
        EXPECT_EQ(ShownAt(QPointF(Width() / 2, Height() / 2)), Sun);
    }
}

} // namespace
} // namespace velk
