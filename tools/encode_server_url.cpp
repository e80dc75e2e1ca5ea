// Encodes upload addresses for the information server, the inverse of DecodeServerUrl.
//
//   encode_server_url [--key HEX] URL
//       prints the code of URL
//   encode_server_url [--key HEX] --document PRODURL TESTURL
//       prints the whole info/weblinkbrevane.xml with both properties
//
// Without --key each address gets a random key. URLs are ASCII text, in the form
// ftp://user:password@host/ (the password without ":", "@", "/" or "%").
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>

#include "net/server_url.h"
#include "text/text.h"

namespace {

std::optional<std::string> Encode(const char* url, std::optional<uint16_t> key) {
    std::u16string text;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(url); *p; ++p) text.push_back(*p);
    if (!key) key = static_cast<uint16_t>(std::random_device{}());
    const auto code = vorbel::EncodeServerUrl(text, *key);
    if (!code) return std::nullopt;
    return vorbel::ToUtf8(*code);
}

int Usage() {
    std::fputs(
        "usage: encode_server_url [--key HEX] URL\n"
        "       encode_server_url [--key HEX] --document PRODURL TESTURL\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int i = 1;
    std::optional<uint16_t> key;
    if (i + 1 < argc && std::string(argv[i]) == "--key") {
        char* end = nullptr;
        const unsigned long k = std::strtoul(argv[i + 1], &end, 16);
        if (*end || k > 0xFFFF) return Usage();
        key = static_cast<uint16_t>(k);
        i += 2;
    }
    const bool document = i < argc && std::string(argv[i]) == "--document";
    if (document) ++i;
    if (argc - i != (document ? 2 : 1)) return Usage();

    std::string codes[2];
    for (int u = 0; u < argc - i; ++u) {
        const auto code = Encode(argv[i + u], key);
        if (!code) {
            std::fprintf(stderr, "encode_server_url: cannot encode %s (too long, or a character beyond U+00FF)\n",
                         argv[i + u]);
            return 1;
        }
        codes[u] = *code;
    }
    if (!document) {
        std::printf("%s\n", codes[0].c_str());
        return 0;
    }
    std::printf(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<properties>\n"
        "  <property name=\"produrl\" value=\"%s\"/>\n"
        "  <property name=\"testurl\" value=\"%s\"/>\n"
        "</properties>\n",
        codes[0].c_str(), codes[1].c_str());
    return 0;
}
