/*
 * Parses absolute URLs into Url fields in the manner of the WHATWG URL rules, serialises them
 * back, and supplies percent-encoding and decoding. parse_url trims the input, reads the scheme
 * and cuts off the fragment and query. For special schemes, or after a "//", it then reads
 * userinfo, host and port, and finally resolves the path; each stage encodes its characters with
 * one EncodeSet. Hosts go through parse_host, which lowers and checks domain names, rewrites hosts
 * ending in a number as dotted IPv4, and keeps bracketed and opaque hosts nearly as written. href
 * and origin rebuild text only from the parsed fields, so two spellings of one URL serialise
 * alike.
 */
#include "framework/policy/url.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace zelm::policy {
namespace {

// A written port equal to default_port is dropped. The empty default of "file" never equals a
// port's digits.
struct SpecialScheme {
    std::string_view name;
    std::string_view default_port;
};

constexpr std::array<SpecialScheme, 6> kSpecial{{
    {"http", "80"}, {"https", "443"}, {"ws", "80"}, {"wss", "443"}, {"ftp", "21"}, {"file", ""}}};

const SpecialScheme* special(std::string_view scheme) {
    for (const auto& s : kSpecial) {
        if (s.name == scheme) return &s;
    }
    return nullptr;
}

bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
// -1 marks a non-hex character, which lets callers both validate and decode with one call.
int hex_value(char c) {
    if (is_digit(c)) return c - '0';
    c = lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

enum class EncodeSet { Fragment, Query, SpecialQuery, Path, Userinfo, C0 };

// Bytes below 0x20 or above 0x7e, DEL included, are encoded in every set, and that is all the C0
// set encodes.
bool in_set(unsigned char c, EncodeSet set) {
    if (c < 0x20 || c > 0x7e) return true;
    switch (set) {
        case EncodeSet::C0: return false;
        case EncodeSet::Fragment: return c == ' ' || c == '"' || c == '<' || c == '>' || c == '`';
        case EncodeSet::Query: return c == ' ' || c == '"' || c == '#' || c == '<' || c == '>';
        case EncodeSet::SpecialQuery: return c == ' ' || c == '"' || c == '#' || c == '<' || c == '>' || c == '\'';
        case EncodeSet::Path:
            return c == ' ' || c == '"' || c == '#' || c == '<' || c == '>' || c == '?' || c == '`' || c == '{' ||
                   c == '}';
        case EncodeSet::Userinfo:
            return in_set(c, EncodeSet::Path) || c == '/' || c == ':' || c == ';' || c == '=' || c == '@' ||
                   (c >= '[' && c <= '^') || c == '|';
    }
    return true;
}

// Each byte in the set becomes '%' and two upper-case hex digits, e.g. a space as "%20" and byte
// 0xC3 as "%C3". Multi-byte UTF-8 is encoded byte by byte.
void append_encoded(std::string& out, std::string_view text, EncodeSet set) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (in_set(c, set)) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
}

// WHATWG IPv4 number: decimal, 0x hex or 0-prefixed octal.
std::optional<std::uint64_t> ipv4_number(std::string_view part) {
    // Examples: "0x7f" -> 127, "010" -> 8, "0x" and "0" -> 0. "09" fails because 9 is not an octal
    // digit, and an empty part fails.
    if (part.empty()) return std::nullopt;
    int radix = 10;
    if (part.size() >= 2 && part[0] == '0' && lower(part[1]) == 'x') {
        radix = 16;
        part.remove_prefix(2);
    } else if (part.size() >= 2 && part[0] == '0') {
        radix = 8;
        part.remove_prefix(1);
    }
    if (part.empty()) return 0;
    std::uint64_t value = 0;
    for (char c : part) {
        int digit = hex_value(c);
        if (digit < 0 || digit >= radix) return std::nullopt;
        value = value * radix + digit;
        // Checked after every digit, this cap keeps value * 16 + 15 far below 2^64; parse_ipv4
        // then applies the exact limit for each position.
        if (value > 0xffffffffULL * 256) return std::nullopt;  // beyond any valid address
    }
    return value;
}

// Always returns at least one part: "" -> [""], "a..b" -> ["a", "", "b"], "a." -> ["a", ""].
std::vector<std::string_view> split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return parts;
}

