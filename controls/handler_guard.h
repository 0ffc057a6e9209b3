#pragma once
// Qt event handlers of the controls run their work through GuardHandler: an exception
// must never leave a Qt event handler (Qt is not exception-safe across its event loop),
// and a paint or mouse event has no caller to hand an error to. The error is reported
// through qWarning with the control's class and the handler's name, and the event ends;
// a broken document therefore shows as an empty control plus a warning, not a crash.
// Property setters and DocumentChanged are not event handlers: their errors reach the
// caller.

#include <QObject>
#include <exception>

namespace velk {

// Writes the warning for an exception caught in Handler of Control.
void ReportHandlerError(const QObject* Control, const char* Handler, const std::exception* Error);

template <typename F>
void GuardHandler(const QObject* Control, const char* Handler, F&& Work)
{
    try {
        Work();
    } catch (const std::exception& e) {
        ReportHandlerError(Control, Handler, &e);
    } catch (...) {
        ReportHandlerError(Control, Handler, nullptr);
    }
}

} // namespace velk
