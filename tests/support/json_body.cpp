/*
 * Copies the text unchanged into a call body with the application/json content type.
 */
#include "support/json_body.hpp"

namespace velmorant::testing {

shell::CallBody json_body(std::string_view text) {
    return {"application/json", {text.begin(), text.end()}};
}

}  // namespace velmorant::testing
