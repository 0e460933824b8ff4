// A stream owned by the test, deleted with CStream_Delete at the end of its scope.
#pragma once

#include <memory>

#include "Support/Support_Stream.h"

struct StreamDeleter {
    void operator()(CStream* s) const { CStream_Delete(s); }
};
using StreamPtr = std::unique_ptr<CStream, StreamDeleter>;
