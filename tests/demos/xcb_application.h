#pragma once
// The demo suite's application: a QApplication on Qt's xcb platform, connected to an X
// server of the suite's own (tests/support/xvfb_server.h), made once before the first
// test and destroyed, before the server stops, after the last. The programs started by
// the tests draw on the same server, so the suite can grab what they show.

#include <QImage>
#include <QProcessEnvironment>
#include <QString>

#include <functional>

class QFileDialog;

namespace velk::testing {

// True when the application runs; otherwise the tests skip with XcbSkipReason().
bool XcbApplicationReady();
QString XcbSkipReason();

// The environment for a program to run on the suite's X server.
QProcessEnvironment XcbProgramEnvironment();

// The whole X screen, as the server holds it.
QImage GrabXScreen();

// Processes events until Done answers true or TimeoutMs has passed; answers Done().
bool WaitUntil(const std::function<bool()>& Done, int TimeoutMs = 20000);

// Runs Open, which should show Dialog modally, and chooses File in it once it shows (a
// dialog that is not the modal one is rejected). True when Dialog showed, as the modal
// window, and was accepted with File; false too when Open shows no dialog within
// TimeoutMs.
bool ChooseInFileDialog(QFileDialog& Dialog, const QString& File, const std::function<void()>& Open,
                        int TimeoutMs = 10000);

} // namespace velk::testing

// Skips the test when the suite has no X server.
#define VELK_REQUIRE_XCB()                                                                                             \
    do {                                                                                                               \
        if (!::velk::testing::XcbApplicationReady())                                                                  \
            GTEST_SKIP() << ::velk::testing::XcbSkipReason().toStdString();                                            \
    } while (false)
