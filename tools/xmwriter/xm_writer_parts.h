// The pieces of an XM file, each appended by its own encoder.
#pragma once

#include "tools/xmwriter/byte_output.h"
#include "tools/xmwriter/xm_writer.h"

namespace qor {

// Pattern header and data, for a song of channelCount channels.
void AppendPattern(ByteOutput& out, const XmPattern& pattern, int channelCount);

// Instrument header, sample headers and sample data.
void AppendInstrument(ByteOutput& out, const XmInstrument& instrument);

// One 40-byte sample header, and the sample's stored data.
void AppendSampleHeader(ByteOutput& out, const XmSample& sample);
void AppendSampleData(ByteOutput& out, const XmSample& sample);

}  // namespace qor
