/*
 * Exports the text in one pass: open, measure, draw, write. A ViewerWindow serves only to hold the
 * text and its lines, and the first step that fails ends the export with exit code 1.
 */
#include "viewer/export_picture.h"

#include <cstdio>
#include <string>

#include "platform/png_picture.h"
#include "platform/text_font.h"
#include "viewer/text_picture.h"
#include "viewer/viewer_texts.h"
#include "viewer/viewer_window.h"

namespace qor {
namespace {

int Fail(const std::string& line) {
    std::fprintf(stderr, "qor-nfo-viewer: %s\n", line.c_str());
    return 1;
}

}  // namespace

int ExportTextPicture(const ViewerOptions& options) {
    ViewerWindow window;
    window.options = options;
    window.textName = options.textPath.empty() ? NfoFileName : options.textPath;
    if (!OpenNfoFile(window.textName.c_str(), window.file)) {
        return Fail(window.textName + ": " +
                    DescribeOpenError(window.file.openError, window.file.fileSize));
    }
    // Must run between the open and the drawing, which takes the measured lines and columns.
    MeasureViewerText(window);
    BitmapFont font;
    Canvas picture;
    std::string reason;
    const bool drawn =
        LoadTextFont(font) &&
        DrawTextPicture(window.text, window.lines, window.textColumns, font, picture, reason);
    // Released before the outcome is checked, so that a failed drawing gives the file back too.
    UnmapNfoFile(window.file);
    CloseNfoFile(window.file);
    if (!drawn) {
        // LoadTextFont is not given reason, so an empty one points to the font.
        return Fail(options.exportPath + ": " +
                    (reason.empty() ? std::string("no console or monospace font") : reason));
    }
    if (!WritePngPicture(options.exportPath, picture, reason)) {
        return Fail(options.exportPath + ": " + reason);
    }
    return 0;
}

}  // namespace qor
