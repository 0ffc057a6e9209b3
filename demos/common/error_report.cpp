/*
 * Turns the exception in flight into text and shows errors asynchronously, in a non-modal box that
 * deletes itself when closed.
 */
#include "demos/common/error_report.h"

#include "platform/exceptions.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QWidget>

namespace velk {

QString CurrentExceptionMessage()
{
    try {
        // Rethrows the current exception so the catch clauses can sort it by type; outside a catch
        // block this would terminate the program.
        throw;
    } catch (const Exception& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

void ShowError(QWidget* Window, const QString& Message)
{
    // Window is the call's context: a window destroyed meanwhile drops it.
    QMetaObject::invokeMethod(
        Window,
        [Window, Message] {
            auto* box = new QMessageBox(QMessageBox::Critical, QCoreApplication::applicationName(), Message,
                                        QMessageBox::Ok, Window);
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->open();
        },
        Qt::QueuedConnection);
}

} // namespace velk
