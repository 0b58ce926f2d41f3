/*
 * Passes the command line to shell::main_flow, which ends the process and never returns.
 */
#include "editor/shell/main_flow.h"

int main(int argc, char** argv) { shell::main_flow(argc, argv); }
