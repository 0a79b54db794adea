// Files the playback tests write: named per process, so that test processes running at the
// same time never share one.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace qor {

inline std::string UniqueTempPath(const std::string& name) {
    return ::testing::TempDir() + "qor_output_" + std::to_string(getpid()) + "_" + name;
}

// Writes the bytes to path; a failure fails the test.
inline void WriteTempFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    EXPECT_EQ(std::fclose(file), 0);
}

}  // namespace qor
