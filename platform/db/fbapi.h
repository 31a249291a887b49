#pragma once
// Private to the data-access layer: the client's object interface and the
// conversion of its failures into db::Error.
#include "platform/db/error.h"

#include <firebird/Interface.h>

namespace db::detail {

using Status = Firebird::ThrowStatusWrapper;

Firebird::IMaster* master();
Firebird::IUtil* util();
[[noreturn]] void raise(const Firebird::IStatus* status);
QString statusText(const Firebird::IStatus* status);

// Runs f(status) and turns the client's exception into db::Error. The
// status object is the client's allocation: it is given back however f ends.
template <typename F>
auto call(F&& f) -> decltype(f(std::declval<Status&>()))
{
    Status status(master()->getStatus());
    struct Release {
        Status& s;
        ~Release() { s.dispose(); }
    } release{status};
    try {
        return f(status);
    } catch (const Firebird::FbException& e) {
        raise(e.getStatus());
    }
}

} // namespace db::detail
