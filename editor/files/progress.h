// How far a long job over the input file has come, on the message line: the
// copy-through at the end of the edit or at a file beginning, and a find
// across the file.  Only a job that runs for more than a second shows it, and
// the message line is given back as it was when the job ends.
#pragma once

namespace files {

// A job starts; `what` names it on the progress line ("Writing").
void progress_begin(const char* what);
// One more block of the input is done.  Costs a count; the clock is looked at
// every few blocks, and the line is brought up to date a few times a second.
void progress_step();
// One block of the read-ahead is done: it is large enough that the clock is
// looked at after each one.
void progress_block();
// The job is over: the message line as it was before the progress showed.
void progress_end();

// The progress line as last drawn (trailing blanks included), "" when none is
// drawn during the job in hand.
const char* progress_line();

}  // namespace files
