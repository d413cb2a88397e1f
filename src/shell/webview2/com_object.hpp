#pragma once

#include <unknwn.h>

#include <atomic>

namespace velmorant::shell::webview2 {

// The reference count of a COM object of the shell's, which offers
// `Interfaces`: made with `new` and a count of one, deleted by the Release
// that ends it.
template <typename... Interfaces>
class ComObject : public Interfaces... {
  public:
    virtual ~ComObject() = default;

    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) {
            delete this;
        }
        return left;
    }

  protected:
    // Answers QueryInterface with `offered` (this object under the asked
    // interface), or with none.
    HRESULT answer_query(void* offered, void** object) {
        if (object == nullptr) {
            return E_POINTER;
        }
        *object = offered;
        if (offered == nullptr) {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }

  private:
    std::atomic<ULONG> references_{1};
};

}  // namespace velmorant::shell::webview2
