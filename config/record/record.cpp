// The built-in configuration record and its reset.
#include "config/record/record.h"

#include "config/record/builtin.h"

namespace config {

// Constant-initialised, so the marker and the 523 bytes are laid down in the
// executable's data section as one block, exactly as the installer expects.
// The marker is spelt out character by character: no string literal holding
// it exists anywhere else in the editor.
constinit config_record config_block = {
    {'#', '#', '#', '#', '#', ':'},
    make_builtin_fields(),
};

config_fields builtin_config_fields() { return make_builtin_fields(); }

void reset_config_state() { config_block.fields = make_builtin_fields(); }

}  // namespace config
