/*
 * Parses URL text into a Url, either absolute or relative to an optional base. parse_against
 * checks for UTF-8 and clean_input trims the text; then UrlParser runs a state machine. run feeds
 * one byte, or END, per step. Each state method handles it, may switch state_, and often moves
 * pointer_ back one so the next state sees the same byte. buffer_ collects scheme, authority,
 * host, port and segment text across steps and is cleared as each part is stored in url_; file
 * URLs and hosts that need international domain rules give Uncertain.
 */
#include "url/parser.hpp"

#include <algorithm>
#include <utility>

#include "base/ascii.hpp"
#include "base/utf8_decode.hpp"
#include "url/host.hpp"
#include "url/percent_encoding.hpp"
#include "url/url.hpp"

namespace velmorant::url {
namespace {

// Marks the position past the input, which the states handle like one more character.
constexpr int END = -1;

bool equals_ignoring_case(std::string_view text, std::string_view lower_case) {
    // Only text is lower-cased, and the lengths must match, so "%2E" equals "%2e" but ".%2e" does
    // not.
    return std::equal(text.begin(), text.end(), lower_case.begin(), lower_case.end(),
                      [](char a, char b) { return ascii_lower(a) == b; });
}

bool is_single_dot(std::string_view segment) {
    return segment == "." || equals_ignoring_case(segment, "%2e");
}

bool is_double_dot(std::string_view segment) {
    return segment == ".." || equals_ignoring_case(segment, ".%2e") ||
           equals_ignoring_case(segment, "%2e.") || equals_ignoring_case(segment, "%2e%2e");
}

// Without leading and trailing C0 controls and spaces, and without any tab
// or newline.
std::string clean_input(std::string_view input) {
    // Any byte up to 0x20 counts, so the bytes of non-ASCII characters are never stripped.
    const auto is_c0_or_space = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    while (!input.empty() && is_c0_or_space(input.front())) {
        input.remove_prefix(1);
    }
    while (!input.empty() && is_c0_or_space(input.back())) {
        input.remove_suffix(1);
    }
    std::string cleaned;
    std::copy_if(input.begin(), input.end(), std::back_inserter(cleaned),
                 [](char c) { return c != '\t' && c != '\n' && c != '\r'; });
    return cleaned;
}

// The Standard's basic URL parser, one state per method. UTF-8 input is read
// byte by byte: every delimiter is ASCII, and each byte of a non-ASCII code
// point is percent-encoded on its own.
class UrlParser {
  public:
    UrlParser(std::string input, const Url* base) : input_(std::move(input)), base_(base) {}

    ParsedUrl run() {
        // The step at END always runs, even for empty input, because the end check comes after the
        // step. A state that moves pointer_ back at END makes the next state see END as well.
        for (;; ++pointer_) {
            if (auto stepped = step(at(pointer_)); !stepped) {
                return Failure{stepped.error()};
            }
            if (pointer_ >= static_cast<std::ptrdiff_t>(input_.size())) {
                return std::move(url_);
            }
        }
    }

  private:
    enum class State {
        SchemeStart,
        Scheme,
        NoScheme,
        SpecialRelativeOrAuthority,
        Relative,
        RelativeSlash,
        SpecialAuthoritySlashes,
        SpecialAuthorityIgnoreSlashes,
        PathOrAuthority,
        Authority,
        Host,
        Port,
        PathStart,
        Path,
        OpaquePath,
        Query,
        Fragment,
    };
    using Step = Result<void, UrlFailure>;

    int at(std::ptrdiff_t index) const {
        // Any position outside the input reads as END. Bytes are read unsigned, so a non-ASCII
        // byte never equals END.
        return index >= 0 && index < static_cast<std::ptrdiff_t>(input_.size())
                   ? static_cast<unsigned char>(input_[static_cast<std::size_t>(index)])
                   : END;
    }

    bool ends_authority(int c) const {
        // A backslash ends the authority only for special schemes.
        return c == END || c == '/' || c == '?' || c == '#' || (special_ && c == '\\');
    }

