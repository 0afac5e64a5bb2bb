#include "CsvReader.h"

namespace {

constexpr char kQuote = '"';

bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

}  // namespace

CsvReader::CsvReader(std::string_view text, char separator) : text_(text), separator_(separator) {}

bool CsvReader::Next() {
    if (pos_ >= text_.size()) return false;
    cells_.clear();
    fault_ = Fault::None;
    faultColumn_ = 0;
    ++row_;
    for (;;) {
        ReadCell();
        if (pos_ >= text_.size()) return true;
        const char c = text_[pos_];
        if (c == separator_) {
            ++pos_;   // at the very end of the text, one more, empty cell follows
            continue;
        }
        // A line break ends the row: CR LF, LF or CR alone.
        ++pos_;
        if (c == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
        return true;
    }
}

// Reads one cell from pos_ and leaves pos_ at the separator or line break
// after it, or at the end of the text.
void CsvReader::ReadCell() {
    std::string cell;
    const auto fault = [&](Fault f) {
        if (fault_ == Fault::None) {
            fault_ = f;
            faultColumn_ = static_cast<int>(cells_.size()) + 1;
        }
    };
    if (pos_ < text_.size() && text_[pos_] == kQuote) {
        ++pos_;
        for (;;) {
            const std::size_t quote = text_.find(kQuote, pos_);
            if (quote == std::string_view::npos) {
                cell.append(text_.substr(pos_));
                pos_ = text_.size();
                fault(Fault::UnclosedQuote);
                break;
            }
            cell.append(text_.substr(pos_, quote - pos_));
            pos_ = quote + 1;
            if (pos_ < text_.size() && text_[pos_] == kQuote) {
                cell += kQuote;
                ++pos_;
                continue;
            }
            break;
        }
        if (pos_ < text_.size() && text_[pos_] != separator_ && !IsLineBreak(text_[pos_])) {
            // "abc"def: keep the rest as it stands, and tell.
            fault(Fault::TextAfterQuote);
            while (pos_ < text_.size() && text_[pos_] != separator_ && !IsLineBreak(text_[pos_])) cell += text_[pos_++];
        }
    } else {
        while (pos_ < text_.size() && text_[pos_] != separator_ && !IsLineBreak(text_[pos_])) cell += text_[pos_++];
    }
    cells_.push_back(std::move(cell));
}
