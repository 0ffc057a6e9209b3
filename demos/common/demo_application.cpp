/*
 * Shared desktop plumbing for the demos: a command-line parser that yields at most one path, and
 * drag-and-drop helpers. Both helpers rely on FirstLocalPath to pick the first local file or
 * folder out of a drag's URLs.
 */
#include "demos/common/demo_application.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace velk {

namespace {

QString FirstLocalPath(const QMimeData* Data)
{
    if (!Data || !Data->hasUrls())
        return {};
    // Non-local URLs are skipped; only the first local one counts, and later ones are ignored.
    for (const QUrl& url : Data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return {};
}

} // namespace

QString ParseDemoCommandLine(QApplication& Application, const QString& Description, const QString& Argument)
{
    QCoreApplication::setApplicationVersion(QStringLiteral(VELK_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(Description);
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(Argument, QStringLiteral("What to open at start."), u'[' + Argument + u']');
    parser.process(Application);
    const QStringList paths = parser.positionalArguments();
    // showHelp prints the help and exits the process with status 2, so extra arguments never reach
    // the caller.
    if (paths.size() > 1)
        parser.showHelp(2);
    return paths.isEmpty() ? QString() : paths.constFirst();
}

void AcceptLocalPaths(QDragEnterEvent& Event)
{
    if (!FirstLocalPath(Event.mimeData()).isEmpty())
        Event.acceptProposedAction();
}

QString DroppedPath(QDropEvent& Event)
{
    QString path = FirstLocalPath(Event.mimeData());
    if (!path.isEmpty())
        Event.acceptProposedAction();
    return path;
}

} // namespace velk
