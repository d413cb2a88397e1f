#pragma once

#include <unknwn.h>

#include <utility>

namespace velmorant::shell::webview2 {

// Owns one reference to a COM object, given back when the holder goes.
template <typename Interface>
class ComRef {
  public:
    ComRef() = default;
    // Takes a reference that the caller already holds (an out parameter's).
    static ComRef adopt(Interface* object) {
        ComRef ref;
        ref.object_ = object;
        return ref;
    }
    // Takes a reference of its own to `object`.
    static ComRef share(Interface* object) {
        if (object) {
            object->AddRef();
        }
        return adopt(object);
    }

    ComRef(const ComRef& other) : object_(other.object_) {
        if (object_) {
            object_->AddRef();
        }
    }
    ComRef(ComRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ComRef& operator=(ComRef other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    ~ComRef() {
        if (object_) {
            object_->Release();
        }
    }

    Interface* get() const { return object_; }
    Interface* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    // For an out parameter: the slot of an empty holder.
    Interface** put() {
        *this = ComRef();
        return &object_;
    }

    // The same object under `Other`, or none when it does not offer it.
    template <typename Other>
    ComRef<Other> query(const IID& iid) const {
        ComRef<Other> other;
        if (object_) {
            object_->QueryInterface(iid, reinterpret_cast<void**>(other.put()));
        }
        return other;
    }

  private:
    Interface* object_ = nullptr;
};

}  // namespace velmorant::shell::webview2
