// Receiving an HTTP response body: the bytes handed over in 16 KiB pieces, as libcurl hands them,
// into a request's receive buffer, then the text result made of it (the map of the HTTP event).
// The cost of the buffer's growth and of the handover grows with the body; neither copies the
// whole body again.
#include <benchmark/benchmark.h>

#include <string>

#include "Function/Function_FileHttp.h"
#include "LoadSave/Curl/LoadSave_HttpCurl.h"
#include "Support/Support_DSMap.h"

namespace {

void BM_HttpReceive_TextBody(benchmark::State& state)
{
    const auto bodyBytes = static_cast<size_t>(state.range(0)) << 20;
    const std::string piece(16 * 1024, 'x');
    if (!LoadSave_HttpClientInit()) {
        state.SkipWithError("no HTTP client");
        return;
    }
    for (auto _ : state) {
        auto* request = new HTTP_REQ_CONTEXT_CURL("http://127.0.0.1/", nullptr, 0, nullptr, nullptr, nullptr);
        request->m_bodyLimit = HTTP_TEXT_BODY_LIMIT;
        for (size_t sent = 0; sent < bodyBytes; sent += piece.size())
            request->AppendReceived(piece.data(), piece.size());
        if (!request->AppendTerminator() || request->m_received.load() != static_cast<int64_t>(bodyBytes) + 1) {
            state.SkipWithError("the body was not received whole");
            delete request;
            return;
        }
        int32_t mapId = -1;
        File_HttpTextResult(request, nullptr, &mapId);
        benchmark::DoNotOptimize(mapId);
        DS_MapDestroy(mapId);
        delete request;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bodyBytes));
}
BENCHMARK(BM_HttpReceive_TextBody)->ArgName("MiB")->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace
