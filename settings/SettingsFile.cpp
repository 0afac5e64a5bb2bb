/*
 * Reads and writes the remembered settings as sectioned key=value text. ReadSettingsFile takes at
 * most kSettingsReadLimit bytes from a regular file and hands them to ParseStoredSettings, which
 * starts from the StoredSettings defaults and overwrites only the fields whose values read
 * cleanly. FormatStoredSettings writes every field in a fixed order, and WriteSettingsFile passes
 * that text to WriteFileAtomically and turns a failure into a message. SettingsFile binds a path
 * to file operations and remembers whether the current run of save failures has already been
 * reported.
 */
#include "SettingsFile.h"

#include <cctype>
#include <charconv>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "PlayerName.h"
#include "SaveErrorText.h"
#include "SettingsConstants.h"

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr int kPlayers = 4;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Unlike TrimPlayerName, this also drops '\r', so CRLF lines read like LF ones, and it leaves
// full-width spaces in place.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// ASCII case-insensitive equality of whole words; the lengths must match, so "Player01" never
// equals "Player1".
bool SameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::optional<bool> ReadFlag(std::string_view v) {
    for (std::string_view yes : {"1", "true", "yes", "on"})
        if (SameWord(v, yes)) return true;
    for (std::string_view no : {"0", "false", "no", "off"})
        if (SameWord(v, no)) return false;
    return std::nullopt;
}

// Accepts only plain decimal digits, so signs, inner spaces and an empty value fail. A number too
// large for int makes from_chars report an error, and a value outside [min, max] fails too, for
// example "7" for Level, whose maximum is 5.
std::optional<int> ReadNumber(std::string_view v, int min, int max) {
    if (v.empty()) return std::nullopt;
    for (char c : v)
        if (c < '0' || c > '9') return std::nullopt;
    int n = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec != std::errc{} || end != v.data() + v.size() || n < min || n > max) return std::nullopt;
    return n;
}

// An unreadable value leaves the field as it was, so an earlier readable line for the same key, or
// else the default, stays.
void SetFlag(bool& field, std::string_view v) {
    if (const auto f = ReadFlag(v)) field = *f;
}

void SetNumber(int& field, std::string_view v, int min, int max) {
    if (const auto n = ReadNumber(v, min, max)) field = *n;
}

// Which part of the settings the current section holds.
enum class Section { None, Player, Rules, Screen };

void ReadPlayerKey(StoredPlayer& p, std::string_view key, std::string_view v) {
    if (SameWord(key, "Entry")) SetFlag(p.Entry, v);
    else if (SameWord(key, "Level")) SetNumber(p.Level, v, kStoredLevelMin, kStoredLevelMax);
    else if (SameWord(key, "Com")) SetFlag(p.Com, v);
    else if (SameWord(key, "Strength")) SetNumber(p.Strength, v, kStoredStrengthMin, kStoredStrengthMax);
    else if (SameWord(key, "Name")) {
        // The name is trimmed before it is validated, so full-width spaces at either end do not
        // count against the 16-byte limit. An invalid name keeps the previous one.
        std::string name = TrimPlayerName(v);
        if (ValidPlayerName(name)) p.Name = std::move(name);
    }
}

void ReadRulesKey(StoredSettings& s, std::string_view key, std::string_view v) {
    if (SameWord(key, "AnswerTime")) SetNumber(s.AnswerTime, v, kStoredAnswerTimeMin, kStoredAnswerTimeMax);
    else if (SameWord(key, "WrongDamage")) SetFlag(s.WrongDamage, v);
    else if (SameWord(key, "WrongSkip")) SetFlag(s.WrongSkip, v);
    else if (SameWord(key, "TimeoutDamage")) SetFlag(s.TimeoutDamage, v);
    else if (SameWord(key, "TimeoutSkip")) SetFlag(s.TimeoutSkip, v);
}

void ReadScreenKey(StoredSettings& s, std::string_view key, std::string_view v) {
    if (SameWord(key, "ShowAnswer")) SetFlag(s.ShowAnswer, v);
    else if (SameWord(key, "FullScreen")) SetFlag(s.FullScreen, v);
}

std::string FlagText(bool f) { return f ? "1" : "0"; }

}  // namespace

