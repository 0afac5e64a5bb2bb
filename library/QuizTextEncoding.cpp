#include "QuizTextEncoding.h"

#include <cstring>
#include <emmintrin.h>
#include <iconv.h>
#include <memory>

#include "Utf8Validator.h"

namespace {

constexpr unsigned char kEndOfText = 0x1A;

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the table holds bytes in memory order");

// Code page 932 bytes of every character of the Basic Multilingual Plane,
// as they stand in memory: 0 when code page 932 lacks the character, below
// 0x100 a single byte, otherwise the lead byte + trail byte * 0x100 (a trail
// byte is never 0). ASCII is never looked up (it stays as it is). Made once
// from glibc iconv's "CP932", so it gives what iconv gives.
class Cp932Table {
public:
    Cp932Table() : code_(new uint16_t[0x10000]()) {
        const iconv_t cd = iconv_open("CP932", "UTF-8");
        if (cd == reinterpret_cast<iconv_t>(-1)) return;   // every non-ASCII character refused
        for (char32_t cp = 0x80; cp < 0x10000; ++cp) {
            if (cp >= 0xD800 && cp < 0xE000) continue;
            char in[3];
            std::size_t inLeft;
            if (cp < 0x800) {
                in[0] = static_cast<char>(0xC0 | (cp >> 6));
                in[1] = static_cast<char>(0x80 | (cp & 0x3F));
                inLeft = 2;
            } else {
                in[0] = static_cast<char>(0xE0 | (cp >> 12));
                in[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                in[2] = static_cast<char>(0x80 | (cp & 0x3F));
                inLeft = 3;
            }
            char out[4];
            char* src = in;
            char* dst = out;
            std::size_t outLeft = sizeof out;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &src, &inLeft, &dst, &outLeft) == static_cast<std::size_t>(-1)) continue;
            const auto b = [&](int k) { return static_cast<unsigned char>(out[k]); };
            if (dst - out == 1) code_[cp] = b(0);
            if (dst - out == 2) code_[cp] = static_cast<uint16_t>(b(1) << 8 | b(0));
        }
        iconv_close(cd);
    }
    uint16_t operator[](char32_t cp) const { return cp < 0x10000 ? code_[cp] : 0; }
    const uint16_t* Data() const { return code_.get(); }

private:
    std::unique_ptr<uint16_t[]> code_;
};

const Cp932Table& Table() {
    static const Cp932Table table;
    return table;
}

// Writes a table entry: two bytes stored whatever the length, so out needs
// room for two (a character that gives one byte took two or three).
inline unsigned char* Put(unsigned char* o, uint16_t t) {
    std::memcpy(o, &t, 2);
    return o + (t > 0xFF ? 2 : 1);
}

}  // namespace

int DecodeUtf8Character(const unsigned char* p, std::size_t avail, char32_t* cp) {
    const unsigned char lead = p[0];
    if (lead < 0x80) {
        *cp = lead;
        return 1;
    }
    int n;
    unsigned char lo = 0x80, hi = 0xBF;   // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) n = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) n = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) n = 4;
    else return 0;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;     // no surrogates
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;     // nothing above U+10FFFF
    char32_t value = lead & (0x7F >> n);
    for (int k = 1; k < n; ++k) {
        if (static_cast<std::size_t>(k) >= avail) return kUtf8Cut;
        const unsigned char c = p[k];
        if (k == 1 ? (c < lo || c > hi) : (c < 0x80 || c > 0xBF)) return 0;
        value = value << 6 | (c & 0x3F);
    }
    *cp = value;
    return n;
}


QuizTextEncoding DetectQuizTextEncoding(std::string_view bytes) {
    if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) return QuizTextEncoding::Utf8;
    Utf8Validator v;
    v.Feed(bytes.data(), bytes.size());
    return v.Finish() && v.SawMultiByte() ? QuizTextEncoding::Utf8 : QuizTextEncoding::Cp932;
}