    Step step(int c) {
        switch (state_) {
            case State::SchemeStart:
                return scheme_start(c);
            case State::Scheme:
                return scheme(c);
            case State::NoScheme:
                return no_scheme(c);
            case State::SpecialRelativeOrAuthority:
                return special_relative_or_authority(c);
            case State::Relative:
                return relative(c);
            case State::RelativeSlash:
                return relative_slash(c);
            case State::SpecialAuthoritySlashes:
                return special_authority_slashes(c);
            case State::SpecialAuthorityIgnoreSlashes:
                return special_authority_ignore_slashes(c);
            case State::PathOrAuthority:
                return path_or_authority(c);
            case State::Authority:
                return authority(c);
            case State::Host:
                return host(c);
            case State::Port:
                return port(c);
            case State::PathStart:
                return path_start(c);
            case State::Path:
                return path(c);
            case State::OpaquePath:
                return opaque_path(c);
            case State::Query:
                return query(c);
            case State::Fragment:
                return fragment(c);
        }
        return Failure{UrlFailure::Invalid};
    }

    Step scheme_start(int c) {
        if (!is_ascii_alpha(c)) {
            // A first byte that is not a letter means there is no scheme, and the whole input is
            // read again from 0 as relative.
            return start_without_scheme(0);
        }
        buffer_ += ascii_lower(static_cast<char>(c));
        state_ = State::Scheme;
        return {};
    }

    Step scheme(int c) {
        if (is_ascii_alphanumeric(c) || c == '+' || c == '-' || c == '.') {
            buffer_ += ascii_lower(static_cast<char>(c));
            return {};
        }
        // A byte outside the scheme set, END included, means the text was no scheme, as in "a/b"
        // or "foo". The buffer is dropped and reading restarts at 0, relative to the base.
        if (c != ':') {
            buffer_.clear();
            return start_without_scheme(0);
        }
        url_.scheme = std::exchange(buffer_, {});
        // file URLs follow rules of their own that are not applied here, so they are reported as
        // Uncertain.
        if (url_.scheme == "file") {
            return Failure{UrlFailure::Uncertain};
        }
        special_ = is_special_scheme(url_.scheme);
        // A special scheme equal to the base's, as in "http:foo" against an http base, may still
        // be relative.
        if (special_ && base_ != nullptr && base_->scheme == url_.scheme) {
            state_ = State::SpecialRelativeOrAuthority;
        } else if (special_) {
            state_ = State::SpecialAuthoritySlashes;
        } else if (at(pointer_ + 1) == '/') {
            state_ = State::PathOrAuthority;
            ++pointer_;
        } else {
            // Otherwise the path becomes one opaque string, as in "mailto:x".
            url_.path = std::string();
            state_ = State::OpaquePath;
        }
        return {};
    }

    // Reads the input again from `from`, as an address relative to the base.
    Step start_without_scheme(std::ptrdiff_t from) {
        if (base_ == nullptr) {
            return Failure{UrlFailure::Invalid};
        }
        state_ = State::NoScheme;
        // One before `from`, because run advances pointer_ before the next step.
        pointer_ = from - 1;
        return {};
    }

    Step no_scheme(int c) {
        // A base with an opaque path takes only a fragment: "#x" copies the whole base and starts
        // an empty fragment, and anything else, END included, fails.
        if (std::holds_alternative<std::string>(base_->path)) {
            if (c != '#') {
                return Failure{UrlFailure::Invalid};
            }
            url_ = *base_;
            url_.fragment.emplace();
            state_ = State::Fragment;
            return {};
        }
        if (base_->scheme == "file") {
            return Failure{UrlFailure::Uncertain};
        }
        state_ = State::Relative;
        // Relative reads the same byte again.
        --pointer_;
        return {};
    }

    Step special_relative_or_authority(int c) {
        // "//" after a special scheme that matches the base's starts a new authority; anything
        // else is relative to the base.
        if (c == '/' && at(pointer_ + 1) == '/') {
            state_ = State::SpecialAuthorityIgnoreSlashes;
            ++pointer_;
        } else {
            state_ = State::Relative;
            --pointer_;
        }
        return {};
    }

    void take_base_authority() {
        url_.username = base_->username;
        url_.password = base_->password;
        url_.host = base_->host;
        url_.port = base_->port;
    }

    Step relative(int c) {
        url_.scheme = base_->scheme;
        special_ = is_special_scheme(url_.scheme);
        if (c == '/' || (special_ && c == '\\')) {
            state_ = State::RelativeSlash;
            return {};
        }
        take_base_authority();
        url_.path = base_->path;
        url_.query = base_->query;
        // "?" replaces the base query with an empty one, while "#" keeps it and only starts a
        // fragment. At END the result is the base's scheme, authority, path and query, without
        // copying its fragment.
        if (c == '?' || c == '#') {
            return start_query_or_fragment(c);
        }
        if (c != END) {
            // Any other byte starts a path relative to the base path: the query is dropped and the
            // last base segment removed, so "c" against "/a/b" gives "/a/c".
            url_.query.reset();
            auto& segments = std::get<std::vector<std::string>>(url_.path);
            if (!segments.empty()) {
                segments.pop_back();
            }
            state_ = State::Path;
            --pointer_;
        }
        return {};
    }