// One trailing dot is ignored, so "10.0.0.1." ends in "1". A last label of digits, or of "0x" plus
// hex digits, counts: "a.0x1f" does but "a.1f" does not.
bool ends_in_number(std::string_view host) {
    auto parts = split(host, '.');
    if (parts.back().empty()) {
        if (parts.size() == 1) return false;
        parts.pop_back();
    }
    std::string_view last = parts.back();
    if (!last.empty() && last.find_first_not_of("0123456789") == std::string_view::npos) return true;
    return last.size() >= 2 && last[0] == '0' && lower(last[1]) == 'x' &&
           last.substr(2).find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}

std::optional<std::string> parse_ipv4(std::string_view host) {
    auto parts = split(host, '.');
    if (parts.back().empty() && parts.size() > 1) parts.pop_back();
    if (parts.size() > 4) return std::nullopt;
    std::vector<std::uint64_t> numbers;
    for (auto part : parts) {
        auto n = ipv4_number(part);
        if (!n) return std::nullopt;
        numbers.push_back(*n);
    }
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
        if (numbers[i] > 255) return std::nullopt;
    }
    std::uint64_t limit = 1ULL << (8 * (5 - numbers.size()));
    if (numbers.back() >= limit) return std::nullopt;
    std::uint64_t address = numbers.back();
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i) address += numbers[i] << (8 * (3 - i));
    return std::to_string((address >> 24) & 255) + "." + std::to_string((address >> 16) & 255) + "." +
           std::to_string((address >> 8) & 255) + "." + std::to_string(address & 255);
}

bool forbidden_host_char(unsigned char c) {
    switch (c) {
        case 0: case '\t': case '\n': case '\r': case ' ': case '#': case '/': case ':': case '<': case '>':
        case '?': case '@': case '[': case '\\': case ']': case '^': case '|':
            return true;
        default:
            return false;
    }
}

// Bracketed hosts are accepted when every character between the brackets is a hex digit, ':' or
// '.', and are lowered.
std::optional<std::string> parse_host(std::string_view input, bool special_scheme) {
    if (!input.empty() && input.front() == '[') {
        if (input.size() < 3 || input.back() != ']') return std::nullopt;
        std::string host = "[";
        for (char c : input.substr(1, input.size() - 2)) {
            if (hex_value(c) < 0 && c != ':' && c != '.') return std::nullopt;
            host += lower(c);
        }
        return host + "]";
    }
    if (!special_scheme) {
        // An opaque host: kept as written, percent-encoded where needed.
        for (char c : input) {
            if (forbidden_host_char(static_cast<unsigned char>(c))) return std::nullopt;
        }
        std::string host;
        append_encoded(host, input, EncodeSet::C0);
        return host;
    }
    // Special hosts are percent-decoded before checking, so "%41pi.example" becomes "api.example".
    // A '%' left after decoding is refused, so "%2541" is not read as a second layer of encoding.
    std::string decoded = percent_decode(input);
    std::string host;
    for (char c : decoded) {
        auto u = static_cast<unsigned char>(c);
        // Non-ASCII names would need IDNA processing; no scope needs them.
        if (u >= 0x80 || u < 0x20 || u == 0x7f || forbidden_host_char(u) || c == '%') return std::nullopt;
        host += lower(c);
    }
    if (host.empty()) return std::nullopt;
    if (ends_in_number(host)) return parse_ipv4(host);
    return host;
}

// A segment counts as "." or ".." also when its dots are written as "%2e" in either case.
bool is_dot(std::string_view s) { return s == "." || s == "%2e" || s == "%2E"; }
bool is_double_dot(std::string_view s) {
    if (s.size() == 2) return s == "..";
    std::string l;
    for (char c : s) l += lower(c);
    return l == ".%2e" || l == "%2e." || l == "%2e%2e";
}

