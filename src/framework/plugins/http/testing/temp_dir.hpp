#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace zelm::testing {

// A fresh directory under /tmp, removed with everything in it at the end.
struct TempDir {
    std::filesystem::path path;

    explicit TempDir(const std::string& prefix = "zelm-test") {
        std::string templ = "/tmp/" + prefix + "-XXXXXX";
        if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
        path = templ;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
};

}  // namespace zelm::testing
