/*
 * Reads and writes the slot list. ParseSlotList turns any edited text into ten entries, and
 * FormatSlotList writes flag and path lines back. SlotPathToCp932 and IsStorableSlotPath keep only
 * paths that a later parse returns unchanged. ReadSlotListFile reads through ReadOnlyFile, and
 * WriteSlotListFile hands the bytes to WriteFileAtomically, turning a failure into a Japanese
 * message.
 */
#include "SlotListFile.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "Cp932.h"
#include "LibraryTexts.h"
#include "ReadOnlyFile.h"
#include "SaveErrorText.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsBlankLine(std::string_view l) {
    for (char c : l)
        if (!IsBlank(c)) return false;
    return true;
}

// Flag lines: blanks, optional sign, at least one digit, blanks. used tells
// whether the number is other than 0 (no conversion: any length is fine).
bool IsNumberLine(std::string_view l, bool* used = nullptr) {
    std::size_t i = 0;
    while (i < l.size() && IsBlank(l[i])) ++i;
    if (i < l.size() && (l[i] == '+' || l[i] == '-')) ++i;
    const std::size_t digits = i;
    bool nonZero = false;
    while (i < l.size() && l[i] >= '0' && l[i] <= '9') {
        if (l[i] != '0') nonZero = true;
        ++i;
    }
    // A sign with no digits, or an empty line, is not a number line; used is written only when
    // true is returned.
    if (i == digits) return false;
    while (i < l.size() && IsBlank(l[i])) ++i;
    if (i != l.size()) return false;
    if (used) *used = nonZero;
    return true;
}

std::string_view DropLeadingBlanks(std::string_view l) {
    while (!l.empty() && IsBlank(l.front())) l.remove_prefix(1);
    return l;
}


}  // namespace

bool IsStorableSlotPath(std::string_view p) {
    if (p.empty() || IsBlank(p.front())) return false;
    for (char c : p)
        if (c == '\0' || c == '\r' || c == '\n' || c == '\x1a') return false;
    // A path that looks like a number would be read back as a flag.
    if (IsNumberLine(p)) return false;
    return p != kEmptySlotText;
}

std::optional<std::string> SlotPathToCp932(std::string_view path, std::string* whyNotJa) {
    Cp932Loss loss;
    std::optional<std::string> cp932 = Utf8ToCp932Exact(path, &loss);
    if (!cp932) {
        if (whyNotJa) {
            if (loss.Character.empty())
                *whyNotJa = LibraryTexts::kPathNotText;
            else if (loss.ComesBackAs.empty())
                *whyNotJa = LibraryTexts::kPathCharPrefix + loss.Character + LibraryTexts::kPathCharLacking;
            else
                *whyNotJa = LibraryTexts::kPathCharPrefix + loss.Character + LibraryTexts::kPathCharChanges +
                            loss.ComesBackAs + LibraryTexts::kPathCharChangesEnd;
        }
        return std::nullopt;
    }
    // Checked after conversion, because the code page 932 bytes are what is written to the file.
    if (!IsStorableSlotPath(*cp932)) {
        if (whyNotJa) *whyNotJa = LibraryTexts::kPathNotStorable;
        return std::nullopt;
    }
    return cp932;
}

SlotList ParseSlotList(std::string_view bytes) {
    std::vector<std::string> owned;
    {
        const std::size_t eot = bytes.find('\x1a');
        if (eot != std::string_view::npos) bytes = bytes.substr(0, eot);
        std::size_t start = 0;
        while (start < bytes.size()) {
            std::size_t lf = bytes.find('\n', start);
            const std::size_t end = (lf == std::string_view::npos) ? bytes.size() : lf;
            std::string line;
            line.reserve(end - start);
            for (std::size_t i = start; i < end; ++i)
                if (bytes[i] != '\r') line += bytes[i];
            if (!IsBlankLine(line)) owned.push_back(std::move(line));
            start = (lf == std::string_view::npos) ? bytes.size() : lf + 1;
            // Each slot takes at most two lines, so twenty fill every slot; stopping at twenty-one
            // keeps memory bounded for a huge file.
            if (owned.size() > 2 * kSlotCount) break;   // more lines than ten slots can take
        }
    }
    SlotList list;
    std::size_t i = 0;
    const std::size_t n = owned.size();
    for (SlotListEntry& e : list) {
        if (i >= n) break;
        bool used = false;
        // Example: lines "1", "a.txt", "0", "7", "b.txt" give slot 0 used with a.txt, slot 1 empty
        // because "7" is a number, and slot 2 used with b.txt.
        if (IsNumberLine(owned[i], &used)) {
            ++i;
            e.Used = used;
            if (i < n && !IsNumberLine(owned[i])) e.Path = DropLeadingBlanks(owned[i++]);
        } else if (i + 1 < n && !IsNumberLine(owned[i + 1])) {
            e.Path = DropLeadingBlanks(owned[i + 1]);
            i += 2;
        } else {
            // The last line, or one followed by a number line, is itself the path.
            e.Path = DropLeadingBlanks(owned[i++]);
        }
        // A flag with no path after it never marks a slot used.
        if (e.Path.empty()) e.Used = false;
    }
    return list;
}

std::string FormatSlotList(const std::array<TQuizSlot, kSlotCount>& slots) {
    std::string out;
    for (const TQuizSlot& s : slots) {
        // An unloaded slot, or one whose path cannot be stored, is written as 0 and the empty-slot
        // text.
        const std::optional<std::string> path = s.Loaded ? SlotPathToCp932(s.FileName) : std::nullopt;
        out += (path && s.Used) ? "1" : "0";
        out += "\r\n";
        out += path ? *path : std::string(kEmptySlotText);
        out += "\r\n";
    }
    return out;
}

bool ReadSlotListFile(const std::string& path, SlotList& list) {
    list = SlotList{};
    ReadOnlyFile file;
    if (file.Open(path) != ReadOnlyFile::Status::Ok) return false;
    std::string bytes;
    // Only the first kSlotListMaxBytes are read; the rest of a longer file is ignored.
    bytes.resize(LibraryLimits::kSlotListMaxBytes);
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t r = ::read(file.Fd(), bytes.data() + got, bytes.size() - got);
        if (r < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    }
    bytes.resize(got);
    list = ParseSlotList(bytes);
    return true;
}

SlotListSaveResult WriteSlotListFile(const std::string& path, const std::array<TQuizSlot, kSlotCount>& slots,
                                     const AtomicFileOps& ops) {
    const AtomicWriteResult r = WriteFileAtomically(path, FormatSlotList(slots), ops);
    SlotListSaveResult result;
    if (!r.Ok) {
        result.Ok = false;
        result.ErrorJa = "問題一覧（" + path + "）を保存できませんでした。\n" + SaveErrorJa(r.Errno);
    }
    return result;
}
