#pragma once
#include <cstddef>

// Tells whether a text handed over in pieces is well-formed UTF-8 (no
// overlong forms, no surrogates, nothing above U+10FFFF, no cut character)
// and whether it holds a character of more than one byte. The pieces may cut
// a character anywhere; memory stays the same whatever the text's length.
class Utf8Validator {
public:
    void Feed(const char* bytes, std::size_t n);

    // True when every byte fed so far belongs to a well-formed character; a
    // character still waiting for its last bytes does not count against it.
    bool Valid() const { return !malformed_; }
    // True when the whole text was well-formed: Valid() and no character cut
    // off at the end.
    bool Finish() const { return !malformed_ && pendingLength_ == 0; }
    bool SawMultiByte() const { return multiByte_; }

private:
    unsigned char pending_[4] = {};
    std::size_t pendingLength_ = 0;
    bool malformed_ = false;
    bool multiByte_ = false;
};
