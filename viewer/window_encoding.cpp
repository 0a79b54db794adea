/*
 * Turns the file's bytes into the text that is drawn, its line index and its width, and rereads
 * the same bytes when the user steps to the next encoding.
 */
#include "platform/cell_text.h"
#include "text/text_width.h"
#include "viewer/viewer_window.h"

namespace qor {

void ReadViewerText(ViewerWindow& window, const EncodedText& read) {
    // Keeps the file's encoding even when window.text becomes UTF-8 below; CycleViewerEncoding
    // steps on from it.
    window.encoding = read.encoding;
    if (IsUtf16(read.encoding)) {
        window.converted =
            Utf8FromUtf16(read.bytes, read.size, read.encoding == TextEncoding::Utf16Be);
        // The text points into window.converted, so that string must stay unchanged while the text
        // is in use.
        window.text = {reinterpret_cast<const uint8_t*>(window.converted.data()),
                       window.converted.size(), TextEncoding::Utf8};
    } else {
        window.converted.clear();
        window.converted.shrink_to_fit();
        window.text = read;
    }
    IndexTextLines(window.text.bytes, window.text.size, MaxCellTextLines, window.lines);
    window.textColumns = WidestLineColumns(window.text, window.lines);
}

// The text's top stays where it is; its height follows the lines read.
void CycleViewerEncoding(ViewerWindow& window, ViewerPlatform& platform) {
    const TextEncoding next = NextEncoding(window.encoding);
    ReadViewerText(window, ReadTextAs(window.file.view, window.file.size, next));
    window.textRect.bottom = window.textRect.top + MeasureCellText(window.lines);
    // Moving by 0 columns only brings left back into the range the new width allows.
    MoveViewerTextSideways(window, platform, 0);
    window.textAreaPainted = false;
    ShowViewerNotice(window, platform,
                     std::string("The text is read as ") + EncodingName(window.encoding) +
                         "  (E for the next encoding)");
}

}  // namespace qor
