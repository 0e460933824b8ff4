// o_spellhitbox_piercing_arrow's events.
#include "Veldora_Code.h"

void cvl_Object_o_spellhitbox_piercing_arrow_Other_10(CGameInstance* /*self*/, CGameInstance* /*other*/) {}
