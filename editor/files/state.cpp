// The file layer's one state object and its read-only view.
#include "editor/files/state.h"

#include "editor/files/own_state.h"

namespace files {

edit_files own_files;
const edit_files& files_state = own_files;

}  // namespace files
