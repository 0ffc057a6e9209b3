// How a Qt Widgets application shows an SVG document: a document component that loads
// the file, and an image control that registers with it and draws it, fitted into the
// window. Built with the library (target velk-embed-image) so that it stays correct.
//
//   velk-embed-image drawing.svg

#include "controls/svg_document_component.h"
#include "controls/svg_image.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QStatusBar>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    velk::TVelkSVGDocument document(&window);
    auto* image = new velk::TVelkSVGImage(&window);
    image->SetWrapMode(velk::iwFit);
    image->SetSVGDocument(&document); // every later change of the document repaints it
    image->OnClickElement = [&window](QObject*, velk::TSVGGraphicElement* element) {
        window.statusBar()->showMessage(element ? element->ID() : QString());
    };
    window.setCentralWidget(image);
    window.resize(640, 480);
    if (argc > 1) {
        try {
            document.SetFilename(QString::fromLocal8Bit(argv[1]));
        } catch (const std::exception& e) {
            QMessageBox::warning(&window, QStringLiteral("velk-embed-image"), QString::fromUtf8(e.what()));
        }
    }
    window.show();
    return QApplication::exec();
}