    Step relative_slash(int c) {
        if (special_ && (c == '/' || c == '\\')) {
            // After one slash, a special scheme treats "/" or "\" as the start of a new authority;
            // a non-special scheme needs "/" for "//host".
            state_ = State::SpecialAuthorityIgnoreSlashes;
        } else if (c == '/') {
            state_ = State::Authority;
        } else {
            // A single slash keeps the base authority but starts the path at the root, since the
            // base path is not copied.
            take_base_authority();
            state_ = State::Path;
            --pointer_;
        }
        return {};
    }

    Step special_authority_slashes(int c) {
        state_ = State::SpecialAuthorityIgnoreSlashes;
        // Two slashes are consumed; otherwise the byte is read again. Either way any further
        // slashes are skipped.
        if (c == '/' && at(pointer_ + 1) == '/') {
            ++pointer_;
        } else {
            --pointer_;
        }
        return {};
    }

    Step special_authority_ignore_slashes(int c) {
        if (c != '/' && c != '\\') {
            state_ = State::Authority;
            --pointer_;
        }
        return {};
    }

    Step path_or_authority(int c) {
        if (c == '/') {
            state_ = State::Authority;
        } else {
            state_ = State::Path;
            --pointer_;
        }
        return {};
    }

    Step authority(int c) {
        if (c == '@') {
            take_credentials();
        } else if (ends_authority(c)) {
            if (at_sign_seen_ && buffer_.empty()) {
                return Failure{UrlFailure::Invalid};
            }
            pointer_ -= static_cast<std::ptrdiff_t>(buffer_.size()) + 1;
            buffer_.clear();
            state_ = State::Host;
        } else {
            buffer_ += static_cast<char>(c);
        }
        return {};
    }

    void take_credentials() {
        if (at_sign_seen_) {
            // An earlier "@" belongs to the credentials, so it is kept encoded in front of the
            // text that followed it.
            buffer_.insert(0, "%40");
        }
        at_sign_seen_ = true;
        for (char c : buffer_) {
            // Only the first ":" among all the credential text splits username from password;
            // later ones go through append_encoded into the password. "a:b@c@host" gives username
            // "a" and password "b%40c".
            if (c == ':' && !password_token_seen_) {
                password_token_seen_ = true;
                continue;
            }
            append_encoded(c, EncodeSet::Userinfo,
                           password_token_seen_ ? url_.password : url_.username);
        }
        buffer_.clear();
    }

    Step host(int c) {
        // A ":" inside brackets belongs to an IPv6 address, not to a port.
        const bool port_follows = c == ':' && !inside_brackets_;
        if (!port_follows && !ends_authority(c)) {
            // "[" sets the flag and "]" clears it; other bytes keep its value.
            inside_brackets_ = c == '[' || (inside_brackets_ && c != ']');
            buffer_ += static_cast<char>(c);
            return {};
        }
        // An empty host fails before a port for every scheme, and always for special schemes; a
        // non-special scheme may have an empty host otherwise.
        if (buffer_.empty() && (port_follows || special_)) {
            return Failure{UrlFailure::Invalid};
        }
        // Non-special schemes get an opaque host, and Invalid or Uncertain from parse_host passes
        // up unchanged.
        auto parsed = parse_host(buffer_, !special_);
        if (!parsed) {
            return Failure{parsed.error()};
        }
        url_.host = std::move(*parsed);
        buffer_.clear();
        state_ = port_follows ? State::Port : State::PathStart;
        if (!port_follows) {
            // The ending byte is read again in PathStart; a ":" is consumed.
            --pointer_;
        }
        return {};
    }

    Step port(int c) {
        if (is_ascii_digit(c)) {
            buffer_ += static_cast<char>(c);
            return {};
        }
        if (!ends_authority(c)) {
            return Failure{UrlFailure::Invalid};
        }
        if (!buffer_.empty()) {
            unsigned long number = 0;
            for (char digit : buffer_) {
                // Capping at 65536 keeps long digit runs from overflowing, and they still fail the
                // range check.
                number = std::min(number * 10 + static_cast<unsigned long>(digit - '0'), 65536ul);
            }
            if (number > 65535) {
                return Failure{UrlFailure::Invalid};
            }
            const auto value = static_cast<std::uint16_t>(number);
            // A port equal to default_port of the scheme is stored as none.
            url_.port = default_port(url_.scheme) == value ? std::nullopt : std::optional(value);
            buffer_.clear();
        }
        state_ = State::PathStart;
        --pointer_;
        return {};
    }

