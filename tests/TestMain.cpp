// Entry of every test program: boxes are answered by the tests, never by a person.
#include <gtest/gtest.h>

#include "core/MsgBox.h"
#include "zaroredaz/Layers.h"

#ifdef _WIN32
#include "HangWatch.h"
#endif

#if defined(__SANITIZE_ADDRESS__)
// Lets the out-of-memory path be tested: a failed request returns null instead of aborting.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
#endif

int main(int argc, char** argv) {
    message_box_set_unattended(true);
    // Tests write the layers directly: the level load and store check the cells they skip.
    sketch_extent_check = true;
    ::testing::InitGoogleTest(&argc, argv);
#ifdef _WIN32
    hang_watch_start();
#endif
    return RUN_ALL_TESTS();
}
