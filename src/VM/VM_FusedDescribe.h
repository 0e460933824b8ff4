// A readable listing of what the machine made of a code unit (VM_CodeKinds.h, VM_Fused.h): one
// line per instruction position, with the fast kind it runs by or the fused statement that starts
// there, op by op. For looking at the translation, and for the tests that check it.
#pragma once

#include <string>

struct VMBuffer;

// Makes the buffer's tables when they are not made and lists them; "" when none can be made.
std::string VM_DescribeCodeKinds(VMBuffer* buffer);