StoredSettings ParseStoredSettings(std::string_view bytes) {
    StoredSettings s;
    // kBom is skipped only at the very start of the text.
    if (bytes.substr(0, kBom.size()) == kBom) bytes.remove_prefix(kBom.size());
    Section section = Section::None;
    int player = 0;
    while (!bytes.empty()) {
        const std::size_t nl = bytes.find('\n');
        const std::string_view line = Trim(bytes.substr(0, nl));
        bytes.remove_prefix(nl == std::string_view::npos ? bytes.size() : nl + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            // Any bracketed line first closes the current section, so keys after a malformed or
            // unknown header are skipped rather than filed under the previous section.
            section = Section::None;
            // A lone "[" ends in '[' and stops here, so the substr below always has at least two
            // characters to strip.
            if (line.back() != ']') continue;
            const std::string_view name = Trim(line.substr(1, line.size() - 2));
            // Section names Player1 to Player4 give indices 0 to 3. Player0 and Player5 match
            // nothing and leave the section at None.
            for (int p = 0; p < kPlayers; ++p)
                if (SameWord(name, "Player" + std::to_string(p + 1))) section = Section::Player, player = p;
            if (SameWord(name, "Rules")) section = Section::Rules;
            if (SameWord(name, "Screen")) section = Section::Screen;
            continue;
        }
        const std::size_t eq = line.find('=');
        // A line without '=' is ignored. Everything after the first '=' is the value, so a value
        // may itself contain '='.
        if (eq == std::string_view::npos) continue;
        const std::string_view key = Trim(line.substr(0, eq));
        const std::string_view value = Trim(line.substr(eq + 1));
        switch (section) {
        case Section::Player: ReadPlayerKey(s.Player[static_cast<std::size_t>(player)], key, value); break;
        case Section::Rules: ReadRulesKey(s, key, value); break;
        case Section::Screen: ReadScreenKey(s, key, value); break;
        case Section::None: break;
        }
    }
    return s;
}

// For numbers within the StoredSettings ranges and already-trimmed valid names,
// ParseStoredSettings reads this text back to equal settings. ValidPlayerName's ban on control
// characters keeps each name on its own line.
std::string FormatStoredSettings(const StoredSettings& s) {
    std::string t = "; Drubo for Win の設定\n";
    for (int p = 0; p < kPlayers; ++p) {
        const StoredPlayer& pl = s.Player[static_cast<std::size_t>(p)];
        // Trims and then validates, as the reader does; an invalid name is written as an empty
        // Name=.
        const std::string name = TrimPlayerName(pl.Name);
        t += "[Player" + std::to_string(p + 1) + "]\n";
        t += "Entry=" + FlagText(pl.Entry) + "\n";
        t += "Level=" + std::to_string(pl.Level) + "\n";
        t += "Com=" + FlagText(pl.Com) + "\n";
        t += "Strength=" + std::to_string(pl.Strength) + "\n";
        t += "Name=" + (ValidPlayerName(name) ? name : std::string()) + "\n";
    }
    t += "[Rules]\n";
    t += "AnswerTime=" + std::to_string(s.AnswerTime) + "\n";
    t += "WrongDamage=" + FlagText(s.WrongDamage) + "\n";
    t += "WrongSkip=" + FlagText(s.WrongSkip) + "\n";
    t += "TimeoutDamage=" + FlagText(s.TimeoutDamage) + "\n";
    t += "TimeoutSkip=" + FlagText(s.TimeoutSkip) + "\n";
    t += "[Screen]\n";
    t += "ShowAnswer=" + FlagText(s.ShowAnswer) + "\n";
    t += "FullScreen=" + FlagText(s.FullScreen) + "\n";
    return t;
}

StoredSettings ReadSettingsFile(const std::string& path) {
    // O_NONBLOCK keeps open from waiting when the path names a FIFO; the fstat check below then
    // rejects anything that is not a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return StoredSettings{};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return StoredSettings{};
    }
    // The buffer is sized to the read limit. The loop stops when the buffer is full, at end of
    // file, or on an error other than EINTR, and resize keeps only the bytes actually read.
    std::string bytes(kSettingsReadLimit, '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t r = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (r < 0) {
            if (errno == EINTR) continue;
            break;   // what was read so far still counts
        }
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    }
    ::close(fd);
    bytes.resize(got);
    return ParseStoredSettings(bytes);
}

SettingsSaveResult WriteSettingsFile(const std::string& path, const StoredSettings& settings,
                                     const AtomicFileOps& ops) {
    const AtomicWriteResult r = WriteFileAtomically(path, FormatStoredSettings(settings), ops);
    SettingsSaveResult result;
    // The message names the path and is followed by SaveErrorJa's text for the errno that
    // WriteFileAtomically reported.
    if (!r.Ok) {
        result.Ok = false;
        result.ErrorJa = "設定（" + path + "）を保存できませんでした。\n" + SaveErrorJa(r.Errno);
    }
    return result;
}

// Keeps only the address of ops, so the object passed has to stay alive as long as Save may be
// called.
SettingsFile::SettingsFile(std::string path, const AtomicFileOps& ops) : path_(std::move(path)), ops_(&ops) {}

StoredSettings SettingsFile::Load() const { return ReadSettingsFile(path_); }

// Reports only the first failure of a run: the sequence fail, fail, succeed, fail sets ReportJa on
// the first and fourth calls and leaves it empty on the others. Ok always mirrors the write.
SettingsFile::SaveOutcome SettingsFile::Save(const StoredSettings& settings) {
    const SettingsSaveResult r = WriteSettingsFile(path_, settings, *ops_);
    SaveOutcome outcome;
    outcome.Ok = r.Ok;
    if (r.Ok) {
        failureReported_ = false;
    } else if (!failureReported_) {
        failureReported_ = true;
        outcome.ReportJa = r.ErrorJa;
    }
    return outcome;
}
