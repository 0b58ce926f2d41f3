#include "editor/variants/variant.h"

namespace shell {

const char* const version_tag = " - NEB (1/10/86) - ";
const char status_layout = 'A';

}  // namespace shell
