// The server a request goes to, as the worker scheduling counts it.
#include "LoadSave/Curl/LoadSave_HttpCurl.h"

#include "Platform/MemoryManager.h"

#include <curl/curl.h>

#include <cctype>
#include <string>

// Lets libcurl parse the URL and joins host and port into one lower-case key, so different
// spellings of a server compare equal: Example.COM over plain http without a port becomes
// "example.com:80".
char* LoadSave_HttpServerOf(const char* url)
{
    CURLU* parsed = curl_url();
    if (parsed == nullptr)
        return nullptr;
    char* host = nullptr;
    char* port = nullptr;
    char* key = nullptr;
    if (curl_url_set(parsed, CURLUPART_URL, url != nullptr ? url : "", CURLU_ALLOW_SPACE | CURLU_URLENCODE) ==
            CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
        std::string text = std::string(host) + ":" + port;
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        key = MEM_STRDUP(text.c_str());
    }
    // Both pointers start as null, which curl_free accepts, so this cleanup also serves the failed
    // steps.
    curl_free(host);
    curl_free(port);
    curl_url_cleanup(parsed);
    return key;
}
