// The installer's dialogue: copies a configuration file into the editor's executable.
#pragma once

namespace installer {

// Runs the whole dialogue and returns the exit status.
int installer_main(int argc, char** argv);

}  // namespace installer
