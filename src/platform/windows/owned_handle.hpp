#pragma once

#include <memory>

namespace velmorant::platform::windows {

// Gives a system object back with `Release` (CloseHandle, LocalFree …).
template <auto Release>
struct Releaser {
    template <typename Object>
    void operator()(Object* object) const {
        Release(object);
    }
};

// A system object of type `Object*` (void for HANDLE-like types) owned until
// it is given back with `Release`.
template <typename Object, auto Release>
using OwnedHandle = std::unique_ptr<Object, Releaser<Release>>;

}  // namespace velmorant::platform::windows
