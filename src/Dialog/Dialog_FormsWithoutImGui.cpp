// Built only without Dear ImGui: there are no forms to install.
#include "Dialog/ImGui/Dialog_DriverImGui.h"

const DialogFormDriver* DialogForms_ImGuiDriver()
{
    return nullptr;
}
