#pragma once
#include <string>
#include <vector>

#include "QuizSlots.h"

// A first run: the sample files (SampleFiles, in that order) go into the
// first slots, switched on, as many as kFirstRunSampleSlots; a sample that
// cannot be read leaves its slot empty. Returns what changed.
SlotChange PutSamplesInSlots(QuizSlots& slots, const std::vector<std::string>& sampleFiles);
