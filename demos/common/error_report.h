#pragma once
// Errors of the demo programs' event handlers: what the user did fails with a message
// box, and the program goes on with whatever its document holds. No exception leaves a
// Qt event handler (Qt cannot unwind through its event loop).

#include <QString>

#include <exception>
#include <optional>
#include <utility>

class QWidget;

namespace velk {

// The message of the exception being handled (inside a catch block).
QString CurrentExceptionMessage();

// Shows Message in a critical message box over Window, titled with the application's
// name. The box is opened from the event loop after the current handler has returned
// and without an event loop of its own, so it is safe from a paint event and never
// blocks the program (nor a test that drives it).
void ShowError(QWidget* Window, const QString& Message);

// Runs Action and answers the message of the exception it raised, or nothing.
template <typename F>
std::optional<QString> ErrorOf(F&& Action) noexcept
{
    try {
        std::forward<F>(Action)();
        return std::nullopt;
    } catch (...) {
        return CurrentExceptionMessage();
    }
}

// Runs Action; an exception it raised is shown over Window (ShowError). True when
// Action completed.
template <typename F>
bool Guarded(QWidget* Window, F&& Action) noexcept
{
    const std::optional<QString> error = ErrorOf(std::forward<F>(Action));
    if (error)
        ShowError(Window, *error);
    return !error;
}

} // namespace velk