Utf8ToCp932Block ConvertUtf8ToCp932Block(const char* inChars, std::size_t n, char* outChars, bool stopAtEndOfText) {
    using Stop = Utf8ToCp932Block::Stop;
    const Cp932Table& table = Table();
    const uint16_t* const code = table.Data();
    const unsigned char* const in = reinterpret_cast<const unsigned char*>(inChars);
    const unsigned char* const e = in + n;
    unsigned char* const out = reinterpret_cast<unsigned char*>(outChars);
    const unsigned char* p = in;
    unsigned char* o = out;
    bool nonAscii = false;
    const auto result = [&](Stop why) {
        Utf8ToCp932Block r;
        r.Read = static_cast<std::size_t>(p - in);
        r.Written = static_cast<std::size_t>(o - out);
        r.Why = why;
        // A character of three bytes always gives fewer.
        r.NonAscii = nonAscii || r.Written != r.Read;
        return r;
    };
    // Bytes that stop the quick copy of ASCII: any byte of 0x80 or above,
    // and 0x1A when it ends the text (otherwise 0x80, already caught).
    const __m128i stopByte = _mm_set1_epi8(static_cast<char>(stopAtEndOfText ? kEndOfText : 0x80));

    for (;;) {
        // Quick paths. Output never runs ahead of input (o - out <= p - in),
        // so every store, whole 16-byte ones included, stays within out + n.
        while (e - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const int m = _mm_movemask_epi8(v) | _mm_movemask_epi8(_mm_cmpeq_epi8(v, stopByte));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v);
            if (m == 0) {
                p += 16;
                o += 16;
                continue;
            }
            const int k = __builtin_ctz(static_cast<unsigned>(m));
            p += k;
            o += k;
            // Characters one by one until four ASCII bytes come in a row;
            // anything out of the ordinary goes to the exact step below.
            bool exact = false;
            const unsigned char* const last4 = e - 4;   // the last place four bytes can be read
            while (p <= last4) {
                uint32_t w;
                std::memcpy(&w, p, 4);
                uint16_t t = 0;
                if ((w & 0xC0C0F0) == 0x8080E0) {          // three bytes
                    const uint32_t cp = (w & 0x0F) << 12 | (w & 0x3F00) >> 2 | (w & 0x3F0000) >> 16;
                    if (cp < 0x800 || (t = code[cp]) == 0) {
                        exact = true;
                        break;
                    }
                    p += 3;
                } else if ((w & 0xC0E0) == 0x80C0) {       // two bytes
                    const uint32_t cp = (w & 0x1F) << 6 | (w & 0x3F00) >> 8;
                    if (cp < 0x80 || (t = code[cp]) == 0) {
                        exact = true;
                        break;
                    }
                    nonAscii = true;   // may give two bytes for two: Written == Read would not tell
                    p += 2;
                } else if (w & 0x80) {                     // four bytes, or not UTF-8
                    exact = true;
                    break;
                } else {                                   // ASCII
                    if (*p == kEndOfText && stopAtEndOfText) {
                        *o++ = *p++;
                        return result(Stop::EndOfText);
                    }
                    if ((w & 0x80808080) == 0) break;
                    *o++ = *p++;
                    continue;
                }
                o = Put(o, t);
            }
            if (exact) break;
        }
        if (p == e) return result(Stop::End);

        // One character, exactly.
        char32_t cp;
        const int len = DecodeUtf8Character(p, static_cast<std::size_t>(e - p), &cp);
        if (len == kUtf8Cut) return result(Stop::Incomplete);
        if (len == 0) return result(Stop::Malformed);
        if (len == 1) {
            *o++ = *p++;
            if (cp == kEndOfText && stopAtEndOfText) return result(Stop::EndOfText);
            continue;
        }
        const uint16_t t = table[cp];
        if (t == 0) return result(Stop::Unconvertible);
        nonAscii = true;
        o = Put(o, t);
        p += len;
    }
}

void DescribeUtf8Refusal(std::string_view text, bool unconvertible, Utf8Refusal& refusal) {
    const std::size_t offset = refusal.Offset;
    refusal = Utf8Refusal{};
    refusal.Offset = offset;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
    char32_t cp = 0;
    const int len = text.empty() ? 0 : DecodeUtf8Character(p, text.size(), &cp);
    if (unconvertible && len > 0) {
        refusal.CodePoint = cp;
        refusal.Character.assign(text.substr(0, static_cast<std::size_t>(len)));
        return;
    }
    refusal.Malformed = true;
    // The first byte, and the bytes after it that are not ASCII, up to four.
    std::size_t k = text.empty() ? 0 : 1;
    while (k < text.size() && k < 4 && p[k] >= 0x80 && p[k] < 0xC0) ++k;
    refusal.Bytes.assign(text.substr(0, k));
}

bool Utf8TextToCp932(std::string_view utf8, std::string& cp932, Utf8Refusal* refusal) {
    std::string out(utf8.size(), '\0');
    const Utf8ToCp932Block r = ConvertUtf8ToCp932Block(utf8.data(), utf8.size(), out.data(), false);
    if (r.Why == Utf8ToCp932Block::Stop::End) {
        out.resize(r.Written);
        cp932 = std::move(out);
        return true;
    }
    if (refusal) {
        refusal->Offset = r.Read;
        DescribeUtf8Refusal(utf8.substr(r.Read), r.Why == Utf8ToCp932Block::Stop::Unconvertible, *refusal);
    }
    return false;
}

bool ShowsNothing(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0xAD || c == 0x34F || c == 0x61C || c == 0x115F ||
           c == 0x1160 || c == 0x1680 || c == 0x180E || (c >= 0x2000 && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202F) || (c >= 0x205F && c <= 0x206F) || c == 0x3164 ||
           (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || c == 0xFFA0 || (c >= 0xFFF0 && c <= 0xFFFB) ||
           (c >= 0x1D173 && c <= 0x1D17A) || (c >= 0xE0000 && c <= 0xE0FFF);
}
