// Corvel: lists the SVG files of a folder and draws the chosen one through VelkSVG's
// canvas onto a plain widget.

#include "demos/common/demo_application.h"
#include "demos/corvel/corvel_main.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvel"));
    const QString path = velk::ParseDemoCommandLine(
        application, QStringLiteral("Lists the SVG files of a folder and draws the chosen one with VelkSVG."),
        QStringLiteral("FILE-OR-FOLDER"));
    velk::TForm26 form;
    form.show();
    if (!path.isEmpty())
        form.OpenPath(path);
    return QApplication::exec();
}
