#pragma once

#include "fvkDicomHelperChannel.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace TVX::dicom_helper {

// The side of a helper program: what every helper's main does around its
// command, and the frames every command answers with.

// Sends the command's result, the last frame of every answer.
bool send_result(int64_t result);
// Sends texts joined on NUL as one frame of the kind.
bool send_texts(Frame kind, const std::vector<std::string>& texts);
// Answers that the command failed, and why.
int answer_problem(const std::string& problem);

// Runs a helper program's command line: caps the memory it may write to
// (--memory BYTES first), sends its console lines to the program as frames,
// and calls run with the words of its command; run's value is the exit status.
int run_helper_command(int argc, char** argv, const std::function<int(const std::vector<std::string>&)>& run);

} // namespace TVX::dicom_helper
