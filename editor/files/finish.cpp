// The end of an edit: the output takes its name and the starting file
// becomes the backup; and the abort, which leaves the starting file alone.
//
// Nothing happens to the starting file until the work file is complete on
// the disk.  Then the starting file is renamed, or, where a rename would
// part it from its other names or its owner, rewritten in place after a
// full backup copy.  These steps run with SIGHUP and SIGTERM held, and no
// question is asked between them.
#include <cstdio>
#include <cstring>

#include "config/record/record.h"
#include "editor/files/input_check.h"
#include "editor/files/links.h"
#include "editor/files/names.h"
#include "editor/files/reader.h"
#include "editor/files/recovery.h"
#include "editor/files/work_file.h"
#include "editor/files/writer.h"
#include "editor/input/command_log.h"
#include "editor/input/reply.h"
#include "editor/screen/output.h"

namespace files {

namespace {

// A line of the end's explanation: on the screen, and on standard error as
// well when nothing is drawn.
void say_line(const char* text, const char* more = "") {
  screen::report_next_line();
  screen::write_string(text);
  screen::write_line(more);
}

// Where the starting file and the edits before the last file beginning are,
// when nothing was renamed.
void say_starting_file_kept() {
  if (orig_name[0]) say_line(orig_name, " is unchanged.");
  if (in_name[0] && std::strcmp(in_name, orig_name) != 0)
    say_line("Edits up to the last file beginning are in ", in_name);
}

int file_exists(const char* name) {
  platform::dos_file* file = platform::dos_open(name);
  if (file == nullptr) return 0;
  platform::dos_release(file);
  return 1;
}

void ask_new_name() {
  screen::write_string("Enter new name for output file: ");
  input::get_line(dest_name, input::reply_name_max);
}

// Settles dest_name before anything is renamed: a file of that name is
// replaced only when the user says so.  The work file itself is never
// offered for replacement.  1 when an existing file is to be replaced.
int settle_output_name() {
  for (;;) {
    if (dest_name[0] == 0) {
      say_line("No name for output file has been specified.");
      ask_new_name();
      continue;
    }
    // An output named by a symbolic link goes to the link's target, as the
    // starting file does: the link stays a link.  The question names the
    // file that would be replaced.
    follow_link(dest_name);
    if (std::strcmp(dest_name, orig_name) == 0) return 0;  // it becomes the backup
    if (std::strcmp(dest_name, work_name) == 0) {
      ask_new_name();
      continue;
    }
    if (!file_exists(dest_name)) return 0;
    screen::write_string("Output file ");
    screen::write_string(dest_name);
    screen::write_string(" already exists.  Overwrite it? (y/n) ");
    char reply[2] = {0, 0};
    input::get_reply_upper(reply, 1);
    if (reply[0] == 'Y') return 1;
    ask_new_name();
  }
}

// The output could not be completed: nothing is renamed or deleted, the
// user is told where everything is, and the program ends with status 1.
[[noreturn]] void give_up(const char* what) {
  say_line(what);
  say_starting_file_kept();
  if (work_name[0]) say_line("The output written so far is in ", work_name);
  screen::term_reset();
  platform::exit_program(1);
}

// The complete output could not take its name; it stays in the work file.
// `orig_intact` 0: the starting file may have been rewritten in part, and
// its text is in the backup.
[[noreturn]] void output_left(const char* backup, int orig_intact = 1) {
  platform::release_signals();
  say_line("The complete output is in ", work_name);
  if (!orig_intact) {
    screen::report_next_line();
    screen::write_string("The text of ");
    screen::write_string(orig_name);
    screen::write_string(" as it was is in ");
    screen::write_line(backup);
  } else if (orig_name[0] && file_exists(orig_name)) {
    say_line(orig_name, " is unchanged.");
  } else if (backup[0]) {
    say_line("The starting file is ", backup);
  }
  screen::term_reset();
  platform::exit_program(1);
}

// Another program put a file of its own under the work file's name during
// the edit: that file is not the output and is left alone; nothing is
// renamed or deleted.  The output, which this edit still holds open, is
// copied to a recovery file, as no later edit replaces one.
[[noreturn]] void work_file_taken() {
  say_line(work_name, " was replaced by another program; nothing was renamed or deleted.");
  say_starting_file_kept();
  char kept[name_max + 16];
  screen::report_next_line();
  if (keep_held_output(kept, sizeof kept)) {
    screen::write_string("The complete output is in ");
    screen::write_line(kept);
  } else {
    screen::write_line("The output could not be kept.");
  }
  screen::term_reset();
  platform::exit_program(1);
}

// The input was changed by another program during the edit: the starting
// file is left as it is now, and the output, complete as far as the edit
// could read, stays in the work file.  Nothing is renamed.
[[noreturn]] void keep_output_apart() {
  screen::write_string(changed_name);
  screen::write_line(" was changed by another program during the edit.");
  if (orig_name[0]) {
    screen::write_string(orig_name);
    screen::write_line(" is left as it is.");
  }
  // A copy made by a file beginning stays too: nothing is deleted on this
  // way out.
  if (std::strcmp(in_name, orig_name) != 0 && std::strcmp(in_name, changed_name) != 0) {
    screen::write_string("Edits up to the last file beginning are in ");
    screen::write_line(in_name);
  }
  screen::write_string("The output of the edit is in ");
  screen::write_line(work_name);
  if (!platform::keyboard_is_terminal())
    std::fprintf(stderr, "neb: %s was changed by another program during the edit; %s is left as it is; "
                 "the output of the edit is in %s\n", changed_name, orig_name, work_name);
  screen::term_reset();
  platform::exit_program(1);
}

}  // namespace

// The line that tells of a failed rename; always 0.
static int not_renamed(const char* old_name, const char* new_name) {
  screen::report_next_line();
  screen::write_string(old_name);
  screen::write_string(" not renamed to ");
  screen::write_string(new_name);
  screen::write_line("");
  return 0;
}

int rename_file(const char* old_name, const char* new_name) {
  if (platform::dos_rename(old_name, new_name)) return 1;
  return not_renamed(old_name, new_name);
}

// The output in the place of the starting file, in one step; on failure
// the same line as a failed rename.
static int replace_file(const char* work, const char* dest) {
  if (platform::dos_replace(work, dest)) return 1;
  return not_renamed(work, dest);
}

// The backup's name into `backup`; without one the output stays in the
// work file and the starting file as it is.
static void name_backup(char* backup) {
  if (files::replace_extension(orig_name, ".BAK", backup)) return;
  say_line("No backup name can be formed; the starting file is kept.");
  output_left("");
}

// The backup of the starting file, named into `backup`: a second name of
// it, else the file renamed.  1 when it is a second name; `backup` is
// emptied when there is no starting file to keep.
static int make_backup(char* backup) {
  name_backup(backup);
  // A starting file removed during the edit leaves nothing to keep.
  if (!file_exists(orig_name)) {
    backup[0] = 0;
    return 0;
  }
  // The old backup's name goes now; the system frees its space in a process
  // of its own, which for a large file takes a while.
  platform::dos_delete_in_background(backup);
  const int linked = platform::dos_link(orig_name, backup);
  if (!linked && !rename_file(orig_name, backup)) output_left("");
  return linked;
}

// The line that tells of a failed copy; always 0.
static int not_copied(const char* from, const char* to) {
  screen::report_next_line();
  screen::write_string(from);
  screen::write_string(" not copied to ");
  screen::write_line(to);
  return 0;
}

// The output copied into the starting file, which keeps its names, owner
// and permissions.  The backup is a full copy made first and on the disk,
// so the starting file's text is kept somewhere at every moment; the work
// file goes only once the copy is whole on the disk.
static void write_in_place(char* backup) {
  name_backup(backup);
  platform::dos_delete(backup);
  // The backup's name, too, must be on the disk before the starting file
  // is written over.
  if (!platform::dos_copy_file(orig_name, backup, 0) || !platform::dos_sync_directory(backup)) {
    not_copied(orig_name, backup);
    platform::dos_delete(backup);
    output_left("");
  }
  if (std::strcmp(in_name, orig_name) != 0) platform::dos_delete(in_name);
  if (!platform::dos_copy_file(work_name, orig_name, 1)) {
    not_copied(work_name, orig_name);
    // The starting file gets its own text back from the backup.
    if (platform::dos_copy_file(backup, orig_name, 1)) output_left(backup);
    not_copied(backup, orig_name);
    output_left(backup, 0);
  }
  platform::dos_delete(work_name);
  if (!keep_backup) platform::dos_delete(backup);
}

// The output in the starting file's place, or under its new name, by
// renames: the backup is a second name of the starting file, and the output
// then takes the starting file's name in one step, so a kill at any moment
// leaves the starting file under its name, old or new.  Where the file
// system has no second names, the starting file is renamed to the backup
// first.
static void rename_into_place(char* backup, int replace_existing) {
  const int linked = std::strcmp(dest_name, orig_name) == 0 ? make_backup(backup) : 0;
  if (std::strcmp(in_name, orig_name) != 0) platform::dos_delete(in_name);
  if (replace_existing) platform::dos_delete(dest_name);
  if (!(linked ? replace_file(work_name, dest_name) : rename_file(work_name, dest_name))) {
    // The starting file keeps (or takes back) its own name.
    if (linked && platform::dos_delete(backup)) backup[0] = 0;
    if (!linked && backup[0] && platform::dos_rename(backup, orig_name)) backup[0] = 0;
    output_left(backup);
  }
  // Without backups the starting file goes only once the output has its name.
  if (backup[0] && !keep_backup) platform::dos_delete(backup);
}

void finish_output() {
  if (!read_only) check_input_at_end();
  if (!new_file) platform::dos_release(in_file);
  in_file = nullptr;
  if (read_only) {
    if (reopen_failed) {
      say_line("Edits up to the last file beginning are in ", in_name);
    }
    return;
  }
  if (output_failed || !close_work_file())
    give_up("Write error: the output is incomplete; nothing was renamed or deleted.");
  // A work file another program removed is written again from what this
  // edit still holds of it; one another program replaced is not the output.
  if (!platform::dos_keep_held(work_name)) work_file_taken();
  if (input_changed) keep_output_apart();
  int replace_existing = settle_output_name();
  // Once more, as the questions may have taken a while.
  if (!platform::dos_keep_held(work_name)) work_file_taken();

  platform::hold_signals();
  char backup[name_max + 1] = {0};
  // A starting file with other names, or one whose owner a new file cannot
  // have, is rewritten in place; any other is replaced by a rename, the new
  // file having its owner, group and permission bits.
  if (std::strcmp(dest_name, orig_name) == 0 && file_exists(orig_name) &&
      must_write_in_place(work_name, orig_name))
    write_in_place(backup);
  else
    rename_into_place(backup, replace_existing);
  // The new names on the disk too.
  if (!platform::dos_sync_directory(dest_name)) {
    screen::write_string("The directory of ");
    screen::write_string(dest_name);
    screen::write_line(" could not be written to the disk.");
  }
  platform::release_signals();
}

void abort_edit() {
  screen::clear_screen();
  // After the clear, so that a log that could not be written is said.
  (void)input::close_log();
  if (!new_file) platform::dos_release(in_file);
  if (!read_only) platform::dos_release(out_file);  // removed just below
  in_file = out_file = nullptr;
  if (std::strcmp(orig_name, in_name) != 0) {
    say_line("File begin used, intermediate edits in: ", in_name);
  }
  if (work_name[0]) platform::dos_delete(work_name);
  screen::term_reset();
  platform::exit_program(0);
}

}  // namespace files
