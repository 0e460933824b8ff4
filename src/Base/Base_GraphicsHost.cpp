/*
 * Supplies the do-nothing graphics table that g_BaseGraphicsHost starts with, so callers get
 * harmless answers before installation.
 */
#include "Base/Base_GraphicsHost.h"

namespace {

const char* NoCaption()
{
    return "";
}

void NoFullscreen() {}

int32_t NoTexture(const void*, size_t, int32_t, bool)
{
    return -1;
}

constexpr BaseGraphicsHost kNoGraphics{NoCaption, NoFullscreen, NoTexture};

}  // namespace

CSocket<BaseGraphicsHost> g_BaseGraphicsHost(&kNoGraphics);
