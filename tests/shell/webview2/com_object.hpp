#pragma once

#include <windows.h>
#include <wrl/client.h>

#include <atomic>
#include <initializer_list>
#include <utility>
#include <vector>

// An engine method that the shell is not meant to call: it answers E_NOTIMPL
// and is noted, so that a test sees which ones the shell tried. The
// arguments are the method's parameter types.
#define STAND_IN_NOT_IMPLEMENTED(method, ...)                          \
    HRESULT STDMETHODCALLTYPE method(__VA_ARGS__) override {           \
        ::velmorant::testing::stand_in::note_not_implemented(#method); \
        return E_NOTIMPL;                                              \
    }

// The engine's objects answer only on the window's thread, as the engine's
// do; a call from another thread is noted and refused.
#define STAND_IN_WINDOW_THREAD_ONLY()                                  \
    if (!::velmorant::testing::stand_in::on_window_thread(__func__)) { \
        return RPC_E_WRONG_THREAD;                                     \
    }

namespace velmorant::testing::stand_in {

void note_not_implemented(const char* method);
bool on_window_thread(const char* method);

// One COM object of the stand-in: `Interface` (the most derived interface
// it implements) with a reference count, answering QueryInterface for
// IUnknown and the interface identifiers it is given (the interface and its
// bases). It lives until its last reference is released.
template <typename Interface>
class ComObject : public Interface {
  public:
    explicit ComObject(std::initializer_list<const IID*> answered) : answered_(answered) {}
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) {
            return E_POINTER;
        }
        *out = nullptr;
        bool known = iid == IID_IUnknown;
        for (const IID* answered : answered_) {
            known = known || iid == *answered;
        }
        if (!known) {
            return E_NOINTERFACE;
        }
        *out = static_cast<Interface*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --references_;
        if (left == 0) {
            delete this;
        }
        return left;
    }

  protected:
    virtual ~ComObject() = default;

  private:
    std::atomic<ULONG> references_{1};
    std::vector<const IID*> answered_;
};

using Microsoft::WRL::ComPtr;

// A new object of type T, held by the one reference it starts with.
template <typename T, typename... Arguments>
ComPtr<T> make_object(Arguments&&... arguments) {
    ComPtr<T> object;
    object.Attach(new T(std::forward<Arguments>(arguments)...));
    return object;
}

}  // namespace velmorant::testing::stand_in
