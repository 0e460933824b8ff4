/*
 * Gives the destructor its body, which adds no cleanup to the base class's own.
 */
#include "Buffer/Buffer_Standard.h"

Buffer_Standard::~Buffer_Standard() = default;
