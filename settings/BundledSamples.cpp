/*
 * Loads each sample file, in the order given, into the slot of the same index, up to
 * kFirstRunSampleSlots of them, and joins every slot's changes into one result.
 */
#include "BundledSamples.h"

#include "SettingsConstants.h"

SlotChange PutSamplesInSlots(QuizSlots& slots, const std::vector<std::string>& sampleFiles) {
    SlotChange change;
    for (std::size_t i = 0; i < sampleFiles.size() && i < kFirstRunSampleSlots; ++i) {
        const SlotChange one = slots.LoadQuizSlot(static_cast<int>(i), sampleFiles[i], false, true);
        change.Changed.insert(change.Changed.end(), one.Changed.begin(), one.Changed.end());
    }
    return change;
}
