// The C heap as the software OpenGL driver uses it: it allocates and frees its vertex buffers on
// every draw, and glibc gives the top of the heap back to the system once 128 KiB of it is free,
// so every draw faulted fresh pages in again. Elsewhere than glibc this does nothing.
#pragma once

// Keeps up to 32 MiB of freed heap top mapped for the next allocations; called when the device
// opens.
void GLDriver_KeepHeapTop();
