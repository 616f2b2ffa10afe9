#pragma once
// The program's body, shared by the program and the walk driver: data modules in their order, the
// splash, the main window, the message loop.

#include <functional>

class QMainWindow;

// `abierta` runs once the main window is shown (the walk driver installs its commands there).
int ejecute_programa(int argc, char **argv, const std::function<void(QMainWindow &)> &abierta = {});
