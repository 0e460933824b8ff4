// veldora_assets: writes veldora's game folder (game.json, sprite frames, tile set, sounds, fonts)
// for packgame.
//
//   veldora_assets OUTDIR [FONTDIR]
//
// FONTDIR holds DejaVuSans.ttf and DejaVuSans-Bold.ttf (by default the folder the build found
// them in: Debian's fonts-dejavu-core puts them in /usr/share/fonts/truetype/dejavu). The output
// is the same for every run.
#include <cstdio>
#include <string>

#include "Assets_GameFolder.h"

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: veldora_assets OUTDIR [FONTDIR]\n");
        return 2;
    }
    std::string error;
    if (!Assets_WriteGameFolder(argv[1], argc == 3 ? argv[2] : Assets_DefaultFontFolder(), error)) {
        std::fprintf(stderr, "veldora_assets: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
