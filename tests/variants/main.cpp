// The test variants of the program (vesk_automation, vesk_testkeys): the program itself, with
// the test hooks when started with VESK_AUTOMATION=1.
#include "app/run.h"
#include "variants/test_hooks.h"

int main(int argc, char** argv) { return vesk::run(argc, argv, vesk::test::test_hooks_from_environment()); }
