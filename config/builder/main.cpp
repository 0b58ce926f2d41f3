/*
 * Program entry point: hands the command line over to the builder's dialogue.
 */
#include "config/builder/builder_main.h"

int main(int argc, char** argv) { return builder::builder_main(argc, argv); }
