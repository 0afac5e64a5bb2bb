// Feeds arbitrary bytes through the reading of question file texts of both
// kinds (QuizTextSource) and checks every line against a naive model: the
// kind by the rule, written straight from it; a UTF-8 text converted one
// character at a time through iconv, then read by the naive line rules; a
// refusal at the first character iconv cannot convert, with its line. The
// first input byte picks the block size so that characters straddle blocks.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Cp932.h"
#include "QuizLineReader.h"
#include "QuizTextSource.h"
#include "ReferenceQuizLines.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_quiztext: %s\n", what);
    std::abort();
}

std::size_t BlockSize(uint8_t b) {
    if (b >= 250) return 64 * 1024;
    return 1 + b;
}

// Length of the well-formed UTF-8 character at the start of s (the table of
// well-formed byte sequences of the Unicode standard), 0 when there is none.
std::size_t CharLength(std::string_view s) {
    const auto b = [&](std::size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0x100u; };
    const auto in = [](unsigned v, unsigned lo, unsigned hi) { return v >= lo && v <= hi; };
    const unsigned c = b(0);
    if (c <= 0x7F) return 1;
    if (in(c, 0xC2, 0xDF)) return in(b(1), 0x80, 0xBF) ? 2 : 0;
    if (c == 0xE0) return in(b(1), 0xA0, 0xBF) && in(b(2), 0x80, 0xBF) ? 3 : 0;
    if (in(c, 0xE1, 0xEC) || in(c, 0xEE, 0xEF)) return in(b(1), 0x80, 0xBF) && in(b(2), 0x80, 0xBF) ? 3 : 0;
    if (c == 0xED) return in(b(1), 0x80, 0x9F) && in(b(2), 0x80, 0xBF) ? 3 : 0;
    if (c == 0xF0) return in(b(1), 0x90, 0xBF) && in(b(2), 0x80, 0xBF) && in(b(3), 0x80, 0xBF) ? 4 : 0;
    if (in(c, 0xF1, 0xF3)) return in(b(1), 0x80, 0xBF) && in(b(2), 0x80, 0xBF) && in(b(3), 0x80, 0xBF) ? 4 : 0;
    if (c == 0xF4) return in(b(1), 0x80, 0x8F) && in(b(2), 0x80, 0xBF) && in(b(3), 0x80, 0xBF) ? 4 : 0;
    return 0;
}

struct Model {
    bool Utf8 = false;
    bool Refused = false;
    int64_t Line = 0;
    std::string Cp932Text;   // what the line rules read
};

Model Expect(std::string_view text) {
    Model m;
    const bool bom = text.substr(0, 3) == "\xEF\xBB\xBF";
    bool wellFormed = true, multiByte = false;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = CharLength(text.substr(i));
        if (n == 0) {
            wellFormed = false;
            break;
        }
        if (n > 1) multiByte = true;
        i += n;
    }
    m.Utf8 = bom || (wellFormed && multiByte);
    if (!m.Utf8) {
        m.Cp932Text.assign(text);
        return m;
    }
    for (std::size_t i = bom ? 3 : 0; i < text.size();) {
        const std::size_t n = CharLength(text.substr(i));
        const std::optional<std::string> c = n == 0 || n == 4 ? std::nullopt : Utf8ToCp932(text.substr(i, n));
        if (!c || c->empty()) {
            m.Refused = true;
            m.Line = 1;
            for (std::size_t k = 0; k < i; ++k) m.Line += text[k] == '\n';
            return m;
        }
        m.Cp932Text += *c;
        i += n;
        if (*c == "\x1a") {
            m.Cp932Text.append(text.substr(i));   // never looked at
            break;
        }
    }
    return m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t block = BlockSize(data[0]);
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const Model want = Expect(text);

    std::vector<ReferenceLine> got;
    int readError = 0;
    const QuizTextReading r = ReadQuizText(text, block, [&](QuizLineReader& reader) {
        got.clear();
        while (reader.Next()) got.push_back({std::string(reader.Text()), reader.FileLine(), reader.IsComment()});
        readError = reader.ReadError();
    });
    if ((r.Encoding == QuizTextEncoding::Utf8) != want.Utf8) Fail("kind of text differs");
    if (r.Refused != want.Refused) Fail("refusal differs");
    if (r.Refused) {
        if (r.Line != want.Line) Fail("line of the refusal differs");
        return 0;
    }
    if (readError != 0) Fail("read error without a refusal");
    const std::vector<ReferenceLine> ref = ReferenceQuizLines(want.Cp932Text);
    if (got.size() != ref.size()) Fail("number of lines differs");
    for (std::size_t i = 0; i < ref.size(); ++i) {
        if (got[i].Text != ref[i].Text) Fail("line text differs");
        if (got[i].FileLine != ref[i].FileLine) Fail("file line number differs");
        if (got[i].Comment != ref[i].Comment) Fail("comment differs");
    }
    return 0;
}
