// xmrender --info: what the loader made of a module and one pass's length, as "key: value"
// lines or, with --json, as one JSON object.
#include <cstdio>
#include <string>

#include "tools/common/song_loading.h"
#include "tools/xmrender/info_text.h"
#include "tools/xmrender/modes.h"
#include "tools/xmrender/module_facts.h"

namespace qor {

int PrintInfo(const ModuleOrigin& origin, bool json) {
    std::string error;
    ModuleFacts facts;
    const PlayerPtr player = LoadSong(origin, 0, error);
    if (player == nullptr || !GatherFacts(*player, facts, error)) {
        std::fprintf(stderr, "xmrender: %s: %s\n", origin.Name().c_str(), error.c_str());
        return 1;
    }
    const std::string text = json ? InfoJson(origin.Name(), facts) : InfoText(facts);
    std::fputs(text.c_str(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "xmrender: %s: cannot write the information\n", origin.Name().c_str());
        return 1;
    }
    return 0;
}

}  // namespace qor
