// The lookup of an embedded resource's bytes by its identifier, as the program's stream player
// finds the songs it starts from a resource.
#include "platform/resources.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace qor {
namespace {

const uint8_t songBytes[] = {'E', 'x', 't', 'e', 1, 2, 3};
const uint8_t iconBytes[] = {9, 9};
// One entry that can be found, one of another type, and one that has a size but no bytes.
const EmbeddedResource entries[] = {
    {999, ResourceTypeRcData, songBytes, sizeof songBytes},
    {300, ResourceTypeIcon, iconBytes, sizeof iconBytes},
    {301, ResourceTypeRcData, nullptr, 5},
};
const ResourceTable table{entries, 3};

TEST(FindRcDataBytes, GivesTheBytesOfTheRcDataResourceWithTheIdentifier) {
    const void* bytes = nullptr;
    size_t size = 0;
    // The table's address travels as a plain integer, so the lookup has to turn it back into a
    // pointer to a ResourceTable.
    ASSERT_TRUE(FindRcDataBytes(reinterpret_cast<uintptr_t>(&table), 999, bytes, size));
    EXPECT_EQ(bytes, songBytes);
    EXPECT_EQ(size, sizeof songBytes);
}

TEST(FindRcDataBytes, FindsNothingWhereThereIsNoSuchResource) {
    struct Case {
        const char* name;
        const ResourceTable* table;
        uint32_t identifier;
    };
    const Case cases[] = {
        {"an unknown identifier", &table, 998},
        {"the identifier of another type", &table, 300},
        {"an entry without bytes", &table, 301},
        {"no table", nullptr, 999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both outputs start with values that a lookup could have given, so the checks below show
        // that a failed lookup leaves them as they were. The null table must be refused before it
        // is read.
        const void* bytes = songBytes;
        size_t size = 7;
        EXPECT_FALSE(
            FindRcDataBytes(reinterpret_cast<uintptr_t>(c.table), c.identifier, bytes, size));
        EXPECT_EQ(bytes, songBytes);
        EXPECT_EQ(size, 7u);
    }
}

}  // namespace
}  // namespace qor
