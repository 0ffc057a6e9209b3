// Sabrin: shows an SVG file through VelkSVG's image control, in five wrap modes, whole or
// one element at a time.

#include "demos/common/demo_application.h"
#include "demos/sabrin/sabrin_main.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sabrin"));
    const QString path = velk::ParseDemoCommandLine(
        application, QStringLiteral("Shows an SVG file with VelkSVG's image control, in five wrap modes."),
        QStringLiteral("FILE"));
    velk::TForm27 form;
    form.show();
    if (!path.isEmpty())
        form.OpenPath(path);
    return QApplication::exec();
}
