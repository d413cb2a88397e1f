#pragma once

#include <map>
#include <memory>
#include <typeindex>

#include "platform/fatal_stop.hpp"

namespace velmorant::shell {

// Values that the program registers with the shell, one per type; commands
// receive shared handles to them.
class ManagedState {
  public:
    template <typename T>
    void manage(std::shared_ptr<T> value) {
        values_[std::type_index(typeid(T))] = std::move(value);
    }

    template <typename T>
    std::shared_ptr<T> get() const {
        auto it = values_.find(std::type_index(typeid(T)));
        if (it == values_.end()) {
            VELMORANT_FATAL("state requested by a command was never registered");
        }
        return std::static_pointer_cast<T>(it->second);
    }

  private:
    std::map<std::type_index, std::shared_ptr<void>> values_;
};

}  // namespace velmorant::shell
