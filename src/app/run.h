#pragma once
namespace vesk {
// Assembles the application and runs its event loop; returns the exit code.
int run(int argc, char** argv);
}
