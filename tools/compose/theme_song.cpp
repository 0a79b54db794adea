/*
 * Builds the song by turning the sections into patterns in array order, then lists the order they
 * play in and adds the instruments.
 */
#include "tools/compose/theme_song.h"

#include "tools/compose/instruments.h"
#include "tools/compose/sections.h"

namespace qor {

XmSong ComposeThemeSong() {
    XmSong song;
    song.name = "Qor theme";
    song.trackerName = "qor-compose-theme";
    song.channelCount = SongChannels;
    song.flags = 1;  // linear frequency table
    song.tempo = 6;
    song.bpm = 120;
    const Sheet sections[] = {
        IntroPattern(),     IntroDrumsPattern(), VersePattern(),       VerseTurnPattern(),
        ChorusPattern(),    ChorusTurnPattern(), SecondVersePattern(), BridgePattern(),
        BreakdownPattern(), BuildPattern(),      LastChorusPattern(),  OutroPattern(),
    };
    for (const Sheet& sheet : sections) song.patterns.push_back(sheet.ToPattern());
    // Each number is a place in `sections`, so moving a section there changes what plays here. The
    // chorus, pattern 4, returns after the build, pattern 9.
    song.orders = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 4, 10, 11};
    song.restartPosition = 1;  // the fade-in is heard once; the loop comes back to the drums
    song.instruments = MakeInstruments();
    return song;
}

}  // namespace qor
