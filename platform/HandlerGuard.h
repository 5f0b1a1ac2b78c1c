#pragma once
// Every event handler runs behind this guard: an exception never crosses a
// signal or the event loop; it is shown in the application's error box.
#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <stdexcept>
#include <type_traits>

namespace pelm {

// The program's own exception: carries the message the user sees.
class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Input/output errors of the runner and the file routines.
class EInOutError : public Exception {
public:
    using Exception::Exception;
};

// Conversion errors ("'x' is not a valid integer value").
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Floating-point division by zero ("Floating point division by zero").
class EZeroDivide : public Exception {
public:
    using Exception::Exception;
};

// Text of any exception, as the error box shows it.
QString ExceptionText(const std::exception& e);

// Runs `handler`; any exception is shown through the prompt layer as an error.
// Returns false when the handler raised.
bool Guarded(const std::function<void()>& handler);

// `handler` behind the guard, for a control's callback that is not a signal
// (the picture controls' mouse events); it takes the callback's arguments.
template <class Handler> auto GuardedCallback(Handler handler) {
    return [handler](auto&&... args) { Guarded([&] { handler(args...); }); };
}

// Connects `signal` of `sender` to `handler`, run behind the guard for as long
// as `context` lives. The handler takes the signal's arguments or none.
template <class Sender, class Signal, class Handler>
requires(!std::is_member_function_pointer_v<Handler>) QMetaObject::Connection
    ConnectGuarded(Sender* sender, Signal signal, const QObject* context, Handler handler) {
    return QObject::connect(sender, signal, context, [handler](auto&&... args) {
        Guarded([&] {
            if constexpr (std::is_invocable_v<const Handler&, decltype(args)...>) {
                handler(args...);
            } else {
                handler();
            }
        });
    });
}

// The same for the member `handler` of `receiver`, which is also the context:
// the one shape of the forms' button and menu connections.
// (What the member returns is not used.)
template <class Sender, class Signal, class Receiver, class Owner, class Result>
QMetaObject::Connection ConnectGuarded(Sender* sender, Signal signal, Receiver* receiver,
                                       Result (Owner::*handler)()) {
    return ConnectGuarded(sender, signal, static_cast<const QObject*>(receiver),
                          [receiver, handler] { (receiver->*handler)(); });
}

} // namespace pelm
