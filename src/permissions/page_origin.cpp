/*
 * Decides whether a page address is on the local origin, by scheme membership and exact host text.
 */
#include "permissions/page_origin.hpp"

#include <algorithm>

namespace velmorant::permissions {

bool is_local_origin(const url::Url& address, const shell::LocalOrigin& local) {
    const bool local_scheme = std::find(local.schemes.begin(), local.schemes.end(),
                                        address.scheme) != local.schemes.end();
    const bool named_host = address.host && (address.host->kind == url::Host::Kind::Domain ||
                                             address.host->kind == url::Host::Kind::Opaque);
    // The host is read only once `named_host` shows it exists; the text must match exactly.
    return local_scheme && named_host && address.host->text == local.host;
}

}  // namespace velmorant::permissions
