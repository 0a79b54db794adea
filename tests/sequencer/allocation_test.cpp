// The sequencer allocates nothing while ticks run: every global allocation of this test
// program is counted.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/sequencer/sequencer_fixture.h"

namespace {

// Atomic, so that allocations on several threads are all counted. It is initialized at compile
// time and therefore ready for allocations made before main.
std::atomic<long> allocationCount{0};

void* CountedAllocation(std::size_t size) noexcept {
    // Counted before malloc runs, so a failed attempt counts too. A size of 0 asks for one byte
    // because malloc(0) may return null, which operator new would take for a failure.
    ++allocationCount;
    return std::malloc(size == 0 ? 1 : size);
}

// Kept out of line: inlined where the compiler sees the matching new-expression, the free
// would look like a mismatch to it.
[[gnu::noinline]] void ReleaseAllocation(void* memory) noexcept {
    std::free(memory);
}

}  // namespace

// Replaces the global operator for the whole test program, the standard library's containers
// included. The plain form must not return null, so a failure becomes bad_alloc.
void* operator new(std::size_t size) {
    if (void* memory = CountedAllocation(size)) return memory;
    throw std::bad_alloc();
}

// Forwards to the single-object form, so an array is counted once.
void* operator new[](std::size_t size) {
    return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAllocation(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAllocation(size);
}

// The delete forms are replaced together with the new forms, because memory that came from malloc
// has to go back through free. A null pointer passes through, as free ignores it.
void operator delete(void* memory) noexcept {
    ReleaseAllocation(memory);
}
void operator delete[](void* memory) noexcept {
    ReleaseAllocation(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    ReleaseAllocation(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    ReleaseAllocation(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    ReleaseAllocation(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    ReleaseAllocation(memory);
}

namespace qor {
namespace {

using namespace sequencer_test;

// Four channels busy with notes, envelopes, slides, retriggers, delays, loops and jumps.
XmSong BusySong() {
    XmInstrument instrument = PlainInstrument();
    // Sustain and loop bounds are point numbers: the envelope holds at point 2, tick 8, and its
    // loop runs from tick 4 to tick 8.
    instrument.volumeEnvelope.points = {{0, 64}, {4, 20}, {8, 50}, {12, 0}};
    instrument.volumeEnvelope.type = EnvelopeOn | EnvelopeSustain | EnvelopeLoop;
    instrument.volumeEnvelope.sustain = 2;
    instrument.volumeEnvelope.loopStart = 1;
    instrument.volumeEnvelope.loopEnd = 2;
    instrument.panningEnvelope.points = {{0, 0}, {6, 64}};
    instrument.panningEnvelope.type = EnvelopeOn;
    instrument.vibratoType = 2;
    instrument.vibratoDepth = 6;
    instrument.vibratoRate = 20;
    instrument.vibratoSweep = 3;
    instrument.fadeout = 300;
    // Each entry is row, channel, cell. On channel 2, E60 in row 1 and E61 in row 3 repeat these
    // rows once; D01 in row 6 breaks to row 1 of the next order, which is the same pattern again.
    XmSong song = OnePatternSong({{0, 0, MakeCell(C4, 1, 0x40, '0', 0x37)},
                                  {0, 1, MakeCell(C5, 1, 0, '4', 0x46)},
                                  {0, 2, MakeCell(C4, 1, 0, 'R', 0x92)},
                                  {0, 3, MakeCell(C5, 1, 0x64, 'E', 0xD2)},
                                  {1, 2, MakeCell(0, 0, 0, 'E', 0x60)},
                                  {2, 0, MakeCell(C5, 0, 0xF3, '3', 0x08)},
                                  {2, 1, MakeCell(StoredKeyOff, 0, 0, '7', 0x5A)},
                                  {3, 2, MakeCell(0, 0, 0, 'E', 0x61)},
                                  {3, 3, MakeCell(C4, 1, 0, 'T', 0x21)},
                                  {4, 0, MakeCell(C4, 1, 0, 'E', 0x93)},
                                  {4, 1, MakeCell(0, 0, 0, 'L', 0x06)},
                                  {5, 2, MakeCell(C5, 1, 0, '9', 0x02)},
                                  {6, 0, EffectCell('D', 0x01)},
                                  {6, 3, EffectCell('E', 0xE1)}},
                                 3, 4, 8);
    song.instruments = {instrument};
    song.orders = {0, 0};
    return song;
}

TEST(Allocation, TicksAllocateNothing) {
    SongRun run(BusySong());
    // Read after the song is built, so loading stays out of the difference. A count above 0 also
    // proves that the replaced operators are in use; without that the test could pass while
    // counting nothing.
    const long before = allocationCount.load();
    ASSERT_GT(before, 0) << "loading the song counts as allocations";
    run.Tick(5000);
    // Stored before the comparison, so that nothing the assertion allocates can enter the result.
    const long after = allocationCount.load();
    EXPECT_EQ(after - before, 0);
}

}  // namespace
}  // namespace qor
