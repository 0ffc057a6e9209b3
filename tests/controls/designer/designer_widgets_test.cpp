/*
 * Loads the built Designer plugin through QPluginLoader and checks its widget collection. Each
 * entry must create a widget whose class name equals the entry's name and whose domXml mentions
 * that name. The names must be exactly the four controls, in this order. Without
 * VELK_DESIGNER_PLUGIN the test is skipped.
 */
#include "tests/support/widget_application.h"

#include <gtest/gtest.h>

#ifdef VELK_DESIGNER_PLUGIN
#include <QPluginLoader>
#include <QStringList>
#include <QWidget>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <memory>
#endif

namespace velk {
namespace {

// The built plugin loads as Designer loads it and offers one entry per control, each
// making its widget.
TEST(DesignerWidgets, PluginLoadsWithOneEntryPerControl)
{
#ifndef VELK_DESIGNER_PLUGIN
    GTEST_SKIP() << "the Designer plugin is not built (no Qt UiPlugin)";
#else
    testing::EnsureWidgetApplication();
    QPluginLoader loader(QStringLiteral(VELK_DESIGNER_PLUGIN));
    // instance() loads the library if needed; on failure, errorString tells why, and the assertion
    // prints it.
    QObject* instance = loader.instance();
    ASSERT_NE(instance, nullptr) << loader.errorString().toStdString();
    auto* collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(instance);
    ASSERT_NE(collection, nullptr);
    QStringList names;
    for (QDesignerCustomWidgetInterface* entry : collection->customWidgets()) {
        names.append(entry->name());
        // The widget is made without a parent, so the unique_ptr deletes it at the end of each
        // iteration.
        const std::unique_ptr<QWidget> widget(entry->createWidget(nullptr));
        ASSERT_NE(widget, nullptr) << entry->name().toStdString();
        EXPECT_EQ(QString::fromLatin1(widget->metaObject()->className()), entry->name());
        EXPECT_TRUE(entry->domXml().contains(entry->name()));
    }
    EXPECT_EQ(names, (QStringList{"velk::TVelkSVGImage", "velk::TVelkSVGScreen", "velk::TVelkSVGLayout",
                                  "velk::TVelkSVG_Image"}));
    loader.unload();
#endif
}

} // namespace
} // namespace velk
