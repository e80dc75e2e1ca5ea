#include "net/server_url.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "handoff/web_link_format.h"
#include "text/text.h"

namespace vorbel {
namespace {

// The symbols of raw work-area bytes, six bytes to eight symbols, least significant first:
// lets a case state key, length field and masked payload byte by byte.
std::u16string Symbols(const std::vector<uint8_t>& bytes) {
    std::u16string out;
    for (size_t g = 0; g * 6 < bytes.size(); ++g) {
        uint64_t v = 0;
        for (size_t b = 0; b < 6 && g * 6 + b < bytes.size(); ++b) v |= uint64_t{bytes[g * 6 + b]} << (8 * b);
        for (int m = 0; m < 8; ++m) out.push_back(kServerUrlSymbols[(v >> (6 * m)) & 63]);
    }
    return out;
}

TEST(DecodeServerUrl, EmptyTextDecodesToEmpty) { EXPECT_EQ(DecodeServerUrl(u""), u""); }

TEST(DecodeServerUrl, MasksEveryWordBelowTheLengthPlusFour) {
    // Key 2121, n = 5: the words at 4, 6 and 8 are masked, so the byte after the text (9) too.
    const uint8_t k = 0x21;
    const std::vector<uint8_t> hello = {k, k, 5 ^ k, 0 ^ k, 'h' ^ k, 'e' ^ k, 'l' ^ k, 'l' ^ k, 'o' ^ k, 0 ^ k, 'X'};
    EXPECT_EQ(DecodeServerUrl(Symbols(hello)), u"hello");
}

TEST(DecodeServerUrl, ZeroOrNegativeLengthLeavesThePayloadAsItIs) {
    EXPECT_EQ(DecodeServerUrl(Symbols({0x33, 0x44, 0x33, 0x44, 'a', 'b', 'c'})), u"abc") << "n = 0";
    EXPECT_EQ(DecodeServerUrl(Symbols({0x01, 0x01, 0xFE, 0xFE, 'a', 'b', 'c'})), u"abc") << "n = -1";
}

TEST(DecodeServerUrl, LengthBeyondTheWorkAreaGivesTheEmptyText) {
    std::vector<uint8_t> bytes(1020, 'a');
    bytes[0] = bytes[1] = 0;
    bytes[2] = 1020 & 0xFF;
    bytes[3] = 1020 >> 8;
    EXPECT_EQ(DecodeServerUrl(Symbols(bytes)).size(), 1016u) << "n = 1020 still fits";
    bytes[2] = 1021 & 0xFF;
    EXPECT_EQ(DecodeServerUrl(Symbols(bytes)), u"") << "n = 1021 would reach past it";
    bytes[2] = 0xFF;
    bytes[3] = 0x7F;
    EXPECT_EQ(DecodeServerUrl(Symbols(bytes)), u"");
}

TEST(DecodeServerUrl, TextTooLongForTheWorkAreaGivesTheEmptyText) {
    // Key 5A17 and a text of 1,016 units: 1,020 bytes, 170 whole groups, the longest text that fits.
    std::u16string url;
    for (int i = 0; i < 1016; ++i) url.push_back(static_cast<char16_t>(u'a' + i % 26));
    std::vector<uint8_t> bytes = {0x17, 0x5A, (1016 & 0xFF) ^ 0x17, (1016 >> 8) ^ 0x5A};
    for (size_t i = 0; i < url.size(); ++i) bytes.push_back(static_cast<uint8_t>(url[i] ^ (i % 2 ? 0x5A : 0x17)));
    const std::u16string text = Symbols(bytes);
    ASSERT_EQ(text.size(), 1360u);
    EXPECT_EQ(DecodeServerUrl(text), url) << "exactly fits";
    EXPECT_EQ(DecodeServerUrl(text + u'6'), u"") << "one symbol more would reach past the work area";
}

TEST(DecodeServerUrl, SymbolsOutsideTheTableCountAsZero) {
    const std::u16string code = EncodeServerUrl(u"ftp://a:b@h/", 0x1200).value();
    std::u16string withStrangers = code;
    for (char16_t& c : withStrangers) {
        if (c == kServerUrlSymbols[0]) c = u'!';
    }
    ASSERT_NE(withStrangers, code);
    EXPECT_EQ(DecodeServerUrl(withStrangers), u"ftp://a:b@h/");
}

TEST(EncodeServerUrl, IsTheInverseOfTheDecoder) {
    for (const char16_t* url : {u"ftp://vorbel:Depot-2014@127.0.0.5/", u"ftp://h/", u"x", u"ftp://été:ÿ@h/"}) {
        for (uint16_t key : {0x0000, 0x5A17, 0xFFFF, 0x00FF}) {
            const auto code = EncodeServerUrl(url, key);
            ASSERT_TRUE(code) << ToUtf8(url);
            EXPECT_EQ(DecodeServerUrl(*code), url) << ToUtf8(url) << " key " << key;
            EXPECT_EQ(code->find_first_not_of(kServerUrlSymbols), std::u16string::npos);
        }
    }
}

TEST(EncodeServerUrl, RefusesWhatCannotComeBack) {
    EXPECT_FALSE(EncodeServerUrl(u"ftp://h/\u0100", 1)) << "beyond one byte";
    EXPECT_FALSE(EncodeServerUrl(std::u16string(u"ftp://h/\0x", 10), 1)) << "a zero would end it";
    // 259 symbols hold 32 groups and a bit: about 190 bytes of URL.
    EXPECT_TRUE(EncodeServerUrl(std::u16string(180, u'a'), 0x5A17));
    EXPECT_FALSE(EncodeServerUrl(std::u16string(200, u'a'), 0x5A17)) << "longer than the 259 remembered";
}

std::string ReadSource(const char* relative) {
    std::ifstream in(std::string(VORBEL_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The sample document of the repository, with the placeholder addresses the README gives.
TEST(SampleDocument, CarriesTheDocumentedAddresses) {
    const std::string document = ReadSource("info/weblinkbrevane.xml");
    ASSERT_FALSE(document.empty());
    const auto prod = FindEncodedAddress(document, false);
    const auto test = FindEncodedAddress(document, true);
    ASSERT_TRUE(prod && test);
    EXPECT_EQ(DecodeServerUrl(*prod), u"ftp://cabinet:Exemple-2014@depot.vorbel.fr/");
    EXPECT_EQ(DecodeServerUrl(*test), u"ftp://cabinet:Essai-2014@essai.vorbel.fr/");
}

}  // namespace
}  // namespace vorbel
