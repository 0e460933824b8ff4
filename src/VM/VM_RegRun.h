// The register machine (VM_RegForm.h) and what it shares with the stack machine's loop.
#pragma once

#include <cstdint>

#include "VM/VM_Exec.h"

// Whether machine runs take the register machine. Off by default: the tests that compare the
// machines set it for their runs and put it back.
extern bool g_VMRegisterMachine;

// Runs from the context's pc to the end of the run: the register form where the code has one and
// the stack is as the form expects, the handlers elsewhere. Answers the stack pointer.
uint8_t* VM_RegRun(VMContext* ctx, uint8_t* sp);

// Executes the instruction at the context's pc through its handler (after the debugger's check
// while one is attached); the pc moves past it, or wherever the handler sends it. Answers the
// stack pointer.
uint8_t* VM_StepByHandler(VMContext* ctx, uint8_t* sp);
