// The bytes of a file of the repository, for the tests of what is committed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/compose/file_output.h"

namespace qor {

inline std::vector<uint8_t> CommittedFile(const std::string& relativePath) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(ReadWholeFile(std::string(QOR_SOURCE_DIR) + "/" + relativePath, bytes, error))
        << error;
    return bytes;
}

}  // namespace qor
