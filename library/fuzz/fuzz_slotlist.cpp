// Feeds arbitrary bytes to the slot list reader. Every input must give ten
// defined entries; the file each path line names must survive a write and a
// second reading, and a second write must give the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "Cp932.h"
#include "SlotListFile.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_slotlist: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const SlotList list = ParseSlotList(bytes);

    std::array<TQuizSlot, kSlotCount> slots{};
    for (std::size_t i = 0; i < list.size(); ++i) {
        const SlotListEntry& e = list[i];
        if (e.Path.find_first_of(std::string_view("\r\n\x1a", 3)) != std::string::npos) Fail("line end inside a path");
        if (!e.Path.empty() && (e.Path[0] == ' ' || e.Path[0] == '\t')) Fail("path keeps leading blanks");
        if (e.Used && e.Path.empty()) Fail("used slot without a path");
        // As if every named file were a valid question file: the slot holds
        // the file-system path the line names, when it can be kept.
        if (e.Path.empty() || e.Path == kEmptySlotText) continue;
        const std::optional<std::string> path = Cp932ToUtf8Strict(e.Path);
        if (path && SlotPathToCp932(*path)) {
            slots[i].Loaded = true;
            slots[i].Used = e.Used;
            slots[i].FileName = *path;
            slots[i].QuizCount = 1;
        }
    }
    const std::string written = FormatSlotList(slots);
    const SlotList again = ParseSlotList(written);
    for (std::size_t i = 0; i < again.size(); ++i) {
        if (!slots[i].Loaded) {
            if (!(again[i] == SlotListEntry{false, kEmptySlotText})) Fail("an empty slot reads back as a file");
            continue;
        }
        if (again[i].Used != slots[i].Used) Fail("written flag reads back differently");
        if (Cp932ToUtf8Strict(again[i].Path) != slots[i].FileName) Fail("written path names another file");
    }
    std::array<TQuizSlot, kSlotCount> slots2{};
    for (std::size_t i = 0; i < again.size(); ++i) {
        if (!slots[i].Loaded) continue;
        slots2[i] = slots[i];
        slots2[i].FileName = *Cp932ToUtf8Strict(again[i].Path);
    }
    if (FormatSlotList(slots2) != written) Fail("second write differs");
    return 0;
}
