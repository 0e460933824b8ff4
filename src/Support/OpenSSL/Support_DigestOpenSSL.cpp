// The digest engine over OpenSSL's libcrypto: one EVP digest context per engine, kept across
// restarts (EVP_DigestInit_ex resets it).
#include "Support/Support_DigestEngine.h"

#include <openssl/evp.h>

#include <new>

namespace {

// Computes MD5 and SHA-1 digests in steps: Start, any number of Add calls, then Finish. The
// running flag ties them together: Start sets it, and a refused Add or any Finish clears it, after
// which only another Start helps. Failures are returned as false, including a failed allocation.
struct EvpContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

const EVP_MD* DigestOf(DigestKind kind)
{
    return kind == DigestKind::MD5 ? EVP_md5() : EVP_sha1();
}

}  // namespace

// Defined here so that OpenSSL's types stay out of the header.
struct CDigestEngine::State {
    std::unique_ptr<EVP_MD_CTX, EvpContextFree> context{EVP_MD_CTX_new()};
    size_t length = 0;     // bytes of the digest being computed
    bool running = false;  // started, nothing refused, not finished
};

// Lives here because delete needs the complete State.
void CDigestEngine::StateFree::operator()(State* state) const
{
    delete state;
}

CDigestEngine::CDigestEngine() = default;
CDigestEngine::~CDigestEngine() = default;
CDigestEngine::CDigestEngine(CDigestEngine&& other) noexcept = default;
CDigestEngine& CDigestEngine::operator=(CDigestEngine&& other) noexcept = default;

bool CDigestEngine::Start(DigestKind kind)
{
    if (m_state == nullptr)
        m_state.reset(new (std::nothrow) State);
    if (m_state == nullptr)
        return false;
    m_state->length = kind == DigestKind::MD5 ? kDigestMD5Bytes : kDigestSHA1Bytes;
    m_state->running =
        m_state->context != nullptr && EVP_DigestInit_ex(m_state->context.get(), DigestOf(kind), nullptr) == 1;
    return m_state->running;
}

bool CDigestEngine::Add(const void* bytes, size_t n)
{
    if (m_state == nullptr || !m_state->running)
        return false;
    // An empty piece is accepted even with a null pointer.
    if (n == 0)
        return true;
    if (bytes == nullptr || EVP_DigestUpdate(m_state->context.get(), bytes, n) != 1)
        m_state->running = false;
    return m_state->running;
}

bool CDigestEngine::Finish(uint8_t* out, size_t size)
{
    if (m_state == nullptr || !m_state->running)
        return false;
    // Cleared before the checks, so a buffer that is too small, such as 16 bytes for SHA-1's 20,
    // also ends the run.
    m_state->running = false;
    if (out == nullptr || size < m_state->length)
        return false;
    // The digest goes to a local buffer first, leaving `out` untouched on failure.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(m_state->context.get(), digest, &length) != 1 || length != m_state->length)
        return false;
    for (size_t i = 0; i < length; ++i)
        out[i] = digest[i];
    return true;
}
