/*
 * Finds the bodies of inline script elements in HTML with a single forward scan. It skips
 * comments, matches "<script" only when followed by space, '>' or '/', and walks the start tag
 * attribute by attribute to learn whether src is present. It then takes everything up to the first
 * "</script". Truncated input ends the scan, and the scripts found so far are returned.
 */
#include "inline_scripts.hpp"

#include <cctype>

namespace zelm::packer {
namespace {

bool starts_with_ci(std::string_view text, std::size_t at, std::string_view word) {
    // When at is past the end, the unsigned difference wraps to a large value, so the second test
    // is the one that rejects it; word must already be lowercase.
    if (text.size() - at < word.size() || at > text.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != word[i]) return false;
    }
    return true;
}

std::size_t find_ci(std::string_view text, std::size_t from, std::string_view word) {
    for (std::size_t i = from; i + word.size() <= text.size(); ++i) {
        if (starts_with_ci(text, i, word)) return i;
    }
    return std::string_view::npos;
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Scans the attributes of a start tag from `at` (just past the tag name) to
// its closing '>'; returns the position after '>' and whether a src
// attribute was seen. Quoted values may hold '>'.
std::size_t scan_start_tag(std::string_view html, std::size_t at, bool& has_src) {
    has_src = false;
    std::size_t i = at;
    while (i < html.size()) {
        char c = html[i];
        if (c == '>') return i + 1;
        if (is_space(c) || c == '/') {
            ++i;
            continue;
        }
        std::size_t name_start = i;
        while (i < html.size() && !is_space(html[i]) && html[i] != '=' && html[i] != '>' && html[i] != '/') ++i;
        std::string name;
        for (std::size_t k = name_start; k < i; ++k) name += static_cast<char>(std::tolower(static_cast<unsigned char>(html[k])));
        // Only the exact name counts, so data-src does not mark the element as external.
        if (name == "src") has_src = true;
        while (i < html.size() && is_space(html[i])) ++i;
        if (i < html.size() && html[i] == '=') {
            ++i;
            while (i < html.size() && is_space(html[i])) ++i;
            // The scan skips to the matching quote, so a '>' inside a quoted value does not end
            // the tag.
            if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
                char quote = html[i++];
                while (i < html.size() && html[i] != quote) ++i;
                if (i < html.size()) ++i;
            } else {
                while (i < html.size() && !is_space(html[i]) && html[i] != '>') ++i;
            }
        }
    }
    // No closing '>' was found before the end of the text.
    return std::string_view::npos;
}

}  // namespace

std::vector<std::string> inline_scripts(std::string_view html) {
    std::vector<std::string> scripts;
    std::size_t i = 0;
    while (i < html.size()) {
        std::size_t lt = html.find('<', i);
        if (lt == std::string_view::npos) break;
        // An unterminated comment hides the rest of the page.
        if (html.compare(lt, 4, "<!--") == 0) {
            std::size_t end = html.find("-->", lt + 4);
            if (end == std::string_view::npos) break;
            i = end + 3;
            continue;
        }
        // The check of the byte after "<script" rejects lookalikes such as "<scripts>" and a bare
        // "<script" at the very end.
        if (!starts_with_ci(html, lt, "<script") || lt + 7 >= html.size() ||
            !(is_space(html[lt + 7]) || html[lt + 7] == '>' || html[lt + 7] == '/')) {
            i = lt + 1;
            continue;
        }
        bool has_src = false;
        std::size_t body = scan_start_tag(html, lt + 7, has_src);
        if (body == std::string_view::npos) break;
        // The body ends at the first case-insensitive "</script", even one inside a JavaScript
        // string.
        std::size_t close = find_ci(html, body, "</script");
        if (close == std::string_view::npos) break;
        if (!has_src) scripts.emplace_back(html.substr(body, close - body));
        // Only "</script" is skipped here; the rest of the end tag, such as " >", holds no '<' and
        // is passed over by the next find.
        i = close + 8;
    }
    return scripts;
}

}  // namespace zelm::packer
