// The forms' table for the dialog module (Dialog/Dialog_Form.h), drawing with Dear ImGui in the
// game window. The program installs it at start. A build without Dear ImGui answers nullptr (the
// stand-in stays: every form counts as cancelled).
#pragma once

#include "Dialog/Dialog_Form.h"

const DialogFormDriver* DialogForms_ImGuiDriver();
