#include "Cp932.h"

#include <cerrno>
#include <iconv.h>

namespace {

// RAII around one iconv conversion descriptor.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Returns false at the first invalid or unconvertible input when
    // replacement is empty; otherwise writes replacement and skips one byte.
    bool run(std::string_view in, std::string& out, std::string_view replacement) {
        out.clear();
        if (!ok()) return false;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char buf[1024];
        while (true) {
            char* dst = buf;
            size_t dstLeft = sizeof buf;
            size_t r = srcLeft ? iconv(cd_, &src, &srcLeft, &dst, &dstLeft)
                               : iconv(cd_, nullptr, nullptr, &dst, &dstLeft);
            int err = errno;
            out.append(buf, dst - buf);
            if (r != static_cast<size_t>(-1)) {
                if (srcLeft == 0) {
                    // flush any shift state
                    dst = buf;
                    dstLeft = sizeof buf;
                    iconv(cd_, nullptr, nullptr, &dst, &dstLeft);
                    out.append(buf, dst - buf);
                    return true;
                }
                continue;
            }
            if (err == E2BIG) continue;
            // EILSEQ or EINVAL (truncated sequence at the end)
            if (replacement.empty()) return false;
            out.append(replacement);
            ++src;
            --srcLeft;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            if (srcLeft == 0) return true;
        }
    }

private:
    iconv_t cd_;
};

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
    // A fresh descriptor per call keeps this safe to call from anywhere;
    // conversions are short and rare (one question per tick at most).
    Converter c("UTF-8", "CP932");
    std::string out;
    c.run(cp932, out, "\xEF\xBF\xBD");
    return out;
}

std::optional<std::string> Utf8ToCp932(std::string_view utf8) {
    Converter c("CP932", "UTF-8");
    std::string out;
    if (!c.run(utf8, out, {})) return std::nullopt;
    return out;
}

std::optional<std::string> Cp932ToUtf8Strict(std::string_view cp932) {
    Converter c("UTF-8", "CP932");
    std::string out;
    if (!c.run(cp932, out, {})) return std::nullopt;
    return out;
}

namespace {

// Length of the well-formed UTF-8 sequence at the start of text, 0 when
// there is none (a stray byte, an overlong form, a surrogate, a cut).
std::size_t Utf8CharLength(std::string_view text) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = b(0);
    std::size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;   // range of the second byte
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) n = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) n = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) n = 4;
    else return 0;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
    if (text.size() < n || b(1) < lo || b(1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (b(k) < 0x80 || b(k) > 0xBF) return 0;
    return n;
}

}  // namespace

std::optional<std::string> Utf8ToCp932Exact(std::string_view utf8, Cp932Loss* loss) {
    std::optional<std::string> cp932 = Utf8ToCp932(utf8);
    if (cp932) {
        const std::optional<std::string> back = Cp932ToUtf8Strict(*cp932);
        if (back && *back == utf8) return cp932;
    }
    if (!loss) return std::nullopt;
    // Name the first character at fault, one character at a time.
    *loss = Cp932Loss{};
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t n = Utf8CharLength(utf8.substr(i));
        if (n == 0) return std::nullopt;   // not valid UTF-8: no character to name
        const std::string_view ch = utf8.substr(i, n);
        const std::optional<std::string> one = Utf8ToCp932(ch);
        const std::optional<std::string> back = one ? Cp932ToUtf8Strict(*one) : std::nullopt;
        if (!back || *back != ch) {
            loss->Character = std::string(ch);
            loss->ComesBackAs = back.value_or(std::string());
            return std::nullopt;
        }
        i += n;
    }
    return std::nullopt;
}
