#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "AtomicFile.h"
#include "QuizSlots.h"
#include "TQuizSlot.h"

// The slot list file "drubo.ini": for each of the ten slots a flag line
// ("0" or "1") and a path line (code page 932, "無し" for an empty slot),
// twenty lines ending in CR LF. Slots hold file-system paths; they meet code
// page 932 only here.

struct SlotListEntry {
    bool Used = false;
    std::string Path;       // code page 932; empty when the list gives none
    bool operator==(const SlotListEntry&) const = default;
};
using SlotList = std::array<SlotListEntry, kSlotCount>;

// Reads the bytes of a list. Every input, however edited, gives every slot a
// defined entry:
//  - text rules: carriage returns dropped, 0x1A ends the text, the last line
//    may lack its line feed; lines are taken whole, whatever their length;
//  - empty lines and lines of blanks are skipped wherever they stand (the
//    list was always read so);
//  - a number line (blanks, an optional sign, digits, blanks) is a flag:
//    any number other than 0 means used;
//  - each slot takes a flag line and the path line after it, the path's
//    leading blanks dropped. Where a path is due but a number line stands,
//    the path is missing: the slot stays empty and the number is the next
//    slot's flag. Where a flag is due but the line holds no number, it is a
//    spoilt flag (not used) when a path line follows it, and otherwise it is
//    itself the path of a slot whose flag line is missing (not used);
//  - slots after the end of the text are empty; lines after the tenth slot
//    are ignored.
SlotList ParseSlotList(std::string_view bytes);

// The bytes to write for the slots, in the unchanged format. A slot whose
// path cannot be kept (SlotPathToCp932) is written as empty.
std::string FormatSlotList(const std::array<TQuizSlot, kSlotCount>& slots);

// Whether a path can stand on a path line so that ParseSlotList gives it
// back unchanged: not empty, no NUL, CR, LF or 0x1A, no leading blank, not a
// number line and not "無し".
bool IsStorableSlotPath(std::string_view pathCp932);

// The code page 932 spelling of a file-system path for its path line, when
// that spelling gives the path back unchanged and is storable; otherwise an
// empty optional and, in whyNotJa, the reason for the player (UTF-8).
std::optional<std::string> SlotPathToCp932(std::string_view path, std::string* whyNotJa = nullptr);

// Reads the list at path (a file-system path). False, with every entry
// empty, when it is missing, unreadable or not a regular file. Reads at most
// the first megabyte.
bool ReadSlotListFile(const std::string& path, SlotList& list);

// Writes the list atomically (see WriteFileAtomically).
SlotListSaveResult WriteSlotListFile(const std::string& path, const std::array<TQuizSlot, kSlotCount>& slots,
                                     const AtomicFileOps& ops = SystemFileOps());
