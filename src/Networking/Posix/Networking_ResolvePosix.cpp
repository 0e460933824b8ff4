// Address resolution on POSIX: "localhost" and dotted texts without a lookup, other names through
// the resolver, IPv4 only.
#include "Networking/Networking_Os.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

namespace {

// Resolver failures as the host-lookup error numbers scripts see (negative, apart from errno's).
constexpr int kHostNotFound = -11001;
constexpr int kTryAgain = -11002;
constexpr int kNoRecovery = -11003;

int ResolverError(int code)
{
    if (code == EAI_NONAME || code == EAI_NODATA || code == EAI_ADDRFAMILY)
        return kHostNotFound;
    return code == EAI_AGAIN ? kTryAgain : kNoRecovery;
}

}  // namespace

int NetOs_Resolve(const char* host, uint32_t* address)
{
    if (host == nullptr || *host == '\0')
        return kHostNotFound;
    if (std::strcmp(host, "localhost") == 0)
        host = "127.0.0.1";
    in_addr dotted{};
    if (inet_aton(host, &dotted) != 0) {
        *address = dotted.s_addr;
        return 0;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    const int code = getaddrinfo(host, nullptr, &hints, &found);
    if (code != 0)
        return ResolverError(code);
    int result = kHostNotFound;
    for (const addrinfo* at = found; at != nullptr; at = at->ai_next) {
        if (at->ai_family == AF_INET && at->ai_addr != nullptr) {
            *address = reinterpret_cast<const sockaddr_in*>(at->ai_addr)->sin_addr.s_addr;
            result = 0;
            break;
        }
    }
    freeaddrinfo(found);
    return result;
}
