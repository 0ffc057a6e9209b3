/*
 * Formats a handler exception as one qWarning line, class::handler: message, with placeholders
 * when the control or the exception is absent.
 */
#include "controls/handler_guard.h"

#include <QMetaObject>
#include <QtDebug>

namespace velk {

void ReportHandlerError(const QObject* Control, const char* Handler, const std::exception* Error)
{
    const char* className = Control ? Control->metaObject()->className() : "?";
    qWarning("%s::%s: %s", className, Handler, Error ? Error->what() : "unknown exception");
}

} // namespace velk
