/*
 * A table-driven check that inline_scripts returns each script body byte for byte, skipping
 * scripts with src, commented-out elements and lookalike tags, and yielding nothing for truncated
 * or empty input.
 */
#include "inline_scripts.hpp"

#include <gtest/gtest.h>

namespace zelm::packer {
namespace {

TEST(InlineScripts, FindsExactTextOfScriptsWithoutSrc) {
    struct Case {
        const char* html;
        std::vector<std::string> scripts;
    };
    const Case cases[] = {
        {"<head><script>a()</script></head>", {"a()"}},
        {"<script>\n  a();\n</script>", {"\n  a();\n"}},
        {"<SCRIPT type=\"text/javascript\">b</SCRIPT >", {"b"}},
        {"<script type=\"module\" crossorigin src=\"/assets/x.js\"></script>", {}},
        {"<script data-x='>' src=x.js></script><script>c</script>", {"c"}},
        {"<script data-src=\"x\">d</script>", {"d"}},
        {"<!-- <script>hidden</script> --><script>e</script>", {"e"}},
        {"<scripts>no</scripts><script>f</script>", {"f"}},
        {"<script>if (a < b) g()</script>", {"if (a < b) g()"}},
        {"<script>", {}},
        {"<script>unterminated", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        // Each failure is labelled with the HTML of the case that produced it.
        SCOPED_TRACE(c.html);
        EXPECT_EQ(inline_scripts(c.html), c.scripts);
    }
}

}  // namespace
}  // namespace zelm::packer