// A hierarchical path with "." and ".." resolved; segments split on '/' and,
// for special schemes, '\'.
std::string parse_path(std::string_view input, bool special_scheme) {
    // "/a/../b c" pushes "a", pops it on "..", then pushes "b%20c", giving "/b%20c". "/a/b/.."
    // gives "/a/" because a final dot segment leaves a trailing slash, and an empty input gives
    // "/".
    std::vector<std::string> segments;
    std::size_t start = 0;
    if (!input.empty() && (input[0] == '/' || (special_scheme && input[0] == '\\'))) start = 1;
    bool trailing = false;
    // The test is <= so that a final '/' yields one more, empty segment, as in "/a/" -> "/a/".
    while (start <= input.size()) {
        std::size_t end = start;
        while (end < input.size() && input[end] != '/' && !(special_scheme && input[end] == '\\')) ++end;
        std::string_view segment = input.substr(start, end - start);
        bool last = end >= input.size();
        if (is_double_dot(segment)) {
            // ".." at the root has nothing to pop, so "/../x" gives "/x".
            if (!segments.empty()) segments.pop_back();
            trailing = last;
        } else if (is_dot(segment)) {
            trailing = last;
        } else {
            std::string encoded;
            append_encoded(encoded, segment, EncodeSet::Path);
            segments.push_back(std::move(encoded));
            trailing = false;
        }
        if (last) break;
        start = end + 1;
    }
    std::string path;
    for (const auto& s : segments) path += "/" + s;
    if (trailing || segments.empty()) path += "/";
    return path;
}

}  // namespace

