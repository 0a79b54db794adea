// The texts tools and the library give about a loaded module: where a cut file ends, and the
// file's stored texts in UTF-8.
#include "player/module/module_texts.h"

namespace qor {

std::string DescribeCut(const LoadReport& report) {
    const std::string index = std::to_string(report.cutIndex);
    switch (report.cutPart) {
        case LoadPart::Header:
            return "in the header";
        case LoadPart::Pattern:
            return "in pattern " + index + " (numbered from 0) of " +
                   std::to_string(report.storedPatternCount) +
                   ": the rest of the patterns are empty and no instrument sounds";
        case LoadPart::Instrument:
            // cutIndex counts from 0 but instruments are shown from 1: index 4 of 10 reads
            // "instrument 5 of 10".
            return "in instrument " + std::to_string(report.cutIndex + 1) + " of " +
                   std::to_string(report.storedInstrumentCount) +
                   ": it and the instruments after it are incomplete";
        case LoadPart::None:
            break;
    }
    // Reached with LoadPart::None, which NotePart leaves in place until it finds a part cut.
    return "after the last instrument";
}

std::string StoredTextAsUtf8(const std::string& stored) {
    std::string text;
    for (const char c : stored) {
        // Where char is signed, 0xE9 would be negative and pass the test for control characters
        // below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || (byte >= 0x7F && byte < 0xA0)) {
            text += '?';
        } else if (byte < 0x80) {
            text += c;
        } else {
            // Bytes 0xA0 to 0xFF take two: the top two bits go in the lead byte, the low six in
            // the next. 0xE9 becomes 0xC3 0xA9.
            text += static_cast<char>(0xC0 | byte >> 6);
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

}  // namespace qor
