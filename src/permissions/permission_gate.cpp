/*
 * Turns the admission outcome for an incoming call into the shell's verdict, using the run key and
 * local origin given at construction.
 */
#include "permissions/permission_gate.hpp"

#include "permissions/call_admission.hpp"

namespace velmorant::permissions {

shell::CallVerdict PermissionGate::admit(const shell::IncomingCall& call) const {
    AdmissionOutcome outcome = admit_call(authority_, run_key_, local_origin_, call);
    // The refusal text is moved into a failed answer.
    if (auto* refused = std::get_if<admission::Refused>(&outcome)) {
        return shell::verdict::Answered{shell::Answer::fail(std::move(refused->text))};
    }
    if (auto* group = std::get_if<admission::ToGroup>(&outcome)) {
        // Built-in group operations are answered at once with the application identity.
        return shell::verdict::Answered{
            answer_builtin_operation(group->group, group->operation, identity_)};
    }
    if (const auto* registry = std::get_if<admission::ToRegistry>(&outcome)) {
        return shell::verdict::ToHandler{registry->local_page ? shell::CallingPage::Local
                                                              : shell::CallingPage::Remote};
    }
    // Any other outcome drops the call without an answer.
    return shell::verdict::Dropped{};
}

}  // namespace velmorant::permissions
