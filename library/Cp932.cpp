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
