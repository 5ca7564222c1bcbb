/*
 * Builds fake DRI directories in a temporary folder and checks that only a renderD entry the
 * process can read and write makes the GPU count.
 */
#include "render_mode.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "framework/plugins/http/testing/temp_dir.hpp"

namespace zelm::gtk {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Creates a one-byte file; its content is never read, only its name and permissions matter.
void make(const fs::path& file) { std::ofstream(file).put('\0'); }

TEST(GpuRenderNode, OnlyARenderNodeCounts) {
    TempDir dri("dri");
    EXPECT_FALSE(gpu_render_node_usable(dri.path / "missing"));
    EXPECT_FALSE(gpu_render_node_usable(dri.path));
    // A display controller or a folder of links is no render node.
    make(dri.path / "card0");
    fs::create_directories(dri.path / "by-path");
    EXPECT_FALSE(gpu_render_node_usable(dri.path));
    make(dri.path / "renderD128");
    EXPECT_TRUE(gpu_render_node_usable(dri.path));
}

TEST(GpuRenderNode, ANodeThisProcessCannotOpenDoesNotCount) {
    // Root passes access checks whatever the mode bits say, so the expectation would not hold.
    if (::geteuid() == 0) GTEST_SKIP() << "root may open any node";
    TempDir dri("dri");
    make(dri.path / "renderD128");
    fs::permissions(dri.path / "renderD128", fs::perms::owner_read);
    EXPECT_FALSE(gpu_render_node_usable(dri.path));
}

}  // namespace
}  // namespace zelm::gtk
