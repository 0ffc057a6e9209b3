#pragma once
// What both demo programs do as desktop programs beyond their windows: the command line
// (a file or folder to open at start) and files dropped on the window.

#include <QString>

class QApplication;
class QDropEvent;
class QDragEnterEvent;

namespace velk {

// Reads the command line of a demo program: --help and --version print and exit, as
// does more than one argument (with the help, status 2); otherwise the one optional
// argument (empty when none), which the help names Argument ("FILE").
QString ParseDemoCommandLine(QApplication& Application, const QString& Description, const QString& Argument);

// Accepts a drag that carries at least one local file or folder.
void AcceptLocalPaths(QDragEnterEvent& Event);
// The first local file or folder a drop carries (empty when none); accepts the drop
// when there is one.
QString DroppedPath(QDropEvent& Event);

} // namespace velk
