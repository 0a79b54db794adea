// A viewer window on the stand-in platform, created from options, for the tests of what the
// command line, the keys and drops do.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/viewer/fake_viewer_platform.h"
#include "viewer/viewer_window.h"

namespace qor::testing {

using Calls = std::vector<std::string>;

class WindowFixture : public ::testing::Test {
protected:
    // Creates a new window with options on text, on a new stand-in platform, then forgets
    // the calls made so far.
    void Create(const std::vector<uint8_t>& text, const ViewerOptions& options = {}) {
        platform = FakeViewerPlatform{};
        window = ViewerWindow{};
        platform.text = text;
        window.options = options;
        ASSERT_TRUE(LoadNfoFile(window, platform));
        InitViewerWindow(window, objects, platform);
        platform.calls.clear();
    }
    // Places the text's top at top, then forgets the paint requests so far.
    void PutTextAt(int32_t top) {
        const int32_t height = window.textRect.bottom - window.textRect.top;
        window.textRect.top = top;
        window.textRect.bottom = top + height;
        platform.paintRequests = 0;
    }

    FakeViewerPlatform platform;
    DrawingObjects objects;
    ViewerWindow window;
};

}  // namespace qor::testing
