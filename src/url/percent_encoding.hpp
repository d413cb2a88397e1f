#pragma once

#include <string>
#include <string_view>

namespace velmorant::url {

// The Standard's percent-encode sets, each a superset of the one before it
// (except the two query sets, of which the special one is the larger).
enum class EncodeSet { C0Control, Fragment, Query, SpecialQuery, Path, Userinfo };

// Appends one byte of UTF-8 text, percent-encoded when it belongs to `set`;
// every byte of a non-ASCII code point does.
void append_encoded(char byte, EncodeSet set, std::string& out);

// Replaces every "%" followed by two hex digits by the byte they name.
std::string percent_decode(std::string_view text);

}  // namespace velmorant::url
