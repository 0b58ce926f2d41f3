#include "installer/installer_main.h"

int main(int argc, char** argv) { return installer::installer_main(argc, argv); }
