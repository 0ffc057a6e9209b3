/*
 * Starts the suite's X server and a QApplication on Qt's xcb platform once, through a gtest global
 * environment, and lets tests ask whether that worked. The environment object is the shared state:
 * its server supplies the display both to the in-process application and to the environment handed
 * to child programs. WaitUntil and ChooseInFileDialog poll the event loop, so tests can wait on
 * windows without blocking it. ChooseInFileDialog starts a repeating timer before calling Open, so
 * the timer fires inside the dialog's own modal loop.
 */
#include "tests/demos/xcb_application.h"

#include "tests/support/xvfb_server.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QThread>

#include <memory>

namespace velk::testing {

namespace {

// Set up before the first test and torn down after the last, inside main: the
// application goes before the server and before the program's static objects.
class TXcbEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // If the server fails to start, no application is made, so XcbApplicationReady answers
        // false and the server's error becomes the skip reason.
        if (!FServer.Start()) {
            FSkipReason = FServer.Error();
            return;
        }
        // Both variables are set before the QApplication is constructed, because the platform
        // plugin and the display are read at that point.
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", FServer.Display().toLocal8Bit());
        FApplication = std::make_unique<QApplication>(FArgc, FArgv);
    }

    void TearDown() override
    {
        FApplication.reset();
        FServer.Stop();
    }

    TXvfbServer FServer;
    std::unique_ptr<QApplication> FApplication;
    QString FSkipReason;

private:
    int FArgc = 1;
    char FName[16] = "velk_demos_test";
    char* FArgv[2] = {FName, nullptr};
};

// gtest takes ownership of the environment; the pointer is kept only to reach its fields.
TXcbEnvironment* const Environment =
    static_cast<TXcbEnvironment*>(::testing::AddGlobalTestEnvironment(new TXcbEnvironment));

} // namespace

bool XcbApplicationReady()
{
    return Environment->FApplication != nullptr;
}

QString XcbSkipReason()
{
    return Environment->FSkipReason;
}

QProcessEnvironment XcbProgramEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), Environment->FServer.Display());
    // With the Wayland variable removed, a child has no Wayland display to prefer over the suite's
    // X server.
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return environment;
}

QImage GrabXScreen()
{
    // Window id 0 grabs the root window, which is the whole screen; RGB32 gives a fixed format for
    // pixel comparisons.
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

bool WaitUntil(const std::function<bool()>& Done, int TimeoutMs)
{
    const QDeadlineTimer deadline(TimeoutMs);
    while (!Done()) {
        if (deadline.hasExpired())
            return false;
        // Events are processed between polls so windows and child-process signals can progress;
        // the sleep keeps the loop from spinning.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    return true;
}

bool ChooseInFileDialog(QFileDialog& Dialog, const QString& File, const std::function<void()>& Open, int TimeoutMs)
{
    bool chosen = false;
    const QDeadlineTimer deadline(TimeoutMs);
    QTimer answer;
    answer.setInterval(20);
    // This lambda runs inside the modal loop that Open enters. A visible dialog that is not the
    // active modal widget is rejected, which ends that loop.
    QObject::connect(&answer, &QTimer::timeout, &Dialog, [&] {
        if (!Dialog.isVisible()) {
            if (deadline.hasExpired())
                answer.stop(); // Open showed no dialog
            return;
        }
        answer.stop();
        if (QApplication::activeModalWidget() != &Dialog) {
            Dialog.reject();
            return;
        }
        // The path typed into the file name box, which has the focus, then "Open"
        // (accept(): protected, but a slot), which checks that the file exists.
        QWidget* box = QApplication::focusWidget();
        // The file name is typed into the focused widget, so that widget must belong to this
        // dialog; otherwise nothing is typed.
        if (!box || box->window() != &Dialog) {
            Dialog.reject();
            return;
        }
        QTest::keyClicks(box, File);
        chosen = QMetaObject::invokeMethod(&Dialog, "accept");
    });
    answer.start();
    Open();
    // chosen only records that accept was invoked; result() confirms that the dialog really ended
    // accepted.
    return chosen && Dialog.result() == QDialog::Accepted;
}

} // namespace velk::testing
