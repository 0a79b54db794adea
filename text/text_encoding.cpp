#include "text/text_encoding.h"

#include "text/utf8.h"

namespace qor {
namespace {

constexpr uint8_t ByteOrderMark[] = {0xEF, 0xBB, 0xBF};

bool StartsWithByteOrderMark(const uint8_t* bytes, size_t size) {
    return size >= 3 && bytes[0] == ByteOrderMark[0] && bytes[1] == ByteOrderMark[1] &&
           bytes[2] == ByteOrderMark[2];
}

bool IsUtf8WithWideCharacters(const uint8_t* bytes, size_t size) {
    bool wide = false;
    for (size_t at = 0; at < size;) {
        if (bytes[at] < 0x80) {
            ++at;
            continue;
        }
        const Utf8Character character = DecodeUtf8(bytes + at, size - at);
        if (!character.valid) return false;
        wide = true;
        at += character.length;
    }
    return wide;
}

}  // namespace

EncodedText ReadTextEncoding(const uint8_t* bytes, size_t size) {
    if (StartsWithByteOrderMark(bytes, size)) {
        return {bytes + 3, size - 3, TextEncoding::Utf8};
    }
    if (IsUtf8WithWideCharacters(bytes, size)) return {bytes, size, TextEncoding::Utf8};
    return {bytes, size, TextEncoding::Cp437};
}

}  // namespace qor
