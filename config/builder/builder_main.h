// The configuration builder's dialogue, from the banner to the last byte written.
#pragma once

namespace builder {

// Runs the whole dialogue and returns the exit status.
int builder_main(int argc, char** argv);

}  // namespace builder
