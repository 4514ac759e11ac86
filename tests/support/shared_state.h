#pragma once
// The state that the libraries keep for the whole process (messages, settings, the shell's state,
// hooks): the test main resets all of it before and after every test, so that each test program
// passes run as one process as well as one test at a time.

namespace ruxa::test {

// The layers in the order of their libraries; a higher layer's state is reset first, since what
// it holds may still use the state of the layers below while it is freed.
enum class StateLayer { Platform, Model, Sources, State, Compute, ViewsForms, Import, App, Qt };

using StateReset = void (*)();

// Adds the reset of one layer's state; each reset_<layer>.cpp adds its own at start. Returns true.
bool addStateReset(StateLayer layer, StateReset reset);

// Runs every reset the program links, highest layer first. The test main calls it around each
// test; a fixture calls it where its state must go before its folders do.
void resetSharedState();

} // namespace ruxa::test
