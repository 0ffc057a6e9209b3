#pragma once
// The library's controls as entries of Qt Designer's widget box: one
// QDesignerCustomWidgetInterface per control, gathered by one collection, the plugin.
//
// The document component (TVelkSVGDocument) has no entry: Designer's widget box and its
// forms hold widgets only, and a form file has no place for a non-visual object. A form
// places the image controls; the program creates the component and hands it to them
// after setupUi (docs/controls.md shows how). Widgets created here are marked as being
// designed: they outline themselves and take the mouse.

#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

namespace velk {

class TVelkDesignerWidget : public QObject, public QDesignerCustomWidgetInterface {
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)

public:
    using TFactory = std::function<QWidget*(QWidget* Parent)>;

    TVelkDesignerWidget(QString ClassName, QString Header, QString ToolTip, TFactory Factory, QObject* Parent);

    QString name() const override { return FClassName; }
    QString group() const override;
    QString toolTip() const override { return FToolTip; }
    QString whatsThis() const override { return FToolTip; }
    QString includeFile() const override { return FHeader; }
    QIcon icon() const override;
    bool isContainer() const override { return false; }
    QWidget* createWidget(QWidget* Parent) override { return FFactory(Parent); }
    bool isInitialized() const override { return FInitialized; }
    void initialize(QDesignerFormEditorInterface*) override { FInitialized = true; }
    QString domXml() const override;

private:
    QString FClassName;
    QString FHeader;
    QString FToolTip;
    TFactory FFactory;
    bool FInitialized = false;
};

class TVelkDesignerWidgets : public QObject, public QDesignerCustomWidgetCollectionInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)

public:
    explicit TVelkDesignerWidgets(QObject* Parent = nullptr);
    QList<QDesignerCustomWidgetInterface*> customWidgets() const override { return FWidgets; }

private:
    QList<QDesignerCustomWidgetInterface*> FWidgets;
};

} // namespace velk