std::string percent_decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // i + 2 < size ensures that two characters follow the '%'. "%4" and "%zz" are copied
        // unchanged.
        if (text[i] == '%' && i + 2 < text.size()) {
            int hi = hex_value(text[i + 1]), lo = hex_value(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

bool is_special_scheme(std::string_view scheme) { return special(scheme) != nullptr; }

std::optional<Url> parse_url(std::string_view raw) {
    // Leading and trailing C0 controls and spaces are dropped, and tabs and
    // newlines anywhere, as browsers do.
    while (!raw.empty() && static_cast<unsigned char>(raw.front()) <= 0x20) raw.remove_prefix(1);
    while (!raw.empty() && static_cast<unsigned char>(raw.back()) <= 0x20) raw.remove_suffix(1);
    std::string text;
    for (char c : raw) {
        if (c != '\t' && c != '\n' && c != '\r') text += c;
    }
    std::string_view in = text;

    Url url;
    std::size_t colon = in.find(':');
    // The scheme runs to the first ':' and must start with a letter, so "not a url" (no ':') and
    // "1x:y" fail.
    if (colon == std::string_view::npos || colon == 0 || !is_alpha(in[0])) return std::nullopt;
    for (std::size_t i = 0; i < colon; ++i) {
        char c = in[i];
        if (!is_alpha(c) && !is_digit(c) && c != '+' && c != '-' && c != '.') return std::nullopt;
        url.scheme += lower(c);
    }
    in.remove_prefix(colon + 1);
    const SpecialScheme* known = special(url.scheme);
    bool is_special = known != nullptr;

    // Fragment and query first: they end everything before them.
    if (auto hash = in.find('#'); hash != std::string_view::npos) {
        // The input is cut at the first '#' before looking for '?', so a '?' inside the fragment
        // stays in it.
        url.has_fragment = true;
        append_encoded(url.fragment, in.substr(hash + 1), EncodeSet::Fragment);
        in = in.substr(0, hash);
    }
    std::string_view query;
    if (auto q = in.find('?'); q != std::string_view::npos) {
        url.has_query = true;
        query = in.substr(q + 1);
        in = in.substr(0, q);
    }
    // The query is encoded even when absent. has_query alone records whether a '?' was written, so
    // "h/?" keeps its empty query.
    append_encoded(url.query, query, is_special ? EncodeSet::SpecialQuery : EncodeSet::Query);

    // For special schemes, '\' acts as '/' everywhere below: in slash runs, at the end of the
    // authority and between path segments.
    auto is_slash = [&](char c) { return c == '/' || (is_special && c == '\\'); };
    bool authority = false;
    if (is_special && url.scheme != "file") {
        // Special schemes take an authority after any run of slashes.
        while (!in.empty() && is_slash(in.front())) in.remove_prefix(1);
        authority = true;
    } else if (in.size() >= 2 && is_slash(in[0]) && is_slash(in[1])) {
        in.remove_prefix(2);
        authority = true;
    }

    if (authority) {
        url.has_authority = true;
        // The authority ends at the first slash; '?' and '#' were already cut off.
        std::size_t end = 0;
        while (end < in.size() && !is_slash(in[end])) ++end;
        std::string_view auth = in.substr(0, end);
        in.remove_prefix(end);
        // The last '@' splits userinfo from host, so in "u@v@h" the userinfo is "u@v", stored as
        // "u%40v".
        if (auto at = auth.rfind('@'); at != std::string_view::npos) {
            std::string_view info = auth.substr(0, at);
            auth.remove_prefix(at + 1);
            std::size_t sep = info.find(':');
            append_encoded(url.username, info.substr(0, sep), EncodeSet::Userinfo);
            if (sep != std::string_view::npos) append_encoded(url.password, info.substr(sep + 1), EncodeSet::Userinfo);
        }
        std::string_view host = auth, port;
        // A ':' is the port separator only after any ']', so the colons of an IPv6 host stay in
        // the host.
        std::size_t bracket = auth.rfind(']');
        std::size_t port_colon = auth.rfind(':');
        if (port_colon != std::string_view::npos && (bracket == std::string_view::npos || port_colon > bracket)) {
            host = auth.substr(0, port_colon);
            port = auth.substr(port_colon + 1);
        }
        if (!port.empty()) {
            if (port.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
            std::size_t first = port.find_first_not_of('0');
            // Leading zeros are stripped and all zeros give "0", so "h:00080" has port "80". More
            // than five digits, or a value above 65535, fails.
            std::string_view digits = first == std::string_view::npos ? std::string_view("0") : port.substr(first);
            if (digits.size() > 5 || std::stoul(std::string(digits)) > 65535) return std::nullopt;
            if (!known || digits != known->default_port) url.port = digits;
        }
        // A missing host is refused for special schemes other than file, and for any scheme when
        // userinfo or a port was written.
        if (host.empty()) {
            if (is_special && url.scheme != "file") return std::nullopt;
            if (!url.username.empty() || !url.password.empty() || !url.port.empty()) return std::nullopt;
        } else {
            auto parsed = parse_host(host, is_special);
            if (!parsed) return std::nullopt;
            url.host = *parsed;
            if (url.scheme == "file" && url.host == "localhost") url.host.clear();
        }
        url.path = (is_special || !in.empty()) ? parse_path(in, is_special) : std::string();
    } else if (is_special) {
        // "file:/x" and "file:x": no authority, a hierarchical path.
        url.path = parse_path(in, true);
    } else if (!in.empty() && in.front() == '/') {
        url.path = parse_path(in, false);
    } else {
        // An opaque path such as "a@b" in "mailto:a@b" keeps every printable ASCII character and
        // encodes only the C0 set.
        append_encoded(url.path, in, EncodeSet::C0);
    }
    return url;
}

std::string Url::href() const {
    std::string out = scheme + ":";
    if (has_authority) {
        out += "//";
        if (!username.empty() || !password.empty()) {
            out += username;
            if (!password.empty()) out += ":" + password;
            out += "@";
        }
        out += host;
        if (!port.empty()) out += ":" + port;
    } else if (path.size() >= 2 && path[0] == '/' && path[1] == '/') {
        out += "/.";  // keeps a path starting with "//" from reading as an authority
    }
    out += path;
    if (has_query) out += "?" + query;
    if (has_fragment) out += "#" + fragment;
    return out;
}

std::string Url::origin() const {
    // Hostless URLs, such as "mailto:" ones, give an empty origin, and a dropped default port
    // stays absent.
    if (host.empty()) return {};
    std::string out = scheme + "://" + host;
    if (!port.empty()) out += ":" + port;
    return out;
}

}  // namespace zelm::policy
