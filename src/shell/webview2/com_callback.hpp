#pragma once

#include <unknwn.h>

#include <functional>
#include <type_traits>
#include <utility>

#include "shell/webview2/com_object.hpp"
#include "shell/webview2/com_ptr.hpp"

namespace velmorant::shell::webview2 {

// A COM object of the engine's one-method handler `Interface` (an event or a
// completion handler) that runs `invoke`. Made with a reference count of
// one, which the caller gives up (hand it over with ComPtr::Attach).
template <typename Interface, typename... Args>
class Callback final : public ComObject<Interface> {
  public:
    Callback(const IID& iid, std::function<HRESULT(Args...)> invoke)
        : iid_(iid), invoke_(std::move(invoke)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        const bool offered = IsEqualIID(iid, iid_) || IsEqualIID(iid, IID_IUnknown);
        return this->answer_query(offered ? static_cast<Interface*>(this) : nullptr, object);
    }
    HRESULT STDMETHODCALLTYPE Invoke(Args... args) override { return invoke_(args...); }

  private:
    const IID& iid_;
    std::function<HRESULT(Args...)> invoke_;
};

namespace detail {
template <typename Interface, typename Class, typename... Args>
Callback<Interface, Args...>* callback_for(HRESULT (Class::*)(Args...));
}  // namespace detail

// A handler of `Interface` (whose interface id is `iid`) that runs
// `invoke`, which takes the arguments of the interface's Invoke.
template <typename Interface, typename Function>
ComPtr<Interface> make_callback(const IID& iid, Function invoke) {
    using Made =
        std::remove_pointer_t<decltype(detail::callback_for<Interface>(&Interface::Invoke))>;
    ComPtr<Interface> made;
    made.Attach(new Made(iid, std::move(invoke)));
    return made;
}

}  // namespace velmorant::shell::webview2
