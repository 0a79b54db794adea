/*
 * Builds a fontconfig pattern from the families, weight and upright slant, asks for the closest
 * installed font and copies out its file and face index. The configuration is loaded for each call
 * and released with both patterns before returning.
 */
#include "platform/font_match.h"

#include <fontconfig/fontconfig.h>

namespace qor {
namespace {

bool TakeFileOf(FcPattern* match, FontFile& file) {
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) != FcResultMatch || path == nullptr) {
        return false;
    }
    int index = 0;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    // The string belongs to the match, which the caller destroys, so it is copied here.
    file.path = reinterpret_cast<const char*>(path);
    file.faceIndex = index;
    return true;
}

}  // namespace

bool MatchFontFile(std::initializer_list<const char*> families, int weight, FontFile& file) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) return false;
    FcPattern* pattern = FcPatternCreate();
    for (const char* family : families) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    }
    // Fontconfig has a weight scale of its own: 400 becomes 80 and 700 becomes 200.
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    const bool found = match != nullptr && TakeFileOf(match, file);
    if (match != nullptr) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return found;
}

}  // namespace qor