    Step path_start(int c) {
        if (special_) {
            state_ = State::Path;
            // For special schemes one leading "/" or "\" is consumed; any other byte starts the
            // path.
            if (c != '/' && c != '\\') {
                --pointer_;
            }
        } else if (c == '?') {
            url_.query.emplace();
            state_ = State::Query;
        } else if (c == '#') {
            url_.fragment.emplace();
            state_ = State::Fragment;
        } else if (c != END) {
            state_ = State::Path;
            if (c != '/') {
                --pointer_;
            }
        }
        return {};
    }

    Step path(int c) {
        const bool slash = c == '/' || (special_ && c == '\\');
        // Bytes other than separators, "?", "#" and END are percent-encoded into the current
        // segment.
        if (!slash && c != END && c != '?' && c != '#') {
            append_encoded(static_cast<char>(c), EncodeSet::Path, buffer_);
            return {};
        }
        auto& segments = std::get<std::vector<std::string>>(url_.path);
        // ".." removes the last segment, and at the path's end it leaves an empty one so the path
        // ends in "/": "/a/b/.." gives "a" and "", which is "/a/".
        if (is_double_dot(buffer_)) {
            if (!segments.empty()) {
                segments.pop_back();
            }
            if (!slash) {
                segments.emplace_back();
            }
        } else if (is_single_dot(buffer_)) {
            if (!slash) {
                segments.emplace_back();
            }
        } else {
            segments.push_back(buffer_);
        }
        buffer_.clear();
        return start_query_or_fragment(c);
    }

    Step opaque_path(int c) {
        auto& text = std::get<std::string>(url_.path);
        if (c == ' ') {
            const int next = at(pointer_ + 1);
            // A space is kept as it is, except right before "?" or "#", where it is written "%20".
            text += next == '?' || next == '#' ? "%20" : " ";
        } else if (c != END && c != '?' && c != '#') {
            append_encoded(static_cast<char>(c), EncodeSet::C0Control, text);
        }
        // "?" and "#" end the opaque path, and END adds nothing to it.
        return start_query_or_fragment(c);
    }

    Step start_query_or_fragment(int c) {
        // Any other byte leaves state_ unchanged, so Path goes on with its next segment.
        if (c == '?') {
            url_.query.emplace();
            state_ = State::Query;
        } else if (c == '#') {
            url_.fragment.emplace();
            state_ = State::Fragment;
        }
        return {};
    }

    Step query(int c) {
        // "#" ends the query, while a further "?" stays part of it.
        if (c == '#') {
            return start_query_or_fragment(c);
        }
        if (c != END) {
            // The encode set depends on whether the scheme is special.
            append_encoded(static_cast<char>(c),
                           special_ ? EncodeSet::SpecialQuery : EncodeSet::Query, *url_.query);
        }
        return {};
    }

    Step fragment(int c) {
        // Every byte up to END goes into the fragment, "#" included.
        if (c != END) {
            append_encoded(static_cast<char>(c), EncodeSet::Fragment, *url_.fragment);
        }
        return {};
    }

    std::string input_;
    const Url* base_;
    std::ptrdiff_t pointer_ = 0;
    State state_ = State::SchemeStart;
    // Shared by the scheme, authority, host, port and path states; each state clears it once the
    // part it holds is stored.
    std::string buffer_;
    bool special_ = false;
    // This flag and password_token_seen_ hold for the whole authority, across every "@".
    bool at_sign_seen_ = false;
    bool inside_brackets_ = false;
    bool password_token_seen_ = false;
    // Built in place; with an opaque base it is replaced by a copy of the base.
    Url url_;
};

ParsedUrl parse_against(std::string_view input, const Url* base) {
    // A page address that is not UTF-8 is no text the engine would report.
    if (!decode_utf8(input)) {
        return Failure{UrlFailure::Uncertain};
    }
    return UrlParser(clean_input(input), base).run();
}

}  // namespace

ParsedUrl parse_url(std::string_view input) {
    // Without a base, input that has no scheme fails.
    return parse_against(input, nullptr);
}

ParsedUrl parse_url(std::string_view input, const Url& base) {
    return parse_against(input, &base);
}

}  // namespace velmorant::url
