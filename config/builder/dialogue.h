// The parts of the builder's dialogue and the tables they fill.  Each part
// writes its bytes of the configuration file as soon as it is accepted.
#pragma once

#include <cstdint>

namespace builder {

// The command keys in force: the standard keys, or the user's once accepted.
// Synonyms are checked against it.
extern uint8_t std_key_table[54];
// The user's keys while the commands are being defined.
extern uint8_t new_key_table[54];
extern uint8_t syn_keys[20];
extern uint8_t syn_cmds[20];
extern uint8_t fkey_codes[50];
extern uint8_t fkey_values[50];
extern uint8_t fkey_escape;

// 1 when `key` is the key of a command from 1 to 53 in std_key_table.
int is_std_command_key(uint8_t key);

// Writes the eleven lines of the summary of standard commands.
void show_command_summary();

// Asks for the standard definitions or the user's own, and writes the key table.
void define_commands();
// Up to 19 synonyms; writes both synonym tables.
void define_synonyms();
// Up to 49 function keys; writes both tables and the escape byte.
void define_function_keys();
// The eight parameters, each written as it is answered.
void define_parameters();

// Puts the tables back to their start-up values.
void reset_builder_state();

}  // namespace builder
