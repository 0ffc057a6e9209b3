#pragma once
// The widget suites need a QApplication (a QGuiApplication is not enough for widgets);
// EnsureWidgetApplication() makes one on the offscreen platform (set when missing).

#include <QApplication>

namespace velk::testing {

inline void EnsureWidgetApplication()
{
    if (QApplication::instance())
        return;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "velk_controls_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed, as the GUI application of the other suites (gui_application.h).
    static QApplication* application = new QApplication(argc, argv);
    (void)application;
}

} // namespace velk::testing
