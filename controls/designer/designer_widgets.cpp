/*
 * Registers four of the library's controls with Qt Designer. The collection's constructor builds
 * one TVelkDesignerWidget per control, each holding a class name, a header, a tool tip and a
 * factory that creates the control in design mode. Designer reads these through the interface
 * getters and calls the factory when a form needs an instance. domXml supplies the starting XML of
 * a new instance, placed at the origin at 100 by 100.
 */
#include "controls/designer/designer_widgets.h"

#include "controls/svg_image.h"
#include "controls/svg_placeholders.h"
#include "controls/svg_screen.h"

#include <QIcon>
#include <utility>

namespace velk {

namespace {

// A control made for a form in Designer shows its outline and takes the mouse.
template <typename T>
QWidget* CreateDesigned(QWidget* Parent)
{
    auto* control = new T(Parent);
    // Decided at compile time, so a control type outside that hierarchy is created without
    // SetDesigning.
    if constexpr (std::is_base_of_v<TVelkCustomTransparentGraphicControl, T>)
        control->SetDesigning(true);
    return control;
}

} // namespace

TVelkDesignerWidget::TVelkDesignerWidget(QString ClassName, QString Header, QString ToolTip, TFactory Factory,
                                         QObject* Parent)
    : QObject(Parent), FClassName(std::move(ClassName)), FHeader(std::move(Header)), FToolTip(std::move(ToolTip)),
      FFactory(std::move(Factory))
{
}

QString TVelkDesignerWidget::group() const
{
    return QStringLiteral("VelkSVG");
}

QIcon TVelkDesignerWidget::icon() const
{
    return {};
}

QString TVelkDesignerWidget::domXml() const
{
    // The object name Designer gives a new instance: the class name without namespace,
    // first letter lower case.
    QString object = FClassName.mid(FClassName.lastIndexOf(u':') + 1);
    // lastIndexOf gives -1 for a name without a colon, so mid(0) keeps the name whole.
    // velk::TVelkSVGImage becomes tVelkSVGImage.
    object[0] = object[0].toLower();
    return QStringLiteral("<ui language=\"c++\"><widget class=\"%1\" name=\"%2\">"
                          "<property name=\"geometry\"><rect><x>0</x><y>0</y><width>100</width>"
                          "<height>100</height></rect></property></widget></ui>")
        .arg(FClassName, object);
}

TVelkDesignerWidgets::TVelkDesignerWidgets(QObject* Parent) : QObject(Parent)
{
    // Each entry has the collection as its QObject parent and is deleted with it. customWidgets
    // hands the entries to Designer in this order.
    FWidgets = {
        new TVelkDesignerWidget(QStringLiteral("velk::TVelkSVGImage"), QStringLiteral("controls/svg_image.h"),
                                QStringLiteral("An SVG document shown in a wrap mode, over what lies below"),
                                &CreateDesigned<TVelkSVGImage>, this),
        new TVelkDesignerWidget(QStringLiteral("velk::TVelkSVGScreen"), QStringLiteral("controls/svg_screen.h"),
                                QStringLiteral("An SVG document shown in a wrap mode, on a background colour"),
                                &CreateDesigned<TVelkSVGScreen>, this),
        new TVelkDesignerWidget(QStringLiteral("velk::TVelkSVGLayout"),
                                QStringLiteral("controls/svg_placeholders.h"),
                                QStringLiteral("A placeholder carrying the ID of an SVG container"),
                                &CreateDesigned<TVelkSVGLayout>, this),
        new TVelkDesignerWidget(QStringLiteral("velk::TVelkSVG_Image"),
                                QStringLiteral("controls/svg_placeholders.h"),
                                QStringLiteral("A picture placeholder carrying the ID of an SVG image element"),
                                &CreateDesigned<TVelkSVG_Image>, this),
    };
}

} // namespace velk
