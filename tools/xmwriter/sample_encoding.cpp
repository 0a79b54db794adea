// Sample headers and delta-coded sample data.
#include "tools/xmwriter/xm_writer_parts.h"

namespace qor {

namespace {

uint32_t BytesPerFrame(const XmSample& sample) {
    return sample.sixteenBit ? 2 : 1;
}

// The loop kind fills the low two bits and 0x10 marks 16-bit data, so a 16-bit ping-pong sample
// gives 0x12.
uint8_t TypeByte(const XmSample& sample) {
    if (sample.typeOverride) return *sample.typeOverride;
    return static_cast<uint8_t>(static_cast<uint8_t>(sample.loop) | (sample.sixteenBit ? 0x10 : 0));
}

// Differences wrap, and a reader that adds them up in the sample's width gets the frames back. The
// 8-bit frames 100 and -100 give deltas 100 and -200, the latter stored as 56; 100 + 56 = 156
// reads as -100 in eight bits.
std::vector<uint8_t> DeltaCoded(const XmSample& sample) {
    std::vector<uint8_t> data;
    ByteOutput out(data);
    uint16_t previous = 0;
    for (int16_t frame : sample.frames) {
        uint16_t value = static_cast<uint16_t>(frame);
        uint16_t delta = static_cast<uint16_t>(value - previous);
        previous = value;
        if (sample.sixteenBit)
            out.U16(delta);
        else
            out.U8(static_cast<uint8_t>(delta));
    }
    return data;
}

}  // namespace

void AppendSampleHeader(ByteOutput& out, const XmSample& sample) {
    uint32_t width = BytesPerFrame(sample);
    // The stored sizes are in bytes: 100 frames of 16 bits with a loop start of 20 give 200 and
    // 40. Raw data is measured in bytes already and is not scaled.
    uint32_t length = sample.rawData ? static_cast<uint32_t>(sample.rawData->size())
                                     : static_cast<uint32_t>(sample.frames.size()) * width;
    out.U32(sample.lengthBytesOverride.value_or(length));
    out.U32(sample.loopStartBytesOverride.value_or(sample.loopStart * width));
    out.U32(sample.loopLengthBytesOverride.value_or(sample.loopLength * width));
    out.U8(sample.volume);
    out.U8(static_cast<uint8_t>(sample.finetune));
    out.U8(TypeByte(sample));
    out.U8(sample.panning);
    out.U8(static_cast<uint8_t>(sample.relativeNote));
    out.U8(0);  // reserved
    out.Text(sample.name, 22);
}

void AppendSampleData(ByteOutput& out, const XmSample& sample) {
    out.Bytes(sample.rawData ? *sample.rawData : DeltaCoded(sample));
}

}  // namespace qor
