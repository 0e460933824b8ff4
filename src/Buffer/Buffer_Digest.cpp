// MD5 and SHA-1 digests of a buffer range, as lowercase hexadecimal text.
#include "Buffer/Buffer_Interface.h"

#include <algorithm>

#include "Buffer/Buffer_Element.h"
#include "Platform/MemoryManager.h"
#include "Support/Support_MD5.h"
#include "Support/Support_SHA1.h"
#include "Support/Support_Stop.h"

namespace {

// Feeds the range to update(context, bytes, n): a wrap buffer goes round its end as often as the
// size asks; other buffers clip the range to their bytes. False for an empty buffer, and when a
// stop request ended the feeding (the digest of part of the range is no answer).
template <typename Context>
bool FeedRange(const IBuffer* buffer, int32_t offset, int32_t size, Context* context,
               void (*update)(Context*, const void*, size_t))
{
    if (buffer->size <= 0 || buffer->data == nullptr)
        return false;
    int64_t at = offset;
    int64_t count = size < 0 ? buffer->size : size;
    if (buffer->kind == BUFFER_WRAP) {
        at = Buffer_Modulo(at, buffer->size);
    } else {
        at = std::clamp<int64_t>(at, 0, buffer->size - 1);
        count = std::min<int64_t>(count, buffer->size - at);
    }
    for (bool first = true; count > 0; first = false) {
        if (!first && Support_StopRequested())
            return false;
        const int64_t piece = std::min({count, buffer->size - at, SUPPORT_STOP_PIECE});
        update(context, buffer->data + at, static_cast<size_t>(piece));
        count -= piece;
        at += piece;
        if (at == buffer->size)
            at = 0;
    }
    return true;
}

void SetText(ScriptValue* out, const char* text)
{
    ScriptValue::Free(out);
    out->text = MEM_STRDUP(text);
    out->kind = VALUE_STRING;
}

}  // namespace

void IBuffer::MD5(ScriptValue* out, int32_t offset, int32_t size)
{
    MD5_Context context;
    MD5_Init(&context);
    if (!FeedRange(this, offset, size, &context, MD5_Update) || !MD5_Final(&context))
        return;
    char text[33];
    MD5_ToHex(&context, text);
    SetText(out, text);
}

void IBuffer::SHA1(ScriptValue* out, int32_t offset, int32_t size)
{
    SHA1_Context context;
    SHA1_Init(&context);
    if (!FeedRange(this, offset, size, &context, SHA1_Update) || !SHA1_Final(&context))
        return;
    char text[41];
    SHA1_ToHex(&context, text);
    SetText(out, text);
}
