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
#include <string>

#include "config/record/record.h"
#include "editor/files/in_place.h"
#include "editor/files/input_check.h"
#include "editor/files/links.h"
#include "editor/files/names.h"
#include "editor/files/own_state.h"
#include "editor/files/reader.h"
#include "editor/files/recovery.h"
#include "editor/files/work_file.h"
#include "editor/files/writer.h"
#include "editor/input/command_log.h"
#include "editor/input/reply.h"
#include "editor/output/output.h"

namespace files {

namespace {

// A line of the end's explanation: on the screen, and on standard error as
// well when nothing is drawn.
// A name that would not fit after the text starts a row of its own (a row
// cuts what passes its end); standard error still gets one line.
void say_line(const char* text, const char* more = "") {
  screen::report_next_line();
  screen::write_string(text);
  const size_t length = std::strlen(text);
  if (more[0] && length > 0 && text[length - 1] == ' ' &&
      length + std::strlen(more) > platform::bios_read_video_mode().columns) {
    screen::raw_putc('\r');
    screen::raw_putc('\n');
  }
  screen::write_line(more);
}

// Where the starting file and the edits before the last file beginning are,
// when nothing was renamed.
void say_starting_file_kept() {
  if (own_files.orig_name[0]) say_line(own_files.orig_name, " is unchanged.");
  if (own_files.in_name[0] && std::strcmp(own_files.in_name, own_files.orig_name) != 0)
    say_line("Edits up to the last file beginning are in ", own_files.in_name);
}

int file_exists(const char* name) {
  platform::dos_file* file = platform::dos_open(name);
  if (file == nullptr) return 0;
  platform::dos_release(file);
  return 1;
}

void ask_new_name() {
  screen::write_string("Enter new name for output file: ");
  input::get_line(own_files.dest_name, input::reply_name_max);
}

// Settles dest_name before anything is renamed: a file of that name is
// replaced only when the user says so.  The work file itself is never
// offered for replacement.  1 when an existing file is to be replaced.
int settle_output_name() {
  for (;;) {
    if (own_files.dest_name[0] == 0) {
      say_line("No name for output file has been specified.");
      ask_new_name();
      continue;
    }
    // An output named by a symbolic link goes to the link's target, as the
    // starting file does: the link stays a link.  The question names the
    // file that would be replaced.
    follow_link(own_files.dest_name);
    if (std::strcmp(own_files.dest_name, own_files.orig_name) == 0) return 0;  // it becomes the backup
    if (std::strcmp(own_files.dest_name, own_files.work_name) == 0) {
      ask_new_name();
      continue;
    }
    // A FIFO, a device or a socket is never replaced by the output.
    if (platform::dos_is_special(own_files.dest_name)) {
      screen::report_next_line();
      screen::write_string("Cannot write ");
      screen::write_string(own_files.dest_name);
      screen::write_line(": not a regular file");
      ask_new_name();
      continue;
    }
    if (!file_exists(own_files.dest_name)) return 0;
    screen::write_string("Output file ");
    screen::write_string(own_files.dest_name);
    screen::write_string(" already exists.  Overwrite it? (y/n) ");
    char reply[2] = {0, 0};
    input::get_reply_upper(reply, 1);
    if (reply[0] == 'Y') return 1;
    ask_new_name();
  }
}

// The output could not be completed: the starting file and its backup are
// left alone, what was written is kept as a recovery file (a work file would
// be taken for a stale one by the next edit), the user is told where
// everything is, and the program ends with status 1.
[[noreturn]] void give_up(const char* what) {
  say_line(what);
  say_starting_file_kept();
  if (own_files.work_name[0]) {
    char kept[name_max + 16];
    (void)keep_output(kept, sizeof kept);
    say_line("The output written so far is in ", kept);
  }
  screen::term_reset();
  platform::end_edit(1);
}

// The complete output could not take its name; it is kept as a recovery
// file (or stays in the work file when that cannot be made).  `orig_intact` 0: the starting file may have been rewritten in part, and
// its text is in the backup.
[[noreturn]] void output_left(const char* backup, int orig_intact = 1) {
  char kept[name_max + 16];
  (void)keep_output(kept, sizeof kept);
  platform::release_signals();
  say_line("The complete output is in ", kept);
  if (!orig_intact) {
    screen::report_next_line();
    screen::write_string("The text of ");
    screen::write_string(own_files.orig_name);
    screen::write_string(" as it was is in ");
    screen::write_line(backup);
  } else if (own_files.orig_name[0] && file_exists(own_files.orig_name)) {
    say_line(own_files.orig_name, " is unchanged.");
  } else if (backup[0]) {
    say_line("The starting file is ", backup);
  }
  screen::term_reset();
  platform::end_edit(1);
}

// Another program put a file of its own under the work file's name during
// the edit: that file is not the output and is left alone; nothing is
// renamed or deleted.  The output, which this edit still holds open, is
// copied to a recovery file, as no later edit replaces one.
[[noreturn]] void work_file_taken() {
  say_line(own_files.work_name, " was replaced by another program; nothing was renamed or deleted.");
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
  platform::end_edit(1);
}

// The input was changed by another program during the edit: the starting
// file is left as it is now, and the output, complete as far as the edit
// could read, is kept as a recovery file (or stays in the work file when
// that cannot be made).  Nothing is renamed over the starting file.
[[noreturn]] void keep_output_apart() {
  char kept[name_max + 16];
  (void)keep_output(kept, sizeof kept);
  platform::release_signals();
  screen::write_string(own_files.changed_name);
  screen::write_line(" was changed by another program during the edit.");
  if (own_files.orig_name[0]) {
    screen::write_string(own_files.orig_name);
    screen::write_line(" is left as it is.");
  }
  // A copy made by a file beginning stays too: nothing is deleted on this
  // way out.
  if (std::strcmp(own_files.in_name, own_files.orig_name) != 0 &&
      std::strcmp(own_files.in_name, own_files.changed_name) != 0) {
    screen::write_string("Edits up to the last file beginning are in ");
    screen::write_line(own_files.in_name);
  }
  // What the kept output holds: the edit so far, when the change was found
  // before the input was read to its end.
  std::string holds =
      std::string(own_files.input_cut_short ? "The output so far" : "The output of the edit") + " is in " + kept;
  if (own_files.input_cut_short) holds += std::string("; the rest of ") + own_files.changed_name + " was not read";
  screen::write_line(holds.c_str());
  if (!platform::keyboard_is_terminal()) {
    std::string rest = holds;
    rest[0] = 't';  // goes on the line after a semicolon
    std::fprintf(stderr, "neb: %s was changed by another program during the edit; %s is left as it is; %s\n",
                 platform::shown_safely(own_files.changed_name).c_str(),
                 platform::shown_safely(own_files.orig_name).c_str(),
                 platform::shown_safely(rest.c_str()).c_str());
  }
  screen::term_reset();
  platform::end_edit(1);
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

// The backup's name into `backup`; without one the output is kept and the
// starting file stays as it is.  A file whose name is its own backup name
// (Y.BAK) keeps its old text as its next recovery file instead, so that
// the backup never takes the file's own name: `own` is then 1 and `backup`
// holds the stem of the numbered names.
static void name_backup(char* backup, int& own) {
  own = 0;
  if (files::replace_extension(own_files.orig_name, ".BAK", backup)) {
    if (std::strcmp(backup, own_files.orig_name) != 0) return;
    own = 1;
    if (std::strlen(own_files.orig_name) + 5 <= size_t(name_max)) {
      std::strcpy(backup, own_files.orig_name);
      std::strcat(backup, ".rec.");
      return;
    }
  }
  say_line("No backup name can be formed; the starting file is kept.");
  output_left("");
}

// How a numbered backup is made: the starting file's own bytes under a
// second name (or the file renamed), or a copy of them.
enum class backup_by { name, copy };

// The backup of the starting file made under the next free number of the
// stem in `backup`, which then names it: a second name (`linked` 1), a
// rename (0), or a copy.  0 when none could be made.
static int numbered_backup(char* backup, backup_by way, int& linked) {
  const std::string stem = backup;
  const int copy = way == backup_by::copy;
  linked = 0;
  for (long n = platform::dos_last_number(stem.c_str()) + 1; n <= 9999; ++n) {
    std::snprintf(backup, name_max + 1, "%s%ld", stem.c_str(), n);
    if (copy ? platform::dos_copy_file(own_files.orig_name, backup, platform::copy_into::new_file)
             : platform::dos_link(own_files.orig_name, backup)) {
      linked = !copy;
      return 1;
    }
    if (platform::dos_extended_error() == platform::dos_error::file_exists) continue;
    if (copy) break;
    // No second names here: the file itself takes the numbered name.
    std::string made;
    if (platform::dos_rename_numbered(own_files.orig_name, stem.c_str(), made)) {
      std::snprintf(backup, name_max + 1, "%s", made.c_str());
      return 1;
    }
    break;
  }
  backup[0] = 0;
  return 0;
}

// A rename refused because the name is a mount point (a file bound into a
// container) or lies on another file system: the file is rewritten in place.
static int rename_refused_for_place() {
  const platform::dos_error why = platform::dos_extended_error();
  return why == platform::dos_error::sharing || why == platform::dos_error::not_same_device;
}

// The backup of the starting file, named into `backup`: a second name of
// it, else the file renamed.  1 when it is a second name; `backup` is
// emptied when there is no starting file to keep.  -1 when the starting
// file cannot be renamed where it is: it is to be rewritten in place.
static int make_backup(char* backup, int& own) {
  name_backup(backup, own);
  // A starting file removed during the edit leaves nothing to keep.
  if (!file_exists(own_files.orig_name)) {
    backup[0] = 0;
    return 0;
  }
  if (own) {
    int linked = 0;
    if (numbered_backup(backup, backup_by::name, linked)) return linked;
    if (rename_refused_for_place()) return -1;
    say_line("No backup of ", (std::string(own_files.orig_name) + " could be made.").c_str());
    output_left("");
  }
  // The old backup's name goes now; the system frees its space in a process
  // of its own, which for a large file takes a while.
  platform::dos_delete_in_background(backup);
  const int linked = platform::dos_link(own_files.orig_name, backup);
  if (linked) return 1;
  if (platform::dos_rename(own_files.orig_name, backup)) return 0;
  if (rename_refused_for_place()) return -1;
  (void)not_renamed(own_files.orig_name, backup);
  output_left("");
}

// The line that tells of a failed copy; always 0.
static int not_copied(const char* from, const char* to) {
  screen::report_next_line();
  screen::write_string(from);
  screen::write_string(" not copied to ");
  screen::write_line(to);
  return 0;
}

// The backup copy of the starting file, whole on the disk with its name:
// beside it, else in the user's private folder; `backup` names it.  0 when
// none could be made.
static int copy_backup(char* backup, int own) {
  int made;
  if (own) {
    int linked = 0;
    made = numbered_backup(backup, backup_by::copy, linked) && platform::dos_sync_directory(backup);
  } else {
    platform::dos_delete(backup);
    made = platform::dos_copy_file(own_files.orig_name, backup, platform::copy_into::new_file) &&
           platform::dos_sync_directory(backup);
  }
  if (made) return 1;
  const platform::dos_error why = platform::dos_extended_error();
  const int disk_failed = why == platform::dos_error::disk_full || why == platform::dos_error::write_fault;
  if (backup[0]) {
    // A copy the disk did not take is said as it stands.
    if (disk_failed) not_copied(own_files.orig_name, backup);
    platform::dos_delete(backup);
  }
  if (disk_failed) return 0;
  // The starting file's folder may not be written: the private folder.
  std::string elsewhere = private_file_name(own_files.orig_name, ".BAK", private_folder::made);
  if (elsewhere.empty()) return not_copied(own_files.orig_name, backup[0] ? backup : own_files.orig_name);
  std::snprintf(backup, name_max + 1, "%s", elsewhere.c_str());
  platform::dos_delete(backup);
  if (platform::dos_copy_file(own_files.orig_name, backup, platform::copy_into::new_file) &&
      platform::dos_sync_directory(backup))
    return 1;
  not_copied(own_files.orig_name, backup);
  platform::dos_delete(backup);
  return 0;
}

// The output copied into the starting file, which keeps its names, owner
// and permissions.  The backup is a full copy made first and on the disk,
// so the starting file's text is kept somewhere at every moment; the work
// file goes only once the copy is whole on the disk.  While the copy runs a
// mark in the private folder names both, for the next edit to find after a
// kill.
static void write_in_place(char* backup) {
  int own = 0;
  name_backup(backup, own);
  // The last looks, before the backup replaces the old one and once it is
  // made: the starting file must still be the one read.  The file itself
  // is then left as it is, and so is the old backup.
  if (starting_file_moved()) keep_output_apart();
  if (!copy_backup(backup, own)) {
    say_line("No backup of ", (std::string(own_files.orig_name) + " could be made.").c_str());
    output_left("");
  }
  if (starting_file_moved()) {
    platform::dos_delete(backup);
    keep_output_apart();
  }
  if (std::strcmp(own_files.in_name, own_files.orig_name) != 0) platform::dos_delete(own_files.in_name);
  mark_copy_begun(backup, own_files.work_name);
  if (!platform::dos_copy_file(own_files.work_name, own_files.orig_name, platform::copy_into::in_place)) {
    not_copied(own_files.work_name, own_files.orig_name);
    // The starting file gets its own text back from the backup.
    const int restored = platform::dos_copy_file(backup, own_files.orig_name, platform::copy_into::in_place);
    if (!restored) not_copied(backup, own_files.orig_name);
    mark_copy_done();
    output_left(backup, restored);
  }
  mark_copy_done();
  platform::dos_delete(own_files.work_name);
  if (!own_files.keep_backup) {
    platform::dos_delete(backup);
    backup[0] = 0;
  }
}

// The output under a name of its own on another file system: copied there,
// flushed, then put in place.
static int move_across(int replace_existing) {
  if (platform::dos_extended_error() != platform::dos_error::not_same_device) return 0;
  return platform::dos_move_across(own_files.work_name, own_files.dest_name, replace_existing);
}

// The output in the starting file's place, or under its new name, by
// renames: the backup is a second name of the starting file, and the output
// then takes the starting file's name in one step, so a kill at any moment
// leaves the starting file under its name, old or new.  Where the file
// system has no second names, the starting file is renamed to the backup
// first.  0 when the starting file cannot be renamed over where it is (a
// mount point, another file system): all is as before, and the output is to
// be copied in place.
static int rename_into_place(char* backup, int replace_existing) {
  int own = 0;
  const int to_start = std::strcmp(own_files.dest_name, own_files.orig_name) == 0;
  // The last look before anything is renamed, the output being complete:
  // another file put under the name, or an append, is a change underneath.
  if (to_start && starting_file_moved()) keep_output_apart();
  const int linked = to_start ? make_backup(backup, own) : 0;
  if (linked < 0) {
    backup[0] = 0;
    return 0;
  }
  if (!to_start && replace_existing) platform::dos_delete(own_files.dest_name);
  int placed = linked ? platform::dos_replace(own_files.work_name, own_files.dest_name)
                      : platform::dos_rename(own_files.work_name, own_files.dest_name);
  const int refused = !placed && to_start && linked && rename_refused_for_place();
  if (!placed && !to_start) placed = move_across(replace_existing);
  if (!placed) {
    if (!refused) (void)not_renamed(own_files.work_name, own_files.dest_name);
    // The starting file keeps (or takes back) its own name.
    if (linked && platform::dos_delete(backup)) backup[0] = 0;
    if (!linked && backup[0] && platform::dos_rename(backup, own_files.orig_name)) backup[0] = 0;
    if (refused) return 0;
    output_left(backup);
  }
  if (std::strcmp(own_files.in_name, own_files.orig_name) != 0) platform::dos_delete(own_files.in_name);
  // Without backups the starting file goes only once the output has its name.
  if (backup[0] && !own_files.keep_backup) {
    platform::dos_delete(backup);
    backup[0] = 0;
  }
  return 1;
}

// Where the starting file's old text went, when it is not the usual
// NAME.BAK beside it (the file's own backup name, the private folder).
static void tell_backup(const char* backup) {
  char usual[name_max + 1];
  if (!backup[0] || !own_files.keep_backup) return;
  if (replace_extension(own_files.orig_name, ".BAK", usual) && std::strcmp(usual, backup) == 0) return;
  const std::string text = std::string("The text ") + own_files.orig_name + " had is kept in ";
  say_line(text.c_str(), backup);
}

void finish_output() {
  if (!own_files.read_only) check_input_at_end();
  if (!own_files.new_file) platform::dos_release(own_files.in_file);
  own_files.in_file = nullptr;
  if (own_files.read_only) {
    // The edits the cycle finished are this edit's output so far: they are
    // kept where no later edit removes them.
    if (own_files.reopen_failed) {
      (void)keep_edits(own_files.in_name, name_max + 1);
      say_line("Edits up to the last file beginning are in ", own_files.in_name);
    }
    return;
  }
  if (own_files.output_failed || !close_work_file())
    give_up("Write error: the output is incomplete; nothing was renamed or deleted.");
  // A work file another program removed is written again from what this
  // edit still holds of it; one another program replaced is not the output.
  if (!platform::dos_keep_held(own_files.work_name)) work_file_taken();
  if (own_files.input_changed) keep_output_apart();
  int replace_existing = settle_output_name();
  // Once more, as the questions may have taken a while.
  if (!platform::dos_keep_held(own_files.work_name)) work_file_taken();

  platform::hold_signals();
  char backup[name_max + 1] = {0};
  // A starting file with other names, or one whose owner a new file cannot
  // have, or whose work file is in the private folder, is rewritten in
  // place; any other is replaced by a rename, the new file having its
  // owner, group and permission bits.  One that cannot be renamed over is
  // rewritten in place as well.
  const int to_start = std::strcmp(own_files.dest_name, own_files.orig_name) == 0 && file_exists(own_files.orig_name);
  if (to_start && (own_files.work_elsewhere || must_write_in_place(own_files.work_name, own_files.orig_name)))
    write_in_place(backup);
  else if (!rename_into_place(backup, replace_existing))
    write_in_place(backup);
  tell_backup(backup);
  // The new names on the disk too.
  if (!platform::dos_sync_directory(own_files.dest_name)) {
    screen::write_string("The directory of ");
    screen::write_string(own_files.dest_name);
    screen::write_line(" could not be written to the disk.");
  }
  platform::dos_let_go_file();
  platform::release_signals();
}

void abort_edit() {
  screen::clear_screen();
  // After the clear, so that a log that could not be written is said.
  (void)input::close_log();
  if (!own_files.new_file) platform::dos_release(own_files.in_file);
  if (!own_files.read_only) platform::dos_release(own_files.out_file);  // removed just below
  own_files.in_file = nullptr;
  own_files.out_file = nullptr;
  if (std::strcmp(own_files.orig_name, own_files.in_name) != 0) {
    // The original's line, as it stands, however long the name.
    screen::report_next_line();
    screen::write_string("File begin used, intermediate edits in: ");
    screen::write_line(own_files.in_name);
  }
  if (own_files.work_name[0]) platform::dos_delete(own_files.work_name);
  screen::term_reset();
  platform::end_edit(0);
}

}  // namespace files
