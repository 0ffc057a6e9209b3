#pragma once
// An X server of the test's own (Xvfb) for tests that run the programs as a person
// would, on Qt's xcb platform. The server picks a free display itself (-displayfd), so
// parallel tests never meet; it has a black root window, so a window on it stands out,
// and there is no window manager: a window has no frame and stays where it is put.
//
//   TXvfbServer server;
//   if (!server.Start()) GTEST_SKIP() << server.Error();
//   ... QT_QPA_PLATFORM=xcb, DISPLAY=server.Display() ...
//
// Every wait is bounded. The destructor stops the server.

#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace velk::testing {

class TXvfbServer {
public:
    TXvfbServer() = default;
    TXvfbServer(const TXvfbServer&) = delete;
    TXvfbServer& operator=(const TXvfbServer&) = delete;
    ~TXvfbServer() { Stop(); }

    // Starts the server (1280 x 1024, 24 bits); false, with Error(), when Xvfb is not
    // installed or gives no display within the time.
    bool Start(int TimeoutMs = 15000)
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty()) {
            FError = QStringLiteral("Xvfb is not installed");
            return false;
        }
        FProcess.setProgram(program);
        FProcess.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                               QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                               QStringLiteral("tcp"), QStringLiteral("-br"), QStringLiteral("-noreset")});
        FProcess.setProcessChannelMode(QProcess::SeparateChannels);
        FProcess.start();
        if (!FProcess.waitForStarted(TimeoutMs)) {
            FError = QStringLiteral("Xvfb did not start");
            return false;
        }
        // The display number arrives as one line on the descriptor given.
        QByteArray number;
        while (!number.contains('\n') && FProcess.waitForReadyRead(TimeoutMs))
            number += FProcess.readAllStandardOutput();
        bool ok = false;
        const int display = number.trimmed().toInt(&ok);
        if (!ok) {
            FError = QStringLiteral("Xvfb gave no display: ") + QString::fromLocal8Bit(FProcess.readAllStandardError());
            Stop();
            return false;
        }
        FDisplay = QStringLiteral(":%1").arg(display);
        return true;
    }

    void Stop()
    {
        if (FProcess.state() == QProcess::NotRunning)
            return;
        FProcess.terminate();
        if (!FProcess.waitForFinished(5000)) {
            FProcess.kill();
            FProcess.waitForFinished(5000);
        }
    }

    // ":N", empty before Start.
    const QString& Display() const { return FDisplay; }
    const QString& Error() const { return FError; }

private:
    QProcess FProcess;
    QString FDisplay;
    QString FError;
};

} // namespace velk::testing
