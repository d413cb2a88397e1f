#include "shell/bridge_admission.hpp"

#include "shell/local_origin.hpp"

namespace velmorant::shell {

Admission admit_call(std::string_view run_key, std::optional<std::string_view> received_key,
                     std::optional<std::string_view> origin, std::string_view name) {
    if (received_key != run_key) {
        return Admission::Drop;
    }
    if (origin != LOCAL_ORIGIN || name.starts_with("plugin:")) {
        return Admission::Refuse;
    }
    return Admission::Handle;
}

std::string acl_refusal(std::string_view name) {
    return "Command " + std::string(name) + " not allowed by ACL";
}

}  // namespace velmorant::shell
